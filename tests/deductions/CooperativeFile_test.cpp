// The cooperative deduction file, byte for byte, and its workbook read back by
// xlrd.

#include "CooperativeTestSupport.h"

#include "deductions/CooperativeFile.h"
#include "foundation/db/Transaction.h"

#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"

#include <functional>
#include <limits>
#include <random>

using namespace cooptest;

namespace {

// Thai letters in Windows-874 (U+0E01..U+0E5B at 0xA1..0xFB), ASCII as it is.
QByteArray cp874(const QString &text)
{
    // Each Thai letter becomes one byte: U+0E01 gives 0x01 + 0xA0 = 0xA1. Other characters are cut
    // to their low byte, so only ASCII may be passed besides Thai. The expected bytes are built
    // here and not by the code under test.
    QByteArray out;
    for (QChar ch : text)
        out += ch.unicode() >= 0x0E01 && ch.unicode() <= 0x0E5B ? char(ch.unicode() - 0x0E00 + 0xA0)
                                                                 : char(ch.unicode());
    return out;
}

// Compares the deduction file with expected bytes, in its comma and fixed-width formats. A test
// changes the one stored member or its record, and file() then selects the rows of a column and
// turns them into bytes as one chain. Unusable member numbers are followed to the problem list,
// and the same selected rows also feed the workbook.
class CooperativeFileTest : public CooperativeTest
{
protected:
    void SetUp() override
    {
        CooperativeTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the lines below would work on a set-up that was never completed.
        if (IsSkipped() || HasFatalFailure())
            return;
        somchai = person("3100000000001", "สมชาย ใจดี", "20000", "0");
        conn().execute(u("update TB_SALARY set SUR = ? where ID = ?"), {u("นาย"), somchai});
        // Capital 1, debt 5, deposit 0 and fee 2 in column 20. The total written after them is 8.
        record(somchai, "3100000000001", 20, "123", "1", "5", "0", "2");
    }

    // The width goes through the same reading as the width box, so "4" and an empty text give 6.
    // Only its value is used here, so callers pass widths that are accepted.
    QByteArray file(int column, CooperativeFormat format, const char *width)
    {
        return CooperativeFileBytes(SelectCooperativeFileRows(conn(), column), format,
                                    static_cast<int>(ReadMemberNumberWidth(u(width)).value));
    }

    std::int64_t somchai = 0;
};

TEST_F(CooperativeFileTest, TheTwoFormatsOfOneMember)
{
    // Amounts are written without the point: 1.00 is "100", and a zero deposit is "000", not an
    // empty field.
    EXPECT_EQ(file(20, CooperativeFormat::Comma, "6"),
              QByteArray("000123,") + cp874(u("นายสมชาย ใจดี")) + ",100,500,000,200,800\r\n");
    const QByteArray fixed = file(20, CooperativeFormat::Fixed, "6");
    // The name has 13 letters, filled with 37 blanks to 50. With the number this gives 6 + 50 + 8
    // + 4 × 10 + 6 = 110 bytes: capital has 8 digits, the other three amounts and the total 10
    // each, and six X end the record.
    EXPECT_EQ(fixed, QByteArray("000123") + cp874(u("นายสมชาย ใจดี")) + QByteArray(37, ' ')
                         + "00000100" "0000000500" "0000000000" "0000000200" "0000000800" "XXXXXX\r\n");
    EXPECT_EQ(fixed.size(), 110 + 2);
}

// The amounts of a record are the "#########0.00" text of the amount without
// its point: satang rounded half away from zero, a minus only before what does
// not round to 0.00.
TEST(CooperativeAmountDigits, AsTheGeneralPatternWritesThem)
{
    // Raw values are ten-thousandths: 10000 is 1.00, and 50 is 0.005, which rounds up to 0.01.
    // 99999950 is 9999.9950 and carries into a new digit, 10000.00. The smallest 64-bit value is
    // included because its positive counterpart does not fit in the type, so simply negating it
    // would overflow.
    const struct
    {
        std::int64_t raw;
        const char *digits;
    } cases[] = {{0, "000"},           {50, "001"},           {49, "000"},          {-49, "000"},
                 {-50, "-001"},        {10000, "100"},        {123456789, "1234568"}, {-123456789, "-1234568"},
                 {99999950, "1000000"}, {std::numeric_limits<std::int64_t>::max(), "92233720368547758"},
                 {std::numeric_limits<std::int64_t>::min(), "-92233720368547758"}};
    for (const auto &c : cases)
        EXPECT_EQ(AmountDigits(Currency::fromRaw(c.raw)), QString::fromLatin1(c.digits)) << c.raw;
    // The fixed seed gives the same numbers in each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        // Shifting by 0 to 59 bits spreads the sizes. Unshifted numbers would almost all be huge,
        // while a shift of 59 leaves values from -16 to 15, near the rounding limits around zero.
        const auto raw = static_cast<std::int64_t>(random()) >> (random() % 60);
        const Currency amount = Currency::fromRaw(raw);
        // The general formatter is the reference for the direct one. ASSERT stops at the first
        // difference instead of reporting up to 100000 of them.
        ASSERT_EQ(AmountDigits(amount), RemoveChar(FormatFloat(u("#########0.00"), amount), u'.')) << raw;
    }
}

// The width box is read as every count is: a fraction or a word is refused in
// count words, never taken as the least width.
TEST(CooperativeFileWidth, TheWidthIsAWholeNumberAtLeastSix)
{
    struct Case
    {
        const char *typed;
        std::int64_t width;
        const char *problem;
    };
    // Thai digits and blanks at the ends, the non-breaking one included, are accepted. A valid
    // count below 6 and an empty box become 6, while a negative one is refused and not raised.
    // Above 99 is refused too.
    const Case cases[] = {
        {"8", 8, ""},
        {"๘", 8, ""},
        {" 10\u00A0", 10, ""},
        {"4", 6, ""},
        {"", 6, ""},
        {"7.5", 0, "จำนวนตัวอักษรรหัสสมาชิก \"7.5\" ต้องเป็นจำนวนเต็ม"},
        {"abc", 0, "\"abc\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {"-8", 0, "จำนวนตัวอักษรรหัสสมาชิกติดลบ"},
        {"100", 0, "จำนวนตัวอักษรรหัสสมาชิก \"100\" เกินกว่าที่รับได้ (ไม่เกิน 99)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const BoxCount read = ReadMemberNumberWidth(QString::fromUtf8(c.typed));
        EXPECT_EQ(read.problem, QString::fromUtf8(c.problem));
        // A refused text has no width worth comparing, so the 0 in those cases is not checked.
        if (read.problem.isEmpty()) {
            EXPECT_EQ(read.value, c.width);
        }
    }
}

TEST_F(CooperativeFileTest, WidthsNamesAndTheRowsLeftOut)
{
    struct Case
    {
        const char *name;
        std::function<void()> change;
        const char *width;
        CooperativeFormat format;
        QByteArray expected; // empty: compare only the record's length
        int length;          // of the first record without CR LF; -1 for no line
    };
    // A Fixed record grows with the member number and the name: width 8 gives 112 bytes, and a
    // name of 60 letters is not cut at 50 and gives 120. Comma records here have 6 + 13 + 5 × 3
    // characters and 6 commas, 40 in all. Separators and line breaks inside a name become blanks,
    // one for one, so they can neither add a field nor split a record. Suspended pay is still
    // written; all amounts 0 or a person kept for tax gives no line.
    const Case cases[] = {
        {"width 8", [] {}, "8", CooperativeFormat::Fixed, "00000123", 112},
        {"width 4", [] {}, "4", CooperativeFormat::Fixed, "000123", 110},
        {"width empty", [] {}, "", CooperativeFormat::Fixed, "000123", 110},
        {"a name of 60 characters",
         [this] { conn().execute(u("update TB_SALARY set SUR = '', NAME = ? where ID = ?"), {QString(60, u'ก'), somchai}); },
         "6", CooperativeFormat::Fixed, "000123" + QByteArray(60, char(0xA1)), 120},
        {"all amounts 0", [this] { conn().execute(u("update TB_COPPER set CAPITAL = 0, DEBT = 0, TARIFF = 0")); }, "6",
         CooperativeFormat::Fixed, "", -1},
        {"kept for tax", [this] { conn().execute(u("update TB_SALARY set BACKTAX = 1 where ID = ?"), {somchai}); }, "6",
         CooperativeFormat::Comma, "", -1},
        {"pay suspended", [this] { conn().execute(u("update TB_SALARY set FSTATUS = 1 where ID = ?"), {somchai}); }, "6",
         CooperativeFormat::Comma, "000123,", 40},
        {"the person gone", [this] { conn().execute(u("delete from TB_SALARY where ID = ?"), {somchai}); }, "6",
         CooperativeFormat::Fixed, "000123" + QByteArray(50, ' ') + "00000100", 110},
        {"a comma in the name",
         [this] { conn().execute(u("update TB_SALARY set SUR = '', NAME = ? where ID = ?"), {u("นายสมชาย,ใจดี"), somchai}); },
         "6", CooperativeFormat::Comma, "000123," + cp874(u("นายสมชาย ใจดี")) + ",100,500,000,200,800", 40},
        {"a line feed and a tab in the name",
         [this] { conn().execute(u("update TB_SALARY set NAME = ? where ID = ?"), {u("สมชาย\nใจ\tดี"), somchai}); },
         "6", CooperativeFormat::Fixed, "000123" + cp874(u("นายสมชาย ใจ ดี")) + QByteArray(36, ' ') + "00000100", 110},
        {"a carriage return in the name",
         [this] { conn().execute(u("update TB_SALARY set NAME = ? where ID = ?"), {u("สมชาย\rใจดี"), somchai}); },
         "6", CooperativeFormat::Comma, "000123," + cp874(u("นายสมชาย ใจดี")) + ",100,500,000,200,800", 40},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Never committed, so each case's change is undone when the loop body ends, also by the
        // continue below. The case that deletes the person would otherwise spoil those after it.
        db::Transaction undo(conn());
        k.change();
        const QByteArray bytes = file(20, k.format, k.width);
        if (k.length < 0) {
            EXPECT_TRUE(bytes.isEmpty());
            continue;
        }
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // One line feed in the whole output means one record and none left over from the name.
        EXPECT_EQ(bytes.count('\n'), 1);
        // Thai letters take one byte each here, so this position is also the record's length in
        // characters.
        EXPECT_EQ(bytes.indexOf("\r\n"), k.length);
        EXPECT_TRUE(bytes.startsWith(k.expected)) << bytes.toStdString();
        // Six commas separate seven fields: the number, the name, four amounts and the total.
        if (k.format == CooperativeFormat::Comma) {
            EXPECT_EQ(bytes.count(','), 6);
        }
    }
}

// A stored member number is read by the member number's rule: Thai digits are
// the same number, padded in Arabic digits; one that is none (letters, blank,
// more digits than the column holds) is never padded into another member's,
// and the row is listed naming the person, not written.
TEST_F(CooperativeFileTest, StoredMemberNumbersAreReadAndThoseThatAreNoneAreListed)
{
    const struct
    {
        const char *stored;
        const char *written; // the record's first field; empty when listed
        // The seven digits of "1234567" exceed the width of 6 and are written whole: the width
        // only pads.
        const char *problem;
    } cases[] = {
        {"๑๒๓", "000123", ""},
        {"  1234567 ", "1234567", ""},
        {"12a", "", "เลขสมาชิก \"12a\" ต้องเป็นตัวเลขเท่านั้น"},
        {"A-1", "", "เลขสมาชิก \"A-1\" ต้องเป็นตัวเลขเท่านั้น"},
        {"", "", "ยังไม่ได้ระบุเลขสมาชิก"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        db::Transaction undo(conn());
        conn().execute(u("update TB_COPPER set COPID = ?"), {u(c.stored)});
        // The bytes and the problem list are made from the same selected rows, so a row missing
        // from the one can be looked for in the other.
        const std::vector<CooperativeFileRow> rows = SelectCooperativeFileRows(conn(), 20);
        const QByteArray bytes = CooperativeFileBytes(rows, CooperativeFormat::Comma, 6);
        const QStringList listed = CooperativeProblemList(rows);
        if (*c.written) {
            EXPECT_TRUE(bytes.startsWith(QByteArray(c.written) + ',')) << bytes.toStdString();
            EXPECT_TRUE(listed.isEmpty());
        } else {
            EXPECT_TRUE(bytes.isEmpty()) << bytes.toStdString();
            // Two lines that lay out and head the table come before the problems. With no problem
            // the list is empty, without even these.
            EXPECT_EQ(listed, (QStringList{u("3|20|40|40"), u("เลขประชาชน|ชื่อ-นามสกุล|ข้อความผิดพลาด"),
                                           u("3100000000001|นายสมชาย ใจดี|") + u(c.problem) + u(" ไม่ได้ส่งรายการนี้")}));
        }
    }
}

TEST_F(CooperativeFileTest, RecordsGoByCitizenIdAndOnlyTheChosenColumn)
{
    // Added after the first member but with a smaller ID, so this record must come first. The one
    // in column 21 must not appear.
    const std::int64_t other = person("1100000000011", "ข", "20000", "0");
    record(other, "1100000000011", 20, "9", "3");
    record(other, "1100000000011", 21, "8", "4");
    // Two records end in a line feed each, so the split gives three parts, the last one empty.
    EXPECT_EQ(file(20, CooperativeFormat::Comma, "6").split('\n').size(), 3);
    EXPECT_TRUE(file(20, CooperativeFormat::Comma, "6").startsWith("000009,"));
    // A column without records gives an empty selection, while 0 is no column and throws.
    EXPECT_TRUE(SelectCooperativeFileRows(conn(), 22).empty());
    EXPECT_THROW(SelectCooperativeFileRows(conn(), 0), std::out_of_range);
}

TEST_F(CooperativeFileTest, TheWorkbookReadBackByXlrd)
{
    // A record whose amounts are all 0 is left out of the workbook as well, so the sheet has two
    // rows: headings and one member.
    const std::int64_t zero = person("3100000000002", "ศูนย์", "20000", "0");
    record(zero, "3100000000002", 20, "7", "0");
    TExcel excel;
    FillCooperativeWorkbook(excel, SelectCooperativeFileRows(conn(), 20));
    // The old format is chosen before saving, since xlrd is asked for formatting information from
    // the .xls written here.
    excel.SetFileFormat(ftExcel972003);
    const QString path = folder.file(u("COOP.xls"));
    excel.SaveAs(path);
    const PythonResult r = runPython(QStringLiteral(
        "import sys, xlrd\n"
        "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
        "sheet = book.sheet_by_index(0)\n"
        "print(sheet.nrows)\n"
        "print('|'.join(sheet.cell_value(0, c) for c in range(7)))\n"
        "print(repr(sheet.cell_value(1, 0)), sheet.cell_value(1, 1))\n"
        "print('|'.join(str(sheet.cell_value(1, c)) for c in range(2, 7)))\n"
        "print(book.format_map[book.xf_list[sheet.cell_xf_index(1, 2)].format_key].format_str)\n"
        "print(' '.join(str(sheet.colinfo_map[c].width // 256) for c in range(7)))\n"),
        {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The quotes come from repr and show that the member number is text, which keeps its leading
    // zeros. The zero deposit is an empty cell, not 0.0. The last empty string follows the final
    // line break of the output.
    EXPECT_EQ(r.out.split(u'\n'),
              (QStringList{u("2"),
                           u("รหัสสมาชิกสหกรณ์|ชื่อ - นามสกุล|ทุนเรือนหุ้น|หนี้|เงินฝากสหกรณ์ออมทรัพย์|ค่าธรรมเนียม/ประกันภัย|รวมทั้งสิ้น"),
                           u("'000123' นายสมชาย ใจดี"), u("1.0|5.0||2.0|8.0"), u("###,###,###,##0.00"),
                           u("15 25 20 20 20 20 20"), u("")}));
}

} // namespace
