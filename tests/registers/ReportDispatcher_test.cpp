/*
 * Runs the report dispatcher against scripted answers and a recording printer, and checks what was
 * asked, what the routine received and what was shown or printed. A test provides routines for its
 * codes, loads the answers into prompts, and starts a run through print with the print window's
 * choice or through dispatcher->PrintByCode with a menu number. It then compares prompts.asked,
 * runs, shown and the printer's job counts. Answers must be in place before the run starts, and
 * the logs are cleared between runs because they accumulate. ReportOption and ReportOption2 are
 * shared with the dispatcher, so several tests check their value after a run as well.
 */
#include "ReportTestSupport.h"

#include "foundation/Config.h"
#include "foundation/reading/DayPrompt.h"
#include "registers/FormPictures.h"
#include "registers/SlipReports.h"

#include <QFile>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

using namespace reporttest;

// The expected log entries: a kind, a colon and the question's text. EveryQuestionCancelled reads
// the kind from this prefix to decide how to cancel, so a new constant needs the matching prefix.
// A day entry ends with the flags asked for; DayPromptMonth | DayPromptYear is logged as 6.
const char *const Confirm = "confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?";
const char *const Layout = "select: เลือกรูปแบบรายงาน";
const char *const Voucher = "text: บัญชีสรุปรับ-จ่าย";
const char *const PayDate = "day: กำหนดวันที่จ่าย 7";
const char *const Paging = "select: เลือกวิธีพิมพ์";
const char *const Signer = "select: การลงนามรับรองสลิีป";
// Has no kind prefix, so the cancellation test passes over it, as it does over the "text: " entry
// of the voucher.
const char *const SignerDialog = "signer";
const char *const Letter = "select: เลือกพิมพ์หนังสือโอนเงิน";
const char *const Tax = "select: เลือกข้อมูลภาษี";
const char *const Form = "select: เลือกแบบพิมพ์";
const char *const Fund = "select: การรับรองเงินสะสม";
const char *const Part = "select: พิมพ์ ภงด.1ก./ภงด.1ก.พิเศษ";
const char *const Month = "day: เลือกเดือน 6";
// Logged as a confirmation, so it takes its answer from prompts.confirms after the opening one:
// {true, false} accepts the report and declines the download.
const char *const DownloadQuestion =
    "confirm: เนื่องจากมีการปรับปรุงแบบพิมพ์ ภงด.1ก. และ ภงด.1ก.พิเศษ ใหม่จำเป็นต้องดาวโหลดแบบพิมพ์ดังกล่าว "
    "ดังนั้นเครื่องคอมพิวเตอร์ควรมีการเชื่อมต่ออินเทอร์เน็ตอยู่ก่อนแล้ว ต้องการดำเนินการต่อหรือไม่ ?";
// Error messages land in the same log as the questions, which lets a test check their place in the
// order.
const char *const DownloadFailed =
    "error: ไม่สามารถดาวโหลดไฟล์แบบพิมพ์ได้ โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ตแล้วกลับมาใช้งานระบบใหม่";

// Converts the constants to the QString form of prompts.asked, keeping their order, so that a
// whole run can be compared in one step.
std::vector<QString> texts(const std::vector<const char *> &list)
{
    std::vector<QString> v;
    for (const char *t : list)
        v.push_back(u(t));
    return v;
}

// One run of a code: the answers given and what must come of them. A code whose questions or paper
// depend on an answer has several of these.
struct CodeCase
{
    int code;
    // Answers for the choosers in the order they are met. A chooser past the end of the list gets
    // option 0; an empty optional stands for a cancelled chooser.
    std::vector<std::optional<int>> selects;
    // The complete log of an uncancelled run, in order. The cancellation test also takes its
    // cancel points from here, so a missing entry weakens both tests.
    std::vector<const char *> asked;
    bool landscape;
    bool pageNumbers;
    // The word before the page number. Code 3 with its second letter chosen is the one case that
    // replaces it, with "Page: ".
    const char *caption = "หน้า";
};

// Short names for the two flags of a case: the paper first, then the page numbers.
constexpr bool L = true, P = false, On = true, Off = false;

// Every code of the table: its questions in order, its paper and its page numbers,
// with the choosers answered as given (option 0 where nothing is given).
const std::vector<CodeCase> &codeCases()
{
    // Codes 10 and 232 have a question before the usual confirmation. In code 6 the first answer
    // picks the second question: 0 leads to Fund, 1 to Part. {1, 0, 0} stays portrait while {1, 1,
    // 1} turns to landscape, which is why one row per code is not enough.
    static const std::vector<CodeCase> cases{
        {0, {}, {Confirm, Layout, Voucher, PayDate, Paging}, L, On},
        {1, {0}, {Confirm, Signer, SignerDialog, PayDate}, P, Off},
        {1, {1}, {Confirm, Signer, PayDate}, P, Off},
        {2, {}, {Confirm, Voucher, PayDate}, P, On},
        {3, {0}, {Confirm, Letter, PayDate}, P, On},
        {3, {1}, {Confirm, Letter, PayDate}, P, On, "Page: "},
        {4, {}, {Confirm}, P, Off},
        {5, {0}, {Confirm, Tax}, L, On},
        {5, {1}, {Confirm, Tax}, P, On},
        {6, {0, 0, 1}, {Confirm, Form, Fund, Form}, P, Off},
        {6, {1, 0, 0}, {Confirm, Form, Part, Form}, P, Off},
        {6, {1, 1, 1}, {Confirm, Form, Part, Form}, L, Off},
        {7, {}, {Confirm, "dialog: TF09Frm", Month}, P, On},
        {8, {}, {Confirm}, P, On},
        {9, {}, {Confirm}, P, On},
        {10, {}, {"dialog: TP10Frm", Confirm}, P, On},
        {11, {}, {Confirm}, P, On},
        {12, {}, {Confirm, Voucher, PayDate}, P, On},
        {13, {}, {Confirm, "dialog: TP13Frm"}, P, On},
        {14, {}, {Confirm}, L, On},
        {201, {0}, {Confirm, Signer, SignerDialog, PayDate}, P, On},
        {202, {}, {Confirm, "dialog: TP202Frm"}, P, Off},
        {203, {}, {Confirm, "dialog: TP203Frm"}, P, Off},
        {204, {}, {Confirm, PayDate}, L, On},
        {205, {}, {Confirm}, P, Off},
        {206, {}, {Confirm}, P, On},
        {207, {}, {Confirm}, L, On},
        {209, {}, {Confirm}, P, On},
        {210, {}, {Confirm}, P, On},
        {211, {}, {Confirm}, P, On},
        {212, {}, {Confirm, Month}, L, On},
        {213, {}, {Confirm, Month}, L, On},
        {214, {}, {Confirm, Month}, P, On},
        {215, {}, {Confirm}, P, On},
        {216, {}, {Confirm, "dialog: TP216Frm"}, P, Off},
        {217, {}, {Confirm}, P, On},
        {218, {}, {Confirm}, P, On},
        {219, {}, {Confirm}, L, On},
        {220, {}, {Confirm}, P, On},
        {221, {}, {Confirm}, P, On},
        {222, {}, {Confirm, Paging}, P, On},
        {223, {}, {Confirm}, P, On},
        {224, {}, {Confirm}, P, On},
        {225, {}, {Confirm}, P, On},
        {226, {}, {Confirm}, P, On},
        {228, {}, {Confirm}, P, On},
        {230, {}, {Confirm}, P, On},
        {231, {}, {Confirm}, P, Off},
        {232, {}, {"confirm: รายงานนี้พิมพ์รหัสผ่านของทุกคน ยืนยันจะพิมพ์ใช่หรือไม่ ?", Confirm}, P, On},
    };
    return cases;
}

// Writes small valid pictures under the given names, so that code 6 finds them and leaves out the
// download question.
void putFormPictures(const QString &folder, const QStringList &names)
{
    // A failed ASSERT leaves this helper but not the test that called it; the test would go on and
    // then fail on an unexpected download question.
    for (const QString &name : names)
        ASSERT_TRUE(writeFile(QDir(folder).filePath(name), jpegBytes()));
}

using Dispatcher = DispatcherTest;

// Walks the whole table twice: once to see that a code becomes available by being provided, once
// to run each case and compare its questions, font, orientation and page number line.
TEST_F(Dispatcher, EveryCodeAsksItsQuestionsAndSetsUpItsPages)
{
    // The codes in ascending order, since the comparison with codes.codes() is by position: 0 to
    // 14 and 201 to 232 without the three gaps, 44 in all.
    std::vector<int> expected;
    for (int c = 0; c <= 14; ++c)
        expected.push_back(c);
    for (int c = 201; c <= 232; ++c)
        if (c != 208 && c != 227 && c != 229)
            expected.push_back(c);
    ASSERT_EQ(codes.codes(), expected);
    for (int code : expected) {
        // A code in the table is not available until a routine is provided for it.
        EXPECT_FALSE(codes.available(code)) << code;
        provideRecording(code);
        EXPECT_TRUE(codes.available(code)) << code;
    }
    // All four form pictures beside the program: code 6 fetches nothing.
    putFormPictures(module->AppDir(), FormPictureNames());

    // Collects the codes that really ran, so that a code added to the table without a case here
    // fails the test at the end.
    std::set<int> covered;
    for (const CodeCase &c : codeCases()) {
        SCOPED_TRACE(c.code);
        prompts.asked.clear();
        // Replaces the answers rather than adding to them; one left over from the previous case
        // would otherwise be taken by the next chooser.
        prompts.selects.assign(c.selects.begin(), c.selects.end());
        shown.clear();
        runs.clear();
        print(c.code);
        EXPECT_EQ(prompts.asked, texts(c.asked));
        // An ASSERT, because the following lines index runs[0].
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].code, c.code);
        EXPECT_EQ(runs[0].fontName, CfgPrintFont);
        EXPECT_EQ(runs[0].fontSize, 16);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].orientation, c.landscape ? poLandscape : poPortrait);
        EXPECT_EQ(shown[0].pageNumbers, c.pageNumbers);
        EXPECT_EQ(shown[0].caption, u(c.caption));
        // The choosers of codes such as 1 and 3 put their answer into ReportOption; it must not
        // reach the next case.
        EXPECT_EQ(ReportOption, 0);
        covered.insert(c.code);
    }
    EXPECT_EQ(covered, std::set<int>(expected.begin(), expected.end()));
}

// Each question of every code cancelled in turn (a chooser, a date or month,
// a parameter dialog, a No to a confirmation), previewed and printed
// directly: nothing more is asked, the routine never runs, no page is shown
// and nothing reaches the printer.  Text prompts and the signer's dialog go on
// whatever the officer does there.
TEST_F(Dispatcher, EveryQuestionCancelledEndsTheRunWithNothingShownOrPrinted)
{
    for (int code : codes.codes())
        provideRecording(code);
    putFormPictures(module->AppDir(), FormPictureNames());
    // Counts the cancelled runs, so that a change in the prefixes that made the loop skip its
    // questions could not pass unnoticed.
    int stops = 0;
    for (const CodeCase &c : codeCases()) {
        for (std::size_t k = 0; k < c.asked.size(); ++k) {
            const QString question = u(c.asked[k]);
            const bool select = question.startsWith(u("select: ")), day = question.startsWith(u("day: ")),
                       dialog = question.startsWith(u("dialog: ")), confirm = question.startsWith(u("confirm: "));
            // Text prompts and the signer's dialog do not stop a run, so there is nothing to
            // cancel.
            if (!select && !day && !dialog && !confirm)
                continue;
            for (const bool preview : {true, false}) {
                SCOPED_TRACE(std::to_string(c.code) + " " + question.toStdString()
                             + (preview ? " to the preview" : " to the printer"));
                // The answers before the question as the case gives them, then the cancel.
                prompts.selects.clear();
                // With this list empty a confirmation falls back to prompts.confirmAnswer, so the
                // answers before the cancelled question are listed one by one.
                prompts.confirms.clear();
                // Moves on at choosers only, because c.selects has no entries for other questions.
                // For code 6 with {0, 0, 1} and its last chooser cancelled (k = 3), the answers
                // become 0, 0, cancel. Code 0 lists none, so its layout chooser gets 0.
                std::size_t selectsBefore = 0;
                for (std::size_t i = 0; i < k; ++i) {
                    const QString before = u(c.asked[i]);
                    if (before.startsWith(u("select: ")))
                        prompts.selects.push_back(selectsBefore < c.selects.size() ? c.selects[selectsBefore++]
                                                                                   : std::optional<int>(0));
                    if (before.startsWith(u("confirm: ")))
                        prompts.confirms.push_back(true);
                }
                // The cancel itself, placed right after the answers of the earlier choosers.
                if (select)
                    prompts.selects.push_back(std::nullopt);
                if (confirm)
                    prompts.confirms.push_back(false);
                // These two switches hold for the whole run rather than for one question. That is
                // exact enough here because no case has more than one day question or more than
                // one dialog.
                prompts.dayAnswer = !day;
                prompts.dialogAnswer = !dialog;
                prompts.asked.clear();
                choice.preview = preview;
                runs.clear();
                shown.clear();
                // The job count runs on through the test, so it is compared with its value just
                // before the run.
                const int jobs = printer->jobsStarted();
                ReportOption = 0;
                print(c.code);
                // The log must end with the cancelled question itself, hence k + 1 entries: code 2
                // cancelled at its pay date (k = 2) gives Confirm, Voucher, PayDate.
                const std::vector<QString> upTo = texts(std::vector<const char *>(c.asked.begin(), c.asked.begin() + static_cast<std::ptrdiff_t>(k) + 1));
                EXPECT_EQ(prompts.asked, upTo);
                EXPECT_TRUE(runs.empty());
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(printer->jobsStarted(), jobs);
                EXPECT_EQ(ReportOption, 0);
                ++stops;
            }
        }
    }
    prompts.dayAnswer = true;
    prompts.dialogAnswer = true;
    // The table has 88 questions that can be cancelled, each tried in both output modes, which
    // makes 176 stops. The loose bound leaves room for changes to the table.
    EXPECT_GT(stops, 100);
}

// A routine's own question, asked through ReportPrompts before it draws:
// answered, the report goes on; cancelled, the run ends there as a cancelled
// question of the dispatcher does, with no page holding only its number in the
// preview and no job for the printer.
TEST_F(Dispatcher, ARoutinesCancelledQuestionShowsNoPageAndPrintsNone)
{
    // Filled as the routine's last act, so an empty list shows that the routine was left before it
    // drew.
    std::vector<QString> drawn;
    // The routine does not test for a cancelled answer. It relies on choose and chooseDay not
    // returning in that case; if they did return, the text would be written and drawn would not
    // stay empty.
    codes.provide(8, [this, &drawn](ReportRun &run) {
        const int option = prompts.choose(u("เลือกเอง"), u("แบบหนึ่ง"), u("แบบสอง"), 0);
        // Passed in as the preset and overwritten with the answer: month goes in as 1 and comes
        // back as prompts.month, 3 in this test.
        std::uint16_t day = 1, month = 1, year = 2568;
        prompts.chooseDay(u("เดือนเอง"), DayPromptMonth | DayPromptYear, day, month, year);
        run.printer.WriteLeft(u("แบบ %1 เดือน %2").arg(option).arg(month));
        drawn.push_back(u("แบบ %1 เดือน %2").arg(option).arg(month));
    });
    struct Case
    {
        std::optional<int> option;
        bool dayAnswer;
        std::vector<const char *> asked;
        const char *drawn; // nullptr: nothing
    };
    // One answered run, then a cancel at each of the routine's two questions. Option 1 with month
    // 3 yields "แบบ 1 เดือน 3"; a cancelled chooser means that the month is not asked.
    const Case cases[] = {
        {1, true, {Confirm, "select: เลือกเอง", "day: เดือนเอง 6"}, "แบบ 1 เดือน 3"},
        {std::nullopt, true, {Confirm, "select: เลือกเอง"}, nullptr},
        {0, false, {Confirm, "select: เลือกเอง", "day: เดือนเอง 6"}, nullptr},
    };
    prompts.month = 3;
    for (const Case &c : cases)
        for (const bool preview : {true, false}) {
            SCOPED_TRACE(std::string(c.drawn ? c.drawn : "cancelled") + (preview ? " to the preview" : " to the printer"));
            prompts.asked.clear();
            prompts.selects = {c.option};
            prompts.dayAnswer = c.dayAnswer;
            choice.preview = preview;
            shown.clear();
            drawn.clear();
            const int jobs = printer->jobsStarted();
            // Set to a value other than 0 so that the check after the run proves a reset, on the
            // cancelled paths too.
            ReportOption = 1;
            print(8);
            EXPECT_EQ(prompts.asked, texts(c.asked));
            EXPECT_EQ(drawn.size(), c.drawn ? 1u : 0u);
            EXPECT_EQ(ReportOption, 0);
            // Neither output may appear, whichever mode was chosen: the page begun before the
            // routine ran has to be dropped.
            if (!c.drawn) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(printer->jobsStarted(), jobs);
            } else if (preview) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(textsOn(shown[0].recorded.at(0), u(c.drawn)), 1);
            } else {
                EXPECT_TRUE(shown.empty());
                // A direct print opens exactly one job and no preview.
                EXPECT_EQ(printer->jobsStarted(), jobs + 1);
            }
        }
}

// Takes the three gaps within the 200s and the neighbours just outside both ranges; providing a
// routine for one of them is an error, not a way to extend the table.
TEST_F(Dispatcher, CodesWithoutAReportAreNotInTheTable)
{
    for (int code : {208, 227, 229, 15, 200, 233}) {
        EXPECT_EQ(codes.find(code), nullptr) << code;
        EXPECT_FALSE(codes.available(code));
        EXPECT_THROW(codes.provide(code, [](ReportRun &) {}), std::logic_error) << code;
    }
    // Nothing is asked for a code nobody provided, and an option set for it does not linger.
    print(0);
    ReportOption = 2;
    // PrintByCode takes a menu number, and 4 stands for code 204. That code is in the table but
    // has no routine here, so the run ends before its confirmation.
    dispatcher->PrintByCode(4, choice);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(ReportOption, 0);
}

// Covers the two ways to register a routine: provide fills in a code the table knows, add brings a
// new one. The refused calls throw and must leave the change count as it was.
TEST_F(Dispatcher, ProvidingFollowsTheTable)
{
    int changes = 0;
    // The three calls that succeed are provide for 2, provide for 202 and add for 240; changed
    // must fire once for each of them and for none of the refusals.
    QObject::connect(&codes, &ReportCodes::changed, [&changes] { ++changes; });
    const ReportRoutine routine = [](ReportRun &) {};
    const ReportDialog dialog = [](QStringList &) { return true; };
    codes.provide(2, routine);
    // A second routine does not replace the first.
    EXPECT_THROW(codes.provide(2, routine), std::logic_error) << "provided twice";
    EXPECT_THROW(codes.provide(202, routine), std::logic_error) << "the certificate needs its dialog";
    EXPECT_THROW(codes.provide(4, routine, dialog), std::logic_error) << "form 4113 has no dialog";
    codes.provide(202, routine, dialog);
    // The dialog's name comes from the table's entry; provide was given only the function.
    EXPECT_EQ(codes.find(202)->dialogName, u("TP202Frm"));

    // Code 240 lies outside the table, so the entry has to bring its own steps, paper and routine.
    ReportCodeEntry fresh;
    fresh.code = 240;
    fresh.steps = {ReportStep::Confirm, ReportStep::Month};
    fresh.orientation = ReportOrientation::Landscape;
    fresh.routine = routine;
    codes.add(fresh);
    EXPECT_TRUE(codes.available(240));
    EXPECT_THROW(codes.add(fresh), std::logic_error);
    ReportCodeEntry known = fresh;
    // Code 9 has no routine in this test, yet add still refuses it because the table already lists
    // it.
    known.code = 9;
    EXPECT_THROW(codes.add(known), std::logic_error) << "a code of the table is provided, not added";
    ReportCodeEntry withoutDialog = fresh;
    withoutDialog.code = 241;
    // A Dialog step without a dialog function could not be carried out, so the entry is refused
    // when it is added rather than when it is printed.
    withoutDialog.steps.push_back(ReportStep::Dialog);
    EXPECT_THROW(codes.add(withoutDialog), std::logic_error);
    EXPECT_EQ(changes, 3);
}

// A code's check comes before every question: its refusal is all the
// officer meets (no confirmation, no month, nothing drawn or printed); an
// empty one lets the run go on to its questions.  It sees the print window's
// scope, and a code is checked once, after it is provided.
TEST_F(Dispatcher, ACodesCheckRefusesBeforeAnyQuestion)
{
    std::vector<QString> drawn;
    codes.provide(212, [&drawn](ReportRun &run) {
        run.printer.WriteLeft(u("รายการ"));
        drawn.push_back(u("รายการ"));
    });
    // The check captures this by reference. Clearing it further down turns the same registered
    // check from a refusal into a pass, which is needed because a second check for the code is not
    // accepted.
    QString refusal = u("ก ไก่ ยังไม่ได้ระบุเลขประชาชน\nไม่สามารถพิมพ์รายการเจ้าหนี้ ได้ โปรดกลับไปแก้ไขก่อน");
    std::vector<QString> scopes;
    codes.checkFirst(212, [&](TDatFrm &, const ReportScope &scope) {
        scopes.push_back(scope.unit);
        return refusal;
    });
    EXPECT_THROW(codes.checkFirst(212, [](TDatFrm &, const ReportScope &) { return QString(); }), std::logic_error)
        << "checked twice";
    // Code 214 is in the table; what it lacks is a routine, and a check can be attached only after
    // that.
    EXPECT_THROW(codes.checkFirst(214, [](TDatFrm &, const ReportScope &) { return QString(); }), std::logic_error)
        << "not provided";
    choice.scope.unit = u("01");
    prompts.month = 3;
    const int jobs = printer->jobsStarted();
    print(212);
    // The check's text is shown unchanged as an error and is the whole log: the confirmation and
    // the month question of 212 are missing from it.
    EXPECT_EQ(prompts.asked, std::vector<QString>{u("error: ") + refusal});
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(printer->jobsStarted(), jobs);
    // One call for the run, made with the unit set in the print window.
    EXPECT_EQ(scopes, std::vector<QString>{u("01")});

    refusal.clear();
    prompts.asked.clear();
    print(212);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.front(), u(Confirm)) << "the questions follow an empty check";
    EXPECT_EQ(drawn.size(), 1u);
}

// -1 is the print window without a selection. The error takes the place of the confirmation, even
// though a routine is available for code 0.
TEST_F(Dispatcher, NoReportChosenSaysSoWithoutAskingMore)
{
    provideRecording(0);
    ReportOption = 1;
    print(-1);
    EXPECT_EQ(prompts.asked, texts({"error: ยังไม่ได้เลือกรายการที่ต้องการพิมพ์"}));
    EXPECT_TRUE(runs.empty());
}

// Code 10 opens its item dialog before the confirmation, so cancelling leaves the dialog as the
// only entry in the log.
TEST_F(Dispatcher, CustomRegisterStopsWhenItsItemsAreNotChosen)
{
    provideRecording(10);
    prompts.dialogAnswer = false;
    print(10);
    EXPECT_EQ(prompts.asked, texts({"dialog: TP10Frm"}));
    EXPECT_TRUE(runs.empty());

    prompts.asked.clear();
    prompts.dialogAnswer = true;
    // The dialog hands these over through its QStringList argument, and they must reach the
    // routine as run.items in the same order.
    prompts.dialogItems = {u("REC2"), u("PAY6")};
    print(10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].items, prompts.dialogItems);
}

// The paging question appears when nothing is selected, or when all units or all sub-units are
// included. Every plan of a single sub-unit is still one sub-unit, so allPlans alone does not
// bring it up.
TEST_F(Dispatcher, RegisterAsksAboutPagingOnlyWhenTheScopeSpansSubUnits)
{
    provideRecording(0);
    provideRecording(222);
    struct Case
    {
        bool selected, allUnits, allSubUnits, allPlans;
        bool asks;
    };
    const Case cases[] = {
        {false, false, false, false, true}, // "ทั้งหมด"
        {true, false, false, false, false}, // one unit, one sub-unit
        {true, true, false, false, true},   // every unit
        {true, false, true, false, true},   // every sub-unit of the unit
        {true, false, false, true, false},  // every plan of one sub-unit
    };
    for (const Case &c : cases) {
        choice.scope.selected = c.selected;
        choice.scope.allUnits = c.allUnits;
        choice.scope.allSubUnits = c.allSubUnits;
        choice.scope.allPlans = c.allPlans;
        prompts.asked.clear();
        print(0);
        EXPECT_EQ(std::count(prompts.asked.begin(), prompts.asked.end(), u(Paging)), c.asks ? 1 : 0)
            << c.selected << c.allUnits << c.allSubUnits << c.allPlans;
        // The deductible-limit list of the main window always asks.
        prompts.asked.clear();
        // Menu number 22 runs code 222, which has the paging question whatever the scope holds.
        dispatcher->PrintByCode(22, choice);
        EXPECT_EQ(prompts.asked, texts({Confirm, Paging}));
    }
}

// Goes through the ways a run can end, a normal finish, a declined confirmation, a cancelled
// chooser, a declined download and an exception, and expects ReportOption to be 0 after each. A
// value left behind would silently change the next report.
TEST_F(Dispatcher, ReportOptionIsBackToZeroHoweverTheRunEnds)
{
    provideRecording(1);
    provideRecording(204);
    codes.provide(9, [](ReportRun &) { throw std::runtime_error("the report failed"); });

    // The calling window's value reaches the routine; afterwards it is 0.
    ReportOption = 2;
    // Runs code 204, whose questions do not touch ReportOption, so the routine sees the caller's
    // 2.
    dispatcher->PrintByCode(4, choice);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].reportOption, 2);
    EXPECT_EQ(ReportOption, 0) << "normal run";

    // The signer question's answer reaches the routine.
    prompts.selects = {1};
    print(1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].reportOption, 1);
    EXPECT_EQ(ReportOption, 0);

    ReportOption = 3;
    // Applies because prompts.confirms is empty; the line after the run sets it back so that later
    // runs get past their confirmation.
    prompts.confirmAnswer = false;
    dispatcher->PrintByCode(4, choice);
    EXPECT_EQ(ReportOption, 0) << "declined confirmation";
    prompts.confirmAnswer = true;

    ReportOption = 1;
    prompts.selects = {std::nullopt};
    print(1);
    EXPECT_EQ(ReportOption, 0) << "cancelled chooser";

    provideRecording(6);
    prompts.selects = {0, 0, 0};
    prompts.confirmAnswer = true;
    // The first answer accepts the report, the second declines the download. That question comes
    // up because this test puts no form pictures in the program's folder.
    prompts.confirms = {true, false};
    print(6); // no to the download question
    EXPECT_EQ(ReportOption, 0) << "declined download";

    ReportOption = 4;
    // The exception must pass through the dispatcher to the caller, with ReportOption reset on the
    // way.
    EXPECT_THROW(print(9), std::runtime_error);
    EXPECT_EQ(ReportOption, 0) << "routine that throws";
    // Only the runs of 204 and 1 got as far as their routine; the declined and cancelled ones left
    // no record.
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const Shown &s) { return s.pages > 0; }));
    EXPECT_EQ(shown.size(), 2u) << "no preview of a report that failed";
}

// The month question gives no day, so the day is taken from today and cut to the length of the
// chosen month.
TEST_F(Dispatcher, MonthQuestionKeepsTodaysDayOrTheMonthsLast)
{
    provideRecording(7);
    provideRecording(212);
    struct Case
    {
        int todayDay, todayMonth, todayYear;
        std::uint16_t month, year;
        QDate stored;
    };
    // Years are Buddhist era, 543 ahead: 2568 is 2025. Today the 31st with April chosen gives 30
    // April; the 30th with February 2567 gives 29 February, since 2024 is a leap year; the 15th
    // stays the 15th.
    const Case cases[] = {
        {31, 1, 2568, 4, 2568, QDate(2025, 4, 30)},
        {30, 1, 2567, 2, 2567, QDate(2024, 2, 29)},
        {31, 1, 2568, 2, 2568, QDate(2025, 2, 28)},
        {15, 1, 2568, 6, 2567, QDate(2024, 6, 15)},
        {31, 1, 2568, 12, 2568, QDate(2025, 12, 31)},
    };
    for (const Case &c : cases) {
        // Captures the case by value because Today is still called after the loop, when c no
        // longer exists.
        dispatcher->Today = [c] { return EncodeDateBE(c.todayYear, c.todayMonth, c.todayDay); };
        prompts.month = c.month;
        prompts.year = c.year;
        runs.clear();
        print(7);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(QDateOf(runs[0].reportDate), c.stored);
        EXPECT_EQ(QDateOf(dispatcher->ReportDate), c.stored);
        // Checks the rule by itself, apart from the prompt and the dispatcher.
        EXPECT_EQ(QDateOf(MonthPromptDate(c.year, c.month, c.todayDay)), c.stored);
    }
    // From another window too.
    runs.clear();
    // Code 212 under the last case's settings, today the 31st and December 2568 chosen, which
    // gives 31 December 2025.
    dispatcher->PrintByCode(12, choice);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(QDateOf(runs[0].reportDate), QDate(2025, 12, 31));
}

// The voucher number lives in the dispatcher between runs. Code 2 asks for it; code 8 asks nothing
// but its confirmation and still receives the last value.
TEST_F(Dispatcher, PayDateAndVoucherNumberKeepTheirValuesUntilAskedAgain)
{
    provideRecording(2);
    provideRecording(8);
    prompts.month = 3;
    prompts.year = 2568;
    print(2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(QDateOf(runs[0].reportDate), QDate(2025, 3, 31));
    EXPECT_EQ(runs[0].voucherNumber, u("123/2568"));
    print(8);
    EXPECT_EQ(runs[1].voucherNumber, u("123/2568")) << "not asked: the last value";
    // A cancelled voucher prompt prints with an empty number.
    prompts.textCancelled = true;
    print(2);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].voucherNumber, QString());
    // A cancelled date stops the run.
    prompts.dayAnswer = false;
    print(2);
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(Dispatcher, ChoosersStartFromTheValuesTheySet)
{
    provideRecording(6);
    provideRecording(222);
    // With the pictures in place no download question comes between the choosers and the routine.
    putFormPictures(module->AppDir(), FormPictureNames());
    // Preset for the third chooser of code 6. It differs from the answer 0 given below, so the
    // test can tell the preset from the result.
    ReportOption2 = 1;
    prompts.selects = {0, 0, 0};
    // Logs one preset per chooser: -1 for the form, which starts with nothing marked, then 1 for
    // the fund, then the 1 just set.
    print(6);
    // form: none; fund: 1 (set just before); kind: ReportOption2
    EXPECT_EQ(prompts.preselected, (std::vector<int>{-1, 1, 1}));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].reportOption2, 0);
    // Unlike ReportOption this value outlives the run, and it is the preset of the same chooser in
    // the next one.
    EXPECT_EQ(ReportOption2, 0) << "kept after the run";

    prompts.preselected.clear();
    prompts.selects = {1, 1, 1};
    print(6);
    // form: none; part: the cover; kind: ReportOption2
    EXPECT_EQ(prompts.preselected, (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(ReportOption2, 1);

    prompts.preselected.clear();
    // The paging chooser starts from the calling window's ReportOption.
    ReportOption = 1;
    dispatcher->PrintByCode(22, choice);
    EXPECT_EQ(prompts.preselected, (std::vector<int>{1}));
}

TEST_F(Dispatcher, FormPicturesAreFetchedWhenOneIsMissing)
{
    provideRecording(6);
    const QString folder = module->AppDir();
    const QStringList names = FormPictureNames();
    // The order counts: missing pictures are fetched in the order of this list.
    ASSERT_EQ(names, (QStringList{u("rd1_1.jpg"), u("rd1_s1.jpg"), u("rd1_a.jpg"), u("rd1_sa.jpg")}));
    // Leaves the second and the fourth missing, so the test can see that pictures already present
    // are not fetched again.
    putFormPictures(folder, {names[0], names[2]});

    // The confirmation Yes, the download question No: nothing fetched, nothing printed.
    prompts.downloads = [](const QString &) { return std::optional<QByteArray>(jpegBytes()); };
    prompts.confirms = {true, false};
    prompts.selects = {1, 0, 0};
    print(6);
    // The download question follows all the choosers, and declining it ends the run.
    EXPECT_EQ(prompts.asked, texts({Confirm, Form, Part, Form, DownloadQuestion}));
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(names[1])));

    // Yes: the missing ones in order, then the report.
    prompts.asked.clear();
    // The listed confirmations are used up by now, so both questions are answered Yes by default;
    // the chooser answers have to be given anew.
    prompts.selects = {1, 0, 0};
    print(6);
    EXPECT_EQ(prompts.asked, texts({Confirm, Form, Part, Form, DownloadQuestion, "download: rd1_s1.jpg",
                                    "download: rd1_sa.jpg"}));
    EXPECT_TRUE(FormPicturesPresent(folder));
    EXPECT_EQ(runs.size(), 1u);
}

// What arrives must be a picture. Anything else counts like a failed transfer: the file is
// removed, the error is shown and no further picture is requested, but the report still prints.
TEST_F(Dispatcher, FormPictureThatIsNoPictureCountsAsNotFetched)
{
    provideRecording(6);
    const QString folder = module->AppDir();
    putFormPictures(folder, {u("rd1_1.jpg")});
    // The site answers the second picture with a page of text.
    prompts.downloads = [](const QString &name) {
        return std::optional<QByteArray>(name == u("rd1_s1.jpg") ? QByteArray("<html>not found</html>")
                                                                 : jpegBytes());
    };
    prompts.selects = {0, 0, 0};
    print(6);
    // The third and fourth pictures are missing too, yet fetching stops at the first failure.
    EXPECT_EQ(prompts.asked, texts({Confirm, Form, Fund, Form, DownloadQuestion, "download: rd1_s1.jpg",
                                    DownloadFailed}));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(u("rd1_s1.jpg")))) << "the broken file is gone";
    // The documents print without the pictures, on blank pages where a picture belongs.
    EXPECT_EQ(runs.size(), 1u);

    // The next run fetches it again and goes on.
    prompts.asked.clear();
    prompts.downloads = [](const QString &) { return std::optional<QByteArray>(jpegBytes()); };
    prompts.selects = {0, 0, 0};
    print(6);
    // The removed file counts as missing again, so all three outstanding pictures are requested.
    EXPECT_EQ(prompts.asked, texts({Confirm, Form, Fund, Form, DownloadQuestion, "download: rd1_s1.jpg",
                                    "download: rd1_a.jpg", "download: rd1_sa.jpg"}));
    EXPECT_EQ(runs.size(), 2u);

    // A failed transfer: pictures fetched before it stay.
    QFile::remove(QDir(folder).filePath(u("rd1_a.jpg")));
    QFile::remove(QDir(folder).filePath(u("rd1_sa.jpg")));
    prompts.asked.clear();
    prompts.downloads = [](const QString &name) {
        // An empty optional stands for a transfer that failed, as opposed to content that is no
        // picture.
        return name == u("rd1_sa.jpg") ? std::optional<QByteArray>() : std::optional<QByteArray>(jpegBytes());
    };
    prompts.selects = {0, 0, 0};
    print(6);
    EXPECT_EQ(prompts.asked.back(), u(DownloadFailed));
    // The picture fetched just before the failure stays, so a later run does not need it again.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(u("rd1_a.jpg"))));
    EXPECT_EQ(runs.size(), 3u);
}

// A print window report gets the person list narrowed by the window's scope, while a report
// started from elsewhere prints the list as its caller left it. The two persons differ in unit and
// staff type, so the filters can be told apart.
TEST_F(Dispatcher, PrintWindowReportsSeeTheScopeAndOthersTheCallersList)
{
    module->ZConnect.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, NAME, PTYPE) values "
                               "('01', '01', '01', 1, 'หนึ่ง', '1..ข้าราชการ')"));
    module->ZConnect.execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, NAME, PTYPE) values "
                               "('02', '01', '01', 1, 'สอง', '2..พนักงานราชการ')"));
    std::vector<int> seen;
    codes.provide(8, [&seen](ReportRun &run) { seen.push_back(run.data.SalTbl.recordCount()); });
    codes.provide(209, [&seen](ReportRun &run) { seen.push_back(run.data.SalTbl.recordCount()); });
    // Sets up the caller's own list, holding only the second person.
    module->SalTbl.close();
    module->SalTbl.setSql(u("select * from TB_SALARY where NAME = 'สอง'"));
    module->SalTbl.open();

    choice.scope.staffType = u("1..ข้าราชการ");
    // Menu number 9 is code 209, which must see the caller's one row although the scope names the
    // other staff type.
    dispatcher->PrintByCode(9, choice);
    print(8);
    // Both counts are 1, since either list holds one person. The two checks below tell the lists
    // apart by the statement and by the name in the row.
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(module->SalTbl.sql(), ReportFilterStatement(choice.scope).sql);
    EXPECT_EQ(module->SalTbl.field(u("NAME")).asString(), u("หนึ่ง"));
}

TEST_F(Dispatcher, PrinterIsSetUpForTheReport)
{
    provideRecording(2);
    // Starts from another paper than the one chosen, so that the remembered value is seen to
    // change.
    module->Config().WriteString(u("Printer"), u("Paper"), u("Letter"));
    choice.paperName = u("A4");
    // Inspects the control while the preview has it, to see the settings that the dispatcher made
    // before the routine ran.
    onPreview = [](TPrintControl &control) {
        EXPECT_FALSE(control.AutoPaging());
        EXPECT_TRUE(control.ShowProgress());
        EXPECT_EQ(control.Title(), ReportJobTitle());
        EXPECT_NEAR(control.LeftMargin(), 0.5, 0.01);
        EXPECT_NEAR(control.TopMargin(), 0.5, 0.01);
        // Limits are in inches from the paper's edge: A4 is 8.27 by 11.69, which less the
        // half-inch margin gives 7.77 and 11.19.
        EXPECT_NEAR(control.RightLimit(), 8.27 - 0.5, 0.01);
        EXPECT_NEAR(control.BottomLimit(), 11.69 - 0.5, 0.01);
        const TPageNumberRecord &line = control.PageNumberLine();
        EXPECT_EQ(line.Alignment, 1);
        EXPECT_FLOAT_EQ(line.Y, 0.5f);
        EXPECT_EQ(line.FontName, CfgPrintFont);
        EXPECT_EQ(line.Size, 14);
        EXPECT_EQ(line.Style, 0);
        EXPECT_EQ(line.Color, QColor(192, 192, 192));
    };
    print(2);
    ASSERT_EQ(shown.size(), 1u);
    // The paper is only remembered; the printer keeps its own.
    EXPECT_EQ(module->Config().ReadString(u("Printer"), u("Paper"), QString()), u("A4"));
    EXPECT_EQ(printer->paperChanges(), 0);
    // The page number, right-aligned in silver grey.
    EXPECT_EQ(textsOn(shown[0].recorded[0], u("หน้า 1")), 1);
}

TEST_F(Dispatcher, DirectPrintingWithoutAPrinterSaysSo)
{
    bool drawn = false;
    codes.provide(8, [&drawn](ReportRun &run) {
        drawn = true;
        run.printer.WriteLeft(u("แถว"));
    });
    choice.preview = false;
    // The missing printer has to be noticed before the routine runs, hence the check that nothing
    // was drawn.
    printer->setNoPrinter(true);
    print(8);
    EXPECT_EQ(printErrors, QStringList{NoPrinterText()});
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(shown.empty());

    // With a printer the pages go to it and no preview opens.
    printErrors.clear();
    printer->setNoPrinter(false);
    print(8);
    EXPECT_TRUE(printErrors.isEmpty());
    EXPECT_TRUE(drawn);
    // Started and ended must agree, or the printer would be left with an open job.
    EXPECT_EQ(printer->jobsStarted(), 1);
    EXPECT_EQ(printer->jobsEnded(), 1);
    EXPECT_TRUE(shown.empty());
}

// A routine that finds nothing to print says so and the run ends there, with
// no preview of an empty page holding only its page number and nothing sent
// to the printer.  The pay history's slip (215) without a saved month is one.
TEST_F(Dispatcher, ARunThatDrawsNothingShowsNoPageAndPrintsNone)
{
    // Asks for the slip of March 2568. With PayTbl closed there is no saved month, so the routine
    // reports this and draws nothing.
    codes.provide(215, [](ReportRun &run) { PrintHistorySlip(run, 3, 2568); });
    module->PayTbl.close();
    print(215);
    EXPECT_EQ(printErrors, QStringList{u("ไม่มีข้อมูลสำรองรายการรับ/จ่าย")});
    EXPECT_TRUE(shown.empty());

    printErrors.clear();
    // The same in direct printing: one message again and no job.
    choice.preview = false;
    print(215);
    EXPECT_EQ(printErrors, QStringList{u("ไม่มีข้อมูลสำรองรายการรับ/จ่าย")});
    EXPECT_EQ(printer->jobsStarted(), 0);

    // A routine that draws nothing without saying so leaves its empty page,
    // as a report of an empty scope does.
    choice.preview = true;
    // The difference from the slip above is the message: without one the dispatcher takes the page
    // it began as the report and shows it.
    codes.provide(8, [](ReportRun &) {});
    print(8);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pages, 1);
}

} // namespace
