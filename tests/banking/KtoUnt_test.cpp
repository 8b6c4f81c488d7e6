// The KTB Online list window offscreen, on a real database, with an officer
// answering its questions and dialogs.

#include "banking/KtoRowsModel.h"
#include "banking/gui/KtoUnt.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"

#include "BankWindowSupport.h"
#include "KtoTestSupport.h"
#include "support/KeyTyping.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace ktotest;
using banktest::Person;
using banktest::golden;
using banktest::readFile;
using banktest::folderEntries;

// The tests work the window through its menu actions, buttons, grid cells and hooks, while a
// scripted officer supplies file names and answers and notes in officer.seen what the window
// showed, in order. Comparing that whole list proves both what was said and what was not asked.
// goldenList() fills rows and controls directly for tests that need no running window; execute()
// runs the window's own loop and does the checks inside it. Results are read from the grid model,
// the total labels, the files in the test folder and the database.
class KtoWindowTest : public banktest::BankWindowTest<TKtoFrm>
{
protected:
    // A fatal failure in the base SetUp ends only that function, so it is tested here before the
    // window is touched. The clock is fixed at 1 February 2568, which is 2025 less the 543 years
    // between the calendars, because dates and proposed file names are compared literally.
    void SetUp() override
    {
        BankWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        CfgCompany = u("สพป.ทดสอบ");
        window->Today = [] { return banktest::dateBE(2568, 2, 1); };
    }
    // The print handler is static and outlives the window. The printing test's handler holds a
    // reference to a local variable, so it has to be gone before another test could call it.
    void TearDown() override
    {
        TKtoFrm::SetPrintHandler({});
        BankWindowTest::TearDown();
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value; an action
    // that is not found is reported by name and comes back as null.
    QAction *action(const char *name) const
    {
        QAction *a = window->findChild<QAction *>(u(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    // The number of rows comes first, then the sum of their amounts, both as the labels print
    // them.
    QStringList totals() const { return {label("Label2"), label("Label4")}; }
    QStringList names() const
    {
        QStringList n;
        for (const TransferRow &r : window->Rows().rows())
            n << r[KtoName];
        return n;
    }

    // The window's controls as they are on opening with the golden rows.
    void goldenList()
    {
        window->Rows().setRows(goldenRows());
        // Rows set straight into the model are followed by an explicit recount, so that the labels
        // and the enabled state of the buttons match them.
        window->UpdateTransferTotals();
        edit("Edit1")->setText(u("123-4-56789-0"));
        edit("Edit2")->setText(u("เงินใน งบปม.สพป.ทดสอบ"));
        child<TPlioDateTimePicker>("Date1")->SetDate(banktest::dateBE(2568, 2, 1));
        child<QComboBox>("ComboBox1")->setCurrentIndex(0);
    }

    // Runs Execute(keepRows) with during() called while the window is up.
    void execute(int keepRows, const std::function<void()> &during = {})
    {
        // Execute does not return until the window closes, so the checks are queued beforehand and
        // run from its event loop.
        QTimer::singleShot(0, window.get(), [this, during] {
            if (during)
                during();
            // An ASSERT that fails in during() leaves only that function, so this close is still
            // reached and Execute returns.
            window->close();
        });
        window->Execute(keepRows);
    }

    // Gives -1 when no cell is current, which lets a test clear the selection first and then see
    // that a refusal set it.
    int currentRow() const { return window->SGrid()->currentIndex().row(); }
};

TEST_F(KtoWindowTest, OpeningEmptiesOrKeepsTheRowsAndGivesThePersonListBack)
{
    EXPECT_EQ(window->windowTitle(), u("เตรียมข้อมูล KTB Online"));
    add({"นาย", "ก หนึ่ง", "1111111111", "100", "3100100000011"});
    const std::int64_t second = add({"นาย", "ข สอง", "2222222222", "200", "3100100000022"});
    add({"นาย", "ค สาม", "3333333333", "300", "3100100000033"});
    // The print window's filter binds its scope's values.
    ReportScope scope;
    scope.selected = true;
    scope.unit = u("01..หน่วย");
    scope.allSubUnits = true;
    scope.allPlans = true;
    // The filter binds values as parameters, so giving the list back means restoring statement and
    // parameters together.
    ApplyReportFilter(module->SalTbl, scope);
    db::Dataset &persons = module->SalTbl;
    persons.setSortedFields(u("NAME DESC"));
    // The second of three persons is in the middle in either sort direction, so merely reopening
    // the list at its first or last record would not pass for a restored position.
    ASSERT_TRUE(persons.locate(u("ID"), db::Value(second)));
    const QString sql = persons.sql();
    const db::Params params = persons.params();
    // With no parameters bound, the later comparison would pass without showing anything.
    ASSERT_FALSE(params.empty());

    module->Config().WriteString(u("Universal"), u("Descript"), u("เงินเดือนครู"));
    window->Rows().setRows(goldenRows());
    bool emptied = false, closed = false;
    // An argument of 0 empties the rows. The flags are set while the window is up and tested after
    // it has closed, when the person list must be back.
    execute(0, [&] {
        emptied = window->Rows().rowCount() == 0 && label("Label2") == u("0");
        closed = !persons.isOpen();
        EXPECT_EQ(edit("Edit1")->text(), u("123-4-56789-0"));
        EXPECT_EQ(edit("Edit2")->text(), u("เงินเดือนครู"));
        EXPECT_EQ(child<TPlioDateTimePicker>("Date1")->Date(), banktest::dateBE(2568, 2, 1));
        EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), u("รายการโอนเงินเดือน"));
        EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 12);
        EXPECT_FALSE(window->ContactsEdited);
        // Put back so that the second opening has rows it can keep.
        window->Rows().setRows(goldenRows());
    });
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(closed) << "the person list is put aside while the window runs its own queries";
    EXPECT_EQ(persons.sql(), sql);
    EXPECT_EQ(persons.params(), params);
    EXPECT_EQ(persons.sortedFields(), u("NAME DESC"));
    EXPECT_TRUE(persons.isOpen());
    EXPECT_EQ(persons.field(u("ID")).asInteger(), second);
    EXPECT_FALSE(persons.controlsDisabled());

    // The column inquiry's rows stay; the description falls back to the office.
    module->Config().WriteString(u("Universal"), u("Descript"), QString());
    // The description is removed from the table as well as blanked in the configuration. The
    // window then builds it from a fixed beginning and CfgCompany, which SetUp has set.
    conn().execute(u("delete from TB_CONFIG where SECTOR = 'Universal'"));
    bool kept = false;
    execute(9, [&] {
        // The totals are computed on opening for the rows that were kept: 12,345.67 + 1.00 =
        // 12,346.67.
        kept = window->Rows().rowCount() == 2 && totals() == QStringList({u("2"), u("12,346.67")});
        EXPECT_EQ(edit("Edit2")->text(), u("เงินใน งบปม.สพป.ทดสอบ"));
    });
    EXPECT_TRUE(kept);
    EXPECT_EQ(persons.field(u("ID")).asInteger(), second);
}

TEST_F(KtoWindowTest, TheKtbOnlineFileFromTheMenuMatchesTheGoldenFile)
{
    goldenList();
    // This is the path the officer gives when the save dialog comes up.
    officer.file = out.file(u("01022025.txt"));
    action("MenuItem6")->trigger();
    EXPECT_EQ(readFile(officer.file), golden("01022025.txt"));
    EXPECT_EQ(officer.seen, QStringList({u("file: Save to Text file"),
                                         u("message: เขียนข้อมูลลงไฟล์ \"") + officer.file + u("\" เสร็จแล้ว")}));
    // The proposed name is day, month and Common Era year of the transfer date: 1 February 2568
    // gives 01022025.
    EXPECT_TRUE(officer.proposed.endsWith(u("/01022025.txt"))) << officer.proposed.toStdString();
    EXPECT_EQ(officer.suffix, u("txt"));
    EXPECT_EQ(officer.filters, QStringList({u("Text File(s). (*.txt)"), u("All File(s). (*.*)")}));
    // The finished file is the sole entry, so writing it left no temporary file behind.
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("01022025.txt")});
}

// The bank, account and citizen ID cells are typed as the officer types them:
// Thai digits are the same code, kept in Arabic digits, and the file carries
// them; a code that is none is refused naming the cell, which keeps what it
// held.
TEST_F(KtoWindowTest, TypedCodesAreKeptAsReadAndTheFileCarriesThem)
{
    goldenList();
    QTableView *grid = window->SGrid();
    // Goes the officer's way, from opening the cell to typing and pressing Return, so the editor
    // and its reading take part, which a direct setData would bypass. The events are processed
    // afterwards so that what the grid queued on Return has happened before the caller looks.
    const auto typeIntoCell = [&](int column, const char *text) {
        const QModelIndex cell = window->Rows().index(1, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
        EXPECT_NE(editor, nullptr) << column;
        if (!editor)
            return;
        testsupport::typeKeys(editor, u(text));
        testsupport::pressKey(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    // The first three have too few digits: 1 of 3, 5 of 10 and 12 of 13. The last has 13
    // characters, so its length is right and it is the letter at the end that is refused.
    const struct
    {
        int column;
        const char *typed;
        const char *refusal;
    } refused[] = {
        {KtoBank, "6", "ธนาคาร \"6\" ต้องมี 3 หลัก"},
        {KtoAccount, "12345", "เลขบัญชี \"12345\" ต้องมี 10 หลัก"},
        {KtoPid, "310050012346", "เลขประชาชน \"310050012346\" ต้องมี 13 หลัก"},
        {KtoPid, "๓๑๐๐๕๐๐๑๒๓๔๖x", "เลขประชาชน \"๓๑๐๐๕๐๐๑๒๓๔๖x\" ต้องเป็นตัวเลขเท่านั้น"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        officer.seen.clear();
        // A copy, taken before typing, to show that the refused text did not reach the model.
        const QString before = window->Rows().rows()[1][static_cast<std::size_t>(r.column)];
        typeIntoCell(r.column, r.typed);
        // The message joins the column's title, the row counted from one (index 1 is row 2), the
        // reason and the request to correct it.
        EXPECT_EQ(officer.seen, QStringList{u("error: ข้อมูลในช่อง \"")
                                            + QString::fromUtf8(KtoColumnLookOf(r.column).title) + u("\" แถวที่ 2 ")
                                            + u(r.refusal) + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")});
        EXPECT_EQ(window->Rows().rows()[1][static_cast<std::size_t>(r.column)], before);
        // The cell is open again as typed; Esc lets the refused text go.
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(window->Rows().index(1, r.column)));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), u(r.typed));
        // Without Esc the refused cell would still be open when the next round tries to edit
        // another one.
        testsupport::pressKey(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    // These are the golden row's own values in Thai digits, the citizen ID also with dashes. Once
    // read they equal the golden row again, which is why the export below can be compared with the
    // same golden file.
    typeIntoCell(KtoBank, "๐๐๖");
    typeIntoCell(KtoAccount, "๙๘๗๖๕๔๓๒๑๐");
    typeIntoCell(KtoPid, "๓-๑๐๐๕-๐๐๑๒๓-๔๖-๔");
    const TransferRow &typed = window->Rows().rows()[1];
    EXPECT_EQ(typed[KtoBank], u("006"));
    EXPECT_EQ(typed[KtoAccount], u("9876543210"));
    EXPECT_EQ(typed[KtoPid], u("3100500123464"));

    officer.seen.clear();
    officer.file = out.file(u("01022025.txt"));
    action("MenuItem6")->trigger();
    EXPECT_EQ(readFile(officer.file), golden("01022025.txt"));
}

TEST_F(KtoWindowTest, ARefusedRowIsSelectedAndNoFileIsWritten)
{
    goldenList();
    // 0.99 is refused, whereas the 1.00 of the golden row is accepted. The sum follows the edit at
    // once: 12,345.67 + 0.99 = 12,346.66.
    window->Rows().setData(window->Rows().index(1, KtoAmount), u("0.99"));
    EXPECT_EQ(totals(), QStringList({u("2"), u("12,346.66")})) << "an edit recounts";
    // The selection starts on the good row, so finding row 1 current afterwards shows that the
    // refusal moved it.
    window->SGrid()->setCurrentIndex(window->Rows().index(0, 0));
    officer.file = out.file(u("01022025.txt"));
    action("MenuItem6")->trigger();
    // The second entry is read because the save dialog comes first: the amount is refused after a
    // path was chosen, and still no file appears.
    EXPECT_EQ(officer.seen.value(1), u("error: ตรวจพบ \"นางสาวมาลี ศรีสุข\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า"));
    EXPECT_EQ(currentRow(), 1);
    EXPECT_TRUE(folderEntries(out.path()).isEmpty());

    officer.seen.clear();
    window->Rows().setData(window->Rows().index(1, KtoAmount), u("1.00"));
    // The amount is valid again, so the five-digit account is the one thing left to refuse.
    edit("Edit1")->setText(u("12345"));
    action("MenuItem6")->trigger();
    // Refused by the box's reading, before the file is asked for.
    EXPECT_EQ(officer.seen, QStringList{u("error: ข้อมูลในช่อง \"โอนจากบัญชีเลขที่\" เลขบัญชี \"12345\" ต้องมี 10 หลัก "
                                           "ไม่สามารถสร้างแฟ้มได้ กรุณาแก้ไขแล้วสร้างแฟ้มอีกครั้ง")});
    EXPECT_TRUE(folderEntries(out.path()).isEmpty());
}

TEST_F(KtoWindowTest, PostTrfFromTheListMatchesTheGoldenFileAndRefusesBadRows)
{
    // An empty list says so before anything is asked.
    action("MenuItem10")->trigger();
    EXPECT_EQ(officer.seen, QStringList{u("error: ยังไม่มีรายการสำหรับการโอนเงิน")});

    goldenList();
    CfgBankName = u("สพป.ทดสอบ");
    officer.seen.clear();
    officer.file = out.file(u("POST.TRF"));
    action("MenuItem10")->trigger();
    // No answer was queued, and the officer then agrees; the question comes before the file
    // dialog.
    EXPECT_EQ(officer.seen, QStringList({u("question: ต้องการสร้างรายการโอนเงินใช่หรือไม่ ?"), u("file: Save to BRPOST"),
                                         u("message: สร้างแฟ้มข้อมูลเสร็จแล้ว")}));
    EXPECT_EQ(readFile(officer.file), golden("POST_LIST.TRF"));

    const struct
    {
        int row;
        int column;
        const char *value;
    } bad[] = {{1, KtoAmount, "0"}, {0, KtoAmount, "-1.00"}, {0, KtoBank, "014"}};
    // The golden rows are set anew in each round, so a round has exactly one bad cell. 014 has the
    // three digits a bank code needs, so it is this export that turns it down.
    for (const auto &b : bad) {
        goldenList();
        window->Rows().setData(window->Rows().index(b.row, b.column), u(b.value));
        // With nothing selected, the row found current afterwards can only come from the refusal.
        window->SGrid()->setCurrentIndex(QModelIndex());
        officer.seen.clear();
        // There is a yes for the export's own question and another in case replacing the earlier
        // file is asked about.
        officer.answers = {true, true};
        action("MenuItem10")->trigger();
        EXPECT_TRUE(officer.seen.constLast().startsWith(u("error: "))) << b.value;
        EXPECT_EQ(currentRow(), b.row) << b.value;
        EXPECT_EQ(readFile(officer.file), golden("POST_LIST.TRF")) << "the earlier file stays";
    }
}

// Persons added from the records whose stored account or citizen ID the
// bank's files cannot carry: each file of the list names every such row in
// one message before it asks anything (its question, its save dialog), puts
// the officer on the first of them, and writes nothing; the good rows around
// them change nothing.
TEST_F(KtoWindowTest, EveryRowAFileCannotPayIsNamedAtOnceBeforeItAsks)
{
    add({"นาย", "ก ดี", "1112333334", "100", "3100500123456"});
    add({"นาย", "ข บัญชีสั้น", "12345", "200", "3100500123464"});
    add({"นาย", "ค ดี", "9876543210", "300", "3100500123472"});
    add({"นาย", "ง สิบสองหลัก", "5555555555", "400", "310050012348"});
    add({"นาย", "จ ไม่มีบัญชี", "", "500", "3100500123499"});
    // The hook takes the place of the choice dialog: 0 adds the persons with money to transfer,
    // and true means the officer confirmed. All five qualify, and their names sort in the order
    // added, which gives the row numbers 2, 4 and 5 in the messages.
    window->ChooseAddEverybody = [](int &c) {
        c = 0;
        return true;
    };
    const QString shortAccount =
        u("เลขประชาชน 3100500123464 นายข บัญชีสั้น รายการที่ 2 ช่อง \"เลขบัญชี\" เลขบัญชี \"12345\" ต้องมี 10 หลัก\n");
    // An ID of twelve digits blocks the KTB Online file and the Excel list but not POST.TRF, whose
    // expected lines below leave it out.
    const QString twelve = u("เลขประชาชน 310050012348 นายง สิบสองหลัก รายการที่ 4 ช่อง \"เลขประชาชน\" "
                             "เลขประชาชน \"310050012348\" ต้องมี 13 หลัก\n");
    const QString noAccount =
        u("เลขประชาชน 3100500123499 นายจ ไม่มีบัญชี รายการที่ 5 ช่อง \"เลขบัญชี\" ยังไม่ได้ระบุเลขบัญชี\n");
    const struct
    {
        const char *item;
        QString lines;
        const char *file;
    } files[] = {
        {"MenuItem6", shortAccount + twelve + noAccount, "KTB Online"},
        {"MenuItem10", shortAccount + noAccount, "POST.TRF"},
        {"MenuItem5", shortAccount + twelve + noAccount, "MS Excel"},
    };
    execute(0, [&] {
        action("MenuItem2")->trigger();
        // The row numbers in the expected messages hold only if all five persons were added, so
        // the rest is not tried otherwise.
        ASSERT_EQ(window->Rows().rowCount(), 5);
        edit("Edit1")->setText(u("123-4-56789-0"));
        for (const auto &f : files) {
            SCOPED_TRACE(f.item);
            // The last row is itself one of the bad ones, so ending on row 1 shows that the first
            // bad row is chosen, not merely that some bad row is current.
            window->SGrid()->setCurrentIndex(window->Rows().index(4, 0));
            officer.seen.clear();
            officer.file = out.file(u("list.out"));
            action(f.item)->trigger();
            // One error is the whole record of the action: neither a question nor a save dialog
            // came before it.
            EXPECT_EQ(officer.seen, QStringList{u("error: ") + f.lines + u("ไม่สามารถสร้างแฟ้ม ") + u(f.file)
                                                + u(" ได้ โปรดกลับไปแก้ไขก่อน")});
            EXPECT_EQ(currentRow(), 1) << "the officer is put on the first row to fix";
            EXPECT_TRUE(folderEntries(out.path()).isEmpty());
        }
    });
}

TEST_F(KtoWindowTest, AddingBySearchAndEverybody)
{
    const std::int64_t zero = add({"นาย", "ศูนย์ บาท", "1111111111", "0", "3100100000011"});
    // 100 less 300 leaves -200.00, a negative amount that the search accepts although it turns
    // away a person with exactly zero.
    const std::int64_t negative = add({"นาย", "ติด ลบ", "2222222222", "100", "3100100000022", 0, 0, "300"});
    add({"นาง", "สำรอง ภาษี", "3333333333", "500", "3100100000033", 1});
    add({"นาง", "งด จ่าย", "4444444444", "600", "3100100000044", 0, 1});
    add({"นาย", "มี เงิน", "5555555555", "700", "3100100000055"});
    std::int64_t searched = zero;
    // The hook reads the variable by reference, so assigning another ID changes whom the next
    // search finds.
    window->SearchPerson = [&searched](std::int64_t &id) {
        id = searched;
        return true;
    };
    int choice = 0;
    window->ChooseAddEverybody = [&choice](int &c) {
        c = choice;
        return true;
    };
    execute(0, [&] {
        action("MenuItem1")->trigger();
        EXPECT_EQ(officer.seen, QStringList{u("error: เลขประชาชน 3100100000011 ศูนย์ บาท ไม่มีเงินเหลือโอน")});
        EXPECT_EQ(window->Rows().rowCount(), 0);
        searched = negative;
        action("MenuItem1")->trigger();
        action("MenuItem1")->trigger();
        // A second row of one person would pay him twice.
        EXPECT_EQ(names(), QStringList{u("นายติด ลบ")});
        EXPECT_EQ(officer.seen.last(), u("error: เลขประชาชน 3100100000022 ติด ลบ อยู่ในรายการโอนแล้ว ไม่ได้เพิ่มซ้ำ"));
        EXPECT_EQ(totals(), QStringList({u("1"), u("-200.00")}));

        action("MenuItem2")->trigger();
        // The person already listed is not repeated, the zero is left out under choice 0, and the
        // two flagged persons stay out although they have money.
        EXPECT_EQ(names().mid(1), QStringList{u("นายมี เงิน")});
        // Choice 1 also takes persons without money to transfer, so the zero row is the one left
        // to add. The sum becomes -200 + 700 + 0 = 500.00.
        choice = 1;
        action("MenuItem2")->trigger();
        EXPECT_EQ(names().mid(2), QStringList{u("นายศูนย์ บาท")});
        EXPECT_EQ(totals(), QStringList({u("3"), u("500.00")}));
        // The person list is still closed after searching and adding, just as it was put aside on
        // opening.
        EXPECT_FALSE(module->SalTbl.isOpen());
    });
}

// "เพิ่มหมดทุกคน" clicked twice on the window's own button and menu adds each
// person once: the KTB Online file then pays each of them once.  A row the
// list holds without its person's ID (read from an older list file) keeps
// its person out as well, by his citizen ID.
TEST_F(KtoWindowTest, AddingEverybodyTwiceWritesEachPersonOnce)
{
    const std::int64_t first = add({"นาย", "ก หนึ่ง", "1111111111", "100", "3100100000011"});
    add({"นาง", "ข สอง", "2222222222", "200", "3100100000022"});
    add({"นาย", "ค สาม", "3333333333", "300", "3100100000033"});
    officer.file = out.file(u("01022025.txt"));
    // Real clicks on the button and on the item inside its popup test the whole way from mouse to
    // action, which trigger() would skip. The popup has to be visible before its item's position
    // is of any use.
    const auto addEverybody = [this] {
        QTest::mouseClick(button("SpeedButton4"), Qt::LeftButton);
        auto *menu = window->findChild<QMenu *>(u("APop"));
        ASSERT_TRUE(menu && menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action("MenuItem2")).center());
    };
    execute(0, [&] {
        // This row has no person ID, and its citizen ID carries dashes. It matches the first
        // person only when the digits are compared.
        window->Rows().append({row("006", "1111111111", "ก จากแฟ้มเก่า", "100.00", "3-1001-00000-01-1")});
        addEverybody();
        addEverybody();
        EXPECT_EQ(names(), QStringList({u("ก จากแฟ้มเก่า"), u("นางข สอง"), u("นายค สาม")}));
        // With the old row gone nothing keeps its person out any more, so he is added once, now at
        // the end of the list.
        window->Rows().removeAt(0);
        addEverybody();
        addEverybody();
        EXPECT_EQ(names(), QStringList({u("นางข สอง"), u("นายค สาม"), u("นายก หนึ่ง")}));
        edit("Edit1")->setText(u("1234567890"));
        QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton);
        auto *menu = window->findChild<QMenu *>(u("SPop"));
        ASSERT_TRUE(menu && menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action("MenuItem6")).center());
    });
    // The choice is asked on each of the four clicks, including those that find nobody left to
    // add.
    EXPECT_EQ(officer.seen.count(u("choose: เพิ่มข้อมูลทุกคน")), 4);
    // The header counts three transfers and each citizen ID has one detail.
    const QList<QByteArray> lines = banktest::records(readFile(officer.file));
    // One header and three details. The header carries the count in the seven characters from
    // offset 12, and a detail has its citizen ID in the thirteen from offset 292.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].mid(12, 7), QByteArray("0000003"));
    for (const char *pid : {"3100100000011", "3100100000022", "3100100000033"}) {
        int details = 0;
        for (const QByteArray &line : lines.mid(1))
            details += line.mid(292, 13) == pid;
        EXPECT_EQ(details, 1) << pid;
    }
    // The row added from the records carries the person's ID, unlike the one from the old file
    // that it replaced.
    EXPECT_EQ(window->Rows().rows()[2][KtoCode], QString::number(first));
}

TEST_F(KtoWindowTest, DeletingOneRowOrEveryRow)
{
    goldenList();
    window->SGrid()->setCurrentIndex(window->Rows().index(0, 2));
    // Opening the delete menu puts the current row's name into its caption. The popup is hidden at
    // once because the test triggers the action itself.
    window->SpeedButton6Click();
    window->DPop()->hide();
    EXPECT_EQ(action("MenuItem3")->text(), u("ลบ \"นายสมชาย ใจดี\""));
    // The first request is declined and must leave both rows; the second is confirmed and removes
    // one.
    officer.answers = {false, true};
    action("MenuItem3")->trigger();
    EXPECT_EQ(window->Rows().rowCount(), 2);
    action("MenuItem3")->trigger();
    EXPECT_EQ(officer.seen, QStringList({u("question: ต้องการลบ \"นายสมชาย ใจดี\" ใช่หรือไม่ ?"),
                                         u("question: ต้องการลบ \"นายสมชาย ใจดี\" ใช่หรือไม่ ?")}));
    EXPECT_EQ(names(), QStringList{u("นางสาวมาลี ศรีสุข")});
    EXPECT_EQ(totals(), QStringList({u("1"), u("1.00")}));

    action("MenuItem4")->trigger();
    // The queued answers are used up, so the officer agrees to emptying the list.
    EXPECT_EQ(officer.seen.constLast(), u("question: ต้องการยกเลิกรายการที่เพิ่มไว้ทั้งหมดใช่หรือไม่ ?"));
    EXPECT_EQ(window->Rows().rowCount(), 0);
    EXPECT_EQ(totals(), QStringList({u("0"), u("0.00")}));
    // With the list empty only reading a list and POST.TRF stay available.
    EXPECT_FALSE(button("SpeedButton6")->isEnabled());
    EXPECT_FALSE(button("SpeedButton2")->isEnabled());
    for (const char *name : {"MenuItem5", "MenuItem6", "MenuItem9"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    // POST.TRF can be chosen on an empty list because it reports the missing rows itself; the two
    // ways of adding persons are needed to fill the list again.
    for (const char *name : {"MenuItem8", "MenuItem10", "MenuItem1", "MenuItem2"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
}

TEST_F(KtoWindowTest, AListSavedToDiskReadsBackAndACellRefusesABar)
{
    goldenList();
    // Both reference columns, empty in the golden rows, are filled so that the round trip covers
    // them too.
    window->Rows().setData(window->Rows().index(0, KtoDdaRef), u("DDA-1"));
    window->Rows().setData(window->Rows().index(1, KtoReference), u("อ้างอิง"));
    // The bar parts the fields of a list file, so the model refuses it in a cell: setData returns
    // false and the officer is told.
    EXPECT_FALSE(window->Rows().setData(window->Rows().index(1, KtoName), u("มาลี|ศรีสุข")));
    EXPECT_EQ(officer.seen, QStringList{u("error: รายการที่ 2 ช่อง \"ชื่อบัญชีผู้รับเงิน\" "
                                           "ไม่สามารถใช้เครื่องหมาย \"|\" ในรายการโอนได้")});
    // The cell is open again as typed; a command waits for it until the
    // officer corrects it or lets it go with Esc.
    QApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(window->SGrid()->indexWidget(window->Rows().index(1, KtoName)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u("มาลี|ศรีสุข"));
    const QStringList refusal = officer.seen;
    officer.seen.clear();
    // The open cell is tried again before the command starts. It fails as before, so no save
    // dialog appears and the same editor stays open.
    action("MenuItem9")->trigger();
    EXPECT_EQ(officer.seen, refusal) << "told again, and the command waits";
    EXPECT_EQ(window->SGrid()->indexWidget(window->Rows().index(1, KtoName)), editor);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    QApplication::processEvents();
    EXPECT_EQ(window->SGrid()->indexWidget(window->Rows().index(1, KtoName)), nullptr);
    const TransferRows before = window->Rows().rows();

    officer.seen.clear();
    officer.file = out.file(u("list.lst"));
    action("MenuItem9")->trigger();
    EXPECT_EQ(officer.seen, QStringList({u("file: Save list file"), u("message: บันทึกรายการโอนเสร็จแล้ว")}));
    EXPECT_EQ(officer.filters, QStringList({u("List File(s). (*.lst)"), u("All File(s). (*.*)")}));
    EXPECT_EQ(officer.suffix, u("lst"));

    // Another row takes the place of the saved ones, so finding them again proves that reading
    // replaces the list and does not add to it.
    window->Rows().setRows({row("006", "1", "จะหายไป", "5")});
    officer.seen.clear();
    action("MenuItem8")->trigger();
    EXPECT_EQ(officer.seen, QStringList{u("file: Open list file")});
    EXPECT_EQ(window->Rows().rows(), before);
    // No recount was called after setRows here, so these totals come from reading the file.
    EXPECT_EQ(totals(), QStringList({u("2"), u("12,346.67")}));
}

// A list made from the records reopens whole: the accounts of older records,
// parted with blanks, come as the accounts read.  A row whose cell its reading
// would not take (a savings account left when the bank is changed to Krung
// Thai) refuses the save naming it, and the list saved before stays.
TEST_F(KtoWindowTest, AListFromTheRecordsReopensWholeOrIsNotSaved)
{
    add({"นาย", "ก เว้นวรรค", "123 4567 890", "100", "๓๑๐๐๑๐๐๐๐๐๐๑๑"});
    const std::int64_t savings = add({"นาย", "ข ออมสิน", "12 3456 7890", "200", "3100100000022"});
    // Under bank 034 the ten digits left after dropping the blanks are filled with six leading
    // zeros to the 16 of a savings account.
    conn().execute(u("update TB_SALARY set BANKCODE = '034' where ID = ?"), {db::Value(savings)});
    add({"นาย", "ค เลขไทย", "๑๒๓-๔-๕๖๗๘๙-๐", "300", "3100100000033"});
    window->ChooseAddEverybody = [](int &c) {
        c = 1;
        return true;
    };
    const QString file = out.file(u("records.lst"));
    execute(0, [&] {
        action("MenuItem2")->trigger();
        EXPECT_EQ(names(), QStringList({u("นายก เว้นวรรค"), u("นายข ออมสิน"), u("นายค เลขไทย")}));
        const TransferRows added = window->Rows().rows();
        ASSERT_EQ(added.size(), 3u);
        EXPECT_EQ(added[0][KtoAccount], u("1234567890"));
        EXPECT_EQ(added[0][KtoPid], u("3100100000011"));
        EXPECT_EQ(added[1][KtoAccount], u("0000001234567890"));
        // Thai digits become Arabic ones, but the dashes of this account stay, whereas the blanks
        // of the two others are removed.
        EXPECT_EQ(added[2][KtoAccount], u("123-4-56789-0"));

        officer.seen.clear();
        officer.file = file;
        action("MenuItem9")->trigger();
        EXPECT_EQ(officer.seen, QStringList({u("file: Save list file"), u("message: บันทึกรายการโอนเสร็จแล้ว")}));
        // The bytes are kept to compare with the file after the refused save further down.
        const QByteArray saved = readFile(file);
        window->Rows().clear();
        officer.seen.clear();
        action("MenuItem8")->trigger();
        EXPECT_EQ(officer.seen, QStringList{u("file: Open list file")});
        EXPECT_EQ(window->Rows().rows(), added);

        // The bank cell accepts 006 because it is read on its own. The account beside it still has
        // 16 digits, where 006 needs 10, and that shows only when the whole row is checked on
        // saving.
        ASSERT_TRUE(window->Rows().setData(window->Rows().index(1, KtoBank), u("006")));
        officer.seen.clear();
        action("MenuItem9")->trigger();
        // The check comes after the officer has agreed to replace the file but before anything is
        // written, so his yes does not cost him the earlier list.
        EXPECT_EQ(officer.seen, QStringList({u("file: Save list file"),
                                             u("question: records.lst already exists.\nDo you want to replace it?"),
                                             u("error: รายการที่ 2 ช่อง \"เลขบัญชี\" เลขบัญชี \"0000001234567890\" "
                                               "ต้องมี 10 หลัก บันทึกรายการโอนไม่ได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")}));
        EXPECT_EQ(readFile(file), saved);
    });
}

TEST_F(KtoWindowTest, AListFileIsReadStrictlyAndItsAmountsCheckedBeforeAnyExport)
{
    goldenList();
    // A cell holding a carriage return: nothing of the file is taken.
    officer.file = out.file(u("broken.lst"));
    ASSERT_TRUE(banktest::writeFile(officer.file, QByteArrayLiteral("006|1234567890|A|1.00\r\n\r\n"
                                                                    "006|9876543210|B\rC|2.00\r\n")));
    action("MenuItem8")->trigger();
    EXPECT_EQ(officer.seen, QStringList({u("file: Open list file"),
                                         u("error: แฟ้มรายการโอน บรรทัดที่ 3 ช่อง \"ชื่อบัญชีผู้รับเงิน\" มีอักขระควบคุม "
                                           "(เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้")}));
    // The golden rows are gone as well: after a failed read the list is empty and does not show
    // rows from before.
    EXPECT_EQ(window->Rows().rowCount(), 0);
    EXPECT_EQ(totals(), QStringList({u("0"), u("0.00")}));

    // A line of more than ten fields (a "|" written without quotes) is listed
    // by its line and not taken, never cut to ten cells that moved.
    officer.file = out.file(u("long.lst"));
    // The second line splits into 11 fields, four of them empty between 2.00 and the mobile. The
    // first has just four fields and is taken, its other cells staying empty.
    ASSERT_TRUE(banktest::writeFile(officer.file, QByteArrayLiteral("006|1234567890|A|1.00\r\n"
                                                                    "006|9876543210|B|C|2.00|||||0812345678|9\r\n")));
    officer.seen.clear();
    action("MenuItem8")->trigger();
    EXPECT_EQ(officer.seen, QStringList({u("file: Open list file"), u("list")}));
    ASSERT_EQ(officer.lists.size(), 1);
    EXPECT_EQ(officer.lists[0], QList<QStringList>({{u("2"), u("มี 11 ช่อง เกิน 10 ช่องของรายการโอน ไม่ได้อ่านรายการนี้ "
                                                             "(ช่องที่มีเครื่องหมาย \"|\" ต้องอยู่ในเครื่องหมายคำพูด)")}}));
    EXPECT_EQ(totals(), QStringList({u("1"), u("1.00")}));

    // A list written by hand with an exponent: the line is listed, not taken,
    // as its cell would not take it.
    officer.file = out.file(u("typed.lst"));
    ASSERT_TRUE(banktest::writeFile(officer.file, QByteArrayLiteral("006|1234567890|A|1.00\r\n\r\n"
                                                                    "006|9876543210|B|1e3\r\n")));
    officer.seen.clear();
    // The officer's lists add up over the test, so they are cleared to leave the one from this
    // reading.
    officer.lists.clear();
    action("MenuItem8")->trigger();
    EXPECT_EQ(officer.seen, QStringList({u("file: Open list file"), u("list")}));
    ASSERT_EQ(officer.lists.size(), 1);
    EXPECT_EQ(officer.lists[0], QList<QStringList>({{u("3"), u("\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง ไม่ได้อ่านรายการนี้")}}));
    ASSERT_EQ(window->Rows().rowCount(), 1) << "the blank line is no row";

    // Rows handed over by the column inquiry are checked by every export.
    window->Rows().setRows({row("006", "1234567890", "A", "1.00"), row("006", "9876543210", "B", "1e3")});
    const QString refusal = u("error: รายการที่ 2 ช่อง \"จำนวนเงิน\" \"1e3\" ไม่ใช่จำนวนเงิน "
                              "(ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)");
    for (const char *item : {"MenuItem5", "MenuItem6", "MenuItem10"}) {
        officer.file = out.file(u("export"));
        officer.seen.clear();
        // Clearing the selection in each round makes the export itself responsible for row 1 being
        // current afterwards.
        window->SGrid()->setCurrentIndex(QModelIndex());
        action(item)->trigger();
        EXPECT_EQ(officer.seen.constLast(), refusal) << item;
        EXPECT_EQ(currentRow(), 1) << item;
        EXPECT_FALSE(QFile::exists(officer.file)) << item;
    }
}

TEST_F(KtoWindowTest, AnEditedMobileGoesToThePersonWithTheExcelList)
{
    const std::int64_t id = add({"นาย", "สมชาย ใจดี", "1112333334", "100", "3100500123456"});
    conn().execute(u("update TB_SALARY set EMAIL = 'old@example.com', TELPHONE = '0800000000' where ID = ?"),
                   {db::Value(id)});
    TransferRows rows = goldenRows();
    rows[0][KtoCode] = QString::number(id);
    // The ID finds the same person, but the citizen ID of this row is different, so the row must
    // be reported and its contacts not written.
    rows[1][KtoCode] = QString::number(id); // another citizen ID under the same code
    window->Rows().setRows(rows);
    window->UpdateTransferTotals();
    window->Rows().setData(window->Rows().index(0, KtoTelephone), u("0899999999"));
    // Clearing the e-mail counts as an edit of the list but does not erase the stored address,
    // which is checked below.
    window->Rows().setData(window->Rows().index(0, KtoEmail), QString());
    EXPECT_TRUE(window->ContactsEdited);
    officer.file = out.file(u("list.xls"));
    action("MenuItem5")->trigger();
    // The file written and the row whose contacts stayed, in one message.
    EXPECT_EQ(officer.seen.value(1), u("list: บันทึกไฟล์ \"") + officer.file + u("\" เสร็จแล้ว"));
    EXPECT_EQ(officer.seen.size(), 2);
    ASSERT_EQ(officer.lists.size(), 1);
    ASSERT_EQ(officer.lists[0].size(), 1);
    EXPECT_EQ(officer.lists[0][0], QStringList({QString::number(id), u("3100500123464"),
                                                u("เลขประชาชนไม่ตรงกับข้อมูลในโปรแกรม ไม่ได้ปรับปรุงอีเมลและโทรศัพท์")}));
    const db::Rows stored = conn().fetchAll(u("select EMAIL, TELPHONE from TB_SALARY where ID = ?"), {db::Value(id)});
    EXPECT_EQ(std::get<QString>(stored[0][0]), u("old@example.com"));
    EXPECT_EQ(std::get<QString>(stored[0][1]), u("0899999999"));
    // The flag is reset once the contacts are written, so a further export would not write them
    // again without a new edit.
    EXPECT_FALSE(window->ContactsEdited);
}

// A cell still open in its editor when a command runs is taken first, as
// leaving the cell would: the mobile typed goes to the person.
TEST_F(KtoWindowTest, AMobileStillBeingTypedGoesWithTheCommand)
{
    const std::int64_t id = add({"นาย", "สมชาย ใจดี", "1112333334", "100", "3100500123456"});
    TransferRows rows = goldenRows();
    rows[0][KtoCode] = QString::number(id);
    rows.resize(1);
    window->Rows().setRows(rows);
    window->UpdateTransferTotals();
    window->show();
    QTableView *grid = window->SGrid();
    const QModelIndex cell = window->Rows().index(0, KtoTelephone);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    // The text is put into the editor without Return, so at this point the model still has the old
    // mobile.
    editor->setText(u("0811111111"));
    officer.file = out.file(u("list.xls"));
    action("MenuItem5")->trigger();
    // The command has taken the editor's text into the model before exporting; otherwise both the
    // list and the record would keep the earlier number.
    EXPECT_EQ(window->Rows().rows()[0][KtoTelephone], u("0811111111"));
    EXPECT_EQ(grid->indexWidget(cell), nullptr) << "the editor is closed";
    const db::Rows stored = conn().fetchAll(u("select TELPHONE from TB_SALARY where ID = ?"), {db::Value(id)});
    EXPECT_EQ(std::get<QString>(stored[0][0]), u("0811111111"));
}

TEST_F(KtoWindowTest, PrintingGoesToItsReportWithWhatTheWindowShows)
{
    goldenList();
    EXPECT_FALSE(button("SpeedButton2")->isEnabled()) << "no report yet";
    KtbOnlineReportInput printed;
    // The handler keeps a copy of what the window offers for printing instead of showing a report.
    TKtoFrm::SetPrintHandler([&printed](TKtoFrm &w) { printed = w.OnlineReport(); });
    // Setting the handler does not itself refresh the button; the recount does, and without it the
    // click below would meet a disabled button.
    window->UpdateTransferTotals();
    child<QComboBox>("ComboBox1")->setCurrentIndex(4);
    button("SpeedButton2")->click();
    EXPECT_EQ(printed.rows, goldenRows());
    EXPECT_EQ(printed.kind, 4);
    // The raw value counts ten-thousandths: 12,346.67 times 10,000 is 123,466,700.
    EXPECT_EQ(printed.total, Currency::fromRaw(123466700));
    EXPECT_EQ(printed.transferDate, banktest::dateBE(2568, 2, 1));
}

TEST_F(KtoWindowTest, Screenshot)
{
    goldenList();
    TransferRows rows = goldenRows();
    // A third row with a 16-digit savings account and a person ID puts wider contents into the
    // picture than the golden rows have.
    rows.push_back(row("034", "0000123456789012", "นายออม สิน", "15,000.00", "3100100000099", "", "", "17"));
    window->Rows().setRows(rows);
    window->UpdateTransferTotals();
    window->show();
    EXPECT_TRUE(saveScreenshot(u("KtoFrm.png")));
}

} // namespace
