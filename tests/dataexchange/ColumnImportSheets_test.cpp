// The column import over an office where two pay rows share a citizen ID, and
// over sheets it cannot use as they stand: each amount lands once, and a bad
// cell is told by its row and column, in Thai, with nothing of it written.

#include "dataexchange/ColumnImportPairs.h"
#include "dataexchange/ColumnImportRun.h"
#include "foundation/ConvertError.h"
#include "foundation/TextCut.h"
#include "deductions/ReductionRun.h"
#include "payrecords/PersonLists.h"

#include "ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

// Imports small sheets into a database and checks the stored amounts, the listed lines and the
// refusals. The fixture builds an office of three pay rows, two of them under one citizen ID, and
// run() passes a sheet to RunColumnImport through a reader of trimmed cells. Afterwards the tests
// read PAY6 or the whole table back and compare the lines after the two that open the list. A
// ConvertError means the file was refused and the table must be unchanged, while a listed line
// costs just its own row. Later tests go below the import to the cutting of Thai text and emoji
// and to the cleaning of IDs.
class ColumnImportSheetsTest : public ExchangeTest
{
protected:
    // The base SetUp must come first, since person() inserts into the database it prepares.
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // One person with two pay rows, the lower one suspended, and a person of one row.
        suspended = person(QStringLiteral("3100500123456"), u("สองตำแหน่ง"),
                           {{QStringLiteral("PAY6"), Currency::baht(5)}, {QStringLiteral("FSTATUS"), std::int64_t(1)}});
        // Same ID and name as the suspended row, with another amount (100 against 5), so a test
        // can tell from PAY6 which of the two rows the import chose.
        payable = person(QStringLiteral("3100500123456"), u("สองตำแหน่ง"),
                         {{QStringLiteral("PAY6"), Currency::baht(100)}});
        single = person(QStringLiteral("1100000000001"), u("คนเดียว"), {{QStringLiteral("PAY6"), Currency::baht(7)}});
    }

    // Reads rows 1 to last with the ID in column 1. Without pairs it imports column 2 into P6. A
    // false add replaces the stored amount and a true one adds to it; zeroing first stays off and
    // reserved persons are imported.
    ColumnImportResult run(TExcel &excel, int last, bool add, const std::vector<ImportPair> &pairs = {})
    {
        // The reader holds the workbook by reference, so the workbook has to live until the run
        // returns.
        const ColumnImportSource source{[&excel](int c, int r) { return excel.CellText(c, r).trimmed(); }, 1, last, 1};
        return RunColumnImport(conn(), pairs.empty() ? std::vector<ImportPair>{{QStringLiteral("P6"), QString(), 2}} : pairs,
                               source, {false, add, true, BankItems()});
    }

    QString pay6(std::int64_t id) { return text(QStringLiteral("select PAY6 from TB_SALARY where ID = ?"), {id}); }
    // The sum shows an amount that landed on both rows of the shared ID or landed twice, even
    // where the checked row looks right.
    QString total() { return text(QStringLiteral("select sum(PAY6) from TB_SALARY")); }
    // PAY7 is included because one bad sheet pairs P7, and the order by ID makes two snapshots
    // comparable line by line.
    QStringList table() { return rows(QStringLiteral("select ID, PID, NAME, PAY6, PAY7 from TB_SALARY order by ID")); }
    // The note expected when a sheet row's ID has two pay rows. It ends with the ID of the row
    // that was written, the payable one, and it accompanies a successful write.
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
    // The first two lines open the list whatever the sheet holds, so mid(2) leaves what the run
    // had to tell about rows.
    EXPECT_EQ(r.lines.mid(2), QStringList{sharedLine(1)});
    // Two sheet rows were written. The suspended pay row sharing the first ID does not raise the
    // count.
    EXPECT_EQ(r.written, 2);
}

TEST_F(ColumnImportSheetsTest, AddingAddsToTheChosenRowsOwnAmountOnce)
{
    TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 2, u("2,750")}, {2, 1, u("1100000000001")}, {2, 2, u("10")}});
    // The office starts at 5 + 100 + 7 = 112. The sheet brings 2,750 + 10 = 2,760, so 2,872 is the
    // one total that counts each amount once.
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
    // Item code and the sheet column it is read from, counted from 1, so 2 is column B in the
    // messages.
    std::vector<std::pair<const char *, int>> pairs;
    const char *told;          // a refusal, or the line of row 2
    // True expects a ConvertError and an unchanged table. False expects the run to finish, list
    // row 2 and still write row 1.
    bool refused;
};

TEST_F(ColumnImportSheetsTest, BadSheetsAreToldByRowAndColumnAndTheirRowsWriteNothing)
{
    // In the last case the 14 characters begin with the 13 of the shared ID, so cutting the ID to
    // length would pay a real person.
    const BadCell cases[] = {
        {"amount column on the IDs", {{2, 1, u("3100500123456")}, {2, 2, u("10")}}, {{"P6", 2}, {"P7", 1}},
         "คอลัมน์ A (รายการ P7) เป็นคอลัมน์เลขประชาชน ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่", true},
        {"beyond the column", {{2, 1, u("3100500123456")}, {2, 2, u("100000000000000")}}, {{"P6", 2}},
         "บรรทัดที่ 2 คอลัมน์ B: จำนวนเงิน 100,000,000,000,000.00 เกินขนาดที่เก็บได้ "
         "(ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่",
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
        // Taken anew for each case, because a case that is listed, not refused, leaves the single
        // person at 10.00.
        const QStringList before = table();
        if (c.refused) {
            try {
                run(excel, 2, false, pairs);
                // Reached when the run did not throw. ADD_FAILURE lets the remaining cases go on.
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
        // Row 1 is good and goes in although row 2 is listed: 7.00 becomes 10.00.
        EXPECT_EQ(pay6(single), u("10.00")) << c.what;
    }
}

// What becomes of one amount cell: stored (the amount the column then holds),
// listed (the list's line; the table unchanged) or refused (the message;
// nothing written).
struct Outcome
{
    enum Kind { Stored, Listed, Refused } kind;
    // Empty text picks the special message: for Listed the negative-amount line, for Refused the
    // one about the total after adding.
    const char *text;
};

struct AmountCell
{
    const char *what;
    // A number, a text or a date cell, since the run has to judge what each kind reads as.
    std::variant<double, QString, testsheet::Date> cell;
    Outcome replacing, adding; // PAY6 holds 100.00 before
};

// The refusal for a cell that is itself too large, at row 1 column B, where this test puts its
// amounts.
QString refusedAmount(const char *amount)
{
    return u("บรรทัดที่ 1 คอลัมน์ B: จำนวนเงิน ") + u(amount)
           + u(" เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่");
}

TEST_F(ColumnImportSheetsTest, AnAmountIsHeldToThePayRowsLimitAndTextIsListed)
{
    const QString textLine = u("1|3100500123456| คอลัมน์ B มีข้อความ \"%1\" ไม่ใช่จำนวนเงิน ไม่นำเข้า");
    const QString negative = u("1|3100500123456| จำนวนเงินติดลบ (คอลัมน์ B)");
    // The total, not the cell, is over the limit here: 100.00 + 21,474,836.47 = 21,474,936.47.
    const QString added = u("บรรทัดที่ 1 คอลัมน์ B: ยอดรวมที่บวกเพิ่มของเลขประชาชน 3100500123456 21,474,936.47 "
                            "เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่");
    const std::vector<AmountCell> cases = {
        {"below zero", u("-5.00"), {Outcome::Listed, ""}, {Outcome::Listed, ""}},
        {"zero", u("0"), {Outcome::Stored, "0.00"}, {Outcome::Stored, "100.00"}},
        {"the limit", u("21,474,836.47"), {Outcome::Stored, "21474836.47"}, {Outcome::Refused, ""}},
        {"a satang beyond", u("21,474,836.48"), {Outcome::Refused, "21,474,836.48"}, {Outcome::Refused, "21,474,836.48"}},
        {"a billion", 1000000000.0, {Outcome::Refused, "1,000,000,000.00"}, {Outcome::Refused, "1,000,000,000.00"}},
        {"a citizen ID", 3100110000001.0, {Outcome::Refused, "3,100,110,000,001.00"},
         {Outcome::Refused, "3,100,110,000,001.00"}},
        {"an account", u("61110000001"), {Outcome::Refused, "61,110,000,001.00"}, {Outcome::Refused, "61,110,000,001.00"}},
        {"text", u("abc"), {Outcome::Listed, "abc"}, {Outcome::Listed, "abc"}},
        {"a date", testsheet::Date{2025, 1, 2}, {Outcome::Listed, "2/1/2025"}, {Outcome::Listed, "2/1/2025"}},
        {"an exponent", u("1e3"), {Outcome::Listed, "1e3"}, {Outcome::Listed, "1e3"}},
        {"brackets", u("(250.00)"), {Outcome::Listed, "(250.00)"}, {Outcome::Listed, "(250.00)"}},
    };
    for (const AmountCell &c : cases) {
        for (const bool add : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (add ? " adding" : " replacing"));
            const Outcome &o = add ? c.adding : c.replacing;
            // An earlier case may have stored another amount, and both the adding results and the
            // refused total count on 100.00.
            conn().execute(QStringLiteral("update TB_SALARY set PAY6 = 100 where ID = ?"), {payable});
            TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 2, c.cell}});
            const QStringList before = table();
            if (o.kind == Outcome::Refused) {
                try {
                    run(excel, 1, add);
                    ADD_FAILURE() << "imported";
                } catch (const ConvertError &e) {
                    EXPECT_EQ(e.message(), *o.text ? refusedAmount(o.text) : added);
                }
                EXPECT_EQ(table(), before);
                continue;
            }
            const ColumnImportResult r = run(excel, 1, add);
            if (o.kind == Outcome::Listed) {
                EXPECT_EQ(r.lines.mid(2), QStringList{*o.text ? textLine.arg(u(o.text)) : negative});
                EXPECT_EQ(table(), before);
                EXPECT_EQ(r.written, 0);
            } else {
                EXPECT_EQ(pay6(payable), u(o.text));
                // A zero counts as written as well: it replaces 100.00 with 0.00, or adds nothing
                // and leaves 100.00.
                EXPECT_EQ(r.written, 1);
            }
        }
    }

    // The largest amount a pay row takes goes through the reduction run, which
    // copies it into the requested column.
    conn().execute(QStringLiteral("update TB_SALARY set SALARY1 = 1000 where ID = ?"), {payable});
    run(sheet({{1, 1, u("3100500123456")}, {1, 2, u("21,474,836.47")}}), 1, false);
    ReductionAnswers answers;
    answers.threshold = Currency::baht(30);
    EXPECT_NO_THROW(RunReduction(conn(), module->Config(), answers, PaySettings::FromGlobals(5)));
    EXPECT_EQ(text(QStringLiteral("select T_106 from TB_SALARY where ID = ?"), {payable}), u("21474836.47"));
}

TEST_F(ColumnImportSheetsTest, ThaiLettersAreKeptWholeAtTheEndOfTheNameColumn)
{
    // "คำ" and "กิ้" at the 80th place of a name go whole, never as "ค" or "กิ".
    const QString eighty = QString(78, QChar(0x0E01));
    TExcel &excel = sheet({{1, 1, u("1100000000001")}, {1, 2, eighty + u("ขคำ")},
                           {2, 1, u("3100500123456")}, {2, 2, eighty + u("กิ้")}});
    run(excel, 2, false, {{QStringLiteral("T2"), QString(), 2}});
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {single}), eighty + u("ข"));
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {payable}), eighty);
}

TEST_F(ColumnImportSheetsTest, ThaiDigitsAreTheirNumberAndBlankRowsAreSkipped)
{
    // The Thai digits read 1,250.50 and 70, and the range 1 to 3 takes in the row left blank.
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
    // 79 letters and the emoji make 80 characters but 81 UTF-16 units, so a cut by units would
    // split the emoji. In the other text the emoji is the 81st character and goes whole.
    const QString kept = QString(79, QChar(0x0E01)) + emoji + u("ข");
    const QString dropped = QString(80, QChar(0x0E01)) + emoji;
    TExcel &excel = sheet({{1, 1, u("1100000000001")}, {1, 2, kept}, {2, 1, u("3100500123456")}, {2, 2, dropped}});
    run(excel, 2, false, {{QStringLiteral("T2"), QString(), 2}});
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {single}), QString(79, QChar(0x0E01)) + emoji);
    EXPECT_EQ(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {payable}), QString(80, QChar(0x0E01)));
    EXPECT_FALSE(text(QStringLiteral("select NAME from TB_SALARY where ID = ?"), {single}).contains(u'?'));

    // Four UTF-16 units but three characters, so a count of 2 must take the whole emoji. The
    // literal is split before "b" because a hex escape would otherwise take that letter as another
    // digit.
    const std::pair<qsizetype, const char *> cuts[] = {{0, ""}, {1, "a"}, {2, "a\xF0\x9F\x98\x80"}, {3, "a\xF0\x9F\x98\x80" "b"}};
    for (const auto &[count, expected] : cuts)
        EXPECT_EQ(LeftCharacters(u("a\xF0\x9F\x98\x80" "b"), count), u(expected)) << count;
    EXPECT_EQ(CharacterCount(u("a\xF0\x9F\x98\x80" "b")), 3);
}

TEST_F(ColumnImportSheetsTest, TheCheckAndTheImportCleanAnIdAlike)
{
    // The first ID is a stored one with dashes and a trailing blank. The second is the single
    // person's 13 digits with a 9 behind them, so a cut to 13 would match that person.
    TExcel &excel = sheet({{1, 1, u("3-1005-00123-45-6 ")}, {1, 2, u("10")}, {2, 1, u("11000000000019")}, {2, 2, u("10")}});
    const ColumnImportSource source{[&excel](int c, int r) { return excel.CellText(c, r).trimmed(); }, 1, 2, 1};
    const QStringList check = CheckSheetIds(conn(), source);
    // The 14-character ID matches nobody in the check, and the import writes nobody for it.
    EXPECT_TRUE(check.contains(u("2|11000000000019|ไม่มีในแฟ้มข้อมูลในโปรแกรม"))) << check.join(u'\n').toStdString();
    EXPECT_FALSE(check.contains(u("1|3100500123456|ไม่มีในแฟ้มข้อมูลในโปรแกรม")));
    const ColumnImportResult r = run(excel, 2, false);
    // Still 7.00, where a shortened ID would have brought 10.00.
    EXPECT_EQ(pay6(single), u("7.00"));
    EXPECT_TRUE(r.lines.contains(u("2|11000000000019| เลขประชาชนเกิน 13 หลัก (คอลัมน์ A)")));
}

} // namespace
