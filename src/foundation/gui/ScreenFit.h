#pragma once

#include <QMargins>
#include <QRect>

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

// From now on every window of the program is centred on its screen each time
// it is shown, with the size its layout gave it, and kept, title bar included,
// within the screen's free area; a window larger than that area is made to fit
// and its body scrolls.  A window that opens maximised (the main window) is
// first sized to the free area, title bar allowed for, its body scrolling when
// its layout needs more, so that it opens whole where the desktop does not
// maximise it; where nothing frames it either (no window manager) it then takes
// the whole free area.  Pop-ups are left alone.  The application does this at
// start.
void PlaceWindowsOnScreen();

// PlaceWindowsOnScreen, and a window already on the screen placed at once.
void CentreOnScreen(QWidget *window);

// The frame the desktop puts around window: known once the window is on the
// screen, guessed from the style's title bar before that.
QMargins WindowFrame(const QWidget *window);

// Where window, frame included, is to stand on its screen: centred in the free
// area and never beyond its top-left corner.
QRect CentredFrame(const QWidget *window);
