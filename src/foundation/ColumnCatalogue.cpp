#include "foundation/ColumnCatalogue.h"

#include "foundation/db/Connection.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/Field.h"

#include <QHash>
#include <QObject>

#include <exception>

namespace {

// The columns of one table, kept as a child of the data source, so that they go
// with it and are read again after its dataset was closed.
class ColumnCache : public QObject
{
public:
    explicit ColumnCache(db::DataSource &source)
        : QObject(&source)
    {
        setObjectName(QStringLiteral("ColumnCache"));
        connect(&source, &db::DataSource::stateChange, this, [this, &source] {
            if (!source.dataset() || !source.dataset()->isOpen())
                m_loaded = false;
        });
    }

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
    return field.asString().toUcs4().size() <= column.length;
}
