#pragma once

#include "foundation/Currency.h"
#include "foundation/Globals.h"

#include <QString>

#include <array>

#include <cstdint>

class TPrintControl;

// The tables the summaries by staff type, by plan and by sub-unit share.

// The columns of a summary table: a caption column of 1.5 in, then five groups
// (four staff types, or the caller's own groups, and their total) sharing the
// rest of the width equally.  Mode 1 gives each group one amount column (six
// columns in all); any other mode splits each group into an amount column and
// a head-count column of three tenths of the group (eleven columns).
void SetSummaryColumns(TPrintControl &printer, int mode);

// The staff-type names of the summaries' columns, 1..4.
QString StaffTypeColumnName(int type);

// The staff type a summary counts a person under: the code part of PTYPE,
// trimmed; 0 when there is none (the person is left out and named to the
// officer); any code other than 2..4 counts as civil servant (1).
int SummaryStaffType(const QString &ptype);
// "โปรดตรวจสอบประเภทข้อมูลของ " + the person's name: the error box of a
// person without a staff type, shown through the print services.
void ReportMissingStaffType(const QString &fullName);

// One cell of a summary: an amount and the head count behind it.
struct SummaryCell
{
    Currency amount;
    std::int64_t count = 0;

    // A non-zero amount adds itself and one head.
    void add(Currency value)
    {
        if (value.isZero())
            return;
        amount += value;
        ++count;
    }
    SummaryCell &operator+=(const SummaryCell &other)
    {
        amount += other.amount;
        count += other.count;
        return *this;
    }
};

// A head count as the summaries print it: its digits, nothing for 0.
QString SummaryCount(std::int64_t count);

// The office and month line of the summaries' headings:
// CfgCompany + "    ประจำเดือน  " + the month's full Thai name + "  " + the year.
QString SummaryMonthLine(int month, int year);

// The staff-type head of a summary table at the current Y (the heading's font
// stays): a rule over the table, the four staff types and "รวม" over the
// groups with "รายการ" across both heading lines in the caption column, then
// "จำนวนเงิน" and "คน" over each group's pair of columns.  Leaves the columns
// of mode 2 set and returns the Y below the frame.
float PrintStaffTypeTableHead(TPrintControl &printer);

// A row of mode 2: each staff type's amount and head count in its pair of
// columns, their sums in the fifth pair.
void PrintSummaryPairRow(TPrintControl &printer, const std::array<const SummaryCell *, 4> &cells);
// A row of mode 1: each staff type's amount in its column, their sum in the sixth.
void PrintSummaryTotalRow(TPrintControl &printer, const std::array<Currency, 4> &amounts);

// A row's caption in the caption column: on as many lines as it needs up to
// maxLines, then smaller, then cut (printengine/TextFit.h).  Captions of more
// than CaptionLines lines would leave a row's figures above a deep empty box.
constexpr int CaptionLines = 3;
// The lines the caption takes at the current font, at most maxLines.
int SummaryCaptionLines(TPrintControl &printer, const QString &caption, int maxLines = CaptionLines);
// Writes it on the current row and moves Y below the lines it took.
void PrintSummaryCaption(TPrintControl &printer, const QString &caption, int maxLines = CaptionLines);
// The whole lines left on the page above where a summary's rows end.
int SummaryLinesLeft(const TPrintControl &printer);
