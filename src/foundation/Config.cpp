/*
 * Reads and writes program settings as text rows addressed by sector and item, and remembers which
 * stored texts could not be read as what they should be. Single reads go through Locate, which
 * leaves its outcome in m_status and m_lastValue for the caller to judge. Integers, amounts and
 * codes are then parsed, and the result goes to NoteRead or NoteUnread, which keep the m_unread
 * list. Writes and deletes update the same list, so it follows the store without a second read.
 */
#include "foundation/Config.h"

#include "foundation/reading/AmountText.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/db/ValueConvert.h"

// Only a reference to the connection is kept, so it must outlive this object. The table name is
// joined into the SQL as it stands, unlike the bound values, and so must be a plain table name.
TConfig::TConfig(db::Connection &connection, const QString &tableName)
    : m_connection(connection)
    , m_tableName(tableName)
{
}

// The table has no unique key on SECTOR and ITEMS, so keeping one row per setting rests on
// WriteString.
bool TConfig::CreateTable(db::Connection &connection)
{
    if (!connection.isConnected())
        return false;
    connection.execute(QStringLiteral("CREATE TABLE TB_CONFIG(SECTOR VARCHAR(50), ITEMS VARCHAR(50), VALS VARCHAR(150))"));
    return true;
}

// Each call overwrites the status and value of the one before, so they must be used before the
// next read. A row whose VALS is null or not text still counts as Found, with an empty value.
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

QString TConfig::ReadCode(const QString &sector, const QString &item, const QString &defaultValue, const CodeRule &rule)
{
    const QString stored = ReadString(sector, item, defaultValue);
    // Only a row known to be absent clears an earlier note. With the connection down nothing was
    // learned about the setting, so its note stays.
    if (m_status != Found) {
        if (m_status == Missing)
            NoteRead(sector, item);
        return stored;
    }
    const TypedValue read = ReadStoredCode(stored, rule);
    if (read.taken()) {
        NoteRead(sector, item);
        return stored;
    }
    // NoteUnread stores the setting with problem and wanted empty, so the loop that fills them has
    // to come after it. The used text is empty because the stored code itself is returned, not a
    // default.
    NoteUnread(sector, item, stored, QString(), 0);
    for (Noted &n : m_unread)
        if (n.setting.sector == sector && n.setting.item == item) {
            n.setting.problem = read.problem;
            n.setting.wanted = CodeWanted(rule);
        }
    return stored;
}

int TConfig::ReadInteger(const QString &sector, const QString &item, int defaultValue)
{
    Locate(sector, item);
    if (m_status != Found) {
        if (m_status == Missing)
            NoteRead(sector, item);
        return defaultValue;
    }
    return integerOf(sector, item, m_lastValue, defaultValue);
}

// The value comes from the given list, so the database is not asked and status() and lastValue()
// still tell of the last single lookup.
int TConfig::SectorInteger(const QString &sector, const QHash<QString, QString> &items, const QString &item,
                           int defaultValue)
{
    const auto it = items.constFind(item);
    if (it == items.constEnd()) {
        NoteRead(sector, item);
        return defaultValue;
    }
    return integerOf(sector, item, *it, defaultValue);
}

// Shared by ReadInteger and SectorInteger, so both judge a text alike: with a default of 5, "2.5"
// returns 5 and is noted with "5" as used.
int TConfig::integerOf(const QString &sector, const QString &item, const QString &stored, int defaultValue)
{
    const CountText read = ReadCountText(stored);
    if (read.kind == CountText::Kind::Blank || read.number()) {
        NoteRead(sector, item);
        return static_cast<int>(read.value);
    }
    // A count that is no whole number is not 0 and not its digits before a
    // point: the default the program would use without the row.
    NoteUnread(sector, item, stored, QString::number(defaultValue), read.invisible);
    return defaultValue;
}

// A stored "true" or an empty text is false whatever the default, and such a text is not noted as
// unread.
bool TConfig::ReadBool(const QString &sector, const QString &item, bool defaultValue)
{
    Locate(sector, item);
    if (m_status != Found)
        return defaultValue;
    return m_lastValue == QLatin1String("1");
}

Currency TConfig::ReadCurrency(const QString &sector, const QString &item, Currency defaultValue)
{
    return currencyOf(sector, item, defaultValue, false);
}

Currency TConfig::ReadLimit(const QString &sector, const QString &item, Currency defaultValue)
{
    return currencyOf(sector, item, defaultValue, true);
}

// With a default of 15,000, a stored "15000,00" returns 15,000 and is noted with "15,000.00" as
// used. An empty value returns 0 for ReadCurrency, but for ReadLimit the default, noted with an
// empty stored text.
Currency TConfig::currencyOf(const QString &sector, const QString &item, Currency defaultValue, bool blankIsDefault)
{
    Locate(sector, item);
    if (m_status != Found) {
        if (m_status == Missing)
            NoteRead(sector, item);
        return defaultValue;
    }
    // Read as every amount is read: a value that is no amount ("1,23", "1e3")
    // is never its digits with the commas dropped, nor 0, which for a wage
    // ceiling means no ceiling at all; the default is what a missing row gives.
    const AmountText read = ReadAmountText(m_lastValue, 4);
    const bool blank = read.kind == AmountText::Kind::Blank;
    if (read.number() || (blank && !blankIsDefault)) {
        NoteRead(sector, item);
        return read.amount;
    }
    NoteUnread(sector, item, blank ? QString() : m_lastValue, FormatMoney(defaultValue), read.invisible);
    return defaultValue;
}

// Values are handed over as text and not judged here, so the unread list changes only when
// SectorInteger reads one of them. Item names are kept as stored, without trimming.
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
    // The count of changed rows tells whether the setting exists. Where a setting already has two
    // rows both get the new value, so it no longer matters which one a read meets first.
    const std::int64_t updated = m_connection.execute(
        QStringLiteral("UPDATE ") + m_tableName + QStringLiteral(" SET VALS = ? WHERE SECTOR = ? AND ITEMS = ?"),
        {value, sector, item});
    if (updated == 0)
        m_connection.execute(QStringLiteral("INSERT INTO ") + m_tableName
                                 + QStringLiteral(" (SECTOR, ITEMS, VALS) VALUES (?, ?, ?)"),
                             {sector, item, value});
    transaction.commit();
    // What is stored now is what the program wrote: nothing left to mend,
    // unless it is the text that was not read, written back unchanged.
    const std::optional<QString> unread = UnreadText(sector, item);
    // The noted text was trimmed when read, so the new value is trimmed before comparing: "1e3"
    // written back as " 1e3 " keeps its note, while "1000" clears it. If a statement throws, this
    // point is not reached and the list stays as it was.
    if (!unread || *unread != value.trimmed())
        NoteRead(sector, item);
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
    // With the row gone the next read gives the default as for any missing setting, so there is no
    // bad text left to tell of.
    NoteRead(sector, item);
}

// Does nothing when the setting was not noted, so readers call it after each good read without
// asking first.
void TConfig::NoteRead(const QString &sector, const QString &item)
{
    std::erase_if(m_unread, [&](const Noted &n) { return n.setting.sector == sector && n.setting.item == item; });
}

void TConfig::NoteUnread(const QString &sector, const QString &item, const QString &stored, const QString &used,
                         char16_t invisible)
{
    UnreadSetting setting{sector, item, stored, used, invisible, {}, {}};
    for (Noted &n : m_unread) {
        if (n.setting.sector != sector || n.setting.item != item)
            continue;
        // Read again as it was told: nothing new to tell.
        n.told = n.told && n.setting.stored == setting.stored;
        // The old text must be compared before this move replaces it. Replacing in place keeps the
        // setting's position, and with it the order in which settings were first met.
        n.setting = std::move(setting);
        return;
    }
    m_unread.push_back({std::move(setting), false});
}

std::vector<UnreadSetting> TConfig::UnreadSettings() const
{
    std::vector<UnreadSetting> settings;
    for (const Noted &n : m_unread)
        settings.push_back(n.setting);
    return settings;
}

std::optional<QString> TConfig::UnreadText(const QString &sector, const QString &item) const
{
    for (const Noted &n : m_unread)
        if (n.setting.sector == sector && n.setting.item == item)
            return n.setting.stored;
    return std::nullopt;
}

// Handing a setting out only marks it as told; it stays in the list, so UnreadSettings and
// UnreadText still give it.
std::vector<UnreadSetting> TConfig::TakeUntoldSettings()
{
    std::vector<UnreadSetting> untold;
    for (Noted &n : m_unread) {
        if (!n.told)
            untold.push_back(n.setting);
        n.told = true;
    }
    return untold;
}

void TConfig::ForgetUnreadSettings()
{
    m_unread.clear();
}

// Zeros are cut from the end until another character stops the loop, so the text needs its decimal
// point to protect the whole part: "15000.0000" becomes "15000." and then "15000", and "2.5000"
// becomes "2.5". A "-0" left over is written as "0".
QString PlainMoneyText(Currency value)
{
    QString text = QString::fromStdString(value.toString());
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
