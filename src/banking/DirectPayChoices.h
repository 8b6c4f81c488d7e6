#pragma once

#include "banking/DebtFile.h"
#include "foundation/ThaiDate.h"
#include "registers/ReportScope.h"

#include <QList>
#include <QString>

// What the LOAN page of the direct-pay window shows when a workbook or a
// printed direct-pay report is made, as plain values: the exports and reports
// read nothing else of the window, so tests run them without it.

// A LOAN item as its JList line shows it ("12 - สหกรณ์ [00123]"): the item
// number, the caption (the text after "- " up to "[", the blank before "["
// included) and the code between "[" and "]".
struct LoanItemEntry
{
    int number = 0;
    QString caption;
    QString code;
};
LoanItemEntry ParseLoanItemLine(const QString &line);

struct DirectPayChoices
{
    QList<LoanItemEntry> items; // JList in list order
    int month = 1;              // MCombo: 1 to 12
    QString monthText;          // MCombo's text
    // Edit1 "ปี" read as a Buddhist-era year, written in Arabic digits
    // wherever it goes; 0 with yearProblem when it is none.
    int year = 0;
    QString yearProblem;
    QString department;         // Edit4 "กรม"
    QString ministry;           // Edit5 "กระทรวง"
    // ComboBox5 and ComboBox6: code, "#", name, the code read by the box's
    // rule (ReadSlj6Entry); as typed when it is none.
    QString payingUnit;
    QString province;
    // The first of those two boxes whose code its reader refuses: its
    // caption and why; both empty when both were read.
    QString entryBox;
    QString entryProblem;
    QList<DebtItem> debtItems;  // the ticked rows of DebtGrid
    ReportScope scope;          // the persons the window was opened for
    QString staffTypeText;      // Label25
};

// The refusal of a file or a report made of choices with a box that was not
// read, naming the box: "ข้อมูลในช่อง "ปี" <problem> ไม่สามารถ<deed>ได้ …";
// the year's first, then the paying unit's or the province's code; empty
// when every box was read.  DirectPayEntryRefusal: the codes' alone, for a
// file that carries no year; DirectPayYearRefusal: the year's alone, for one
// that carries no code.
QString DirectPayChoicesRefusal(const DirectPayChoices &choices, const QString &deed);
QString DirectPayEntryRefusal(const DirectPayChoices &choices, const QString &deed);
QString DirectPayYearRefusal(const DirectPayChoices &choices, const QString &deed);

// The code of a slj6.dat entry (trimmed text before "#") and its name (after the first "#").
QString EntryCode(const QString &entry);
QString EntryName(const QString &entry);

// prefix + the Buddhist-era year of today in two digits + its month in two
// digits + the paying unit's code made safe for a file name.
QString DatedUnitFileName(const QString &prefix, TDateTime today, const QString &payingUnit);
