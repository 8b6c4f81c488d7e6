#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QListWidget;
class QPainter;
class QStyleOptionViewItem;
class QWidget;

// Routines every window shares: control text, list rows with headings, the
// heading panel painter and the font and month combo boxes.

// The control's text: caption of a label, button, group box or heading panel,
// text of an edit or of an editable combo box.
void SetControlText(QWidget *control, const QString &text);

// Selects the row, then scrolls the list one line further so that a row just
// appended at the end comes fully into view.
void SelectListItem(QListWidget *list, int index);

// Paints one list row.  A row whose trimmed text starts with '*' is a heading:
// filled with colour, white bold italic text centred; other rows keep the
// list's own colours.  The text is drawn as stored, untrimmed.
void DrawListItem(QPainter *painter, const QStyleOptionViewItem &option, const QString &text,
                  const QColor &colour);

// The paint body of every heading panel: card, tab, gradient and bold caption.
// Does nothing unless sender is a HeadingPanel.
void PaintPanel(QWidget *sender, QPainter &painter);

// All screen fonts, the print font (CfgPrintFont) selected when present.
void FillFontCombo(QComboBox *combo);

// The twelve Thai month names, month selected (January when it is out of range).
void FillMonthCombo(QComboBox *combo, int month);

// The caption that names an input box on its window: the label whose buddy it
// is, else the nearest label left of it on its row of a grid or form layout
// (left of the row of boxes it shares a cell with), for the box or the compound
// control it is part of.  Without a mnemonic "&" or a
// closing ":"; empty when no label names it.
QString BoxCaption(const QWidget *box);
