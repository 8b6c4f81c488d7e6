#pragma once

class QTabWidget;
class QWidget;

// Large windows on an office laptop screen (1366 x 768, or 1280 x 720 less the
// desktop's panel and the title bar): pages that scroll rather than push the
// window's commands off the screen, and heading panels no taller than their
// caption needs.

// Puts each page of tabs into a scroll area of its own, so that a page taller or
// wider than the room the window has scrolls inside it.  The pages keep their
// names, titles and order.
void MakePagesScrollable(QTabWidget *tabs);

// Lets the content of every heading panel under root start just below the
// panel's caption tab, whatever the interface font.
void FitHeadingPanels(QWidget *root);
