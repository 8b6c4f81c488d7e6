/*
 * Checks how a message list, given as plain text lines, is parsed and then shown in a window. The
 * first line holds the column count and widths, the second the titles, and the rest are rows with
 * cells divided by "|". The MessageList tests cover the parser alone, and the MesFrm tests follow
 * the same lines into the grid, the count label, the clipboard and the print handler. Calls that
 * open a modal window block until it closes, so their tests queue an action with modal::onNext or
 * modal::answerBox beforehand.
 */
#include "ModalDriver.h"

#include "foundation/MessageList.h"
#include "foundation/gui/MesUnt.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Puts lines in the order the parser relies on: header, titles, then rows. Passing no rows still
// gives a list with two lines, which is different from an empty list.
QStringList rowsOf(const char *header, const char *titles, std::initializer_list<const char *> rows)
{
    QStringList lines{u(header), u(titles)};
    for (const char *r : rows)
        lines.append(u(r));
    return lines;
}

// A closing "|" must not count as one more column, in the header or in the titles.
TEST(MessageList, HeaderLines)
{
    for (const char *header : {"3|20|40|40", "3|20|40|40|"}) {
        const MessageList list = ParseMessageList(rowsOf(header, "เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด", {}));
        EXPECT_EQ(list.columnCount, 3) << header;
        EXPECT_EQ(list.columnWidths, (QList<int>{20, 40, 40})) << header;
        EXPECT_EQ(list.columnTitles,
                  (QStringList{u("เลขประชาชน"), u("ชื่อ - นามสกุล"), u("ความผิดพลาด")}));
    }
    const MessageList trailing = ParseMessageList(rowsOf("2|50|50", "a|b|", {}));
    EXPECT_EQ(trailing.columnTitles, (QStringList{u("a"), u("b")}));
}

// Every row ends up with exactly as many cells as the header declares. Short rows are padded with
// empty cells, so "a" becomes a and two blanks, and in a long row the surplus stays in the last
// cell.
TEST(MessageList, RowCells)
{
    struct Case
    {
        const char *line;
        // A null QString compares equal to an empty one, so these cases do not tell the two apart.
        QStringList cells;
    };
    const Case cases[] = {
        {"a|b|c", {u("a"), u("b"), u("c")}},
        {"a|b|c|", {u("a"), u("b"), u("c")}},
        {"a|b", {u("a"), u("b"), QString()}},
        {"a|b|", {u("a"), u("b"), QString()}},
        {"a", {u("a"), QString(), QString()}},
        {"", {QString(), QString(), QString()}},
        // the last column keeps its item whole, "|" and all
        {"a|b|c|d|e", {u("a"), u("b"), u("c|d|e")}},
        {"1234|สมชาย|ยอด|ติดลบ", {u("1234"), u("สมชาย"), u("ยอด|ติดลบ")}},
        {"||x", {QString(), QString(), u("x")}},
    };
    for (const Case &c : cases) {
        const MessageList list = ParseMessageList(rowsOf("3|20|40|40", "t1|t2|t3", {c.line}));
        // Holds for the empty line too: it is a row of blank cells and is not skipped.
        ASSERT_EQ(list.rows.size(), 1);
        EXPECT_EQ(list.rows.at(0), c.cells) << c.line;
    }
}

TEST(MessageList, OddHeaders)
{
    // not a number: no columns, one grid column that takes each line whole
    const MessageList none = ParseMessageList(rowsOf("x|10", "t", {"a|b"}));
    EXPECT_EQ(none.columnCount, 0);
    // columnCount stays 0 while gridColumns gives 1, so the grid still has somewhere to put the
    // text.
    EXPECT_EQ(none.gridColumns(), 1);
    EXPECT_TRUE(none.columnWidths.isEmpty());
    EXPECT_EQ(none.rows.at(0), QStringList{u("a|b")});

    // fewer widths and titles than columns
    const MessageList shortHeader = ParseMessageList(rowsOf("3|50", "only", {}));
    // Both lists are filled up to the declared count, with width 0 and an empty title, so indexing
    // them by column stays in range.
    EXPECT_EQ(shortHeader.columnWidths, (QList<int>{50, 0, 0}));
    EXPECT_EQ(shortHeader.columnTitles, (QStringList{u("only"), QString(), QString()}));

    // No lines at all, not even a header, must parse without reading past the end; a negative
    // count falls back to one grid column.
    EXPECT_EQ(ParseMessageList({}).rows.size(), 0);
    EXPECT_EQ(ParseMessageList({u("-2|5")}).gridColumns(), 1);
}

TEST(MessageList, CountAndCopyText)
{
    EXPECT_EQ(ParseMessageList(rowsOf("2|50|50", "a|b", {})).countText(), u("จำนวน 0 รายการ"));
    const MessageList list = ParseMessageList(rowsOf("2|50|50", "a|b", {"1|2", "3"}));
    EXPECT_EQ(list.countText(), u("จำนวน 2 รายการ"));
    // The copied text starts with the titles, puts tabs between cells and ends every line with a
    // newline, the last one included. The row "3" keeps its tab because the parser padded it to
    // two cells.
    EXPECT_EQ(list.tabText(), u("a\tb\n1\t2\n3\t\n"));
}

TEST(MesFrm, FillsGridTitlesAndCount)
{
    TMesFrm form;
    // LoadList fills the window without showing it, so this test needs no modal action.
    form.LoadList(rowsOf("3|20|40|40", "เลขประชาชน|ชื่อ - นามสกุล|ความผิดพลาด",
                         {"3100100100011|นายสมชาย ใจดี|ไม่พบเลขบัญชี", "a|b"}));
    QTableWidget *grid = form.SGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->objectName(), u("SGrid"));
    EXPECT_EQ(form.ColumnCount(), 3);
    EXPECT_EQ(form.ColumnWidths(), (QList<int>{20, 40, 40}));
    EXPECT_EQ(form.ColumnTitles().at(1), u("ชื่อ - นามสกุล"));
    ASSERT_EQ(grid->columnCount(), 3);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), u("ความผิดพลาด"));
    EXPECT_EQ(grid->item(0, 1)->text(), u("นายสมชาย ใจดี"));
    EXPECT_EQ(grid->item(1, 2)->text(), QString());
    // The widths are shares, not pixels: 40 against 20 must come out twice as wide, give or take
    // one pixel of rounding.
    EXPECT_NEAR(grid->columnWidth(1), 2 * grid->columnWidth(0), 1);
    auto *count = form.findChild<QLabel *>(QStringLiteral("Label2"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), u("จำนวน 2 รายการ"));

    // a second list replaces the first
    form.LoadList(rowsOf("1|100", "x", {}));
    // The grid and label pointers were taken before the second load, so this also checks that the
    // widgets are refilled and not replaced.
    EXPECT_EQ(grid->columnCount(), 1);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(count->text(), u("จำนวน 0 รายการ"));
    form.grab().save(QStringLiteral("/tmp/paymora-shots/MesFrm-empty.png"));
}

TEST(MesFrm, ShowListCopiesAndCloses)
{
    // The handler is static and shared by all windows. It is cleared here so that the print
    // button's state does not depend on an earlier test.
    TMesFrm::setPrintHandler({});
    TMesFrm form;
    QString info;
    QString clip;
    bool printEnabled = true;
    modal::onNext([&](QWidget *w) {
        w->grab().save(QStringLiteral("/tmp/paymora-shots/MesFrm.png"));
        printEnabled = w->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isEnabled();
        // Queued before the click, because the copy button opens a message box and click() does
        // not return until that box is answered. The clipboard can therefore be read right after
        // it.
        modal::answerBox(&info);
        w->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        clip = QApplication::clipboard()->text();
        // Closing the window lets ShowList return; without this the test would stay inside its
        // event loop.
        w->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    });
    form.ShowList(rowsOf("2|30|70", "รหัส|ข้อความ", {"1|ยอดเงินติดลบ"}));
    EXPECT_EQ(info, u("คัดลอกไว้ในคลิ๊บบอร์ดแล้ว"));
    EXPECT_EQ(clip, u("รหัส\tข้อความ\n1\tยอดเงินติดลบ\n"));
    EXPECT_FALSE(printEnabled) << "nothing to print with until the print window is there";
    EXPECT_FALSE(form.isVisible());
}

// A finished command's message and the rows it left out are one message: the
// list with "done" above its rows, no box before or after it; with no row
// left out, the information box alone.
TEST(MesFrm, DoneAndTheRowsLeftOutAreOneMessage)
{
    QStringList seen;
    int windows = 0;
    modal::onNext([&](QWidget *w) {
        ++windows;
        auto *list = qobject_cast<TMesFrm *>(w);
        ASSERT_NE(list, nullptr);
        seen << list->Message();
        auto *message = w->findChild<QLabel *>(QStringLiteral("Label1"));
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("SGrid"));
        EXPECT_TRUE(message->isVisible());
        EXPECT_LE(message->geometry().bottom(), grid->geometry().top()) << "the message stands above the rows";
        EXPECT_EQ(grid->rowCount(), 1);
        w->grab().save(QStringLiteral("/tmp/paymora-shots/MesFrm-done.png"));
        // Ends the modal loop, so that TellDone can return and the checks below can run.
        w->close();
    });
    TellDone(nullptr, u("บันทึกข้อมูลเสร็จแล้ว"), rowsOf("2|30|70", "รหัส|ข้อความ", {"7|เลขสมาชิก \"X9\" ต้องเป็นตัวเลขเท่านั้น"}));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(seen, QStringList{u("บันทึกข้อมูลเสร็จแล้ว")});

    QString info;
    // answerBox accepts only a message box. Should the list window open for a list without rows,
    // the wait would run out and the test would fail.
    modal::answerBox(&info);
    TellDone(nullptr, u("บันทึกข้อมูลเสร็จแล้ว"), rowsOf("2|30|70", "รหัส|ข้อความ", {}));
    EXPECT_EQ(info, u("บันทึกข้อมูลเสร็จแล้ว"));
    EXPECT_EQ(windows, 1);
}

TEST(MesFrm, PrintButtonHandsOverTheWindow)
{
    // The starting values null and -1 cannot come from a real call, so a handler that never ran is
    // noticed.
    const TMesFrm *printed = nullptr;
    int columns = -1;
    TMesFrm::setPrintHandler([&](TMesFrm &f) {
        printed = &f;
        columns = f.ColumnCount();
    });
    TMesFrm form;
    form.LoadList(rowsOf("2|50|50", "a|b", {"1|2"}));
    auto *print = form.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    ASSERT_TRUE(print->isEnabled());
    print->click();
    EXPECT_EQ(printed, &form);
    EXPECT_EQ(columns, 2);
    // The handler refers to local variables of this test and would outlive them in the static
    // slot, so it has to be cleared before they go.
    TMesFrm::setPrintHandler({});
}

} // namespace
