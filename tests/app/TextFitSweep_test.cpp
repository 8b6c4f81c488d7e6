// Every printed report on an office whose names, positions, captions,
// creditor names and units are as long as their columns allow, in Thai with
// marks above and below: no text runs across a rule drawn on its line, off
// the printable area, or is set below the legible size.
//
// With PAYMORA_SAMPLE_OUT set, the first page of each run is also written
// there as a PDF for a look (pdftoppm -r 60 makes the pictures).

#include "banking/DirectPayReports.h"
#include "banking/gui/BankingReports.h"
#include "dataexchange/gui/DataExchangeReports.h"
#include "deductions/gui/DebtListReports.h"
#include "deductions/gui/ReductionReports.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "payrecords/PayInstall.h"
#include "printengine/PdfPageExport.h"
#include "registers/MonthlyRegisterReports.h"
#include "registers/WebLogins.h"
#include "registers/gui/CustomRegisterReport.h"
#include "registers/gui/RegistersReports.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"
#include "taxdocs/gui/TaxdocsReports.h"

#include "printengine/PageTextCheck.h"
#include "registers/ReportTestSupport.h"

#include <QDir>

#include <set>

#include <gtest/gtest.h>

namespace {

using reporttest::u;

// Thai words with marks above and below, blanks between them, cut to length.
QString longThai(int length, int seed = 0)
{
    static const char *const words[] = {"ศักดิ์สิทธิ์", "ปู่ย่าตายาย", "ฤๅษีน้ำค้าง", "ญาติมิตรสนิท", "ฎีกาฐานันดร",
                                        "กุ้งจี่ปั้นขลิบ", "ชื่นชูพฤกษ์"};
    QString text;
    for (int i = seed; text.size() < length; ++i)
        text += QString::fromUtf8(words[i % 7]) + QLatin1Char(' ');
    return text.left(length).trimmed();
}

struct SweepRun
{
    int code;
    std::deque<std::optional<int>> selects; // the choosers' answers in order
    const char *what;
    QStringList items = {}; // what a parameter dialog hands back
};

class TextFitSweep : public reporttest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallPayCalculation(*module);
        dispatcher->Today = [] { return EncodeDateBE(2568, 1, 31); };
        // The registers' own codes, with the custom register's designer
        // answered by the scripted officer.
        codes.provide(0, PayRegisterReport);
        codes.provide(206, MessageListReport);
        codes.provide(232, PrintWebLogins);
        RegisterCustomRegister(codes, prompts);
        RegisterSlipAndSummaryReports(codes);
        RegisterTaxdocsReports(codes, prompts, [] { return EncodeDateBE(2568, 1, 31); });
        RegisterBankingReports(codes, prompts, [] { return KtbControlSheet(); }, [] { return KtbOnlineReportInput(); },
                               [] { return EncodeDateBE(2568, 1, 31); });
        RegisterDirectPayReports(codes, prompts, [this] { return choices; }, [] { return EncodeDateBE(2568, 1, 31); });
        RegisterReductionReports(codes);
        RegisterDebtListReports(codes);
        RegisterDataExchangeReports(codes, prompts);
        // The personnel letters print what their windows hold.
        P202Frm = new TP202Frm;
        P203Frm = new TP203Frm;
        P216Frm = new TP216Frm;
        longOffice();
    }

    void TearDown() override
    {
        for (QDialog *window : std::initializer_list<QDialog *>{P202Frm, P203Frm, P216Frm})
            delete window;
        P202Frm = nullptr;
        P203Frm = nullptr;
        P216Frm = nullptr;
        DispatcherTest::TearDown();
    }

    void longOffice()
    {
        const auto exec = [this](const QString &sql, const db::Params &params) {
            try {
                conn().execute(sql, params);
            } catch (const std::exception &e) {
                ADD_FAILURE() << sql.toStdString() << ": " << e.what();
            }
        };
        for (const char *d : {"01", "02"})
            exec(u("insert into TB_DISTRICT (DCODE, NAME) values (?, ?)"), {u(d), longThai(100, d[1] - '0')});
        for (const auto &[d, s] : {std::pair{"01", "01"}, std::pair{"01", "02"}, std::pair{"02", "01"}})
            exec(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values (?, ?, ?)"), {u(d), u(s), longThai(100, 3)});
        exec(u("insert into TB_PLAN (LCODE, NAME) values ('01', ?)"), {longThai(100, 4)});
        exec(u("insert into TB_POSITION (PCODE, NAME) values ('001', ?)"), {longThai(150, 5)});

        TConfig &config = module->Config();
        config.WriteString(u("Signal"), u("Name"), longThai(50, 1));
        config.WriteInteger(u("Signal"), u("Position Count"), 2);
        config.WriteString(u("Signal"), u("Position 1"), longThai(60, 2));
        config.WriteString(u("Signal"), u("Position 2"), longThai(60, 3));
        LoadSettings(config);
        CfgCompany = longThai(100, 1);
        CfgAddress = longThai(150, 2);
        CfgDepartmentName = longThai(60, 3);
        for (int n = 2; n <= 10; ++n)
            IncomeColumns[n].Caption = longThai(60, n);
        for (int n = 6; n <= 34; ++n)
            ExpenseCaptions[n] = longThai(60, n);

        const char *const types[] = {"1..ข้าราชการ", "2..พนักงานราชการ", "3..ลูกจ้างประจำ", "4..ลูกจ้างชั่วคราว"};
        int item = 0;
        for (const auto &[d, s] : {std::pair{"01", "01"}, std::pair{"01", "02"}, std::pair{"02", "01"}}) {
            for (const char *type : types) {
                ++item;
                const QString pid = u("3100%1").arg(item, 9, 10, QLatin1Char('0'));
                db::Params values{u(d),
                                  u(s),
                                  u("01"),
                                  Currency::baht(item),
                                  pid,
                                  u("%1").arg(item, 10, 10, QLatin1Char('0')),
                                  longThai(20, item),
                                  longThai(80, item + 1),
                                  u(type),
                                  u("001..") + longThai(115, item + 2),
                                  u("1234567890"),
                                  Currency::baht(38750) + Currency::fromRaw(5000 * item),
                                  Currency::baht(5),
                                  longThai(25, item),
                                  longThai(30, item + 1),
                                  longThai(30, item + 2),
                                  longThai(30, item + 3),
                                  longThai(30, item + 4)};
                for (int pay = 6; pay <= 9; ++pay)
                    values.push_back(Currency::baht(1234567) + Currency::fromRaw(89 * 100));
                exec(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PID, BID, SUR, NAME, PTYPE, POSIT, "
                       "NOPOSIT, SALARY1, SAVRATE, HOMENUM, ROAD, TUMBOL, AMPHER, PROVINCE, PAY6, PAY7, PAY8, PAY9) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
            }
        }

        choices.monthText = u("กุมภาพันธ์");
        choices.month = 2;
        choices.year = u("2568");
        choices.department = longThai(60, 1);
        choices.ministry = longThai(40, 2);
        choices.payingUnit = u("12345#") + longThai(60, 3);
        choices.province = u("10#") + longThai(30, 4);
        for (int i = 0; i < 4; ++i) {
            choices.items.append({6 + i, longThai(60, i), u("%1").arg(20001 + i)});
            choices.debtItems.append({6 + i, u("%1").arg(30001 + i), u("%1").arg(400001 + i), longThai(60, i + 2)});
        }
    }

    // The problems of one run, each line naming the run.
    QStringList check(const SweepRun &r)
    {
        shown.clear();
        prompts.selects = r.selects;
        prompts.dialogItems = r.items;
        const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
        onPreview = [&](TPrintControl &control) {
            if (!out.isEmpty() && control.PageCount() > 0)
                ExportPagesToPdf(control, 1, 1, QDir(out).filePath(u("code-%1-%2.pdf").arg(r.code).arg(u(r.what))));
        };
        try {
            print(r.code);
        } catch (const std::exception &e) {
            return {u("code %1 (%2) failed: %3").arg(r.code).arg(u(r.what)).arg(QString::fromUtf8(e.what()))};
        }
        QStringList problems;
        for (const reporttest::Shown &s : shown)
            for (const QString &p : pagecheck::documentTextProblems(s.recorded))
                problems << u("code %1 (%2) %3").arg(r.code).arg(u(r.what)).arg(p);
        return problems;
    }

    DirectPayChoices choices;
};

TEST_F(TextFitSweep, EveryReportKeepsItsTextsInside)
{
    // Codes with several layouts or parts run once for each; the others once
    // with the first answer to every question.
    std::vector<SweepRun> runs = {
        {0, {0, 0}, "three-part register"},
        {0, {1, 0}, "single sheet"},
        {3, {0}, "letter"},
        {3, {1}, "bank detail"},
        {6, {0}, "certificates"},
        {6, {1, 0, 0, 1}, "pnd1k cover drawn"},
        {6, {1, 1, 0, 1}, "pnd1k attachment drawn"},
        {6, {1, 0, 0, 0}, "pnd1k cover picture"},
        {6, {1, 1, 0, 0}, "pnd1k attachment picture"},
        {10, {}, "custom register",
         {u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), IncomeColumns[2].Caption + u("  (R2)"),
          ExpenseCaptions[6] + u("  (P6)"), ExpenseCaptions[7] + u("  (P7)"), u("ยอดโอนคงเหลือ  (T15)")}},
        {13, {}, "sub-unit summary", {u("เงินเดือน  :@1"), ExpenseCaptions[6] + u("  :&6"), ExpenseCaptions[7] + u("  :&7")}},
    };
    // The history slip (215) prints a month of the pay history and the
    // pension check (228) an imported pension list, neither of which this
    // office has; their own tests draw them.
    const std::set<int> elsewhere{215, 228};
    for (const int code : codes.codes()) {
        const bool listed = std::any_of(runs.begin(), runs.end(), [code](const SweepRun &r) { return r.code == code; });
        if (codes.available(code) && !listed && !elsewhere.count(code))
            runs.push_back({code, {}, "default"});
    }
    QStringList problems;
    QStringList ran;
    for (const SweepRun &r : runs) {
        problems << check(r);
        ran << u("%1 %2: %3 page(s)").arg(r.code).arg(u(r.what)).arg(shown.empty() ? 0 : shown.back().pages);
    }
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
    // Every report drew something: a run that printed nothing checks nothing.
    for (const QString &line : ran)
        EXPECT_FALSE(line.endsWith(u(": 0 page(s)"))) << line.toStdString();
    RecordProperty("runs", ran.join(u("; ")).toStdString());
}

} // namespace
