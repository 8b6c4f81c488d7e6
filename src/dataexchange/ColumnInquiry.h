#pragma once

#include "foundation/Currency.h"
#include "foundation/db/DbTypes.h"
#include "foundation/ValueRefusal.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/BatchProgress.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
}

// The column inquiry: one pay column of TB_SALARY listed with a condition,
// sorted, and edited for one person or for every listed person.

// The column of TB_SALARY behind an item of the inquiry's list ("R1..เงินเดือน",
// "P2..กบข."): R1 SALARY1, R2..R11 RECn, P2 SAVRATE, P1 and P3..P34 PAYn.
// Empty for a heading line or a number outside the fixed tables, so that a
// column name never comes from anything but those tables.
QString InquiryColumnOfItem(const QString &item);

// The operators of the condition list, in its order ("เท่ากับ" first).
const QStringList &InquiryConditionTexts();
// The sort list's columns, in its order: PID, NAME, SNAME, MONEY.
const QStringList &InquirySortTexts();
const int InquirySortByName = 1;

struct InquiryQuery
{
    QString column;        // from InquiryColumnOfItem; must not be empty
    int condition = 1;     // index into InquiryConditionTexts
    QString value;         // the value box; blank sets no condition
    QString nameStart;     // NAME >= this when not empty
    int sort = InquirySortByName;
    bool descending = false;
};

struct InquiryStatement
{
    QString sql;
    db::Params params;
    // Why the value box cannot be searched ("\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง"):
    // the list is not run rather than run without the condition.
    QString problem;
};

// The list of persons whose column compares with the value as typed: read as
// every box reads an amount, never rounded to the column's decimals ("=
// 15000.005" finds nobody, "> 15000.005" finds 15,000.01), and a value beyond
// any amount finds nobody or everybody as the comparison says.
InquiryStatement BuildInquiryStatement(const InquiryQuery &query);

// Why amount cannot go into column for the persons listed: a pay row's amount
// (SAVRATE among them) beyond PayRowAmountLimit, which the reduction run and the
// month's backup could not carry on; a negative amount, which every import
// refuses for these columns; a fraction for a count (PAY3..PAY5).  Empty when
// it can.
QString InquiryAmountRefusal(const QString &column, Currency amount);
// What the boxes of a new amount of column take: its rule (a count for a
// column of whole numbers, the limit of a pay row, a sign where it may).
AmountRule InquiryAmountRule(const QString &column);
// What the condition's box takes to compare column with, blank being no
// condition: an amount of either sign with up to 4 decimals (the most the
// program's amounts keep), as large as they hold (922,337,203,685,477.5807);
// for a column of counts a whole number within ±2,147,483,647.  It refuses
// more decimals, a larger number, a fraction for a count and what is no
// number.  A value with 3 or 4 decimals, between two of the column's steps,
// compares as the step below it.
AmountRule InquiryConditionRule(const QString &column);

// The amount typed into the inquiry's box for column, read as the imports read
// a cell ("1e3" is no amount, a blank is 0, which the window asks about);
// problem is the refusal to show, naming person (the one the page shows, or
// the first of the list the save would name), empty when the amount is taken.
BoxAmount InquiryTypedAmount(const QString &column, const QString &typed, const RefusedPerson &person = {});

// Everything that refuses amount for column and the persons (TB_SALARY IDs)
// before anything is asked or written: an amount InquiryAmountRefusal refuses
// throws ConvertError naming the first person (ValueRefusalText); so does an
// amount that makes a person's fund contribution more than the month's backup
// keeps (RefuseContributionBeyond: the salary, the rate and the incomes
// joining them), naming that person.  Nothing to refuse for no persons.
void CheckInquiryAmount(db::Connection &connection, const QString &column, const std::vector<std::int64_t> &ids,
                        Currency amount);

// How many of the persons (TB_SALARY IDs) SetInquiryAmount would change: those
// whose column does not hold amount already.  Counted before the question.
std::int64_t InquiryPersonsToChange(db::Connection &connection, const QString &column,
                                    const std::vector<std::int64_t> &ids, Currency amount);

// Sets column to amount for each person ID, all in one transaction (joining the
// caller's): a failure leaves every row as it was.  One progress step per row.
// Checked first by CheckInquiryAmount, nothing written on a refusal.  A row
// that holds amount already is left as it is; returns the persons changed.
std::int64_t SetInquiryAmount(db::Connection &connection, const QString &column, const std::vector<std::int64_t> &ids,
                              Currency amount, const BatchProgress &progress = {});

// Told when the edit is saved over a list that lists nobody: nothing is
// changed.
QString InquiryNothingListedText();

// Why the save of every listed person would change nobody: "ทุกคนในรายการมี
// \"<item>\" 1,000.00 อยู่แล้ว".
QString InquiryAmountHeldText(const QString &itemText, Currency amount);

// After the save of every listed person: "ปรับปรุงข้อมูล <item> … เสร็จแล้ว
// จำนวน 3 ราย", or nobody changed said as such (each held the amount already).
QString InquiryChangedText(const QString &itemText, Currency amount, std::int64_t changed);

// Bank code and account handed to the KTB Online list.  The account and the
// stored bank code lose their dashes and blanks first: a dashed account
// counted by its length would be cut into a wrong bank and account.
struct KtbAccount
{
    QString bankCode;
    QString account;
};
KtbAccount KtbHandOverAccount(const QString &bankCode, const QString &account);

// "1,234.50 (3)": the total label of the list.
QString InquiryTotalText(Currency sum, int rows);
