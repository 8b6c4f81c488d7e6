#include "foundation/Config.h"

#include "foundation/AmountText.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"

TConfig::TConfig(db::Connection &connection, const QString &tableName)
    : m_connection(connection)
    , m_tableName(tableName)
{
}

bool TConfig::CreateTable(db::Connection &connection)
{
    if (!connection.isConnected())
        return false;
    connection.execute(QStringLiteral("CREATE TABLE TB_CONFIG(SECTOR VARCHAR(50), ITEMS VARCHAR(50), VALS VARCHAR(150))"));
    return true;
}

void TConfig::Locate(const QString &sector, const QString &item)
{
    m_status = Found;
    m_lastValue.clear();
    if (!m_connection.isConnected()) {
        m_status = NotOpen;
        return;
    }
    db::Statement query = m_connection.query(
        QStringLiteral("SELECT VALS FROM ") + m_tableName + QStringLiteral(" WHERE SECTOR = ? AND ITEMS = ?"),
        {sector, item});
    if (query.next()) {
        const db::Value value = query.value(0);
        if (const auto *text = std::get_if<QString>(&value))
            m_lastValue = text->trimmed();
        query.close();
    } else {
        m_status = Missing;
    }
}

QString TConfig::ReadString(const QString &sector, const QString &item, const QString &defaultValue)
{
    Locate(sector, item);
    return m_status == Found ? m_lastValue : defaultValue;
}

int TConfig::ReadInteger(const QString &sector, const QString &item, int defaultValue)
{
    Locate(sector, item);
    if (m_status != Found)
        return defaultValue;
    return m_lastValue.isEmpty() ? 0 : ProgramTextInt(m_lastValue);
}

bool TConfig::ReadBool(const QString &sector, const QString &item, bool defaultValue)
{
    Locate(sector, item);
    if (m_status != Found)
        return defaultValue;
    return m_lastValue == QLatin1String("1");
}

Currency TConfig::ReadCurrency(const QString &sector, const QString &item, Currency defaultValue)
{
    Locate(sector, item);
    if (m_status != Found)
        return defaultValue;
    // Read as every amount is read: a value that is no amount ("1,23", "1e3")
    // is 0, never its digits with the commas dropped.
    const AmountText read = ReadAmountText(m_lastValue, 4);
    return read.number() ? read.amount : Currency();
}

QHash<QString, QString> TConfig::ReadSector(const QString &sector)
{
    QHash<QString, QString> items;
    if (!m_connection.isConnected())
        return items;
    db::Statement query = m_connection.query(
        QStringLiteral("SELECT ITEMS, VALS FROM ") + m_tableName + QStringLiteral(" WHERE SECTOR = ?"), {sector});
    while (query.next()) {
        const QString item = db::valueToString(query.value(0));
        // A setting written twice by an old program keeps the first row, as a single read does.
        if (!items.contains(item))
            items.insert(item, db::valueToString(query.value(1)).trimmed());
    }
    return items;
}

void TConfig::WriteString(const QString &sector, const QString &item, const QString &value)
{
    // Update first and insert only when nothing was there, in one transaction,
    // so that a setting never ends up with a second row.
    db::Transaction transaction(m_connection);
    const std::int64_t updated = m_connection.execute(
        QStringLiteral("UPDATE ") + m_tableName + QStringLiteral(" SET VALS = ? WHERE SECTOR = ? AND ITEMS = ?"),
        {value, sector, item});
    if (updated == 0)
        m_connection.execute(QStringLiteral("INSERT INTO ") + m_tableName
                                 + QStringLiteral(" (SECTOR, ITEMS, VALS) VALUES (?, ?, ?)"),
                             {sector, item, value});
    transaction.commit();
}

void TConfig::WriteInteger(const QString &sector, const QString &item, int value)
{
    WriteString(sector, item, QString::number(value));
}

void TConfig::WriteBool(const QString &sector, const QString &item, bool value)
{
    WriteString(sector, item, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TConfig::WriteCurrency(const QString &sector, const QString &item, Currency value)
{
    WriteString(sector, item, PlainMoneyText(value));
}

void TConfig::DeleteItem(const QString &sector, const QString &item)
{
    m_connection.execute(QStringLiteral("DELETE FROM ") + m_tableName + QStringLiteral(" WHERE SECTOR = ? AND ITEMS = ?"),
                         {sector, item});
}

QString PlainMoneyText(Currency value)
{
    QString text = QString::fromStdString(value.toString());
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
