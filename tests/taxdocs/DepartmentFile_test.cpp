// The Comptroller General's Department's withholding file: read and checked
// whole before anything is stored, then stored in one transaction that a
// failure on any line undoes, the year's old rows included.

#include "foundation/reading/AmountText.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/ThaiText.h"
#include "taxdocs/DepartmentFile.h"

#include "WithholdingTestSupport.h"

#include <optional>

namespace {

using namespace taxtest;

// A line of twenty fields, field 20 the payment date; more or fewer fields
// when asked.
QByteArray line(const char *date = "31122567", int fields = 20)
{
    QStringList f{u("9"), u("กรมบัญชีกลาง"), u("0994000165510"), u("กทม."), u("3100100123456"), QString(),
                  u("นายสมชาย ใจดี"), u("ชลบุรี"), u("15"), u("1"), u("2567"), u("100"), u("0"), u("0"),
                  u("0"), u("0"), u("1"), u("0"), u("1"), QString::fromLatin1(date)};
    while (f.size() > fields)
        f.removeLast();
    while (f.size() < fields)
        f << u("x");
    return Utf8ToAnsi(f.join(u("$")));
}

TEST(DepartmentFileRead, TheFixtureGivesItsRecords)
{
    ResetSettingsToDefaults();
    const DepartmentFile file = ReadDepartmentFile(goldenPath("cgd2567.txt"));
    ASSERT_TRUE(file.ok()) << file.refusal.toStdString();
    ASSERT_EQ(file.rows.size(), 3u);
    const DepartmentRow &first = file.rows[0];
    EXPECT_EQ(first.line, 1);
    EXPECT_EQ(first.itemNo, 1);
    EXPECT_EQ(first.ownName, u("กรมบัญชีกลาง"));
    EXPECT_EQ(first.ownTax, u("0994000165510"));
    EXPECT_EQ(first.payeeName, u("นายสมชาย ใจดี"));
    EXPECT_EQ(first.payeeAddress, u("12 หมู่ 3 ต.บางรัก"));
    EXPECT_EQ(first.itemNum, 15);
    EXPECT_EQ(first.taxYear, u("2567"));
    EXPECT_EQ(first.money, Currency::baht(240000));
    EXPECT_EQ(first.tax, Currency::baht(1200));
    EXPECT_EQ(first.typeInp, 1);
    EXPECT_EQ(first.moneyInp, Currency::baht(7200));
    EXPECT_EQ(first.taxDate, u("25670301")) << "a seven-digit date gets its leading 0";
    EXPECT_EQ(file.rows[1].taxDate, u("25671231")) << "the \"$\" after the date opens no field";
    EXPECT_EQ(file.rows[1].payeeAddress, QString());
    EXPECT_EQ(file.rows[2].line, 4) << "the blank line 3 is skipped, not renumbered";
    EXPECT_EQ(file.rows[2].itemNo, 3) << "fields are trimmed";
    EXPECT_EQ(file.rows[2].payeeId, u("3100100999999"));
    EXPECT_EQ(file.rows[2].money, Currency::fromRaw(12345678900)) << "1,234,567.89";
}

TEST(DepartmentFileRead, RefusalsAndBadLines)
{
    ResetSettingsToDefaults();
    const QByteArray good = line() + "\r\n";
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString refusal;
        QStringList bad; // line|fields
    };
    const QString nineteen = u("แฟ้มข้อมูลไม่ใช่ข้อมูลภาษีเนื่องจากมี 19 คอลัมน์ ซึ่งความจริงต้องมี 20 คอลัมน์");
    const Case cases[] = {
        {"empty", QByteArray(), u("ไม่มีข้อมูลในแฟ้ม \"tax.txt\" ไม่สามารถอ่านข้อมูลได้"), {}},
        {"blank lines only", "  \r\n\r\n", u("ไม่มีข้อมูลในแฟ้ม \"tax.txt\" ไม่สามารถอ่านข้อมูลได้"), {}},
        {"first line of 19", line("31122567", 19) + "\r\n" + good, nineteen, {}},
        {"binary", QByteArray("\x00\x01\xff\xfe$\x80\r\n\x00", 9),
         u("แฟ้มข้อมูลไม่ใช่ข้อมูลภาษีเนื่องจากมี 2 คอลัมน์ ซึ่งความจริงต้องมี 20 คอลัมน์"), {}},
        {"third line of 19", good + good + line("31122567", 19) + "\r\n", QString(), {u("3|19")}},
        {"21 fields", good + line("31122567", 21) + "\n", QString(), {u("2|21")}},
        {"bad dates", good + line("32132567") + "\r\n" + line("123456789") + "\r\n" + line("1.2.2567") + "\r\n",
         QString(), {u("2|20"), u("3|20"), u("4|20")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DepartmentFile file = ReadDepartmentFile(c.bytes, u("tax.txt"));
        EXPECT_EQ(file.refusal, c.refusal);
        QStringList bad;
        for (const BadDepartmentLine &b : file.badLines)
            bad << QString::number(b.line) + u("|") + QString::number(b.fields);
        EXPECT_EQ(bad, c.bad);
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.rows.empty()) << "nothing of a refused file is kept";
    }
}

// The line of line() with field n (from 1) holding text.
QByteArray withField(int n, const QString &text)
{
    QList<QByteArray> f = line().split('$');
    f[n - 1] = Utf8ToAnsi(text);
    return f.join('$') + "\r\n";
}

// The same texts through the file's whole-number field (1, the item) and its
// satang field (12, the money): each reads as a box reads a count and as the
// text import reads satang, and a line whose field cannot be kept is listed
// with its reason, the file then storing nothing.  The file is in the Thai
// code page, whose only invisible character is the no-break space.
TEST(DepartmentFileRead, CountAndSatangFieldsReadAsABoxAndTheTextImport)
{
    ResetSettingsToDefaults();
    const struct
    {
        const char *text;
        std::optional<int> count;     // the item read; nothing when the line is listed
        std::optional<Currency> money; // the money read; nothing when the line is listed
    } cases[] = {
        {"12", 12, Currency::fromRaw(1200)},
        {"๑๒", 12, Currency::fromRaw(1200)},
        {"+7", 7, Currency::fromRaw(700)},
        {"1,234", 1234, std::nullopt}, // no agency groups satang: never 12.34
        {"๑,๒๓๔", 1234, std::nullopt},
        {"\u00A012\u00A0", 12, Currency::fromRaw(1200)},
        {"", 0, Currency()},
        {"2.00", 2, std::nullopt},
        {"12345.00", 12345, std::nullopt},
        {"2147483647", 2147483647, Currency::fromRaw(214748364700)},
        {"2.5", std::nullopt, std::nullopt},
        {"1,23", std::nullopt, std::nullopt},
        {"1\u00A0000", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"(250)", std::nullopt, std::nullopt},
        {"-5", std::nullopt, std::nullopt},
        {"000-500", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, Currency::fromRaw(214748364800)},
        {"922337203685476", std::nullopt, Currency::fromRaw(92233720368547600)},
        {"922337203685477", std::nullopt, std::nullopt},
        {"99999999999999999999999", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
    };
    CountRule box;
    box.blankAllowed = true;
    box.noun = u("ตัวเลข");
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const BoxCount typed = ReadBoxCount(text, box);
        EXPECT_EQ(typed.problem.isEmpty(), c.count.has_value()) << "a box reads the count alike";
        const AmountText imported = ReadSatangField(text, false);
        // The text import reads the same satang; this file refuses besides
        // a sign and more than the table keeps.
        const bool read = imported.kind == AmountText::Kind::Number || imported.kind == AmountText::Kind::Blank;
        EXPECT_EQ(read && !imported.negative && imported.amount <= SatangFieldLimit(), c.money.has_value());
        if (c.money) {
            EXPECT_EQ(imported.amount, *c.money);
        }

        const DepartmentFile item = ReadDepartmentFile(withField(1, text), u("tax.txt"));
        if (c.count) {
            ASSERT_TRUE(item.ok()) << BadDepartmentLinesList(item.badLines).join(u("\n")).toStdString();
            EXPECT_EQ(item.rows.at(0).itemNo, *c.count);
            EXPECT_EQ(typed.value, *c.count);
        } else {
            EXPECT_TRUE(item.rows.empty());
            ASSERT_EQ(item.badLines.size(), 1u);
            EXPECT_EQ(item.badLines[0].problem, u("คอลัมน์ที่ 1 ") + typed.problem);
        }
        const DepartmentFile money = ReadDepartmentFile(withField(12, text), u("tax.txt"));
        if (c.money) {
            ASSERT_TRUE(money.ok()) << BadDepartmentLinesList(money.badLines).join(u("\n")).toStdString();
            EXPECT_EQ(money.rows.at(0).money, *c.money);
        } else {
            EXPECT_TRUE(money.rows.empty());
            ASSERT_EQ(money.badLines.size(), 1u);
            EXPECT_TRUE(money.badLines[0].problem.startsWith(u("คอลัมน์ที่ 12 "))) << money.badLines[0].problem.toStdString();
        }
    }
}

// Each reason names the column and quotes the field as written; every field
// of a line that cannot be kept is named.
TEST(DepartmentFileRead, TheReasonsOfALineNameEachField)
{
    ResetSettingsToDefaults();
    const std::pair<QByteArray, const char *> cases[] = {
        {withField(12, u("12345.00")), "คอลัมน์ที่ 12 มีจำนวน \"12345.00\" ที่มีจุดทศนิยม ไม่ใช่จำนวนเงินเป็นสตางค์"},
        {withField(13, u("1,234")), "คอลัมน์ที่ 13 มีจำนวน \"1,234\" ที่มีเครื่องหมายจุลภาค ไม่ใช่จำนวนเงินเป็นสตางค์"},
        {withField(18, u("1,23")), "คอลัมน์ที่ 18 มีข้อความ \"1,23\" ไม่ใช่จำนวนเงินเป็นสตางค์"},
        {withField(13, u("-500")), "คอลัมน์ที่ 13 มีจำนวนเงินติดลบ \"-500\""},
        {withField(18, u("abc")), "คอลัมน์ที่ 18 มีข้อความ \"abc\" ไม่ใช่จำนวนเงินเป็นสตางค์"},
        {withField(12, u("922337203685477")),
         "คอลัมน์ที่ 12 มีจำนวน \"922337203685477\" สตางค์ เกินขนาดที่เก็บได้ (ไม่เกิน 922,337,203,685,476 สตางค์)"},
        {withField(9, u("2.5")), "คอลัมน์ที่ 9 ตัวเลข \"2.5\" ต้องเป็นจำนวนเต็ม"},
        {withField(10, u("x")), "คอลัมน์ที่ 10 \"x\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {withField(17, u("-1")), "คอลัมน์ที่ 17 ตัวเลขติดลบ"},
        {withField(19, u("1.5")), "คอลัมน์ที่ 19 ตัวเลข \"1.5\" ต้องเป็นจำนวนเต็ม"},
    };
    for (const auto &[bytes, reason] : cases) {
        const DepartmentFile file = ReadDepartmentFile(bytes, u("tax.txt"));
        ASSERT_EQ(file.badLines.size(), 1u) << reason;
        EXPECT_EQ(file.badLines[0].problem, QString::fromUtf8(reason));
    }
    const DepartmentFile hidden = ReadDepartmentFile(withField(12, u("1\u00A0000")), u("tax.txt"));
    ASSERT_EQ(hidden.badLines.size(), 1u);
    EXPECT_EQ(hidden.badLines[0].problem,
              u("คอลัมน์ที่ 12 มีข้อความ \"1\u00A0000\" ไม่ใช่จำนวนเงินเป็นสตางค์") + InvisibleCharNote(0x00A0));

    QList<QByteArray> f = line().split('$');
    f[0] = "1.5";
    f[11] = "100.00";
    f[12] = "-1";
    const DepartmentFile both = ReadDepartmentFile(f.join('$'), u("tax.txt"));
    ASSERT_EQ(both.badLines.size(), 1u);
    EXPECT_EQ(both.badLines[0].problem,
              u("คอลัมน์ที่ 1 ตัวเลข \"1.5\" ต้องเป็นจำนวนเต็ม, "
                "คอลัมน์ที่ 12 มีจำนวน \"100.00\" ที่มีจุดทศนิยม ไม่ใช่จำนวนเงินเป็นสตางค์, "
                "คอลัมน์ที่ 13 มีจำนวนเงินติดลบ \"-1\""));
}

// A byte the file's encoding cannot read lists its line with the byte, never
// read past: the amount or the name without it is another.  A file saved in
// UTF-8 reads as UTF-8, but for a line that is none.
TEST(DepartmentFileRead, AByteTheEncodingCannotReadListsItsLine)
{
    ResetSettingsToDefaults();
    QList<QByteArray> f = line().split('$');
    f[11] = "6\xFF" "00";
    const DepartmentFile amount = ReadDepartmentFile(line() + "\r\n" + f.join('$') + "\r\n", u("tax.txt"));
    ASSERT_EQ(amount.badLines.size(), 1u);
    EXPECT_EQ(amount.badLines[0].line, 2);
    EXPECT_EQ(amount.badLines[0].fields, 20);
    // The byte after the "6" that opens field 12.
    const qsizetype at = AnsiToQString(f.mid(0, 11).join('$')).size() + 3;
    EXPECT_EQ(amount.badLines[0].problem,
              u("มีไบต์ 0xFF ที่ตัวที่ %1 ของบรรทัด ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874)").arg(at));
    EXPECT_TRUE(amount.rows.empty());

    const QByteArray utf8Line = AnsiToQString(line()).toUtf8();
    const DepartmentFile utf8 = ReadDepartmentFile(utf8Line + "\r\n" + utf8Line + "\r\n", u("tax.txt"));
    ASSERT_TRUE(utf8.ok()) << BadDepartmentLinesList(utf8.badLines).join(u("\n")).toStdString();
    EXPECT_EQ(utf8.rows.at(1).payeeName, u("นายสมชาย ใจดี"));
    const DepartmentFile mixed = ReadDepartmentFile(utf8Line + "\r\n" + line() + "\r\n" + utf8Line + "\r\n", u("tax.txt"));
    ASSERT_EQ(mixed.badLines.size(), 1u);
    EXPECT_EQ(mixed.badLines[0].line, 2);
    EXPECT_TRUE(mixed.badLines[0].problem.endsWith(u("ซึ่งอ่านเป็น UTF-8 ไม่ได้ (แฟ้มนี้เข้ารหัสแบบ UTF-8)")))
        << mixed.badLines[0].problem.toStdString();
    EXPECT_TRUE(mixed.rows.empty());
}

TEST(DepartmentFileRead, DatesAndTheLastField)
{
    ResetSettingsToDefaults();
    const struct
    {
        QByteArray bytes;
        const char *stored;
    } cases[] = {
        {line("1032567"), "25670301"},
        {line(" 31122567 "), "25671231"},
        {line("31122567") + "$", "25671231"},
        {line("31122567") + "$  ", "25671231"},
        {line(""), ""},
        {line("  "), ""},
        {line("29022567"), "25670229"}, // 2024 was a leap year
    };
    for (const auto &c : cases) {
        const DepartmentFile file = ReadDepartmentFile(c.bytes, u("tax.txt"));
        ASSERT_TRUE(file.ok()) << c.bytes.constData();
        EXPECT_EQ(file.rows.at(0).taxDate, QString::fromLatin1(c.stored)) << c.bytes.constData();
    }
    EXPECT_FALSE(ReadDepartmentFile(line("29022566"), u("tax.txt")).ok()) << "2023 was not";
}

// A payment date and a tax year in Thai digits are read as the amounts of the
// same line are, and kept in Arabic digits; a date or a year that is none
// lists the line with its reason.
TEST(DepartmentFileRead, ThaiDigitsInTheDateAndTheYearReadAlike)
{
    ResetSettingsToDefaults();
    const struct
    {
        int field;
        const char *text;
        const char *stored; // nullptr: the line is listed
        const char *reason;
    } cases[] = {
        {20, "๓๑๑๒๒๕๖๗", "25671231", ""},
        {20, "๑๐๓๒๕๖๗", "25670301", ""},
        {20, "3112๒๕๖๗", "25671231", ""},
        {20, "\u00A031122567", "25671231", ""},
        {20, "๓๒๑๒๒๕๖๗", nullptr, "วันที่จ่ายในคอลัมน์ที่ 20 ไม่ใช่วันที่ (วันเดือนปี 8 หลัก)"},
        {20, "31122024", nullptr, "วันที่จ่ายในคอลัมน์ที่ 20 ไม่ใช่วันที่ (วันเดือนปี 8 หลัก)"},
        {20, "3112.567", nullptr, "วันที่จ่ายในคอลัมน์ที่ 20 ไม่ใช่วันที่ (วันเดือนปี 8 หลัก)"},
        {11, "๒๕๖๗", "2567", ""},
        {11, " 2567\u00A0", "2567", ""},
        {11, "", "", ""},
        {11, "2024", nullptr, "คอลัมน์ที่ 11 ปี \"2024\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {11, "67", nullptr, "คอลัมน์ที่ 11 ปี \"67\" ต้องไม่น้อยกว่า 2400 (เช่น 2568)"},
        {11, "2567.5", nullptr, "คอลัมน์ที่ 11 ปี \"2567.5\" ต้องเป็นจำนวนเต็ม (เช่น 2568)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.text);
        const DepartmentFile file = ReadDepartmentFile(withField(c.field, u(c.text)), u("tax.txt"));
        if (!c.stored) {
            ASSERT_EQ(file.badLines.size(), 1u);
            EXPECT_EQ(file.badLines[0].problem, u(c.reason));
            EXPECT_TRUE(file.rows.empty());
            continue;
        }
        ASSERT_TRUE(file.ok());
        const DepartmentRow &row = file.rows.at(0);
        EXPECT_EQ(c.field == 20 ? row.taxDate : row.taxYear, u(c.stored));
        EXPECT_EQ(row.money, Currency::baht(1)) << "the amounts of the line read as before";
    }
}

TEST(DepartmentFileRead, TheListNamesEachBadLine)
{
    EXPECT_EQ(BadDepartmentLinesList({{3, 19, u("จำนวนคอลัมน์ไม่ใช่ 20 คอลัมน์")}}),
              (QStringList{u("3|15|25|60"), u("บรรทัดที่|จำนวนคอลัมน์|ความผิดพลาด"),
                           u("3|19|จำนวนคอลัมน์ไม่ใช่ 20 คอลัมน์")}));
}

TEST(DepartmentFileRead, AFileTooLargeOrUnreadableIsRefused)
{
    testsupport::TempFolder folder;
    const QString big = folder.file(u("big.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxDepartmentFileSize + 1));
    }
    EXPECT_TRUE(ReadDepartmentFile(big).refusal.contains(u("มีขนาดใหญ่เกินกว่าจะเป็นแฟ้มข้อมูลภาษี")));
    EXPECT_TRUE(ReadDepartmentFile(folder.file(u("none.txt"))).refusal.startsWith(u("ไม่สามารถอ่านแฟ้ม")));
}

class DepartmentImportTest : public WithholdingTest
{
protected:
    std::vector<DepartmentRow> fixtureRows()
    {
        const DepartmentFile file = ReadDepartmentFile(goldenPath("cgd2567.txt"));
        EXPECT_TRUE(file.ok());
        return file.rows;
    }
};

TEST_F(DepartmentImportTest, RowsAreStoredForTheWindowsYear)
{
    // The payee of line 2 is on the staff records; that of line 4 is not.
    person(1, {{u("PID"), u("3100100123457")}, {u("HOMENUM"), u("8")}, {u("PROVINCE"), u("ระยอง")}});
    ImportDepartmentRows(conn(), 2567, fixtureRows(), false);
    EXPECT_EQ(taxTable(), (QStringList{
                              u("1|2567|1|กรมบัญชีกลาง|3100100123456|นายสมชาย ใจดี|12 หมู่ 3 ต.บางรัก|240000.00|1200.00|7200.00|25670301"),
                              u("2|2567|2|กรมบัญชีกลาง|3100100123457|นางมาลี สุขใจ|  บ้านเลขที่  8    จ.ระยอง |150000.00|0.00|0.00|"
                                "25671231"),
                              u("3|2567|3|กรมบัญชีกลาง|3100100999999|นายสมศักดิ์ รักเรียน|"
                                "99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง จ.สงขลา 90000|1234567.89|50.00|0.00|25671215"),
                          }));
}

// A yearly income beyond 32 bits of satang is read and stored whole: the
// table's amounts are DECIMAL(18, 2).
TEST_F(DepartmentImportTest, ALargeIncomeIsStoredWhole)
{
    const DepartmentFile file = ReadDepartmentFile(withField(12, u("3000000000")), u("tax.txt"));
    ASSERT_TRUE(file.ok()) << BadDepartmentLinesList(file.badLines).join(u("\n")).toStdString();
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows[0].money, Currency::baht(30000000));
    ImportDepartmentRows(conn(), 2567, file.rows, false);
    EXPECT_EQ(count(u("select count(*) from TB_TAXTB where MONEY = 30000000.00")), 1);
}

TEST_F(DepartmentImportTest, ReplacingTheYearOrAddingToIt)
{
    TaxRow old = somchai();
    old.payeeName = u("แถวเก่า");
    store(old);
    TaxRow otherYear = malee();
    otherYear.year = 2566;
    store(otherYear);
    ImportDepartmentRows(conn(), 2567, fixtureRows(), false);
    EXPECT_EQ(count(u("select count(*) from TB_TAXTB where XYEAR = 2567")), 4) << "No keeps the year's rows";
    ImportDepartmentRows(conn(), 2567, fixtureRows(), true);
    EXPECT_EQ(count(u("select count(*) from TB_TAXTB where XYEAR = 2567")), 3) << "Yes replaces them";
    EXPECT_EQ(count(u("select count(*) from TB_TAXTB where PUBNAME = 'แถวเก่า'")), 0);
    EXPECT_EQ(count(u("select count(*) from TB_TAXTB where XYEAR = 2566")), 1) << "other years stay";
}

// A trigger of the test's own fails the third record: the rows before it,
// the deletion answered Yes and everything else are undone.
TEST_F(DepartmentImportTest, AFailureOnALineLeavesTheTableAsItWas)
{
    const QStringList before = twoYearsAndAFailingThirdRecord();
    try {
        ImportDepartmentRows(conn(), 2567, fixtureRows(), true);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith(u("นำข้อมูลเข้าไม่ได้ที่บรรทัดที่ 4 ข้อมูลภาษีไม่มีการเปลี่ยนแปลง\n")))
            << text.toStdString();
        // The engine's own words go to the log, never to the officer.
        EXPECT_FALSE(text.contains(u("the third record fails"))) << text.toStdString();
    }
    EXPECT_EQ(taxTable(), before);
}

TEST_F(DepartmentImportTest, AValueThatDoesNotFitNamesItsLine)
{
    const QStringList before = taxTable();
    std::vector<DepartmentRow> rows = fixtureRows();
    rows[1].payeeName = QString(201, QChar(0x0E01));
    try {
        ImportDepartmentRows(conn(), 2567, rows, false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u("นำข้อมูลเข้าไม่ได้ที่บรรทัดที่ 2 "))) << e.what();
    }
    EXPECT_EQ(taxTable(), before);
}

} // namespace
