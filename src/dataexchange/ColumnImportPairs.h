#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The program items the column import offers, the TB_SALARY column each one
// writes, and the pairs of an item with a source column as the pair list shows them.

enum class ImportKind {
    Number, // an amount (ReadSheetAmount); a cell that is no amount lists its row
    Whole,  // PAY3 to PAY5: a count of units (ReadCountText); a fraction lists its row
    Text,   // cut to limit characters; see ImportTarget::limit
};

struct ImportTarget
{
    QString code;   // "T2", "P6", "D6"
    QString column; // "NAME", "PAY6", "P_106"; for T10 to T14 the stem the month completes ("A1")
    ImportKind kind = ImportKind::Number;
    // Text: cut to this many characters; 0 not cut (a longer value is refused,
    // as the column would refuse it); ColumnLength cut to the column's own length.
    int limit = 0;
    static constexpr int ColumnLength = -1;
    bool monthly = false; // T10 to T14: a column per month
    int expense = 0;      // P6 to P34: the expense column, whose requested and reduced parts the zeroing clears
};

// The target of a code; none for P2 (calculated) and unknown codes.
std::optional<ImportTarget> ImportTargetOf(const QString &code);

// The items of the program list, in order.  Mode 1 adds incomes, expenses and
// reductions (captions from IncomeColumns and ExpenseCaptions) before the others.
QStringList ColumnImportItems(int mode);

// "*** ข้อมูลอื่น ***" and its kind are headings: they pair with nothing.
bool IsImportHeading(const QString &item);
// The text between the item's "(" and ")".
QString ImportItemCode(const QString &item);

// "คอลัมน์ A" … "คอลัมน์ GR": the 200 source columns.
inline constexpr int ImportSourceColumns = 200;
QStringList ImportSourceItems();

// One pair of the pair list: the program item, the month of a backward amount
// ("04", empty for others) and the source column (1 = A).
struct ImportPair
{
    QString code;
    QString month;
    int sourceColumn = 0;
};

// item + " [" mm "]" + " <= " + "คอลัมน์ F" + ":" + 6.
QString ImportPairText(const QString &item, const QString &month, int sourceColumn);
// The code, month and column a pair text stands for.
ImportPair ParseImportPair(const QString &pairText);
// What makes two pairs the same: the code, or code + ") [" mm "]" for a backward amount.
QString ImportPairKey(const QString &pairText);
QString ImportNewPairKey(const QString &code, const QString &month);

// The decision the add button takes before any month is asked.
struct PairingCheck
{
    QString refusal;     // an error box; nothing is added
    QString warning;     // an information box; the pairing goes on
    QString code;
    bool needsMonth = false;
};

// item: the chosen program item (empty: none chosen); sourceIndex: the list
// position of the source column (−1: none); textColumns: the data columns of the
// text grid, or −1 on the Excel page, where every column may be paired.
PairingCheck CheckImportPairing(const QString &item, int sourceIndex, int textColumns);

// The refusal when the key is already in the list, else empty.
QString DuplicatePairRefusal(const QStringList &pairs, const QString &newKey);
