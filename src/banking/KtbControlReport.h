#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

class TPrintControl;

// Report code 211: "* * * CONTROL REPORT FOR TRANSFER * * *", the cover sheet
// of a POST.TRF file, from what the Krung Thai Bank window shows.

struct KtbControlSheet
{
    QString method;        // "ONE DAY" or "TWO DAY"
    TDateTime paidDate = 0; // the transfer date
    QString company;       // the office's name
    QString countShown;    // the count as the window shows it
    QString totalShown;    // the total as the window shows it, separators included
    QString sender;        // "ชื่อผู้โอน"
    TDateTime sendDate = 0;
};

// Day/month/Buddhist-era year without leading zeros ("5/3/2568"): the dates
// of the control sheet and the detail reports' effective date.
QString DayMonthYearText(TDateTime date);

void PrintKtbControlReport(TPrintControl &printer, const KtbControlSheet &sheet);
