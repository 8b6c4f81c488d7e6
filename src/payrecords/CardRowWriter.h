#pragma once

#include "foundation/Currency.h"
#include "foundation/db/DbTypes.h"
#include "payrecords/SalaryCardRules.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Statement;
}

// A front row of the salary card (TB_C1CARD): one order.  Columns left empty
// here stay null.
struct CardFront
{
    std::int64_t salId = 0;
    QString pid;
    std::optional<QString> ordStr, ordDate;
    std::int64_t ordType = 0;
    QString posit, path1, path2, comment;
    Currency rate1;
    int flags = 0;
    // ("ADDIT1", amount) …; the additions not named stay null.
    CardAdditionList additions;
};

// Columns of a row to insert, with their values.
using ColumnValues = std::vector<std::pair<QString, db::Value>>;

// Writes card rows for one batch, all on the connection's transaction, with
// each statement prepared once.  A person has at most one back row per fiscal
// year and kind: putBack sets the month columns of the one there is, else
// inserts it.
class CardRowWriter
{
public:
    explicit CardRowWriter(db::Connection &connection);
    ~CardRowWriter();
    CardRowWriter(const CardRowWriter &) = delete;
    CardRowWriter &operator=(const CardRowWriter &) = delete;

    // Inserts the front row; returns its ID.
    std::int64_t insertFront(const CardFront &front);

    // Reads the back rows of one fiscal year and kind at once, so that a batch
    // over every person finds them without a query each; the years and kinds
    // indexed before stay indexed.
    void indexBackRows(int fiscalYear, int kind);
    // The ID of the back row of the person (by citizen ID; a null one has
    // none), fiscal year and kind; 0 when there is none.
    std::int64_t findBack(const std::optional<QString> &pid, int fiscalYear, int kind);
    // Sets the months on the person's back row of the year and kind, or inserts
    // it with insertColumns (besides PID, CYEAR and CTYPE) and the months.
    // Returns its ID.
    std::int64_t putBack(const std::optional<QString> &pid, int fiscalYear, int kind, const ColumnValues &insertColumns,
                         const MonthAmounts &months);

private:
    db::Statement &statement(const QString &sql);
    // The statement that sets or inserts a back row with these columns: built
    // once for each set of columns, since a batch sends thousands alike.
    db::Statement &backStatement(std::map<QStringList, db::Statement *> &shapes, const QStringList &columns,
                                 bool update);

    db::Connection &m_connection;
    std::map<QString, std::unique_ptr<db::Statement>> m_statements;
    db::Statement *m_frontInsert = nullptr;
    std::map<QStringList, db::Statement *> m_backUpdates, m_backInserts;
    QStringList m_columns;   // reused for each back row
    // The ID of each citizen ID's back row in the indexed years and kinds.
    std::map<std::pair<int, int>, QHash<QString, std::int64_t>> m_backRows;
};

// The Buddhist-era year as CYEAR holds it.
QString FiscalYearText(int fiscalYear);
