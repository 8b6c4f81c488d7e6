#pragma once

#include "foundation/ThaiDate.h"
#include "foundation/db/DbTypes.h"

#include <QString>

#include <optional>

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

// Backup/"TaxGov" as stored (5 when it is missing).
int StoredYearsToKeep(TConfig &config);
void StoreYearsToKeep(TConfig &config, int years);

// Deletes the rows of the years before the tax year and the years - 1 years
// before it.  A number below 1 keeps one year, so that the rows of the tax
// year itself are never deleted.  Returns how many rows went.
std::int64_t PurgeOldWithholdingYears(db::Connection &connection, int taxYear, int yearsToKeep);

enum class WithholdingSearch {
    ById,   // PUBID at or after the text
    ByName, // PUBNAME holding the text
};

// The longest search text the list takes; the search box holds no more.
inline constexpr int MaxWithholdingSearch = 200;

struct WithholdingListStatement
{
    QString sql;
    db::Params params;
};

// The rows of one tax year, yearText being the window's tax-year field: none
// unless it holds exactly four characters.  A search text narrows the rows:
// by ID to PUBID at or after it, by name to PUBNAME holding it as typed ("%"
// and "_" are characters like any other).  Ordered by ITEMNO, then PUBID or
// PUBNAME.  Values are bound, never written into the statement.
std::optional<WithholdingListStatement> WithholdingList(const QString &yearText, const QString &search,
                                                        WithholdingSearch kind);

// Closes the list (TaxTbl) and opens it again on WithholdingList; it stays
// closed when there is no statement.  True when it is open.
bool OpenWithholdingList(db::Dataset &list, const QString &yearText, const QString &search, WithholdingSearch kind);

// Deletes every row of a tax year.
void DeleteWithholdingYear(db::Connection &connection, int year);
