// The withholding window offscreen: what it lists and deletes when it opens,
// its commands while the list is closed, the import as the officer answers
// it, and the certificates, web tax file and PND 1 files of its list.

#include "taxdocs/gui/VatUnt.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "registers/ReportDispatcher.h"

#include "WindowTestSupport.h"
#include "WithholdingTestSupport.h"
#include "foundation/ModalDriver.h"
#include "foundation/Officer.h"

#include <QAction>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTest>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace taxtest;

// Tests reach the window in two ways. execute opens it through Execute, which also runs the check
// for years no longer kept, while listYear only sets the year box, which is enough to open the
// list and enable its commands. The officer member answers the dialogs from its queued answers,
// choices and file, and records in seen what was asked, in order, with the kind of dialog as
// prefix. Tests compare that record, the tax table and the written files. Dates come from
// windowToday and prints end up in printed, so neither the clock nor a printer matters.
class VatWindowTest : public WithholdingTest
{
protected:
    void SetUp() override
    {
        WithholdingTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<TVatFrm>();
        // The hook reads windowToday at each call, so a test can still change the date after
        // SetUp, as long as it does so before opening the window.
        window->Today = [this] { return windowToday; };
        window->PrintByCode = [this](int code) { printed << code; };
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down; left to the member's own
        // destructor it would outlive that step.
        window.reset();
        WithholdingTest::TearDown();
    }

    template <typename T>
    T *child(const char *name)
    {
        return childOf<T>(window.get(), name);
    }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(name); }
    // The name must be that of an existing QAction of the window, because the result of findChild
    // is used without a test for null.
    bool enabled(const char *action) { return window->findChild<QAction *>(u(action))->isEnabled(); }

    // Runs Execute with look on the shown window, which is then closed.
    void execute(const std::function<void()> &look)
    {
        // Queued before Execute so that look finds the window already shown and filled. The window
        // is rejected afterwards in every case, so look need not close it.
        modal::onNext(
            [this, look](QWidget *) {
                look();
                window->reject();
            },
            [](QWidget *w) { return w->objectName() == u("VatFrm"); });
        window->Execute();
    }

    // The list on the tax year as the window opens it, without showing it.
    void listYear(const char *year)
    {
        // Changing the text is enough to make the window reopen its list. Execute is not involved,
        // so no question about old years comes up.
        edit("Edit1")->setText(u(year));
    }

    // A file for the import, bytes as given.
    QString departmentFile(const QByteArray &bytes)
    {
        // The name is fixed: each call replaces the file of the call before, and a test may work
        // out the path on its own.
        const QString path = out.file(u("cgd.txt"));
        writeBytes(path, bytes);
        return path;
    }

    QString storedYears() { return module->Config().ReadString(u("Backup"), u("TaxGov"), u("<none>")); }

    // Types text into the years box key by key, as the officer does, then
    // leaves the box with Tab; nothing is stored on the way.
    void typeYears(const QString &text)
    {
        // Leaving a box by Tab needs real focus, and focus needs an active window, so this works
        // only inside execute.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QLineEdit *box = edit("Edit3");
        box->setFocus();
        box->selectAll();
        // The old text is removed by a key as well, so that clearing the box is covered by the
        // check that typing stores nothing.
        QTest::keyClick(box, Qt::Key_Backspace);
        const QString before = storedYears();
        // Key by key with the character as its text: Thai digits have no key
        // code of their own.
        for (const QChar c : text) {
            // The line edit inserts the text of the event, whatever its key code. sendEvent
            // delivers at once and does not take ownership, so an event on the stack will do.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
        EXPECT_EQ(storedYears(), before) << "nothing is stored while typing";
        // Tab takes the focus away, and that is the moment the window reads the box and either
        // stores or refuses the years.
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // In March the window lists the current year, here 2568. A test that needs the year before
    // sets a date in February.
    TDateTime windowToday = EncodeDateBE(2568, 3, 5);
    std::unique_ptr<TVatFrm> window;
    QList<int> printed;
    modal::Officer officer;
};

TEST_F(VatWindowTest, OpeningInFebruaryListsTheYearBeforeAndKeepsFiveYears)
{
    // On 10 February 2568 the list is on 2567. Five years kept are 2563 to 2567, since 2567 - 5 +
    // 1 = 2563, so only 2562 is too old.
    windowToday = EncodeDateBE(2568, 2, 10);
    yearRows({2562, 2563, 2567, 2567});
    execute([this] {
        EXPECT_EQ(window->windowTitle(), u("ภาษีจากกรมบัญชีกลาง"));
        EXPECT_EQ(edit("Edit1")->text(), u("2567"));
        EXPECT_EQ(edit("Edit2")->text(), QString());
        EXPECT_EQ(edit("Edit3")->text(), u("5"));
        EXPECT_TRUE(child<QRadioButton>("RadioButton1")->isChecked());
        EXPECT_EQ(child<TPlioDateTimePicker>("Date1")->Date(), EncodeDateBE(2568, 2, 10));
        ASSERT_TRUE(module->TaxTbl.isOpen());
        // Both rows of 2567 are listed, while years() below names that year once.
        EXPECT_EQ(module->TaxTbl.recordCount(), 2);
        for (const char *command : {"MenuItem1", "MenuItem3", "MenuItem5", "MenuItem6"})
            EXPECT_TRUE(enabled(command)) << command;
        QDir().mkpath(u("/tmp/paymora-shots"));
        window->grab().save(u("/tmp/paymora-shots/VatFrm.png"));
    });
    // No answer was queued, yet 2562 is gone afterwards: the officer says yes to a question when
    // nothing else is set.
    EXPECT_EQ(officer.seen, QStringList{u("question: ยืนยันจะลบข้อมูลภาษีของปี 2562 ซึ่งเก่ากว่าที่ต้องการเก็บไว้ 5 ปี "
                                          "(ปีภาษี 2563 - 2567) ใช่หรือไม่ ?")});
    EXPECT_FALSE(module->TaxTbl.isOpen()) << "the list closes with the window";
    EXPECT_EQ(years(), (QList<std::int64_t>{2563, 2567}));
}

// Before the years older than those kept go, the window names them and asks;
// "no" deletes nothing.
TEST_F(VatWindowTest, OpeningAsksBeforeDeletingTheYearsNotKept)
{
    windowToday = EncodeDateBE(2569, 3, 5);
    // With one year kept and 2569 listed, the four years before it are too old, and the question
    // must name each of them.
    module->Config().WriteInteger(u("Backup"), u("TaxGov"), 1);
    yearRows({2565, 2566, 2567, 2568, 2569});
    const QStringList before = taxTable();
    officer.answers = {false};
    execute([this] { EXPECT_EQ(module->TaxTbl.recordCount(), 1); });
    const QString question = u("question: ยืนยันจะลบข้อมูลภาษีของปี 2565, 2566, 2567, 2568 "
                               "ซึ่งเก่ากว่าที่ต้องการเก็บไว้ 1 ปี (ปีภาษี 2569) ใช่หรือไม่ ?");
    EXPECT_EQ(officer.seen, QStringList{question});
    // The whole table is compared, not just its years, so a changed row would be noticed too.
    EXPECT_EQ(taxTable(), before) << "no deletes nothing";

    // Nothing was deleted, so the next opening must ask the very same question; this time yes
    // removes the four years.
    officer.seen.clear();
    officer.answers = {true};
    execute([this] { EXPECT_EQ(module->TaxTbl.recordCount(), 1); });
    EXPECT_EQ(officer.seen, QStringList{question});
    EXPECT_EQ(years(), QList<std::int64_t>{2569});
}

// A stored number of years that is no number of years (the 0 an earlier
// version stored for "๕") deletes nothing and is told; the box shows it to
// be mended, and left as it is stores nothing.
TEST_F(VatWindowTest, AStoredNumberThatIsNoYearsDeletesNothing)
{
    // 1 March already lists the current year, whereas 10 February still listed the one before.
    windowToday = EncodeDateBE(2568, 3, 1);
    module->Config().WriteInteger(u("Backup"), u("TaxGov"), 0);
    // 2560 would be too old under the usual five years, so its survival shows that the stored 0 is
    // not replaced by a default when deleting.
    yearRows({2560, 2567, 2568});
    const QStringList before = taxTable();
    execute([this] {
        EXPECT_EQ(edit("Edit1")->text(), u("2568"));
        EXPECT_EQ(edit("Edit3")->text(), u("0"));
        EXPECT_EQ(module->TaxTbl.recordCount(), 1);
    });
    EXPECT_EQ(officer.seen, QStringList{u("error: ข้อมูลที่บันทึกไว้ในช่อง \"ต้องการเก็บข้อมูลไว้\" จำนวนปี \"0\" "
                                          "ต้องไม่น้อยกว่า 1 จึงยังไม่ลบข้อมูลภาษีของปีใด กรุณาระบุจำนวนปีใหม่")});
    EXPECT_EQ(taxTable(), before);
    EXPECT_EQ(storedYears(), u("0"));
}

// The years typed are read when the box is left, as every box reads a count
// (Thai digits, blanks and invisible characters at the edges); what cannot
// be read is refused in words quoting it, and the stored years stay.
TEST_F(VatWindowTest, TheYearsTypedAreReadWhenTheBoxIsLeft)
{
    const QString refused = u("error: ข้อมูลในช่อง \"ต้องการเก็บข้อมูลไว้\" %1 ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // The stored number is set to 2 before each case, so "2" in the second column means that the
    // typed text changed nothing.
    const struct
    {
        const char *typed;
        const char *stored;
        const char *problem; // nullptr when taken
    } cases[] = {
        {"๕", "5", nullptr},
        {"๑๐", "10", nullptr},
        {" 7", "7", nullptr},
        {"\u200B3", "3", nullptr},
        {"1,0", "2", "\"1,0\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {"๑,๐", "2", "\"๑,๐\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {"1.5", "2", "จำนวนปี \"1.5\" ต้องเป็นจำนวนเต็ม"},
        {"0", "2", "จำนวนปี \"0\" ต้องไม่น้อยกว่า 1"},
        {"", "2", "ยังไม่ได้ระบุจำนวนปี"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        module->Config().WriteInteger(u("Backup"), u("TaxGov"), 2);
        officer.seen.clear();
        // Capturing by reference is fine here: Execute returns only after the window has closed,
        // while c and refused are still alive.
        execute([&] {
            typeYears(QString::fromUtf8(c.typed));
            EXPECT_EQ(storedYears(), u(c.stored));
            if (!c.problem) {
                EXPECT_TRUE(officer.seen.isEmpty()) << officer.seen.join(u("\n")).toStdString();
                // The box is rewritten from the stored number, so "๕" is shown as "5" and the
                // blank before 7 is gone.
                EXPECT_EQ(edit("Edit3")->text(), u(c.stored)) << "the box shows the years stored";
                // This leaves only the lambda; execute still closes the window and the check after
                // it still runs.
                return;
            }
            EXPECT_EQ(officer.seen, QStringList{refused.arg(QString::fromUtf8(c.problem))});
            // A refusal brings the focus back to the box although Tab had moved it on.
            EXPECT_EQ(window->focusWidget(), edit("Edit3"));
            // Closing on years that cannot be read keeps the window open on them.
            child<QPushButton>("SpeedButton2")->click();
            EXPECT_TRUE(window->isVisible());
            // The attempt to close reads the box again and reports it a second time.
            EXPECT_EQ(officer.seen.size(), 2);
            // execute closes the window next, so the box gets a number that can be read; it equals
            // the stored one and changes nothing.
            edit("Edit3")->setText(u("2"));
        });
        EXPECT_EQ(storedYears(), u(c.stored));
    }
}

// "๕" keeps five years; "1,0" is refused and nothing is deleted at the next
// opening either.
TEST_F(VatWindowTest, TheYearsTypedBoundTheNextOpening)
{
    windowToday = EncodeDateBE(2569, 3, 5);
    module->Config().WriteInteger(u("Backup"), u("TaxGov"), 2);
    yearRows({2565, 2566, 2567, 2568, 2569});
    const QStringList before = taxTable();
    // Only the first question gets this no. One asked at a later opening would be answered yes and
    // delete rows, which the comparison of the table at the end would catch.
    officer.answers = {false};
    execute([this] { typeYears(u("๕")); });
    EXPECT_EQ(storedYears(), u("5"));
    // Five years up to 2569 begin with 2565, the oldest row, so this opening has nothing to ask.
    // Taken as 1, the text "1,0" would make the next one ask about four years.
    execute([this] {
        typeYears(u("1,0"));
        edit("Edit3")->setText(u("5"));
    });
    // Opens and closes without touching anything, to see what the refused text left behind.
    execute([] {});
    EXPECT_EQ(officer.seen.filter(u("question:")),
              QStringList{u("question: ยืนยันจะลบข้อมูลภาษีของปี 2565, 2566, 2567 ซึ่งเก่ากว่าที่ต้องการเก็บไว้ 2 ปี "
                            "(ปีภาษี 2568 - 2569) ใช่หรือไม่ ?")})
        << "asked at the first opening only: five years of 2565 - 2569 are kept";
    EXPECT_EQ(officer.seen.filter(u("error:")).size(), 1);
    EXPECT_EQ(taxTable(), before);
    EXPECT_EQ(storedYears(), u("5"));
}

TEST_F(VatWindowTest, WithoutAFourCharacterYearTheListsCommandsWait)
{
    store(somchai());
    // The year is read as a box reads a count: Thai digits are the same year.
    for (const char *year : {"256", "25678", "", "2,56", "๒๕๖๗", "2567"}) {
        listYear(year);
        // QByteArray compares the contents; comparing the two char pointers would not.
        const bool open = QByteArray(year) == "2567" || QByteArray(year) == "๒๕๖๗";
        EXPECT_EQ(module->TaxTbl.isOpen(), open) << year;
        if (open) {
            EXPECT_EQ(module->TaxTbl.recordCount(), 1) << year;
        }
        // The menu commands and the two buttons must follow the state of the list, both when it
        // opens and when it closes again.
        for (const char *command : {"MenuItem1", "MenuItem3", "MenuItem5", "MenuItem6"})
            EXPECT_EQ(enabled(command), open) << year << " " << command;
        for (const char *button : {"SpeedButton3", "SpeedButton4"})
            EXPECT_EQ(child<QPushButton>(button)->isEnabled(), open) << year << " " << button;
    }
    // The searches re-open the list.
    child<QRadioButton>("RadioButton2")->setChecked(true);
    edit("Edit2")->setText(u("มาลี"));
    // Only Somchai is stored, so another name must empty the list and his own must bring the row
    // back.
    EXPECT_EQ(module->TaxTbl.recordCount(), 0);
    edit("Edit2")->setText(u("สมชาย"));
    EXPECT_EQ(module->TaxTbl.recordCount(), 1);
}

TEST_F(VatWindowTest, ImportAddingToTheYearOrReplacingIt)
{
    person(1, {{u("PID"), u("3100100123457")}, {u("PROVINCE"), u("ระยอง")}});
    TaxRow old = malee();
    // The changed name marks the row that was there before the import, so that it can be counted
    // apart from the imported ones at the end.
    old.payeeName = u("แถวเก่า");
    store(old);
    listYear("2567");
    officer.file = goldenPath("cgd2567.txt");
    // No to removing the old rows adds the three of the file to the one present, which makes 4.
    // The second import, answered yes, drops all four and leaves 3.
    officer.answers = {false};
    window->SpeedButton3Click();
    EXPECT_EQ(officer.seen, (QStringList{u("file: Open existing tax file."),
                                         u("question: มีข้อมูลอยู่ก่อนแล้ว ต้องการยกเลิกข้อมูลออกก่อนนำเข้าหรือไม่ ?"),
                                         u("message: นำข้อมูลเข้าเรียบร้อยแล้ว")}));
    ASSERT_TRUE(module->TaxTbl.isOpen());
    EXPECT_EQ(module->TaxTbl.recordCount(), 4);

    officer.seen.clear();
    officer.answers = {true};
    window->SpeedButton3Click();
    // The dialogs come in the same order as before, so the third entry is the message; value()
    // gives an empty string if there are fewer, and the check fails without a crash.
    EXPECT_EQ(officer.seen.value(2), u("message: นำข้อมูลเข้าเรียบร้อยแล้ว"));
    EXPECT_EQ(module->TaxTbl.recordCount(), 3);
    EXPECT_EQ(count(u("select count(*) from TB_TAXTB where PUBNAME = 'แถวเก่า'")), 0);
}

TEST_F(VatWindowTest, ARefusedFileChangesNothing)
{
    store(somchai());
    const QStringList before = taxTable();
    // split takes the line feed away, so it is put back to make a complete line again.
    const QByteArray good = fileBytes(goldenPath("cgd2567.txt")).split('\n').value(0) + "\n";
    // Cutting at the last "$" drops the final column, which turns 20 into 19. The line end goes
    // with it and is added anew.
    const QByteArray nineteen = good.left(good.lastIndexOf('$')) + "\r\n";
    // seen is what follows the file dialog: an error text, or "list" when the faulty lines are
    // shown in a table, whose rows are then in list.
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString seen;
        QList<QStringList> list;
    };
    const QString path = out.file(u("cgd.txt"));
    const Case cases[] = {
        {"empty", QByteArray(), u("error: ไม่มีข้อมูลในแฟ้ม \"") + path + u("\" ไม่สามารถอ่านข้อมูลได้"), {}},
        {"first line of 19", nineteen + good,
         u("error: แฟ้มข้อมูลไม่ใช่ข้อมูลภาษีเนื่องจากมี 19 คอลัมน์ ซึ่งความจริงต้องมี 20 คอลัมน์"), {}},
        {"third line of 19", good + good + nineteen, u("list"),
         {{u("3"), u("19"), u("จำนวนคอลัมน์ไม่ใช่ 20 คอลัมน์")}}},
    };
    listYear("2567");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Writes to the same path as the one computed above, which the error text of the empty
        // file quotes.
        departmentFile(c.bytes);
        officer.file = path;
        officer.seen.clear();
        officer.lists.clear();
        window->SpeedButton3Click();
        // No question appears although 2567 has a row: the file is checked before the officer is
        // asked about old data.
        EXPECT_EQ(officer.seen, (QStringList{u("file: Open existing tax file."), c.seen}));
        // The cases refused with a plain error show no table, and value(0) then gives an empty
        // list to compare with.
        EXPECT_EQ(officer.lists.value(0), c.list);
        EXPECT_EQ(taxTable(), before);
        EXPECT_TRUE(module->TaxTbl.isOpen());
    }
}

TEST_F(VatWindowTest, AFailedImportSaysSoAndChangesNothing)
{
    const QStringList before = twoYearsAndAFailingThirdRecord();
    listYear("2567");
    officer.file = goldenPath("cgd2567.txt");
    // Yes lets the import remove the old rows before it fails, so the unchanged table shows that
    // the removal is undone together with the rows already added.
    officer.answers = {true};
    window->SpeedButton3Click();
    // File dialog, question and error; the assertion guards the index used next.
    ASSERT_EQ(officer.seen.size(), 3);
    // Only the start is compared, as the message may go on after these words.
    EXPECT_TRUE(officer.seen[2].startsWith(u("error: นำข้อมูลเข้าไม่ได้ที่บรรทัดที่ 4 ข้อมูลภาษีไม่มีการเปลี่ยนแปลง")))
        << officer.seen[2].toStdString();
    EXPECT_EQ(taxTable(), before);
    EXPECT_EQ(module->TaxTbl.recordCount(), 1) << "the list shows the year again";
}

TEST_F(VatWindowTest, DeletingTheYearAsksFirst)
{
    store(somchai());
    TaxRow otherYear = malee();
    otherYear.year = 2566;
    store(otherYear);
    listYear("2567");
    // Used up in order: the first click is refused and leaves both years, the second deletes 2567
    // and must spare 2566.
    officer.answers = {false, true};
    window->SpeedButton4Click();
    EXPECT_EQ(officer.seen, QStringList{u("question: ยืนยันจะยกเลิกข้อมูลทั้งหมดในปีภาษี \"2567\" ใช่หรือไม่ ?")});
    EXPECT_EQ(years(), (QList<std::int64_t>{2566, 2567}));
    window->SpeedButton4Click();
    EXPECT_EQ(years(), QList<std::int64_t>{2566});
    // Deleting the year empties the list but does not close it, so the year stays chosen.
    EXPECT_TRUE(module->TaxTbl.isOpen());
    EXPECT_EQ(module->TaxTbl.recordCount(), 0);
}

TEST_F(VatWindowTest, CertificatesOfTheRowOrOfEveryRow)
{
    store(somchai());
    listYear("2567");
    // The first click takes the choice with index 1, which becomes ReportOption; -1 stands for a
    // cancelled choice at the second.
    officer.choices = {1, -1};
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen, QStringList{u("choose: เงื่อนไข")});
    EXPECT_EQ(printed, QList<int>{17});
    EXPECT_EQ(ReportOption, 1);
    window->MenuItem1Click();
    EXPECT_EQ(printed, QList<int>{17}) << "a cancelled choice prints nothing";
}

TEST_F(VatWindowTest, TheWebTaxFileOfTheList)
{
    store(somchai());
    store(malee());
    listYear("2567");
    // The window is not opened through Execute in this test, so the date is set here before the
    // file is written.
    child<TPlioDateTimePicker>("Date1")->SetDate(EncodeDateBE(2568, 3, 5));
    const QString path = out.file(u("tax2567.tax"));
    officer.file = path;
    window->MenuItem3Click();
    // The proposed name is built from the listed year, here 2567.
    EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("tax2567.tax"));
    EXPECT_EQ(officer.suffix, u("tax"));
    EXPECT_EQ(officer.filters, (QStringList{u("Tax on WEB (*.tax)"), u("All File (*.*)")}));
    EXPECT_EQ(officer.seen, (QStringList{u("file: Save As"), u("message: บันทึกข้อมูล \"") + path + u("\" เสร็จแล้ว")}));
    // Compared byte for byte, so the encoding and the line ends count as much as the figures.
    EXPECT_EQ(fileBytes(path), golden("tax2567.tax"));
}

TEST_F(VatWindowTest, ThePnd1FilesOfTheList)
{
    store(somchai());
    store(malee());
    listYear("2567");
    const QString text = out.file(u("PND1.TXT"));
    officer.file = text;
    window->MenuItem5Click();
    // Unlike the web tax file, this name does not carry the year.
    EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("PND1.TXT"));
    EXPECT_EQ(officer.filters, (QStringList{u("Text File(s). (*.TXT)"), u("All File(s). (*.*)")}));
    EXPECT_EQ(officer.seen, (QStringList{u("file: Save As"), u("message: บันทึกข้อมูล \"") + text + u("\" เสร็จแล้ว")}));
    EXPECT_EQ(fileBytes(text), golden("PND1_taxtb.TXT"));

    const QString book = out.file(u("PND1.xls"));
    officer.file = book;
    officer.seen.clear();
    // The workbook asks before anything else. No ends the command before the file dialog, so seen
    // holds the question alone and no file exists.
    officer.answers = {false, true};
    window->MenuItem6Click();
    EXPECT_EQ(officer.seen, QStringList{u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?")});
    EXPECT_FALSE(QFile::exists(book));
    // Only the record is cleared; the yes queued above is still waiting for the second click.
    officer.seen.clear();
    window->MenuItem6Click();
    EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("PND1.xls"));
    EXPECT_EQ(officer.filters, (QStringList{u("MS Excel File(s). (*.xls)"), u("All File(s). (*.*)")}));
    EXPECT_EQ(officer.seen, (QStringList{u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?"), u("file: Save As"),
                                         u("message: บันทึก \"") + book + u("\" เสร็จแล้ว")}));
    // For the workbook only its existence is checked, whereas the text file above is compared with
    // its golden copy.
    EXPECT_TRUE(QFile::exists(book));
}

} // namespace
