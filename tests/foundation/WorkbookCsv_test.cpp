// CSV holds what each cell shows, as a spreadsheet's own CSV export does.

#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/ThaiText.h"
#include "foundation/workbook/CsvDocument.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/NumberFormat.h"

#include <gtest/gtest.h>

using testsupport::TempFolder;
using namespace workbook;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

Cell numberCell(double value)
{
    Cell c;
    c.type = CellType::Number;
    c.number = value;
    return c;
}

TEST(ShownText, NumbersUnderTheirFormats)
{
    struct Case
    {
        double value;
        const char *format;
        const char *shown;
    };
    // What LibreOffice's CSV export writes for the same cells, and where it falls
    // short of Excel (the accounting format, exponents of General), what Excel shows.
    const Case cases[] = {
        {45292, "d/m/yyyy", "1/1/2024"},
        {15000, "###,###,###,##0.00", "15,000.00"},
        {0.075, "0.00%", "7.50%"},
        {1250.5, "", "1250.5"},
        {0.1 + 0.2, "General", "0.3"},
        {1.0 / 3, "", "0.333333333333333"},
        {3100500123456, "", "3100500123456"},
        {1e20, "", "1E+20"},
        {1e-5, "", "0.00001"},
        {1e-10, "", "1E-10"},
        {123456789012345678.0, "", "1.23456789012346E+17"},
        {-0.5, "", "-0.5"},
        {-1500.5, "#,##0.00", "-1,500.50"},
        {-1500.5, "#,##0.00;(#,##0.00)", "(1,500.50)"},
        {0, "#,##0.00;-#,##0.00;\"-\"", "-"},
        {45292.75, "d/m/yyyy h:mm", "1/1/2024 18:00"},
        {0.4375, "h:mm", "10:30"},
        {45292, "dd/mm/yyyy", "01/01/2024"},
        {45292, "d mmm yyyy", "1 Jan 2024"},
        {45292, "dddd d mmmm yy", "Monday 1 January 24"},
        {45292, "[$-409]d mmm yyyy", "1 Jan 2024"},
        {45292, "d/m/bbbb", "1/1/2567"},
        {45292.5, "h:mm AM/PM", "12:00 PM"},
        {45292.999999, "d/m/yyyy h:mm:ss", "2/1/2024 0:00:00"},
        {1.5, "[h]:mm:ss", "36:00:00"},
        {0.5 + 1.5 / 86400, "hh:mm:ss.0", "12:00:01.5"},
        {1234.5678, "0.0", "1234.6"},
        {2.675, "0.00", "2.68"}, // rounded from its 15 digits, as shown
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0.00"},
        {0.5, "0%", "50%"},
        {0.125, "0.0%", "12.5%"},
        {1234567, "#,##0", "1,234,567"},
        {1234.5, "#,##0,", "1"},
        {99999.999, "#,##0.00", "100,000.00"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {5, "000", "005"},
        {12.3456, "#.##", "12.35"},
        {0.5, "#.##", ".5"},
        {100, "[Red]0.00", "100.00"},
        {1234.5, "\"฿\"#,##0.00", "฿1,234.50"},
        {1234.5, "[$฿-41E]#,##0.00", "฿1,234.50"},
        {1234.5, "#,##0.00 \"บาท\"", "1,234.50 บาท"},
        {1234.5, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", " 1,234.50 "},
        {-1234.5, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", " (1,234.50)"},
        {0, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", " -   "},
        {1234.5, "@", "1234.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShownText(numberCell(c.value), u(c.format)), u(c.shown)) << c.value << " " << c.format;
}

TEST(ShownText, TextsDatesAndOthers)
{
    Cell text;
    text.type = CellType::Text;
    text.text = u("นาย ก");
    EXPECT_EQ(ShownText(text, u("#,##0.00")), u("นาย ก"));
    EXPECT_EQ(ShownText(text, u("0.00;-0.00;0;\"ชื่อ: \"@")), u("ชื่อ: นาย ก"));
    Cell date = numberCell(45488);
    date.type = CellType::Date;
    EXPECT_EQ(ShownText(date, QString()), u("15/7/2024")); // a date read without its format
    EXPECT_EQ(ShownText(date, u("d mmm yy")), u("15 Jul 24"));
    Cell yes;
    yes.type = CellType::Boolean;
    yes.number = 1;
    EXPECT_EQ(ShownText(yes, QString()), u("TRUE"));
    Cell error;
    error.type = CellType::Error;
    error.text = u("#DIV/0!");
    EXPECT_EQ(ShownText(error, u("0.00")), u("#DIV/0!"));
}

// A sheet with a date, money and a percentage, saved as CSV by SaveAs and, when
// LibreOffice is installed, exported by it from the same workbook saved as .xls.
TEST(SaveAsCsv, WritesWhatTheSheetShows)
{
    TempFolder folder;
    TExcel excel;
    excel.Connect(true);
    excel.NewWorkbook();
    const char *heads[] = {"ชื่อ", "วันที่", "เงินเดือน", "อัตรา"};
    for (int c = 0; c < 4; ++c)
        excel.SetCellText(c + 1, 1, u(heads[c]));
    excel.SetCellText(1, 2, u("นาย ก, ทดสอบ"));
    excel.SetCellText(2, 2, u("45292"));
    excel.SetNumberFormat(2, 2, u("d/m/yyyy"));
    excel.WriteMoney(3, 2, Currency::baht(15000));
    excel.SetCellText(4, 2, u("0.075"));
    excel.SetNumberFormat(4, 2, u("0.00%"));
    excel.SetCellText(1, 3, u("3100500123456"));
    excel.SetCellText(2, 3, u("45488"));
    excel.SetNumberFormat(2, 3, u("dd/mm/yyyy"));
    excel.WriteMoney(3, 3, Currency::fromRaw(-15005000));
    excel.SetCellText(4, 3, u("0.5"));
    excel.SetNumberFormat(4, 3, u("0%"));

    excel.SetFileFormat(ftExcel972003);
    excel.SaveAs(folder.file(QStringLiteral("sheet")));
    excel.SetFileFormat(ftCSV);
    excel.SaveAs(folder.file(QStringLiteral("ours")));
    const QByteArray ours = wbfixture::readAll(folder.file(QStringLiteral("ours.csv")));
    // Windows-874 and CR LF, as Excel writes it.
    EXPECT_TRUE(ours.contains("\xAA\xD7\xE8\xCD,")) << ours.constData();
    EXPECT_TRUE(ours.endsWith("\r\n"));
    const QString text = AnsiToQString(ours).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    EXPECT_EQ(text, u("ชื่อ,วันที่,เงินเดือน,อัตรา\n"
                      "\"นาย ก, ทดสอบ\",1/1/2024,\"15,000.00\",7.50%\n"
                      "3100500123456,15/07/2024,\"-1,500.50\",50%\n"));

    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed; compared with the expected text only";
    const QString theirs = wbfixture::officeConvert(folder.file(QStringLiteral("sheet.xls")),
                                                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                                    folder.path(), QStringLiteral("csv"));
    ASSERT_FALSE(theirs.isEmpty());
    // LibreOffice ends its lines with LF alone on this system.
    EXPECT_EQ(text, QString::fromUtf8(wbfixture::readAll(theirs)));
}

// Which fields are quoted: the spreadsheet's rule keeps outer blanks bare, the
// direct-pay files' rule quotes them; both double an inner quote.  Thai texts
// follow the same rules in UTF-8 and in the Thai code page, and a field given
// as bytes (Field) is quoted as the same text in a document is.
TEST(CsvDocument, QuotesOuterBlanksOnlyWhenAsked)
{
    struct Case
    {
        const char *text;
        const char *plain;
        const char *outer;
    };
    const Case cases[] = {
        {"abc", "abc", "abc"},
        {"a b", "a b", "a b"},
        {"", "", ""},
        {"a,b", "\"a,b\"", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
        {"cr\r", "\"cr\r\"", "\"cr\r\""},
        {" lead", " lead", "\" lead\""},
        {"trail ", "trail ", "\"trail \""},
        {"\ttab", "\ttab", "\"\ttab\""},
        {"tab\t", "tab\t", "\"tab\t\""},
        {" ", " ", "\" \""},
        {"สมชาย ใจดี", "สมชาย ใจดี", "สมชาย ใจดี"},
        {" นาง", " นาง", "\" นาง\""},
        {"บาท ", "บาท ", "\"บาท \""},
        {"ก,ข", "\"ก,ข\"", "\"ก,ข\""},
        {"ชื่อ \"เล่น\"", "\"ชื่อ \"\"เล่น\"\"\"", "\"ชื่อ \"\"เล่น\"\"\""},
        {"บรรทัด\nใหม่", "\"บรรทัด\nใหม่\"", "\"บรรทัด\nใหม่\""},
    };
    for (const CsvDocument::Encoding encoding : {CsvDocument::Encoding::Utf8, CsvDocument::Encoding::Ansi}) {
        const auto bytes = [encoding](const char *utf8) {
            return encoding == CsvDocument::Encoding::Ansi ? Utf8ToAnsi(QByteArray(utf8)) : QByteArray(utf8);
        };
        CsvDocument::Options plain;
        plain.encoding = encoding;
        CsvDocument::Options outer = plain;
        outer.quoteOuterBlanks = true;
        for (const Case &c : cases) {
            CsvDocument plainDoc(plain);
            plainDoc.setCell(0, 0, u(c.text));
            EXPECT_EQ(plainDoc.toBytes(), bytes(c.plain) + "\r\n") << c.text;
            EXPECT_EQ(CsvDocument::Field(bytes(c.text), plain), bytes(c.plain)) << c.text;
            CsvDocument outerDoc(outer);
            outerDoc.setCell(0, 0, u(c.text));
            EXPECT_EQ(outerDoc.toBytes(), bytes(c.outer) + "\r\n") << c.text;
            EXPECT_EQ(CsvDocument::Field(bytes(c.text), outer), bytes(c.outer)) << c.text;
        }
    }
    // Several fields and rows, ASCII and Thai side by side.
    CsvDocument::Options ansi;
    ansi.encoding = CsvDocument::Encoding::Ansi;
    ansi.quoteOuterBlanks = true;
    CsvDocument doc(ansi);
    doc.setCell(0, 0, u("3100100012345"));
    doc.setCell(1, 0, u("นายสมชาย ใจดี"));
    doc.setCell(2, 0, u(" 01"));
    doc.setCell(1, 1, u("1,250.50"));
    EXPECT_EQ(doc.toBytes(), Utf8ToAnsi(QByteArray("3100100012345,นายสมชาย ใจดี,\" 01\"\r\n,\"1,250.50\"\r\n")));
}

} // namespace
