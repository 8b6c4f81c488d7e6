#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TPrintControl;
class TDatFrm;
struct PaySettings;
namespace db {
class Dataset;
}

// What the reduction and consolidated reports (codes 219 to 226) share: money
// texts, the page heading, the room test and the person as they read it.

// "###,###,###,##0.00": empty for 0, in brackets below 0.
QString ReductionMoney(Currency amount);
// "ประจำเดือน" + sep + the month's full name + sep2 + today's Buddhist-era year.
QString ReductionMonthLine(int month, TDateTime today, const QString &sep, const QString &sep2);
int BuddhistYear(TDateTime today);
// A person's or row's lines start only above this; they are never split.
bool HasRoomForBlock(const TPrintControl &p);

struct ReductionHeading
{
    QString title;
    int titleSize = 16;
    QString company;
    QString monthLine; // empty: none
    int subtitleSize = 14;
    QStringList columns;
    int headSize = 14;
    int bodySize = 14;
};
// Title, office, month line, the rule and the column titles as one centred row
// closed by its lines; the body font is set and the body's top returned.
float PrintReductionHeading(TPrintControl &p, const ReductionHeading &heading);
// The bold totals row: texts right-aligned from column first, and the sums boxed
// from column box to the last text's column.
void PrintBoxedTotals(TPrintControl &p, int size, int first, const QStringList &texts, int box,
                      const std::vector<int> &aligns = {});

// One person of TB_SALARY with what the reduction reports read.  Arrays are
// indexed by expense column; 0..5 stay unused.
struct ReductionPersonRow
{
    std::int64_t id = 0;
    QString fullName, pid, dCode, sCode;
    std::array<Currency, 35> requested{}, deducted{}, reduced{}; // T_1nn, PAYn, P_1nn
    Currency disSalary, disPercent, disTransfer, total1, total2, total3, pSalary, flagged;
    QString disText;
    // The low-transfer workbook judges by the stored columns.
    Currency salary1, pay1, kbk, cpk, cps, ckny;
    std::array<Currency, 11> rec{}; // REC2..REC10 at 2..10
    bool payable = true;
    int backTax = 0, fStatus = 0;

    Currency reducedTotal() const;
    // T_1nn, or PAYn + P_1nn where no amount was recorded as sent.
    Currency sentBeforeReduction(int n) const;
};

// The rows of the dataset from its first to its last, with its calculated
// fields (the person list of the data module, or a query prepared like it).
std::vector<ReductionPersonRow> ReadReductionRows(db::Dataset &persons, const PaySettings &settings);

struct ReportRun;
// The run of a report on persons: SalTbl reopened on every person in orderBy,
// the rows read, the progress window titled with steps (-1: one a person), the
// rows printed, and SalTbl given back however the printing ends.
void PrintOverAllPersons(ReportRun &run, const QString &orderBy, const QString &progressTitle, int steps,
                         const std::function<void(const std::vector<ReductionPersonRow> &, const BatchProgress &)> &print);

// The statement every report on persons reads.
QString AllPersonsStatement(const QString &orderBy = QStringLiteral("DCODE ASC, SCODE ASC, ITEMNUM ASC"));
