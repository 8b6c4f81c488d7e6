/*
 * Tests the print-and-send window of the salary program by clicking its real widgets, found by
 * object name, against a small test database. The fixture seeds units, sub-units and plans, then
 * builds a fresh window for each test; a recording print service stands in for printer and
 * preview. Tests plug in report callbacks through Codes().provide() and send targets through
 * SetCommand(), then press the print or send button. The resulting questions are modal, so their
 * answers are queued before the click that raises them. Results are read from the collected box
 * texts, the shared SalTbl dataset, the recorded pages and, for the full register run, a PDF
 * checked with external tools.
 */
#include "registers/gui/PrnUnt.h"

#include "foundation/Config.h"
#include "foundation/gui/SelUnt.h"
#include "printengine/PdfPageExport.h"
#include "registers/ReportHelpers.h"

#include "RegisterQuestions.h"
#include "ReportTestSupport.h"
#include "foundation/ModalDriver.h"
#include "printengine/PdfTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// Holds the window and its print services for one test. SetUp seeds first and constructs the
// window last; TearDown undoes this in reverse.
class PrnWindowTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        // Set before the window is constructed, so each test starts from the same option whatever
        // an earlier one left behind.
        ReportOption = 0;
        // Unit 01 gets two sub-units and unit 02 none, which gives the tests both a filled and an
        // empty sub-unit list. No salary rows are seeded; tests that need persons call addPerson.
        for (const char *sql :
             {"insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สำนักงานเขตพื้นที่การศึกษา')",
              "insert into TB_DISTRICT (DCODE, NAME) values ('02', 'กลุ่มโรงเรียนบ้านโคก')",
              "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')",
              "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนวัดป่าไม้')",
              "insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')",
              "insert into TB_PLAN (LCODE, NAME) values ('02', 'งบดำเนินงาน')"})
            conn().execute(u(sql));
        window = std::make_unique<TPrnFrm>();
    }
    void TearDown() override
    {
        // The window works on the base fixture's data module, so it has to go before the base
        // class tears that down.
        window.reset();
        DatFrmTest::TearDown();
    }

    // Looks a widget up by object name and type, so renaming one in the window breaks the tests
    // here. EXPECT is used because gtest's ASSERT macros need a function returning void; the
    // failure message carries the missing name.
    template <typename T>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(u(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton *radio(const char *name) const { return child<QRadioButton>(name); }
    QCheckBox *box(const char *name) const { return child<QCheckBox>(name); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }

    // Inserts one person whose number serves both as ITEMNUM and as the suffix of the name, so
    // item 7 can be recognised by its printed text. Title and person type are the same for
    // everyone; status goes to FSTATUS, and the default 0 leaves the person payable.
    void addPerson(const char *d, const char *s, const char *l, int item, int status = 0)
    {
        conn().execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, NAME, SUR, FSTATUS, PTYPE) "
                         "values (?, ?, ?, ?, ?, 'นาย', ?, '1..ข้าราชการ')"),
                       {u(d), u(s), u(l), Currency::baht(item), u("สมชาย ใจดี %1").arg(item), std::int64_t(status)});
    }

    // Declared ahead of the window because members are destroyed in reverse order, so the services
    // outlive it.
    RecordingPrintServices services;
    std::unique_ptr<TPrnFrm> window;
};

TEST_F(PrnWindowTest, ControlsStartAsTheWindowIsDesigned)
{
    EXPECT_EQ(window->windowTitle(), u("พิมพ์และส่งข้อมูล . . ."));
    window->show();
    // Both can be checked at once because they answer different questions: RadioButton1 takes the
    // whole register as scope, while RadioButton3 is the alternative to direct printing with
    // RadioButton4.
    EXPECT_TRUE(radio("RadioButton1")->isChecked());
    EXPECT_TRUE(radio("RadioButton3")->isChecked());
    EXPECT_EQ(combo("TCombo")->count(), 5);
    EXPECT_EQ(combo("TCombo")->currentText(), u("0..ทั้งหมดทุกประเภท"));
    EXPECT_EQ(combo("TCombo")->itemText(4), u("4..ลูกจ้างชั่วคราว"));
    EXPECT_FALSE(combo("PCombo")->isEnabled());
    EXPECT_EQ(combo("PCombo")->currentText(), u("A4"));
    EXPECT_EQ(combo("DCombo")->count(), 2);
    EXPECT_EQ(combo("DCombo")->currentText(), u("01..สำนักงานเขตพื้นที่การศึกษา"));
    EXPECT_EQ(combo("SCombo")->currentText(), u("01..โรงเรียนบ้านหนองบัว"));
    EXPECT_EQ(combo("LCombo")->currentText(), u("01..งบบุคลากร"));
    for (int code = 0; code <= 14; ++code) {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid throughout the call to child().
        QRadioButton *item = child<QRadioButton>(QStringLiteral("PItem%1").arg(code).toLatin1().constData());
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(item->isHidden()) << "not provided yet: " << code;
    }
    EXPECT_EQ(radio("PItem13")->text(), u("บัญชีสรุปจำนวนเงินแยกเป็นรายหน่วยย่อย"));
    for (const char *name : {"RadioButton5", "RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9",
                             "RadioButton10", "RadioButton11", "RadioButton12"}) {
        EXPECT_FALSE(radio(name)->isChecked()) << name;
        EXPECT_FALSE(radio(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(button("SpeedButton1")->isEnabled());
    // The main window's grid does not follow the report loops.
    EXPECT_TRUE(module->SalTbl.controlsDisabled());
    // Closing gives the grid its controls back and sets NeedsRefresh.
    window->close();
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
    EXPECT_TRUE(window->NeedsRefresh);
}

TEST_F(PrnWindowTest, ScopeCombosOpenOnlyWhileTheirBoxesAreClear)
{
    window->show();
    // Reads the states in the order unit combo, sub-unit combo, plan combo, sub-unit box. The last
    // one matters because ticking the unit box closes the sub-unit box as well.
    auto enabled = [this] {
        return std::vector<bool>{combo("DCombo")->isEnabled(), combo("SCombo")->isEnabled(),
                                 combo("LCombo")->isEnabled(), box("SCheck")->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    radio("RadioButton2")->click();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    box("SCheck")->click();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, true}));
    box("DCheck")->click();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false}));
    box("DCheck")->click();
    // SCheck is still ticked: its combo stays closed, and neither filter nor heading name a sub-unit.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, true}));
    window->BuildReportFilter();
    EXPECT_FALSE(module->SalTbl.sql().contains(u("SCODE=?")));
    EXPECT_TRUE(module->SalTbl.sql().contains(u("DCODE=?")));
    EXPECT_EQ(window->ScopeHeaderText(), u("หน่วย:   01 - สำนักงานเขตพื้นที่การศึกษา    แผน:  01 - งบบุคลากร"));
    box("LCheck")->click();
    EXPECT_FALSE(combo("LCombo")->isEnabled());
    // Going back to the whole register closes the scope controls whatever boxes are ticked. The
    // type combo is not part of the scope and stays open.
    radio("RadioButton1")->click();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(combo("TCombo")->isEnabled());

    // A unit without sub-units empties the sub-unit list.
    radio("RadioButton2")->click();
    // SCheck is still ticked from the steps above, so this click clears it and opens the sub-unit
    // combo again.
    box("SCheck")->click();
    combo("DCombo")->setCurrentIndex(1);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // to make the window reload the sub-units. Unit 02 yields 0 entries; going back to unit 01
    // yields 2.
    emit combo("DCombo")->activated(1);
    EXPECT_EQ(combo("SCombo")->count(), 0);
    combo("DCombo")->setCurrentIndex(0);
    emit combo("DCombo")->activated(0);
    EXPECT_EQ(combo("SCombo")->count(), 2);
}

TEST_F(PrnWindowTest, PrintButtonNeedsAReportAndOnATaxCopyATaxReport)
{
    // Stays 0 to the end: the first click has no report selected, codes 0 and 4 are refused, and
    // codes 5 and 6 are declined at the confirmation.
    int printed = 0;
    for (int code : {0, 4, 5, 6})
        window->Codes().provide(code, [&printed](ReportRun &) { ++printed; });
    window->show();
    QString text;
    modal::answerBox(&text);
    button("BitBtn1")->click();
    EXPECT_EQ(text, u("ยังไม่ได้เลือกรายการที่ต้องการพิมพ์"));

    module->TaxYearCopyOpen = true;
    struct Case
    {
        const char *item;
        bool guarded;
    };
    // With the tax copy open, codes 0 and 4 must stop at the error, while 5 and 6 get as far as
    // the confirmation.
    for (const Case &c : {Case{"PItem0", true}, Case{"PItem4", true}, Case{"PItem5", false}, Case{"PItem6", false}}) {
        radio(c.item)->click();
        // Cleared on each round so that a text left from the previous item cannot satisfy the
        // check when no box appears.
        text.clear();
        // The guard's error, or the dispatcher's confirmation answered No.
        modal::answerBox(&text, QMessageBox::No);
        button("BitBtn1")->click();
        if (c.guarded)
            EXPECT_EQ(text, u("ขณะนี้เปิดใช้แฟ้มข้อมูลสำรองภาษี ไม่สามารถรายงานข้อมูลอื่นได้ ยกเว้นข้อมูลเกี่ยวกับภาษี"))
                << c.item;
        else
            EXPECT_EQ(text, u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?")) << c.item;
    }
    EXPECT_EQ(printed, 0);
}

TEST_F(PrnWindowTest, SendingNeedsATargetAndLeavesTheListFiltered)
{
    // Unit 01, plan 01 with the sub-unit box ticked matches the first two persons and leaves out
    // the one in unit 02, hence the count of 2 below.
    addPerson("01", "01", "01", 1);
    addPerson("01", "02", "01", 1);
    addPerson("02", "01", "01", 1);
    window->show();
    radio("RadioButton2")->click();
    box("SCheck")->click();

    // Declined: the list stays as the scope filtered it until the window closes.
    QString text;
    modal::answerBox(&text, QMessageBox::No);
    button("BitBtn2")->click();
    EXPECT_EQ(text, u("ยืนยันจะส่งข้อมูลใช่หรือไม่ ?"));
    EXPECT_EQ(module->SalTbl.recordCount(), 2);
    EXPECT_TRUE(module->SalTbl.controlsDisabled()) << "still the window's own disabling";

    // Yes without a target.
    QStringList texts;
    // Two boxes come up in one click: the confirmation, then the complaint about the missing
    // target. The target is therefore checked only after Yes.
    modal::answerBoxes(&texts, 2);
    button("BitBtn2")->click();
    EXPECT_EQ(texts, (QStringList{u("ยืนยันจะส่งข้อมูลใช่หรือไม่ ?"), u("ยังไม่ได้เลือกรายการส่งข้อมูล")}));

    // A plugged-in target runs on the filtered list.
    int seen = -1;
    // Set before the radio button is clicked, because targets start disabled and Qt ignores
    // click() on a disabled button. The starting value of -1 tells a command that never ran from
    // one that saw an empty list.
    window->SetCommand(u("RadioButton7"), [this, &seen] { seen = module->SalTbl.recordCount(); });
    radio("RadioButton7")->click();
    modal::answerBox(nullptr, QMessageBox::Yes);
    button("BitBtn2")->click();
    EXPECT_EQ(seen, 2);

    // Only closing removes the scope filter: all 3 persons are back under the plain query, and the
    // controls are enabled again.
    window->close();
    EXPECT_EQ(module->SalTbl.recordCount(), 3);
    EXPECT_EQ(module->SalTbl.sql(), u("select * from TB_SALARY order by ITEMNUM asc"));
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(PrnWindowTest, ItemsAndTargetsFollowWhatIsProvided)
{
    window->show();
    EXPECT_TRUE(radio("PItem3")->isHidden());
    // Providing a code shows its item at once, even with the window already open, and leaves the
    // neighbouring items hidden.
    window->Codes().provide(3, [](ReportRun &) {});
    EXPECT_FALSE(radio("PItem3")->isHidden());
    EXPECT_TRUE(radio("PItem2")->isHidden());

    QMenu *bank = window->findChild<QMenu *>(u("BPop"));
    ASSERT_NE(bank, nullptr);
    // Searches the actions of all menus below the window, since the entries are spread over more
    // than one menu, and returns null when no name matches.
    auto action = [bank, this](const char *name) {
        for (QMenu *m : window->findChildren<QMenu *>())
            for (QAction *a : m->actions())
                if (a->objectName() == u(name))
                    return a;
        (void)bank;
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_NE(action("MenuItem1"), nullptr);
    EXPECT_EQ(action("MenuItem1")->text(), u("ธนาคารกรุงไทย จำกัด"));
    EXPECT_EQ(action("MenuItem4")->text(), u("สร้างไฟล์สลิ๊ปเป็น Excel แยกหน่วย"));
    int ayudhya = 0;
    // One provided entry is enough to enable the radio button that leads to the menu; entries
    // without a command stay disabled.
    window->SetCommand(u("MenuItem2"), [&ayudhya] { ++ayudhya; });
    EXPECT_TRUE(radio("RadioButton5")->isEnabled());
    EXPECT_FALSE(action("MenuItem1")->isEnabled());
    EXPECT_TRUE(action("MenuItem2")->isEnabled());
    action("MenuItem2")->trigger();
    EXPECT_EQ(ayudhya, 1);
    EXPECT_FALSE(radio("RadioButton9")->isEnabled());
    window->SetCommand(u("MenuItem4"), [] {});
    EXPECT_TRUE(radio("RadioButton9")->isEnabled());

    int ktb = 0;
    // No answer is queued here because this button runs its command directly, without the
    // confirmation that the send button asks for.
    window->SetCommand(u("SpeedButton1"), [&ktb] { ++ktb; });
    button("SpeedButton1")->click();
    EXPECT_EQ(ktb, 1) << "no filter, no question";
    // An empty command withdraws the target, which disables its button again.
    window->SetCommand(u("SpeedButton1"), nullptr);
    EXPECT_FALSE(button("SpeedButton1")->isEnabled());

    // The bank target opens its menu at the mouse after the confirmation.
    radio("RadioButton5")->click();
    modal::answerBox(nullptr, QMessageBox::Yes);
    button("BitBtn2")->click();
    EXPECT_TRUE(bank->isVisible());
    // The menu opens without blocking the click, so it is still up here and has to be closed
    // before the test ends.
    bank->hide();
}

TEST_F(PrnWindowTest, DirectPrintingWithoutAPrinterSaysSo)
{
    bool drawn = false;
    window->Codes().provide(8, [&drawn](ReportRun &) { drawn = true; });
    window->show();
    radio("PItem8")->click();
    radio("RadioButton4")->click();
    // The confirmation is still asked and answered Yes; the missing printer is then reported
    // through the services' error list, and the report callback is not run.
    services.printer->setNoPrinter(true);
    modal::answerBox(nullptr, QMessageBox::Yes);
    button("BitBtn1")->click();
    EXPECT_EQ(services.errors, QStringList{NoPrinterText()});
    EXPECT_FALSE(drawn);
}

TEST_F(PrnWindowTest, RegisterGoesFromTheWindowToThePreviewAndAPdf)
{
    // 50 persons in two sub-units; every seventh is suspended and one kept for tax only.
    for (int p = 1; p <= 50; ++p)
        addPerson("01", p % 2 ? "01" : "02", "01", p, p % 7 == 0 ? 1 : 0);
    conn().execute(u("update TB_SALARY set BACKTAX = 1 where ITEMNUM = 50"));
    // Works out the expected count independently of IsPayable(): 50 persons less the 7 multiples
    // of seven less number 50, which is not a multiple of seven, leaves 42.
    int payable = 0;
    for (int p = 1; p <= 50; ++p)
        payable += (p % 7 != 0 && p != 50) ? 1 : 0;

    QStringList lines;
    QString heading;
    bool ran = false;
    // The callback captures locals by reference, which works because it runs inside the button
    // click further down, while they are still alive.
    window->Codes().provide(0, [&](ReportRun &run) {
        ran = true;
        heading = ::ScopeHeaderText(run.scope, run.data.ZConnect);
        TPrintControl &p = run.printer;
        p.WriteCenter(u("บัญชีสรุปรายการรับ - จ่ายรายคน ฎีกาเลขที่ ") + run.voucherNumber);
        p.NewLine();
        p.WriteCenter(heading);
        p.NewLine();
        db::Dataset &persons = run.data.SalTbl;
        for (persons.first(); !persons.eof(); persons.next()) {
            // The scope filter lets suspended and tax-only persons through, so the report itself
            // has to skip them. The check takes no argument and goes by the dataset's current
            // record.
            if (!run.data.IsPayable())
                continue;
            // Checked before writing rather than after, so a page is only started when another
            // line is there to fill it.
            if (!HasRoomForLine(p))
                p.NewPage();
            const QString line = persons.field(u("SCODE")).asString() + u("  ")
                + persons.field(u("SUR")).asString() + persons.field(u("NAME")).asString();
            p.WriteLeft(line);
            lines << line;
            p.NewLine();
        }
    });
    const QString pdf = folder.file(u("ทะเบียน.pdf"));
    // Exports from inside the preview callback, while the control still holds the finished pages.
    // Page numbers start at 1 and include the last one.
    services.onPreview = [&pdf](TPrintControl &control) {
        EXPECT_EQ(ExportPagesToPdf(control, 1, control.PageCount(), pdf), TPdfExportResult::Written);
    };

    window->show();
    radio("RadioButton2")->click();
    box("SCheck")->click();
    radio("PItem0")->click();
    QStringList seen;
    answerRegisterQuestions(&seen);
    button("BitBtn1")->click();

    // Fixes the order of the dialogues: the confirmation comes first, and message texts and window
    // names are logged in one list.
    EXPECT_EQ(seen, (QStringList{u("ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"), u("SelFrm"),
                                 u("บัญชีสรุปรับ-จ่าย"), u("DayFrm"), u("SelFrm")}));
    ASSERT_TRUE(ran);
    EXPECT_EQ(lines.size(), payable);
    EXPECT_EQ(heading, u("หน่วย:   01 - สำนักงานเขตพื้นที่การศึกษา    แผน:  01 - งบบุคลากร"));
    // ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(services.shown.size(), 1u);
    const Shown &shown = services.shown[0];
    EXPECT_EQ(shown.orientation, poLandscape);
    int written = 0;
    // Counts each line on each page, so a total of 42 means none was lost or doubled at a page
    // break. It relies on whole texts being compared: the line of person 1 is also the beginning
    // of the line of person 11.
    for (const TMetaFile &page : shown.recorded)
        for (const QString &line : lines)
            written += textsOn(page, line);
    EXPECT_EQ(written, payable);
    EXPECT_GE(shown.pages, 2) << "landscape A4 holds fewer than " << payable << " lines";
    // Index 1 is the second page. The callback writes no page numbers, so this text comes from the
    // printing side.
    EXPECT_EQ(textsOn(shown.recorded[1], u("หน้า 2")), 1);
    EXPECT_EQ(window->VoucherNumber(), u("0042/2568"));

    // Needs qpdf and pdfinfo on the machine that runs the tests. The first checks the file's
    // structure, the second that no page was lost between preview and PDF.
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const pdftest::ToolRun info = pdftest::runTool(u("pdfinfo"), {pdf});
    EXPECT_EQ(pdftest::infoField(info.out, u("Pages")).toInt(), shown.pages);
    // For a look at the pages: pdftoppm -png -r 60 <pdf> <prefix>.
    QDir().mkpath(u("/tmp/paymora-shots"));
    // QFile::copy does not overwrite an existing file, so the copy from an earlier run is removed
    // first. Neither result is checked; this copy is only for viewing.
    QFile::remove(u("/tmp/paymora-shots/register.pdf"));
    QFile::copy(pdf, u("/tmp/paymora-shots/register.pdf"));
}

TEST_F(PrnWindowTest, ScreenshotWithEveryReport)
{
    for (int code = 0; code <= 14; ++code) {
        // Codes that name a dialog are given a second callback as well; here it returns true
        // without asking anything.
        if (window->Codes().find(code)->dialogName.isEmpty())
            window->Codes().provide(code, [](ReportRun &) {});
        else
            window->Codes().provide(code, [](ReportRun &) {}, [](QStringList &) { return true; });
    }
    window->show();
    for (int code = 0; code <= 14; ++code)
        EXPECT_FALSE(child<QRadioButton>(QStringLiteral("PItem%1").arg(code).toLatin1().constData())->isHidden());
    QDir().mkpath(u("/tmp/paymora-shots"));
    // The format follows from the file extension. Unlike the PDF copy, a failed save fails the
    // test.
    EXPECT_TRUE(window->grab().save(u("/tmp/paymora-shots/PrnFrm.png")));
}

} // namespace
