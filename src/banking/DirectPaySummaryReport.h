#pragma once

#include "foundation/Currency.h"

#include <QString>

#include <functional>
#include <vector>

class TConfig;
class TDatFrm;
class TPrintControl;
struct DirectPaySettings;
struct ReportRun;
namespace db {
class Dataset;
}

// Code 214: everything sent to the Comptroller General's Department for the
// month, first the LOAN items and then every DEBT item in stored order, each
// with the number of persons who have an amount and the total; a LOAN item on
// a combined channel is broken down into its expense columns.

struct SummarySubItem
{
    int column = 0;
    QString label; // position + "." + i + "  " + the column's title
    int persons = 0;
    Currency total;
};

struct SummaryEntry
{
    int number = 0; // expense column 3..34 or channel 35 on
    QString code;
    QString creditorCode;
    QString label;
    int persons = 0;
    Currency total;
    // A LOAN item on a channel counts by its columns and has no count of its own.
    std::vector<SummarySubItem> subItems;
};

// The entries of the stored settings, counts and totals still 0.
std::vector<SummaryEntry> SummaryEntries(const DirectPaySettings &settings);

// Counts and totals over the payable persons from the first row on: the
// files send every one of them or, while a citizen ID does not read, none
// (DirectPayIdRefusal).  A DEBT item on a channel counts the channel's sum, which is what
// DEBT.txt sends for it.
void CountSummary(db::Dataset &persons, TConfig &config, std::vector<SummaryEntry> &entries,
                  const std::function<void()> &step = {});

// The page heading for the staff type's text and the column titles; the Y of
// the table's top.
float DirectPaySummaryPageHeading(TPrintControl &printer, const QString &staffType, double reportDate);

// Why the summary cannot be printed, asked before its questions (ReportCheck):
// every payable person of the person list whose citizen ID does not read,
// named at once, as the direct-pay files refuse them.  Empty when it can.
QString DirectPaySummaryRefusal(TDatFrm &data);

// The person list is walked in its order and left where it stood.
void PrintDirectPaySummary(ReportRun &run);
