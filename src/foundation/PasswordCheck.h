#pragma once

#include <QString>

class TConfig;

// The start-up password rules shared by the log-in and the password change.
// stored is the System/"Password" setting, recovery the System/"Recovery
// Password" setting; both empty when there is none.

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
// Stores password in the one-way form, or deletes System/"Password" when it is
// empty (that item of that sector only).  Returns the stored value ("" after
// the deletion).
QString StorePassword(TConfig &config, const QString &password);
