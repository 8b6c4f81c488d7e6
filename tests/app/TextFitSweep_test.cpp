// Every printed report on an office whose names, positions, captions,
// creditor names, units and office texts are as long as the program lets an
// officer type them, in Thai with marks above and below: no text runs across
// a rule drawn on its line, off the printable area, over another text, or is
// set below the legible size, and every figure of a sheet is printed.  The
// same reports on an ordinary office print every caption and name whole at
// the report's own size.
//
// With PAYMORA_SAMPLE_OUT set, the first page of each run is also written
// there as a PDF for a look (pdftoppm -r 60 makes the pictures).

#include "banking/DirectPayReports.h"
#include "banking/KtbControlReport.h"
#include "banking/KtbDetailReport.h"
#include "banking/KtoRow.h"
#include "banking/gui/BankingReports.h"
#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/InquiryList.h"
#include "dataexchange/gui/DataExchangeReports.h"
#include "deductions/gui/DebtListReports.h"
#include "deductions/gui/ReductionReports.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/BackPayList.h"
#include "payrecords/PayInstall.h"
#include "payrecords/PersonLists.h"
#include "printengine/PdfPageExport.h"
#include "printengine/TextFit.h"
#include "registers/MonthlyRegisterReports.h"
#include "registers/WebLogins.h"
#include "registers/gui/CustomRegisterReport.h"
#include "registers/gui/RegistersReports.h"
#include "taxdocs/ContractorFile.h"
#include "taxdocs/Form5110Letter.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"
#include "taxdocs/gui/TaxdocsReports.h"
#include "tools/DemoOffice.h"

#include "foundation/ModalDriver.h"
#include "printengine/PageTextCheck.h"
#include "registers/ReportTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>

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
    const char *typed = "123/2568"; // what the officer types at every text prompt
    // The table is wider than the paper and narrowed to it: even ordinary
    // texts may be set smaller there (never cut).
    bool narrowed = false;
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
        RegisterTaxdocsReports(codes, prompts, [] { return EncodeDateBE(2568, 1, 31); },
                               [this] { return contractor; });
        // What the bank windows hold when their print buttons are pressed.
        RegisterBankingReports(codes, prompts, [this] { return control; }, [this] { return online; },
                               [] { return EncodeDateBE(2568, 1, 31); });
        RegisterDirectPayReports(codes, prompts, [this] { return choices; }, [] { return EncodeDateBE(2568, 1, 31); });
        RegisterReductionReports(codes);
        RegisterDebtListReports(codes);
        RegisterDataExchangeReports(codes, prompts);
        // The personnel letters print what their windows hold.
        P202Frm = new TP202Frm;
        P203Frm = new TP203Frm;
        P216Frm = new TP216Frm;
        watched = WatchFitting([this](const QString &text, int asked, const TextFitting &fitting) {
            fitted.push_back({text, asked, fitting});
        });
    }

    void TearDown() override
    {
        WatchFitting(watched);
        CurrentInquiryList = {};
        inquiry.close();
        for (QDialog *window : std::initializer_list<QDialog *>{P202Frm, P203Frm, P216Frm})
            delete window;
        P202Frm = nullptr;
        P203Frm = nullptr;
        P216Frm = nullptr;
        DispatcherTest::TearDown();
    }

    void exec(const QString &sql, const db::Params &params = {})
    {
        try {
            conn().execute(sql, params);
        } catch (const std::exception &e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        }
    }

    // Every caption and office text as long as the settings keep (150
    // letters), every name, position, unit and address as long as its column.
    void longOffice()
    {
        for (const char *d : {"01", "02"})
            exec(u("insert into TB_DISTRICT (DCODE, NAME) values (?, ?)"), {u(d), longThai(100, d[1] - '0')});
        for (const auto &[d, s] : {std::pair{"01", "01"}, std::pair{"01", "02"}, std::pair{"02", "01"}})
            exec(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values (?, ?, ?)"), {u(d), u(s), longThai(100, 3)});
        exec(u("insert into TB_PLAN (LCODE, NAME) values ('01', ?)"), {longThai(100, 4)});
        exec(u("insert into TB_POSITION (PCODE, NAME) values ('001', ?)"), {longThai(150, 5)});

        TConfig &config = module->Config();
        for (int n = 1; n <= 11; ++n)
            config.WriteString(u("Caption"), u("REC%1").arg(n), longThai(SettingLength, n));
        for (int n = 1; n <= 34; ++n)
            config.WriteString(u("Caption"), u("PAY%1").arg(n), longThai(SettingLength, n + 3));
        int seed = 0;
        for (const char *item : {"Company", "Address", "Department Name", "Province", "Ministry", "Bank Name",
                                 "Bank Move", "Book Number"})
            config.WriteString(u("System"), u(item), longThai(SettingLength, ++seed));
        // Tax numbers as a setting keeps them, from when their boxes took any text.
        config.WriteString(u("Tax"), u("13 Digit"), longThai(SettingLength, 7));
        config.WriteString(u("Tax"), u("10 Digit"), u("0123456789-").repeated(14).left(SettingLength));
        config.WriteString(u("Signal"), u("Name"), longThai(SettingLength, 1));
        config.WriteInteger(u("Signal"), u("Position Count"), 3);
        for (int i = 1; i <= 3; ++i)
            config.WriteString(u("Signal"), u("Position %1").arg(i), longThai(SettingLength, i + 1));
        config.WriteString(u("Signal"), u("Date"), longThai(SettingLength, 6));
        LoadSettings(config);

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
                                  longThai(30, item + 4),
                                  longThai(50, item + 5),
                                  longThai(30, item + 6)};
                // Deductions of seven digits, deductions that leave a net pay
                // six digits below nothing, and ordinary ones that leave
                // something to transfer.
                const Currency deductions[] = {Currency::baht(1234) + Currency::fromRaw(50 * 100),
                                               Currency::baht(1234567) + Currency::fromRaw(89 * 100),
                                               Currency::baht(45678) + Currency::fromRaw(90 * 100)};
                const Currency deduction = deductions[item % 3];
                for (int pay = 6; pay <= 9; ++pay)
                    values.push_back(deduction);
                exec(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PID, BID, SUR, NAME, PTYPE, POSIT, "
                       "NOPOSIT, SALARY1, SAVRATE, HOMENUM, ROAD, TUMBOL, AMPHER, PROVINCE, MOOHOME, SOI, PAY6, PAY7, "
                       "PAY8, PAY9) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values);
            }
        }
        // Reduced as a reduction run leaves them where the deductions leave
        // nothing: two long captions with their reduced amounts in the list
        // by person (221).
        exec(u("update TB_SALARY set T_106 = PAY6, T_107 = PAY7, P_106 = ?, P_107 = ?, PAY6 = PAY6 - ?, "
               "PAY7 = PAY7 - ? where PAY6 > 1000000"),
             {Currency::baht(1234) + Currency::fromRaw(5000), Currency::baht(45678) + Currency::fromRaw(9000),
              Currency::baht(1234) + Currency::fromRaw(5000), Currency::baht(45678) + Currency::fromRaw(9000)});
        backPayAndCards(longThai(100, 2), longThai(50, 3), longThai(100, 4), u("1234567890"));
        paidThroughEveryBank();
        directPayChannel(longThai(SettingLength, 6));
        // Debts and consolidated rows as long as their columns keep them, and
        // the largest amounts the columns hold.
        QStringList debtNames, debtTypes, debtAccounts;
        for (int i = 0; i < 4; ++i) {
            debtNames << longThai(100, i);
            debtTypes << longThai(50, i + 2);
            debtAccounts << u("%1%2").arg(u("006,014,033,030").split(u(",")).at(i)).arg(u("123456789012345678901"));
        }
        debtList(debtNames, debtTypes, debtAccounts, Currency::baht(99999999) + Currency::fromRaw(9900));
        consolidatedRows(debtNames, longThai(150, 1), longThai(200, 2), u("123456789012345678901234567890"),
                         Currency::baht(999999) + Currency::fromRaw(9900));

        directPay(longThai(SettingLength, 1), longThai(SettingLength, 2), u("12345#") + longThai(60, 3),
                  u("10#") + longThai(30, 4), {longThai(60, 0), longThai(60, 1), longThai(60, 2), longThai(60, 3)},
                  {longThai(60, 2), longThai(60, 3), longThai(60, 4), longThai(60, 5)});
        control = KtbControlSheet{u("ONE DAY"), EncodeDateBE(2568, 1, 30), QString(), u("12"), u("1,234,567.89"),
                                  longThai(SettingLength, 5), EncodeDateBE(2568, 1, 29)};
        online.transferDate = EncodeDateBE(2568, 1, 30);
        online.total = Currency::fromRaw(98765432100);
        for (int i = 0; i < 12; ++i) {
            TransferRow row;
            row[KtoBank] = u("006");
            row[KtoAccount] = u("%1").arg(1112223330 + i);
            row[KtoName] = longThai(100, i);
            row[KtoAmount] = u("123,456.78");
            row[KtoPid] = u("3100%1").arg(i + 1, 9, 10, QLatin1Char('0'));
            row[KtoEmail] = u("someone.with.a.long.name@example.org");
            row[KtoTelephone] = u("0812345678");
            online.rows.push_back(row);
        }
        contractor = ContractorDetails{longThai(SettingLength, 3), longThai(SettingLength, 4),
                                       EncodeDateBE(2568, 1, 15), true, true};
        fillLetterWindows({longThai(60, 1), longThai(SettingLength, 2), longThai(SettingLength, 3),
                           // The codes as long as their boxes take.
                           {u("1234567890"), u("1234567890"), u("1234567890")}, u("1234567890"),
                           {longThai(SettingLength, 1), longThai(SettingLength, 2), longThai(SettingLength, 3)},
                           12,
                           {2, 3},
                           // Twelve rows of captions on two lines each: with the long typed
                           // lines, more than a page holds.
                           12,
                           u("450.00")});
        savePayHistoryAndPensionList();
    }

    // mkdemo's office, with a signer whose position, as long as an area
    // office's, ends in the words that say he signs for another.
    void ordinaryOffice()
    {
        TConfig &config = module->Config();
        demo::AddOffice(conn(), config);
        demo::AddPersons(conn(), 12, false);
        config.WriteString(u("Signal"), u("Name"), u("นายสมชาย  ใจดี"));
        config.WriteInteger(u("Signal"), u("Position Count"), 2);
        config.WriteString(u("Signal"), u("Position 1"),
                           u("รองผู้อำนวยการสำนักงานเขตพื้นที่การศึกษาประถมศึกษาขอนแก่น เขต 1 รักษาราชการแทน"));
        config.WriteString(u("Signal"), u("Position 2"), u("ผู้อำนวยการสำนักงานเขตพื้นที่การศึกษาประถมศึกษาขอนแก่น เขต 1"));
        config.WriteString(u("Signal"), u("Date"), u("31 มกราคม 2568"));
        config.WriteString(u("System"), u("Book Number"), u("ศธ 04001/123"));
        LoadSettings(config);
        backPayAndCards(u("นายสมชาย ใจดี"), u("ครู"), u("ตามคำสั่งที่ 5/2568"), u("1234"));
        paidThroughEveryBank();
        directPayChannel(u("กรมบัญชีกลาง"));
        // The officer's own debt list: mkdemo's persons and one whose name is
        // as long as real names get, owing to the creditors an office has.
        const QStringList debtNames{u("นางสาวกาญจนา สุขสวัสดิ์"), RealisticLongName, u("นายสมชาย ใจดี"),
                                    u("นางมาลี ศรีสุข")};
        const QStringList creditors{u("สหกรณ์ออมทรัพย์ครูขอนแก่น จำกัด"), u("ธนาคารอาคารสงเคราะห์"),
                                    u("ธนาคารออมสิน"), u("ธนาคารกรุงไทย")};
        debtList(debtNames, creditors, {u("0331234567"), u("0301234567"), u("0061234567"), u("0141234567")},
                 Currency::baht(12345) + Currency::fromRaw(6700));
        consolidatedRows(debtNames, u("หักหนี้สหกรณ์ มกราคม 2568.xls"), u("สหกรณ์ออมทรัพย์ครูขอนแก่น จำกัด"),
                         u("0331234567"), Currency::baht(4567) + Currency::fromRaw(8900));

        const QStringList loans{u("สหกรณ์ออมทรัพย์ครู"), u("ธนาคารออมสิน"), u("ธนาคารกรุงไทย"), u("ค่าไฟฟ้า")};
        directPay(u("สำนักงานคณะกรรมการการศึกษาขั้นพื้นฐาน"), u("ศึกษาธิการ"),
                  u("12345#สำนักงานเขตพื้นที่การศึกษาประถมศึกษาขอนแก่น เขต 1"), u("40#ขอนแก่น"), loans, loans);
        control = KtbControlSheet{u("ONE DAY"), EncodeDateBE(2568, 1, 30), QString(), u("12"), u("412,345.00"),
                                  u("นางสาวเจ้าหน้าที่  การเงิน"), EncodeDateBE(2568, 1, 29)};
        online.transferDate = EncodeDateBE(2568, 1, 30);
        online.total = Currency::baht(412345);
        TransferRow row;
        row[KtoBank] = u("006");
        row[KtoAccount] = u("1112223334");
        row[KtoName] = u("นางสาวกาญจนา สุขสวัสดิ์");
        row[KtoAmount] = u("34,567.00");
        row[KtoPid] = u("3100110000001");
        online.rows.push_back(row);
        contractor = ContractorDetails{u("ค่าจ้างชั่วคราว"), u("ขบ 123/2568"), EncodeDateBE(2568, 1, 15), true, true};
        fillLetterWindows({u("ที่ 1234/2567"), u("สำนักงานเขตพื้นที่การศึกษามัธยมศึกษาขอนแก่น"),
                           QString(), {u("40"), u("04001"), u("1234500000")}, u("1"), {}, 3, {2}});
        savePayHistoryAndPensionList();
    }

    // What the officer types into the letters' windows beyond what they are
    // filled with: the transfer order, the office the rate goes to (form
    // 5110's typed line), the new office (in the long office both lines are
    // typed), the three codes, the copies of the order, the cover letter's
    // addressee, destination and owner (kept as filled when empty) and how
    // many persons move; and the income columns the office counts as extra
    // pay (mkdemo's office counts column 2).
    struct LetterTyping
    {
        QString order;
        QString transferTo;
        QString newOffice;
        std::array<QString, 3> codes;
        QString copies;
        std::array<QString, 3> particulars;
        int persons;
        std::vector<int> extraPay; // the income columns the office counts as extra pay
        // The rows of extra pay form 5110 ends with, added from its menu; -1:
        // two more than the office's own.
        int extraRows = -1;
        QString fundAmount = {};   // form 5110's monthly fund amount, when typed
    };

    // The three letters' windows as the officer leaves them when he presses
    // "พิมพ์", for the first person: the certificate with its extra pay,
    // form 5110 with two more rows of extra pay from its menu, and the cover
    // letter listing the first persons as the search adds them.  The
    // dispatcher's scripted dialogs then print what the windows hold.
    void fillLetterWindows(const LetterTyping &typed)
    {
        TConfig &config = module->Config();
        for (const int n : typed.extraPay)
            config.WriteBool(u("Caption"), u("RET%1").arg(n), true);
        LoadSettings(config);
        exec(u("update TB_SALARY set REC2 = 3500, REC3 = 123456.75"));
        module->SalTbl.refresh();
        module->SalTbl.first();
        const auto today = [] { return EncodeDateBE(2568, 1, 31); };

        P202Frm->Today = today;
        modal::onNext([](QWidget *w) {
            w->findChild<QCheckBox *>(u("Cb"))->click();
            static_cast<TP202Frm *>(w)->BitBtn1Click();
        });
        EXPECT_TRUE(P202Frm->Execute());

        P203Frm->Today = today;
        modal::onNext([&typed](QWidget *w) {
            auto *window = static_cast<TP203Frm *>(w);
            const auto type = [w](const QString &name, const QString &text) {
                w->findChild<QLineEdit *>(name)->setText(text);
            };
            type(u("Edit10"), typed.order);
            if (!typed.newOffice.isEmpty())
                type(u("Edit17"), typed.newOffice);
            w->findChild<QCheckBox *>(u("CheckBox1"))->click();
            type(u("Edit16"), typed.transferTo);
            for (int i = 0; i < 3; ++i)
                type(u("Edit%1").arg(20 + i), typed.codes.at(static_cast<std::size_t>(i)));
            if (!typed.fundAmount.isEmpty())
                type(u("Edit19"), typed.fundAmount);
            const QList<QAction *> adds = window->APop()->actions().constFirst()->menu()->actions();
            const auto *grid = w->findChild<QTableWidget *>(u("Sg"));
            const auto rows = [grid] { return grid->rowCount(); };
            const int wanted = typed.extraRows < 0 ? rows() + 2 : typed.extraRows;
            for (int i = 0; rows() < wanted && !adds.isEmpty(); ++i)
                window->MenuItem2Click(adds.at(i % adds.size()));
            window->BitBtn1Click();
        });
        EXPECT_TRUE(P203Frm->Execute());

        P216Frm->Today = today;
        const auto ids = conn().fetchAll(u("select ID from TB_SALARY order by ID"));
        modal::onNext([&](QWidget *w) {
            auto *grid = w->findChild<QTableWidget *>(u("MGrid"));
            for (int i = 0; i < typed.persons && i < static_cast<int>(ids.size()); ++i) {
                const std::optional<LetterPerson> person =
                    LetterPersonOf(conn(), db::valueToInteger(ids[static_cast<std::size_t>(i)][0]));
                if (!person)
                    continue;
                const int row = grid->rowCount();
                grid->setRowCount(row + 1);
                grid->setItem(row, 0, new QTableWidgetItem(person->name));
                grid->setItem(row, 1, new QTableWidgetItem(person->position));
                grid->setItem(row, 2, new QTableWidgetItem(person->subUnit));
            }
            w->findChild<QLineEdit *>(u("Edit7"))->setText(typed.copies);
            for (int i = 0; i < 3; ++i)
                if (!typed.particulars.at(static_cast<std::size_t>(i)).isEmpty())
                    w->findChild<QLineEdit *>(u("Edit%1").arg(i + 1))
                        ->setText(typed.particulars.at(static_cast<std::size_t>(i)));
            static_cast<TP216Frm *>(w)->SpeedButton1Click();
        });
        EXPECT_TRUE(P216Frm->Execute());
    }

    // A saved month of the pay history, open as its window opens it, for the
    // history slip (215); the pension check's rows, open as the check leaves
    // them, for its report (228): every person on both sides, the workbook's
    // amount 100 baht off for every other one; the column inquiry's list of
    // expense column 6, for its report (230).
    void savePayHistoryAndPensionList()
    {
        const InquiryStatement listed = BuildInquiryStatement({u("PAY6"), 1, u("0"), {}, InquirySortByName, false});
        inquiry.setConnection(&conn());
        inquiry.setSql(listed.sql);
        inquiry.setParams(listed.params);
        inquiry.open();
        CurrentInquiryList = {&inquiry, ExpenseCaptions[6]};
        exec(u("insert into TB_PAYMONTH (PID, BID, NAME, SUR, AYEAR, AMONTH, REC1, REC2, REC3, PAY1, PAY2, PAY6) "
               "select PID, BID, NAME, SUR, '2568', '01', SALARY1, REC2, REC3, PAY1, 720, "
               "case when PAY6 < 1000000 then PAY6 else 999999.99 end from TB_SALARY"));
        module->PayTbl.close();
        module->PayTbl.setSql(u("select * from TB_PAYMONTH where AYEAR = '2568' and AMONTH = '01' order by ID"));
        module->PayTbl.open();
        exec(u("insert into TB_CHECKTB (SALID, SALPID, SALNAME, SALMONEY, EXCROW, EXCPID, EXCMONEY) "
               "select ID, PID, substring(SUR || NAME from 1 for 100), SALARY1, ID + 4, PID, SALARY1 - mod(ID, 2) * 100 from TB_SALARY"));
        module->ChkTbl.close();
        module->ChkTbl.setSql(u("select * from TB_CHECKTB order by SALPID"));
        module->ChkTbl.open();
        // The withholding window's rows, one a person, each name and address as long as the person's.
        exec(u("insert into TB_TAXTB (ID, XYEAR, ITEMNUM, OWNNAME, OWNTAX, OWNADDR, PUBID, PUBTAX, PUBNAME, PUBADDR, "
               "TAXYEAR, MONEY, TAX, MONEYINP) select ID, 2567, ID, 'กรมบัญชีกลาง', '0994000123456', 'ถนนพระราม 6', "
               "substring(PID from 1 for 20), '1234567890', substring(SUR || NAME from 1 for 200), "
               "substring(coalesce(ROAD, '') || ' ' || coalesce(TUMBOL, '') from 1 for 200), '2567', SALARY1 * 12, "
               "SALARY1, 0 from TB_SALARY"));
        module->TaxTbl.close();
        module->TaxTbl.open();
    }

    // What the direct-pay window holds: four LOAN items and four DEBT items
    // with their captions and creditors.
    void directPay(const QString &department, const QString &ministry, const QString &payingUnit,
                   const QString &province, const QStringList &captions, const QStringList &creditors)
    {
        choices.monthText = u("กุมภาพันธ์");
        choices.month = 2;
        choices.year = 2568;
        choices.department = department;
        choices.ministry = ministry;
        choices.payingUnit = payingUnit;
        choices.province = province;
        for (int i = 0; i < 4; ++i) {
            choices.items.append({6 + i, captions.at(i), u("%1").arg(20001 + i)});
            choices.debtItems.append({6 + i, u("%1").arg(30001 + i), u("%1").arg(400001 + i), creditors.at(i)});
        }
    }

    // Back-pay entries of the first persons and the first person's salary
    // card, with rates of whole satang.
    void backPayAndCards(const QString &fullName, const QString &posit, const QString &comment, const QString &post)
    {
        const auto pids = conn().fetchAll(u("select ID, PID from TB_SALARY order by ID"));
        for (std::size_t i = 0; i < std::min<std::size_t>(pids.size(), 6); ++i) {
            BackPayEntry e;
            e.salId = db::valueToInteger(pids[i][0]);
            e.pid = db::valueToString(pids[i][1]);
            e.fullName = fullName;
            e.posit = posit;
            e.noPosit = post;
            e.oPath = u("คศ.3");
            e.nPath = u("คศ.3");
            e.oRate = Currency::baht(19900) + Currency::fromRaw(5000);
            e.nRate = Currency::baht(21080) + Currency::fromRaw(7500);
            e.stDate = u("25671001");
            e.edDate = u("25680331");
            e.cDate = u("25671015");
            e.cOrder = u("ที่ 1234/2567");
            e.comment = comment;
            e.kbkRate = Currency::baht(3);
            InsertBackPayEntry(conn(), e);
        }
        if (pids.empty())
            return;
        const db::Value id = pids[0][0], pid = pids[0][1];
        exec(u("insert into TB_C1CARD (SAL_ID, PID, ORDSTR, ORDDATE, POSIT, PATH1, PATH2, RATE1, ADDIT1, COMMENT) "
               "values (?, ?, ?, '25671015', ?, 'คศ.3', 'คศ.3', ?, ?, ?)"),
             {id, pid, u("ที่ 1234/2567"), posit, Currency::baht(19900) + Currency::fromRaw(5000), Currency::baht(3500),
              comment});
        db::Params back{id, pid, comment.left(50)};
        for (int m = 1; m <= 12; ++m)
            back.push_back(Currency::baht(19900) + Currency::fromRaw(5000));
        exec(u("insert into TB_C2CARD (SAL_ID, PID, COMMENT, CYEAR, CTYPE, RATE1, RATE2, RATE3, RATE4, RATE5, RATE6, "
               "RATE7, RATE8, RATE9, RATE10, RATE11, RATE12) values (?, ?, ?, '2567', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?)"),
             back);
        module->BacTbl.refresh();
        module->C1cTbl.close();
        module->C1cTbl.open();
        module->C2cTbl.close();
        module->C2cTbl.open();
    }

    // What the direct-pay window keeps for the combined detail (213): one
    // channel named as the officer typed it, collecting two expense columns.
    void directPayChannel(const QString &name)
    {
        TConfig &config = module->Config();
        config.WriteInteger(u("SLJ6"), u("SubCount"), 1);
        config.WriteString(u("SLJ6"), u("SubName1"), name);
        config.WriteInteger(u("SLJ6"), u("SubItemCount1"), 2);
        // The settings keep 150 letters of a member's line.
        config.WriteString(u("SLJ6"), u("SubItemName001001"), (u("6 - ") + ExpenseCaptions[6]).left(SettingLength));
        config.WriteString(u("SLJ6"), u("SubItemName001002"), (u("7 - ") + ExpenseCaptions[7]).left(SettingLength));
    }

    // Everybody paid through a bank, and each bank of the program's list
    // paying somebody: the office gets copies of its persons until there is
    // one for every bank.
    void paidThroughEveryBank()
    {
        const QStringList banks = BankItems().mid(1);
        const auto persons = conn().fetchAll(
            u("select DCODE, SCODE, LCODE, SUR, NAME, PTYPE, POSIT, SALARY1, SAVRATE from TB_SALARY order by ID"));
        if (persons.empty())
            return;
        for (qsizetype i = static_cast<qsizetype>(persons.size()); i < banks.size(); ++i) {
            db::Params values = persons[static_cast<std::size_t>(i) % persons.size()];
            values.push_back(Currency::baht(500 + i));
            values.push_back(u("3200%1").arg(i, 9, 10, QLatin1Char('0')));
            values.push_back(u("98%1").arg(i, 8, 10, QLatin1Char('0')));
            exec(u("insert into TB_SALARY (DCODE, SCODE, LCODE, SUR, NAME, PTYPE, POSIT, SALARY1, SAVRATE, ITEMNUM, "
                   "PID, BID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values);
        }
        const auto ids = conn().fetchAll(u("select ID from TB_SALARY order by ID"));
        for (std::size_t i = 0; i < ids.size(); ++i)
            exec(u("update TB_SALARY set BANKCODE = ? where ID = ?"),
                 {banks.at(static_cast<qsizetype>(i) % banks.size()), ids[i][0]});
    }

    // What the debt window holds after an import: every named person owing to
    // every creditor type, a line each, some paid in full and some not.
    void debtList(const QStringList &names, const QStringList &types, const QStringList &accounts, Currency price)
    {
        for (int n = 0; n < names.size(); ++n)
            for (int t = 0; t < types.size(); ++t)
                exec(u("insert into TB_SAVING (PID, PNAME, BID, TID, PRICE, PAY) values (?, ?, ?, ?, ?, ?)"),
                     {u("34099%1").arg(n + 1, 8, 10, QLatin1Char('0')), names.at(n), accounts.at(t), types.at(t),
                      price, (n + t) % 2 == 0 ? price : Currency()});
    }

    // The consolidated deduction rows an import leaves: two sheets of one
    // file, each with every named person under two expense columns.
    void consolidatedRows(const QStringList &names, const QString &file, const QString &sheet, const QString &account,
                          Currency price)
    {
        const auto ids = conn().fetchAll(u("select ID from TB_SALARY order by ID"));
        for (int g = 0; g < 2; ++g) {
            const db::Value gid = conn().scalar(
                u("insert into TB_GROUPTB (FILENAME, SHEETNAME) values (?, ?) returning ID"), {file, sheet});
            for (const std::int64_t payId : {6, 7})
                for (int n = 0; n < names.size() && static_cast<std::size_t>(n) < ids.size(); ++n)
                    exec(u("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, PAY, BALANCE, FLAGS) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {ids[static_cast<std::size_t>(n)][0], gid, payId, names.at(n),
                          u("34099%1").arg(n + 1, 8, 10, QLatin1Char('0')), account, price, price,
                          n % 2 == 0 ? price : Currency(), std::int64_t(n == 3 ? 1 : 0)});
        }
    }

    // Codes with several layouts or parts run once for each; the others once
    // with the first answer to every question.
    std::vector<SweepRun> allRuns()
    {
        std::vector<SweepRun> runs = {
            {0, {0, 0}, "three-part register"},
            {0, {0, 1}, "three-part register continuous"},
            {0, {1, 0}, "single sheet"},
            {0, {1, 1}, "single sheet continuous"},
            // A voucher number typed as the office writes it out in full.
            {0, {1, 0}, "single sheet with a long voucher", {},
             "ฎีกาเบิกเงินเดือนข้าราชการครูและบุคลากรทางการศึกษา ที่ 1234/2568 ลงวันที่ 25 ธันวาคม 2567"},
            // Every bank: the letter and the report list everybody.
            {3, {0}, "letter", {}, ""},
            {3, {1}, "bank detail", {}, ""},
            {6, {0}, "certificates"},
            {6, {1, 0, 0, 1}, "pnd1k cover drawn", {}, "2568"}, // the year prompt reads a year
            {6, {1, 1, 0, 1}, "pnd1k attachment drawn"},
            {6, {1, 0, 0, 0}, "pnd1k cover picture", {}, "2568"},
            {6, {1, 1, 0, 0}, "pnd1k attachment picture"},
            {10, {}, "custom register",
             {u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), IncomeColumns[2].Caption + u("  (R2)"),
              ExpenseCaptions[6] + u("  (P6)"), ExpenseCaptions[7] + u("  (P7)"), u("ยอดโอนคงเหลือ  (T15)")}},
            // Nine wide items: together wider than the paper.
            {10, {}, "custom register of nine items",
             {u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), u("ตำแหน่ง  (T4)"), u("เลขประชาชน  (T9)"),
              u("เลขบัญชีธนาคาร  (T10)"), u("ชื่อหน่วยย่อย  (T19)"), IncomeColumns[1].Caption + u("  (R1)"),
              ExpenseCaptions[6] + u("  (P6)"), u("ยอดโอนคงเหลือ  (T15)")},
             "123/2568",
             true},
            {13, {}, "sub-unit summary", {u("เงินเดือน  :@1"), ExpenseCaptions[6] + u("  :&6"), ExpenseCaptions[7] + u("  :&7")}},
        };
        // Codes no office here gives data to: none now.
        const std::set<int> elsewhere{};
        for (const int code : codes.codes()) {
            const bool listed = std::any_of(runs.begin(), runs.end(), [code](const SweepRun &r) { return r.code == code; });
            if (codes.available(code) && !listed && !elsewhere.count(code))
                runs.push_back({code, {}, "default"});
        }
        // PAYMORA_SWEEP_CODES="1,201" runs those codes only, while a report is
        // being mended.
        const QStringList only = qEnvironmentVariable("PAYMORA_SWEEP_CODES").split(u(","), Qt::SkipEmptyParts);
        if (!only.isEmpty())
            runs.erase(std::remove_if(runs.begin(), runs.end(),
                                      [&](const SweepRun &r) { return !only.contains(QString::number(r.code)); }),
                       runs.end());
        return runs;
    }

    // Runs r, each problem line naming the run; its pages stay in shown.
    QStringList run(const SweepRun &r, const QString &office)
    {
        shown.clear();
        prompts.selects = r.selects;
        prompts.dialogItems = r.items;
        prompts.typed = u(r.typed);
        const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
        onPreview = [&](TPrintControl &control) {
            if (!out.isEmpty() && control.PageCount() > 0)
                ExportPagesToPdf(control, 1, std::min(2, control.PageCount()),
                                 QDir(out).filePath(u("%1-code-%2-%3.pdf").arg(office).arg(r.code).arg(u(r.what))));
        };
        try {
            print(r.code);
        } catch (const std::exception &e) {
            return {u("code %1 (%2) failed: %3").arg(r.code).arg(u(r.what)).arg(QString::fromUtf8(e.what()))};
        }
        return {};
    }

    QString name(const SweepRun &r) const { return u("code %1 (%2)").arg(r.code).arg(u(r.what)); }

    QStringList pageProblems(const SweepRun &r) const
    {
        QStringList problems;
        for (const reporttest::Shown &s : shown)
            for (const QString &p : pagecheck::documentTextProblems(s.recorded))
                problems << name(r) + u(" ") + p;
        // Nothing is written under the page's foot: a form whose lines do not
        // fit goes on to a further page.
        for (const reporttest::Shown &s : shown) {
            int n = 0;
            for (const TMetaFile &page : s.recorded)
                for (const QString &p : pagecheck::textsPastFoot(page, s.foot, ++n))
                    problems << name(r) + u(" ") + p;
        }
        // A table's right rule stays on the paper with its last column.
        for (const reporttest::Shown &s : shown) {
            int n = 0;
            for (const TMetaFile &page : s.recorded) {
                ++n;
                const int slack = std::max(1, page.DpiX() / 100);
                for (const pagecheck::VerticalRule &rule : pagecheck::verticalRules(page))
                    if (rule.x < -slack || rule.x > page.Width() + slack) {
                        problems << name(r) + u(" page %1: a rule at x %2 lies past the printable area (%3)")
                                                  .arg(n).arg(rule.x).arg(page.Width());
                        break;
                    }
            }
        }
        // An amount is never cut: its column is wide enough or it is set smaller.
        static const QRegularExpression cutFigure(u("^[(]?[0-9,.]+\u2026$"));
        for (const QString &text : texts())
            if (cutFigure.match(text.trimmed()).hasMatch())
                problems << name(r) + u(" cuts the figure \"%1\"").arg(text);
        return problems;
    }

    // Every text of the run's pages.
    QStringList texts() const
    {
        QStringList all;
        for (const reporttest::Shown &s : shown)
            for (const TMetaFile &page : s.recorded)
                all << reporttest::textsOf(page);
        return all;
    }

    struct Fitted
    {
        QString text;
        int asked;
        TextFitting fitting;
    };

    static constexpr int SettingLength = 150;
    inline static const QString RealisticLongName = u("ว่าที่ร้อยตรีหญิงประภาพรรณรัตน์ เกียรติศักดิ์ศรีสวัสดิ์วงศ์ตระกูล");
    DirectPayChoices choices;
    KtbControlSheet control;
    KtbOnlineReportInput online;
    ContractorDetails contractor;
    std::vector<Fitted> fitted;
    FitWatch watched;
    db::Dataset inquiry;
};

// The lines that hold a sheet's figures, which a long caption above them
// must never push off the page.
const std::vector<std::pair<int, std::vector<const char *>>> SheetFigures = {
    {2, {"รวมรายรับ", "ภาษีหัก ณ ที่จ่าย", "คงเหลือหลังหักภาษี", "รวมจ่าย", "คงเหลือโอนเข้าบัญชี",
         "โอนจ่ายเงินเดือนครึ่งแรก"}},
    {12, {"รวมรายได้", "1. ภาษี", "รวมรายจ่าย", "คงเหลือ"}},
};

// What the last block of a form says, which long texts above it must never
// push off the paper: form 5110's remark on the person's fund with the
// monthly amount typed, and the office's codes.
const std::vector<std::pair<int, std::vector<const char *>>> FormLines = {
    {203, {"หมายเหตุ    ข้าราชการรายนี้", "เลขประจำตัวประชาชน", "450.00", "รหัสเขตท้องที่"}},
};

TEST_F(TextFitSweep, EveryReportKeepsItsTextsInside)
{
    longOffice();
    QStringList problems;
    QStringList ran;
    for (const SweepRun &r : allRuns()) {
        problems << run(r, u("long"));
        problems << pageProblems(r);
        for (const auto &[code, figures] : SheetFigures) {
            if (code != r.code)
                continue;
            const QStringList all = texts();
            for (const char *figure : figures)
                if (!all.contains(u(figure)))
                    problems << name(r) + u(" does not print \"%1\"").arg(u(figure));
        }
        for (const auto &[code, lines] : FormLines) {
            if (code != r.code)
                continue;
            const QString all = texts().join(u(" "));
            for (const char *line : lines)
                if (!all.contains(u(line)))
                    problems << name(r) + u(" does not print \"%1\"").arg(u(line));
        }
        ran << u("%1 %2: %3 page(s)").arg(r.code).arg(u(r.what)).arg(shown.empty() ? 0 : shown.back().pages);
    }
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
    // Every report drew something: a run that printed nothing checks nothing.
    for (const QString &line : ran)
        EXPECT_FALSE(line.endsWith(u(": 0 page(s)"))) << line.toStdString();
    RecordProperty("runs", ran.join(u("; ")).toStdString());
}

TEST_F(TextFitSweep, AnOrdinaryOfficePrintsWholeWords)
{
    ordinaryOffice();
    // The texts an ordinary office prints whole at the report's own size: its
    // captions, the names of its persons, units, sub-units, plans and positions.
    QStringList ordinary;
    for (const IncomeColumn &income : IncomeColumns)
        ordinary << income.Caption;
    for (const QString &caption : ExpenseCaptions)
        ordinary << caption;
    for (const char *sql : {"select SUR || NAME from TB_SALARY", "select NAME from TB_SALARY",
                            "select NAME from TB_DISTRICT", "select NAME from TB_SCHOOL", "select NAME from TB_PLAN",
                            "select NAME from TB_POSITION"})
        for (const auto &row : conn().fetchAll(u(sql)))
            ordinary << db::valueToString(row[0]).trimmed();
    ordinary.removeAll(QString());
    ordinary.removeDuplicates();

    QStringList problems;
    for (const SweepRun &r : allRuns()) {
        fitted.clear();
        problems << run(r, u("ordinary"));
        problems << pageProblems(r);
        for (const QString &text : texts())
            if (text.trimmed().endsWith(QChar(0x2026)))
                problems << name(r) + u(" cuts \"%1\"").arg(text);
        for (const Fitted &f : r.narrowed ? std::vector<Fitted>() : fitted) {
            // The text itself, or the text after its label.
            const auto found = std::find_if(ordinary.cbegin(), ordinary.cend(),
                                            [&](const QString &word) { return f.text.trimmed().endsWith(word); });
            if (found != ordinary.cend())
                problems << name(r) + u(" sets \"%1\" at %2 pt, asked %3").arg(f.text).arg(f.fitting.size).arg(f.asked);
        }
    }
    EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
}

// Code 224 with sheet names as long as their column keeps them (200 letters)
// in 6, 10 and 30 groups over four expense columns: each group's line as deep
// as its name wraps, the column totals and the grand total on the paper, and
// every page the table runs over from ending with "ยกไป", whose figures are
// those of the rows above it on its page ("ยกมา" with the page's groups).
TEST_F(TextFitSweep, ConsolidatedSummaryCarriesItsFiguresOverPages)
{
    longOffice();
    const auto ids = conn().fetchAll(u("select ID from TB_SALARY order by ID"));
    ASSERT_GE(ids.size(), 2u);
    static const QRegularExpression sentFigure(u("^([0-9,]+[.][0-9][0-9]) : [0-9,]+$"));
    for (const int groups : {6, 10, 30}) {
        exec(u("delete from TB_SUMARYTB"));
        exec(u("delete from TB_GROUPTB"));
        for (int g = 0; g < groups; ++g) {
            const db::Value gid =
                conn().scalar(u("insert into TB_GROUPTB (FILENAME, SHEETNAME) values (?, ?) returning ID"),
                              {longThai(150, g), longThai(200, g)});
            // Deducted in full: a group's sent figure is its one "amount : rows".
            for (int k = 0; k < 2; ++k) {
                const Currency price = Currency::baht(1000 * (g + 1) + k) + Currency::fromRaw(2500);
                exec(u("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, PAY, BALANCE, FLAGS) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                     {ids[std::size_t(k)][0], gid, std::int64_t(6 + g % 4), longThai(100, k), u("3409900000001"),
                      u("123456789012345678901234567890"), price, price, price});
            }
        }
        const std::string what = "summary of " + std::to_string(groups) + " groups";
        const SweepRun r{224, {}, what.c_str()};
        QStringList problems = run(r, u("long"));
        problems << pageProblems(r);
        ASSERT_FALSE(shown.empty());
        const std::vector<TMetaFile> &pages = shown.back().recorded;
        if (groups >= 10) {
            EXPECT_GT(pages.size(), 1u) << what;
        }
        const auto figureAfter = [](const QStringList &t, const QString &label) {
            const qsizetype at = t.indexOf(label);
            return at >= 0 && at + 1 < t.size() ? std::optional<Currency>(ProgramTextMoney(t.at(at + 1))) : std::nullopt;
        };
        Currency all;
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const QStringList t = reporttest::textsOf(pages[n]);
            const bool last = n + 1 == pages.size();
            Currency above = n == 0 ? Currency() : figureAfter(t, u("ยกมา")).value_or(Currency::baht(-1));
            for (const QString &text : t) {
                if (const auto m = sentFigure.match(text); m.hasMatch())
                    above += ProgramTextMoney(m.captured(1));
            }
            const auto carried = figureAfter(t, last ? u("รวมทั้งสิ้น") : u("ยกไป"));
            EXPECT_EQ(carried, std::optional<Currency>(above)) << what << " page " << n + 1;
            all = above;
        }
        Currency sent;
        for (const auto &row : conn().fetchAll(u("select sum(PRICE) from TB_SUMARYTB")))
            sent = db::valueToCurrency(row[0]);
        EXPECT_EQ(all, sent) << what;
        EXPECT_EQ(problems, QStringList()) << problems.join(u("\n")).toStdString();
    }
}

} // namespace
