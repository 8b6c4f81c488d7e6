// Codes 222, 225 and 226 on rows made to measure (sub-units, page breaks,
// persons of several rows, no income), and the deductible-limit workbook read
// back by xlrd.

#include "ReductionReportTestSupport.h"

#include "deductions/ConsolidatedReports.h"
#include "deductions/LimitLists.h"
#include "deductions/ReductionWorkbooks.h"
#include "printengine/PrintControl.h"
#include "registers/ReportRun.h"

#include <QDir>

#include <cstdlib>
#include <functional>

#include "../foundation/PythonTool.h"
#include "../registers/ReportTestSupport.h"

using namespace reductiontest;
using reporttest::textsOf;

namespace {

// All texts of the pages of a finished control, page by page.
std::vector<QStringList> textsOfPages(const TPrintControl &p)
{
    std::vector<QStringList> pages;
    for (int n = 1; n <= p.PageCount(); ++n)
        pages.push_back(textsOf(*p.PageMetaFile(n)));
    return pages;
}

// Horizontal lines of a page exactly width pixels long.
int rulesOf(const TMetaFile &page, int width)
{
    int n = 0;
    for (const TDrawOp &op : page.Ops())
        n += op.kind == TDrawOp::Line && op.p1.y() == op.p2.y() && std::abs(op.p2.x() - op.p1.x() - width) <= 2;
    return n;
}

ReductionPersonRow payable(const char *dCode, const char *sCode, const char *name, std::int64_t salary)
{
    ReductionPersonRow r;
    r.dCode = u(dCode);
    r.sCode = u(sCode);
    r.fullName = u(name);
    r.disSalary = Currency::baht(salary);
    r.disPercent = Currency::baht(salary * 3 / 10);
    return r;
}

class ReductionListTest : public ReductionReportTest
{
protected:
    // Code 222 in the given style over two sub-units of unit 01, a suspended
    // person of the first left out.
    std::vector<QStringList> limitList(int reportOption, std::vector<TMetaFile> *pages = nullptr)
    {
        std::vector<ReductionPersonRow> rows{payable("01", "01", "นายหนึ่ง", 10000), payable("01", "01", "นายสอง", 20000),
                                             payable("01", "01", "นายพัก", 50000), payable("01", "02", "นายสาม", 30000),
                                             payable("01", "02", "นายสี่", 40000)};
        rows[2].payable = false;
        LimitListSettings s;
        s.rate = money("30");
        s.reportOption = reportOption;
        s.schoolName = [](const QString &, const QString &sc) { return u("โรงเรียน") + sc; };
        TPrintControl p(services.printer);
        p.BeginDoc();
        PrintDeductibleLimitList(p, rows, s);
        if (pages)
            for (int n = 1; n <= p.PageCount(); ++n)
                pages->push_back(*p.PageMetaFile(n));
        return textsOfPages(p);
    }

    // Code 225 or 226 over rows, on a finished control.
    std::vector<QStringList> sections(bool bySheet, const std::vector<ConsolidatedReportRow> &rows)
    {
        const ConsolidatedReportSettings s = consolidatedSettings();
        TPrintControl p(services.printer);
        p.BeginDoc();
        if (bySheet)
            PrintConsolidatedBySheet(p, rows, s);
        else
            PrintConsolidatedByColumn(p, rows, s);
        return textsOfPages(p);
    }
};

TEST_F(ReductionListTest, DeductibleLimitListPerSubUnitAndContinuous)
{
    std::vector<TMetaFile> perSubUnitPages, continuousPages;
    const auto perSubUnit = limitList(0, &perSubUnitPages);
    ASSERT_EQ(perSubUnit.size(), 2u); // the second sub-unit starts a page
    for (const QStringList &page : perSubUnit) {
        EXPECT_EQ(page.count(u("1.")), 1); // numbering from 1 in each sub-unit
        EXPECT_EQ(page.count(u("2.")), 1);
        EXPECT_FALSE(page.contains(u("3.")));
        EXPECT_EQ(page.count(u("รวม")), 1);
        EXPECT_FALSE(page.contains(u("นายพัก")));
    }
    EXPECT_TRUE(perSubUnit[0].contains(u("30,000.00"))); // 10,000 + 20,000: its own sums
    EXPECT_TRUE(perSubUnit[1].contains(u("70,000.00")));
    EXPECT_TRUE(perSubUnit[1].contains(u("หน่วย:  หน่วยย่อย: โรงเรียน02")));

    const auto continuous = limitList(1, &continuousPages);
    ASSERT_EQ(continuous.size(), 1u);
    const QStringList &page = continuous[0];
    for (const char *n : {"1.", "2.", "3.", "4."})
        EXPECT_EQ(page.count(u(n)), 1) << n; // numbering runs on
    EXPECT_EQ(page.count(u("รวม")), 1);
    EXPECT_TRUE(page.contains(u("100,000.00"))); // one sum over both sub-units
    EXPECT_TRUE(page.contains(u("หน่วย:  หน่วยย่อย: โรงเรียน01")));
    EXPECT_TRUE(page.contains(u("หน่วย:  หน่วยย่อย: โรงเรียน02")));
    // The rule over columns 4 to 6 (3 in at 300 dpi) between the sub-units,
    // besides the totals' box as wide.
    EXPECT_EQ(rulesOf(continuousPages[0], 900), rulesOf(perSubUnitPages[1], 900) + 1);
}

TEST_F(ReductionListTest, ConsolidatedSectionsOverPageBreaks)
{
    // A person with no income and many rows runs over a page break, then one more person.
    std::vector<ConsolidatedReportRow> rows;
    for (int k = 0; k < 70; ++k)
        rows.push_back({1, 1, 6, u("นายมาก แถวยาว"), u("111"), money("100"), Currency(), true});
    rows.push_back({2, 1, 6, u("นายน้อย แถวเดียว"), u("222"), money("50"), money("50"), false});

    for (const bool bySheet : {false, true}) {
        SCOPED_TRACE(bySheet ? "226" : "225");
        const auto pages = sections(bySheet, rows);
        ASSERT_GE(pages.size(), 2u);
        int numbersOf1 = 0, names = 0, noIncome = 0, files = 0;
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const QStringList &t = pages[n];
            const bool last = n + 1 == pages.size();
            EXPECT_EQ(t.count(u("ยกไป")), last ? 0 : 1) << n;
            EXPECT_EQ(t.count(u("รวมทั้งสิ้น")), last ? 1 : 0) << n;
            EXPECT_TRUE(t.contains(u("ไม่มีเงินได้"))) << n; // the remark goes on over the break
            numbersOf1 += t.count(u("1."));
            names += t.count(u("นายมาก แถวยาว"));
            noIncome += t.count(u("ไม่มีเงินได้"));
            files += t.count(u("ไฟล์: ส่งหัก1.xls"));
        }
        EXPECT_EQ(numbersOf1, 1);
        EXPECT_EQ(names, 1);
        EXPECT_EQ(noIncome, 70);
        EXPECT_EQ(files, bySheet ? static_cast<int>(pages.size()) : 0);
        EXPECT_EQ(pages.back().count(u("2.")), 1);
        EXPECT_TRUE(pages.back().contains(u("7,050.00"))); // sent over both persons
        EXPECT_FALSE(pages.front().contains(u("0.00")));   // nothing deducted: empty, not 0.00
    }
}

// Nothing imported: the summary and the sections draw nothing on the first
// page (which the dispatcher then never shows) and say that nothing was
// imported.
TEST_F(ReductionListTest, ConsolidatedReportsOfAnEmptyTableDrawNothingAndSaySo)
{
    const ConsolidatedReportSettings s = consolidatedSettings();
    const std::vector<std::pair<const char *, std::function<void(TPrintControl &)>>> reports{
        {"224", [&](TPrintControl &p) { PrintConsolidatedSummary(p, {}, s); }},
        {"225", [&](TPrintControl &p) { PrintConsolidatedByColumn(p, {}, s); }},
        {"226", [&](TPrintControl &p) { PrintConsolidatedBySheet(p, {}, s); }},
    };
    for (const auto &[code, print] : reports) {
        SCOPED_TRACE(code);
        TPrintControl p(services.printer);
        p.BeginDoc();
        QString told;
        try {
            print(p);
        } catch (const NothingToPrint &nothing) {
            told = nothing.reason();
        }
        EXPECT_EQ(told, u("ไม่มีรายการนำเข้ารายจ่ายแบบรวมจ่าย"));
        const auto pages = textsOfPages(p);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].isEmpty());
        EXPECT_TRUE(p.PageMetaFile(1)->Ops().empty());
    }
}

TEST_F(ReductionListTest, DeductibleLimitWorkbookLeavesZeroIncomesEmpty)
{
    const IncomeColumn kept = IncomeColumns[3];
    IncomeColumns[3].Caption = u("เงินประจำตำแหน่ง");
    IncomeColumns[3].TaxReserve = true;
    person("1111111111111", "เอ", "20000", "0", {{"REC3", money("3500")}, {"ITEMNUM", money("1")}});
    person("2222222222222", "บี", "15000", "0", {{"ITEMNUM", money("2")}});
    CfgDiscountRate = money("30");
    const QString path = QDir(folder.path()).filePath(u("limit.xls"));
    WriteDeductibleLimitWorkbook(*module, path);
    IncomeColumns[3] = kept;
    const QString script = u(R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(s.name)
print('|'.join(str(v) for v in s.row_values(2)))
for r in range(3, s.nrows):
    print('|'.join(str(v) for v in s.row_values(r)))
)");
    const PythonResult result = runPython(script, {path});
    const QStringList lines = (result.out + result.err).split(u("\n"));
    ASSERT_GE(lines.size(), 6) << (result.out + result.err).toStdString();
    EXPECT_EQ(lines[0], u("Data"));
    EXPECT_EQ(lines[1], u("เลขประชาชน|ชื่อ - นามสกุล|") + IncomeColumns[1].Caption
                            + u("|เงินประจำตำแหน่ง|รวมรับ|วงเงิน 30%|รายจ่ายที่หักได้"));
    EXPECT_TRUE(lines[2].startsWith(u("|หน่วย: "))) << lines[2].toStdString();
    // Each amount under its title: salary, the flagged income, the sum, the limit, the rest.
    const QStringList a = lines[3].split(u("|"));
    const QStringList b = lines[4].split(u("|"));
    ASSERT_EQ(a.size(), 7);
    ASSERT_EQ(b.size(), 7);
    EXPECT_EQ(a[0], u("1111111111111"));
    EXPECT_EQ(a[2], u("20000.0"));
    EXPECT_EQ(a[3], u("3500.0"));
    EXPECT_EQ(a[4], u("23500.0"));
    EXPECT_EQ(a[6].toDouble(), a[4].toDouble() - a[5].toDouble());
    EXPECT_EQ(b[2], u("15000.0"));
    EXPECT_EQ(b[3], QString()); // no flagged income: the cell stays empty
    EXPECT_EQ(b[4], u("15000.0"));
    EXPECT_EQ(b[6].toDouble(), b[4].toDouble() - b[5].toDouble());
}

} // namespace
