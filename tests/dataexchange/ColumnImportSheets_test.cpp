// The column import over an office where two pay rows share a citizen ID, and
// over sheets it cannot use as they stand: each amount lands once, and a bad
// cell is told by its row and column, in Thai, with nothing of it written.

#include "dataexchange/ColumnImportPairs.h"
#include "dataexchange/ColumnImportRun.h"
#include "foundation/ConvertError.h"
#include "foundation/TextCut.h"
#include "payrecords/PersonLists.h"

#include "ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

class ColumnImportSheetsTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // One person with two pay rows, the lower one suspended, and a person of one row.
        suspended = person(QStringLiteral("3100500123456"), u("สองตำแหน่ง"),
                           {{QStringLiteral("PAY6"), Currency::baht(5)}, {QStringLiteral("FSTATUS"), std::int64_t(1)}});
        payable = person(QStringLiteral("3100500123456"), u("สองตำแหน่ง"),
                         {{QStringLiteral("PAY6"), Currency::baht(100)}});
        single = person(QStringLiteral("1100000000001"), u("คนเดียว"), {{QStringLiteral("PAY6"), Currency::baht(7)}});
    }

    ColumnImportResult run(TExcel &excel, int last, bool add, const std::vector<ImportPair> &pairs = {})
    {
        const ColumnImportSource source{[&excel](int c, int r) { return excel.CellText(c, r).trimmed(); }, 1, last, 1};
        return RunColumnImport(conn(), pairs.empty() ? std::vector<ImportPair>{{QStringLiteral("P6"), QString(), 2}} : pairs,
                               source, {false, add, true, BankItems()});
    }

    QString pay6(std::int64_t id) { return text(QStringLiteral("select PAY6 from TB_SALARY where ID = ?"), {id}); }
    QString total() { return text(QStringLiteral("select sum(PAY6) from TB_SALARY")); }
    QStringList table() { return rows(QStringLiteral("select ID, PID, NAME, PAY6, PAY7 from TB_SALARY order by ID")); }
    QString sharedLine(int row)
    {
        return QString::number(row) + u("|3100500123456| เลขประชาชน 3100500123456 มี 2 รายการในแฟ้มข้อมูล "
                                        "บันทึกเฉพาะรายการ ID ")
               + QString::number(payable);
    }

    std::int64_t suspended = 0, payable = 0, single = 0;
};

TEST_F(ColumnImportSheetsTest, ReplacingWritesTheChosenRowOnceAndListsTheSharedId)
{
    TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 2, u("2,750")}, {2, 1, u("1100000000001")}, {2, 2, u("10")}});
    const ColumnImportResult r = run(excel, 2, false);
    EXPECT_EQ(pay6(payable), u("2750.00"));
    EXPECT_EQ(pay6(suspended), u("5.00"));
    EXPECT_EQ(pay6(single), u("10.00"));
    EXPECT_EQ(r.lines.mid(2), QStringList{sharedLine(1)});
    EXPECT_EQ(r.written, 2);
}

TEST_F(ColumnImportSheetsTest, AddingAddsToTheChosenRowsOwnAmountOnce)
{
    TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 2, u("2,750")}, {2, 1, u("1100000000001")}, {2, 2, u("10")}});
    EXPECT_EQ(total(), u("112.00"));
    const ColumnImportResult r = run(excel, 2, true);
    // 100 + 2,750, never the other row's 5 + 2,750 nor the import twice.
    EXPECT_EQ(pay6(payable), u("2850.00"));
    EXPECT_EQ(pay6(suspended), u("5.00"));
    EXPECT_EQ(pay6(single), u("17.00"));
    EXPECT_EQ(total(), u("2872.00"));
    EXPECT_EQ(r.lines.mid(2), QStringList{sharedLine(1)});
}

struct BadCell
{
    const char *what;
    std::vector<Cell> row2;    // after a good row 1 for the single person
    std::vector<std::pair<const char *, int>> pairs;
    const char *told;          // a refusal, or the line of row 2
    bool refused;
};

TEST_F(ColumnImportSheetsTest, BadSheetsAreToldByRowAndColumnAndTheirRowsWriteNothing)
{
    const BadCell cases[] = {
        {"amount column on the IDs", {{2, 1, u("3100500123456")}, {2, 2, u("10")}}, {{"P6", 2}, {"P7", 1}},
         "คอลัมน์ A (รายการ P7) เป็นคอลัมน์เลขประชาชน ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่", true},
        {"beyond the column", {{2, 1, u("3100500123456")}, {2, 2, u("100000000000000")}}, {{"P6", 2}},
         "บรรทัดที่ 2 คอลัมน์ B: จำนวนเงิน 100,000,000,000,000.00 เกินขนาดที่เก็บได้ "
         "(ไม่เกิน 9,999,999,999,999.99) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่",
         true},
        {"a negative amount", {{2, 1, u("3100500123456")}, {2, 2, u("-250")}}, {{"P6", 2}},
         "2|3100500123456| จำนวนเงินติดลบ (คอลัมน์ B)", false},
        {"a 14-character ID", {{2, 1, u("31005001234567")}, {2, 2, u("250")}}, {{"P6", 2}},
         "2|31005001234567| เลขประชาชนเกิน 13 หลัก (คอลัมน์ A)", false},
    };
    for (const BadCell &c : cases) {
        std::vector<Cell> cells{{1, 1, u("1100000000001")}, {1, 2, u("10")}};
        cells.insert(cells.end(), c.row2.begin(), c.row2.end());
        std::vector<ImportPair> pairs;
        for (const auto &[code, column] : c.pairs)
            pairs.push_back({QLatin1String(code), QString(), column});
        TExcel &excel = sheet(cells);
        const QStringList before = table();
        if (c.refused) {
            try {
                run(excel, 2, false, pairs);
                ADD_FAILURE() << c.what << ": imported";
            } catch (const ConvertError &e) {
                EXPECT_EQ(e.message(), u(c.told)) << c.what;
            }
            EXPECT_EQ(table(), before) << c.what;
            continue;
        }
        const ColumnImportResult r = run(excel, 2, false, pairs);
        EXPECT_EQ(r.lines.mid(2), QStringList{u(c.told)}) << c.what;
        EXPECT_EQ(pay6(payable), u("100.00")) << c.what;
        EXPECT_EQ(pay6(suspended), u("5.00")) << c.what;
        EXPECT_EQ(pay6(single), u("10.00")) << c.what;
    }
}

TEST_F(ColumnImportSheetsTest, ThaiDigitsAreTheirNumberAndBlankRowsAreSkipped)
{
    TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 2, u("๑,๒๕๐.๕๐")}, {3, 1, u("1100000000001")}, {3, 2, u("๗๐")}});
    const ColumnImportResult r = run(excel, 3, false);
    EXPECT_EQ(pay6(payable), u("1250.50"));
    EXPECT_EQ(pay6(single), u("70.00"));
    // Row 2 is empty: neither an unknown person nor a row without money.
    EXPECT_EQ(r.lines.mid(2), QStringList{sharedLine(1)});
}

TEST_F(ColumnImportSheetsTest, TextIsCutBetweenCharactersNeverInsideAnEmoji)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 halves, one character
    const QString kept = QString(79, QChar(0x0E01)) + emoji + u("ข");
    const QString dropped = QString(80, QChar(0x0E01)) + emoji;
    TExcel &excel = sheet({{1, 1, u("1100000000001")}, {1, 2, kept}, {2, 1, u("3100500123456")}, {2, 2, dropped}});
    run(excel, 2, false, {{QStringLiteral("T2"), QString(), 2}});
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {single}), QString(79, QChar(0x0E01)) + emoji);
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {payable}), QString(80, QChar(0x0E01)));
    EXPECT_FALSE(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {single}).contains(u'?'));

    const std::pair<qsizetype, const char *> cuts[] = {{0, ""}, {1, "a"}, {2, "a\xF0\x9F\x98\x80"}, {3, "a\xF0\x9F\x98\x80" "b"}};
    for (const auto &[count, expected] : cuts)
        EXPECT_EQ(LeftCharacters(u("a\xF0\x9F\x98\x80" "b"), count), u(expected)) << count;
    EXPECT_EQ(CharacterCount(u("a\xF0\x9F\x98\x80" "b")), 3);
}

TEST_F(ColumnImportSheetsTest, TheCheckAndTheImportCleanAnIdAlike)
{
    TExcel &excel = sheet({{1, 1, u("3-1005-00123-45-6 ")}, {1, 2, u("10")}, {2, 1, u("11000000000019")}, {2, 2, u("10")}});
    const ColumnImportSource source{[&excel](int c, int r) { return excel.CellText(c, r).trimmed(); }, 1, 2, 1};
    const QStringList check = CheckSheetIds(conn(), source);
    // The 14-character ID matches nobody in the check, and the import writes nobody for it.
    EXPECT_TRUE(check.contains(u("2|11000000000019|ไม่มีในแฟ้มข้อมูลในโปรแกรม"))) << check.join(u'\n').toStdString();
    EXPECT_FALSE(check.contains(u("1|3100500123456|ไม่มีในแฟ้มข้อมูลในโปรแกรม")));
    const ColumnImportResult r = run(excel, 2, false);
    EXPECT_EQ(pay6(single), u("7.00"));
    EXPECT_TRUE(r.lines.contains(u("2|11000000000019| เลขประชาชนเกิน 13 หลัก (คอลัมน์ A)")));
}

} // namespace
