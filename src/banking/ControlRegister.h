#pragma once

#include "foundation/ThaiDate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class DirectPayPrompts;
class TConfig;
class TDatFrm;
struct ReportScope;
namespace db {
class Dataset;
}
namespace workbook {
class Workbook;
}

// The salary disbursement control register ("ทะเบียนคุมการเบิกเงินเดือน/ค่าจ้าง"):
// a workbook of one month, a row per payable person (salary or wage, fund
// contributions and eleven kinds of allowance paid with it) and the column
// totals.  Each kind of allowance is an income column the office chooses,
// kept in the settings sector RECEIVE, items "1" to "11".

inline constexpr int AllowanceKinds = 11;

// "0..ไม่ระบุชื่อช่องรายรับ": no income column.
QString NoIncomeColumnLine();
// The choices of every kind: NoIncomeColumnLine, then n, "..", the caption of
// income column n for n = 2 to 11.
QStringList IncomeChoiceLines();

// RECEIVE "1" to "11", each NoIncomeColumnLine when absent.
QStringList ReadReceiveChoices(TConfig &config);
// The eleven choices as the dialog leaves them, in one transaction.
void StoreReceiveChoices(TDatFrm &dm, const QStringList &choices);

// The income column a choice names: 2 to 11 when the choice is one of lines,
// else 0 (no column): an empty choice, or one whose caption has changed since.
int ChosenIncomeColumn(const QString &choice, const QStringList &lines);

struct ControlRegisterRequest
{
    int month = 1;
    int year = 0; // Buddhist era
    // The print window's staff type is "3": wages (ค่าจ้าง) and the permanent
    // employees' fund (กสจ.) in the headings.
    bool wageEarners = false;
    QString company;        // System/Company
    QString departmentName; // System/Department Name
    // The income column of kinds 1 to 11 (columns I to S); 0 for none.
    std::array<int, AllowanceKinds> columns{};
};

// The workbook from a person query (SalTbl's fields) from its first row: sheet
// "Data", the title and headings in rows 1 to 4, the persons from row 5, the
// totals of E to S below them.  The total of each column is the sum of the
// cells written in it.
workbook::Workbook BuildControlRegister(db::Dataset &persons, const ControlRegisterRequest &request,
                                        const std::function<void()> &step = {});

// "บันทึก" of the dialog for the eleven choices as it shows them: the month
// prompt, the save dialog, the persons of the scope in the print window's
// order, the workbook under a temporary name and the message.
void MakeControlRegister(TDatFrm &dm, const ReportScope &scope, const QStringList &choices, TDateTime today,
                         DirectPayPrompts &prompts);
