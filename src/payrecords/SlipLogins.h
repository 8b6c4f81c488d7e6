#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>

namespace db {
class Connection;
}

// The log-ins of the web slip service: USERNAME and PASSWORD of each person.
// Neither ever goes into a message, a log or an error text.

// The two alphabets of the passwords, in their order.
QString SlipPasswordDigits();
QString SlipPasswordCharacters();

// A new six-character password: each character drawn on its own, uniformly
// from the alphabet, by the system's cryptographic generator.
QString MakeSlipPassword(bool digitsOnly);

// The last six digits of the citizen ID as it reads (CitizenIdRule: Thai
// digits as Arabic, the card's dashes dropped); nothing of one that does not
// read (none stored, 12 digits, letters), which gives nobody a log-in.
QString SlipUserName(const QString &pid);

// Log-ins for every person of the database whose citizen ID reads; with
// onlyMissing, only for those without a password.  One transaction: all of
// them or, after an error, none.  Returns the number of persons given one.
int MakeLoginsForAll(db::Connection &connection, bool onlyMissing, bool digitsOnly,
                     const BatchProgress &progress = {});

// Empties USERNAME and PASSWORD of every person of the database.
void ClearLoginsForAll(db::Connection &connection);
