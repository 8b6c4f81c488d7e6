/*
 * Finds the stored column behind a data source's field and turns its declared type into limits for
 * typed values and into the wording of a refusal. CatalogueColumn goes through a ColumnCache
 * attached to the data source, which reads the columns of the update table on first need and again
 * after the dataset closed. ColumnAmount and NumberProblem both take their limits from numberRoom,
 * so the check and the message about it agree. Callers get a copy of the column, not a pointer
 * into the cache.
 */
#include "foundation/ColumnCatalogue.h"

#include "foundation/MoneyText.h"
#include "foundation/ValueRefusal.h"
#include "foundation/db/Connection.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"
#include "foundation/workbook/SheetAmount.h"

#include <QHash>
#include <QObject>

#include <algorithm>
#include <exception>
#include <limits>

namespace {

// The columns of one table, kept as a child of the data source, so that they go
// with it and are read again after its dataset was closed.
class ColumnCache : public QObject
{
public:
    explicit ColumnCache(db::DataSource &source)
        : QObject(&source)
    {
        // CatalogueColumn finds the cache again by this name among the source's direct children,
        // so the two strings must stay the same.
        setObjectName(QStringLiteral("ColumnCache"));
        // Closing only marks the columns as stale; the next lookup reads them again. Other state
        // changes, such as going from browsing to editing, keep them.
        connect(&source, &db::DataSource::stateChange, this, [this, &source] {
            if (!source.dataset() || !source.dataset()->isOpen())
                m_loaded = false;
        });
    }

    // The pointer leads into m_columns and holds only until the next load, so it must be copied
    // before another lookup. Names are compared in upper case on both sides.
    const db::ColumnInfo *column(db::Dataset &dataset, const QString &field)
    {
        db::Connection *connection = dataset.connection();
        const QString table = dataset.updateTable();
        if (!m_loaded || connection != m_connection || table != m_table)
            load(connection, table);
        const auto it = m_columns.constFind(field.toUpper());
        return it == m_columns.constEnd() ? nullptr : &it.value();
    }

private:
    void load(db::Connection *connection, const QString &table)
    {
        m_columns.clear();
        m_connection = connection;
        m_table = table;
        // Set before the read is tried, so a missing connection or a failed read also counts as
        // loaded: the empty result stands until the dataset closes or the connection or table
        // changes, instead of being tried again for each field.
        m_loaded = true;
        if (!connection || !connection->isConnected() || table.isEmpty())
            return;
        try {
            for (db::ColumnInfo &c : connection->columns(table))
                m_columns.insert(c.name.toUpper(), std::move(c));
        } catch (const std::exception &) {
            // A table the catalogue cannot describe simply sets no limits.
            m_columns.clear();
        }
    }

    db::Connection *m_connection = nullptr;
    QString m_table;
    bool m_loaded = false;
    QHash<QString, db::ColumnInfo> m_columns;
};

// What a number column holds: its largest value (none when it holds more than
// an amount can) and its decimals.
struct NumberRoom
{
    // The largest raw value doubles as the mark for no limit, which limited() tests.
    Currency largest = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    int decimals = 4;

    bool limited() const { return largest.raw() != std::numeric_limits<std::int64_t>::max(); }
};

// DECIMAL(10,2) gives 99,999,999.99 with two decimals, SMALLINT 32,767 with none. A scale above
// four is cut to four, the most decimals an amount is read with here. BIGINT has no limit but
// still refuses decimals; a type not named here has no limit and four decimals.
NumberRoom numberRoom(const db::ColumnInfo &column)
{
    const QString type = column.typeName.trimmed().toUpper();
    if (type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL"))
        return {DeclaredAmountLimit(column.precision, column.scale), std::clamp(column.scale, 0, 4)};
    if (type == QLatin1String("SMALLINT"))
        return {Currency::baht(std::numeric_limits<std::int16_t>::max()), 0};
    if (type == QLatin1String("INTEGER"))
        return {Currency::baht(std::numeric_limits<std::int32_t>::max()), 0};
    if (type == QLatin1String("BIGINT"))
        return {NumberRoom().largest, 0};
    return {};
}

} // namespace

std::optional<db::ColumnInfo> CatalogueColumn(db::DataSource &source, const QString &field)
{
    db::Dataset *dataset = source.dataset();
    if (!dataset || !dataset->isOpen())
        return std::nullopt;
    const db::Field *f = dataset->findField(field);
    if (!f || !f->isWritable())
        return std::nullopt;
    auto *cache = source.findChild<ColumnCache *>(QStringLiteral("ColumnCache"), Qt::FindDirectChildrenOnly);
    if (!cache)
        cache = new ColumnCache(source);
    const db::ColumnInfo *column = cache->column(*dataset, f->name());
    return column ? std::optional<db::ColumnInfo>(*column) : std::nullopt;
}

int CatalogueTextLength(db::DataSource &source, const QString &field)
{
    const std::optional<db::ColumnInfo> column = CatalogueColumn(source, field);
    return column ? column->length : 0;
}

bool FitsColumn(const db::Field &field, const db::ColumnInfo &column)
{
    // Firebird keeps an amount in its storage type whatever precision the column
    // declares, so only text has a limit a typed value can pass.
    if (field.isNull() || column.length <= 0)
        return true;
    return StoredTextLength(field.asString(), column) <= column.length;
}

// For an INTEGER column "2,147,483,648" reads as a number but is beyond the limit, while "1.5"
// already fails in ReadSheetAmount, which is given 0 decimals.
std::optional<Currency> ColumnAmount(const QString &typed, const db::ColumnInfo &column)
{
    const NumberRoom room = numberRoom(column);
    const SheetAmount read = ReadSheetAmount(typed, room.decimals);
    if (read.kind != SheetAmount::Kind::Number)
        return std::nullopt;
    if (AmountBeyond(read.amount, room.largest))
        return std::nullopt;
    return read.amount;
}

QString RefusedValueText(const QString &caption, int row, const QString &problem)
{
    return ValueRefusalText({}, caption, row, problem);
}

QString TextTooLongProblem(int length)
{
    return QStringLiteral("ยาวเกิน %1 ตัวอักษร").arg(length);
}

// The limit is named only when the type has one: INTEGER gives "ต้องเป็นตัวเลขไม่เกิน
// 2,147,483,647 ไม่มีทศนิยม", BIGINT the same without the limit.
QString NumberProblem(const db::ColumnInfo &column)
{
    const NumberRoom room = numberRoom(column);
    QString text = QStringLiteral("ต้องเป็นตัวเลข");
    if (room.limited()) {
        QString pattern = QStringLiteral("###,###,###,###,##0");
        if (room.decimals > 0)
            pattern += QLatin1Char('.') + QString(room.decimals, QLatin1Char('0'));
        text += QStringLiteral("ไม่เกิน ") + FormatFloat(pattern, room.largest);
    }
    return text + (room.decimals > 0 ? QStringLiteral(" ทศนิยมไม่เกิน %1 ตำแหน่ง").arg(room.decimals)
                                     : QStringLiteral(" ไม่มีทศนิยม"));
}
