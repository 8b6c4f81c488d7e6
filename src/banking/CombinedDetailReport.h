#pragma once

#include <QString>

#include <vector>

class TPrintControl;
struct ReportRun;

// Code 213: for every combined channel the amounts of its expense columns
// person by person under unit and sub-unit headings, seven columns to a part,
// for the month the dispatcher asked.

inline constexpr int SubItemsPerPart = 7;

// A member column of a channel and its title.
struct ChannelSubItem
{
    int column = 0;
    QString title;
};

// What a page heading names: the channel's name, its part and its number of parts.
struct CombinedDetailHead
{
    QString channelName;
    std::vector<ChannelSubItem> subItems;
    int part = 1;
    int parts = 1;
};

// ceil(m / 7): a channel without members still prints one empty part.
int PartsOf(int subItems);

// The page heading and the column titles of the part; the Y of the table's top.
float CombinedDetailPageHeading(TPrintControl &printer, const CombinedDetailHead &head, double reportDate);

// The person list is walked in its order and left where it stood.
void PrintCombinedDeductionDetail(ReportRun &run);
