#include "dataexchange/PensionImport.h"
#include "dataexchange/PensionSettings.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/ConvertError.h"
#include "foundation/db/EngineFigures.h"
#include "deductions/ReductionRun.h"
#include "payrecords/PayHistory.h"

#include "ExchangeTestSupport.h"
#include "support/TableDump.h"

using namespace exchangetest;

namespace {

constexpr int R = 18; // column R, where "หนี้รายที่ 2" is read by default

// A person row (order number in B, ID in D) followed by an income row and a deduction row (D numbered 1 and
// 2) with their amounts in column R.
void block(std::vector<Cell> &cells, int row, int order, const QString &pid, double income, double deduction)
{
    cells.push_back({row, 2, double(order)});
    cells.push_back({row, 4, pid});
    cells.push_back({row + 1, 4, 1.0});
    cells.push_back({row + 1, R, income});
    cells.push_back({row + 2, 4, 2.0});
    cells.push_back({row + 2, R, deduction});
}

// A person block whose detail rows carry the markers given, as text.
void markedBlock(std::vector<Cell> &cells, int row, int order, const QString &pid, const char *first,
                 const char *second, double income, double deduction)
{
    cells.push_back({row, 2, double(order)});
    cells.push_back({row, 4, pid});
    cells.push_back({row + 1, 4, u(first)});
    cells.push_back({row + 1, R, income});
    cells.push_back({row + 2, 4, u(second)});
    cells.push_back({row + 2, R, deduction});
}

PensionSheet sheetRows(int first, int last, int detail)
{
    return PensionSheet{first, last, detail, R, 2, 4};
}

class PensionImportTest : public ExchangeTest
{
protected:
    TConfig &config() { return module->Config(); }
};

TEST_F(PensionImportTest, KindsCarryTheirDefaults)
{
    const QStringList kinds = PensionKindLines();
    ASSERT_EQ(kinds.size(), PensionKindCount);
    EXPECT_EQ(kinds.at(12), u("หนี้รายที่ 2"));
    EXPECT_EQ(kinds.at(20), u("หนี้รายที่ 10"));
    EXPECT_TRUE(IsPensionKindHeading(kinds.at(0)));
    EXPECT_TRUE(IsPensionKindHeading(kinds.at(8)));

    const PensionLayout debt2 = ReadPensionLayout(config(), 12);
    EXPECT_EQ(debt2.firstRow, 14);
    EXPECT_EQ(debt2.lastRow, 14);
    EXPECT_EQ(debt2.detail, 1);
    EXPECT_EQ(debt2.amountColumn, u("R"));
    EXPECT_EQ(debt2.orderColumn, u("B"));
    EXPECT_EQ(debt2.idColumn, u("D"));
    EXPECT_EQ(debt2.targetPosition, 1);

    const std::vector<std::tuple<int, const char *, int>> defaults{
        {1, "D", 0}, {4, "R", 0}, {7, "Z", 0}, {9, "D", 1}, {11, "N", 1}, {20, "AM", 1}, {21, "AP", 1}, {22, "AU", 1}};
    for (const auto &[kind, column, detail] : defaults) {
        const PensionLayout l = ReadPensionLayout(config(), kind);
        EXPECT_EQ(l.amountColumn, QLatin1String(column)) << kind;
        EXPECT_EQ(l.detail, detail) << kind;
    }
}

TEST_F(PensionImportTest, StoredLayoutIsReadBackAndTheKindRemembered)
{
    PensionLayout l;
    l.firstRow = 20;
    l.lastRow = 90;
    l.detail = 1;
    l.amountColumn = u("x");
    l.orderColumn = u("A");
    l.idColumn = u("C");
    l.targetPosition = 15;
    StorePensionLayout(config(), 10, l);
    const PensionLayout back = ReadPensionLayout(config(), 10);
    EXPECT_EQ(back.firstRow, 20);
    EXPECT_EQ(back.lastRow, 90);
    EXPECT_EQ(back.amountColumn, u("x"));
    EXPECT_EQ(back.targetPosition, 15);
    EXPECT_EQ(LastPensionKind(config()), 10);
    EXPECT_EQ(text(u("select VALS from TB_CONFIG where SECTOR = 'ITax10' and ITEMS = '4'")), u("x"));
}

TEST_F(PensionImportTest, TheAmountComesFromTheFirstOrSecondNumericDetailRow)
{
    TExcel &book = sheet({
        {14, 2, 1.0}, {14, 4, u("1100000000011")},
        {16, 4, u("รายการ")}, {16, R, 999.0},            // a text row is no detail row
        {17, 4, 5.0}, {17, R, 111.0},
        {18, 4, 6.0}, {18, R, 222.0},
        {30, 2, 2.0}, {30, 4, u("1100000000022")},
        {69, 4, 1.0}, {69, R, 333.0},                     // 39 rows below: still in reach
        {80, 2, 3.0}, {80, 4, u("1100000000033")},
        {120, 4, 1.0}, {120, R, 444.0},                   // 40 rows below: out of reach
    });
    EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 0, 14), Currency::baht(111));
    EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 1, 14), Currency::baht(222));
    EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 0, 30), Currency::baht(333));
    EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 1, 30), Currency());
    EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 0, 80), Currency());
}

// Column D of a detail row holds its first amount or a list's number: either
// marks the row.  A count in a list's dress is read by the count grammar.
TEST_F(PensionImportTest, ADetailRowIsMarkedByANumberOrACountInAListsDress)
{
    for (const char *marker : {"1", "2", " ๑ ", "๒", "1.", "๒.", "(1)", "(๒)", "( 2 )", "1.00", "0", "15,000.50",
                               "-5", "0.", "-1.", "\u00A01\u00A0"})
        EXPECT_TRUE(IsPensionDetailMarker(u(marker))) << marker;
    for (const char *none : {"", " ", "-", "รายการ", "ก.", "(ก)", "1)", "(1", "()", ".", "1..", "(1.)", "(1.5)",
                             "1.5.", "(0)", "(-1)", "((1))", "1,23", "(250.00)", "1e3", "1 2",
                             // a person row's citizen ID, which column D holds by default
                             "3100100000005", " 3100100000005 ", "๓๑๐๐๑๐๐๐๐๐๐๐๕", "3-1001-00000-00-5"})
        EXPECT_FALSE(IsPensionDetailMarker(u(none))) << none;
}

// Thirteen digits, Thai or Arabic, with dashes or blanks (however many)
// between their groups or none, are a citizen ID; twelve or fourteen, or a
// dash at an end, are not.
TEST_F(PensionImportTest, ACitizenIdIsThirteenDigitsWithOrWithoutDashes)
{
    for (const char *id : {"3100100000005", "3-1001-00000-00-5", "3 1001 00000 00 5", "๓๑๐๐๑๐๐๐๐๐๐๐๕", " 3100100000005\u00A0",
                           "3  1001  00000  00  5", "๓ ๑๐๐๑   ๐๐๐๐๐ ๐๐ ๕", "3-1001 00000-00 5"})
        EXPECT_TRUE(IsPensionCitizenId(u(id))) << id;
    for (const char *none : {"", "310010000000", "31001000000055", "-3100100000005", "3100100000005-", "3--100100000005",
                             "3100100000005.00", "3,100,100,000,005", "ID 3100100000005", "1"})
        EXPECT_FALSE(IsPensionCitizenId(u(none))) << none;
}

TEST_F(PensionImportTest, TargetsAndRefusals)
{
    ExpenseCaptions[9] = u("สหกรณ์ออมทรัพย์");
    IncomeColumns[1].Caption = u("เงินเดือน");
    for (const auto &[item, value] : std::vector<std::pair<const char *, const char *>>{
             {"Count", "3"}, {"1", "9"}, {"2", "0"}, {"3", "35"}, {"SubCount", "1"}, {"SubName1", "รวมหนี้"}})
        config().WriteString(u("SLJ6"), QString::fromUtf8(item), QString::fromUtf8(value));
    const QStringList lines = PensionTargetLines(config());
    ASSERT_EQ(lines.size(), 1 + 10 + 1 + 34 + 1 + 2);
    EXPECT_EQ(lines.at(1), u("REC1 - เงินเดือน"));
    EXPECT_EQ(lines.at(11 + 9), u("PAY9 - สหกรณ์ออมทรัพย์"));
    EXPECT_EQ(lines.at(47), u("SLJ9 - สหกรณ์ออมทรัพย์"));
    EXPECT_EQ(lines.at(48), u("SLJ35 - รวมหนี้"));

    EXPECT_EQ(PensionTargetColumn(u("REC1")), u("SALARY1"));
    EXPECT_EQ(PensionTargetColumn(u("REC10")), u("REC10"));
    EXPECT_EQ(PensionTargetColumn(u("PAY34")), u("PAY34"));
    for (const char *none : {"PAY2", "PAY35", "PAY0", "PAY1x", "REC11", "SLJ9", ""})
        EXPECT_EQ(PensionTargetColumn(QString::fromUtf8(none)), QString()) << none;

    PensionLayout l;
    l.lastRow = 40;
    EXPECT_EQ(PensionRunRefusal(l, lines.at(12), true), QString()); // PAY1
    EXPECT_EQ(PensionRunRefusal(l, lines.at(47), true), u("ช่องนำเข้าข้อมูลเป็นรายการส่งออกของ สลจ.6 ไม่สามารถนำเข้าได้"));
    EXPECT_EQ(PensionRunRefusal(l, lines.at(47), false), QString());
    EXPECT_EQ(PensionRunRefusal(l, lines.at(13), true),
              u("รายจ่ายช่อง \"") + lines.at(13) + u("\" เป็นช่องที่มาจากการคำนวณ ไม่สามารถนำเข้าได้"));
    EXPECT_EQ(PensionRunRefusal(l, lines.at(13), false), PensionRunRefusal(l, lines.at(13), true));
    EXPECT_EQ(PensionRunRefusal(l, lines.at(11), true),
              u("รายจ่ายช่อง \"   *** รายจ่าย ***\" ไม่ใช่ช่องรายรับ/รายจ่าย ไม่สามารถนำเข้าได้"));
    l.detail = 2;
    EXPECT_EQ(PensionRunRefusal(l, lines.at(12), true), u("ระยะบรรทัดต้องเป็น 0 หรือ 1 เท่านั้น"));
    l.detail = 0;
    l.lastRow = l.firstRow;
    EXPECT_EQ(PensionRunRefusal(l, lines.at(12), false), u("บรรทัดข้อมูลถูกระบุเป็นบรรทัดเดียวกัน โปรดตรวจสอบ"));
}

TEST_F(PensionImportTest, ImportWritesEveryPersonFoundAndZeroesTheRest)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
    const std::int64_t c = person(QStringLiteral("1100000000033"), u("ค"), {{u("PAY12"), Currency::baht(7)}});
    const std::int64_t d = person(QStringLiteral("1100000000044"), u("ง"), {{u("PAY12"), db::Value()}});
    const std::int64_t e = person(QStringLiteral("1100000000055"), u("จ"), {{u("PAY12"), Currency()}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1-1000-00000-01-1"), 1000, 250.5); // dashes removed
    block(cells, 17, 2, u("9999999999999"), 1, 2);
    cells.push_back({20, 4, u("1100000000022")});            // no order number: skipped
    cells.push_back({20, 2, u("")});
    cells.push_back({21, 4, 2.0});
    cells.push_back({21, R, 77.0});
    block(cells, 22, 3, u("1100000000033"), 10, 0);           // 0 is written too
    TExcel &book = sheet(cells);

    const db::TableFigures before = db::ReadEngineFigures(conn()).table(u("TB_SALARY"));
    const QStringList lines = ImportPensionAmounts(conn(), book, sheetRows(14, 24, 1), u("PAY12"), true);
    const db::TableFigures after = db::ReadEngineFigures(conn()).table(u("TB_SALARY"));

    EXPECT_EQ(lines, (QStringList{u("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"),
                                  u("17|9999999999999|ไม่พบเลขประชาชนในโปรแกรม"),
                                  u("20|1100000000022|ช่อง PAY12 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกข้อมูลก่อนการนำเข้าด้วย\" — "
                                    "มีเลขประชาชนแต่ไม่มีลำดับที่ในคอลัมน์ B ไม่นำเข้า")}));
    EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {a}), u("250.50"));
    // The person of the row without its order number is not cleared.
    EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {b}), u("6.00"));
    for (const std::int64_t zeroed : {c, d, e})
        EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {zeroed}), u("0.00")) << zeroed;
    // Each row is written at most once: the two of the sheet, and the one
    // other that was not 0 already (empty).
    EXPECT_EQ((after - before).updates, 3);
}

// A person row that lacks its order number is no row of the person above:
// its citizen ID in column D is no detail marker, and the rows below it are
// its person's.  It is listed by its row and, zeroing first, its person keeps
// his amount; the person above, whose own block holds no deduction row, is
// listed and keeps his; the amount check takes nothing from it either.
TEST_F(PensionImportTest, APersonRowWithoutOrderNumberGivesTheRowAboveNothing)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
    const std::int64_t c = person(QStringLiteral("1100000000033"), u("ค"), {{u("PAY12"), Currency::baht(7)}});
    const std::int64_t d = person(QStringLiteral("1100000000044"), u("ง"), {{u("PAY12"), Currency::baht(8)}});
    const auto dump = [&] { return rows(u("select ID, PAY12 from TB_SALARY order by ID")); };
    const QString kept = u("ช่อง PAY12 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกข้อมูลก่อนการนำเข้าด้วย\" — ");
    const QString aboveLine = u("14|1100000000011|ไม่พบบรรทัดรายจ่าย (บรรทัดที่ 2 ที่คอลัมน์ D มีตัวเลข) ในบรรทัดที่ 15 ถึง 15 ไม่นำเข้า");
    const QString skippedText = u("มีเลขประชาชนแต่ไม่มีลำดับที่ในคอลัมน์ B ไม่นำเข้า");
    const struct
    {
        const char *what;
        std::variant<double, QString, testsheet::Date> id; // row 16's column D
        const char *listedId;
    } cases[] = {
        {"the ID as text", u("1100000000022"), "1100000000022"},
        {"the ID as a number", 1100000000022.0, "1100000000022"},
        {"the ID with dashes", u("1-1000-00000-02-2"), "1100000000022"},
        {"the ID with two blanks between its groups", u("1  1000  00000  02  2"), "1100000000022"},
        {"the ID in Thai digits with blanks", u("๑ ๑๐๐๐ ๐๐๐๐๐ ๐๒ ๒"), "1100000000022"},
    };
    for (const auto &k : cases) {
        for (const bool zeroFirst : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (zeroFirst ? ", zeroing first" : ""));
            conn().execute(u("update TB_SALARY set PAY12 = 5 + ID - ?"), {a});
            const QStringList before = dump();
            std::vector<Cell> cells{{14, 2, 1.0}, {14, 4, u("1100000000011")}, {15, 4, 1.0}, {15, R, 1000.0},
                                    {16, 4, k.id}, {16, R, 3333.0}, {17, 4, 1.0}, {17, R, 10.0},
                                    {18, 4, 2.0}, {18, R, 20.0}};
            block(cells, 19, 2, u("1100000000033"), 30, 40);
            TExcel &book = sheet(cells);
            const QStringList lines = ImportPensionAmounts(conn(), book, sheetRows(14, 21, 1), u("PAY12"), zeroFirst);
            const QString skipped = u("16|") + u(k.listedId) + u("|") + skippedText;
            EXPECT_EQ(lines.mid(2), zeroFirst ? (QStringList{aboveLine.section(u'|', 0, 1) + u("|") + kept
                                                                 + aboveLine.section(u'|', 2),
                                                             u("16|") + u(k.listedId) + u("|") + kept + skippedText})
                                              : (QStringList{aboveLine, skipped}));
            QStringList after = before;
            after[2] = QString::number(c) + u("|40.00");
            if (zeroFirst)
                after[3] = QString::number(d) + u("|0.00");
            EXPECT_EQ(dump(), after);
            EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 1, 14), Currency());
            FillPensionCheck(conn(), book, sheetRows(14, 21, 1), PensionCheckTarget{u("PAY12"), {}});
            EXPECT_EQ(rows(u("select SALPID, EXCROW, EXCMONEY from TB_CHECKTB where EXCROW is not null order by EXCROW")),
                      QStringList{u("1100000000033|19|40.00")});
        }
    }
    (void)b;
}

// A person row's citizen ID is read by the one reader of a citizen ID: in
// Thai digits, with dashes or with blanks between its groups, it finds its
// person and is written, zeroing first or not, and the check meets the
// program's side on it; it is never cleared as a person the sheet left out.
TEST_F(PensionImportTest, AnIdInThaiDigitsOrSpacedGroupsFindsItsPerson)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
    for (const char *id : {"๑๑๐๐๐๐๐๐๐๐๐๒๒", "๑-๑๐๐๐-๐๐๐๐๐-๐๒-๒", "1  1000  00000  02  2", "๑ ๑๐๐๐\u00A0๐๐๐๐๐  ๐๒ ๒"}) {
        for (const bool zeroFirst : {false, true}) {
            SCOPED_TRACE(std::string(id) + (zeroFirst ? ", zeroing first" : ""));
            conn().execute(u("update TB_SALARY set PAY12 = 5 + ID - ?"), {a});
            std::vector<Cell> cells;
            block(cells, 14, 1, u("1100000000011"), 111, 222);
            block(cells, 17, 2, u(id), 333, 444);
            TExcel &book = sheet(cells);
            const QStringList lines = ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY12"), zeroFirst);
            EXPECT_EQ(lines.mid(2), QStringList());
            EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {a}), u("222.00"));
            EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {b}), u("444.00"));
            FillPensionCheck(conn(), book, sheetRows(14, 19, 1), PensionCheckTarget{u("PAY12"), {}});
            EXPECT_EQ(rows(u("select SALPID, SALMONEY, EXCROW, EXCPID, EXCMONEY from TB_CHECKTB order by SALPID")),
                      (QStringList{u("1100000000011|222.00|14|1100000000011|222.00"),
                                   u("1100000000022|444.00|17|1100000000022|444.00")}));
        }
    }
}

// A sheet that names every citizen ID of the office leaves nobody to zero but
// a row that has no citizen ID at all: that one is still zeroed.
TEST_F(PensionImportTest, ZeroingReachesARowWithoutCitizenIdWhenTheSheetNamesEveryOther)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1100000000011"), 0, 40);
    block(cells, 17, 2, u("1100000000022"), 0, 50);
    TExcel &book = sheet(cells);

    db::TableFigures before = db::ReadEngineFigures(conn()).table(u("TB_SALARY"));
    ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY12"), true);
    EXPECT_EQ((db::ReadEngineFigures(conn()).table(u("TB_SALARY")) - before).updates, 2);

    const std::int64_t none = person(QString(), u("ค"), {{u("PAY12"), Currency::baht(7)}});
    conn().execute(u("update TB_SALARY set PID = null where ID = ?"), {none});
    before = db::ReadEngineFigures(conn()).table(u("TB_SALARY"));
    ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY12"), true);
    EXPECT_EQ((db::ReadEngineFigures(conn()).table(u("TB_SALARY")) - before).updates, 3);
    for (const auto &[id, amount] : {std::pair{a, "40.00"}, std::pair{b, "50.00"}, std::pair{none, "0.00"}})
        EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {id}), u(amount)) << id;
}

// Both IDs cleaned of "-" and blanks: a PID stored with dashes is found.  An
// ID two pay rows share writes its amount once, into the row the one rule
// chooses (payable first, then the lowest ID), and is listed.
TEST_F(PensionImportTest, ADashedStoredIdIsFoundAndASharedIdWritesOneRow)
{
    const std::int64_t a = person(QStringLiteral("11-000000044"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    const std::int64_t b = person(QStringLiteral("11000000055"), u("ข"),
                                  {{u("PAY12"), Currency::baht(6)}, {u("FSTATUS"), std::int64_t(1)}});
    const std::int64_t c = person(QStringLiteral("110-00000055"), u("ข"), {{u("PAY12"), Currency::baht(7)}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("11000000044"), 0, 40);
    block(cells, 17, 2, u("1100 0000055"), 0, 50);
    TExcel &book = sheet(cells);
    const QStringList lines = ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY12"), false);
    EXPECT_EQ(lines.mid(2), QStringList{u("17|1100 0000055|เลขประชาชน 11000000055 มี 2 รายการในแฟ้มข้อมูล "
                                          "บันทึกเฉพาะรายการ ID ") + QString::number(c)});
    for (const auto &[id, amount] : {std::pair{a, "40.00"}, std::pair{b, "6.00"}, std::pair{c, "50.00"}})
        EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {id}), u(amount)) << id;
}

TEST_F(PensionImportTest, ImportIntoRec1WritesTheSalaryAndAFailureKeepsEverything)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{u("SALARY1"), Currency::baht(100)}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1100000000011"), 15000, 0);
    TExcel &book = sheet(cells);
    ImportPensionAmounts(conn(), book, sheetRows(14, 16, 0), PensionTargetColumn(u("REC1")), false);
    EXPECT_EQ(text(u("select SALARY1 from TB_SALARY where ID = ?"), {a}), u("15000.00"));

    conn().execute(u("create exception E_PENSION_TEST 'refused'"));
    conn().execute(u("create trigger T_PENSION_TEST for TB_SALARY before update as begin "
                     "if (new.SALARY1 = 1) then exception E_PENSION_TEST; end"));
    person(QStringLiteral("1100000000022"), u("ข"), {{u("SALARY1"), Currency::baht(200)}});
    std::vector<Cell> failing;
    block(failing, 14, 1, u("1100000000011"), 2, 0);
    block(failing, 17, 2, u("1100000000022"), 1, 0);
    TExcel &second = sheet(failing);
    EXPECT_THROW(ImportPensionAmounts(conn(), second, sheetRows(14, 19, 0), u("SALARY1"), false), db::DbError);
    EXPECT_EQ(rows(u("select SALARY1 from TB_SALARY order by ID")), (QStringList{u("15000.00"), u("200.00")}));
}

// What becomes of one deduction amount of the person 3100110000004, who holds
// 777.00 in PAY13: stored, listed (the line; his amount stays) or refused
// (the message; nothing of the sheet written).  The amounts the column import
// holds to, held the same way.
TEST_F(PensionImportTest, AnAmountIsHeldToThePayRowsLimitAndTextIsListedNotWrittenAsZero)
{
    const std::int64_t tested = person(QStringLiteral("3100110000004"), u("ทดสอบ"),
                                       {{u("PAY13"), Currency::baht(777)}, {u("SALARY1"), Currency::baht(1000)}});
    const std::int64_t other = person(QStringLiteral("1100000000022"), u("อื่น"), {{u("PAY13"), Currency::baht(6)}});
    const auto table = [&] { return rows(u("select ID, PID, PAY13 from TB_SALARY order by ID")); };
    const auto pay13 = [&](std::int64_t id) { return text(u("select PAY13 from TB_SALARY where ID = ?"), {id}); };
    const QString listed = u("14|3100110000004|บรรทัดที่ 16 ");
    const QString refused = u("บรรทัดที่ 16 คอลัมน์ R: จำนวนเงิน %1 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                              "ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่");
    enum Kind { Stored, Listed, Refused };
    const struct
    {
        const char *what;
        std::variant<double, QString, testsheet::Date> cell;
        Kind kind;
        QString told; // the amount stored, the line's reason or the refused amount
    } cases[] = {
        {"below zero", -5.0, Listed, u("จำนวนเงินติดลบ (คอลัมน์ R)")},
        {"zero", 0.0, Stored, u("0.00")},
        {"the limit", u("21,474,836.47"), Stored, u("21474836.47")},
        {"a satang beyond", u("21,474,836.48"), Refused, u("21,474,836.48")},
        {"a billion", 1000000000.0, Refused, u("1,000,000,000.00")},
        {"a citizen ID", 3100110000001.0, Refused, u("3,100,110,000,001.00")},
        {"text", u("abc"), Listed, u("คอลัมน์ R มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า")},
        {"a date", testsheet::Date{2025, 1, 2}, Listed, u("คอลัมน์ R มีข้อความ \"2/1/2025\" ไม่ใช่จำนวนเงิน ไม่นำเข้า")},
        {"an exponent", u("1e3"), Listed, u("คอลัมน์ R มีข้อความ \"1e3\" ไม่ใช่จำนวนเงิน ไม่นำเข้า")},
        {"brackets", u("(250.00)"), Listed, u("คอลัมน์ R มีข้อความ \"(250.00)\" ไม่ใช่จำนวนเงิน ไม่นำเข้า")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn().execute(u("update TB_SALARY set PAY13 = 777 where ID = ?"), {tested});
        conn().execute(u("update TB_SALARY set PAY13 = 6 where ID = ?"), {other});
        std::vector<Cell> cells{{14, 2, 1.0}, {14, 4, u("3100110000004")}, {15, 4, 1.0}, {15, R, 100.0},
                                {16, 4, 2.0}, {16, R, c.cell}};
        block(cells, 17, 2, u("1100000000022"), 10, 50);
        TExcel &book = sheet(cells);
        const QStringList before = table();
        if (c.kind == Refused) {
            try {
                ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY13"), false);
                ADD_FAILURE() << "imported";
            } catch (const ConvertError &e) {
                EXPECT_EQ(e.message(), refused.arg(c.told));
            }
            EXPECT_EQ(table(), before);
            EXPECT_FALSE(conn().inTransaction());
            // The amount check refuses the same sheet in the same words, its
            // last check kept.
            const QString checked = testsupport::DumpTables(conn(), {u("TB_CHECKTB")});
            try {
                FillPensionCheck(conn(), book, sheetRows(14, 19, 1), PensionCheckTarget{u("PAY13"), {}});
                ADD_FAILURE() << "checked";
            } catch (const ConvertError &e) {
                EXPECT_EQ(e.message(), refused.arg(c.told));
            }
            EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_CHECKTB")}), checked);
            continue;
        }
        if (c.kind == Stored && !c.told.startsWith(u("0"))) {
            FillPensionCheck(conn(), book, sheetRows(14, 19, 1), PensionCheckTarget{u("PAY13"), {}});
            EXPECT_EQ(text(u("select EXCMONEY from TB_CHECKTB where EXCROW = 14")), c.told);
        }
        const QStringList lines = ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY13"), false);
        EXPECT_EQ(pay13(other), u("50.00"));
        if (c.kind == Listed) {
            EXPECT_EQ(lines.mid(2), QStringList{listed + c.told});
            EXPECT_EQ(pay13(tested), u("777.00"));
        } else {
            EXPECT_EQ(lines.mid(2), QStringList());
            EXPECT_EQ(pay13(tested), c.told);
        }
    }

    // Zeroing first keeps the amount of a person whose amount was not
    // written, and his line says so first; the other person, written, is not
    // cleared either.
    std::vector<Cell> cells{{14, 2, 1.0}, {14, 4, u("3100110000004")}, {15, 4, 1.0}, {16, 4, 2.0}, {16, R, u("abc")}};
    block(cells, 17, 2, u("1100000000022"), 10, 60);
    const QStringList lines = ImportPensionAmounts(conn(), sheet(cells), sheetRows(14, 19, 1), u("PAY13"), true);
    EXPECT_EQ(lines.mid(2), QStringList{u("14|3100110000004|ช่อง PAY13 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกข้อมูลก่อนการนำเข้าด้วย\" — "
                                          "บรรทัดที่ 16 คอลัมน์ R มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า")});
    EXPECT_EQ(pay13(tested), u("777.00"));
    EXPECT_EQ(pay13(other), u("60.00"));
    cells.erase(cells.begin() + 5, cells.end());

    // The largest amount the import takes goes through the reduction run and
    // the month's backup of the office.
    cells.back() = {16, R, u("21,474,836.47")};
    ImportPensionAmounts(conn(), sheet(cells), sheetRows(14, 16, 1), u("PAY13"), false);
    ReductionAnswers answers;
    answers.threshold = Currency::baht(30);
    EXPECT_NO_THROW(RunReduction(conn(), module->Config(), answers, PaySettings::FromGlobals(5)));
    EXPECT_EQ(text(u("select T_113 from TB_SALARY where ID = ?"), {tested}), u("21474836.47"));
    EXPECT_NO_THROW(BackupPayMonth(*module, 3, 2568));
    // The history keeps the column as the reduction left it.
    EXPECT_EQ(text(u("select PAY13 from TB_PAYMONTH where PID = '3100110000004'")), pay13(tested));
}

// Each person's deduction comes from his own detail rows however the
// pension system numbers them; the search never runs on into the next
// person's rows.
TEST_F(PensionImportTest, EachPersonsAmountComesFromHisOwnDetailRowsWhateverTheirMarkers)
{
    person(QStringLiteral("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    person(QStringLiteral("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
    person(QStringLiteral("1100000000033"), u("ค"), {{u("PAY12"), Currency::baht(7)}});
    const auto pay12 = [&] { return rows(u("select PID, PAY12 from TB_SALARY order by ID")); };
    const struct
    {
        const char *first[2]; // the first person's markers
        const char *second[2];
    } cases[] = {
        {{"1", "2"}, {"1", "2"}},         {{"๑", "๒"}, {"๑", "๒"}},     {{"(1)", "(2)"}, {"(1)", "(2)"}},
        {{"1.", "2."}, {"1.", "2."}},     {{"(๑)", "(๒)"}, {"๑.", "๒."}}, {{"๑", "๒"}, {"1", "2"}},
    };
    for (const auto &m : cases) {
        SCOPED_TRACE(std::string(m.first[0]) + " " + m.second[0]);
        conn().execute(u("update TB_SALARY set PAY12 = 5"));
        std::vector<Cell> cells;
        markedBlock(cells, 14, 1, u("1100000000011"), m.first[0], m.first[1], 111, 222);
        markedBlock(cells, 17, 2, u("1100000000022"), m.second[0], m.second[1], 333, 444);
        TExcel &book = sheet(cells);
        const QStringList lines = ImportPensionAmounts(conn(), book, sheetRows(14, 19, 1), u("PAY12"), true);
        EXPECT_EQ(lines.mid(2), QStringList());
        EXPECT_EQ(pay12(), (QStringList{u("1100000000011|222.00"), u("1100000000022|444.00"), u("1100000000033|0.00")}));
        EXPECT_EQ(ReadPensionAmount(book, PensionDetailColumn, 2, 4, R, 0, 17), Currency::baht(333));
    }
}

// Markers the import cannot read, for one person or for all: a person whose
// detail row is not found above the next person's row is listed and keeps
// his stored amount, zeroing ticked or not; markers found for nobody list
// every person and store nothing, not even the zeroing.
TEST_F(PensionImportTest, APersonWhoseDetailRowIsNotFoundIsListedAndKeepsHisAmount)
{
    person(QStringLiteral("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(5)}});
    person(QStringLiteral("1100000000022"), u("ข"), {{u("PAY12"), Currency::baht(6)}});
    person(QStringLiteral("1100000000033"), u("ค"), {{u("PAY12"), Currency::baht(7)}});
    const auto dump = [&] { return testsupport::DumpTables(conn(), {u("TB_SALARY")}); };
    const auto pay12 = [&] { return rows(u("select PID, PAY12 from TB_SALARY order by ID")); };
    const QString keptNote = u("ช่อง PAY12 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกข้อมูลก่อนการนำเข้าด้วย\" — ");
    const QString notFound14 = u("14|1100000000011|ไม่พบบรรทัดรายจ่าย (บรรทัดที่ 2 ที่คอลัมน์ D มีตัวเลข) ในบรรทัดที่ 15 ถึง 16 ไม่นำเข้า");
    // The last person has no next person: his rows are looked for 39 rows down.
    const QString notFound17 = u("17|1100000000022|ไม่พบบรรทัดรายจ่าย (บรรทัดที่ 2 ที่คอลัมน์ D มีตัวเลข) ในบรรทัดที่ 18 ถึง 56 ไม่นำเข้า");

    // Markers found for nobody: every person listed, the tables as they were.
    std::vector<Cell> nobody;
    markedBlock(nobody, 14, 1, u("1100000000011"), "ก", "ข", 111, 222);
    markedBlock(nobody, 17, 2, u("1100000000022"), "ก", "-", 333, 444);
    for (const bool zeroFirst : {false, true}) {
        SCOPED_TRACE(zeroFirst ? "zeroing first" : "replacing");
        const QString before = dump();
        const QStringList lines = ImportPensionAmounts(conn(), sheet(nobody), sheetRows(14, 19, 1), u("PAY12"), zeroFirst);
        EXPECT_EQ(dump(), before);
        if (!zeroFirst) {
            EXPECT_EQ(lines.mid(2), (QStringList{notFound14, notFound17}));
            continue;
        }
        QString first = notFound14, second = notFound17;
        first.insert(first.indexOf(u("|ไม่พบ")) + 1, keptNote);
        second.insert(second.indexOf(u("|ไม่พบ")) + 1, keptNote);
        EXPECT_EQ(lines.mid(2), (QStringList{first, second,
                                             u("-|-|ไม่มีบรรทัดใดนำเข้าได้ จึงไม่ได้ล้างช่อง PAY12 ของผู้ใดตามตัวเลือก "
                                               "\"ยกเลิกข้อมูลก่อนการนำเข้าด้วย\"")}));
    }

    // One person's markers unread, the next person's read: the first keeps
    // his amount (never the next person's 444), the second is written, and
    // the zeroing clears the person the sheet leaves out.
    std::vector<Cell> one;
    markedBlock(one, 14, 1, u("1100000000011"), "ก", "ข", 111, 222);
    markedBlock(one, 17, 2, u("1100000000022"), "1", "2", 333, 444);
    QStringList lines = ImportPensionAmounts(conn(), sheet(one), sheetRows(14, 19, 1), u("PAY12"), true);
    QString first = notFound14;
    first.insert(first.indexOf(u("|ไม่พบ")) + 1, keptNote);
    EXPECT_EQ(lines.mid(2), QStringList{first});
    EXPECT_EQ(pay12(), (QStringList{u("1100000000011|5.00"), u("1100000000022|444.00"), u("1100000000033|0.00")}));

    // The next person right below: nothing to look at in between.
    std::vector<Cell> close{{14, 2, 1.0}, {14, 4, u("1100000000011")}};
    markedBlock(close, 15, 2, u("1100000000022"), "1", "2", 333, 555);
    lines = ImportPensionAmounts(conn(), sheet(close), sheetRows(14, 17, 1), u("PAY12"), false);
    EXPECT_EQ(lines.mid(2), QStringList{u("14|1100000000011|ไม่พบบรรทัดรายจ่าย (บรรทัดที่ 2 ที่คอลัมน์ D มีตัวเลข) "
                                          "ก่อนบรรทัดของผู้ถัดไป ไม่นำเข้า")});
    EXPECT_EQ(pay12(), (QStringList{u("1100000000011|5.00"), u("1100000000022|555.00"), u("1100000000033|0.00")}));
}

class PensionCheckTest : public PensionImportTest
{
protected:
    QStringList checkRows()
    {
        return rows(u("select SALID, SALPID, SALNAME, SALMONEY, EXCROW, EXCPID, EXCMONEY from TB_CHECKTB "
                      "order by SALPID"));
    }
};

TEST_F(PensionCheckTest, AChannelSumsItsColumnsAndBothSidesMeetWithoutDashes)
{
    CfgCPK = Currency::baht(10);
    for (const auto &[item, value] : std::vector<std::pair<const char *, const char *>>{
             {"SubCount", "1"}, {"SubName1", "รวม"}, {"SubItemCount1", "2"},
             {"SubItemName001001", "3 - ฌาปนกิจ"}, {"SubItemName001002", "9 - สหกรณ์"}})
        config().WriteString(u("SLJ6"), QString::fromUtf8(item), QString::fromUtf8(value));
    const std::int64_t dashed = person(u("110-000000001"), u("ก ดีมาก"), {{u("PAY3"), std::int64_t{2}}, {u("PAY9"), Currency::baht(50)}});
    const std::int64_t programOnly = person(u("1100000000022"), u("ข"), {{u("PAY9"), Currency::baht(30)}});
    person(u("1100000000033"), u("ค")); // nothing in either: no row
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1100000000 01"), 0, 70);
    block(cells, 17, 2, u("5555555555555"), 0, 40);
    block(cells, 20, 3, u("1100000000033"), 0, 0);
    TExcel &book = sheet(cells);

    const PensionCheckTarget target = CheckTargetOf(config(), u("SLJ35"));
    EXPECT_EQ(target.items, (std::vector<int>{3, 9}));
    // The sheet's blank in the ID is not removed, so that ID stands alone.
    FillPensionCheck(conn(), book, sheetRows(14, 22, 1), target);
    EXPECT_EQ(checkRows(), (QStringList{QString::number(dashed) + u("|110-000000001|ก ดีมาก|70.00|||"),
                                        u("|1100000000 01|||14|1100000000 01|70.00"),
                                        QString::number(programOnly) + u("|1100000000022|ข|30.00|||"),
                                        u("|5555555555555|||17|5555555555555|40.00")}));

    // Run again with the ID written as the program has it, dashes and all.
    std::vector<Cell> again;
    block(again, 14, 1, u("110-000000001"), 0, 70);
    TExcel &second = sheet(again);
    FillPensionCheck(conn(), second, sheetRows(14, 16, 1), target);
    EXPECT_EQ(checkRows(), (QStringList{QString::number(dashed) + u("|110-000000001|ก ดีมาก|70.00|14|110000000001|70.00"),
                                        QString::number(programOnly) + u("|1100000000022|ข|30.00|||")}));
    EXPECT_EQ(text(u("select min(ID) from TB_CHECKTB")), u("1"));
}

// The program's side of a channel sums its columns: a sum beyond what
// SALMONEY holds is refused naming the person, the last check kept.
TEST_F(PensionCheckTest, AProgramSumBeyondWhatTheCheckHoldsIsRefusedNamingThePerson)
{
    ExpenseCaptions[12] = u("สหกรณ์");
    ExpenseCaptions[13] = u("ฌาปนกิจ");
    const std::int64_t a = person(u("1100000000011"), u("ก"),
                                  {{u("PAY12"), Currency::fromRaw(214748364700)}, {u("PAY13"), Currency::baht(0)}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1100000000011"), 0, 10);
    TExcel &book = sheet(cells);
    const PensionCheckTarget target{QString(), {12, 13}};
    FillPensionCheck(conn(), book, sheetRows(14, 16, 1), target);
    EXPECT_EQ(text(u("select SALMONEY from TB_CHECKTB where SALID = ?"), {a}), u("21474836.47"));
    const QString before = testsupport::DumpTables(conn(), {u("TB_CHECKTB")});
    conn().execute(u("update TB_SALARY set PAY13 = 0.01 where ID = ?"), {a});
    try {
        FillPensionCheck(conn(), book, sheetRows(14, 16, 1), target);
        ADD_FAILURE() << "checked";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("เลขประชาชน 1100000000011 ก ช่อง \"สหกรณ์ + ฌาปนกิจ\" จำนวนเงิน 21,474,836.48 "
                                 "เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    }
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_CHECKTB")}), before);
}

TEST_F(PensionCheckTest, AStoredColumnIsComparedAsItIs)
{
    const std::int64_t a = person(u("1100000000011"), u("ก"), {{u("SALARY1"), Currency::baht(15000)}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1100000000011"), 15100, 0);
    TExcel &book = sheet(cells);
    FillPensionCheck(conn(), book, sheetRows(14, 16, 0), CheckTargetOf(config(), u("REC1")));
    EXPECT_EQ(checkRows(), QStringList{QString::number(a) + u("|1100000000011|ก|15000.00|14|1100000000011|15100.00")});
}

TEST_F(PensionCheckTest, AFailedCheckLeavesTheLastCheckAsItWas)
{
    person(u("1100000000011"), u("ก"), {{u("PAY12"), Currency::baht(10)}});
    std::vector<Cell> cells;
    block(cells, 14, 1, u("1100000000011"), 0, 10);
    TExcel &book = sheet(cells);
    const PensionCheckTarget target = CheckTargetOf(config(), u("PAY12"));
    FillPensionCheck(conn(), book, sheetRows(14, 16, 1), target);
    const QStringList before = checkRows();

    std::vector<Cell> longId;
    block(longId, 14, 1, u("123456789012345678901234"), 0, 10); // longer than EXCPID holds
    TExcel &second = sheet(longId);
    EXPECT_THROW(FillPensionCheck(conn(), second, sheetRows(14, 16, 1), target), db::DbError);
    EXPECT_EQ(checkRows(), before);
}

} // namespace
