// The Krung Thai Bank calculation, POST.TRF and the Excel list on a real
// database with the pay calculation plugged in.

#include "banking/KtbFile.h"
#include "banking/KtbTransfer.h"

#include "BankTestSupport.h"
#include "foundation/PythonTool.h"

#include <gtest/gtest.h>

namespace {

using namespace banktest;

// Fixture for tests that run the whole chain on a real database: calculate() walks the send list
// and gathers totals and problem rows, request() fills in the layout, office and date, and write()
// hands both the list and the request to the writer. The total from the calculation has to be
// copied into the request before writing, because the writer adds up the amounts again and refuses
// when the two differ. Files go into a temporary folder and are compared byte for byte with golden
// ones.
class KtbFileTest : public BankDbTest
{
protected:
    // The filter goes to the calculation, not to the walk, so the walk still offers persons
    // outside the branch and the calculation decides what to count.
    KtbCalculation calculate(const QString &filter = QString())
    {
        KtbCalculation calc(filter);
        ForEachTransferPerson(sendList(), {}, [&calc](const TransferPerson &p) { calc.add(p); });
        return calc;
    }

    // Leaves checkTotal and filter unset. A test that expects a file must set checkTotal itself,
    // and filter as well if it calculated with one.
    KtbFileRequest request(const char *method = "ONE DAY", const char *layout = "SALARY_130")
    {
        KtbFileRequest r;
        r.layout = PostTrfLayoutOf(u(method), u(layout));
        r.officeAccount = CfgBankNumber;
        r.officeName = CfgBankName;
        r.transferDate = dateBE(2568, 3, 5);
        return r;
    }

    // Takes the request by value, so the caller's copy stays as it was. The callback counts
    // progress steps through the pointer; with a null pointer it is still called but does nothing.
    KtbFileOutcome write(KtbFileRequest r, const QString &path, int *steps = nullptr)
    {
        return WriteKtbTransferFile(sendList(), r, path, [steps] {
            if (steps)
                ++*steps;
        });
    }

    // GoogleTest builds a new fixture for each test, so no test sees a file left by another one.
    testsupport::TempFolder out;
};

TEST_F(KtbFileTest, OfficeCalculatesAndWritesTheGoldenFile)
{
    ktbOffice();
    const KtbCalculation calc = calculate();
    EXPECT_EQ(KtbCountText(calc.TransferCount), u("3"));
    // 12,345.67 + 0.50 + 30,000.00 = 42,346.17; the two reserved persons add nothing to it.
    EXPECT_EQ(KtbTotalText(calc.CheckTotal), u("42,346.17"));
    EXPECT_EQ(KtbCountText(calc.Reserved), u("2"));
    EXPECT_EQ(KtbErrorText(calc.Errors, calc.Negatives), u("0 (ติดลบ 0)"));
    EXPECT_FALSE(HasProblemRows(calc.ProblemList));
    EXPECT_TRUE(calc.SaveAllowed());

    KtbFileRequest r = request();
    r.checkTotal = calc.CheckTotal;
    int steps = 0;
    const QString path = out.file(u("POST.TRF"));
    const KtbFileOutcome outcome = write(r, path, &steps);
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.message, u("สร้างแฟ้มข้อมูลเสร็จแล้ว"));
    // Progress counts the persons walked, not those paid: 3 transferred and 2 reserved make 5
    // steps.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(readFile(path), golden("POST_SALARY130_ONEDAY.TRF"));
    // The folder must hold the finished file alone, with no leftover of the writing beside it.
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("POST.TRF")});
    // The grid of the main window did not follow the walk, and follows again now.
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

// An account stored in Thai digits is the same account: it is counted, and
// the file carries its Arabic digits as the golden office's.
TEST_F(KtbFileTest, AnAccountStoredInThaiDigitsIsCarriedInArabicDigits)
{
    // Three accounts here are typed differently: Thai digits with dashes, Thai digits without, and
    // Arabic digits with blanks. The last two persons carry a 1 in one of the trailing flags, so
    // their 5,000 and 7,000 stay out of both the total and the file.
    add({"นาย", "สมชาย ใจดี", "๑๑๑-๒-๓๓๓๓๓-๔", "12345.67", "3100100000011"});
    add({"นางสาว", "มาลี ศรีสุข", "๙๘๗๖๕๔๓๒๑๐", "0.50", "3100100000022"});
    add({"นาย", "วิชัย มั่นคง", "555 666 7778", "30000", "3100100000033"});
    add({"นาง", "สมศรี เก็บภาษี", "1231231231", "5000", "3100100000044", 1});
    add({"นาย", "งดจ่าย ชั่วคราว", "3213213213", "7000", "3100100000055", 0, 1});
    const KtbCalculation calc = calculate();
    EXPECT_FALSE(HasProblemRows(calc.ProblemList));
    EXPECT_EQ(calc.CheckTotal, money("42346.17"));
    KtbFileRequest r = request();
    r.checkTotal = calc.CheckTotal;
    const QString path = out.file(u("POST.TRF"));
    ASSERT_TRUE(write(r, path).written);
    EXPECT_EQ(readFile(path), golden("POST_SALARY130_ONEDAY.TRF"));
}

TEST_F(KtbFileTest, OtherLayoutsOfTheSameOffice)
{
    ktbOffice();
    KtbFileRequest r = request("TWO DAY", "SALARY_140");
    // The calculation does not depend on method or layout, so the same total serves whichever
    // layout is written.
    r.checkTotal = calculate().CheckTotal;
    ASSERT_TRUE(write(r, out.file(u("POST.TRF"))).written);
    EXPECT_EQ(readFile(out.file(u("POST.TRF"))), golden("POST_SALARY140_TWODAY.TRF"));

    // ONE DAY with the post-dated layout is still a next-day transfer.
    r = request("ONE DAY", "SALARY_130_POSTDATE");
    r.checkTotal = money("42346.17");
    ASSERT_TRUE(write(r, out.file(u("POSTDATE.TRF"))).written);
    QByteArray expected = golden("POST_SALARY130_ONEDAY.TRF");
    // Indexes count from 0, so this is the 52nd byte. It is the one byte in which the post-dated
    // file may differ from the ONE DAY golden file; names, accounts and amounts must stay
    // identical.
    expected[51] = '9';
    EXPECT_EQ(readFile(out.file(u("POSTDATE.TRF"))), expected);
}

TEST_F(KtbFileTest, BadPersonsAreListedAndKeptOutOfTheTotalAndTheFile)
{
    const struct
    {
        // The initialiser gives title, name, account, pay and citizen ID, then two flags and a
        // deduction. In the last case 1,000 less 1,500.25 gives the -500.25 expected in its row.
        Person person;
        // The expected problem row has three parts split by bars: citizen ID, title joined to
        // name, and the reason or the negative amount. An empty citizen ID is shown as a starred
        // text instead.
        const char *row;
        // An unusable account merely leaves its person out, while a negative amount also turns
        // SaveAllowed() off.
        bool saveAllowed;
    } cases[] = {
        {{"นาย", "บัญชี สั้น", "12-345-678", "500", "3100100000099"},
         "3100100000099|นายบัญชี สั้น| บัญชีธนาคาร:  ไม่มีหรือน้อยกว่า 10 ตัวอักษร ", true},
        {{"นาย", "บัญชี ยาว", "123456789012", "500", "3100100000099"},
         "3100100000099|นายบัญชี ยาว| บัญชีธนาคาร:  ไม่ใช่ตัวเลข 10 หลัก ", true},
        {{"นาย", "บัญชี อักษร", "12345678a0", "500", "3100100000099"},
         "3100100000099|นายบัญชี อักษร| บัญชีธนาคาร:  ไม่ใช่ตัวเลข 10 หลัก ", true},
        {{"นาย", "บัญชี เลขไทย", "๑๑๑๒๓๓๓๓๓๔๕", "500", "3100100000099"},
         "3100100000099|นายบัญชี เลขไทย| บัญชีธนาคาร:  ไม่ใช่ตัวเลข 10 หลัก ", true},
        {{"นาย", "ไม่มี บัญชี", "", "500", ""},
         " * ว่าง *    |นายไม่มี บัญชี| บัญชีธนาคาร:  ไม่มีหรือน้อยกว่า 10 ตัวอักษร ", true},
        {{"นาย", "หัก เกิน", "4445556667", "1000", "3100100000099", 0, 0, "1500.25"},
         "3100100000099|นายหัก เกิน|-500.25", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // ktbOffice() adds its persons anew on each pass, so without this delete the second case
        // would count them twice and miss the total.
        conn().execute(u("delete from TB_SALARY"));
        ktbOffice();
        add(c.person);
        const KtbCalculation calc = calculate();
        // The first two entries of the list are skipped; after them exactly one row may follow,
        // that of the bad person.
        EXPECT_EQ(calc.ProblemList.mid(2), QStringList{u(c.row)});
        EXPECT_EQ(calc.CheckTotal, money("42346.17"));
        EXPECT_EQ(calc.SaveAllowed(), c.saveAllowed);

        KtbFileRequest r = request();
        r.checkTotal = calc.CheckTotal;
        const QString path = out.file(u("POST.TRF"));
        // The writer does not ask SaveAllowed(): in the negative case it still writes, with that
        // person left out. Honouring SaveAllowed() is up to the caller.
        ASSERT_TRUE(write(r, path).written);
        EXPECT_EQ(readFile(path), golden("POST_SALARY130_ONEDAY.TRF"));
    }
}

TEST_F(KtbFileTest, ABranchFilterNarrowsTheCalculationAndTheFileAlike)
{
    ktbOffice();
    // The blanks around 555 must not matter. The filter picks the account beginning 555, whose pay
    // is 30,000.
    const KtbCalculation calc = calculate(u(" 555 "));
    EXPECT_EQ(calc.TransferCount, 1);
    EXPECT_EQ(calc.CheckTotal, money("30000"));
    // The filter narrows the transfers but not the reserved count, which stays at 2 as for the
    // whole office.
    EXPECT_EQ(calc.Reserved, 2);
    KtbFileRequest r = request();
    r.filter = u(" 555 ");
    r.checkTotal = calc.CheckTotal;
    ASSERT_TRUE(write(r, out.file(u("POST.TRF"))).written);
    const QList<QByteArray> lines = records(readFile(out.file(u("POST.TRF"))));
    ASSERT_EQ(lines.size(), 3);
    // The one detail record lies between the first and last records. The ten digits after the C,
    // 0003000000, are the 30,000.00 baht in satang.
    EXPECT_TRUE(lines[1].startsWith("D0000020065556667778C0003000000029"));
}

TEST_F(KtbFileTest, AStaleTotalRefusesTheFileWithBothAmounts)
{
    ktbOffice();
    // With filter 111 the total is 12,345.67. The request below has no filter, so the writer
    // reaches 42,346.17 and must refuse; its message names its own sum first and the stale one
    // second.
    const Currency checkTotal = calculate(u("111")).CheckTotal;
    // The filter was cleared after the calculation.
    KtbFileRequest r = request();
    r.checkTotal = checkTotal;
    const QString path = out.file(u("POST.TRF"));
    ASSERT_TRUE(writeFile(path, "earlier"));
    const KtbFileOutcome outcome = write(r, path);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, u("ตรวจสอบยอดรวมไม่ตรงกัน \n42,346.17 และ 12,345.67\n"
                                 "ไม่สามารถเขียนลงแฟ้มข้อมูลได้ โปรดตรวจสอบยอดเงินใหม่"));
    EXPECT_EQ(readFile(path), QByteArrayLiteral("earlier"));
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("POST.TRF")});
}

TEST_F(KtbFileTest, ADatabaseErrorLeavesTheEarlierFileAsItWas)
{
    ktbOffice();
    const Currency checkTotal = calculate().CheckTotal;
    const QString path = out.file(u("POST.TRF"));
    // The earlier content is a valid file of another layout, so even a complete overwrite would
    // show up in the comparison.
    ASSERT_TRUE(writeFile(path, golden("POST_SALARY140_TWODAY.TRF")));
    // The failure is set on the third person, so it strikes in the middle of the walk, after
    // others have been read. std::get throws if the ID is not a 64-bit integer.
    const std::int64_t third =
        std::get<std::int64_t>(conn().scalar(u("select ID from TB_SALARY where NAME = ?"), {u("วิชัย มั่นคง")}));
    failAtPerson(third);
    KtbFileRequest r = request();
    r.checkTotal = checkTotal;
    EXPECT_THROW(write(r, path), db::DbError);
    EXPECT_EQ(readFile(path), golden("POST_SALARY140_TWODAY.TRF"));
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("POST.TRF")});
    // The exception leaves through the walk, which must switch the grid's controls back on along
    // that path too.
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(KtbFileTest, AFolderThatCannotBeWrittenLeavesTheEarlierFileAsItWas)
{
    ktbOffice();
    const QString path = out.file(u("POST.TRF"));
    ASSERT_TRUE(writeFile(path, "earlier"));
    KtbFileRequest r = request();
    r.checkTotal = calculate().CheckTotal;
    {
        // The guard lives in an inner block so that the folder is restored before the checks below
        // read it. An account that may write anywhere, such as root, makes the test skip.
        ReadOnlyFolder guard(out.path());
        if (!guard.unwritable())
            GTEST_SKIP() << "this system lets the test write into any folder";
        EXPECT_ANY_THROW(write(r, path));
        EXPECT_ANY_THROW(WriteKtbExcelList(sendList(), out.file(u("list.xls")), {}));
    }
    EXPECT_EQ(readFile(path), QByteArrayLiteral("earlier"));
    // This covers the Excel list as well: list.xls must not appear, not even half written.
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("POST.TRF")});
}

TEST_F(KtbFileTest, ExcelListReadBackByXlrd)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    ktbOffice();
    add({"นาย", "บัญชี สั้น", "12-345-678", "500", "3100100000099"});
    const QString path = out.file(u("list.xls"));
    int steps = 0;
    // The branch filter of the window does not narrow the list.
    WriteKtbExcelList(sendList(), path, [&steps] { ++steps; });
    // Five office persons and the one with the short account are walked, 6 steps, though that last
    // person gets no row in the sheet.
    EXPECT_EQ(steps, 6);
    // The script prints one line with sheet count, name and row count, three lines of column
    // widths and one line per row. Widths are stored in 1/256 of a character, hence the division;
    // formatting_info is needed for widths, formats and alignment to be loaded.
    const PythonResult r = runPython(u(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name, sheet.nrows)
for c in range(3):
    print(sheet.colinfo_map[c].width // 256 if c in sheet.colinfo_map else -1)
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        fmt = book.format_map[xf.format_key].format_str
        cells.append('%s:%r:%s:%d' % (xlrd.sheet.ctype_text[cell.ctype], cell.value, fmt, xf.alignment.hor_align))
    print(' | '.join(cells))
)"),
                                     {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(u'\n');
    // 1 summary line + 3 widths + 5 sheet rows = 9. The five rows are the heading, three persons
    // and the total.
    ASSERT_EQ(lines.size(), 9) << r.out.toStdString();
    EXPECT_EQ(lines[0], u("1 Data 5"));
    EXPECT_EQ(lines.mid(1, 3), QStringList({u("15"), u("30"), u("13")}));
    EXPECT_EQ(lines[4], u("text:'ชื่อ - นามสกุล':General:2 | text:'เลขบัญชี':General:2 | "
                          "text:'จำนวนเงินขอโอน':General:2"));
    // The account must be a text cell with format @, since a number cell would lose leading zeros.
    // The amount must be a real number so that it can be summed; alignment 0 is general and 2 is
    // centred.
    EXPECT_EQ(lines[5], u("text:'นายสมชาย ใจดี':General:0 | text:'1112333334':@:0 | "
                          "number:12345.67:###,###,###,##0.00:0"));
    EXPECT_EQ(lines[6], u("text:'นางสาวมาลี ศรีสุข':General:0 | text:'9876543210':@:0 | "
                          "number:0.5:###,###,###,##0.00:0"));
    EXPECT_EQ(lines[7], u("text:'นายวิชัย มั่นคง':General:0 | text:'5556667778':@:0 | "
                          "number:30000.0:###,###,###,##0.00:0"));
    EXPECT_EQ(lines[8], u("empty:'':General:0 | text:'รวมเงิน':General:2 | number:42346.17:###,###,###,##0.00:0"));
    EXPECT_EQ(KtbExcelDoneText(path), u("บันทึกไฟล์ \"") + path + u("\" เสร็จแล้ว"));
}

} // namespace
