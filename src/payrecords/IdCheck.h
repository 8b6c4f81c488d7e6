#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The check digit of a citizen ID (13 digits) or a ten-digit bank account.
// Dashes are dropped; a text of 11 or 12 characters is judged on its last 10;
// any other length than 10 or 13 fails.  Each character but the last weighs
// from n down to 2 (a non-digit counts 0), and the last must equal the digit
// that weighted sum gives: (11 − sum mod 11) mod 10 for a citizen ID.
bool CheckIdDigit(const QString &text);

// The message list of the ID check over every person of the database: the
// widths and titles, one line per person whose citizen ID or bank account
// fails the check digit, then the duplicate citizen IDs and the duplicate bank
// accounts, each duplicate naming the person before it in that order.  Empty
// accounts are equal and pair up as duplicates.
QStringList IdCheckLines(db::Connection &connection, const BatchProgress &progress = {});
