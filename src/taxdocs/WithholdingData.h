#pragma once

#include "foundation/ThaiDate.h"
#include "foundation/db/DbTypes.h"
#include "foundation/workbook/SheetAmount.h"

#include <QString>

#include <optional>
#include <vector>

class TConfig;
namespace db {
class Connection;
class Dataset;
}

// The withholding data the Comptroller General's Department sends for the
// staff it pays directly (TB_TAXTB), one tax year beside the other: which
// year the window works on, how many years the table keeps, the list of one
// year and the deletion of a year.

// The tax year the withholding window opens on: the Buddhist-era year of
// today, one less in January and February, while the Department's file of
// the year just ended is still being worked on.
int WithholdingTaxYear(TDateTime today);

// What "ต้องการเก็บข้อมูลไว้ … ปี" takes: a whole number of at least 1, read as a
// box reads a count ("๕" is 5; "1,0", "5 ปี" and "1.5" are refused in words).
CountRule YearsToKeepRule();

// Backup/"TaxGov" as stored: its text ("5" when there is no row) and the
// years read from it by YearsToKeepRule, or why it reads as none: a text that
// is no count of at least 1 ("0", which an earlier version stored for every
// number it could not read, "", "abc") keeps nothing from being deleted.
struct StoredYears
{
    QString text;
    std::optional<int> years;
    QString problem;
};
StoredYears StoredYearsToKeep(TConfig &config);
void StoreYearsToKeep(TConfig &config, int years);

// The years with rows before the tax year and the yearsToKeep - 1 years
// before it, in order: what keeping that many years would delete.  Fewer than
// 1 year to keep keeps the tax year.
std::vector<int> WithholdingYearsBeyond(db::Connection &connection, int taxYear, int yearsToKeep);

// The question before they go: "ยืนยันจะลบข้อมูลภาษีของปี 2560, 2561 ซึ่งเก่ากว่าที่
// ต้องการเก็บไว้ 5 ปี (ปีภาษี 2563 - 2567) ใช่หรือไม่ ?".
QString DeleteOldYearsQuestion(const std::vector<int> &years, int taxYear, int yearsToKeep);

// Deletes every row of those years in one transaction; how many rows went.
std::int64_t DeleteWithholdingYears(db::Connection &connection, const std::vector<int> &years);

enum class WithholdingSearch {
    ById,   // PUBID at or after the text
    ByName, // PUBNAME holding the text
};

// The longest search text the list takes; the search box holds no more.
inline constexpr int MaxWithholdingSearch = 200;

// The tax year of the window's tax-year field: four characters that read as a
// Buddhist-era year (ReadBuddhistYear: "2567", "๒๕๖๗"); none otherwise.
std::optional<int> WithholdingListYear(const QString &yearText);

struct WithholdingListStatement
{
    int year = 0;
    QString sql;
    db::Params params;
};

// The rows of one tax year, yearText being the window's tax-year field: none
// unless WithholdingListYear reads a year from it.  A search text narrows the rows:
// by ID to PUBID at or after it, by name to PUBNAME holding it as typed ("%"
// and "_" are characters like any other).  Ordered by ITEMNO, then PUBID or
// PUBNAME.  Values are bound, never written into the statement.
std::optional<WithholdingListStatement> WithholdingList(const QString &yearText, const QString &search,
                                                        WithholdingSearch kind);
// The same for a tax year already read.
WithholdingListStatement WithholdingList(int year, const QString &search, WithholdingSearch kind);

// Closes the list (TaxTbl) and opens it again on WithholdingList; it stays
// closed when there is no statement.  The year it is open on, none when it
// stays closed.
std::optional<int> OpenWithholdingList(db::Dataset &list, const QString &yearText, const QString &search,
                                       WithholdingSearch kind);
// The same for a tax year already read (the value of the window's year box),
// none keeping the list closed.
std::optional<int> OpenWithholdingList(db::Dataset &list, std::optional<int> year, const QString &search,
                                       WithholdingSearch kind);

// Deletes every row of a tax year.
void DeleteWithholdingYear(db::Connection &connection, int year);
