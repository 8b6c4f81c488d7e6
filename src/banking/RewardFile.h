#pragma once

#include "banking/DirectPaySettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DirectPayPrompts;
class TDatFrm;
struct ReportScope;
namespace db {
class Dataset;
}
namespace workbook {
class Workbook;
}

// The reward and cost-of-living file: one record of twelve fields per payable
// person for one kind of one-off income (a reward row: its name, the income
// column holding the amount and the department's income code), either as
// comma-separated text in UTF-8 quoted with "'" or as a workbook of text cells.

// What the reward page holds when "สร้างไฟล์" is pressed.
struct RewardRequest
{
    int year = 0;           // Edit11, Buddhist era, as the box read it
    int month = 1;          // ComboBox3, 1..12
    QString departmentUnit; // Edit14 "ชื่อหน่วยระดับกรม"
    QString divisionUnit;   // Edit15 "ชื่อหน่วยระดับกอง"
    bool onlyWithAmount = false; // CheckBox1
    // The ticked reward row, none when no row is ticked.
    std::optional<BonusRow> row;
};

// The income column of a reward row: the number before its ".." when it is 2
// to 11, else 0 (the file is refused).
int RewardIncomeColumn(const BonusRow &row);

// The records of the payable persons of a query (SalTbl's fields) from its
// first row, in its order, each with the citizen ID read (FileCitizenId) and
// the row's income code as given; or the refusal naming the first payable
// person whose citizen ID is none, when nothing may be written.
struct RewardRecords
{
    QList<QStringList> records;
    std::optional<QString> refusal;
};
RewardRecords BuildRewardRecords(db::Dataset &persons, const RewardRequest &request,
                                 const std::function<void()> &step = {});

// The text form: UTF-8, "'" quoting a field with a comma, a quote or outer
// blanks, CR LF after every record; a line break, tab or other control
// character in a field is written as a blank, one record a line.
QByteArray RewardText(const QList<QStringList> &records);
// The workbook form: sheet "ข้อมูล", record r in row r, every cell text.
workbook::Workbook RewardWorkbook(const QList<QStringList> &records);

// "สร้างไฟล์" of the reward page (the year read from its box, written in
// Arabic digits in the file's name and its first field; the row's income code
// read by DirectPayCodeRule, a stored code that is none refused): the
// refusals (every person the file carries whose citizen ID does not read
// named at once, DirectPayIdRefusal, before the save dialog), the save dialog whose file type
// chooses the form, the persons of the scope in the print window's order, the
// file under a temporary name.  No message when it is done.
void MakeRewardFile(TDatFrm &dm, const ReportScope &scope, const RewardRequest &request, DirectPayPrompts &prompts);
