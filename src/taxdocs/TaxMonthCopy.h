#pragma once

#include "payrecords/BatchProgress.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace db {
class Connection;
}

// One line of the copy window: a kind of monthly tax amount, whether it is
// ticked, and the months (1..12, 0 for none chosen) to copy from and into.
struct CopyLine
{
    bool ticked = false;
    int source = 0;
    int target = 0;
};

// The amount kind (A1..A5) of each line of the copy window, top to bottom:
// salary, combined pay, tax, back pay, contribution.
inline constexpr std::array<int, 5> CopyLineKinds = {1, 5, 2, 4, 3};

using CopyLines = std::array<CopyLine, 5>;

// A ticked line without its source or its target month.
bool CopyLinesIncomplete(const CopyLines &lines);

struct CopyColumnPair
{
    QString source;   // "A103"
    QString target;   // "A104"
};

// The (source, target) columns of the ticked lines, in the lines' order.
std::vector<CopyColumnPair> CopyPairs(const CopyLines &lines);

// Copies, for every person of TB_SALARY, each source column into its target
// column where the two differ, in one update of the row.  Persons reserved for
// tax certification or with pay suspended are listed and left alone, and so is
// anybody with nothing to change.  One transaction: every row or, after an
// error, none.  Returns the message list (its two heading lines first).
QStringList CopyMonthAmounts(db::Connection &connection, const std::vector<CopyColumnPair> &pairs,
                             const BatchProgress &progress = {});
