#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The text a batch hands to the message-list window, items separated by "|":
//   line 0   the column count n, then n widths in percent ("3|20|40|40", a final "|" allowed)
//   line 1   the n column titles
//   line 2…  one row each, up to n cells
// The message-list report prints from the same parsed form, so it lives apart
// from the window.
struct MessageList
{
    int columnCount = 0;        // n as written; 0 when line 0 does not start with a number
    QList<int> columnWidths;    // n entries, percent (0 where line 0 gives fewer)
    QStringList columnTitles;   // n entries ("" where line 1 gives fewer)
    QList<QStringList> rows;    // one per line from line 2 on, each with gridColumns() cells

    // The grid shows at least one column, also for n = 0.
    int gridColumns() const { return columnCount > 0 ? columnCount : 1; }
    // "จำนวน 12 รายการ": the number of rows.
    QString countText() const;
    // Titles and cells, a tab between cells and one line per row: what the
    // window's copy button puts on the clipboard.
    QString tabText() const;
};

// Parses the message-list text.  A row's cells are its items in order; the last
// column takes the rest of the line whole, so a last item holding "|" is kept
// as written (one final "|", the optional line end, is dropped).  Missing
// cells are empty.
MessageList ParseMessageList(const QStringList &lines);
