// The list reports at their page breaks: 220, 221, 222 (a page per sub-unit
// and continuous), 223, 225, 228 (every row and differences only) and 230,
// each with as many listed rows as fill its first page, one less and one
// more, a sub-unit change on the page's last row, with plain names and with a
// name and sub-unit as long as their column takes, and rows the list leaves
// out after the listed ones.  On every page nothing passes the foot, no total
// stands without a row above it, and every listed row is printed once; a list
// of nobody draws nothing and says why.  The same pages come out whether
// blocks are measured on a scratch page each or only where they near the foot.

#include "dataexchange/InquiryList.h"
#include "dataexchange/PensionCheckReport.h"
#include "deductions/ConsolidatedReports.h"
#include "deductions/LimitLists.h"
#include "deductions/ReductionLists.h"
#include "foundation/Globals.h"
#include "printengine/PrintControl.h"
#include "registers/ReportRun.h"

#include "../printengine/PageTextCheck.h"
#include "../registers/RegisterTestSupport.h"
#include "ReportPagesSupport.h"

#include <functional>

namespace {

using registertest::u;
using reporttest::textsOf;

// One listed row of a report: its name, its sub-unit, and whether it is listed.
struct ListRow
{
    QString name;
    QString sCode;
    bool listed = true;
};

using Printer = std::function<void(TPrintControl &, const std::vector<ListRow> &)>;

struct ListReport
{
    const char *code;
    Printer print;
    QStringList totals; // the texts its totals rows begin with
    QString nobody;     // what it tells the officer when it lists nobody
};

QString schoolOf(const QString &sCode)
{
    // Sub-unit 02 has a name as long as the heading's column takes.
    return sCode == u("02") ? u("โรงเรียนบ้านหนองบัวทองวิทยาคารและศูนย์การเรียนรู้ชุมชนตำบลหนองบัวทอง อำเภอเมือง "
                              "จังหวัดนครราชสีมา สาขาที่สอง")
                            : u("โรงเรียน") + sCode;
}

ReductionPersonRow personOf(const ListRow &row)
{
    ReductionPersonRow r;
    r.dCode = u("01");
    r.sCode = row.sCode;
    r.fullName = row.name;
    r.pid = u("1234567890123");
    r.payable = true;
    r.disSalary = Currency::baht(20000);
    r.disPercent = Currency::baht(6000);
    r.pSalary = Currency::baht(20000);
    r.total3 = Currency::baht(row.listed ? 1000 : 9000);
    if (row.listed) {
        r.requested[6] = Currency::baht(1500);
        r.deducted[6] = Currency::baht(1000);
        r.reduced[6] = Currency::baht(500);
    }
    return r;
}

std::vector<ReductionPersonRow> personsOf(const std::vector<ListRow> &rows, bool payableOnlyListed)
{
    std::vector<ReductionPersonRow> out;
    for (const ListRow &row : rows) {
        ReductionPersonRow r = personOf(row);
        if (payableOnlyListed)
            r.payable = row.listed;
        out.push_back(r);
    }
    return out;
}

LimitListSettings limitSettings(int option)
{
    LimitListSettings s;
    s.rate = Currency::baht(30);
    s.company = u("สำนักงานทดสอบ");
    s.reportOption = option;
    s.districtName = [](const QString &) { return u("อำเภอเมือง"); };
    s.schoolName = [](const QString &, const QString &sc) { return schoolOf(sc); };
    return s;
}

ReductionListSettings reductionSettings()
{
    ReductionListSettings s;
    s.rate = Currency::baht(30);
    s.company = u("สำนักงานทดสอบ");
    s.month = 1;
    s.today = EncodeDateBE(2568, 1, 31);
    s.schoolName = [](const QString &, const QString &sc) { return schoolOf(sc); };
    return s;
}

std::vector<ListReport> listReports()
{
    return {
        {"220",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             PrintReductionByCreditor(p, personsOf(rows, false), reductionSettings());
         },
         {u("ยกไป"), u("รวม")},
         u("ไม่มีรายชื่อผู้ถูกหักเงินให้เจ้าหนี้ในเดือนนี้")},
        {"221",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             PrintReductionByPerson(p, personsOf(rows, false), reductionSettings());
         },
         {},
         u("ไม่มีรายชื่อผู้ถูกปรับลดรายจ่ายในเดือนนี้")},
        {"222 page per sub-unit",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             PrintDeductibleLimitList(p, personsOf(rows, true), limitSettings(0));
         },
         {u("รวม")},
         u("ไม่มีรายชื่อผู้เบิกจ่ายในเดือนนี้")},
        {"222 continuous",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             PrintDeductibleLimitList(p, personsOf(rows, true), limitSettings(1));
         },
         {u("รวม")},
         u("ไม่มีรายชื่อผู้เบิกจ่ายในเดือนนี้")},
        {"223",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             PrintLowTransferList(p, personsOf(rows, false), limitSettings(0));
         },
         {},
         u("ไม่มีรายชื่อผู้มียอดคงเหลือต่ำกว่า 30%")},
        {"225",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             std::vector<ConsolidatedReportRow> out;
             std::int64_t id = 0;
             for (const ListRow &row : rows)
                 if (row.listed)
                     out.push_back({++id, 1, 6, row.name, u("111"), Currency::baht(100), Currency::baht(60), false});
             ConsolidatedReportSettings s;
             s.company = u("สำนักงานทดสอบ");
             s.today = EncodeDateBE(2568, 1, 31);
             PrintConsolidatedByColumn(p, out, s);
         },
         {u("ยกไป"), u("รวมทั้งสิ้น")},
         u("ไม่มีรายการนำเข้ารายจ่ายแบบรวมจ่าย")},
        {"228 every row",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             std::vector<PensionCheckRow> out;
             for (const ListRow &row : rows)
                 if (row.listed)
                     out.push_back({u("1234567890123"), row.name, Currency::baht(100), 14, u("1234567890123"),
                                    Currency::baht(90)});
             PrintPensionImportCheck(p, out, 0);
         },
         {u("รวม")},
         u("ไม่มีรายชื่อที่มียอดเงินในโปรแกรมหรือใน Excel")},
        {"228 differences only",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             std::vector<PensionCheckRow> out;
             for (const ListRow &row : rows)
                 out.push_back({u("1234567890123"), row.name, Currency::baht(100), 14, u("1234567890123"),
                                Currency::baht(row.listed ? 90 : 100)});
             PrintPensionImportCheck(p, out, 1);
         },
         {u("รวม")},
         u("ไม่มีรายชื่อผู้ที่มียอดไม่ตรงกัน")},
        {"230",
         [](TPrintControl &p, const std::vector<ListRow> &rows) {
             std::vector<InquiryListRow> out;
             std::int64_t id = 0;
             for (const ListRow &row : rows)
                 if (row.listed)
                     out.push_back({++id, u("1234567890123"), QString(), row.name, schoolOf(row.sCode), QString(),
                                    QString(), QString(), QString(), Currency::baht(100)});
             PrintInquiryList(p, u("เงินกู้"), out);
         },
         {u("ยกไป"), u("รวมทั้งสิ้น")},
         u("ไม่มีรายชื่อในรายการข้อมูลที่เลือก")},
    };
}

QString plainName(int k)
{
    return u("นายทดสอบ") + QString::number(k) + u(" ใจดี");
}

// As long as a name column takes: it wraps to three lines or so.
QString longName(int k)
{
    return u("นายสมศักดิ์") + QString::number(k)
           + u(" ศรีสุวรรณวงศ์ไพบูลย์ ณ อยุธยา กิตติวรานนท์ เจริญรุ่งเรืองพาณิชย์การ ทองประเสริฐ");
}

// Every drawing call of every page alike, more than two pages.
void expectSamePages(const std::vector<TMetaFile> &fast, const std::vector<TMetaFile> &measured)
{
    ASSERT_EQ(fast.size(), measured.size());
    ASSERT_GT(fast.size(), 2u);
    for (std::size_t n = 0; n < fast.size(); ++n) {
        const std::vector<TDrawOp> &a = fast[n].Ops();
        const std::vector<TDrawOp> &b = measured[n].Ops();
        ASSERT_EQ(a.size(), b.size()) << "page " << n + 1;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].kind == b[i].kind && a[i].p1 == b[i].p1 && a[i].p2 == b[i].p2 && a[i].text == b[i].text
                        && a[i].flags == b[i].flags && a[i].font == b[i].font)
                << "page " << n + 1 << ", call " << i;
    }
}

class ListReportPageBreaksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CfgCompany = u("สำนักงานทดสอบ");
        ExpenseCaptions[6] = u("เงินกู้สหกรณ์");
    }
    void TearDown() override { TPrintControl::SetDefaultRoomCheck(TPrintControl::RoomCheck::Fast); }

    struct Printed
    {
        std::vector<TMetaFile> pages;
        int foot = 0;
    };

    Printed print(const ListReport &report, const std::vector<ListRow> &rows,
                  TPrintControl::RoomCheck check = TPrintControl::RoomCheck::Fast)
    {
        TPrintControl p(services.printer);
        p.SetRoomCheck(check);
        p.BeginDoc();
        report.print(p, rows);
        Printed out;
        out.foot = p.InchToPixelY(p.BottomLimit()) - p.MinTop();
        for (int n = 1; n <= p.PageCount(); ++n)
            out.pages.push_back(*p.PageMetaFile(n));
        return out;
    }

    // Nothing past the foot, no total without a row on its page, no page
    // listing nobody, each of the first listed rows printed once.
    void expectWholePages(const ListReport &report, const std::vector<ListRow> &rows, int listed)
    {
        const Printed printed = print(report, rows);
        ASSERT_FALSE(printed.pages.empty());
        std::vector<int> seen(static_cast<std::size_t>(listed), 0);
        for (std::size_t n = 0; n < printed.pages.size(); ++n) {
            const TMetaFile &page = printed.pages[n];
            EXPECT_EQ(pagecheck::textsPastFoot(page, printed.foot, int(n) + 1), QStringList());
            const QStringList texts = textsOf(page);
            int rowsHere = 0;
            for (int k = 0; k < listed; ++k) {
                const int count = texts.count(rows[std::size_t(k)].name);
                seen[std::size_t(k)] += count;
                rowsHere += count;
            }
            for (const QString &total : report.totals) {
                if (texts.contains(total)) {
                    EXPECT_GT(rowsHere, 0) << "page " << n + 1 << " holds \"" << total.toStdString() << "\" alone";
                }
            }
            EXPECT_GT(rowsHere, 0) << "page " << n + 1 << " lists nobody";
        }
        for (int k = 0; k < listed; ++k)
            EXPECT_EQ(seen[std::size_t(k)], 1) << "row " << k;
    }

    reporttest::RecordingPrintServices services;
};

TEST_F(ListReportPageBreaksTest, NothingPastTheFootNoTotalAloneEveryRowOnce)
{
    for (const ListReport &report : listReports())
        // Long names on the first rows move where the page's last row falls,
        // so that the page ends by the reports' fixed test as well as by the
        // measured one.
        for (const int lead : {0, 1, 2}) {
            const auto nameOf = [lead](int k, bool longAt) {
                return k < lead || longAt ? longName(k) : plainName(k);
            };
            std::vector<ListRow> plain;
            for (int k = 0; k < 150; ++k)
                plain.push_back({nameOf(k, false), u("01"), true});
            const QStringList first = textsOf(print(report, plain).pages.at(0));
            int fill = 0;
            for (int k = 0; k < 150; ++k)
                fill += first.contains(nameOf(k, false));
            ASSERT_GT(fill, 5) << report.code;
            for (const bool longTexts : {false, true})
                for (const int size : {fill - 1, fill, fill + 1}) {
                    SCOPED_TRACE(std::string(report.code) + (longTexts ? ", long names, " : ", plain names, ")
                                 + std::to_string(size) + " rows, " + std::to_string(lead) + " long first");
                    std::vector<ListRow> rows;
                    for (int k = 0; k < size; ++k) {
                        // The page's last row starts the next sub-unit.
                        rows.push_back({nameOf(k, longTexts && k == fill - 1), k >= fill - 1 ? u("02") : u("01"),
                                        true});
                    }
                    // Rows the list leaves out, after the listed ones.
                    for (int k = 0; k < 4; ++k)
                        rows.push_back({u("นายไม่แสดง") + QString::number(k), u("02"), false});
                    expectWholePages(report, rows, size);
                }
        }
}

// A list with nobody on it, given no row at all or only rows it leaves out,
// draws nothing (the dispatcher then shows no page) and tells the officer why
// in its own words.
TEST_F(ListReportPageBreaksTest, ListingNobodyDrawsNothingAndSaysWhy)
{
    for (const ListReport &report : listReports())
        for (const int leftOut : {0, 4}) {
            SCOPED_TRACE(std::string(report.code) + ", " + std::to_string(leftOut) + " rows left out");
            std::vector<ListRow> rows;
            for (int k = 0; k < leftOut; ++k)
                rows.push_back({u("นายไม่แสดง") + QString::number(k), u("01"), false});
            TPrintControl p(services.printer);
            p.BeginDoc();
            QString told;
            try {
                report.print(p, rows);
            } catch (const NothingToPrint &nothing) {
                told = nothing.reason();
            }
            EXPECT_EQ(told, report.nobody);
            EXPECT_EQ(p.PageCount(), 1);
            for (int n = 1; n <= p.PageCount(); ++n)
                EXPECT_TRUE(p.PageMetaFile(n)->Ops().empty()) << "page " << n << ": " << textsOf(*p.PageMetaFile(n))
                                                                                      .join(u(" | "))
                                                                                      .toStdString();
        }
}

// Measuring a block only where it nears the foot breaks the pages where
// measuring every block whole does, and records the same pages.
TEST_F(ListReportPageBreaksTest, MeasuringNearTheFootGivesTheSamePages)
{
    for (const ListReport &report : listReports()) {
        SCOPED_TRACE(report.code);
        std::vector<ListRow> rows;
        for (int k = 0; k < 120; ++k)
            rows.push_back({k % 9 == 4 ? longName(k) : plainName(k), k < 50 ? u("01") : u("02"), k % 13 != 7});
        const Printed fast = print(report, rows, TPrintControl::RoomCheck::Fast);
        const Printed measured = print(report, rows, TPrintControl::RoomCheck::Measured);
        expectSamePages(fast.pages, measured.pages);
        EXPECT_EQ(reportpages::pagesText(fast.pages), reportpages::pagesText(measured.pages));
    }
}

// 228 and 230 learn their page end's depth once a page for each shape of its
// amounts and measure a row with it whole only near the foot: amounts whose
// totals grow a digit every few rows, grow too wide for their column (fitted
// on two lines or a smaller size) or turn negative give the same pages as
// measuring every row with its totals.
TEST_F(ListReportPageBreaksTest, LearntPageEndsGiveTheSamePages)
{
    struct Amounts
    {
        const char *name;
        std::function<Currency(int)> program, workbook;
    };
    const std::vector<Amounts> schemes{
        {"growing", [](int k) { return Currency::baht(qint64(k) * k * 997); }, [](int) { return Currency(); }},
        {"too wide", [](int k) { return Currency::baht(987654321 + k); }, [](int k) { return Currency::baht(k); }},
        {"negative", [](int k) { return Currency::baht(k % 3 == 0 ? 5 : 50000); },
         [](int k) { return Currency::baht(k % 3 == 0 ? 9000000 : 1); }},
    };
    using Print = std::function<void(TPrintControl &, const Amounts &)>;
    const std::vector<std::pair<const char *, Print>> reports{
        {"228",
         [](TPrintControl &p, const Amounts &a) {
             std::vector<PensionCheckRow> out;
             for (int k = 0; k < 140; ++k)
                 out.push_back({u("1234567890123"), k % 9 == 4 ? longName(k) : plainName(k), a.program(k), 14 + k,
                                u("1234567890123"), a.workbook(k)});
             PrintPensionImportCheck(p, out, 0);
         }},
        {"230",
         [](TPrintControl &p, const Amounts &a) {
             std::vector<InquiryListRow> out;
             for (int k = 0; k < 140; ++k)
                 out.push_back({k + 1, u("1234567890123"), QString(), k % 9 == 4 ? longName(k) : plainName(k),
                                schoolOf(k % 7 == 3 ? u("02") : u("01")), QString(), QString(), QString(), QString(),
                                a.program(k) - a.workbook(k)});
             PrintInquiryList(p, u("เงินกู้"), out);
         }},
    };
    for (const auto &[code, printReport] : reports)
        for (const Amounts &amounts : schemes) {
            SCOPED_TRACE(std::string(code) + ", " + amounts.name);
            const auto pagesOf = [&](TPrintControl::RoomCheck check) {
                TPrintControl p(services.printer);
                p.SetRoomCheck(check);
                p.BeginDoc();
                printReport(p, amounts);
                std::vector<TMetaFile> pages;
                for (int n = 1; n <= p.PageCount(); ++n)
                    pages.push_back(*p.PageMetaFile(n));
                return pages;
            };
            const std::vector<TMetaFile> fast = pagesOf(TPrintControl::RoomCheck::Fast);
            const std::vector<TMetaFile> measured = pagesOf(TPrintControl::RoomCheck::Measured);
            expectSamePages(fast, measured);
        }
}

} // namespace
