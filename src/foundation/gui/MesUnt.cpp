/*
 * Shows a message list as a table, with an optional message above it, and lets the user copy or
 * print it. LoadList parses the lines into m_list and fills the grid from it; both ShowList forms
 * go through it before the window opens. Copying uses m_list, while printing hands the whole
 * window to a handler shared by all windows of this class. TellDone chooses between this window
 * and a plain information box.
 */
#include "foundation/gui/MesUnt.h"

#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

TMesFrm::PrintHandler &printHandler()
{
    // Created at the first call, so the handler can be set before any window exists.
    static TMesFrm::PrintHandler handler;
    return handler;
}

} // namespace

void TMesFrm::setPrintHandler(PrintHandler handler)
{
    printHandler() = std::move(handler);
}

TMesFrm::TMesFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MesFrm"));
    setFixedSize(625, 447);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"));
    BitBtn1 = CreateStripButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("คัดลอก"), 4);
    BitBtn2 = CreateStripButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("พิมพ์"), 85);
    BitBtn3 = CreateStripButton(Panel1, QStringLiteral("BitBtn3"), QStringLiteral("ปิด"), 541);
    SetButtonGlyph(BitBtn1, GlyphCopy);
    SetButtonGlyph(BitBtn2, GlyphPrinter);
    SetButtonGlyph(BitBtn3, GlyphRemove);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(181, 0, 350, Panel1->height());
    Label2->setStyleSheet(QStringLiteral("color: white;"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::accept);
    // Decided once, here: a handler set later does not enable the button of a window already
    // built.
    BitBtn2->setEnabled(bool(printHandler()));

    Panel2 = new HeadingPanel(QStringLiteral("ข้อความจากโปรแกรม .-"), 5, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, width(), height() - Panel1->height());

    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a message is given, which is also how Message() tells a plain list.
    Label1->hide();

    m_grid = new QTableWidget(Panel2);
    m_grid->setObjectName(QStringLiteral("SGrid"));
    m_grid->setGeometry(4, 22, 616, 387);
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);

    SetRoundedCorners(this);
}

void TMesFrm::LoadList(const QStringList &lines)
{
    m_list = ParseMessageList(lines);
    const int columns = m_list.gridColumns();
    // Drops the old cells and titles but not the row and column counts, which are set next.
    m_grid->clear();
    m_grid->setColumnCount(columns);
    m_grid->setRowCount(int(m_list.rows.size()));

    // The scroll bar's room is kept free, as the widths add up to 100 %.
    const int usable = m_grid->width() - 2 * m_grid->frameWidth() - 21;
    const QColor navy(0, 0, 128);
    for (int c = 0; c < columns; ++c) {
        auto *title = new QTableWidgetItem(m_list.columnTitles.value(c));
        title->setTextAlignment(Qt::AlignCenter);
        title->setForeground(navy);
        m_grid->setHorizontalHeaderItem(c, title);
        // A column without a width gives 0 and keeps the grid's default. Division rounds down:
        // with a frame of 1 pixel, usable is 616 - 2 - 21 = 593, and 25 % makes 148 pixels.
        const int percent = m_list.columnWidths.value(c);
        if (percent > 0)
            m_grid->setColumnWidth(c, usable * percent / 100);
    }
    for (int r = 0; r < m_list.rows.size(); ++r) {
        const QStringList &row = m_list.rows.at(r);
        for (int c = 0; c < columns; ++c) {
            // A row shorter than the grid gets empty cells, as value() returns an empty text past
            // the end.
            auto *cell = new QTableWidgetItem(row.value(c));
            cell->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, cell);
        }
    }
    Label2->setText(m_list.countText());
}

void TMesFrm::ShowList(const QStringList &lines)
{
    LoadList(lines);
    CentreOnScreen(this);
    exec();
}

void TMesFrm::ShowList(const QStringList &lines, const QString &message)
{
    // The message takes the lines it needs above the grid, which keeps the rest.
    Label1->setText(message);
    Label1->setVisible(!message.isEmpty());
    constexpr int Top = 22, Left = 4, Width = 616, Bottom = 22 + 387;
    // The label wraps, so its height depends on the width. If it needs 34 pixels, height is 40,
    // the grid starts at 62 and keeps 409 - 22 - 40 = 347. An empty message gives 0 and so the
    // grid's designed place.
    const int height = message.isEmpty() ? 0 : Label1->heightForWidth(Width) + 6;
    Label1->setGeometry(Left, Top, Width, height);
    m_grid->setGeometry(Left, Top + height, Width, Bottom - Top - height);
    ShowList(lines);
}

QString TMesFrm::Message() const
{
    // isVisibleTo asks whether the label would show along with the window, so the answer is right
    // before the window opens as well.
    return Label1->isVisibleTo(this) ? Label1->text() : QString();
}

void TellDone(QWidget *owner, const QString &done, const QStringList &leftOut)
{
    // Two lines are the headings alone; from the third on there is a row to show.
    if (leftOut.size() <= 2) {
        InfoBox(owner, done);
        return;
    }
    TMesFrm list(owner);
    list.ShowList(leftOut, done);
}

void TMesFrm::BitBtn1Click()
{
    // The whole list is copied, whatever is selected in the grid.
    QApplication::clipboard()->setText(m_list.tabText());
    InfoBox(this, QStringLiteral("คัดลอกไว้ในคลิ๊บบอร์ดแล้ว"));
}

void TMesFrm::BitBtn2Click()
{
    // Calling an empty std::function throws, hence the test even though the button is normally
    // disabled then.
    if (const PrintHandler &handler = printHandler())
        handler(*this);
}
