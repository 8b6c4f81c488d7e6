#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>

// Why the engine refused to store a row the user typed, told in Thai.  When a
// box on the window holds a value its column cannot keep, the message names the
// box by its caption and what the column holds, and the box is given back to the
// user; a cell of a grid that edits in place is named by its column's title and
// its row.  The engine's own English text is never shown for it.
struct SaveFault
{
    QString text;
    // The box or grid to correct; null when nothing on the window is to blame.
    QPointer<QWidget> box;
    // The grid's cell to correct.
    QPersistentModelIndex cell;
};

// The fault for error, raised while saving the rows shown on window; an empty
// text when error is no refused value (the caller reports it as usual).
SaveFault DescribeSaveFault(QWidget *window, const std::exception &error);

// Shows the fault's message over window and puts the focus into its box (on a
// grid, its cell).
void ShowSaveFault(QWidget *window, const SaveFault &fault);
