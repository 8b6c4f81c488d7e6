#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"
#include "payrecords/BatchProgress.h"
#include "payrecords/PaySettings.h"

#include <QString>
#include <QStringList>

class TConfig;
namespace db {
class Connection;
}

// What the officer answered before a reduction run.
struct ReductionAnswers
{
    bool percent = true;          // threshold in percent of the fixed income; else in baht
    Currency threshold;           // the rate in percent, or the lowest transfer in baht
    Currency floor;               // percent mode: a net below this many baht counts as below too
    bool drop = false;            // drop the deductions of a person below instead of lowering them
    bool dropToZero = false;      // dropping: set to 0 instead of moving into the reduced amount
    OneBased<bool, 34> neverDrop; // Cancel/n: column n is kept when dropping
    bool raise = true;            // lowering: percent mode to the next 10 baht, money mode to the baht
    bool largestFirst = true;     // a lowered amount goes to the largest consolidated row first
    bool restoreBase = false;     // the month's earlier run is undone onto its own requested amounts
};

// The threshold as the questions and the result list write it: "30%" or "500.00 บาท".
QString ReductionThresholdText(bool percent, Currency threshold);

// Lowers the expense columns 6..34 of every person whose net transfer is below
// the threshold, over the whole database, and returns the result list for the
// message-list window (its two header lines first).
//
// In order: the settings of the threshold; the consolidated rows brought into
// the expense columns; the last results cleared (and with restoreBase the
// requested amounts put back); the base recorded with Discount/Month (unless
// restoring); each payable person without the never-lower mark, in ID order,
// lowered by priority place or dropped, the lowered amounts spread over the
// person's consolidated rows; the rows' flags.  A person's figures are those of
// CalculatePerson on the row before the person's own update, the percent
// rate being the run's own.
//
// One transaction: a failure leaves persons, consolidated rows and settings as
// they were and throws; the Discount globals change only after the commit.
QStringList RunReduction(db::Connection &connection, TConfig &config, const ReductionAnswers &answers,
                         const PaySettings &settings, const BatchProgress &progress = {});
