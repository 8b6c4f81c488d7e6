#pragma once

#include "foundation/ThaiDate.h"

#include <QString>

class TPrintControl;
struct ReportRun;

// What the head of a monthly pay register says, the same in both layouts.
struct RegisterHeading
{
    QString voucherNumber;
    TDateTime payDate = 0;
    QString company;
    int payMonth = 1;
    int year = 0; // Buddhist era, of the pay month
    // Sub-units on pages of their own carry their scope line in the head.
    bool scopeLine = true;
};

// The heading of a register run: the run's voucher number and pay date, the
// office (CfgCompany), the data module's pay month and its year.
RegisterHeading RegisterHeadingOf(const ReportRun &run);

// The Buddhist-era year of the pay month seen from today: today's year, or the
// year before when the month lies ahead of today's (a December register
// printed in January belongs to the year that has just ended).
int PayMonthYear(int payMonth, TDateTime today);

// The head at the current Y: "เลขที่ฎีกา   " and the voucher at the left and
// "วันที่จ่าย : " with the pay date and trailingBlanks blanks at the right
// (14 pt), the title centred on that line (16 pt bold), the office and month
// line, the scope line when the heading has one; then the column heading's
// font (10 pt bold) and a rule across the page at the Y it returns.
float PrintRegisterPageHead(TPrintControl &printer, const RegisterHeading &heading, int trailingBlanks,
                            const QString &scopeText);
