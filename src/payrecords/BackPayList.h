#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <cstdint>

namespace db {
class Connection;
class Dataset;
}

// One entry of the back-pay list as it is first written.
struct BackPayEntry
{
    std::int64_t salId = 0;
    QString pid, fullName, posit, noPosit;
    QString oPath, nPath;
    Currency oRate, nRate;
    QString stDate, edDate, cDate, cOrder;
    QString comment;
    Currency kbkRate;
};

// The entry of the current person of a person dataset (with its FullName):
// the current level and rate as both old and new (the claim-basis pair when
// SALARY2 is above 0), the three dates today, the staff-type code (or "1").
BackPayEntry NewBackPayEntry(const db::Dataset &person, TDateTime today);

// Inserts the entry with FLAGS 0; returns its ID.
std::int64_t InsertBackPayEntry(db::Connection &connection, const BackPayEntry &entry);

// What "เพิ่มทุกคนโดยกำหนดเงื่อนไข" asks of the back-pay list.
struct BackPayConditions
{
    QString staffType = QStringLiteral("0"); // "0" everybody, "1".."4" one staff type
    QString level;                           // empty: every level; else PATH1 must equal it
    QString orderNumber;
    TDateTime start = 0;
    TDateTime end = 0;
    TDateTime orderDate = 0;
};

// An entry for every person of the office whose salary changed (SALARY1 from
// OSALARY1, or SALARY2 above 0 from OSALARY2), skipping those reserved for tax
// certification (BACKTAX 1) and those outside the filters.  The entries
// already listed are not looked at.  One transaction: all entries or, after an
// error, none.  Returns the number of entries made.
int BuildBackPayList(db::Connection &connection, const BackPayConditions &conditions,
                     const BatchProgress &progress = {});

// Empties the list and numbers the next entry 1, in one transaction.
void DeleteAllBackPay(db::Connection &connection);

// Opens the back-pay search over ID, PID, FULLNAME, O_RATE and N_RATE in name
// order: every entry, or those whose name holds the text (upper-cased both).
void OpenBackPaySearch(db::Dataset &query, const QString &text);
