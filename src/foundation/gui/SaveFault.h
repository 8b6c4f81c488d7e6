#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>

// Why the engine refused to store a row the user typed, told in Thai.  When a
// box on the window holds a value its column cannot keep, the message names the
// box by its caption and the box is given back to the user; the engine's own
// English text is never shown for it.
struct SaveFault
{
    QString text;
    // The box to correct; null when no box on the window is to blame.
    QPointer<QWidget> box;
};

// The fault for error, raised while saving the rows shown on window; an empty
// text when error is no refused value (the caller reports it as usual).
SaveFault DescribeSaveFault(QWidget *window, const std::exception &error);

// Shows the fault's message over window and puts the focus into its box.
void ShowSaveFault(QWidget *window, const SaveFault &fault);
