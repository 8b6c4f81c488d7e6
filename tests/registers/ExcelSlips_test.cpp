// The Excel slip workbooks, read back by readers we did not write: xlrd with
// its formatting information (names, widths, merges, alignment, number
// formats, values) and LibreOffice (the content as it opens there).

#include "registers/ExcelSlips.h"

#include "foundation/Config.h"

#include "SlipFilesTestSupport.h"
#include "XlsSheetReader.h"
#include "foundation/WorkbookFixtures.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using namespace sliptest;
using namespace xlsread;

// Runs the slip export with scripted answers from officer and windows and reads the files back
// from the temporary folder. The captions, the pay month and the date are fixed here because they
// appear in the expected cells and file names.
class ExcelSlips : public SlipFilesTest
{
protected:
    void SetUp() override
    {
        SlipFilesTest::SetUp();
        if (HasFatalFailure())
            return;
        // A skip in SetUp keeps the test body from running, so a machine without the reader
        // reports skipped tests and not failed ones.
        if (!pythonHas({u("xlrd")}))
            GTEST_SKIP() << "python3-xlrd is not installed";
        module->PayMonth = 1;
        ExpenseCaptions[7] = u("สหกรณ์ออมทรัพย์ครู");
        ExpenseCaptions[12] = u("ธนาคารออมสิน");
        // The year is in the Buddhist era, 2567 being 2024. Year and month also make up the start
        // of the file names, D6701.
        today = EncodeDateBE(2567, 1, 25);
        officer.month = 1;
        officer.year = 2567;
        windows.folder = out.path();
    }

    // Hidden files are listed too, so a leftover working file would be noticed as well as an extra
    // workbook.
    QStringList files() { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// Reads one workbook back cell by cell, after checking which files were written and what the
// officer was asked.
TEST_F(ExcelSlips, OneWorkbookPerSubUnitWithItsHeadingRowsTotalsAndTransferDate)
{
    office();
    // A sub-unit whose only person is suspended gets no workbook.
    person("02", "01", 1, {{u("NAME"), u("พักราชการ")}, {u("SALARY1"), baht(9000)}, {u("FSTATUS"), std::int64_t(1)}});
    officer.selects = {0};
    excelSlips();
    EXPECT_EQ(officer.asked, (std::vector<QString>{u("day: กำหนดวันที่จ่าย 7"), u("select: เพิ่มเติม")}));
    // The chooser opens on the other answer, 1, so the 0 given above is a real choice and not the
    // default.
    EXPECT_EQ(officer.preselected, std::vector<int>{1});
    EXPECT_EQ(files(), (QStringList{u("D67010101.xls"), u("D67010102.xls")}));
    EXPECT_EQ(windows.information, QStringList{u("บันทึกข้อมูลใน \"") + out.path() + u("/D6701????\" เสร็จแล้ว")});

    const QJsonObject sheet = describe(out.file(u("D67010102.xls")));
    EXPECT_EQ(sheet[u("sheets")].toArray(), QJsonArray{u("ม.ค.2567")});
    // Two persons from row 6, the totals in row 8 and the transfer date in row 9.
    EXPECT_EQ(sheet[u("rows")].toInt(), 10);
    const QJsonObject widths = sheet[u("widths")].toObject();
    for (int c = 0; c < 52; ++c) {
        const double expected = c == 0 ? 6 : c == 1 ? 15 : c == 2 ? 30 : c == 3 ? 14 : 12;
        EXPECT_NEAR(widths[QString::number(c)].toDouble(), expected, 0.01) << "column " << c;
    }
    // Each range is first row, row after the last, first column, column after the last. {4, 5, 4,
    // 16} is therefore row 4 from column 4 to 15, and {4, 6, 0, 1} is column 0 over rows 4 and 5.
    QJsonArray merges;
    for (int r = 0; r < 4; ++r)
        merges.append(QJsonArray{r, r + 1, 0, 52});
    for (const QJsonArray &m : {QJsonArray{4, 5, 4, 16}, QJsonArray{4, 5, 16, 51}, QJsonArray{4, 6, 0, 1},
                                QJsonArray{4, 6, 1, 2}, QJsonArray{4, 6, 2, 3}, QJsonArray{4, 6, 3, 4},
                                QJsonArray{4, 6, 51, 52}})
        merges.append(m);
    QJsonArray sorted;
    {
        QVariantList list = merges.toVariantList();
        // Compares the four numbers in turn, as numbers and not as text, to bring the ranges into
        // the order in which the reader's list is expected. Equal ranges must give false, as
        // std::sort requires.
        std::sort(list.begin(), list.end(), [](const QVariant &a, const QVariant &b) {
            const QVariantList x = a.toList(), y = b.toList();
            for (int i = 0; i < 4; ++i)
                if (x[i].toInt() != y[i].toInt())
                    return x[i].toInt() < y[i].toInt();
            return false;
        });
        sorted = QJsonArray::fromVariantList(list);
    }
    EXPECT_EQ(sheet[u("merges")].toArray(), sorted);

    struct Expect
    {
        int row, column;
        QVariant value;
        int h, v;
        const char *format;
    };
    const char *const Money = "###,###,###,##0.00";
    // Income n stands in column 3 + n and expense n in column 15 + n: income 10 is column 13,
    // expense 12 column 27 and expense 34 column 49. The totals are the sums of both persons,
    // 18,000 + 12,000 = 30,000.
    const Expect expected[] = {
        {0, 0, u("บัญชีรายละเอียดรับ-จ่ายเงินรายเดือน"), Centre, 2, "General"},
        {1, 0, CfgCompany, Centre, 2, "General"},
        {2, 0, u("หน่วย : กลุ่มโรงเรียนหนองบัว หน่วยย่อย : โรงเรียนวัดป่าไม้"), Centre, 2, "General"},
        {3, 0, u("ประจำเดือน มกราคม  2567"), Centre, 2, "General"},
        {4, 0, u("ที่"), Centre, Middle, "General"},
        {4, 1, u("เลขประชาชน"), Centre, Middle, "General"},
        {4, 2, u("ชื่อ - นามสกุล"), Centre, Middle, "General"},
        {4, 3, u("เลขธนาคาร"), Centre, Middle, "General"},
        {4, 4, u("รายการรับ"), Centre, 2, "General"},
        {4, 16, u("รายการจ่าย"), Centre, 2, "General"},
        {4, 51, u("ยอดโอน"), Centre, Middle, "General"},
        {5, 4, u("เงินเดือน"), Centre, 2, "General"},
        {5, 13, u("ช่องที่ 10"), Centre, 2, "General"},
        {5, 14, u("ตกเบิก"), Centre, 2, "General"},
        {5, 15, u("รวมรายรับ"), Centre, 2, "General"},
        {5, 16, u("ภาษี"), Centre, 2, "General"},
        {5, 27, u("ธนาคารออมสิน"), Centre, 2, "General"},
        {5, 49, u("ช่องที่ 34"), Centre, 2, "General"},
        {5, 50, u("รวมรายจ่าย"), Centre, 2, "General"},
        {6, 0, 1.0, Centre, 2, "General"},
        {6, 1, u("3100100123454"), Centre, 2, "General"},
        {6, 2, u("นายสมศักดิ์ รักเรียน"), 0, 2, "General"},
        {6, 3, u("4567890123"), Centre, 2, "General"},
        {6, 4, 18000.0, 0, 2, Money},
        {6, 15, 18000.0, 0, 2, Money},
        {6, 51, 18000.0, 0, 2, Money},
        {7, 0, 2.0, Centre, 2, "General"},
        // The whole salary: the first-half salary is not taken off.
        {7, 4, 12000.0, 0, 2, Money},
        {8, 3, u("รวม"), Centre, 2, "General"},
        {8, 4, 30000.0, 0, 2, Money},
        {8, 15, 30000.0, 0, 2, Money},
        {8, 51, 30000.0, 0, 2, Money},
        {9, 0, u("โอนเข้าบัญชีวันที่ 25  มกราคม  2567"), 0, 2, "General"},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(e.row).arg(e.column).toStdString());
        const QJsonObject c = cell(sheet, e.row, e.column);
        // Stops here when the cell is missing, since the comparisons below would only add
        // misleading failures.
        ASSERT_FALSE(c.isEmpty());
        // The kind of the expected value decides the kind of cell: a double must be stored as a
        // number, a string as text. An account or identity number turned into a number would fail
        // here.
        EXPECT_EQ(c[u("type")].toInt(), e.value.typeId() == QMetaType::Double ? Number : Text);
        EXPECT_EQ(c[u("value")].toVariant(), e.value);
        EXPECT_EQ(c[u("h")].toInt(), e.h);
        EXPECT_EQ(c[u("v")].toInt(), e.v);
        EXPECT_EQ(c[u("format")].toString(), u(e.format));
    }
    // Amounts of 0 leave their cells empty, also in the totals row; nothing
    // beyond the net transfer for persons without withheld parts.
    for (const auto &[r, c] : {std::pair{6, 5}, {6, 16}, {6, 50}, {7, 16}, {8, 16}, {8, 50}, {6, 52}, {8, 0}})
        EXPECT_FALSE(hasCell(sheet, r, c)) << r << "," << c;
}

// Each withheld part takes two cells after the net transfer, its label and its amount, in the
// order of the deduction places and not of the column numbers.
TEST_F(ExcelSlips, WithheldPartsFollowTheDeductionOrder)
{
    office();
    // Place 6 of the order reduces column 12, place 12 column 6: 12 comes before 7.
    module->Config().WriteString(u("Discount"), u("6"), u("12"));
    module->Config().WriteString(u("Discount"), u("12"), u("6"));
    struct Case
    {
        int answer;
        std::vector<QVariant> pairs; // columns 52 on of the paid person
    };
    // Answer 0 adds the withheld parts and answer 1 leaves them out. Both runs write the same file
    // name, so the second case also shows that the first workbook is replaced.
    const Case cases[] = {
        {0, {u("ลดธนาคารออมสิน"), 250.0, u("ลดสหกรณ์ออมทรัพย์ครู"), 500.0}},
        {1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        officer.selects = {c.answer};
        excelSlips();
        const QJsonObject sheet = describe(out.file(u("D67010101.xls")));
        // The suspended and the reserved person are not in the workbook.
        EXPECT_EQ(sheet[u("rows")].toInt(), 9);
        EXPECT_EQ(cell(sheet, 6, 2)[u("value")].toString(), u("นายสมชาย ใจดี"));
        EXPECT_EQ(cell(sheet, 6, 4)[u("value")].toDouble(), 30000.0);
        EXPECT_FALSE(hasCell(sheet, 6, 20)) << "P_CKNY is 0";
        EXPECT_EQ(cell(sheet, 6, 17)[u("value")].toDouble(), 900.0);
        // Looks two cells past the last expected pair, so that a third part would be found.
        for (std::size_t i = 0; i < 6; ++i) {
            const QJsonObject pair = cell(sheet, 6, 52 + int(i));
            if (i < c.pairs.size()) {
                EXPECT_EQ(pair[u("value")].toVariant(), c.pairs[i]) << i;
            } else {
                EXPECT_TRUE(pair.isEmpty()) << i;
            }
        }
        if (!c.pairs.empty()) {
            EXPECT_EQ(cell(sheet, 6, 53)[u("format")].toString(), u("###,###,###,##0.00"));
        }
    }
}

// Characters that file names cannot hold become underscores one for one, control characters
// included. Dots are replaced in a code like "..", giving "__", but the dot in "1.2" stays.
TEST_F(ExcelSlips, CodesStayInsideTheChosenFolder)
{
    struct Case
    {
        const char *code, *safe;
    };
    for (const Case &c : {Case{"../x", "___x"}, Case{"..", "__"}, Case{"a/b\\c", "a_b_c"}, Case{":*?\"<>|", "_______"},
                          Case{"1.2", "1.2"}, Case{"\t1", "_1"}, Case{"01", "01"}})
        EXPECT_EQ(FileNameSafeCode(u(c.code)), u(c.safe)) << c.code;

    // The unit gives "__" and the sub-unit "_x", which together with D6701 makes D6701___x.xls.
    person("..", "/x", 1, {{u("NAME"), u("ทดสอบ รหัส")}, {u("SALARY1"), baht(9000)}});
    officer.selects = {1};
    // The chosen folder lies one level down, so a file name that stepped up would leave its file
    // in out, where the last check looks.
    const QString inner = out.file(u("slips"));
    ASSERT_TRUE(QDir().mkpath(inner));
    windows.folder = inner;
    excelSlips();
    EXPECT_EQ(QDir(inner).entryList(QDir::Files), QStringList{u("D6701___x.xls")});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
}

// Gives up at each of the three questions in turn, after answering the ones before it. An empty
// folder name stands for a cancelled folder choice. All cases share one folder, which must still
// be empty after each.
TEST_F(ExcelSlips, CancellingWritesNothing)
{
    office();
    struct Case
    {
        const char *what;
        bool day;
        std::deque<std::optional<int>> selects;
        QString folder;
    };
    const Case cases[] = {
        {"pay date", false, {}, out.path()},
        {"chooser", true, {std::nullopt}, out.path()},
        {"folder", true, {0}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        officer.dayAnswer = c.day;
        officer.selects = c.selects;
        windows.folder = c.folder;
        excelSlips();
        EXPECT_TRUE(files().isEmpty());
        EXPECT_TRUE(windows.information.isEmpty());
    }
}

// Opens the workbook in a second program and compares its text export, where amounts appear
// formatted as a user would see them and not as stored values.
TEST_F(ExcelSlips, LibreOfficeOpensTheWorkbook)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    office();
    officer.selects = {0};
    excelSlips();
    // PAYMORA_SAMPLE_OUT keeps a copy for a look at the sheet.
    if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty())
        QFile::copy(out.file(u("D67010101.xls")), QDir(keep).filePath(u("D67010101.xls")));
    testsupport::TempFolder converted;
    const QString csv = wbfixture::officeConvert(out.file(u("D67010101.xls")),
                                                 u("csv:Text - txt - csv (StarCalc):44,34,76"), converted.path(), u("csv"));
    ASSERT_FALSE(csv.isEmpty());
    const QStringList lines = QString::fromUtf8(readBytes(csv)).split(u("\n"));
    // The lines up to index 8 are read below, so a shorter export has to stop here.
    ASSERT_GE(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith(u("บัญชีรายละเอียดรับ-จ่ายเงินรายเดือน"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[6].startsWith(u("1,3100100123451,นายสมชาย ใจดี,1234567890 ,\"30,000.00\",\"1,500.00\"")))
        << lines[6].toStdString();
    // The deduction order is left as it is in this test, so expense 7 comes before expense 12, the
    // reverse of the order after the exchange in the test above.
    EXPECT_TRUE(lines[6].contains(u(",ลดสหกรณ์ออมทรัพย์ครู,500.00,ลดธนาคารออมสิน,250.00"))) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].startsWith(u(",,,รวม,\"30,000.00\""))) << lines[7].toStdString();
    EXPECT_TRUE(lines[8].startsWith(u("โอนเข้าบัญชีวันที่ 25  มกราคม  2567"))) << lines[8].toStdString();
}

} // namespace
