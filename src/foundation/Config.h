#pragma once

#include "foundation/Currency.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}
struct CodeRule;

// A stored money or integer setting whose text is no amount or no whole number
// ("15000,00", "3,00", "1e3", "2.5" for a count), or a limit stored empty
// (ReadLimit): it was read as its default.
struct UnreadSetting
{
    QString sector;
    QString item;
    // The value as stored, blanks around dropped; empty for a limit stored empty.
    QString stored;
    // The default read instead, written as the program shows an amount
    // ("15,000.00") or a count ("5").
    QString used;
    // The invisible character inside the number that made it none, 0 for another reason.
    char16_t invisible = 0;
    // For a code (ReadCode): why the stored text is no number of its rule
    // ("เลขบัญชีนายจ้าง "1234567890123" ต้องมี 10 หลัก") and what to type; empty
    // for an amount or a count, which were read as their defaults.
    QString problem;
    QString wanted;
};

// The settings store: every setting of the program is a row of TB_CONFIG,
// addressed by a sector and an item ("System", "Tax Month"), its value text of
// at most 150 characters.  Reads give a default when the row is absent.
// Sector, item and value always travel as bound parameters.
class TConfig
{
public:
    // The result of the last lookup.
    enum Status { Found = 0, NotOpen = -1, Missing = -2 };
    // The most characters a value keeps (VALS VARCHAR(150)).
    static constexpr int ValueLength = 150;

    explicit TConfig(db::Connection &connection, const QString &tableName = QStringLiteral("TB_CONFIG"));

    // Makes TB_CONFIG on a new database; false when the connection is down.
    static bool CreateTable(db::Connection &connection);

    // The stored value trimmed at both ends, or defaultValue without a row.
    QString ReadString(const QString &sector, const QString &item, const QString &defaultValue);
    // Without a row defaultValue; an empty value 0; otherwise the whole number
    // the text is (ReadCountText: Thai digits and whole groups of commas taken).
    // A text that is no whole number ("1e3", "2.5", "1,0") is read as
    // defaultValue, as a missing row is, and noted (UnreadSettings).
    int ReadInteger(const QString &sector, const QString &item, int defaultValue);
    // Without a row defaultValue; otherwise true exactly for "1".
    bool ReadBool(const QString &sector, const QString &item, bool defaultValue);
    // Without a row defaultValue; an empty value 0; otherwise the amount the
    // text is (ReadAmountText, up to four decimals).  A text that is no amount
    // ("15000,00", "1e3") is read as defaultValue, never as 0: a wage ceiling of
    // 0 would mean no ceiling.  It is noted (UnreadSettings).
    Currency ReadCurrency(const QString &sector, const QString &item, Currency defaultValue);
    // A money setting whose 0 means no limit at all (the social-security wage
    // ceiling, the least contribution): read as ReadCurrency, except that an
    // empty value too is defaultValue and noted.  Nobody empties a ceiling to
    // lift it, and read as 0 it would silently double the contribution of
    // everybody above it; a stored "0", which the settings window writes for a
    // limit set to none, stays 0.
    Currency ReadLimit(const QString &sector, const QString &item, Currency defaultValue);
    // A number an agency gave the office (its employer number, a tax number):
    // the stored text as ReadString gives it, so that a window shows what is
    // stored.  One that reads as no number of rule (kept by an older program:
    // an employer number of 13 digits) is noted (UnreadSettings) with why and
    // what to type; the forms and files read it by the rule themselves and
    // never take it.
    QString ReadCode(const QString &sector, const QString &item, const QString &defaultValue, const CodeRule &rule);
    // Every item of a sector with its value trimmed, read in one statement, for
    // settings that come as a whole list (the direct-pay items and channels).
    // Empty when the connection is down.
    QHash<QString, QString> ReadSector(const QString &sector);
    // An integer item of a sector ReadSector read, by the rule of ReadInteger:
    // a text that is no whole number is defaultValue and noted.
    int SectorInteger(const QString &sector, const QHash<QString, QString> &items, const QString &item,
                      int defaultValue);

    // Updates the rows of sector and item, or adds one when there is none, so
    // that writing a setting twice leaves one row.  A value over 150
    // characters fails with the engine's error.  A setting noted as unread
    // leaves the list, unless the very text that was not read is written back
    // (a window saving its other settings keeps it as it is).
    void WriteString(const QString &sector, const QString &item, const QString &value);
    void WriteInteger(const QString &sector, const QString &item, int value);
    void WriteBool(const QString &sector, const QString &item, bool value);
    // Plain decimal text, "." as the point, no thousands separators: "15000", "2.5".
    void WriteCurrency(const QString &sector, const QString &item, Currency value);
    // Deletes every row of sector and item.
    void DeleteItem(const QString &sector, const QString &item);

    // The settings read as their defaults because their stored text was no
    // number, in the order first met, each once.  A setting leaves the list
    // when it is read as a number again, written or deleted.
    std::vector<UnreadSetting> UnreadSettings() const;
    // The stored text of a setting in that list, so that a window shows what
    // is stored rather than the default; nullopt for any other setting.
    std::optional<QString> UnreadText(const QString &sector, const QString &item) const;
    // Those of the list not handed out before, which count as told from now
    // on: the start tells them once, not at every read.  A setting stored
    // again as another text that is no number is told again.
    std::vector<UnreadSetting> TakeUntoldSettings();
    // Empties the list: another database brings its own settings.
    void ForgetUnreadSettings();

    Status status() const { return m_status; }
    QString lastValue() const { return m_lastValue; }
    QString tableName() const { return m_tableName; }
    // The connection the settings live on, for a caller that writes several in
    // one transaction.
    db::Connection &connection() const { return m_connection; }

private:
    void Locate(const QString &sector, const QString &item);
    // The integer of a stored text, or defaultValue noted as unread.
    int integerOf(const QString &sector, const QString &item, const QString &stored, int defaultValue);
    // The amount of the setting just located, or defaultValue noted as unread;
    // blankIsDefault: an empty value too.
    Currency currencyOf(const QString &sector, const QString &item, Currency defaultValue, bool blankIsDefault);
    // The last lookup of sector and item was read as a number (or its row is gone).
    void NoteRead(const QString &sector, const QString &item);
    // The stored text held no number and was read as the default, shown as used.
    void NoteUnread(const QString &sector, const QString &item, const QString &stored, const QString &used,
                    char16_t invisible);

    db::Connection &m_connection;
    QString m_tableName;
    QString m_lastValue;
    Status m_status = Found;
    struct Noted
    {
        UnreadSetting setting;
        bool told = false;
    };
    std::vector<Noted> m_unread;
};

// Money as the settings store writes it.
QString PlainMoneyText(Currency value);
