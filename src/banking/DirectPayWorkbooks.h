#pragma once

#include "banking/DirectPayChoices.h"

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DirectPayPrompts;
class TConfig;
class TDatFrm;
namespace db {
class Dataset;
}
namespace workbook {
class Workbook;
}

// The summary form SRJ.7 and the workbook in the layout of the LOAN file.

// A person of either workbook: the citizen ID read (FileCitizenId), name and
// the amounts of the LOAN items in list order.
struct LoanPerson
{
    QString pid;
    QString name;
    QList<Currency> amounts;
    Currency total() const;
};

// The payable persons from the first row on.  A stored citizen ID that is
// none, or none stored, stops the walk: refusal names the person
// (ReadStoredCitizenId of file) and nothing may be written.
QList<LoanPerson> BuildLoanPersons(db::Dataset &persons, TConfig &config, const QList<LoanItemEntry> &items,
                                   std::optional<QString> &refusal, const QString &file,
                                   const std::function<void()> &step = {});

// Sheet "สรจ7": one row per person, also with a total of 0, and the sum.
workbook::Workbook Srj7Workbook(const DirectPayChoices &choices, const QList<LoanPerson> &persons);
// "J7" + the year padded to 4 + the month + ".xls".
QString Srj7FileName(const DirectPayChoices &choices);

// Sheet "ข้อมูลหนี้" without headings: citizen ID and name, then a code and
// amount pair per item, ten pairs a row, the last row filled up with "0".
workbook::Workbook LoanLayoutWorkbook(const QList<LoanItemEntry> &items, const QList<LoanPerson> &persons);
// "LOAN" + the Buddhist-era year's last two digits + the month + the paying unit's code made safe.
QString LoanLayoutFileName(TDateTime today, const QString &payingUnit);

// "ตามแบบ สลจ.7" and "ตามแบบไฟล์ LOAN": the refusals (every payable person
// whose citizen ID does not read named at once, DirectPayIdRefusal), the questions, the file under a
// temporary name, the message.
void MakeSrj7Workbook(TDatFrm &dm, const DirectPayChoices &choices, DirectPayPrompts &prompts);
void MakeLoanLayoutWorkbook(TDatFrm &dm, const DirectPayChoices &choices, TDateTime today, DirectPayPrompts &prompts);
