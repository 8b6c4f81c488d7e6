#include "foundation/PasswordCheck.h"

#include "foundation/Config.h"
#include "foundation/PasswordHash.h"

namespace {

const QString SystemSector = QStringLiteral("System");

} // namespace

LoginMatch CheckLogin(const QString &entry, const QString &stored, const QString &recovery)
{
    if (stored.isEmpty()) {
        if (entry.isEmpty())
            return LoginMatch::NoPassword;
    } else if (PasswordMatches(entry, stored)) {
        return IsHashedPassword(stored) ? LoginMatch::Stored : LoginMatch::StoredPlain;
    }
    return PasswordMatches(entry, recovery) ? LoginMatch::Recovery : LoginMatch::None;
}

bool OldPasswordAccepted(const QString &entry, const QString &stored, const QString &recovery)
{
    return stored.isEmpty() || PasswordMatches(entry, stored) || PasswordMatches(entry, recovery);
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
    return stored;
}
