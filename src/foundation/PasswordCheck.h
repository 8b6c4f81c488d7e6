#pragma once

#include <QString>

#include <optional>

class TConfig;

// The start-up password rules shared by the log-in and the password change.
// stored is the System/"Password" setting, recovery the System/"Recovery
// Password" setting; both empty when there is none.  The recovery password
// counts only in the one-way form: a plain value there is nobody's password
// (the plain form is taken, once, for System/"Password" alone).

enum class LoginMatch {
    None,         // refused
    NoPassword,   // no password is set and the entry is empty
    Stored,       // the stored password in the one-way form
    StoredPlain,  // the stored password in the old plain form: rewrite it
    Recovery,     // the recovery password
};

LoginMatch CheckLogin(const QString &entry, const QString &stored, const QString &recovery);

// The old password given to a change is good when no password is set, or when
// it matches the stored or the recovery password.
bool OldPasswordAccepted(const QString &entry, const QString &stored, const QString &recovery);

// The settings behind the start-up password.
QString ReadRecoveryPassword(TConfig &config);

// The stored password the windows check against: loaded, the value loaded at
// start; when that is empty, it may be only because the settings could not be
// read, so the setting is read again.  Nothing when it cannot be read (no
// connection, no settings table): then no entry may pass.
std::optional<QString> StoredPasswordToCheck(TConfig &config, const QString &loaded);
// Why the windows refuse every entry while StoredPasswordToCheck gives nothing.
QString StoredPasswordUnreadableText();
// Stores password in the one-way form, or deletes System/"Password" when it is
// empty (that item of that sector only).  Returns the stored value ("" after
// the deletion).
QString StorePassword(TConfig &config, const QString &password);
