// The printed direct-pay reports 207, 212, 213 and 214 through the dispatcher
// on a real database: recorded pages in inches against golden files, the
// figures and texts that matter picked out, and the person list as it was.

#include "banking/DirectPayReports.h"
#include "banking/FormSlj6Report.h"
#include "banking/Slj6Workbook.h"
#include "registers/PersonOrder.h"

#include "foundation/DatUnt.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Transaction.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "printengine/PdfTestSupport.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"

#include "BankReportTestSupport.h"
#include "DirectPayTestSupport.h"
#include "printengine/PageTextCheck.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <set>

using directpaytest::money;
using directpaytest::u;

namespace {

class DirectPayReportTest : public directpaytest::DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        if (HasFatalFailure())
            return;
        dispatcher = std::make_unique<ReportDispatcher>(codes, prompts);
        dispatcher->Data = module.get();
        RegisterDirectPayReports(codes, prompts, [this] { return choices; }, [this] { return now; });
        CfgCompany = u("สพป.ทดสอบ");
        CfgDepartmentName = u("สพฐ.");
        choices.monthText = u("มีนาคม");
        choices.month = 3;
        choices.year = 2568;
        choices.department = u("สพฐ.");
        choices.ministry = u("ศึกษาธิการ");
        choices.payingUnit = u("12345#สพป.ทดสอบ");
        choices.province = u("10#กรุงเทพมหานคร");
        prompts.month = 2;
        prompts.year = 2567;
    }

    void TearDown() override
    {
        dispatcher.reset();
        DirectPayTest::TearDown();
    }

    void loanItems(int count)
    {
        choices.items.clear();
        for (int i = 0; i < count; ++i)
            choices.items.append({6 + i, u("หนี้%1 ").arg(i + 1), u("%1").arg(20001 + i)});
    }

    std::int64_t person(const QString &pid, const char *name, std::map<int, std::int64_t> pays,
                        const char *dcode = "01")
    {
        directpaytest::Columns columns{{u("PID"), pid}, {u("SUR"), u("นาย")}, {u("NAME"), u(name)},
                                       {u("DCODE"), u(dcode)}};
        for (const auto &[column, baht] : pays)
            columns[u("PAY%1").arg(column)] = money(baht);
        return addPerson(columns);
    }

    // Runs the code and gives its recorded pages.
    const std::vector<TMetaFile> &print(int code)
    {
        openScope();
        dispatcher->PrintReport(code, PrintWindowChoice{});
        static const std::vector<TMetaFile> none;
        return services.shown.empty() ? none : services.shown.back().recorded;
    }

    // The pages without the foot's date and time, which follow the locale.
    static QString golden(const std::vector<TMetaFile> &pages)
    {
        QStringList lines = banktest::pagesInInches(pages).split(u'\n');
        lines.removeIf([](const QString &l) { return l.contains(u("|Date: ")) || l.contains(u("|Time: ")); });
        return lines.join(u'\n');
    }

    // The X of every vertical rule of a page, in inches.
    static std::vector<double> verticals(const TMetaFile &page)
    {
        std::set<int> xs;
        for (const TDrawOp &op : page.Ops())
            if (op.kind == TDrawOp::Line && op.p1.x() == op.p2.x())
                xs.insert(op.p1.x());
        std::vector<double> out;
        for (int x : xs)
            out.push_back((x + banktest::Unprintable * banktest::Dpi) / banktest::Dpi);
        return out;
    }

    static double textY(const TMetaFile &page, const QString &text)
    {
        const TDrawOp *op = banktest::textOp(page, text);
        return op ? banktest::inchY(*op) : -1;
    }

    reporttest::RecordingPrintServices services;
    ReportCodes codes;
    reporttest::ScriptedPrompts prompts;
    std::unique_ptr<ReportDispatcher> dispatcher;
    DirectPayChoices choices;
    TDateTime now = EncodeDateBE(2568, 3, 15) + 0.5;
};

TEST_F(DirectPayReportTest, FormSlj6Page)
{
    loanItems(4);
    person(u("3100500000011"), "ก ไก่", {{6, 100}, {7, 0}, {8, -20}, {9, 5}});
    person(u("3100500000029"), "ข ไข่", {{6, 50}, {7, 30}});
    const std::vector<TMetaFile> &pages = print(207);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(services.shown.back().orientation, poLandscape);
    banktest::expectGoldenPages(u("FormSlj6.txt"), golden(pages));
    const QStringList texts = banktest::textsOf(pages[0]);
    EXPECT_TRUE(texts.contains(u("(20.00)")));
    EXPECT_TRUE(texts.contains(u("รวมทั้งสิ้น")));
    // Items 2 and 4 on the first total line, 1 and 3 on the second.
    const double first = textY(pages[0], u("รวมทั้งสิ้น"));
    EXPECT_NEAR(textY(pages[0], u("165.00")), first, 0.01); // the sum of every item
    EXPECT_GT(textY(pages[0], u("150.00")), first + 0.1);   // item 1 on the second line
    EXPECT_TRUE(texts.contains(u("Date: ") + QLocale().toString(QDateOf(now), QLocale::ShortFormat)));
    EXPECT_EQ(prompts.preselected, std::vector<int>{0});
}

TEST_F(DirectPayReportTest, FormSlj6ColumnsNarrowWithTheItems)
{
    person(u("3100500000011"), "ก ไก่", {{6, 1}});
    for (const auto &[items, width] : {std::pair{2, 1.0}, std::pair{10, 0.641}}) {
        services.shown.clear();
        loanItems(items);
        const std::vector<TMetaFile> &pages = print(207);
        ASSERT_FALSE(pages.empty());
        const std::vector<double> xs = verticals(pages[0]);
        ASSERT_EQ(xs.size(), static_cast<std::size_t>(items + 6));
        EXPECT_NEAR(xs[1] - xs[0], 0.4, 0.005);
        for (std::size_t c = 3; c + 1 < xs.size(); ++c)
            EXPECT_NEAR(xs[c + 1] - xs[c], width, 0.005) << items << " items, column " << c + 1;
        // The province's "code#name" stays inside its column, off the person's total.
        const TDrawOp *province = nullptr;
        for (const TDrawOp &op : pages[0].Ops())
            if (op.kind == TDrawOp::Text && op.text.startsWith(choices.province.left(3)))
                province = &op;
        ASSERT_NE(province, nullptr);
        EXPECT_GE(banktest::inchX(*province), xs[3]) << items << " items";
    }
}

TEST_F(DirectPayReportTest, FormSlj6CarriesTotalsOverPages)
{
    loanItems(1);
    for (int i = 0; i < 40; ++i)
        person(u("31005000%1").arg(10000 + i), "คน ที่", {{6, 10}});
    const std::vector<TMetaFile> &pages = print(207);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(banktest::textsOf(pages[0]).contains(u("ยอดยกไป")));
    EXPECT_TRUE(banktest::textsOf(pages[1]).contains(u("รวมทั้งสิ้น")));
    EXPECT_TRUE(banktest::textsOf(pages[1]).contains(u("400.00")));
}

TEST_F(DirectPayReportTest, CreditorDebtList)
{
    choices.debtItems = {{6, u("00006"), u("C6"), u("สหกรณ์ออมทรัพย์")},
                         {7, u("00007"), u("C7"), u("ธนาคาร")},
                         {8, u("00008"), u("C8"),
                          u("มูลนิธิเพื่อการช่วยเหลือสมาชิกผู้ประสบภัยและผู้มีรายได้น้อยแห่งประเทศไทยในพระบรมราชูปถัมภ์")},
                         {9, u("00009"), u("C9"), u("ร้านค้า")}};
    person(u("3100500000119"), "ก ไก่", {{6, 100}, {7, 0}, {8, 50}, {9, 1}});
    const std::vector<TMetaFile> &pages = print(212);
    ASSERT_EQ(pages.size(), 1u);
    banktest::expectGoldenPages(u("CreditorDebtList.txt"), golden(pages));
    const QStringList texts = banktest::textsOf(pages[0]);
    // The dispatcher's month, not the window's.
    EXPECT_TRUE(texts.contains(u("ประจำเดือน   กุมภาพันธ์  2567")));
    EXPECT_EQ(texts.count(u("3100500000119")), 1);
    EXPECT_FALSE(texts.contains(u("00007")));
    // The person's total on its last debt line; the long name pushes that line down.
    EXPECT_NEAR(textY(pages[0], u("151.00")), textY(pages[0], u("00009")), 0.01);
    EXPECT_GT(textY(pages[0], u("00009")) - textY(pages[0], u("00008")), 0.4);
}

// LOAN captions and creditor names of 60 characters, long person names and a
// long province: every text of reports 207 and 212 stays inside its column,
// on the recorded pages' own positions.
TEST_F(DirectPayReportTest, LongCaptionsAndCreditorNamesStayInTheirColumns)
{
    const QString caption = u("สหกรณ์ออมทรัพย์ครูศรีสะเกษ จำกัด เงินกู้สามัญเพื่อการศึกษาบุตรธิดา");
    const QString creditor = u("มูลนิธิเพื่อการช่วยเหลือสมาชิกผู้ประสบภัยแห่งประเทศไทย ในพระบรมราชูปถัมภ์");
    ASSERT_GE(caption.size(), 60);
    ASSERT_GE(creditor.size(), 60);
    choices.items.clear();
    for (int i = 0; i < 10; ++i)
        choices.items.append({6 + i, caption, u("%1").arg(20001 + i)});
    for (int i = 0; i < 3; ++i)
        choices.debtItems.append({6 + i, u("%1").arg(6 + i, 5, 10, QLatin1Char('0')), u("4000012345"), creditor});
    choices.province = u("33#ศรีสะเกษ อำเภอกันทรลักษ์ ตำบลภูผาหมอก");
    person(u("3100500000011"), "ว่าที่ร้อยตรีสมศักดิ์ศรีปัญญาวุฒิ ศรีสุวรรณภูมิพิทักษ์ธำรงค์",
           {{6, 1234567}, {7, 20}, {8, 5}, {9, 700}, {15, 12}});
    for (const int code : {207, 212}) {
        const std::vector<TMetaFile> &pages = print(code);
        ASSERT_FALSE(pages.empty()) << code;
        const QStringList problems = pagecheck::documentTextProblems(pages);
        EXPECT_EQ(problems, QStringList()) << code << "\n" << problems.join(u("\n")).toStdString();
        // Nothing is drawn whole past its room: the caption and the creditor
        // are cut or broken, never written out in one piece.
        const QStringList texts = banktest::textsOf(pages[0]);
        EXPECT_FALSE(texts.contains(caption)) << code;
    }
    // The creditor's name on two lines of its column, read whole or with "…" at the end.
    const QStringList texts = banktest::textsOf(print(212)[0]);
    const auto first = std::find_if(texts.begin(), texts.end(), [](const QString &t) { return t.startsWith(u("มูลนิธิ")); });
    ASSERT_TRUE(first != texts.end() && first + 1 != texts.end()) << texts.join(u("|")).toStdString();
    QString second = *(first + 1);
    if (second.endsWith(QChar(0x2026)))
        second.chop(1);
    EXPECT_TRUE(creditor.startsWith(*first)) << first->toStdString();
    EXPECT_TRUE(creditor.contains(second)) << second.toStdString();
    EXPECT_GT(second.size(), 3) << "a second line of the name";
}

TEST_F(DirectPayReportTest, CreditorDebtListGoesOnAfterThePageEnd)
{
    std::map<int, std::int64_t> pays;
    for (int c = 6; c <= 34; ++c) {
        choices.debtItems.append({c, u("%1").arg(c, 5, 10, QLatin1Char('0')), u("C"), u("เจ้าหนี้")});
        pays[c] = 1;
    }
    person(u("3100500000111"), "ก ไก่", pays);
    const std::vector<TMetaFile> &pages = print(212);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(banktest::textsOf(pages[0]).contains(u("ยอดยกไป")));
    const QStringList second = banktest::textsOf(pages[1]);
    EXPECT_TRUE(second.contains(u("นายก ไก่  (ต่อ)")));
    EXPECT_FALSE(second.contains(u("1")));
    EXPECT_TRUE(second.contains(u("รวมทั้งสิ้น")));
    EXPECT_EQ(second.count(u("29.00")), 2); // the person's total and the grand total
}

TEST_F(DirectPayReportTest, CombinedDeductionDetailInParts)
{
    const auto channel = [this](int k, const char *name, int members) {
        setting("SLJ6", slj6keys::ChannelName(k), u(name));
        setting("SLJ6", slj6keys::ChannelCount(k), QString::number(members));
        for (int i = 1; i <= members; ++i)
            setting("SLJ6", slj6keys::ChannelMember(k, i), u("%1 - ช่อง%1").arg(5 + i));
    };
    setting("SLJ6", u("SubCount"), u("2"));
    channel(1, "รวมสิบ", 10);
    channel(2, "รวมสิบห้า", 15);
    person(u("3100500000011"), "ก ไก่", {{6, 1}, {14, 8}});
    person(u("3100500000029"), "ข ไข่", {{7, 2}});
    person(u("3100500000037"), "ค ควาย", {});
    const std::vector<TMetaFile> &pages = print(213);
    ASSERT_EQ(pages.size(), 5u);
    banktest::expectGoldenPages(u("CombinedDeductionDetail.txt"), golden({pages[0], pages[1]}));
    const QStringList part1 = banktest::textsOf(pages[0]), part2 = banktest::textsOf(pages[1]);
    EXPECT_TRUE(part1.contains(u("(ตอน 1/2)")));
    EXPECT_TRUE(part1.contains(u("ช่อง12")));
    EXPECT_FALSE(part1.contains(u("ช่อง13")));
    EXPECT_TRUE(part2.contains(u("(ตอน 2/2)")));
    EXPECT_TRUE(part2.contains(u("ช่อง13")));
    EXPECT_TRUE(part2.contains(u("ช่อง15")));
    EXPECT_FALSE(part1.contains(u("ค ควาย")) || part1.contains(u("นายค ควาย")));
    // Part 2: ข with amounts only in part 1 is printed, its line total the whole channel.
    EXPECT_TRUE(part2.contains(u("นายข ไข่")));
    EXPECT_TRUE(part2.contains(u("9.00")));
    EXPECT_TRUE(part2.contains(u("รวมเป็นเงิน")));
    EXPECT_TRUE(banktest::textsOf(pages[4]).contains(u("(ตอน 3/3)")));
}

TEST_F(DirectPayReportTest, DirectPaySummaryFromTheStoredSettings)
{
    ExpenseCaptions[34] = u("ค่าฌาปนกิจ");
    setting("SLJ6", u("SubCount"), u("2"));
    setting("SLJ6", slj6keys::ChannelName(1), u("ช่องหนึ่ง"));
    setting("SLJ6", slj6keys::ChannelName(2), u("ช่องสอง"));
    setting("SLJ6", slj6keys::ChannelCount(2), u("2"));
    setting("SLJ6", slj6keys::ChannelMember(2, 1), u("20 - ยี่สิบ"));
    setting("SLJ6", slj6keys::ChannelMember(2, 2), u("21 - ยี่สิบเอ็ด"));
    setting("SLJ6", u("Count"), u("2"));
    setting("SLJ6", u("1"), u("36"));
    setting("SLJ6", slj6keys::LoanCode(1), u("00036"));
    setting("SLJ6", u("2"), u("34"));
    setting("SLJ6", slj6keys::LoanCode(2), u("00034"));
    setting("SLJ6", u("DebtCount"), u("2"));
    setting("SLJ6", slj6keys::DebtCell(1, 1), u("12..สหกรณ์"));
    setting("SLJ6", slj6keys::DebtCell(1, 4), u("00012"));
    setting("SLJ6", slj6keys::DebtCell(1, 5), u("CR12"));
    setting("SLJ6", slj6keys::DebtCell(1, 6), u("สหกรณ์ครู"));
    setting("SLJ6", slj6keys::DebtCell(2, 1), u("36..ช่องสอง"));
    setting("SLJ6", slj6keys::DebtCell(2, 4), u("00099"));
    setting("SLJ6", slj6keys::DebtCell(2, 6), u("รวมช่อง"));
    module->ReloadDirectPayChannels();
    person(u("3100500000011"), "ก ไก่", {{12, 10}, {20, 1}, {34, 4}});
    person(u("3100500000029"), "ข ไข่", {{12, -5}, {21, 2}});
    person(u("3100500000037"), "ค ควาย", {{12, 7}});
    const std::vector<TMetaFile> &pages = print(214);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(services.shown.back().orientation, poPortrait);
    banktest::expectGoldenPages(u("DirectPaySummary.txt"), golden(pages));
    const QStringList texts = banktest::textsOf(pages[0]);
    const auto at = [&](const QString &t) { return texts.indexOf(t); };
    // Stored order: the channel first, its columns under it, then column 34.
    ASSERT_GE(at(u("ช่องสอง (36)")), 0);
    EXPECT_LT(at(u("ช่องสอง (36)")), at(u("     1.1  ยี่สิบ (20)")));
    EXPECT_LT(at(u("     1.2  ยี่สิบเอ็ด (21)")), at(u("ค่าฌาปนกิจ (34)")));
    EXPECT_LT(at(u("ค่าฌาปนกิจ (34)")), at(u("สหกรณ์ครู (12)")));
    // Three persons have column 12, the negative one among them.
    EXPECT_EQ(texts.at(at(u("สหกรณ์ครู (12)")) + 2), u("3"));
    // The DEBT item on channel 36 counts the channel's sum: two persons, 3.00.
    EXPECT_EQ(texts.at(at(u("รวมช่อง (36)")) + 2), u("2"));
    EXPECT_EQ(texts.at(at(u("รวมช่อง (36)")) + 3), u("3.00"));
    EXPECT_TRUE(texts.contains(u("22.00")));
}

// The printed forms total the direct-pay files and refuse the same persons:
// every payable person whose PID does not read (none stored, blanks, a mark
// nobody sees, 12 digits) named at once before anything is asked (the
// dispatcher's confirmation and month included), so
// that the printed SLJ.6 total never falls below what the file would send,
// and a form that prints totals what the file writes.
TEST_F(DirectPayReportTest, TheFormsRefuseThePersonsTheirFilesRefuse)
{
    loanItems(1);
    choices.debtItems = {{6, u("00006"), u("C6"), u("สหกรณ์")}};
    ExpenseCaptions[6] = u("หนี้หก");
    setting("SLJ6", u("Count"), u("1"));
    setting("SLJ6", u("1"), u("6"));
    setting("SLJ6", slj6keys::LoanCode(1), u("00006"));
    module->ReloadDirectPayChannels();
    person(u("3100500000011"), "ก ไก่", {{6, 63750}});
    person(u("๓๑๐๐๕๐๐๐๐๐๐๒๙"), "ข ไทย", {{6, 1750}});
    const QString none[] = {QString(), u(" "), QString(QChar(0x200B)), u("310050000003")};
    const char *const names[] = {"ค ว่าง", "ง เว้นวรรค", "จ ศูนย์กว้าง", "ฉ สิบสอง"};
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(person(none[i], names[i], {{6, 10}}));
    const QString lines = u("ค ว่าง ยังไม่ได้ระบุเลขประชาชน\nง เว้นวรรค ยังไม่ได้ระบุเลขประชาชน\n"
                            "จ ศูนย์กว้าง ยังไม่ได้ระบุเลขประชาชน\n"
                            "เลขประชาชน 310050000003 ฉ สิบสอง เลขประชาชน \"310050000003\" ต้องมี 13 หลัก\n");
    const struct
    {
        int code;
        const char *form;
    } forms[] = {{207, "แบบ สลจ.6"}, {212, "รายการเจ้าหนี้"}, {214, "บัญชีสรุปรายละเอียดรายจ่าย"}};
    for (const auto &f : forms) {
        SCOPED_TRACE(f.code);
        prompts.asked.clear();
        services.shown.clear();
        EXPECT_TRUE(print(f.code).empty());
        // The refusal is all the officer meets: neither the dispatcher's
        // confirmation and month nor the form's own order are asked first.
        EXPECT_EQ(prompts.asked,
                  std::vector<QString>{u("error: ") + lines + u("ไม่สามารถพิมพ์") + u(f.form)
                                       + u(" ได้ โปรดกลับไปแก้ไขก่อน")});
    }
    // The file the form stands for refuses them alike.
    directpaytest::ScriptedPrompts filePrompts;
    MakeSlj6Workbook(*module, choices, now, filePrompts, {});
    ASSERT_FALSE(filePrompts.seen.empty());
    EXPECT_EQ(filePrompts.seen.front(), u("error: ") + lines + u("ไม่สามารถสร้างแฟ้ม สลจ.6 ได้ โปรดกลับไปแก้ไขก่อน"));

    // Once they are mended, the form's total is the file's: the Thai-digit ID reads.
    for (std::size_t i = 0; i < ids.size(); ++i)
        conn().execute(u("update TB_SALARY set PID = ? where ID = ?"),
                       {u("310050000010%1").arg(i + 3), ids[i]});
    const QStringList slj6 = banktest::textsOf(print(207).at(0));
    EXPECT_TRUE(slj6.contains(u("3100500000029"))) << slj6.join(u("|")).toStdString();
    EXPECT_TRUE(slj6.contains(u("65,540.00"))) << slj6.join(u("|")).toStdString();
    db::Dataset persons(&module->ZConnect);
    OpenScopePersons(*module, persons, choices.scope, 0);
    std::optional<QString> refusal;
    Currency fileTotal;
    for (const Slj6Row &row : BuildSlj6Rows(persons, module->Config(), choices.items, false, refusal))
        fileTotal += row.total;
    EXPECT_FALSE(refusal);
    EXPECT_EQ(fileTotal, Currency::baht(65540));
}

TEST_F(DirectPayReportTest, DirectPaySummaryWithoutItems)
{
    const std::vector<TMetaFile> &pages = print(214);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList texts = banktest::textsOf(pages[0]);
    EXPECT_TRUE(texts.contains(u("รายการ")));
    EXPECT_TRUE(texts.contains(u("รวมทั้งสิ้น")));
    EXPECT_TRUE(texts.contains(u("0.00"))) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(DirectPayReportTest, PersonListAsBeforeAfterEveryReport)
{
    loanItems(2);
    choices.debtItems = {{6, u("00006"), u("C6"), u("ก")}};
    person(u("3100500000029"), "ข ไข่", {{6, 100}});
    const std::int64_t second = person(u("3100500000011"), "ก ไก่", {{6, 100}});
    openScope();
    db::Dataset &persons = module->SalTbl;
    ASSERT_TRUE(persons.locate(u("ID"), second));
    const QString sql = persons.sql();
    for (int code : {207, 212, 213, 214}) {
        const db::TableFigures before = db::ReadEngineFigures(module->ZConnect).table(u("TB_SALARY"));
        dispatcher->PrintReport(code, PrintWindowChoice{});
        const db::TableFigures read = db::ReadEngineFigures(module->ZConnect).table(u("TB_SALARY")) - before;
        EXPECT_EQ(persons.sql(), sql) << code;
        EXPECT_EQ(persons.field(u("ID")).asInteger(), second) << code;
        // The reports in their own order read the scope beside the list:
        // once for the citizen IDs before any question, once in the order chosen.
        if (code == 207 || code == 212) {
            EXPECT_EQ(read.sequentialReads + read.indexedReads, 4) << code;
        }
    }
    EXPECT_EQ(services.shown.size(), 4u);
}

// Report 207 of 500 persons and the first page of 212, 213 and 214, each
// exported from the preview to PDF as the preview's button does, then checked
// by a reader we did not write.  PAYMORA_SAMPLE_OUT keeps the files for a look.
TEST_F(DirectPayReportTest, ReportsAsPdf)
{
    loanItems(10);
    choices.debtItems = {{6, u("00006"), u("C6"), u("สหกรณ์ออมทรัพย์ครูกรุงเทพมหานคร จำกัด")},
                         {8, u("00008"), u("C8"), u("ธนาคารออมสิน")}};
    setting("SLJ6", u("SubCount"), u("1"));
    setting("SLJ6", slj6keys::ChannelName(1), u("รวมสหกรณ์"));
    setting("SLJ6", slj6keys::ChannelCount(1), u("9"));
    for (int i = 1; i <= 9; ++i)
        setting("SLJ6", slj6keys::ChannelMember(1, i), u("%1 - หนี้ช่อง %1").arg(5 + i));
    setting("SLJ6", u("Count"), u("2"));
    setting("SLJ6", u("1"), u("35"));
    setting("SLJ6", slj6keys::LoanCode(1), u("00035"));
    setting("SLJ6", u("2"), u("6"));
    setting("SLJ6", slj6keys::LoanCode(2), u("00006"));
    module->ReloadDirectPayChannels();
    {
        db::Transaction batch(conn());
        for (int n = 0; n < 500; ++n) {
            std::map<int, std::int64_t> pays;
            for (int c = 6; c <= 15; ++c)
                pays[c] = (n * 7 + c * 13) % 5 == 0 ? 0 : 100 + n + c * 1000;
            person(u("31005%1").arg(10000000 + n), n % 2 ? "ทดสอบ ลำดับ" : "สมศักดิ์ รักษ์ประชาชน", pays,
                   n < 250 ? "01" : "02");
        }
        batch.commit();
    }
    const QDir out(module->AppDir());
    const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    for (const auto &[code, name, allPages] : {std::tuple{207, "FormSlj6", true}, std::tuple{212, "CreditorDebtList", false},
                                               std::tuple{213, "CombinedDeductionDetail", false},
                                               std::tuple{214, "DirectPaySummary", false}}) {
        const QString pdf = out.filePath(QLatin1String(name) + u(".pdf"));
        int pages = 0;
        services.onPreview = [&, all = allPages](TPrintControl &control) {
            pages = control.PageCount();
            ExportPagesToPdf(control, 1, all ? pages : 1, pdf);
        };
        print(code);
        if (code == 207) {
            EXPECT_GE(pages, 20);
        }
        ASSERT_TRUE(QFile::exists(pdf)) << name;
        const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << name << ": " << check.out.toStdString();
        if (!keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QLatin1String(name) + u(".pdf")));
    }
}

} // namespace
