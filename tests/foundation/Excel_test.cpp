/*
 * Checks the TExcel workbook wrapper and the free functions that turn column letters, cell texts
 * and file formats into values. A TExcel goes through two steps before its sheets can be used,
 * Connect and then NewWorkbook or Open, and separate tests pin down what happens when one of them
 * is left out. The ExcelSheet fixture takes both steps and looks at the stored cells in memory,
 * behind the wrapper's own readers. The later tests save into temporary folders and check the
 * file's name, its format and what a second TExcel reads back.
 */
#include "support/TestSupport.h"

#include "foundation/ConvertError.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookError.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The letters are digits from 1 to 26 with no zero, so ABC is 1*676 + 2*26 + 3 = 731, and Z (26)
// is followed by AA (27). An empty text and 0 stand for no column, in both directions.
TEST(ExcelColumns, IndexAndLettersAreBase26)
{
    struct Case
    {
        const char *letters;
        int index;
    };
    // Beyond ZZ the letters go on in base 26 ("ABC" is no longer read as "A").
    const Case cases[] = {{"A", 1},     {"Z", 26},    {"AA", 27},    {"AZ", 52},     {"BA", 53},
                          {"ZZ", 702},  {"AAA", 703}, {"ABC", 731},  {"XFD", 16384}, {"", 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(ColumnIndex(u(c.letters)), c.index) << c.letters;
        EXPECT_EQ(ColumnLetters(c.index), u(c.letters)) << c.index;
    }
    // Blanks around the letters and lower case are accepted; a digit or a Thai letter makes the
    // whole text no column.
    EXPECT_EQ(ColumnIndex(u(" aa ")), 27);
    EXPECT_EQ(ColumnIndex(u("A1")), 0);
    EXPECT_EQ(ColumnIndex(u("ก")), 0);
    // Fifteen letters come to more than 26^14, about 6.5e19, which overflows even 64 bits; the
    // result must be 0 and not a wrapped number.
    EXPECT_EQ(ColumnIndex(u("AAAAAAAAAAAAAAA")), 0); // beyond any number of columns
    EXPECT_EQ(ColumnLetters(-3), QString());
    // The step of 7 shares no factor with 26, so the last letter still runs through the whole
    // alphabet while the loop goes on past XFD.
    for (int i = 1; i < 20000; i += 7)
        ASSERT_EQ(ColumnIndex(ColumnLetters(i)), i);
}

// The three functions judge a text separately. IsAmountText looks at the characters alone, so
// "1-2" passes and "1,234" does not, while the two conversions look at the form and give 0 for
// what they cannot read, without an exception.
TEST(ExcelCellText, AmountsAndIntegers)
{
    struct Case
    {
        const char *text;
        bool amount;
        qint64 money; // ten-thousandths
        int integer;
    };
    const Case cases[] = {
        {"1234.56", true, 12345600, 0}, // a point is no integer
        {"1,234", false, 12340000, 1234}, // the comma fails the character test; a whole group reads
        {" -15 ", true, -150000, -15},
        {"+7", true, 70000, 7},
        {"-", false, 0, 0},
        {".", false, 0, 0},
        {"1-2", true, 0, 0},   // looks like an amount, is not one: 0, no error
        {"1.2.3", true, 0, 0},
        {"12a", false, 0, 0},
        {"", true, 0, 0},
        {"99999999999", true, 999999999990000, 0}, // beyond a 32-bit integer
        {"0.00005", true, 0, 0}, // a fifth decimal is no amount: never rounded
        {"0.00015", true, 0, 0},
        {"0.0015", true, 15, 0},
        {"1,23", false, 0, 0}, // commas only between whole groups of three
        {"12,34,567", false, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsAmountText(u(c.text)), c.amount) << c.text;
        // Both sides are whole ten-thousandths, so 0.0015 has to be exactly 15, with no
        // floating-point tolerance.
        EXPECT_EQ(CellTextToMoney(u(c.text)), Currency::fromRaw(c.money)) << c.text;
        EXPECT_EQ(CellTextToInt(u(c.text)), c.integer) << c.text;
    }
    EXPECT_EQ(StripChar(u("1,2,3"), u','), u("123"));
}

TEST(ExcelCellText, ThaiCodePageHelpers)
{
    EXPECT_FALSE(HasNonAsciiText(u("abc 123")));
    EXPECT_FALSE(HasNonAsciiText(QString()));
    EXPECT_TRUE(HasNonAsciiText(u("ชื่อ")));
    EXPECT_TRUE(HasNonAsciiText(u("ชื่อ").toUtf8()));
    // The Thai letter, three bytes in UTF-8, becomes the single byte A1 of the Thai code page; the
    // ASCII rest stays as it is.
    EXPECT_EQ(ThaiUtf8ToAnsi(u("ก.xls").toUtf8()), QByteArray("\xA1.xls"));
    EXPECT_EQ(ThaiUtf8ToAnsi(QByteArray("plain")), QByteArray("plain"));
    EXPECT_EQ(ThaiUtf8ToAnsi(u("é").toUtf8()), u("é").toUtf8()); // no Thai letter: unchanged
}

class ExcelSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Connect has to come first: NewWorkbook throws a WorkbookError without it.
        excel.Connect(true);
        excel.NewWorkbook();
    }
    // Takes column and row counted from 1, as TExcel does, and swaps them into the sheet's row and
    // column counted from 0. The result is null for a cell that was not written, so a test that
    // expects content fails hard on it.
    const workbook::Cell *cell(int col, int row) const
    {
        return excel.CurrentWorkbook()->sheet(0).cell(row - 1, col - 1);
    }
    // A cell holds just the index of its style; the format text is looked up in the workbook. A
    // missing cell gives a null string.
    QString format(int col, int row) const
    {
        const workbook::Cell *c = cell(col, row);
        return c ? excel.CurrentWorkbook()->style(c->style).numberFormat : QString();
    }

    TExcel excel;
};

TEST_F(ExcelSheet, NewWorkbookHasOneSheet)
{
    EXPECT_TRUE(excel.Connected());
    EXPECT_EQ(excel.SheetCount(), 1);
    EXPECT_EQ(excel.ActiveSheetName(), u("Sheet1"));
    EXPECT_EQ(excel.FileFormat(), ftDefault);
    EXPECT_EQ(excel.RowCount(), 1); // an empty sheet's used range is A1
}

TEST_F(ExcelSheet, WrittenTextsAndNumbers)
{
    excel.SetCellText(1, 1, u("  ชื่อ  "));
    excel.SetCellText(2, 1, u("  abc  "));
    excel.SetCellText(3, 1, u("1500.25"));
    // Stays text, because a number would lose the leading zeros.
    excel.SetCellText(4, 1, u("0012"));
    excel.SetCellText(5, 1, u("3100500123456"));
    excel.SetCellText(6, 1, u("1234567890123456")); // 16 digits would lose the last
    // WriteText keeps digits as text and marks the cell with the text format "@", where
    // SetCellText turns a text such as 1500.25 into a number.
    excel.WriteText(7, 1, u("42"));
    excel.SetCellText(8, 1, u("   "));
    // There is no column 0; the write must pass without an exception.
    excel.SetCellText(0, 1, u("x"));

    EXPECT_EQ(cell(1, 1)->text, u("ชื่อ")); // Thai text is trimmed
    // SetCellText stores these blanks; it is CellText that trims them on reading.
    EXPECT_EQ(cell(2, 1)->text, u("  abc  "));
    EXPECT_EQ(excel.CellText(2, 1), u("abc"));
    EXPECT_EQ(cell(3, 1)->type, workbook::CellType::Number);
    EXPECT_EQ(cell(3, 1)->number, 1500.25);
    EXPECT_EQ(cell(4, 1)->type, workbook::CellType::Text);
    EXPECT_EQ(cell(5, 1)->type, workbook::CellType::Number);
    EXPECT_EQ(excel.CellText(5, 1), u("3100500123456"));
    EXPECT_EQ(cell(6, 1)->type, workbook::CellType::Text);
    EXPECT_EQ(cell(7, 1)->type, workbook::CellType::Text);
    EXPECT_EQ(format(7, 1), u("@"));
    EXPECT_EQ(cell(8, 1), nullptr); // blanks leave the cell untouched
    EXPECT_EQ(excel.RowCount(), 1);
}

// A zero amount leaves its cell unwritten. The raw value -12345 is -1.2345 and must come back with
// its four decimals, although the format shows two.
TEST_F(ExcelSheet, WriteMoney)
{
    excel.WriteMoney(1, 1, Currency{});
    excel.WriteMoney(1, 2, Currency::baht(1500));
    excel.WriteMoney(1, 3, Currency::fromRaw(-12345));
    EXPECT_EQ(cell(1, 1), nullptr);
    EXPECT_EQ(cell(1, 2)->number, 1500);
    EXPECT_EQ(format(1, 2), u("###,###,###,##0.00"));
    EXPECT_EQ(excel.CellMoney(1, 3), Currency::fromRaw(-12345));
    // An empty format must not strip the cell of its money format.
    excel.SetNumberFormat(1, 3, QString());
    EXPECT_EQ(format(1, 3), u("###,###,###,##0.00"));
    excel.SetNumberFormat(1, 3, u("0.0000"));
    EXPECT_EQ(format(1, 3), u("0.0000"));
}

TEST_F(ExcelSheet, UseFontAndFocus)
{
    excel.Font().name = u("Laksaman");
    excel.Font().size = 16;
    excel.Font().bold = true;
    excel.Font().colour = Qt::red;
    excel.SetCellText(1, 1, u("ไม่มีแบบอักษร"));
    // The font set above applies from here on: the cell written before this call keeps Arial, the
    // one written after it gets Laksaman.
    excel.SetUseFont(true);
    excel.SetFocusCell(true);
    excel.SetCellText(2, 3, u("หัวเรื่อง"));
    const auto &plain = excel.CurrentWorkbook()->style(cell(1, 1)->style).font;
    const auto &font = excel.CurrentWorkbook()->style(cell(2, 3)->style).font;
    EXPECT_EQ(plain.name, u("Arial"));
    EXPECT_EQ(font.name, u("Laksaman"));
    EXPECT_EQ(font.size, 16);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.colour, QColor(Qt::red));
    // The active cell is counted from 0, so the write to column 2, row 3 shows as row 2, column 1.
    EXPECT_EQ(excel.ActiveSheet()->activeRow(), 2);
    EXPECT_EQ(excel.ActiveSheet()->activeColumn(), 1);
}

// A year from 2451 on is Buddhist and loses 543, so 2567 is 2024. Without slashes the last four
// digits are the year and the two before them the month, which leaves one or two digits for the
// day: 1072567 is 1/07/2567.
TEST_F(ExcelSheet, CellDate)
{
    struct Case
    {
        const char *text;
        QDate date;
    };
    const Case cases[] = {
        {"15/7/2567", QDate(2024, 7, 15)},
        {"15/07/2024", QDate(2024, 7, 15)},
        {"15072567", QDate(2024, 7, 15)},
        {"1072567", QDate(2024, 7, 1)},
        {"01011800", QDate(1899, 12, 30)},
        {"1/1/2450", QDate(2450, 1, 1)}, // below 2451 the year is taken as Christian
    };
    for (const Case &c : cases) {
        // Written as text, since SetCellText could store a run of digits such as 15072567 as a
        // number.
        excel.WriteText(1, 1, u(c.text));
        EXPECT_EQ(QDateOf(excel.CellDate(1, 1)), c.date) << c.text;
    }
    // A day that does not exist, letters and a missing year are reported by ConvertError and not
    // read as some other date.
    for (const char *bad : {"31/2/2567", "a/b/c", "15/7", "abcdefgh"}) {
        excel.WriteText(1, 1, u(bad));
        EXPECT_THROW(excel.CellDate(1, 1), ConvertError) << bad;
    }
    EXPECT_THROW(excel.CellDate(5, 5), ConvertError); // an empty cell
}

// Without a connection, reading a cell gives an empty value, and writing, opening, saving and
// selecting a sheet do nothing. Calls that need a workbook to answer throw.
TEST(Excel, NotConnected)
{
    TExcel excel;
    EXPECT_FALSE(excel.Connected());
    EXPECT_EQ(excel.SheetCount(), 0);
    EXPECT_EQ(excel.SheetName(1), QString());
    EXPECT_EQ(excel.CellText(1, 1), QString());
    EXPECT_EQ(excel.CellInteger(1, 1), 0);
    excel.SetCellText(1, 1, u("x"));
    excel.Open(u("/nonexistent.xls"));
    excel.SaveAs(u("/nonexistent.xls"));
    excel.SelectSheet(1);
    EXPECT_THROW(excel.NewWorkbook(), WorkbookError);
    EXPECT_THROW(excel.ActiveSheet(), WorkbookError);
    EXPECT_THROW(excel.ActiveSheetName(), WorkbookError);
    EXPECT_THROW(excel.RowCount(), WorkbookError);
    EXPECT_THROW(excel.FileFormat(), WorkbookError);
}

// Between Connect and NewWorkbook reading still gives an empty text, but the SetCellText that
// passes quietly without a connection now throws.
TEST(Excel, ConnectedWithoutWorkbook)
{
    TExcel excel;
    excel.Connect(true);
    EXPECT_EQ(excel.CellText(1, 1), QString());
    EXPECT_THROW(excel.SetCellText(1, 1, u("x")), WorkbookError); // a write is never dropped silently
    EXPECT_THROW(excel.RowCount(), WorkbookError);
}

TEST(Excel, SaveAsNamesTheFileByFormat)
{
    struct Case
    {
        TFileFormat format;
        const char *name;
        // FileFormat() after the save, which differs from the format asked for where another one
        // was written in its place.
        TFileFormat readBack;
    };
    const Case cases[] = {
        {ftDefault, "out.xlsx", ftDefault},
        {ftNotSupport, "out.xlsx", ftDefault},
        {ftExcel972003, "out.xls", ftExcel972003},
        {ftExcel95, "out.xls", ftExcel972003}, // written as Excel 97-2003
        {ftCSV, "out.csv", ftCSV},
        {ftCSVMSDOS, "out.csv", ftCSVMSDOS},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so that an out.xlsx or out.csv of the case before cannot
        // satisfy the exists check.
        TempFolder folder;
        TExcel excel;
        excel.Connect(true);
        excel.NewWorkbook();
        excel.SetCellText(1, 1, u("ชื่อ"));
        excel.SetFileFormat(c.format);
        excel.SaveAs(folder.file(QStringLiteral("out.txt")));
        // SaveAs replaces the extension .txt with the format's own, and FileName() must report the
        // name really used.
        EXPECT_EQ(excel.FileName(), folder.file(QString::fromLatin1(c.name))) << c.name;
        EXPECT_TRUE(QFileInfo::exists(folder.file(QString::fromLatin1(c.name)))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("out.txt"))));
        EXPECT_EQ(excel.FileFormat(), c.readBack) << c.name;
        if (c.format == ftCSV) {
            QFile csv(excel.FileName());
            ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
            EXPECT_EQ(csv.readAll(), QByteArray("\xAA\xD7\xE8\xCD\r\n")); // in the Thai code page
        }
    }
    EXPECT_EQ(ExcelFormatNumber(ftExcel972003), 56);
    EXPECT_EQ(FileFormatOfNumber(51), ftDefault);
    // A number without a matching format maps to ftNotSupport, not to an exception.
    EXPECT_EQ(FileFormatOfNumber(52), ftNotSupport);
}

// The extension starts at the last dot of the file's own name. Cutting the whole path at its last
// dot would turn "a.b/รายงาน" into "a.xls"; "x.y.z" loses just its "z".
TEST(Excel, SaveAsKeepsDotsOfFoldersAndNamesWithoutExtension)
{
    TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a.b")));
    TExcel excel;
    excel.Connect(true);
    excel.NewWorkbook();
    excel.SetFileFormat(ftExcel972003);
    excel.SaveAs(folder.file(QStringLiteral("a.b/รายงาน")));
    EXPECT_EQ(excel.FileName(), folder.file(u("a.b/รายงาน.xls")));
    excel.SaveAs(folder.file(QStringLiteral("a.b/x.y.z")));
    EXPECT_EQ(excel.FileName(), folder.file(u("a.b/x.y.xls")));
}

TEST(Excel, OpenSavedWorkbookRoundTrip)
{
    TempFolder folder;
    for (TFileFormat format : {ftDefault, ftExcel972003}) {
        TExcel out;
        out.Connect(true);
        out.NewWorkbook();
        out.WriteText(1, 1, u("3100500123456"));
        out.WriteMoney(2, 1, Currency::fromRaw(12345678));
        out.SetCellText(3, 3, u("ท้าย"));
        out.SetFileFormat(format);
        out.SaveAs(folder.file(QStringLiteral("round")));

        // A second TExcel, so the values come from the file and not from the memory of the one
        // that wrote them. It opens FileName(), because SaveAs has added the extension to "round".
        TExcel in;
        in.Connect(true);
        in.Open(out.FileName());
        EXPECT_EQ(in.CellText(1, 1), u("3100500123456"));
        EXPECT_EQ(in.CellMoney(2, 1), Currency::fromRaw(12345678));
        EXPECT_EQ(in.CellText(3, 3), u("ท้าย"));
        // Row 2 is empty, yet the count reaches the last used row.
        EXPECT_EQ(in.RowCount(), 3);
    }
}

TEST(Excel, FillSheetList)
{
    TExcel excel;
    QComboBox combo;
    // A new combo box is enabled, so the disabled state checked below comes from this call on an
    // unconnected TExcel. The same box is filled again later, which has to enable it and select
    // the sheet.
    excel.FillSheetList(&combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.currentIndex(), -1);

    excel.Connect(true);
    excel.NewWorkbook();
    excel.FillSheetList(&combo);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.currentText(), u("Sheet1"));
}

} // namespace
