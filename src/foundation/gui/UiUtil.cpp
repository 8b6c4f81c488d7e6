/*
 * Helpers that fill, paint and question widgets. SetControlText, SelectListItem and the two combo
 * fillers change a control's content; DrawListItem and PaintPanel draw with a painter they are
 * given and restore its state afterwards; BoxCaption works the other way and finds the label text
 * that names an input box. A null widget, or a null painter in DrawListItem, makes them return
 * without doing anything.
 */
#include "foundation/gui/UiUtil.h"

#include "foundation/Globals.h"
#include "foundation/PanelColours.h"
#include "foundation/ThaiDate.h"
#include "foundation/gui/HeadingPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTextEdit>

#include <algorithm>

// The first matching type decides, and the window title comes last, so a label or panel shown as a
// window gets its own text changed. A control of another type that is not a window is left as it
// is.
void SetControlText(QWidget *control, const QString &text)
{
    if (!control)
        return;
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else if (auto *panel = qobject_cast<HeadingPanel *>(control))
        panel->setCaption(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // A fixed list can only show one of its entries: a text that is not among them gives index
        // -1 and clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(text);
    else if (control->isWindow())
        control->setWindowTitle(text);
}

void SelectListItem(QListWidget *list, int index)
{
    if (!list)
        return;
    list->setCurrentRow(index);
    // item() gives null for an index outside the list, such as -1, and then there is nothing to
    // scroll to.
    if (QListWidgetItem *item = list->item(index))
        list->scrollToItem(item);
    // One step further down, so that a row just scrolled in at the bottom edge has something
    // visible below it. The bar stops at its maximum.
    list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void DrawListItem(QPainter *painter, const QStyleOptionViewItem &option, const QString &text,
                  const QColor &colour)
{
    if (!painter)
        return;
    const QRect rect = option.rect;
    // A text whose first character other than a space is an asterisk is a heading; the asterisk is
    // still drawn.
    const bool heading = text.trimmed().startsWith(QLatin1Char('*'));
    const bool selected = option.state.testFlag(QStyle::State_Selected);

    painter->save();
    QFont font = option.font;
    QColor textColour;
    QBrush fill;
    // Tested before the selection, so a heading looks the same whether or not it is selected. The
    // colour argument is used for headings only.
    if (heading) {
        font.setBold(true);
        font.setItalic(true);
        fill = QBrush(colour);
        textColour = Qt::white;
    } else if (selected) {
        fill = option.palette.brush(QPalette::Highlight);
        textColour = option.palette.color(QPalette::HighlightedText);
    } else {
        fill = option.palette.brush(QPalette::Base);
        textColour = option.palette.color(QPalette::Text);
    }
    painter->fillRect(rect, fill);
    painter->setFont(font);
    painter->setPen(textColour);

    int x = rect.left();
    if (heading) {
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        // Centred and then moved 8 pixels left, but not beyond the left edge. In a row from 0 with
        // width 200, a text 100 wide starts at 100 - 50 - 8 = 42, and one 240 wide at 0 instead of
        // -28.
        x = std::max(rect.width() / 2 - textWidth / 2 - 8, rect.left());
    }
    // QRect::right() is the last pixel inside, hence the + 1: from 42 to 199 is 158 pixels.
    const QRect textRect(x, rect.top(), std::max(rect.right() - x + 1, 0), rect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

namespace {

// GDI-style rectangle from (x1, y1) to (x2, y2), right and bottom edges excluded.
QRectF span(int x1, int y1, int x2, int y2)
{
    return QRectF(x1, y1, x2 - x1, y2 - y1);
}

// Corners have a radius of 10. The current pen would draw an outline, so the caller sets Qt::NoPen
// first.
void roundedBox(QPainter &painter, const QColor &colour, int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    painter.setBrush(colour);
    painter.drawRoundedRect(span(x1, y1, x2, y2), 10, 10);
}

void box(QPainter &painter, const QColor &colour, int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    painter.fillRect(span(x1, y1, x2, y2), colour);
}

// Dialogs without a border have no title bar above the panel, so the card
// starts at the top edge instead of below the tab.
bool onBorderlessWindow(const QWidget *panel)
{
    // Only a panel placed directly on the window counts, not one nested in another widget.
    const QWidget *parent = panel->parentWidget();
    return parent && parent->isWindow() && parent->windowFlags().testFlag(Qt::FramelessWindowHint);
}

} // namespace

void PaintPanel(QWidget *sender, QPainter &painter)
{
    auto *panel = qobject_cast<HeadingPanel *>(sender);
    if (!panel)
        return;
    painter.save();

    // Setting the shape asks for a repaint, so it is done only when it changes; otherwise each
    // painting would cause the next. The palette below is guarded for the same reason.
    if (panel->frameShape() != QFrame::NoFrame)
        panel->setFrameShape(QFrame::NoFrame);
    const bool flat = IsFlatPanelTag(panel->tag());
    const QColor colour = PanelColour(panel->tag(), panel->isEnabled());
    QColor light;
    QColor textColour;
    LightenColour(colour, light, textColour);
    // Controls placed on the panel take its colour, and so does a panel nested in it.
    if (panel->palette().color(QPalette::Window) != light) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, light);
        panel->setPalette(pal);
    }

    const int w = panel->width();
    const int h = panel->height();
    const QString caption = panel->caption();
    const QFontMetrics metrics(panel->font());
    // With a caption 90 wide the tab is 120, or 99 on a panel only 100 wide.
    const int tabWidth = std::min(metrics.horizontalAdvance(caption) + 30, w - 1);
    // The font's line height, the same for any caption, the empty one included.
    const int textHeight = metrics.height() + 4;
    const int top = (flat || onBorderlessWindow(panel)) ? 0 : 13;

    const QWidget *parent = panel->parentWidget();
    const QColor parentColour = parent ? parent->palette().color(parent->backgroundRole())
                                       : panel->palette().color(QPalette::Window);
    // Painted first over the whole panel, because the rounded corners and the strip beside the tab
    // leave the background showing.
    box(painter, parentColour, 0, 0, w, h);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    roundedBox(painter, light, 0, top, w, 30);
    // Starts at 20 to cover the lower rounding of the box above, which ends at 30, so only the
    // card's upper corners stay round.
    box(painter, light, 0, 20, w, h);

    // The darker copy reaches 2 pixels further right than the tab drawn over it and shows there as
    // a shadow.
    roundedBox(painter, DarkenColour(colour), 1, 1, tabWidth + 2, textHeight);
    roundedBox(painter, colour, 0, 0, tabWidth, textHeight);
    box(painter, colour, 0, 11, tabWidth, textHeight);

    // Without a strip above the card, the band starts 10 pixels inside the tab and covers its
    // rounded corner. On the right it ends before the card's own corner: 289 for a width of 300.
    const int gradientLeft = top == 0 ? tabWidth - 10 : tabWidth;
    const int gradientRight = w - 11;
    if (gradientRight > gradientLeft && textHeight > top) {
        QLinearGradient gradient(gradientLeft, 0, gradientRight, 0);
        gradient.setColorAt(0, colour);
        gradient.setColorAt(1, light);
        painter.fillRect(span(gradientLeft, top, gradientRight, textHeight), gradient);
    }

    QFont bold = panel->font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(textColour);
    painter.setBackgroundMode(Qt::TransparentMode);
    // drawText takes the baseline, so the ascent is added to leave 2 pixels above the letters.
    painter.drawText(10, 2 + QFontMetrics(bold).ascent(), caption);

    painter.restore();
}

void FillFontCombo(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(QFontDatabase::families());
    // A configured font that is not installed gives -1 and leaves nothing selected.
    const int index = combo->findText(CfgPrintFont, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    if (index >= 0 && combo->isEditable())
        combo->setEditText(CfgPrintFont);
}

void FillMonthCombo(QComboBox *combo, int month)
{
    if (!combo)
        return;
    combo->clear();
    for (int m = 1; m <= 12; ++m)
        combo->addItem(ThaiMonthName(m, false));
    // Month 5 selects index 4; a month outside 1 to 12 falls back to January.
    const int index = (month >= 1 && month <= 12) ? month - 1 : 0;
    combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(combo->itemText(index));
}

namespace {

// Follows nested layouts but does not look inside widgets, so a box within a container widget is
// not found through that container's item.
bool layoutItemHolds(QLayoutItem *item, const QWidget *box)
{
    if (item->widget() == box)
        return true;
    if (QLayout *inner = item->layout())
        for (int i = 0; i < inner->count(); ++i)
            if (layoutItemHolds(inner->itemAt(i), box))
                return true;
    return false;
}

QString cleanCaption(QString text)
{
    // "&Name :" becomes "Name": the mnemonic mark goes first, then one colon, and the last trim
    // takes the space before it.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label naming the box within layout or one of the layouts inside it.
const QLabel *labelInLayout(QLayout *layout, const QWidget *box)
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            if (!layoutItemHolds(grid->itemAt(i), box))
                continue;
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // Walks left from the box's cell and takes the nearest label, passing over empty cells
            // and other controls. Two boxes after one label therefore share its text.
            for (int c = column - 1; c >= 0; --c) {
                QLayoutItem *left = grid->itemAtPosition(row, c);
                if (auto *label = left ? qobject_cast<QLabel *>(left->widget()) : nullptr)
                    return label;
            }
            break;
        }
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        for (int i = 0; i < form->rowCount(); ++i) {
            QLayoutItem *field = form->itemAt(i, QFormLayout::FieldRole);
            QLayoutItem *label = form->itemAt(i, QFormLayout::LabelRole);
            if (field && label && layoutItemHolds(field, box))
                return qobject_cast<QLabel *>(label->widget());
        }
    }
    // Nothing matched at this level, so the nested layouts are tried. A plain row or column layout
    // is only passed through: a label beside the box in it is not taken.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            if (const QLabel *label = labelInLayout(inner, box))
                return label;
    return nullptr;
}

} // namespace

QString BoxCaption(const QWidget *box)
{
    if (!box)
        return {};
    // An explicit buddy anywhere in the window outranks the position in a layout.
    for (const QLabel *label : box->window()->findChildren<QLabel *>())
        if (label->buddy() == box)
            return cleanCaption(label->text());
    // The box itself, or a compound control whose part it is (a date picker's text).
    const QWidget *w = box;
    // Looks in the layout around the box, then in the one around its parent, and stops at the
    // window.
    for (int level = 0; level < 2 && w && !w->isWindow() && w->parentWidget(); ++level, w = w->parentWidget()) {
        QLayout *layout = w->parentWidget()->layout();
        if (const QLabel *label = layout ? labelInLayout(layout, w) : nullptr)
            return cleanCaption(label->text());
    }
    return {};
}
