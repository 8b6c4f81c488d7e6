#pragma once

#include "foundation/ThaiDate.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
class TConfig;

// What the main window decides at its creation and first activation, apart from
// the window so that each rule runs without one.

// The application's title: before the main window exists, and from then on.
QString ApplicationTitleAtStart();
QString ApplicationTitle();
// The main window's caption once the first activation has begun; contact is the
// maker's contact text (MakerContactText).
QString MainWindowCaption(const QString &contact);

// The implementer's texts of the caption and of the update offer, settings of
// sector System ("Maker Contact", "Maker Web"), empty by default.
QString MakerContactText(TConfig &config);
QString MakerWebAddress(TConfig &config);

// The folder "Backup" inside appDir, made when missing.  Throws
// std::runtime_error when it cannot be made.
void MakeBackupFolder(const QString &appDir);
// A copy of the database "KORVANE.FDB" in the folder "Backup" (made when
// missing, as MakeBackupFolder) with the database's modification time.  The
// caller holds the database (the start, once its own attachment has it), so no
// other program writes it during the copy.  The copy replaces the last one only
// when it opens and its tables can be read, so a damaged file never replaces
// the last good copy.  False when no copy was made: no database, one that
// cannot be read, or a copy that failed (the previous copy stays as it was).
bool CopyDatabaseToBackup(const QString &appDir);

// The tax-month step of the first activation.
struct TaxMonthStep
{
    // Ask whether the monthly tax amounts are to be brought up to date.
    bool askUpdate = false;
    // Record the pay month as System/"Tax Month" without asking.
    bool recordPayMonth = false;
};
// taxMonth: System/"Tax Month"; persons: the rows of TB_SALARY.
TaxMonthStep DecideTaxMonthStep(int taxMonth, int payMonth, int persons);

// A tax reserve set aside in an earlier month waits to be carried back.
bool TaxReserveCarryOverDue(int taxReservMonth, int payMonth);
// For every person with FLAGS 1: PAY1 and the pay month's tax column A2<mm> get
// TAXRESERV, which becomes 0, and FLAGS becomes 0; System/"Tax Reserv" and
// CfgTaxReserv become 0.  One transaction: all of it or, after an error, none.
// A reserve beyond PayRowAmountLimit, which PAY1 cannot carry on, throws
// ConvertError naming the first such person (ValueRefusalText) before anything
// is written.  Returns the number of persons carried over.
int CarryOverTaxReserve(db::Connection &connection, TConfig &config, int payMonth);
// The information shown before the carry-over, two lines.
QString TaxReserveCarryOverMessage();

// From 16 December on, while the year's tax database "KOR" + year + ".FDB" is
// missing from appDir, the copy is offered.
bool YearlyCopyOffered(TDateTime today, const QString &appDir);
// The Buddhist-era budget year of a date: the next year from October on.
int BudgetYear(TDateTime today);

// An announced version other than the program's own is offered, older or newer.
bool UpdateOffered(const QString &announcedVersion);
// The three-line question of the update offer.
QString UpdateOfferText(const QString &announcedVersion, const QString &webAddress);

// The captions of the four salary-card additions: the first four income columns
// 2..11 that count for the tax reserve, in order, then "-" for those left over.
QStringList SalaryCardAdditionCaptions();
