// Reports 219 to 226 and the two reduction workbooks on a real database with
// the pay calculation: the numbers computed first, the recorded pages, and the
// person list given back however a run ends.

#include "ReductionReportTestSupport.h"

#include "deductions/ConsolidatedReports.h"
#include "deductions/LimitLists.h"
#include "deductions/ReductionLists.h"
#include "deductions/ReductionReport.h"
#include "deductions/ReductionWorkbooks.h"
#include "deductions/gui/ReductionReports.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/ReportDispatcher.h"

#include <QDir>
#include <QFile>

#include <set>

#include "../foundation/PythonTool.h"
#include "../registers/ReportTestSupport.h"
#include "../printengine/PageTextCheck.h"

using namespace reductiontest;
using reporttest::textsOf;

namespace {

// Throws at the second step of the report's own progress window.
class FailingProgress : public PrintProgress
{
public:
    // The title is kept because stepIt() goes by it to tell the report's own progress from others
    // that may use the same window.
    void setTitle(const QString &title) override { m_title = title; }
    void setMax(int) override {}
    // The cancel callback is dropped, so a run can end early only through the exception below.
    void setOnCancel(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    void stepIt() override
    {
        // The title is tested first, so steps under another title are not counted. Failing at the
        // second step and not the first means the report is already under way when it breaks off.
        if (m_title == QStringLiteral("เตรียมพิมพ์") && ++m_steps == 2)
            throw std::runtime_error("the printer went away");
    }

private:
    QString m_title;
    int m_steps = 0;
};


// A has 20,000 with 13,200 of other deductions. Keeping 30 %, or 6,000, leaves 800 for the 1,300
// sent. Largest first, column 12 takes all 800 of its 1,000 and column 9 gets nothing of its 300,
// so 300 and 200 are reduced.
TEST_F(ReductionReportTest, TheTallyOfTheWorkedRunAndItsSummaryPage)
{
    workedOffice();
    const ReductionTallies tally = ReductionTallyOf(rows());
    EXPECT_EQ(tally[9].count, 1);
    EXPECT_EQ(tally[9].sent, money("300"));
    EXPECT_TRUE(tally[9].deducted.isZero());
    EXPECT_EQ(tally[9].reduced, money("300"));
    EXPECT_EQ(tally[12].count, 1);
    EXPECT_EQ(tally[12].sent, money("1000"));
    EXPECT_EQ(tally[12].deducted, money("800"));
    EXPECT_EQ(tally[12].reduced, money("200"));

    // rows() leaves the shared SalTbl open on a statement of its own, so it is refreshed before
    // the report uses it.
    module->RefreshSalTbl();
    dispatcher->PrintReport(219, choice);
    ASSERT_EQ(services.shown.size(), 1u);
    EXPECT_EQ(services.shown[0].orientation, poLandscape);
    ASSERT_EQ(services.shown[0].pages, 2); // the summary on a page of its own
    const QStringList detail = texts(0);
    EXPECT_TRUE(detail.contains(u("รายงานการปรับลดหนี้ไม่เกิน 30%")));
    EXPECT_TRUE(detail.contains(u("1.  นายเอ")));
    EXPECT_TRUE(detail.contains(u("รวมปรับลด")));
    EXPECT_TRUE(detail.contains(u("500.00"))); // 300 + 200 reduced
    const QStringList summary = texts(1);
    EXPECT_TRUE(summary.contains(u("สรุปรายงานการปรับลดหนี้ไม่เกิน 30%")));
    // The summary names all 29 expense columns, used or not, numbered from 1: column 6 is "1.
    // C6" and column 34 is "29.   C34".
    for (int n = 6; n <= 34; ++n)
        EXPECT_TRUE(summary.contains(QString::number(n - 5) + u(".   C") + QString::number(n))) << n;
    EXPECT_TRUE(summary.contains(u("1,300.00")));
    // 800 deducted of 1,300 sent is 61.54 %, and 500 reduced is 38.46 %.
    EXPECT_TRUE(summary.contains(u("บาท  (61.54%)")));
    EXPECT_TRUE(summary.contains(u("บาท  (38.46%)")));
}

TEST(ReductionReportTextTest, PercentLines)
{
    EXPECT_EQ(PercentLineText(Currency::baht(7500), Currency::baht(10000)), u("บาท  (75.00%)"));
    EXPECT_EQ(PercentLineText(Currency::baht(2500), Currency::baht(10000)), u("บาท  (25.00%)"));
    // With a total of zero there is no percentage to give: the brackets keep only the sign and
    // nothing is divided by zero.
    EXPECT_EQ(PercentLineText(Currency(), Currency()), u("บาท  (%)"));
}

// An office with nobody has no block and a summary of nothing: the report
// says so as the other lists do, instead of a page of blank figures.
TEST_F(ReductionReportTest, AnOfficeWithNobodyShowsNoPageAndSaysWhy)
{
    // The report starts from a closed person list and has to open it itself.
    module->SalTbl.close();
    for (const bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "to the preview" : "to the printer");
        // The prompts pile up over the rounds; without clearing them, back() could find the
        // message of the round before.
        prompts.asked.clear();
        choice.preview = preview;
        dispatcher->PrintReport(219, choice);
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_EQ(prompts.asked.back(), u("error: ไม่มีรายชื่อในแฟ้มเงินเดือน"));
        // Neither way may leave a trace: no preview for the first round and no job started on the
        // printer for the second.
        EXPECT_TRUE(services.shown.empty());
        EXPECT_EQ(services.printer->jobsStarted(), 0);
    }
}

// An ordinary month with nobody reduced, deducted for a creditor, below the
// protected share or imported as a consolidated deduction, and a month with
// everybody's pay suspended: each list says in its own words that it has
// nobody, with no preview of an empty page and nothing sent to the printer;
// the person list is given back as it was.
TEST_F(ReductionReportTest, AMonthWithNobodyToListShowsNoPageAndSaysWhy)
{
    // Net 19,500, far above the 6,000 that 30 % protects, so the low-transfer list has no reason
    // to name this person.
    const std::int64_t a = person("1111111111111", "เอ", "20000", "500");
    person("2222222222222", "บี", "18000", "0");
    CfgDiscountCheck = 1;
    CfgDiscountRate = money("30");
    module->SalTbl.close();
    // An order of its own and a chosen current row, so that a list given back with another
    // statement or at another person is noticed.
    module->SalTbl.setSql(u("select * from TB_SALARY order by NAME desc"));
    module->SalTbl.open();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), a));
    const QString statement = module->SalTbl.sql();
    struct Case
    {
        int code;
        bool suspended;
        const char *told;
    };
    // Code 222 lists whoever is paid, reduced or not, so it is empty only when everybody is
    // suspended. The others are empty in an ordinary month.
    const Case cases[] = {
        {220, false, "ไม่มีรายชื่อผู้ถูกหักเงินให้เจ้าหนี้ในเดือนนี้"},
        {221, false, "ไม่มีรายชื่อผู้ถูกปรับลดรายจ่ายในเดือนนี้"},
        {222, true, "ไม่มีรายชื่อผู้เบิกจ่ายในเดือนนี้"},
        {223, false, "ไม่มีรายชื่อผู้มียอดคงเหลือต่ำกว่า 30%"},
        {224, false, "ไม่มีรายการนำเข้ารายจ่ายแบบรวมจ่าย"},
        {225, false, "ไม่มีรายการนำเข้ารายจ่ายแบบรวมจ่าย"},
        {226, false, "ไม่มีรายการนำเข้ารายจ่ายแบบรวมจ่าย"},
    };
    for (const bool preview : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.code) + (preview ? " to the preview" : " to the printer"));
            // Written for every case, since the suspension for 222 would otherwise carry over to
            // the codes after it.
            conn().execute(u("update TB_SALARY set FSTATUS = ?"), {std::int64_t(c.suspended ? 1 : 0)});
            prompts.asked.clear();
            choice.preview = preview;
            dispatcher->PrintReport(c.code, choice);
            ASSERT_FALSE(prompts.asked.empty());
            EXPECT_EQ(prompts.asked.back(), u("error: ") + u(c.told));
            // Previews are not cleared between rounds, so one shown by an earlier code would fail
            // here too.
            EXPECT_TRUE(services.shown.empty());
            EXPECT_EQ(services.printer->jobsStarted(), 0);
            // The statement alone is not enough: the list must also be back on the same person.
            EXPECT_EQ(module->SalTbl.sql(), statement);
            EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), a);
        }
}

TEST_F(ReductionReportTest, SevenReducedColumnsTakeTwoBandsAndLongCaptionsAreCut)
{
    // Seven columns, requested and reduced by the same 100, are one more than a band holds: C6 to
    // C11 fill the first band and C12 opens the second.
    Columns more;
    // Keeps the bytes alive that the pointers from constData() refer to until person() has used
    // them; seven columns with two names each make 14.
    std::vector<QByteArray> names;
    names.reserve(14);
    for (int n = 6; n <= 12; ++n) {
        names.push_back(paycolumns::Requested(n).toLatin1());
        more.push_back({names.back().constData(), money("100")});
        names.push_back(paycolumns::Reduced(n).toLatin1());
        more.push_back({names.back().constData(), money("100")});
    }
    person("2222222222222", "บี", "20000", "0", more);
    person("3333333333333", "ซี", "20000", "0");
    ExpenseCaptions[6] = u("เงินกู้สหกรณ์ออมทรัพย์ครูที่ยาวมากจริงๆ");
    module->RefreshSalTbl();
    dispatcher->PrintReport(219, choice);
    ASSERT_EQ(services.shown.size(), 1u);
    const TMetaFile &page = services.shown[0].recorded.at(0);
    // Collects heights and not occurrences: C7 must be drawn, and at one height only.
    std::set<int> tops;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text == u("C7"))
            tops.insert(op.p1.y());
    EXPECT_EQ(tops.size(), 1u);
    int bands = 0, cut = 0;
    for (const TDrawOp &op : page.Ops()) {
        if (op.kind != TDrawOp::Text)
            continue;
        if (op.text == u("C12"))
            ++bands; // the seventh item in the second band
        // A cut caption is a beginning of the full one followed by an ellipsis (U+2026). Asking
        // for more than two characters rules out a lone ellipsis, which would match any caption.
        if (op.text.endsWith(QChar(0x2026)) && ExpenseCaptions[6].startsWith(op.text.chopped(1)) && op.text.size() > 2)
            ++cut;
    }
    EXPECT_EQ(bands, 1);
    EXPECT_EQ(cut, 1);
    const QStringList t = texts(0);
    EXPECT_TRUE(t.contains(u("2.  นายซี"))); // a person with nothing reduced still has a block
}

// Both the report and the workbook put the shared person list on a statement of their own, so an
// exception halfway must still give back the caller's statement and current person.
TEST_F(ReductionReportTest, AFailureMidwayGivesThePersonListBack)
{
    const std::int64_t a = workedOffice();
    const std::int64_t b = person("4444444444444", "ดี", "20000", "0");
    person("5555555555555", "อี", "20000", "0");
    module->SalTbl.close();
    // Leaves A out, so the statement differs from one that reads all persons and a list that was
    // not given back shows.
    module->SalTbl.setSql(u("select * from TB_SALARY where ID <> ") + QString::number(a) + u(" order by NAME"));
    module->SalTbl.open();
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), b));
    const QString statement = module->SalTbl.sql();
    // The report makes its progress window through this factory, which is how the failure gets
    // into the middle of the run.
    printServices().makeProgress = [] { return std::make_unique<FailingProgress>(); };
    EXPECT_THROW(dispatcher->PrintReport(219, choice), std::runtime_error);
    EXPECT_EQ(module->SalTbl.sql(), statement);
    EXPECT_TRUE(module->SalTbl.isOpen());
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), b);

    const QString path = QDir(folder.path()).filePath(u("low.xls"));
    BatchProgress failing;
    int steps = 0;
    // The workbook takes its progress as an argument, so here the failure comes from the step
    // callback, again at the second step.
    failing.step = [&] {
        if (++steps == 2)
            throw std::runtime_error("disk");
    };
    EXPECT_THROW(WriteLowTransferWorkbook(*module, path, failing), std::runtime_error);
    EXPECT_EQ(module->SalTbl.sql(), statement);
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), b);
    // No half-written workbook may be left where the user would take it for a finished one.
    EXPECT_FALSE(QFile::exists(path));
}

// In baht mode the low-transfer list's fifth title carries the threshold in
// baht: it stays on the one line of the head, inside its column.
TEST_F(ReductionReportTest, LowTransferHeadInBahtStaysOnItsLine)
{
    workedOffice();
    person("7777777777777", "จี", "10000", "0", {{"PAY6", money("8000")}});
    // Mode 2 compares with an amount in baht. The new person's net is 10,000 - 8,000 = 2,000,
    // below 12,345.50, so the list has somebody to show and the page is drawn.
    CfgDiscountCheck = 2;
    CfgDiscountMoney = money("12345.50");
    module->RefreshSalTbl();
    dispatcher->PrintReport(223, choice);
    ASSERT_EQ(services.shown.size(), 1u);
    const TMetaFile &page = services.shown[0].recorded.at(0);
    const QStringList problems = pagecheck::textProblems(page);
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
    // The title is one text on the head's line, above the rule that closes the head.
    const TDrawOp *title = nullptr;
    const TDrawOp *other = nullptr;
    for (const TDrawOp &op : page.Ops()) {
        // Start and end must be found in one drawn text. A title broken over two lines would match
        // in neither half and leave the pointer null.
        if ((op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect) && op.text.startsWith(u("ยอด 12345")) && op.text.endsWith(u(" บาท")))
            title = &op;
        if ((op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect) && op.text == u("ยอดโอน"))
            other = &op;
    }
    ASSERT_NE(title, nullptr);
    ASSERT_NE(other, nullptr);
    // Compared with a neighbouring title by baseline, with 3 units to spare for rounding.
    EXPECT_NEAR(pagecheck::extentOf(*title).baseline, pagecheck::extentOf(*other).baseline, 3);
}

TEST_F(ReductionReportTest, ByCreditorMarksUnrecordedAmountsAndByPersonListsTheReduced)
{
    workedOffice();
    // Added after the run, so the 250 stands in PAY7 without a recorded request. The list then
    // takes the deducted amount as the amount sent and marks the row with an asterisk.
    person("6666666666666", "เอฟ", "30000", "0", {{"PAY7", money("250")}});
    const auto all = rows();
    const auto col7 = CreditorRowsOf(all, 7);
    ASSERT_EQ(col7.size(), 1u);
    EXPECT_TRUE(col7[0].marked);
    EXPECT_EQ(col7[0].sent, money("250"));
    // A column nobody uses yields no rows and so gets no page.
    EXPECT_TRUE(CreditorRowsOf(all, 20).empty());
    EXPECT_EQ(ReducedDetailText(all[0]), u("C9=300.00, C12=200.00"));

    module->RefreshSalTbl();
    dispatcher->PrintReport(220, choice);
    ASSERT_EQ(services.shown.size(), 1u);
    EXPECT_EQ(services.shown[0].orientation, poPortrait);
    // Column 9 has its page although nothing was deducted there: the 300 sent is enough.
    ASSERT_EQ(services.shown[0].pages, 3); // columns 7, 9 and 12, each on its page
    EXPECT_TRUE(texts(0).contains(u("*1.")));
    EXPECT_TRUE(texts(0).contains(u("รวม")));

    // texts() reads the first preview, so the one of code 220 has to go before 221 is printed.
    services.shown.clear();
    dispatcher->PrintReport(221, choice);
    ASSERT_EQ(services.shown.size(), 1u);
    const QStringList t = texts(0);
    EXPECT_TRUE(t.contains(u("C9=300.00, C12=200.00")));
    // The second person has a deduction but no reduction and must not be listed.
    EXPECT_FALSE(t.contains(u("2.")));
}

// The printed list goes by the net after the reduction, the workbook by what was sent. A keeps
// 20,000 - 13,200 - 800 = 6,000, exactly the share, and is not printed; with all 1,300 sent only
// 5,500 would remain, so the workbook has A.
TEST_F(ReductionReportTest, LowTransferPrintedJudgesByNetAndTheWorkbookBySent)
{
    workedOffice(); // A reduced to keep exactly 30 %
    const std::int64_t low = person("7777777777777", "จี", "10000", "0", {{"PAY6", money("8000")}});
    // The same figures as the person before, but suspended: only FSTATUS keeps this one out of
    // both lists.
    person("8888888888888", "เอช", "10000", "0", {{"PAY6", money("8000")}, {"FSTATUS", std::int64_t(1)}});
    (void)low;
    const auto all = rows();
    LimitListSettings s;
    s.rate = money("30");
    int listed = 0;
    for (const auto &r : all) {
        LowTransferFigures f;
        // The return value says whether the person belongs on the list, and only then are the
        // figures read.
        if (LowTransferOf(r, s, f)) {
            ++listed;
            EXPECT_EQ(r.pid, u("7777777777777"));
            EXPECT_EQ(f.shortfall, money("1000")); // 3,000 share against 2,000 net
        }
    }
    EXPECT_EQ(listed, 1);

    const QString path = QDir(folder.path()).filePath(u("low.xls"));
    CfgDiscountRate = money("30");
    WriteLowTransferWorkbook(*module, path);
    // Merged cells, column widths, borders and number formats are available in xlrd only with
    // formatting_info=True. Data rows start at index 4, below the title and the two-row head.
    const QString script = u(R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
print(s.name)
print(sorted(tuple(m) for m in s.merged_cells))
print([s.colinfo_map[c].width // 256 for c in range(10)])
for r in range(4, s.nrows):
    print(s.cell_value(r, 1), s.cell_value(r, 9))
x = b.xf_list[s.cell_xf_index(2, 0)]
print(x.border.left_line_style, x.border.top_line_style)
print(b.format_map[b.xf_list[s.cell_xf_index(4, 3)].format_key].format_str)
)");
    const PythonResult result = runPython(script, {path});
    // Errors are appended to the output, so a script that breaks shows its traceback in the
    // failure message.
    const QString out = result.out + result.err;
    EXPECT_TRUE(out.startsWith(u("Data30\n"))) << out.toStdString();
    // xlrd gives merged ranges as first row, end row, first column, end column, the ends not
    // included: (2, 4, 0, 1) is the first column over both head rows.
    EXPECT_TRUE(out.contains(u("(0, 1, 0, 10), (1, 2, 0, 10), (2, 3, 3, 6), (2, 4, 0, 1)"))) << out.toStdString();
    EXPECT_TRUE(out.contains(u("[7, 16, 27, 14, 14, 14, 14, 14, 14, 14]"))) << out.toStdString();
    EXPECT_TRUE(out.contains(u("1111111111111 "))) << out.toStdString(); // judged by what was sent
    EXPECT_TRUE(out.contains(u("7777777777777 1000.0"))) << out.toStdString();
    EXPECT_FALSE(out.contains(u("8888888888888"))) << out.toStdString();
    EXPECT_TRUE(out.contains(u("1 1\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(u("###,###,##0.00"))) << out.toStdString();
}

TEST_F(ReductionReportTest, ConsolidatedSummaryGroupsSheetsUnderOneColumnLabel)
{
    // Three sheets of one column: 600 sent and 550 deducted. Only the second row falls short, by
    // 50, hence one reduced row.
    std::vector<ConsolidatedReportRow> rowsOf{
        {1, 1, 12, u("ก"), u("1"), money("100"), money("100"), false},
        {2, 2, 12, u("ข"), u("2"), money("200"), money("150"), false},
        {3, 3, 12, u("ค"), u("3"), money("300"), money("300"), false},
    };
    TPrintControl p(services.printer);
    p.BeginDoc();
    const ConsolidatedSums total = PrintConsolidatedSummary(p, rowsOf, consolidatedSettings());
    EXPECT_EQ(total.sent, money("600"));
    EXPECT_EQ(total.reducedRows, 1);
    const QStringList t = textsOf(*p.PageMetaFile(1));
    // The number and the label stand once for the column and are not repeated for each of its
    // sheets.
    EXPECT_EQ(t.count(u("1.")), 1);
    EXPECT_EQ(t.count(u("C12 (12)")), 1);
    EXPECT_TRUE(t.contains(u("Sheet3")));
    EXPECT_EQ(t.count(u("รวม \"C12\"")), 1);
    // Amount and number of rows share one text: the first sheet has 100.00 in 1 row.
    EXPECT_TRUE(t.contains(u("100.00 : 1")));
    EXPECT_EQ(t.count(u(" : ")), 2);   // deducted in full: nothing reduced, no reduced rows
    EXPECT_TRUE(t.contains(u("รวมทั้งสิ้น")));
}

} // namespace
