/*
 * Prints a message list as a ruled table: the percentages become column widths once, then the rows
 * run down the pages, each page opening with the heading from printListHead and closing with its
 * column rules.
 */
#include "registers/MessageListReport.h"

#include "foundation/Globals.h"
#include "foundation/MessageList.h"
#include "printengine/PrintControl.h"

namespace {

// The heading and the title row; returns the Y where the rows start.
float printListHead(TPrintControl &p, const MessageList &list, int n)
{
    p.SetFont(CfgPrintFont, 16, fsBold, Qt::black);
    p.WriteCenter(QStringLiteral("รายงานข้อความผิดพลาด"));
    p.NewLine();
    p.SetFont(CfgPrintFont, 14, fsBold, Qt::black);
    const float top = p.GetY();
    p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(n), top);
    // Columns count from 1 and the list from 0; a missing title prints as an empty text.
    for (int c = 1; c <= n; ++c)
        p.WriteColumnCenter(c, list.columnTitles.value(c - 1));
    p.NewLine();
    const float rowsTop = p.DrawColumnLines(1, n, top, true);
    p.SetFont(CfgPrintFont, 14, 0, Qt::black);
    return rowsTop;
}

} // namespace

void PrintMessageList(TPrintControl &printer, const MessageList &list)
{
    if (list.rows.isEmpty())
        return;
    const int n = list.gridColumns();
    const float width = printer.RightLimit() - printer.LeftMargin();
    std::vector<float> widths;
    // On 7 inches between the margins, 25 becomes 1.75 inches.
    for (int c = 0; c < n; ++c)
        widths.push_back(width * static_cast<float>(list.columnWidths.value(c)) / 100.0f);
    printer.SetColumns(widths);

    float top = 0;
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        // The first row gets a heading wherever Y stands, which also sets top before any rules are
        // drawn from it.
        if (r == 0 || !(printer.GetY() < printer.BottomLimit() - printer.TopMargin())) {
            if (r > 0) {
                // The rules run from top to the current Y, so they must be drawn before NewPage.
                printer.DrawColumnLines(1, n, top, true);
                printer.NewPage();
            }
            top = printListHead(printer, list, n);
        }
        const QStringList &cells = list.rows.at(r);
        for (int c = 1; c <= n; ++c)
            printer.WriteColumnCenter(c, cells.value(c - 1));
        printer.NewLine();
    }
    printer.DrawColumnLines(1, n, top, true);
}
