/*
 * Checks the widget helpers by what can be seen afterwards: the text a control reads back, a
 * list's scroll position, a combo's index, or single pixels of a painted picture. The painting
 * tests draw into a QImage or grab a widget, then compare pixels with fixed colours or with those
 * PanelColour and LightenColour give. Expected text positions come from QFontMetrics, so they
 * follow whatever font the machine supplies. The print font setting is shared by the whole
 * program, so the test that changes it saves it first and puts it back.
 */
#include "foundation/Globals.h"
#include "foundation/PanelColours.h"
#include "foundation/gui/HeadingItemDelegate.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/UiUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// QStringLiteral accepts only a literal, while the case tables hold their Thai text as const char
// *, which has to be decoded at run time.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// LightenColour returns two colours through its reference arguments; the text colour is dropped
// here.
QColor lightOf(const QColor &colour)
{
    QColor light;
    QColor text;
    LightenColour(colour, light, text);
    return light;
}

// A QColor made from a QRgb is opaque whatever alpha the picture carries, so it compares equal to
// a plain QColor(r, g, b). The point must lie inside the image.
QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// ---------------------------------------------------------------- SetControlText

TEST(UiUtil, SetControlTextReachesEachKindOfControl)
{
    const QString text = u("ข้อมูลบุคคล");
    struct Case
    {
        const char *kind;
        // Gives a new widget without a parent; the loop below takes ownership.
        std::function<QWidget *()> make;
        // Casts without checking, so it must name the same class as the make beside it.
        std::function<QString(QWidget *)> read;
    };
    const Case cases[] = {
        {"label", [] { return new QLabel; }, [](QWidget *w) { return static_cast<QLabel *>(w)->text(); }},
        {"edit", [] { return new QLineEdit; }, [](QWidget *w) { return static_cast<QLineEdit *>(w)->text(); }},
        {"button", [] { return new QPushButton; },
         [](QWidget *w) { return static_cast<QPushButton *>(w)->text(); }},
        {"check box", [] { return new QCheckBox; },
         [](QWidget *w) { return static_cast<QCheckBox *>(w)->text(); }},
        {"group box", [] { return new QGroupBox; },
         [](QWidget *w) { return static_cast<QGroupBox *>(w)->title(); }},
        {"panel", [] { return new HeadingPanel; },
         [](QWidget *w) { return static_cast<HeadingPanel *>(w)->caption(); }},
        {"editable combo",
         [] {
             auto *c = new QComboBox;
             c->setEditable(true);
             // The only item differs from the text being set, so picking an existing item could
             // not give the expected currentText.
             c->addItem(u("x"));
             return c;
         },
         [](QWidget *w) { return static_cast<QComboBox *>(w)->currentText(); }},
        {"memo", [] { return new QPlainTextEdit; },
         [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->toPlainText(); }},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        SetControlText(w.get(), text);
        EXPECT_EQ(c.read(w.get()), text) << c.kind;
    }
}

// A combo that is not editable can show nothing but its items, so the text has to be found among
// them.
TEST(UiUtil, SetControlTextOnListComboSelectsTheMatchingItem)
{
    QComboBox combo;
    combo.addItems({u("1..ข้าราชการ"), u("2..พนักงานราชการ")});
    SetControlText(&combo, u("2..พนักงานราชการ"));
    EXPECT_EQ(combo.currentIndex(), 1);
    SetControlText(&combo, u("9..ไม่มี"));
    // Text that matches no item clears the selection; the earlier choice of row 1 must not stay.
    EXPECT_EQ(combo.currentIndex(), -1);
    SetControlText(nullptr, u("x")); // no control, no crash
}

// ---------------------------------------------------------------- SelectListItem

class ListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Forty rows in a list 120 pixels high leave plenty to scroll.
        for (int i = 0; i < 40; ++i)
            list.addItem(QStringLiteral("row %1").arg(i));
        list.resize(160, 120);
        // Shown so that the list is laid out and its scroll bar has a real range before a test
        // reads it.
        list.show();
    }
    QListWidget list;
};

TEST_F(ListFixture, SelectListItemScrollsOneLineFurther)
{
    // Without room to scroll, the bar would clamp the extra line away and the check for 1 below
    // would mean nothing.
    ASSERT_GT(list.verticalScrollBar()->maximum(), 2);
    SelectListItem(&list, 0);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(list.item(0)->isSelected());
    // Row 0 is already visible with the bar at 0; the value 1 comes from the one line further.
    EXPECT_EQ(list.verticalScrollBar()->value(), 1);
}

TEST_F(ListFixture, SelectListItemBringsAnAppendedRowIntoView)
{
    list.addItem(u("แถวใหม่"));
    // The 40 rows from SetUp plus the new one make this index 40.
    const int last = list.count() - 1;
    SelectListItem(&list, last);
    EXPECT_EQ(list.currentRow(), last);
    QScrollBar *bar = list.verticalScrollBar();
    // After the last row there is no further line to scroll to, so the bar stops at its maximum.
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect shown = list.visualItemRect(list.item(last));
    // The whole row must be visible; a row cut off at the lower edge fails.
    EXPECT_TRUE(list.viewport()->rect().contains(shown)) << shown.y() << " " << shown.height();
}

// ---------------------------------------------------------------- DrawListItem

struct RowPicture
{
    QImage image;
    // The unselected background, kept so that a test can tell written pixels from empty ones.
    QColor base;
};

// Paints one row straight through DrawListItem, without a list. The palette is set by hand, so the
// expected colours don't depend on the desktop's theme.
RowPicture drawRow(const QString &text, const QColor &colour, const QRect &rect, bool selected = false)
{
    RowPicture row;
    row.image = QImage(240, 24, QImage::Format_RGB32);
    // A colour used nowhere else in the row, so a pixel that still has it was never painted.
    row.image.fill(QColor(1, 2, 3));
    QStyleOptionViewItem option;
    option.rect = rect;
    option.font = QFont(u("Laksaman"), 12);
    option.palette.setColor(QPalette::Base, QColor(250, 250, 250));
    option.palette.setColor(QPalette::Text, QColor(0, 0, 0));
    option.palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    option.palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    if (selected)
        option.state |= QStyle::State_Selected;
    row.base = QColor(250, 250, 250);
    QPainter painter(&row.image);
    DrawListItem(&painter, option, text, colour);
    return row;
}

// The first and last columns holding a pixel other than the fill.
std::pair<int, int> inkSpan(const QImage &image, const QRect &rect, const QColor &fill)
{
    // Both stay -1 when the whole rect has the fill colour, which is how a caller learns that
    // nothing was drawn.
    int first = -1;
    int last = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (pixel(image, x, y) != fill) {
                if (first < 0)
                    first = x;
                last = x;
                // One differing pixel is enough to count the column, so the rest of it is skipped.
                break;
            }
    return {first, last};
}

TEST(UiUtil, DrawListItemFillsHeadingRowsWithTheColour)
{
    const QColor colour(137, 159, 218);
    const QRect rect(0, 0, 240, 24);
    // The spaces before the asterisks are deliberate: the row must still count as a heading, and
    // they are part of the measured width.
    const QString heading = u("  *** ข้อมูลอื่น ***");
    const RowPicture row = drawRow(heading, colour, rect);
    EXPECT_EQ(pixel(row.image, 0, 0), colour);
    EXPECT_EQ(pixel(row.image, 239, 23), colour);

    // Centred a little left of the middle: x = width/2 - textWidth/2 - 8.
    QFont font(u("Laksaman"), 12);
    // Bold and italic change the advance width, so the measuring font must have both to match the
    // drawn heading.
    font.setBold(true);
    font.setItalic(true);
    const int textWidth = QFontMetrics(font).horizontalAdvance(heading);
    // A heading 100 pixels wide would start at 120 - 50 - 8 = 62.
    const int x = 240 / 2 - textWidth / 2 - 8;
    const auto [first, last] = inkSpan(row.image, rect, colour);
    ASSERT_GE(first, 0) << "heading text not drawn";
    EXPECT_GE(first, x - 2); // an italic glyph may lean a pixel past its origin
    EXPECT_LE(last, x + textWidth + 2);
    // Ink on both sides of column 120 shows that the text spans the middle and isn't pushed to one
    // edge.
    EXPECT_LT(first, 120);
    EXPECT_GT(last, 120);
}

TEST(UiUtil, DrawListItemKeepsTheListColoursOnOtherRows)
{
    const QColor colour(137, 159, 218);
    const QRect rect(0, 0, 240, 24);
    const RowPicture plain = drawRow(u("นาย ก"), colour, rect);
    // The bottom right corner is clear of such a short text, so it shows the row's background.
    EXPECT_EQ(pixel(plain.image, 239, 23), plain.base);
    const auto [first, last] = inkSpan(plain.image, rect, plain.base);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 6); // written at the left edge

    const RowPicture chosen = drawRow(u("นาย ก"), colour, rect, true);
    EXPECT_EQ(pixel(chosen.image, 239, 23), QColor(0, 0, 200));

    // A selected heading still shows the heading colour.
    const RowPicture chosenHeading = drawRow(u("*หัวข้อ"), colour, rect, true);
    EXPECT_EQ(pixel(chosenHeading.image, 239, 23), colour);
}

TEST(UiUtil, DrawListItemNeverStartsAHeadingLeftOfTheRow)
{
    const QColor colour(137, 159, 218);
    // Centred as above, the text would start at 100 + 30 - width / 2 - 8, which is left of the row
    // once it is wider than 44 pixels.
    const QRect rect(100, 0, 60, 24);
    const RowPicture row = drawRow(u("*** หัวข้อที่ยาวมากเกินแถว ***"), colour, rect);
    EXPECT_EQ(pixel(row.image, 99, 10), QColor(1, 2, 3)); // nothing outside the row
    EXPECT_EQ(pixel(row.image, 100, 0), colour);
    const auto [first, last] = inkSpan(row.image, rect, colour);
    // inkSpan looks only inside the rect, so this shows that some text was drawn; the pixel at x =
    // 99 covers the space to the left.
    EXPECT_GE(first, 100);
}

TEST(UiUtil, HeadingItemDelegatePaintsListRows)
{
    const QColor colour(137, 159, 218);
    QListWidget list;
    list.addItems({u("*** ข้อมูลอื่น ***"), u("รายการ")});
    // setItemDelegate does not take ownership, so the list is passed as the parent that deletes
    // the delegate.
    list.setItemDelegate(new HeadingItemDelegate(colour, &list));
    list.resize(200, 100);
    list.show();
    // visualItemRect answers in viewport coordinates, so the viewport is grabbed and not the list
    // with its frame.
    const QImage image = list.viewport()->grab().toImage();
    const QRect heading = list.visualItemRect(list.item(0));
    const QRect plain = list.visualItemRect(list.item(1));
    EXPECT_EQ(pixel(image, heading.right() - 1, heading.center().y()), colour);
    EXPECT_NE(pixel(image, plain.right() - 1, plain.center().y()), colour);
}

// ---------------------------------------------------------------- PaintPanel

// A borderless dialog holding an outer panel (tag 5) with an inner one (tag 1).
struct PanelWindow
{
    PanelWindow()
        : window(nullptr, Qt::FramelessWindowHint)
    {
        window.resize(420, 220);
        // Both panels start with tag 1; the test that needs the outer one in another colour calls
        // setTag(5) itself.
        top = new HeadingPanel(u("หน่วย"), 1, &window);
        top->setGeometry(0, 0, 420, 220);
        nested = new HeadingPanel(u("หน่วย"), 1, top);
        nested->setGeometry(40, 60, 300, 120);
    }

    // The window's picture, as seen from the given panel.
    QImage picture(const HeadingPanel *panel)
    {
        // The window is grabbed whole and then cut, so whatever a nested panel leaves unpainted
        // shows its parent's painting. The cut is in widget pixels, which match the image at a
        // device pixel ratio of 1.
        const QImage all = window.grab().toImage();
        return all.copy(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size()));
    }

    // A caption 80 pixels wide gives 110. Tests sample at half this width to hit the tab and
    // beyond it to hit the card, so it has to follow the panel's current caption and font.
    int tabWidth(const HeadingPanel *panel) const
    {
        return QFontMetrics(panel->font()).horizontalAdvance(panel->caption()) + 30;
    }

    // Owns both panels through the parent chain, so the two pointers below stay valid as long as
    // this struct lives.
    QWidget window;
    HeadingPanel *top = nullptr;
    HeadingPanel *nested = nullptr;
};

TEST(UiUtil, PaintPanelOnBorderlessWindowStartsAtTheTopEdge)
{
    PanelWindow w;
    // Hidden so that the picture holds the outer panel's painting alone.
    w.nested->hide();
    const QImage image = w.picture(w.top);
    const QColor colour = PanelColour(1, true);
    const QColor light = lightOf(colour);
    const int width = image.width();
    const int tab = w.tabWidth(w.top);
    // Leaves room to the right of the tab for the card and gradient samples below.
    ASSERT_LT(tab, width / 2);

    EXPECT_EQ(pixel(image, tab / 2, 0), colour);       // tab at the top edge
    EXPECT_EQ(pixel(image, width - 5, 5), light);      // card's rounded top from y = 0
    EXPECT_EQ(pixel(image, width / 2, image.height() - 3), light);
    EXPECT_EQ(w.top->palette().color(QPalette::Window), light);

    // The gradient runs from the tab's colour to the light colour along the top.
    const QColor middle = pixel(image, (tab + width - 11) / 2, 1);
    EXPECT_GT(middle.red(), colour.red());
    EXPECT_LT(middle.red(), light.red());
    EXPECT_GT(middle.green(), colour.green());
    EXPECT_LT(middle.green(), light.green());
}

TEST(UiUtil, PaintPanelInsideAnotherPanelDropsTheCard)
{
    PanelWindow w;
    // Gives the outer panel a colour of its own, so its light shade can be told from the nested
    // panel's.
    w.top->setTag(5);
    const QImage image = w.picture(w.nested);
    const QColor colour = PanelColour(1, true);
    const QColor light = lightOf(colour);
    const QColor parentLight = lightOf(PanelColour(5, true));
    const int width = image.width();
    const int tab = w.tabWidth(w.nested);

    EXPECT_EQ(pixel(image, tab / 2, 0), colour);        // the tab stays at the top
    EXPECT_EQ(pixel(image, width - 5, 5), parentLight); // above the card: the parent's colour
    // A card starting at row 12 fails here; one starting at row 15 fails the check of row 14
    // below.
    EXPECT_EQ(pixel(image, width / 2, 12), parentLight);
    EXPECT_EQ(pixel(image, width - 5, 25), light);      // card from 13 pixels down
    EXPECT_NE(pixel(image, width / 2, 14), parentLight); // the gradient starts there too
    EXPECT_EQ(pixel(image, width / 2, image.height() - 3), light);
}

TEST(UiUtil, PaintPanelFlatAndDisabledStyles)
{
    PanelWindow w;
    w.nested->setTag(101); // flat: card from the top even inside another panel
    QImage image = w.picture(w.nested);
    // The expected colour is still that of tag 1: 101 changes the shape, not the colour.
    EXPECT_EQ(pixel(image, image.width() - 5, 5), lightOf(PanelColour(1, true)));

    // Back to the ordinary tag first, so that being disabled is what the next picture shows.
    w.nested->setTag(1);
    w.nested->setEnabled(false);
    image = w.picture(w.nested);
    const QColor grey = PanelColour(1, false);
    EXPECT_EQ(pixel(image, w.tabWidth(w.nested) / 2, 0), grey);
    // The card's shade is derived from the grey as well, so no part keeps the enabled colour.
    EXPECT_EQ(pixel(image, image.width() / 2, image.height() - 3), lightOf(grey));
}

TEST(UiUtil, PaintPanelWritesTheCaptionInTheTextColour)
{
    PanelWindow w;
    w.nested->hide();
    // Set before the picture is taken and the tab measured, as both depend on the caption.
    w.top->setCaption(u("ข้อมูลบุคคล"));
    const QImage image = w.picture(w.top);
    const int tab = w.tabWidth(w.top);
    const int textHeight = QFontMetrics(w.top->font()).height() + 4;
    // The tab is dark (green 41); glyph pixels are white or blended toward it.
    int ink = 0;
    // Staying 10 pixels inside each end of the tab keeps its edges and the lighter card out of the
    // count.
    for (int x = 10; x < tab - 10; ++x)
        for (int y = 2; y < textHeight; ++y)
            if (pixel(image, x, y).green() > 150)
                ++ink;
    // Counts bright pixels instead of testing fixed positions, because glyph shapes vary with the
    // font.
    EXPECT_GT(ink, 40);
}

TEST(UiUtil, PaintPanelIgnoresOtherWidgets)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QLabel label;
    QPainter painter(&image);
    PaintPanel(&label, painter);
    PaintPanel(nullptr, painter);
    // Ends the painting before the image is read.
    painter.end();
    EXPECT_EQ(pixel(image, 25, 25), QColor(1, 2, 3));
}

// ---------------------------------------------------------------- combo fillers

TEST(UiUtil, FillFontComboSelectsThePrintFont)
{
    const QStringList families = QFontDatabase::families();
    // The test selects family 1, which must exist and differ from the first entry. Stopping here
    // is harmless, as the setting has not been changed yet.
    ASSERT_GE(families.size(), 2);
    const QString saved = CfgPrintFont;

    QComboBox combo;
    // Must be gone after the fill; if it stayed, the count would be one too high and every index
    // shifted.
    combo.addItem(u("left over"));
    CfgPrintFont = families.at(1);
    FillFontCombo(&combo);
    EXPECT_EQ(combo.count(), families.size());
    EXPECT_EQ(combo.itemText(0), families.at(0));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.currentText(), families.at(1));

    CfgPrintFont = u("ไม่มีฟอนต์นี้");
    FillFontCombo(&combo);
    // An unknown font leaves nothing selected; falling back to the first family would show a font
    // that was never chosen.
    EXPECT_EQ(combo.currentIndex(), -1);

    CfgPrintFont = saved;
}

TEST(UiUtil, FillMonthComboSelectsTheMonth)
{
    struct Case
    {
        // Months count from 1 and indexes from 0, so 5 gives 4; the values outside 1 to 12 (13, 0
        // and -3) fall back to January.
        int month;
        int index;
        const char *name;
    };
    const Case cases[] = {
        {1, 0, "มกราคม"}, {5, 4, "พฤษภาคม"}, {12, 11, "ธันวาคม"},
        {13, 0, "มกราคม"}, {0, 0, "มกราคม"}, {-3, 0, "มกราคม"},
    };
    QComboBox combo;
    combo.setEditable(true);
    // The combo is reused for each case, so a count of 12 every time also shows that filling
    // replaces the old items.
    for (const auto &c : cases) {
        FillMonthCombo(&combo, c.month);
        EXPECT_EQ(combo.count(), 12);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.month;
        EXPECT_EQ(combo.currentText(), u(c.name)) << c.month;
    }
    EXPECT_EQ(combo.itemText(1), u("กุมภาพันธ์"));
}

TEST(UiUtil, BoxCaptionIsTheLabelThatNamesTheBox)
{
    QWidget window;
    auto *grid = new QGridLayout(&window);
    auto *name = new QLineEdit;
    auto *count = new QLineEdit;
    auto *amount = new QLineEdit;
    auto *inRow = new QLineEdit;
    auto *button = new QPushButton(u("เปลี่ยน"));
    auto *alone = new QLineEdit;
    grid->addWidget(new QLabel(u("ชื่อ - นามสกุล")), 0, 0);
    grid->addWidget(name, 0, 1);
    // A row of two boxes after one label: both are named by it.
    grid->addWidget(new QLabel(u("&ฌกส.:")), 1, 0);
    grid->addWidget(count, 1, 1);
    grid->addWidget(amount, 1, 2);
    // A box sharing its cell with a button.
    auto *cell = new QHBoxLayout;
    cell->addWidget(inRow);
    cell->addWidget(button);
    grid->addWidget(new QLabel(u("อัตราสะสม")), 2, 0);
    // The box now sits in a layout inside the grid cell, so its label can't be found by looking
    // for the box itself among the grid's items.
    grid->addLayout(cell, 2, 1);
    grid->addWidget(alone, 3, 1);

    EXPECT_EQ(BoxCaption(name), u("ชื่อ - นามสกุล"));
    // The mnemonic's ampersand and the closing colon are not part of the caption.
    EXPECT_EQ(BoxCaption(count), u("ฌกส."));
    // The neighbour on the left is another box, so the search has to go on past it to the label.
    EXPECT_EQ(BoxCaption(amount), u("ฌกส."));
    EXPECT_EQ(BoxCaption(inRow), u("อัตราสะสม"));
    // Row 3 has no label, and those of the rows above must not be borrowed.
    EXPECT_EQ(BoxCaption(alone), QString());

    // A label set as the box's buddy names it wherever it stands.
    auto *buddy = new QLabel(u("ชื่อเล่น"), &window);
    // This label is in no layout, so the buddy link is all that ties it to the box.
    buddy->setBuddy(alone);
    EXPECT_EQ(BoxCaption(alone), u("ชื่อเล่น"));

    QWidget form;
    auto *rows = new QFormLayout(&form);
    auto *email = new QLineEdit;
    // This overload of addRow creates the label itself and makes the field its buddy.
    rows->addRow(u("อีเมล์:"), email);
    EXPECT_EQ(BoxCaption(email), u("อีเมล์"));
}

} // namespace
