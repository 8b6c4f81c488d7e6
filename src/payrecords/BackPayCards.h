#pragma once

#include "payrecords/BatchProgress.h"

#include <QStringList>

namespace db {
class Connection;
}

// What posting the back-pay list onto the salary cards did.
struct BackPayCardResult
{
    // Entries given a front row and their months on the back.
    int posted = 0;
    // Message-list lines (with their heading lines) of the entries whose
    // period the card cannot hold: it ends before it starts or covers more
    // than twelve months.  When there are any, nothing was written.
    QStringList refused;
};

// Every entry not yet posted (FLAGS 0) with a citizen ID gets a front row
// "เบิก เพิ่ม…" at its new rate and the months of its period on the person's
// back-pay row (CTYPE 1) of the start's fiscal year; then every entry is
// marked posted.  One transaction: all of it or, after an error or a refused
// period, nothing.
BackPayCardResult PostBackPayToCards(db::Connection &connection, const BatchProgress &progress = {});

// The new level and rate of the entries become the persons' current salary
// (SALARY1, PATH1; the claim-basis pair emptied), entries in ascending new
// rate so that the highest is left; with onlyHigher an entry is applied only
// when its rate is above the salary as the entries before left it.  Posted
// and unposted entries alike.  One transaction.  Returns the updates made.
int WriteNewRates(db::Connection &connection, bool onlyHigher, const BatchProgress &progress = {});
