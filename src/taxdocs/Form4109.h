#pragma once

#include "foundation/Currency.h"
#include "taxdocs/Form4109Frame.h"

#include <QString>

#include <array>
#include <vector>

class TConfig;
class TDatFrm;
struct ReportRun;
namespace db {
class Connection;
}

// Form 4109, "แบบแนบฎีกา": the list that goes with a monthly pay claim, one
// entry per payable person grouped by unit and sub-unit, with totals carried
// from page to page and the claimant's signature line.

// The remark texts of the step-raise codes 1 to 5 (Salary/"Rate05", "Rate10",
// "Rate15", "Rate20", "Rate00").
std::array<QString, 5> StepRaiseRemarks();
// Writes the five remark texts in one transaction, then takes them for the
// program's own; on a failure nothing is changed.
void SaveStepRaiseRemarks(TConfig &config, db::Connection &connection, const std::array<QString, 5> &remarks);

// The remark of a person: "เลื่อน " + the raise in percent + "%" when it is not
// 0, else the remark text of the step-raise code of UPSALRAT, else nothing.
QString StepRaiseRemark(Currency percent, const QString &stepRaise);
// The fund note by the staff type's first character: "กบข. " (1), "ประกันฯ"
// (2 and 4) or "กสจ." (3), a blank and the contribution; nothing for another
// type or no contribution.
QString FundNote(const QString &staffType, Currency contribution);

struct Form4109Entry
{
    Form4109Person person;
    QString level;        // PATH1
    Currency step;        // SALARY1
    QString claimLevel;   // PATH2, trimmed, where the salary is claimed on another basis
    Currency claimStep;   // SALARY2 where above 0
    Currency salary;      // P_SALARY
    Currency additional;  // the flagged incomes
    QString remark;       // on the first line
    QString secondNote;   // the fund note when the remark took the first line
    Currency fund;        // P_KBK where it has a note
};

// The entries of the payable persons of data.SalTbl, from its first row on,
// with the progress window "แบบ 4109".
std::vector<Form4109Entry> Form4109Entries(TDatFrm &data);

// Code 7: the month is run.reportDate's.
void PrintForm4109(ReportRun &run);
