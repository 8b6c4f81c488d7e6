#pragma once

#include <QString>

// The start-up password is kept as a salted, slow one-way form:
//   "$pbkdf2-sha256$<iterations>$<salt>$<key>"
// PBKDF2-HMAC-SHA256, a 16-byte random salt and a 32-byte key, both in base64
// without padding; about 90 characters, within the 150 of a setting.  A stored
// value without the marker is an old plain password, compared as it is.

inline constexpr int PasswordIterations = 600000;

// The one-way form of password with a fresh salt.
QString HashPassword(const QString &password, int iterations = PasswordIterations);

// True when stored starts with the one-way form's marker.
bool IsHashedPassword(const QString &stored);

// Does entry match stored?  The one-way form: the entry derived with the stored
// salt and work factor gives the stored key (compared in constant time); a
// malformed one matches nothing.  The plain form: equal, case and blanks
// included.  An empty stored value matches nothing.
bool PasswordMatches(const QString &entry, const QString &stored);
