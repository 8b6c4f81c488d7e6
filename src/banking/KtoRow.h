#pragma once

#include <QString>

#include <array>
#include <vector>

// The rows of the KTB Online transfer list: one transfer a row, ten cells of
// text as the officer sees and edits them.  Amounts stay text ("12,345.67"):
// the grid and the list file take a cell by its declaration
// (KtoCellDeclaration), and the totals and exports read the amount cell
// strictly (RowAmount).

enum KtoColumn : int {
    KtoBank = 0,      // receiving bank code, three characters
    KtoAccount,       // receiving account
    KtoName,          // account holder's name
    KtoAmount,        // "###,###,###,##0.00"
    KtoPid,           // citizen ID
    KtoDdaRef,        // typed or read from a list file only
    KtoReference,     // likewise
    KtoEmail,
    KtoTelephone,
    KtoCode,          // the person's ID in TB_SALARY, read-only
    KtoColumnCount
};

using TransferRow = std::array<QString, KtoColumnCount>;
using TransferRows = std::vector<TransferRow>;

// How a column is shown: its title, width in pixels and alignment (0 left,
// 1 right, 2 centre).
struct KtoColumnLook
{
    const char *title;
    int width;
    int alignment;
};
const KtoColumnLook &KtoColumnLookOf(int column);

// "ไม่สามารถใช้เครื่องหมาย "|" ในรายการโอนได้": a cell holding "|" would read back
// split over the next columns.
QString BarRefusedText();
bool CellTextAllowed(const QString &text);
// True for a text holding a line break, tab, line or paragraph separator or
// another control character (BreaksARecord).
bool HasControlCharacter(const QString &text);
