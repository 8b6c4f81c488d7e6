#pragma once

class QWidget;

// True while window is telling why a typed cell or a row could not be taken:
// the model of one of its views is telling a refusal (the commit of the cell
// still under way below the box), or one of its grids is storing its row.
bool TellingRefusal(const QWidget *window);

// From now on a close the desktop or the program asks of a window while it is
// telling a refusal is turned away before it reaches the window: the first
// close goes on once the officer has answered, and decides alone.  Qt takes
// a second close of a window that is already closing as done, and would
// take the window from under its box without asking the window.
void HoldClosesWhileTelling();
