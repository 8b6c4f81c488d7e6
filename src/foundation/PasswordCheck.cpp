/*
 * Decides whether an entry opens the program and reads and writes the settings behind that
 * decision. The comparing itself is left to PasswordMatches; the code here adds the rules for an
 * empty stored value, the recovery password and unreadable settings.
 */
#include "foundation/PasswordCheck.h"

#include "foundation/Config.h"
#include "foundation/PasswordHash.h"
#include "foundation/db/DbTypes.h"

namespace {

const QString SystemSector = QStringLiteral("System");

bool recoveryMatches(const QString &entry, const QString &recovery)
{
    // PasswordMatches also compares plain text, so the form is tested first to keep a plain
    // recovery value from matching.
    return IsHashedPassword(recovery) && PasswordMatches(entry, recovery);
}

} // namespace

LoginMatch CheckLogin(const QString &entry, const QString &stored, const QString &recovery)
{
    // With no password set, a non-empty entry is not refused yet: it can still match the recovery
    // password below.
    if (stored.isEmpty()) {
        if (entry.isEmpty())
            return LoginMatch::NoPassword;
    } else if (PasswordMatches(entry, stored)) {
        return IsHashedPassword(stored) ? LoginMatch::Stored : LoginMatch::StoredPlain;
    }
    return recoveryMatches(entry, recovery) ? LoginMatch::Recovery : LoginMatch::None;
}

bool OldPasswordAccepted(const QString &entry, const QString &stored, const QString &recovery)
{
    return stored.isEmpty() || PasswordMatches(entry, stored) || recoveryMatches(entry, recovery);
}

std::optional<QString> StoredPasswordToCheck(TConfig &config, const QString &loaded)
{
    if (!loaded.isEmpty())
        return loaded;
    try {
        const QString value = config.ReadString(SystemSector, QStringLiteral("Password"), QString());
        // An empty value may mean no password or settings that never opened; only the status,
        // looked at after the read, tells them apart.
        if (config.status() == TConfig::NotOpen)
            return std::nullopt;
        return value;
    } catch (const db::DbError &) {
        return std::nullopt;
    }
}

QString StoredPasswordUnreadableText()
{
    return QStringLiteral("ไม่สามารถอ่านรหัสเปิดโปรแกรมจากแฟ้มข้อมูลได้ จึงยังเปิดใช้โปรแกรมไม่ได้\n"
                          "โปรดตรวจสอบแฟ้มข้อมูล KORVANE.FDB (หรือเรียกข้อมูลคืนจากแฟ้มสำรอง) แล้วเปิดโปรแกรมใหม่");
}

QString ReadRecoveryPassword(TConfig &config)
{
    return config.ReadString(SystemSector, QStringLiteral("Recovery Password"), QString());
}

QString StorePassword(TConfig &config, const QString &password)
{
    const QString item = QStringLiteral("Password");
    if (password.isEmpty()) {
        config.DeleteItem(SystemSector, item);
        return QString();
    }
    const QString stored = HashPassword(password);
    config.WriteString(SystemSector, item, stored);
    // The salt is random, so a caller holding the loaded value must take this one instead of
    // hashing again.
    return stored;
}
