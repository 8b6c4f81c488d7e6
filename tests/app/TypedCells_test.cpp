// A value typed into a cell of a grid that edits in place, left in its editor,
// goes into its row however the window closes: the window's own close button
// (clicked, the focus going to it), Esc, the title bar's ×.  Each grid is opened
// by its own command on a real database, and the officer does what an officer
// does: a double-click on a cell of another row than the current one moves the
// row, the next opens the editor, and the text is typed without Enter.  A value
// the grid or the engine refuses keeps the window open, the message naming the
// cell and what it takes, and the value still as typed.

#include "app/StartSequence.h"
#include "banking/KtoRows.h"
#include "banking/KtoRowsModel.h"
#include "banking/gui/KtoUnt.h"
#include "deductions/gui/OsmUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBGrid.h"
#include "payrecords/gui/MainUnt.h"
#include "payrecords/gui/UntUnt.h"
#include "registers/gui/PrnUnt.h"

#include "banking/KtoTestSupport.h"
#include "foundation/ModalDriver.h"
#include "payrecords/MainTestSupport.h"
#include "registers/ReportTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using maintest::u;

enum class Way { OwnButton, Escape, TitleBar };

const char *wayName(Way way)
{
    return way == Way::OwnButton ? "own close button" : way == Way::Escape ? "Esc" : "title bar";
}

// One grid: the command that opens its window, how its page and rows are
// made ready, the cell typed into and what its row holds afterwards.
struct Grid
{
    const char *name;
    std::function<void()> open;
    std::function<QAbstractItemView *(QWidget *window)> ready;
    const char *closeButton;
    int row;
    int column;
    std::function<QString()> stored;
};

// What one opening does in the grid's window while it is up.
using WhileUp = std::function<void(QWidget *window, QAbstractItemView *grid)>;

class TypedCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        schematest::copyProgramFiles(folder.path());
        ASSERT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), folder.file(QStringLiteral("KORVANE.FDB"))));
        windows = std::make_unique<ProgramWindows>(folder.path());
        for (const char *insert : {
                 "insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')",
                 "insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')",
                 "insert into TB_DISTRICT (DCODE, NAME) values ('03', 'หน่วยสาม')",
                 "insert into TB_DISTRICT (DCODE, NAME) values ('04', 'หน่วยสี่')",
                 "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ย่อยหนึ่ง')",
                 "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'ย่อยสอง')",
                 "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '03', 'ย่อยสาม')",
                 "insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')",
                 "insert into TB_PLAN (LCODE, NAME) values ('02', 'งบดำเนินงาน')",
                 "insert into TB_PLAN (LCODE, NAME) values ('03', 'งบลงทุน')",
                 "insert into TB_PATHRATE (RCODE, NAME, R1START) values ('001', 'ครูผู้ช่วย', 10000)",
                 "insert into TB_PATHRATE (RCODE, NAME, R1START) values ('002', 'คศ.1', 11000)",
                 "insert into TB_POSITION (PCODE, NAME, RCODE) values ('001', 'ครู', '001')",
                 "insert into TB_POSITION (PCODE, NAME, RCODE) values ('002', 'ครูผู้ช่วย', '001')",
                 "insert into TB_RATE (PATH1, RATE1) values ('คศ.1', 15050)",
                 "insert into TB_RATE (PATH1, RATE1) values ('คศ.1', 15500)",
                 "insert into TB_SAVING (PID, BID, TID, PNAME, PRICE, PAY) "
                 "values ('3100100123456', '0061234567', 'ธนาคาร', 'นายสมชาย ใจดี', 3500, 3500)",
                 "insert into TB_SAVING (PID, BID, TID, PNAME, PRICE, PAY) "
                 "values ('3100100123456', '0149876543', 'ธนาคาร', 'นายสมชาย ใจดี', 1200, 800)",
                 "insert into TB_SAVING (PID, BID, TID, PNAME, PRICE, PAY) "
                 "values ('3100100123457', '0060000001', 'ธนาคาร', 'นางสมศรี มีสุข', 900, 900)",
             })
            DatFrm->ZConnect.execute(QString::fromUtf8(insert));
        for (db::Dataset *ds : {&DatFrm->DisTbl, &DatFrm->SchTbl, &DatFrm->PlaTbl, &DatFrm->PatTbl, &DatFrm->PosTbl,
                                &DatFrm->RatTbl, &DatFrm->SavTbl})
            ds->isOpen() ? ds->refresh() : ds->open();
        MainFrm->show();
        {
            maintest::StandInUser user;
            MainFrm->FormActivate();
        }
        QApplication::processEvents();
    }

    void TearDown() override { windows.reset(); }

    static QString scalar(const char *sql)
    {
        return db::valueToString(DatFrm->ZConnect.scalar(QString::fromUtf8(sql)), 2);
    }

    // The master registers on one tab.
    static Grid registers(const char *name, int tab, int row, int column, const char *stored)
    {
        return {name,
                [] { MainFrm->RunCommand(u("MenuItem2")); },
                [tab](QWidget *window) -> QAbstractItemView * {
                    window->findChild<QTabWidget *>(u("Page"))->setCurrentIndex(tab);
                    return static_cast<TUntFrm *>(window)->Grid(tab);
                },
                "BitBtn3",
                row,
                column,
                [stored] { return scalar(stored); }};
    }

    static Grid debtList()
    {
        return {"debt list",
                [] { MainFrm->RunCommand(u("MenuItem27")); },
                [](QWidget *window) -> QAbstractItemView * { return window->findChild<TDBGrid *>(u("DBGrid1")); },
                "BitBtn1",
                1,
                5,
                [] { return scalar("select PAY from TB_SAVING where BID = '0149876543'"); }};
    }

    // The KTB Online list: rows in memory, opened emptied from the print
    // window; stored is what its row holds and what saving the list writes.
    static Grid ktbList()
    {
        return {"KTB Online list",
                [] { PrnFrm->SpeedButton1Click(); },
                [](QWidget *) -> QAbstractItemView * {
                    KtoFrm->Rows().setRows(ktotest::goldenRows());
                    KtoFrm->UpdateTransferTotals();
                    return KtoFrm->SGrid();
                },
                "SpeedButton3",
                1,
                KtoAmount,
                [] {
                    if (KtoFrm->Rows().rowCount() < 2)
                        return u("(no row)");
                    const QString cell = KtoFrm->Rows().rows()[1][KtoAmount];
                    const bool written = ListFileBytes(KtoFrm->Rows().rows()).contains(cell.toUtf8());
                    return written ? cell : u("(not in the list file) ") + cell;
                }};
    }

    // Opens the grid's window by its command and runs whileUp in it; the
    // window must be closed by then.
    static void inWindow(const Grid &grid, const WhileUp &whileUp)
    {
        bool up = false;
        modal::onNext([&](QWidget *window) {
            up = true;
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window, testsupport::EventWaitMs));
            QAbstractItemView *view = grid.ready(window);
            // The first row is the current one, as the window opens.
            view->setCurrentIndex(view->model()->index(0, 0));
            whileUp(window, view);
            if (window->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                QMetaObject::invokeMethod(window, "done", Q_ARG(int, 0));
            }
        });
        grid.open();
        EXPECT_TRUE(up) << grid.name << " did not open";
    }

    // The officer's way into a cell of another row: a double-click moves the
    // row, the next opens the editor; the old text is selected and replaced.
    static QLineEdit *openCell(QAbstractItemView *view, int row, int column)
    {
        const QModelIndex cell = view->model()->index(row, column);
        const QPoint at = view->visualRect(cell).center();
        for (int click = 0; click < 2 && !view->indexWidget(cell); ++click)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return qobject_cast<QLineEdit *>(view->indexWidget(cell));
    }

    // Keys as a Thai keyboard sends them: each character its own key press,
    // over the whole text of the cell.
    static void typeInto(QLineEdit *editor, const QString &text)
    {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &release);
        }
    }

    // The grid's cell opened as the officer opens it and text typed into it;
    // null, the test failed, when no editor opened.
    static QLineEdit *typeIntoCell(QAbstractItemView *view, const Grid &grid, const char *text)
    {
        QLineEdit *editor = openCell(view, grid.row, grid.column);
        EXPECT_NE(editor, nullptr) << "no editor in the cell";
        if (editor)
            typeInto(editor, u(text));
        return editor;
    }

    // For each way of closing: the grid's window opened, refused typed into
    // its cell and whileTyped run with the window, the view, the open editor,
    // what the grid stored before and the way; then the grid must hold stored,
    // and the refused rows are put back for the next way.
    using WhileTyped = std::function<void(QWidget *, QAbstractItemView *, QLineEdit *, const QString &, Way)>;
    static void eachWayRefused(const Grid &grid, const char *refused, const char *stored, const WhileTyped &whileTyped)
    {
        for (const Way way : {Way::OwnButton, Way::Escape, Way::TitleBar}) {
            SCOPED_TRACE(std::string(grid.name) + ", " + wayName(way));
            inWindow(grid, [&](QWidget *window, QAbstractItemView *view) {
                const QString before = grid.stored();
                QLineEdit *editor = typeIntoCell(view, grid, refused);
                ASSERT_NE(editor, nullptr);
                whileTyped(window, view, editor, before, way);
            });
            EXPECT_EQ(grid.stored(), u(stored));
            putBackRefusedRows();
        }
    }

    // The rows the refusal cases store into, as SetUp made them.
    static void putBackRefusedRows()
    {
        DatFrm->ZConnect.execute(u("update TB_DISTRICT set DCODE = '04' where DCODE = '05'"));
        DatFrm->ZConnect.execute(u("update TB_PATHRATE set R1START = 11000 where RCODE = '002'"));
        DatFrm->ZConnect.execute(u("update TB_SAVING set PAY = 800 where BID = '0149876543'"));
        for (db::Dataset *ds : {&DatFrm->DisTbl, &DatFrm->PatTbl, &DatFrm->SavTbl})
            if (ds->isOpen())
                ds->refresh();
    }

    static void closeBy(QWidget *window, Way way, const char *button)
    {
        switch (way) {
        case Way::OwnButton:
            QTest::mouseClick(window->findChild<QAbstractButton *>(QLatin1String(button)), Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(window, Qt::Key_Escape);
            break;
        case Way::TitleBar: {
            // What the desktop sends the window for its ×.
            QCloseEvent close;
            QApplication::sendEvent(window->windowHandle(), &close);
            break;
        }
        }
        QApplication::processEvents();
    }

    testsupport::TempFolder folder;
    reporttest::RecordingPrintServices services;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(TypedCells, AValueLeftInItsEditorIsStoredHoweverTheWindowCloses)
{
    struct Case
    {
        Grid grid;
        // What is typed for each way of closing, and what the row then holds.
        std::array<const char *, 3> typed;
        std::array<const char *, 3> stored;
    };
    const Case cases[] = {
        {registers("units", 0, 3, 1, "select NAME from TB_DISTRICT where DCODE = '04'"),
         {"หน่วยสี่แก้ไข", "หน่วยสี่แก้ไขอีก", "หน่วยที่สี่"},
         {"หน่วยสี่แก้ไข", "หน่วยสี่แก้ไขอีก", "หน่วยที่สี่"}},
        {registers("sub-units", 1, 2, 1, "select NAME from TB_SCHOOL where DCODE = '01' and SCODE = '03'"),
         {"ย่อยสามแก้ไข", "ย่อยสามแก้ไขอีก", "ย่อยที่สาม"},
         {"ย่อยสามแก้ไข", "ย่อยสามแก้ไขอีก", "ย่อยที่สาม"}},
        {registers("plans", 2, 2, 1, "select NAME from TB_PLAN where LCODE = '03'"),
         {"งบลงทุนแก้ไข", "งบลงทุนแก้ไขอีก", "งบลงทุนใหม่"},
         {"งบลงทุนแก้ไข", "งบลงทุนแก้ไขอีก", "งบลงทุนใหม่"}},
        {registers("salary bands", 3, 1, 2, "select R1START from TB_PATHRATE where RCODE = '002'"),
         {"12,500", "12600.5", "๑๒๗๐๐"},
         {"12500.00", "12600.50", "12700.00"}},
        {registers("positions", 4, 1, 1, "select NAME from TB_POSITION where PCODE = '002'"),
         {"ครูชำนาญการ", "ครูชำนาญการพิเศษ", "ครูเชี่ยวชาญ"},
         {"ครูชำนาญการ", "ครูชำนาญการพิเศษ", "ครูเชี่ยวชาญ"}},
        {registers("salary table", 5, 1, 1, "select RATE1 from TB_RATE where RATE1 > 15400"),
         {"15,600", "15700.25", "15800"},
         {"15600.00", "15700.25", "15800.00"}},
        {debtList(), {"700", "650.50", "1,000"}, {"700.00", "650.50", "1000.00"}},
        {ktbList(), {"1,500.00", "1500.25", "99"}, {"1,500.00", "1,500.25", "99.00"}},
    };
    for (const Case &c : cases) {
        for (const Way way : {Way::OwnButton, Way::Escape, Way::TitleBar}) {
            const int i = static_cast<int>(way);
            SCOPED_TRACE(std::string(c.grid.name) + ", " + wayName(way));
            inWindow(c.grid, [&](QWidget *window, QAbstractItemView *grid) {
                QLineEdit *editor = openCell(grid, c.grid.row, c.grid.column);
                ASSERT_NE(editor, nullptr) << "no editor in the cell";
                typeInto(editor, u(c.typed[i]));
                closeBy(window, way, c.grid.closeButton);
                EXPECT_FALSE(window->isVisible());
            });
            EXPECT_EQ(c.grid.stored(), u(c.stored[i]));
            // Nothing is left pending in memory for a later close to store.
            for (db::Dataset *ds : {&DatFrm->DisTbl, &DatFrm->SchTbl, &DatFrm->PlaTbl, &DatFrm->PatTbl,
                                    &DatFrm->PosTbl, &DatFrm->RatTbl, &DatFrm->SavTbl})
                EXPECT_FALSE(ds->isOpen() && ds->isEditing()) << ds->updateTable().toStdString();
        }
    }
}

TEST_F(TypedCells, ARefusedValueKeepsTheWindowOpenNamingTheCellAndItsLimit)
{
    struct Case
    {
        Grid grid;
        const char *refused;
        const char *message;
        // The cell still open with what was typed (refused by the grid), or
        // the row holding it, in edit, after the engine refused it.
        bool cellOpen;
        const char *corrected;
        const char *stored;
    };
    const Case cases[] = {
        {registers("unit code", 0, 3, 0, "select count(*) from TB_DISTRICT where DCODE = '05'"), "123",
         "ข้อมูลในช่อง \"รหัสหน่วย\" แถวที่ 4 ยาวเกิน 2 ตัวอักษร ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง",
         false, "05", "1"},
        {registers("band amount", 3, 1, 2, "select R1START from TB_PATHRATE where RCODE = '002'"), "12x",
         "ข้อมูลในช่อง \"ตั้งแต่\" แถวที่ 2 ต้องเป็นตัวเลขไม่เกิน 9,999,999,999,999.99 ทศนิยมไม่เกิน 2 ตำแหน่ง "
         "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง",
         true, "12,500", "12500.00"},
        {debtList(), "700000000",
         "ข้อมูลในช่อง \"ยอดหักได้\" แถวที่ 2 ต้องเป็นตัวเลขไม่เกิน 99,999,999.99 ทศนิยมไม่เกิน 2 ตำแหน่ง "
         "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง",
         true, "700", "700.00"},
    };
    for (const Case &c : cases) {
        eachWayRefused(c.grid, c.refused, c.stored,
                       [&](QWidget *window, QAbstractItemView *grid, QLineEdit *editor, const QString &before, Way way) {
                QString told;
                modal::answerBox(&told);
                closeBy(window, way, c.grid.closeButton);
                EXPECT_TRUE(window->isVisible()) << "closed past a refused value";
                EXPECT_EQ(told, u(c.message));
                EXPECT_EQ(c.grid.stored(), before);
                // A picture of the window as the officer sees it then, for a look
                // (PAYMORA_SAMPLE_OUT=<folder>).
                if (const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !out.isEmpty())
                    window->grab().save(QDir(out).filePath(u("refused-%1-%2.png")
                                                               .arg(QString::fromLatin1(c.grid.name))
                                                               .arg(static_cast<int>(way))));
                if (c.cellOpen) {
                    editor = qobject_cast<QLineEdit *>(
                        grid->indexWidget(grid->model()->index(c.grid.row, c.grid.column)));
                    ASSERT_NE(editor, nullptr) << "the refused cell is not open";
                    EXPECT_EQ(editor->text(), u(c.refused));
                } else {
                    EXPECT_EQ(grid->model()->index(c.grid.row, c.grid.column).data().toString(), u(c.refused));
                    editor = openCell(grid, c.grid.row, c.grid.column);
                    ASSERT_NE(editor, nullptr);
                }
                // Corrected, the same way of closing stores it.
                typeInto(editor, u(c.corrected));
                closeBy(window, way, c.grid.closeButton);
                EXPECT_FALSE(window->isVisible());
            });
    }
}

// Another tab chosen while a refused number is still in its editor: the
// refusal is told over the tab of the cell, which stays in front with the cell
// open as typed; corrected, the tab changes and the value is stored.
TEST_F(TypedCells, ACellRefusedAsItsTabIsLeftIsToldOverItsOwnTab)
{
    const Grid bands = registers("salary bands", 3, 1, 2, "select R1START from TB_PATHRATE where RCODE = '002'");
    inWindow(bands, [&](QWidget *window, QAbstractItemView *grid) {
        auto *page = window->findChild<QTabWidget *>(u("Page"));
        QLineEdit *editor = openCell(grid, 1, 2);
        ASSERT_NE(editor, nullptr);
        typeInto(editor, u("12x"));
        QString told;
        int tabWhenTold = -1;
        int boxesUp = 0;
        modal::onNext(
            [&](QWidget *w) {
                told = qobject_cast<QMessageBox *>(w)->text();
                tabWhenTold = page->currentIndex();
                // Showing the box takes the focus off the cell: the refusal
                // must not be told a second time over the first.
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                        ++boxesUp;
                        box->button(QMessageBox::Ok)->click();
                    }
            },
            modal::isMessageBox);
        page->setCurrentIndex(4);
        QApplication::processEvents();
        EXPECT_EQ(told, u("ข้อมูลในช่อง \"ตั้งแต่\" แถวที่ 2 ต้องเป็นตัวเลขไม่เกิน 9,999,999,999,999.99 "
                          "ทศนิยมไม่เกิน 2 ตำแหน่ง ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        EXPECT_EQ(tabWhenTold, 3);
        EXPECT_EQ(boxesUp, 1);
        EXPECT_EQ(page->currentIndex(), 3);
        editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(1, 2)));
        ASSERT_NE(editor, nullptr) << "the refused cell is not open";
        EXPECT_EQ(editor->text(), u("12x"));

        typeInto(editor, u("12,500"));
        page->setCurrentIndex(4);
        EXPECT_EQ(page->currentIndex(), 4);
        EXPECT_EQ(bands.stored(), u("12500.00"));
        closeBy(window, Way::TitleBar, bands.closeButton);
    });
}

// A desktop ending its session asks every window to close, and asks again
// while the first close is still telling the officer why a cell was refused.
// The window stays with its cell under the box (the second close waits for the
// officer or is turned away), nothing is stored and nothing is freed from under
// the commit that is telling; once the box is answered the cell is open as
// typed, and the corrected value is stored by the next close.
TEST_F(TypedCells, ACloseAskedWhileARefusalIsToldLeavesTheWindowWithItsCell)
{
    struct Case
    {
        Grid grid;
        const char *refused;
        const char *corrected;
        const char *stored;
    };
    const Case cases[] = {
        {registers("band amount", 3, 1, 2, "select R1START from TB_PATHRATE where RCODE = '002'"), "12x", "12,500",
         "12500.00"},
        {debtList(), "700000000", "700", "700.00"},
    };
    for (const Case &c : cases) {
        eachWayRefused(c.grid, c.refused, c.stored,
                       [&](QWidget *window, QAbstractItemView *grid, QLineEdit *editor, const QString &before, Way way) {
                QPointer<QWidget> shown(window);
                bool boxAnswered = false;
                bool upUnderTheBox = false;
                bool cellUnderTheBox = false;
                int boxesUp = 0;
                modal::onNext(
                    [&](QWidget *w) {
                        auto *box = qobject_cast<QMessageBox *>(w);
                        // Asked again, as the desktop does, and the box's loop
                        // left to run what that close posted.
                        shown->close();
                        QApplication::processEvents();
                        QApplication::processEvents();
                        upUnderTheBox = shown && shown->isVisible();
                        cellUnderTheBox = shown && OpenCellEditor(grid) != nullptr;
                        for (QWidget *top : QApplication::topLevelWidgets())
                            if (qobject_cast<QMessageBox *>(top) && top->isVisible())
                                ++boxesUp;
                        boxAnswered = true;
                        box->button(QMessageBox::Ok)->click();
                    },
                    modal::isMessageBox);
                closeBy(window, way, c.grid.closeButton);
                ASSERT_TRUE(boxAnswered) << "the refusal was not told";
                ASSERT_TRUE(shown) << "the window was destroyed";
                EXPECT_TRUE(upUnderTheBox) << "the window went from under its box";
                EXPECT_TRUE(cellUnderTheBox) << "the cell was closed under the box";
                EXPECT_EQ(boxesUp, 1) << "the refusal was told more than once";
                EXPECT_TRUE(window->isVisible()) << "closed past a refused value";
                EXPECT_EQ(c.grid.stored(), before);
                editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(c.grid.row, c.grid.column)));
                ASSERT_NE(editor, nullptr) << "the refused cell is not open";
                EXPECT_EQ(editor->text(), u(c.refused));

                typeInto(editor, u(c.corrected));
                closeBy(window, way, c.grid.closeButton);
                EXPECT_FALSE(window->isVisible());
            });
    }
}

// The KTB Online list's ways out are its cancel: "ยกเลิก", Esc and the title
// bar's x leave the window with a refused cell open, telling nothing and
// keeping what the row held; Esc inside the cell first gives the row's value
// back and leaves the window open.
TEST_F(TypedCells, TheKtbListsCancelLeavesARefusedCellBehind)
{
    const Grid grid = ktbList();
    eachWayRefused(grid, "1,500.125", "1.00",
                   [&](QWidget *window, QAbstractItemView *view, QLineEdit *editor, const QString &before, Way way) {
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(OpenCellEditor(view), nullptr);
        EXPECT_EQ(grid.stored(), before);
        editor = typeIntoCell(view, grid, "1,500.125");
        ASSERT_NE(editor, nullptr);
        QStringList told;
        const auto watch = std::make_unique<QTimer>();
        watch->setInterval(2);
        QObject::connect(watch.get(), &QTimer::timeout, [&told] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                told << box->text();
                box->close();
            }
        });
        watch->start();
        closeBy(window, way, grid.closeButton);
        EXPECT_FALSE(window->isVisible()) << "a refused cell held the window";
        EXPECT_TRUE(told.isEmpty()) << told.join(u("\n")).toStdString();
    });
}

} // namespace
