// The Social Security Office's contribution file: the bytes of the worked
// example against a file made by hand from the layout, the selection of
// persons, the text fields in the single-byte code page, and the refusal of
// amounts that do not fit their fields.

#include "taxdocs/SocialSecurityFile.h"

#include "foundation/ThaiText.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ReportScope.h"

#include "TaxdocsTestSupport.h"

#include <sys/resource.h>

#include <csignal>

namespace {

using namespace taxtest;

// The PTYPE texts of the pay rows. The digit before the two dots is the type number the cases
// below speak of: the default choice takes types 2 and 4, and type 1 comes in once every type is
// chosen.
const char *const GovernmentEmployee = "2..พนักงานราชการ";
const char *const TemporaryEmployee = "4..ลูกจ้างชั่วคราว";
const char *const CivilServant = "1..ข้าราชการ";

// A file that cannot be opened reads as empty bytes, not as an error of its own. A missing
// expected file therefore shows up as a failed comparison with the built bytes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Expected texts go through the same conversion as the records, because field positions and widths
// count bytes of the code page. A Thai letter takes one byte there but three in the UTF-8 of this
// source.
QByteArray ansi(const char *text)
{
    return Utf8ToAnsi(QString::fromUtf8(text));
}

// The records of a file without their line ends; the last line end is checked.
QList<QByteArray> recordsOf(const QByteArray &file)
{
    EXPECT_TRUE(file.endsWith("\r\n"));
    // The line end of the last record leaves one empty piece behind the final line feed, which is
    // dropped here. Three records split into four pieces; an empty file splits into one and gives
    // an empty list.
    QList<QByteArray> records = file.split('\n');
    records.removeLast();
    for (QByteArray &r : records) {
        // The split took only the line feed, so the carriage return still ends each record. It
        // must go before sizes are compared: 135 bytes is the length without the line end.
        EXPECT_TRUE(r.endsWith('\r'));
        r.chop(1);
    }
    return records;
}

// Each test stores its own pay rows with insured() or person() and then calls build(), which reads
// them back through the module's salary table. The header is passed in separately, so header
// values can be varied without touching the rows.
class SocialSecurityFileTest : public TaxdocsTest
{
protected:
    // An insured person: 5 % of the wage, P_KBK 750.00 on 15,000.00.
    std::int64_t insured(int item, const char *pid, const char *title, const QString &name,
                         const char *type = GovernmentEmployee, Currency salary = Currency::baht(15000),
                         Columns more = {})
    {
        // The columns in more are laid over those of the insured person, so a test can add SALARY2
        // or set FSTATUS without spelling out the whole row. The returned ID lets a test update
        // the stored row afterwards.
        return person(item, changed(insuredPerson(u(pid), u(title), name, u(type), salary), more));
    }

    // What the print window's send command leaves: everybody, in scope order.
    void everybody() { ApplyReportFilter(module->SalTbl, ReportScope{}); }

    // The header of the worked example. Years are Buddhist Era, so 2567 is 2024. The pay date is
    // separate from the month and year of the contribution, and each goes into a field of its own.
    SocialSecurityHeader workedHeader() const
    {
        SocialSecurityHeader h;
        h.kind = u("9");
        h.account = u("1234567890");
        h.branch = u("000001");
        h.payDate = EncodeDateBE(2567, 3, 5);
        h.month = 3;
        h.year = 2567;
        h.employer = u("โรงเรียนตัวอย่าง");
        // The rate is a percentage held as Currency. It is written in hundredths over four digits,
        // so 5 becomes 0500.
        h.rate = Currency::baht(5);
        return h;
    }

    // The filter is applied anew on each call, because the builder takes its persons from the
    // module's salary table as it is currently selected. Rows stored since the last call are thus
    // included, and one test may build several files in turn.
    SocialSecurityFile build(const SocialSecurityChoice &choice = {})
    {
        everybody();
        return BuildSocialSecurityFile(*module, workedHeader(), choice);
    }
};

TEST_F(SocialSecurityFileTest, WorkedFileByteForByte)
{
    // Both persons have the default 15,000.00 wage and 750.00 contribution, which gives the totals
    // checked at the end: 30,000.00 and 1,500.00.
    insured(1, "3100100123456", "นาย", u("สมชาย ใจดี"));
    insured(2, "3100100765432", "นาง", u("สมหญิง รักไทย"));
    const SocialSecurityFile file = build();
    // Checked first and fatally: a refused file has no bytes, and the comparisons further down
    // would only bury the reason.
    ASSERT_EQ(file.problems, QStringList());
    // The expected file is stored under the very name the program proposes, so a change to the
    // naming also makes the lookup of that file miss.
    const QString name = SocialSecurityFileName(u("1234567890"), u("000001"), 3, 2567);
    EXPECT_EQ(name, u("ct1234567890-000001-001-032567-001.txt"));
    EXPECT_EQ(file.bytes, bytesOf(testsupport::sourceDir() + u("/tests/taxdocs/data/") + name));
    // The header and the person records share one length, so the loop need not tell them apart.
    for (const QByteArray &record : recordsOf(file.bytes))
        EXPECT_EQ(record.size(), 135);
    EXPECT_EQ(file.totals.count, 2);
    EXPECT_EQ(file.totals.wage, Currency::baht(30000));
    EXPECT_EQ(file.totals.contribution, Currency::baht(1500));
}

TEST_F(SocialSecurityFileTest, TotalsAndRecordsTakeTheSameWage)
{
    // A negative claim-basis salary does not apply: both take SALARY1.
    insured(1, "3100100123456", "นาย", u("สมชาย ใจดี"), GovernmentEmployee, Currency::baht(15000),
            {{u("SALARY2"), Currency::baht(-500)}});
    // A claim-basis salary above 0 applies to both.
    insured(2, "3100100765432", "นาง", u("สมหญิง รักไทย"), GovernmentEmployee, Currency::baht(15000),
            {{u("SALARY2"), Currency::baht(12000)}});
    // SocialSecurityTotalsOf reads the table as selected and does not go through build(), so the
    // scope has to be set here before it is called.
    everybody();
    const SocialSecurityTotals shown = SocialSecurityTotalsOf(*module, {});
    const SocialSecurityFile file = build();
    ASSERT_EQ(file.problems, QStringList());
    // 15,000.00 from the first person's SALARY1 and 12,000.00 from the second person's SALARY2.
    // Had the negative amount been taken, the sum would be 11,500.00.
    EXPECT_EQ(shown.wage, Currency::baht(27000));
    EXPECT_EQ(file.totals.wage, shown.wage);
    const QList<QByteArray> records = recordsOf(file.bytes);
    ASSERT_EQ(records.size(), 3);
    // Amounts are written in satang, padded with zeros on the left. The header's total has 15
    // digits and a person's wage 14, both from byte 82: 27,000.00 baht is 2700000 satang.
    EXPECT_EQ(records[0].mid(82, 15), QByteArray("000000002700000"));
    EXPECT_EQ(records[1].mid(82, 14), QByteArray("00000001500000"));
    EXPECT_EQ(records[2].mid(82, 14), QByteArray("00000001200000"));
}

TEST_F(SocialSecurityFileTest, WhoIsCountedAndWritten)
{
    // One row for each reason to be in or out. Persons 4 and 5 are of chosen types but carry
    // FSTATUS 1 and BACKTAX 1, and no choice below brings them in.
    insured(1, "3000000000001", "นาย", u("ราชการ หนึ่ง"), GovernmentEmployee);
    insured(2, "3000000000002", "นาย", u("ชั่วคราว สอง"), TemporaryEmployee);
    insured(3, "3000000000003", "นาย", u("ข้าราชการ สาม"), CivilServant);
    insured(4, "3000000000004", "นาย", u("พัก สี่"), GovernmentEmployee, Currency::baht(15000),
            {{u("FSTATUS"), std::int64_t(1)}});
    insured(5, "3000000000005", "นาย", u("สำรอง ห้า"), TemporaryEmployee, Currency::baht(15000),
            {{u("BACKTAX"), std::int64_t(1)}});
    // No contribution: rate 0.
    person(6, {{u("PID"), u("3000000000006")}, {u("NAME"), u("ไม่สมทบ หก")}, {u("PTYPE"), u(GovernmentEmployee)},
               {u("SALARY1"), Currency::baht(9000)}});

    struct Case
    {
        const char *what;
        SocialSecurityChoice choice;
        QStringList pids;
    };
    // The four flags are, in order: government employees, temporary employees, every type, and
    // only those with a contribution. Person 6 has no contribution and so appears only where the
    // last flag is off.
    const Case cases[] = {
        {"the defaults: types 2 and 4 with a contribution", {}, {u("3000000000001"), u("3000000000002")}},
        {"government employees only", {true, false, false, true}, {u("3000000000001")}},
        {"every type with a contribution", {false, false, true, true},
         {u("3000000000001"), u("3000000000002"), u("3000000000003")}},
        {"types 2 and 4 with or without", {true, true, false, false},
         {u("3000000000001"), u("3000000000002"), u("3000000000006")}},
        {"no box: nobody", {false, false, false, true}, {}},
    };
    for (const Case &c : cases) {
        const SocialSecurityFile file = build(c.choice);
        QStringList pids;
        const QList<QByteArray> records = recordsOf(file.bytes);
        // Record 0 is the header, so persons start at 1. With nobody chosen the file still has its
        // header, and the list of IDs stays empty.
        for (qsizetype i = 1; i < records.size(); ++i)
            pids << QString::fromLatin1(records[i].mid(1, 13));
        // The same selection is checked in four places: the person records, the totals returned
        // with the file, the totals computed on their own, and the count in the header at bytes 76
        // to 81.
        EXPECT_EQ(pids, c.pids) << c.what;
        EXPECT_EQ(file.totals.count, c.pids.size()) << c.what;
        EXPECT_EQ(SocialSecurityTotalsOf(*module, c.choice).count, c.pids.size()) << c.what;
        EXPECT_EQ(records[0].mid(76, 6), QByteArray::number(c.pids.size()).rightJustified(6, '0')) << c.what;
    }
}

TEST_F(SocialSecurityFileTest, NamesAndTitlesInTheirFields)
{
    struct Case
    {
        const char *title;
        const char *name;
        const char *code;
        const char *first;
        const char *last;
    };
    // The name is parted at its first run of blanks and the rest stays together, so "ณ อยุธยา" is
    // one last name. A name without a blank leaves the last name empty. In these cases the titles
    // that begin with นาย give 003 and the others 004.
    const Case cases[] = {
        {"นาย", "สมชาย  ใจดี", "003", "สมชาย", "ใจดี"},
        {"นาง", "สมหญิง ณ อยุธยา", "004", "สมหญิง", "ณ อยุธยา"},
        {"นางสาว", "มานี", "004", "มานี", ""},
        {"นายแพทย์", "  สมศักดิ์ มีสุข ", "003", "สมศักดิ์", "มีสุข"},
        // (A letter the code page has not, "ü", refuses the file: never "M?ller".)
        {"Mr.", "Anna Mueller", "004", "Anna", "Mueller"},
        // Longer than its 30 bytes: cut there, never longer.
        {"นาย", "กกกกกกกกกกกกกกกกกกกกกกกกกกกกกกกกกกกก ข", "003", "กกกกกกกกกกกกกกกกกกกกกกกกกกกกกก", "ข"},
        // A line feed or a tab parts the names like a blank and stays out of the record.
        {"นาย\n", "สมชาย\tใจ\nดี", "003", "สมชาย", "ใจ ดี"},
        {"นาง\t", "\r\nสมศรี\r\nมีสุข", "004", "สมศรี", "มีสุข"},
    };
    int item = 0;
    for (const Case &c : cases) {
        ++item;
        // Eleven fixed digits and a two-digit item number make the 13 digits an ID must have; item
        // 1 becomes 3100100123401. A shorter number would refuse the file.
        const QByteArray pid = QStringLiteral("31001001234%1").arg(item, 2, 10, QLatin1Char('0')).toLatin1();
        insured(item, pid.constData(), c.title, u(c.name));
    }
    const SocialSecurityFile file = build();
    ASSERT_EQ(file.problems, QStringList());
    const QList<QByteArray> records = recordsOf(file.bytes);
    ASSERT_EQ(records.size(), qsizetype(std::size(cases)) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        // The persons come in item order behind the header, so case i is record i + 1.
        const QByteArray &r = records[qsizetype(i) + 1];
        EXPECT_EQ(r.size(), 135) << c.name;
        EXPECT_EQ(r.mid(14, 3), QByteArray(c.code)) << c.name;
        // The fields are filled with blanks on the right to their full width, 30 bytes for the
        // first name and 35 for the last. An empty last name is 35 blanks.
        EXPECT_EQ(r.mid(17, 30), ansi(c.first).leftJustified(30, ' ')) << c.name;
        EXPECT_EQ(r.mid(47, 35), ansi(c.last).leftJustified(35, ' ')) << c.name;
    }
}

TEST_F(SocialSecurityFileTest, HeaderFields)
{
    struct Case
    {
        const char *what;
        std::function<void(SocialSecurityHeader &)> change;
        int at;
        QByteArray expected;
    };
    // Each case changes one value and gives the byte where its field starts. The employer case
    // also expects the rate 0500 right behind the 45 bytes, which shows that the cut name does not
    // push the next field along.
    const Case cases[] = {
        {"the year's last two digits", [](SocialSecurityHeader &h) { h.year = 2567; }, 23, "0367"},
        {"a year ending in 0", [](SocialSecurityHeader &h) { h.year = 2600; }, 23, "0300"},
        {"the pay date", [](SocialSecurityHeader &h) { h.payDate = EncodeDateBE(2568, 12, 31); }, 17, "311268"},
        {"an employer of 46 bytes is cut to 45",
         [](SocialSecurityHeader &h) { h.employer = u("โรงเรียนบ้านหนองบัววิทยาคมสาขาตำบลหนองบัวอำเภอ"); }, 27,
         ansi("โรงเรียนบ้านหนองบัววิทยาคมสาขาตำบลหนองบัวอำเภ") + "0500"},
        {"a rate with decimals", [](SocialSecurityHeader &h) { h.rate = Currency::fromRaw(45000); }, 72, "0450"},
        {"a longer account is cut", [](SocialSecurityHeader &h) { h.account = u("12345678901"); }, 1, "1234567890"},
    };
    for (const Case &c : cases) {
        SocialSecurityHeader h = workedHeader();
        c.change(h);
        QStringList problems;
        SocialSecurityTotals totals;
        // The count stands at byte 76, behind every field changed above. Finding 001234 there in
        // each case shows that nothing before it grew or shrank.
        totals.count = 1234;
        const QByteArray record = SocialSecurityHeaderRecord(h, totals, problems);
        EXPECT_EQ(problems, QStringList()) << c.what;
        EXPECT_EQ(record.size(), 135) << c.what;
        EXPECT_EQ(record.mid(c.at, c.expected.size()), c.expected) << c.what;
        EXPECT_EQ(record.mid(76, 6), QByteArray("001234")) << c.what;
    }
    // Guards the case above: the name must really be one byte too long, or the cut would not be
    // exercised.
    EXPECT_EQ(Utf8ToAnsi(u("โรงเรียนบ้านหนองบัววิทยาคมสาขาตำบลหนองบัวอำเภอ")).size(), 46);
}

TEST_F(SocialSecurityFileTest, AmountsThatDoNotFitStopTheFile)
{
    // 1,000,000,000,000.00 baht is the first wage whose satang need 15 digits
    // (100,000,000.00 still fits the 14 of the field).
    // The program no longer stores such a wage, but a database kept from before may
    // hold one: written here as a literal, past the statements' check of what a pay
    // row keeps.
    const auto salaryKeptFromBefore = [this](std::int64_t id, const char *literal) {
        // Only the ID is bound. The amount is part of the statement's text, which is why it passes
        // the check on bound pay columns.
        conn().execute(u("update TB_SALARY set SALARY1 = ") + u(literal) + u(" where ID = ?"), {db::Value(id)});
    };
    salaryKeptFromBefore(insured(1, "3100100123456", "นาย", u("สมชาย ใจดี")), "1000000000000.00");
    insured(2, "3100100765432", "นาง", u("สมหญิง รักไทย"), GovernmentEmployee, Currency::baht(-100));
    salaryKeptFromBefore(insured(3, "3100100111111", "นาง", u("พอดี ทุกช่อง")), "100000000.00");
    // Person 1 is too large, person 2 is negative, and person 3 fits with 11 of its 14 digits.
    // Both refusals are reported together, not just the first, and no bytes are handed out. The
    // header adds no problem: even with the refused wages the total is 1,000,099,999,900.00, which
    // still fills exactly 15 digits.
    const SocialSecurityFile file = build();
    EXPECT_EQ(file.bytes, QByteArray());
    EXPECT_EQ(file.problems,
              QStringList({u("ข้อมูลของ \"เลขประชาชน 3100100123456 สมชาย ใจดี\" ช่อง ค่าจ้าง ยาวเกินหรือติดลบ "
                             "ไม่สามารถสร้างไฟล์ได้"),
                           u("ข้อมูลของ \"เลขประชาชน 3100100765432 สมหญิง รักไทย\" ช่อง ค่าจ้าง ยาวเกินหรือติดลบ "
                             "ไม่สามารถสร้างไฟล์ได้")}));

    QStringList problems;
    // The header's own limits: 10,000,000,000,000.00 baht needs 16 digits of satang where 15 are
    // kept, and a rate of 100.00 needs five digits where four are kept. The contribution fits and
    // must not be named.
    SocialSecurityTotals totals{1, Currency::baht(10'000'000'000'000LL), Currency::baht(750)};
    SocialSecurityHeader h = workedHeader();
    h.rate = Currency::baht(100);
    SocialSecurityHeaderRecord(h, totals, problems);
    EXPECT_EQ(problems,
              QStringList({u("ข้อมูลของ \"ส่วนหัวของไฟล์\" ช่อง อัตราเงินสมทบ ยาวเกินหรือติดลบ ไม่สามารถสร้างไฟล์ได้"),
                           u("ข้อมูลของ \"ส่วนหัวของไฟล์\" ช่อง ค่าจ้างรวม ยาวเกินหรือติดลบ ไม่สามารถสร้างไฟล์ได้")}));
    const QStringList lines = RefusalListLines(file.problems);
    // Two problems give four lines; the last is the second problem, numbered from 1 and parted
    // from its text by a bar.
    EXPECT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].startsWith(u("2|ข้อมูลของ \"เลขประชาชน 3100100765432")));
}

// The citizen ID goes into the record as the code reader reads it: Thai
// digits are the same ID; a stored text that is no 13-digit ID stops the
// file, naming the person, and is never written as somebody's ID.
TEST_F(SocialSecurityFileTest, StoredCitizenIdsAreReadAsIds)
{
    // "3-10010012345" has 13 characters but only 12 digits, so it is refused for its length.
    // Twelve digits and a letter are refused for the letter instead.
    const struct
    {
        const char *stored;
        const char *written; // empty: refused
        const char *problem;
    } cases[] = {
        {"๓๑๐๐๑๐๐๑๒๓๔๕๖", "3100100123456", ""},
        {"3100100123456", "3100100123456", ""},
        {"310010012345", "", "เลขประชาชน \"310010012345\" ต้องมี 13 หลัก"},
        {"3-10010012345", "", "เลขประชาชน \"3-10010012345\" ต้องมี 13 หลัก"},
        {"310010012345ก", "", "เลขประชาชน \"310010012345ก\" ต้องเป็นตัวเลขเท่านั้น"},
        {"", "", "ยังไม่ได้ระบุเลขประชาชน"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Each round starts from an empty table, so item 1 can be used again and a refusal can
        // only come from the ID under test.
        conn().execute(u("delete from TB_SALARY"));
        insured(1, c.stored, "นาย", u("สมชาย ใจดี"));
        const SocialSecurityFile file = build();
        if (*c.written) {
            ASSERT_EQ(file.problems, QStringList());
            // value(1) gives an empty record if the person is missing, so the check fails instead
            // of reading past the list.
            EXPECT_EQ(recordsOf(file.bytes).value(1).mid(1, 13), QByteArray(c.written));
            continue;
        }
        // A person is named by ID and name, but an empty ID leaves the name alone, without the
        // word for the ID in front of it.
        const QString whose = QString::fromUtf8(c.stored).isEmpty() ? u("สมชาย ใจดี")
                                                                     : u("เลขประชาชน ") + u(c.stored) + u(" สมชาย ใจดี");
        EXPECT_EQ(file.problems, QStringList{u("ข้อมูลของ \"") + whose + u("\" ") + u(c.problem)
                                             + u(" ไม่สามารถสร้างไฟล์ได้")});
        EXPECT_EQ(file.bytes, QByteArray());
    }
}

TEST_F(SocialSecurityFileTest, WageWithFlaggedIncomesUnderTheSetting)
{
    // Both the mark on the income column and the setting are globals, read when the file is built.
    // The row is stored once, and only the setting changes between the two builds.
    IncomeColumns[2].TaxReserve = true;
    insured(1, "3100100123456", "นาย", u("สมชาย ใจดี"), GovernmentEmployee, Currency::baht(10000),
            {{u("REC2"), Currency::baht(2000)}});
    for (bool flag : {false, true}) {
        CfgGoven2Flag = flag;
        const SocialSecurityFile file = build();
        const QList<QByteArray> records = recordsOf(file.bytes);
        ASSERT_EQ(records.size(), 2);
        // Without the setting the wage is SALARY1 alone, 10,000.00; with it the 2,000.00 of REC2
        // is added. There is one person, so the header's total is the same number with one more
        // leading zero.
        const QByteArray wage = flag ? "00000001200000" : "00000001000000";
        EXPECT_EQ(records[1].mid(82, 14), wage) << flag;
        EXPECT_EQ(records[0].mid(82, 15), "0" + wage) << flag;
    }
}

TEST_F(SocialSecurityFileTest, ProposedNamesStayInTheirFolder)
{
    // Slashes, backslashes and line feeds are dropped from the account and branch, not replaced,
    // so the name cannot lead into another folder: "12/345\67890" becomes 1234567890.
    EXPECT_EQ(SocialSecurityFileName(u("12/345\\67890"), u("00\n0001"), 12, 2567),
              u("ct1234567890-000001-001-122567-001.txt"));
}

TEST_F(SocialSecurityFileTest, AFailedWriteLeavesTheEarlierFile)
{
    insured(1, "3100100123456", "นาย", u("สมชาย ใจดี"));
    // Built before the limit is set, so that only the save itself runs under it.
    const SocialSecurityFile file = build();
    testsupport::TempFolder out;
    const QString path = out.file(SocialSecurityFileName(u("1234567890"), u("000001"), 3, 2567));
    ASSERT_TRUE(reporttest::writeFile(path, "last month's file"));

    // The system refuses a file longer than 100 bytes, halfway through the record.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can turn into an exception.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights. The file has two records of 137 bytes with their line ends, well
    // over 100.
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    try {
        workbook::SaveFileAtomically(path, file.bytes);
    } catch (const std::exception &) {
        failed = true;
    }
    // The limit holds for the whole process, so it is lifted before anything else is checked or
    // written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(failed);
    EXPECT_EQ(bytesOf(path), QByteArray("last month's file"));
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // found even if its name starts with a dot.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(path).fileName()}));
}

} // namespace
