#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TConfig;

// What an office sends to the Comptroller General's Department's direct-pay
// system, as the settings sector SLJ6 keeps it.  Every amount sent is an item
// number: 3 to 34 the expense columns PAY3..PAY34, 34 + k combined channel k.

// The first item number of a combined channel: channel k is item 34 + k.
inline constexpr int FirstChannelItem = 35;
// The office may send at most this many LOAN items.
inline constexpr int MaxLoanItems = 30;

// A LOAN item: an item number sent under the department's debt code.
struct LoanItem
{
    int number = 0;
    QString code;

    bool operator==(const LoanItem &) const = default;
};

// A named group of expense columns sent as one amount; members are stored as
// their list lines ("8 - เงินกู้ ธอส."), in order.
struct DirectPayChannel
{
    QString name;
    QStringList members;
};

// A creditor debt row: the expense column's list text ("12..สหกรณ์"), the debt
// code, the creditor's code and name ("Debt" + nn + "1", "4", "5", "6").
struct DebtRow
{
    QString column;
    QString debtCode;
    QString creditorCode;
    QString creditorName;
};

// The sector SLJ6 read in one statement.
struct DirectPaySettings
{
    // "Count", n, "Code " + n: every stored item, also one no list shows.
    QList<LoanItem> loanItems;
    // "SubCount", "SubName" + k, "SubItemCount" + k, "SubItemName" + kkk + iii.
    QList<DirectPayChannel> channels;
    // "DebtCount", "Debt" + nn + "1", "4", "5", "6".
    QList<DebtRow> debtRows;
    // "Text": the heading of the SLJ.6 workbook.
    QString text;

    static DirectPaySettings Read(TConfig &config);
};

// The settings' item names.
namespace slj6keys {
QString Sector();
QString LoanCode(int n);                  // "Code " + n
QString ChannelName(int k);               // "SubName" + k
QString ChannelCount(int k);              // "SubItemCount" + k
QString ChannelMember(int k, int i);      // "SubItemName" + kkk + iii
QString DebtCell(int n, int cell);        // "Debt" + nn + cell
} // namespace slj6keys

// List lines of the direct-pay window.
// Expense column n: n, " - ", its caption (ExpenseCaptions).
QString ColumnLine(int column);
// Combined channel k: 34 + k, " - ", its name.
QString ChannelLine(int channel, const QString &name);
// SList: the expense columns 3 to 34, then the channels; line i is item i + 3.
QStringList ItemLines(const QList<DirectPayChannel> &channels);
// The SList line of an item number; empty when the list has no such line.
QString ItemLine(int item, const QStringList &itemLines);
// ComboBox1: the expense columns 3 to 34 only.
QStringList ColumnLines();
// ComboBox2: the expense columns as n, "..", caption; a separator; each channel as 34 + k, "..", name.
QStringList DebtColumnLines(const QList<DirectPayChannel> &channels);
// The line of a LOAN item in JList: its SList line, " [", the code and "]".
QString LoanItemLine(const LoanItem &item, const QStringList &itemLines);

// The reward rows, sector Bonus: "Count"; "C" + c + rr, c = 1..3 (name,
// income column text, income code).
using BonusRow = std::array<QString, 3>;
QList<BonusRow> ReadBonusRows(TConfig &config);
