// The Revenue Department window offscreen: the tax year it proposes, and
// the PND 1 files of the person list as the officer answers their runs.

#include "taxdocs/gui/RdUnt.h"

#include "WindowTestSupport.h"
#include "WithholdingTestSupport.h"
#include "foundation/Officer.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using namespace taxtest;

class RdWindowTest : public WithholdingTest
{
protected:
    void SetUp() override
    {
        WithholdingTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<TRdFrm>();
        window->Today = [this] { return windowToday; };
    }
    void TearDown() override
    {
        window.reset();
        WithholdingTest::TearDown();
    }

    QString year() { return childOf<QLineEdit>(window.get(), "Edit1")->text(); }

    TDateTime windowToday = EncodeDateBE(2568, 3, 5);
    std::unique_ptr<TRdFrm> window;
    modal::Officer officer;
};

TEST_F(RdWindowTest, TheYearIsLastYearBeforeJune)
{
    const struct
    {
        TDateTime today;
        const char *year;
    } cases[] = {
        {EncodeDateBE(2568, 1, 2), "2567"},
        {EncodeDateBE(2568, 5, 31), "2567"},
        {EncodeDateBE(2568, 6, 1), "2568"},
    };
    for (const auto &c : cases) {
        windowToday = c.today;
        window->FormActivate();
        EXPECT_EQ(year(), u(c.year));
    }
}

TEST_F(RdWindowTest, ShowsItsNoteAndYear)
{
    modal::onNext(
        [this](QWidget *) {
            EXPECT_EQ(year(), u("2567"));
            EXPECT_EQ(window->windowTitle(), u("ส่งข้อมูลภาษีไปสรรพากร . . ."));
            const QStringList note =
                childOf<QPlainTextEdit>(window.get(), "Memo1")->toPlainText().split(QLatin1Char('\n'));
            EXPECT_EQ(note.size(), 5);
            EXPECT_EQ(note.value(1), u("ของ ภงด. 1 ก.พิเศษ เท่านั้น"));
            QDir().mkpath(u("/tmp/paymora-shots"));
            window->grab().save(u("/tmp/paymora-shots/RdFrm.png"));
            window->reject();
        },
        [](QWidget *w) { return w->objectName() == u("RdFrm"); });
    window->exec();
}

TEST_F(RdWindowTest, TheTextFileOfThePersonList)
{
    workedPerson(1);
    person(2, {{u("PID"), u("๑๑๐๐๑๐๐๑๒๓๔๕๑")}, {u("TID"), u("๐๑๒๓๔๕๖๗๘๙")}, {u("SUR"), u("นางสาว")},
               {u("NAME"), u("มาลี|สุขใจ")}});
    everybody();
    window->FormActivate();
    childOf<QLineEdit>(window.get(), "Edit1")->setText(u("2567"));
    const QString path = out.file(u("PND1.TXT"));
    officer.file = path;
    officer.answers = {false, true};
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen, QStringList{u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?")});
    EXPECT_FALSE(QFile::exists(path));
    officer.seen.clear();
    window->MenuItem1Click();
    EXPECT_EQ(QFileInfo(officer.proposed).fileName(), u("PND1.TXT"));
    EXPECT_EQ(officer.suffix, u("TXT"));
    EXPECT_EQ(officer.filters, (QStringList{u("Text File(s). (*.TXT)"), u("All File(s). (*.*)")}));
    EXPECT_EQ(officer.seen, (QStringList{u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?"), u("file: Save As"),
                                         u("message: สร้างแฟ้มข้อมูลภาษีเสร็จแล้ว")}));
    EXPECT_EQ(fileBytes(path), golden("PND1.TXT"));
}

// The year box is read once as a Buddhist-era year: the file carries the
// year read, in Arabic digits, in its year field and its date; a text that is
// no year is refused naming the box, and no file is written.
TEST_F(RdWindowTest, TheYearBoxIsReadAsAYearAndWrittenInArabicDigits)
{
    workedPerson(1);
    everybody();
    const struct
    {
        const char *typed;
        const char *refusal; // empty: written with 2568
    } cases[] = {
        {"๒๕๖๘", ""},
        {" 2568", ""},
        {"2568\u200B", ""},
        {"2,568", ""},
        {"2568.0", ""},
        {"2025", "ปี \"2025\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {"", "ยังไม่ได้ระบุปี"},
        {"2.5", "ปี \"2.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
        {"1.5e3", "\"1.5e3\" ไม่ใช่ตัวเลขที่ถูกต้อง (เช่น 2568)"},
        {"25\u200B68", "\"25\u200B68\" ไม่ใช่ตัวเลขที่ถูกต้อง เพราะมีช่องว่างความกว้างศูนย์ (U+200B) ซึ่งมองไม่เห็นอยู่ในตัวเลข (เช่น 2568)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = out.file(u("PND1.TXT"));
        QFile::remove(path);
        childOf<QLineEdit>(window.get(), "Edit1")->setText(u(c.typed));
        officer.file = path;
        officer.seen.clear();
        window->MenuItem1Click();
        if (*c.refusal) {
            EXPECT_EQ(officer.seen, QStringList{u("error: ข้อมูลในช่อง \"ปีภาษี\" ") + u(c.refusal)
                                                + u(" ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขแล้วสร้างไฟล์อีกครั้ง")});
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        const QByteArray bytes = fileBytes(path);
        EXPECT_TRUE(bytes.contains("|2568|1|31122568|")) << bytes.toStdString();
        EXPECT_EQ(bytes.count("2568"), 2) << bytes.toStdString();
    }
}

TEST_F(RdWindowTest, AnEmptyScopeWritesNoFileAndSaysSo)
{
    everybody();
    window->FormActivate();
    officer.file = out.file(u("PND1.TXT"));
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen.value(2), u("error: ไม่มีข้อมูลสร้างไฟล์ตามข้อกำหนด โปรดตรวจสอบ"));
    EXPECT_EQ(entriesOf(out.path()), QStringList());

    const QString book = out.file(u("PND1.xls"));
    officer.file = book;
    officer.seen.clear();
    window->MenuItem2Click();
    EXPECT_EQ(officer.seen, (QStringList{u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?"), u("file: Save As"),
                                         u("message: บันทึก \"") + book + u("\" เสร็จแล้ว")}));
    EXPECT_TRUE(QFile::exists(book)) << "the workbook is written with an empty sheet";
}

TEST_F(RdWindowTest, ThePayeesLeftOutAreListed)
{
    workedPerson(1);
    person(2, {{u("PID"), u("3100100123458")}, {u("NAME"), u("Jürgen Müller")}});
    // A citizen ID of twelve digits kept from before is no ID: listed before
    // the question, never padded into another person's.
    person(3, {{u("PID"), u("310010012345")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สิบสอง หลัก")}});
    everybody();
    window->FormActivate();
    const QString path = out.file(u("PND1.TXT"));
    officer.file = path;
    window->MenuItem1Click();
    EXPECT_EQ(officer.seen, (QStringList{u("list"), u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?"), u("file: Save As"),
                                         u("list"), u("message: สร้างแฟ้มข้อมูลภาษีเสร็จแล้ว")}));
    ASSERT_EQ(officer.lists.size(), 2);
    EXPECT_EQ(officer.lists[0], (QList<QStringList>{{u("สิบสอง หลัก"), u("310010012345"),
                                                      u("เลขประชาชน \"310010012345\" ต้องมี 13 หลัก ไม่ได้ส่งลงแฟ้ม")}}));
    // After the file, only what the run could not tell before: the code page.
    ASSERT_EQ(officer.lists[1].size(), 1);
    EXPECT_EQ(officer.lists[1].value(0).value(1), u("3100100123458"));
    EXPECT_EQ(fileBytes(path), golden("PND1.TXT").left(golden("PND1.TXT").indexOf("\r\n") + 2));
}

// One table of stored codes by the PND 1 text file of the person list: every
// payee whose citizen ID or tax ID does not read is named in one list before
// the question; a citizen ID that does not read (none stored, blanks, a mark
// nobody sees, 12 digits, letters, a dash out of place) leaves the payee out,
// never filed as zeros or as the stored text; a tax ID that does not read is
// written as a blank one is and never keeps him out; one that reads (Thai
// digits, the card's dashes) is written in Arabic digits.
TEST_F(RdWindowTest, EveryStoredCodeHasOneOutcome)
{
    const QString none = u("ยังไม่ได้ระบุเลขประชาชน ไม่ได้ส่งลงแฟ้ม");
    const QString blankTid = u(" ส่งเป็นเลขประจำตัวผู้เสียภาษีว่าง (0000000000)");
    const struct
    {
        const char *what;
        QString pid;
        QString tid;
        QString listed; // the third column of the payee's row; empty when he is not listed
        QByteArray written; // the citizen ID and tax ID fields written; empty when left out
    } cases[] = {
        {"none stored", QString(), QString(), none, {}},
        {"blanks", u("   "), QString(), none, {}},
        {"U+200B only", QString(QChar(0x200B)), QString(), none, {}},
        {"12 digits", u("310010012349"), QString(), u("เลขประชาชน \"310010012349\" ต้องมี 13 หลัก ไม่ได้ส่งลงแฟ้ม"), {}},
        {"letters", u("310010012345ก"), QString(), u("เลขประชาชน \"310010012345ก\" ต้องเป็นตัวเลขเท่านั้น ไม่ได้ส่งลงแฟ้ม"), {}},
        {"a trailing dash", u("310010012345-"), QString(),
         u("เลขประชาชน \"310010012345-\" ต้องเป็นตัวเลขเท่านั้น ไม่ได้ส่งลงแฟ้ม"), {}},
        {"Thai digits", u("๓๑๐๐๑๐๐๑๒๓๔๕๗"), u("๐๑๒๓๔๕๖๗๘๙"), QString(), "|3100100123457|0123456789|"},
        {"a TID of 9 digits and a dash", u("3100100123457"), u("0123-45678"),
         u("เลขประจำตัวผู้เสียภาษี \"0123-45678\" ต้องมี 10 หลัก") + blankTid, "|3100100123457|0000000000|"},
        {"a TID of 3 digits", u("3100100123457"), u("123"), u("เลขประจำตัวผู้เสียภาษี \"123\" ต้องมี 10 หลัก") + blankTid,
         "|3100100123457|0000000000|"},
        {"a TID of blanks", u("3100100123457"), u("  "), QString(), "|3100100123457|0000000000|"},
    };
    const QString path = out.file(u("PND1.TXT"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(u("delete from TB_SALARY"));
        workedPerson(1);
        person(2, {{u("PID"), c.pid}, {u("TID"), c.tid}, {u("SUR"), u("นาง")}, {u("NAME"), u("สอง คน")}});
        person(3, {{u("PID"), u("31001")}, {u("SUR"), u("นาย")}, {u("NAME"), u("ห้า หลัก")}});
        everybody();
        window->FormActivate();
        childOf<QLineEdit>(window.get(), "Edit1")->setText(u("2567"));
        QFile::remove(path);
        officer.file = path;
        officer.seen.clear();
        officer.lists.clear();
        window->MenuItem1Click();
        ASSERT_GE(officer.seen.size(), 2);
        EXPECT_EQ(officer.seen.value(0), u("list"));
        EXPECT_EQ(officer.seen.value(1), u("question: ยืนยันจะส่งข้อมูลภาษีใช่หรือไม่ ?"));
        ASSERT_FALSE(officer.lists.isEmpty());
        QList<QStringList> listed;
        if (!c.listed.isEmpty())
            listed << QStringList{u("สอง คน"), c.listed.startsWith(u("ยังไม่ได้")) ? QString() : c.pid.trimmed(), c.listed};
        listed << QStringList{u("ห้า หลัก"), u("31001"), u("เลขประชาชน \"31001\" ต้องมี 13 หลัก ไม่ได้ส่งลงแฟ้ม")};
        EXPECT_EQ(officer.lists[0], listed);
        EXPECT_EQ(officer.lists.size(), 1) << "nobody listed twice";
        const QByteArray bytes = fileBytes(path);
        EXPECT_TRUE(bytes.startsWith(golden("PND1.TXT").left(golden("PND1.TXT").indexOf("\r\n") + 2)));
        EXPECT_FALSE(bytes.contains("|0000000000000|")) << "no tax filed under zeros";
        EXPECT_FALSE(bytes.contains("31001|"));
        EXPECT_EQ(bytes.count("\r\n"), c.written.isEmpty() ? 1 : 2);
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(bytes.contains(c.written)) << bytes.toStdString();
        }
    }
}

// A year the officer typed stays in the box when it is refused: the window,
// active again after the refusal, does not put this year back, so a second
// click is refused again rather than sending this year's file.
TEST_F(RdWindowTest, ARefusedYearStaysUntilTheOfficerMendsIt)
{
    workedPerson(1);
    everybody();
    const QString path = out.file(u("PND1.TXT"));
    officer.file = path;
    auto *box = childOf<QLineEdit>(window.get(), "Edit1");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::EventWaitMs));
    EXPECT_EQ(box->text(), u("2567"));
    // The desktop gives the window the keyboard back once a message is
    // closed. The scripted officer shows none, so the activation may come
    // before the test looks or not at all: the window, active, is told so
    // once more here, and its activation runs whatever the platform did.
    const auto activateAgain = [&] {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testsupport::EventWaitMs));
        QEvent activation(QEvent::ActivationChange);
        QApplication::sendEvent(window.get(), &activation);
    };
    // A year the program itself put in the box is this year's again at each
    // activation...
    box->setText(u("2500"));
    activateAgain();
    EXPECT_EQ(box->text(), u("2567"));
    // ...one the officer typed is not.
    typeInto(box, u("68"));
    const QString refusal = u("error: ข้อมูลในช่อง \"ปีภาษี\" ปี \"68\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)");
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        window->MenuItem1Click();
        activateAgain();
        EXPECT_EQ(box->text(), u("68"));
        ASSERT_EQ(officer.seen.size(), click);
        EXPECT_TRUE(officer.seen.last().startsWith(refusal)) << officer.seen.last().toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Mended, the year typed is the file's.
    typeInto(box, u("๒๕๖๗"));
    window->MenuItem1Click();
    EXPECT_TRUE(fileBytes(path).contains("|2567|1|31122567|"));
    window->hide();
}

} // namespace
