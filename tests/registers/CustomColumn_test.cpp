// The custom register's column model: what each chosen line of the designer
// stands for, in print and in the workbook.

#include "registers/CustomColumn.h"

#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"

#include <gtest/gtest.h>

namespace {

// The Thai literals are UTF-8 bytes and have to be decoded as such before they are compared with
// the model's strings.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Plain integers, because they are compared directly with the column's printAlignment.
constexpr int L = 0, C = 1, R = 2;
using K = CustomCellKind;

TEST(CustomColumns, EachLineGivesItsHeadingCodeWidthsAndKinds)
{
    // One designer line and all that the model must derive from it. The code is n for an entry Tn,
    // 800 + n for Rn and 900 + n for Pn. Back months take a hundred for each entry plus the month:
    // T20 with :3 gives 103, T22 with :12 gives 312 and T24 with :1 gives 501. Code 0 means that
    // the line names no column of the person.
    struct Case
    {
        const char *line;
        const char *heading;
        int code;
        float width;
        int alignment;
        double workbookWidth;
        K kind;
        // Kept apart from the next flag because the two can differ: T6 and T11 are in the row test
        // without being totalled.
        bool totalled;
        bool inRowTest;
    };
    const Case cases[] = {
        {"ลำดับที่   (T1)", "ลำดับที่", 1, 0.5f, C, 5, K::CentredText, false, false},
        {"ชื่อ นามสกุล  (T2)", "ชื่อ นามสกุล", 2, 1.65f, L, 25, K::Text, false, false},
        {"เลขประจำตำแหน่ง  (T3)", "เลขประจำตำแหน่ง", 3, 0.65f, C, 20, K::Text, false, false},
        {"อัตราเงินเดือน  (T6)", "อัตราเงินเดือน", 6, 0.8f, R, 10, K::Number, false, true},
        {"เลขประชาชน  (T9)", "เลขประชาชน", 9, 0.9f, C, 15, K::CentredText, false, false},
        {"อัตราสะสม  (T11)", "อัตราสะสม", 11, 0.8f, C, 10, K::Number, false, true},
        {"ยอดโอนคงเหลือ  (T15)", "ยอดโอนคงเหลือ", 15, 0.8f, R, 10, K::Number, true, true},
        {"รหัสหน่วย  (T16)", "รหัสหน่วย", 16, 0.7f, C, 17, K::Text, false, false},
        {"ชื่อหน่วยย่อย  (T19)", "ชื่อหน่วยย่อย", 19, 1.65f, C, 25, K::Text, false, false},
        {"เลขสมาชิกสหกรณ์  (T25)", "เลขสมาชิกสหกรณ์", 25, 0.9f, C, 15, K::CentredText, false, false},
        {"เงินเดือนย้อนหลัง  (T20) :3", "เงินเดือนย้อนหลัง", 103, 0.8f, R, 10, K::MoneyText, true, true},
        {"กบข./กสจ.ย้อนหลัง  (T22) :12", "กบข./กสจ.ย้อนหลัง", 312, 0.8f, R, 10, K::MoneyText, true, true},
        {"เงินจ่ายควบย้อนหลัง  (T24) :1", "เงินจ่ายควบย้อนหลัง", 501, 0.8f, R, 10, K::MoneyText, true, true},
        {"เงินเดือน  (R1)", "เงินเดือน", 801, 0.8f, R, 10, K::Number, true, true},
        {"เงินเดือนครึ่งแรก  (R11)", "เงินเดือนครึ่งแรก", 811, 0.8f, R, 10, K::Number, true, true},
        {"ภาษี  (P1)", "ภาษี", 901, 0.8f, R, 10, K::Number, true, true},
        {"ฌกส.  (P3)", "ฌกส.", 903, 0.8f, C, 10, K::Number, true, true},
        {"ฌปส.  (P5)", "ฌปส.", 905, 0.8f, C, 10, K::Number, true, true},
        {"สหกรณ์  (P6)", "สหกรณ์", 906, 0.8f, R, 10, K::Number, true, true},
        {"ค่าน้ำ  (P34)", "ค่าน้ำ", 934, 0.8f, R, 10, K::Number, true, true},
        {"เลขสัญญาของรายจ่าย (I0)", "เลขสัญญาของรายจ่าย", 0, 0.9f, C, 15, K::CentredText, false, false},
        // A caption with parentheses of its own keeps them and reads as its column.
        {"เงินกู้ (ธอส.)  (P12)", "เงินกู้ (ธอส.)", 912, 0.8f, R, 10, K::Number, true, true},
        // Numbers the entry list does not hold name no column of the person.
        {"เงินเดือนย้อนหลัง  (T20) :13", "เงินเดือนย้อนหลัง", 0, 0.8f, R, 10, K::MoneyText, false, false},
        {"อื่น ๆ  (P35)", "อื่น ๆ", 0, 0.8f, L, 10, K::Text, false, false},
        {"ไม่มีรหัส", "ไม่มีรหัส", 0, 0.8f, L, 10, K::Text, false, false},
    };
    for (const Case &c : cases) {
        // The line is parsed on its own here, so the contract entry I0 has code 0; only a list of
        // lines can give it an expense to refer to.
        const CustomColumn column = CustomColumnOf(u(c.line));
        EXPECT_EQ(column.heading, u(c.heading)) << c.line;
        EXPECT_EQ(column.code, c.code) << c.line;
        // Widths such as 0.65 have no exact binary form, so they are compared with a tolerance,
        // while the workbook widths below are whole numbers and compare exactly.
        EXPECT_FLOAT_EQ(column.printWidth, c.width) << c.line;
        EXPECT_EQ(column.printAlignment, c.alignment) << c.line;
        EXPECT_EQ(column.workbookWidth, c.workbookWidth) << c.line;
        EXPECT_EQ(column.workbookKind, c.kind) << c.line;
        EXPECT_EQ(column.totalled, c.totalled) << c.line;
        EXPECT_EQ(column.inRowTest, c.inRowTest) << c.line;
    }
}

// A contract column has no number of its own. It takes 5000 plus the number of the expense in the
// very next line, so P12 after it gives 5012 beside the expense's own 912. At the end of the list,
// or before anything but an expense, it stays 0.
TEST(CustomColumns, AContractColumnReadsTheExpenseColumnDirectlyAfterIt)
{
    struct Case
    {
        QStringList lines;
        std::vector<int> codes;
    };
    const QString contract = u("เลขสัญญาของรายจ่าย (I0)");
    // In the case with two contract lines in a row, the first is followed by another contract and
    // not by an expense, so only the second gets 5006.
    const Case cases[] = {
        {{contract, u("ธนาคารออมสิน  (P12)")}, {5012, 912}},
        {{u("ภาษี  (P1)"), contract}, {901, 0}},                             // chosen last
        {{contract, u("เงินเดือน  (R1)"), u("ภาษี  (P1)")}, {0, 801, 901}}, // before an income
        {{contract, contract, u("สหกรณ์  (P6)")}, {0, 5006, 906}},
        {{contract, u("ลำดับที่   (T1)")}, {0, 1}},
    };
    for (const Case &c : cases) {
        // The whole list goes in at once, since the code of a contract column depends on its
        // neighbour; parsing line by line would give 0 for each contract.
        const std::vector<CustomColumn> columns = CustomColumns(c.lines);
        std::vector<int> codes;
        for (const CustomColumn &column : columns)
            codes.push_back(column.code);
        EXPECT_EQ(codes, c.codes) << c.lines.join(u(" | ")).toStdString();
    }
}

// A back month needs its month in the heading, or several chosen months of one entry would look
// alike. Print appends the number in brackets, as in [3], while the workbook uses a shorter name
// with the Thai month abbreviation. A general entry such as T2 reads the same in both.
TEST(CustomColumns, HeadingsOfBackMonthsAndContractsInPrintAndInTheWorkbook)
{
    struct Case
    {
        const char *line;
        const char *printed;
        const char *workbook;
    };
    const Case cases[] = {
        {"เงินเดือนย้อนหลัง  (T20) :3", "เงินเดือนย้อนหลัง[3]", "เงินเดือน มี.ค."},
        {"ภาษีย้อนหลัง  (T21) :1", "ภาษีย้อนหลัง[1]", "ภาษี ม.ค."},
        {"กบข./กสจ.ย้อนหลัง  (T22) :12", "กบข./กสจ.ย้อนหลัง[12]", "กบข. ธ.ค."},
        {"ตกเบิกย้อนหลัง  (T23) :6", "ตกเบิกย้อนหลัง[6]", "ตกเบิก มิ.ย."},
        {"เงินจ่ายควบย้อนหลัง  (T24) :10", "เงินจ่ายควบย้อนหลัง[10]", "จ่ายควบ ต.ค."},
        {"เลขสัญญาของรายจ่าย (I0)", "เลขสัญญา", "เลขสัญญา"},
        {"ชื่อ นามสกุล  (T2)", "ชื่อ นามสกุล", "ชื่อ นามสกุล"},
    };
    for (const Case &c : cases) {
        const CustomColumn column = CustomColumnOf(u(c.line));
        EXPECT_EQ(CustomPrintHeading(column), u(c.printed)) << c.line;
        EXPECT_EQ(CustomWorkbookHeading(column), u(c.workbook)) << c.line;
    }
    // The remarks column comes from no designer line: its width is passed in, it has code 0 and it
    // takes no part in the totals.
    const CustomColumn remarks = CustomRemarksColumn(1.25f);
    EXPECT_EQ(CustomPrintHeading(remarks), u("หมายเหตุ"));
    EXPECT_EQ(remarks.code, 0);
    EXPECT_FLOAT_EQ(remarks.printWidth, 1.25f);
    EXPECT_FALSE(remarks.totalled);
}

// The answer is true only while every chosen line is a T entry; one income, expense or contract
// line is enough to turn it false.
TEST(CustomColumns, OnlyTEntriesLetEveryPayablePersonThrough)
{
    const auto only = [](const QStringList &lines) { return OnlyGeneralEntries(CustomColumns(lines)); };
    EXPECT_TRUE(only({u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), u("เลขประชาชน  (T9)")}));
    // A back month is an amount, but it is chosen through a T entry and so still counts as
    // general.
    EXPECT_TRUE(only({u("ลำดับที่   (T1)"), u("ภาษีย้อนหลัง  (T21) :4")}));
    EXPECT_FALSE(only({u("ลำดับที่   (T1)"), u("เงินเดือน  (R1)")}));
    // The contract stands last, so its code remains 0, and it must still count as something other
    // than a general entry.
    EXPECT_FALSE(only({u("ลำดับที่   (T1)"), u("เลขสัญญาของรายจ่าย (I0)")}));
}

TEST(CustomColumns, TheEntryListFollowsTheCaptionsOfTheSettings)
{
    // The captions are globals shared by the tests of this program, so the test starts from the
    // defaults and restores them at its end.
    ResetSettingsToDefaults();
    // The indexes are the entry numbers themselves, counted from 1: element 2 is captioned for R2
    // and expense 6 for P6.
    IncomeColumns[2].Caption = u("ประจำตำแหน่ง");
    ExpenseCaptions[6] = u("สหกรณ์ออมทรัพย์ครู");
    const QStringList lines = CustomEntryLines();
    // The sum follows the order of the list: a heading with 25 T entries, a heading with 11
    // incomes, then a heading, the contract entry and 34 expenses, 74 lines in all. It is asserted
    // first because fixed indexes are read below.
    ASSERT_EQ(lines.size(), 1 + 25 + 1 + 11 + 1 + 1 + 34);
    EXPECT_EQ(lines[0], u("*** รายการทั่วไป ***"));
    EXPECT_EQ(lines[1], u("ลำดับที่   (T1)"));
    EXPECT_EQ(lines[11], u("เลขสมาชิกสหกรณ์  (T25)")); // after T10
    EXPECT_EQ(lines[25], u("เงินจ่ายควบย้อนหลัง  (T24)"));
    EXPECT_EQ(lines[26], u("*** รายการรับ ***"));
    EXPECT_EQ(lines[27], IncomeColumns[1].Caption + u("  (R1)"));
    EXPECT_EQ(lines[28], u("ประจำตำแหน่ง  (R2)"));
    EXPECT_EQ(lines[38], u("*** รายการจ่าย ***"));
    EXPECT_EQ(lines[39], u("เลขสัญญาของรายจ่าย (I0)"));
    EXPECT_EQ(lines[45], u("สหกรณ์ออมทรัพย์ครู  (P6)"));
    EXPECT_EQ(lines.last(), ExpenseCaptions[34] + u("  (P34)"));
    int headings = 0;
    for (const QString &line : lines)
        headings += IsCustomHeadingLine(line);
    EXPECT_EQ(headings, 3);
    // Every entry reads back as the column it names.
    for (int n = 1; n <= 34; ++n)
        EXPECT_EQ(CustomColumnOf(lines[39 + n]).code, 900 + n) << n;
    ResetSettingsToDefaults();
}

// The limit counts lines and not different entries: the same expense is repeated here, 49 times
// accepted and refused at the fiftieth. An empty text means that printing may go on.
TEST(CustomColumns, MoreThanFortyNineLinesAreRefusedForPrinting)
{
    QStringList lines;
    for (int i = 0; i < 49; ++i)
        lines << u("ภาษี  (P1)");
    EXPECT_TRUE(CustomPrintRefusal(lines).isEmpty());
    lines << u("ภาษี  (P1)");
    EXPECT_EQ(CustomPrintRefusal(lines), u("เลือกรายการพิมพ์ได้ไม่เกิน 49 รายการ"));
}

} // namespace
