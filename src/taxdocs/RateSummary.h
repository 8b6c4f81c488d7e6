#pragma once

#include "foundation/Currency.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct ReportRun;
namespace db {
class Dataset;
}

// Code 8: the posts of the scope counted by salary level and step, with a row
// for each basis on which salaries are claimed ("อาศัยเบิก"), carried totals on
// each page and the total claimed, "รวมขอเบิก".

struct RateSummaryRow
{
    QString level;      // PATH1, trimmed
    Currency step;      // SALARY1
    QString claimLevel; // PATH2, trimmed; empty in a plain row
    Currency claimStep; // SALARY2; 0 in a plain row
    int total = 0;      // persons counted on the row
    int claimed = 0;    // plain rows: how many of them are claimed on another basis

    bool isClaim() const { return claimStep > Currency(); }
    // The posts the row claims and what it claims for them.
    int posts() const { return isClaim() ? total : total - claimed; }
    Currency amount() const { return (isClaim() ? claimStep : step) * posts(); }
};

// Every person of persons (no payable test) counted, the rows ordered by
// level (as bytes), step, then the plain row before its claim rows by claim
// level and claim step; progress "นับจำนวน", then "Reindex".
std::vector<RateSummaryRow> RateSummaryRows(db::Dataset &persons);

void PrintRateSummary(ReportRun &run);
