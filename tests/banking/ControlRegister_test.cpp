// The salary disbursement control register: the choices of the eleven kinds,
// the workbook read back by python3-xlrd with its formatting (merges, title,
// headings of wages and salaries, person rows, totals), LibreOffice's view of
// it as a PDF, and a walk that fails half-way.

#include "banking/ControlRegister.h"

#include "foundation/Globals.h"
#include "foundation/PythonTool.h"
#include "foundation/WorkbookFixtures.h"
#include "printengine/PdfTestSupport.h"

#include "DirectPayTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// The sheet as text: merges, widths, then every row, each cell
// "column:type:value:format:horizontal,vertical" (empty cells left out).
const char *const DumpScript = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name, sheet.nrows)
print(' '.join('%d:%d:%d:%d' % m for m in sorted(sheet.merged_cells)))
print(' '.join(str(sheet.colinfo_map[c].width // 256) for c in range(19)))
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        xf = book.xf_list[cell.xf_index]
        value = cell.value if cell.ctype != xlrd.XL_CELL_NUMBER else '%.4f' % cell.value
        cells.append('%s:%s:%s:%s:%d,%d' % ('ABCDEFGHIJKLMNOPQRS'[c], xlrd.sheet.ctype_text[cell.ctype], value,
                     book.format_map[xf.format_key].format_str, xf.alignment.hor_align, xf.alignment.vert_align))
    print('|'.join(cells))
)";

// Makes the register as a real file and reads it back. office() stores the persons and opens the
// scope, register_() scripts the month and the save path and runs MakeControlRegister, and dump()
// turns the workbook into lines of text. office() has to come first, since it fills the ids and
// the scope that the other steps use.
class ControlRegisterTest : public DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        // The captions have to be in place before choices are read, because a choice line counts
        // only while it matches the current caption.
        nameIncomeColumns();
        CfgCompany = u("สพป.ทดสอบ");
        CfgDepartmentName = u("สพฐ.");
    }

    // Three payable persons of one staff type and one suspended; the second
    // saves nothing into the fund.
    void office(const char *ptype)
    {
        // ids takes the three payable persons in the order they are listed and leaves out the
        // suspended one, so ids[2] is the third row of the register.
        ids.clear();
        // REC3 is 0 and must leave its cell empty. REC6 is 77, but the one choice that names
        // column 6 carries an outdated caption, so 77 must not appear in the sheet.
        ids.push_back(addPerson({{u("PTYPE"), u(ptype)}, {u("PID"), u("3-10050012345")}, {u("SUR"), u("นาย")},
                                 {u("NAME"), u("สมชาย ใจดี")}, {u("NOPOSIT"), u("1234")},
                                 {u("SALARY1"), Currency::fromRaw(150505000)}, {u("SAVRATE"), money(5)},
                                 {u("REC2"), money(3500)}, {u("REC3"), money(0)}, {u("REC4"), money(1000)},
                                 {u("REC5"), money(200)}, {u("REC6"), money(77)}}));
        // SALARY2 differs from SALARY1 so that the test can tell which one is printed: 21,000 is
        // expected, not 20,000.
        ids.push_back(addPerson({{u("PTYPE"), u(ptype)}, {u("PID"), u("1234567890123")}, {u("SUR"), u("นาง")},
                                 {u("NAME"), u("มาลี ศรีสุข")}, {u("NOPOSIT"), u("88")}, {u("SALARY1"), money(20000)},
                                 {u("SALARY2"), money(21000)}, {u("SAVRATE"), money(0)}, {u("REC4"), money(500)}}));
        // The 99,999 would stand out in the salary total if the suspended person were taken in.
        addPerson({{u("PTYPE"), u(ptype)}, {u("PID"), u("3100500000043")}, {u("SUR"), u("นาย")},
                   {u("NAME"), u("งด จ่าย")}, {u("FSTATUS"), std::int64_t(1)}, {u("SALARY1"), money(99999)}});
        // Has no position number, which gives a blank cell in D, and a negative allowance, which
        // must lower the total of O: 1,000 + 500 - 50 = 1,450.
        ids.push_back(addPerson({{u("PTYPE"), u(ptype)}, {u("PID"), u("3100500000051")}, {u("SUR"), u("นางสาว")},
                                 {u("NAME"), u("สมใจ รักงาน")}, {u("SALARY1"), money(10000)}, {u("SAVRATE"), money(3)},
                                 {u("REC4"), money(-50)}}));
        scope.staffType = u(ptype);
        openScope(scope);
    }

    // Kind 1 (I) from column 2, kind 2 (J) from 3, kind 7 (O) from 4, kind 10
    // (R) from 5; kind 4 names column 6 by a caption changed since, kind 5 is
    // empty, the rest none.
    QStringList choices()
    {
        // Index k is kind k + 1, and kind 1 goes to column I, so index 9 is column R. The entries
        // start as the no-column line, and the ones below replace some of them.
        QStringList c(AllowanceKinds, NoIncomeColumnLine());
        c[0] = u("2..รายรับ 2");
        c[1] = u("3..รายรับ 3");
        c[6] = u("4..รายรับ 4");
        c[9] = u("5..รายรับ 5");
        // Column 6 exists, but the caption no longer matches, so the whole line must count as no
        // column; otherwise REC6 would land in L.
        c[3] = u("6..ชื่อเดิม");
        c[4] = QString();
        return c;
    }

    // P_KBK1 and P_KBK2 of a person as the pay calculation gives them.
    std::pair<Currency, Currency> fund(std::int64_t id)
    {
        // A dataset of its own leaves the person list of the scope as it is. It is prepared by the
        // module before it is opened, so that P_KBK1 and P_KBK2 can be read from it.
        db::Dataset persons(&conn());
        module->PreparePersonQuery(persons);
        persons.setSql(u("select * from TB_SALARY where ID = ?"));
        persons.setParams({id});
        persons.open();
        return {persons.field(u("P_KBK1")).asCurrency(), persons.field(u("P_KBK2")).asCurrency()};
    }

    // Writes control.xls and returns its path. The month answered, May 2567, differs from the date
    // handed in, 15 March 2568, so the tests can tell the proposed month from the chosen one. The
    // name ends in an underscore because register is a C++ keyword.
    QString register_()
    {
        prompts.savePath = out.file(u("control.xls"));
        prompts.monthAnswer = std::pair<int, int>{5, 2567};
        MakeControlRegister(*module, scope, choices(), EncodeDateBE(2568, 3, 15), prompts);
        return prompts.savePath;
    }

    // Returns the script's output line by line: 0 has the sheet count, name and number of rows, 1
    // the merges, 2 the widths. Sheet row r, counted from 0, is line r + 3.
    QStringList dump(const QString &path)
    {
        const PythonResult r = runPython(u(DumpScript), {path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed().split(u'\n');
    }

    // Four decimals, to match the %.4f with which the script prints numbers.
    static QString money2(Currency amount) { return QString::fromStdString(amount.toString(4)); }

    std::vector<std::int64_t> ids;
    ReportScope scope;
    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(ControlRegisterTest, ChoicesOfTheKinds)
{
    const QStringList lines = IncomeChoiceLines();
    // One line for no column and ten for columns 2 to 11, so from index 1 on the line at index n
    // names column n + 1.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], u("0..ไม่ระบุชื่อช่องรายรับ"));
    EXPECT_EQ(lines[1], u("2..รายรับ 2"));
    EXPECT_EQ(lines[10], u("11..รายรับ 11"));
    struct Case
    {
        const char *choice;
        int column;
    };
    const Case cases[] = {{"0..ไม่ระบุชื่อช่องรายรับ", 0}, {"2..รายรับ 2", 2}, {"11..รายรับ 11", 11},
                          // Empty, or a caption changed since: no column.
                          {"", 0}, {"6..ชื่อเดิม", 0}, {"REC", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ChosenIncomeColumn(u(c.choice), lines), c.column) << c.choice;

    // Absent: no column; stored: as stored, all in one go.
    EXPECT_EQ(ReadReceiveChoices(module->Config()), QStringList(AllowanceKinds, NoIncomeColumnLine()));
    // The list includes an outdated caption and an empty entry. Both must come back unchanged;
    // whether a line names a column is decided by ChosenIncomeColumn, not by storing or reading.
    StoreReceiveChoices(*module, choices());
    EXPECT_EQ(ReadReceiveChoices(module->Config()), choices());
    EXPECT_EQ(sector(u("RECEIVE")).size(), 11u);
}

TEST_F(ControlRegisterTest, SalariesReadBackByXlrd)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    office("1..ข้าราชการ");
    const QString path = register_();
    // The month prompt proposes the month of the date handed in. The progress figure 4 equals the
    // number of persons stored, although three of them get a row.
    const std::vector<QString> seen{u("month: เลือกเดือน 3 2568"), u("save: .xls "), u("progress: ส่งข้อมูล 4"),
                                    u("info: บันทึก \"") + path + u("\" เสร็จแล้ว")};
    EXPECT_EQ(prompts.seen, seen);
    EXPECT_EQ(prompts.saveFilter, u("MS Excel(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"));
    const QStringList lines = dump(path);
    // Three lines about the sheet, then eight rows: two titles, two headings, three persons and
    // the totals.
    ASSERT_EQ(lines.size(), 3 + 8) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], u("1 Data 8"));
    // xlrd gives a merge as first row, end row, first column, end column, with the ends exclusive:
    // 2:3:5:8 is F3:H3, the fund heading over its three parts, and 2:4:0:1 is A3:A4.
    EXPECT_EQ(lines[1], u("0:1:0:19 1:2:0:19 2:3:5:8 2:3:8:11 2:4:0:1 2:4:1:2 2:4:2:3 2:4:3:4 2:4:4:5 2:4:11:12 "
                          "2:4:12:13 2:4:13:14 2:4:14:15 2:4:15:16 2:4:16:17 2:4:17:18 2:4:18:19"));
    // A to D have widths of their own; the fifteen columns E to S are 12 each.
    EXPECT_EQ(lines[2], u("7 18 30 13") + u(" 12").repeated(15));
    EXPECT_EQ(lines[3], u("A:text:ทะเบียนคุมการเบิกเงินเดือนและเงินอื่น ๆ ที่จ่ายควบกับเงินเดือน ประจำเดือนพฤษภาคม  2567"
                          ":General:2,2"));
    EXPECT_EQ(lines[4], u("A:text:สพป.ทดสอบ    สพฐ.:General:2,2"));
    EXPECT_EQ(lines[5], u("A:text:ที่:General:2,1|B:text:เลขประจำตัวประชาชน:General:2,1|C:text:ชื่อ - นามสกุล:General:2,1"
                          "|D:text:เลขที่ตำแหน่ง:General:2,1|E:text:เงินเดือน:General:2,1|F:text:กบข.:General:2,2"
                          "|I:text:เงินประจำตำแหน่ง:General:2,2|L:text:ค่าตอบแทน:General:2,1"
                          "|M:text:ค่าตอบแทนเต็มขั้น:General:2,1|N:text:รถประจำตำแหน่ง:General:2,1"
                          "|O:text:ค่าครองชีพ:General:2,1|P:text:พตก.:General:2,1|Q:text:พสร.:General:2,1"
                          "|R:text:วิทยะฐานะ:General:2,1|S:text:สปพ.:General:2,1"));
    EXPECT_EQ(lines[6], u("F:text:สะสม:General:2,2|G:text:ชดเชย:General:2,2|H:text:ออมเพิ่ม:General:2,2"
                          "|I:text:บริหาร:General:2,2|J:text:วิชาชีพ:General:2,2|K:text:เชี่ยวชาญ:General:2,2"));

    const QString m = u(":###,###,###,##0.00:0,2");
    // The two fund shares come from the pay calculation, so this test covers where the amounts are
    // placed, not how they are worked out.
    const auto [first1, first2] = fund(ids[0]);
    // 2 % of 15,050.50; the allowance of 0 (J) and the kinds at "0.." stay empty.
    EXPECT_EQ(lines[7], u("A:number:1.0000:General:0,2|B:text:3-10050012345:General:2,2|C:text:นายสมชาย ใจดี:General:0,2"
                          "|D:text:1234:General:2,2|E:number:15050.5000") + m + u("|F:number:") + money2(first1) + m
                            + u("|G:number:301.0100") + m + u("|H:number:") + money2(first2) + m
                            + u("|I:number:3500.0000") + m + u("|O:number:1000.0000") + m + u("|R:number:200.0000") + m);
    // No fund: F, G and H empty; P_SALARY is SALARY2.
    EXPECT_EQ(lines[8], u("A:number:2.0000:General:0,2|B:text:1234567890123:General:2,2|C:text:นางมาลี ศรีสุข:General:0,2"
                          "|D:text:88:General:2,2|E:number:21000.0000") + m + u("|O:number:500.0000") + m);
    // The suspended person is not listed and the numbers skip nothing.
    const auto [third1, third2] = fund(ids[2]);
    // D is a formatted cell without a value, whereas allowances that do not apply leave no cell at
    // all. G is 2 % of 10,000.
    EXPECT_EQ(lines[9], u("A:number:3.0000:General:0,2|B:text:3100500000051:General:2,2|C:text:นางสาวสมใจ รักงาน:General:0,2"
                          "|D:blank::General:2,2|E:number:10000.0000") + m + u("|F:number:") + money2(third1) + m
                            + u("|G:number:200.0000") + m + u("|H:number:") + money2(third2) + m
                            + u("|O:number:-50.0000") + m);
    // Every total E to S, 0 where nothing was added.
    QString totals = u("E:number:46050.5000") + m + u("|F:number:") + money2(first1 + third1) + m
        + u("|G:number:501.0100") + m + u("|H:number:") + money2(first2 + third2) + m + u("|I:number:3500.0000") + m;
    // J met only an amount of 0, L has the outdated caption, M the empty choice, and K and N no
    // column. Their totals are written all the same.
    for (const char *column : {"J", "K", "L", "M", "N"})
        totals += u("|%1:number:0.0000").arg(u(column)) + m;
    totals += u("|O:number:1450.0000") + m + u("|P:number:0.0000") + m + u("|Q:number:0.0000") + m
        + u("|R:number:200.0000") + m + u("|S:number:0.0000") + m;
    // The salary total is 15,050.50 + 21,000 + 10,000 = 46,050.50, and G adds up 301.01 + 200 =
    // 501.01.
    EXPECT_EQ(lines[10], totals);
}

// Wages: the headings say so, and G's total is the sum of its cells here too.
TEST_F(ControlRegisterTest, WagesOfPermanentEmployees)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    office("3..ลูกจ้างประจำ");
    const QStringList lines = dump(register_());
    ASSERT_EQ(lines.size(), 11) << lines.join(QLatin1Char('\n')).toStdString();
    // Compared up to the colon after the text; the format and alignment of the title are covered
    // by the salaries test.
    EXPECT_TRUE(lines[3].startsWith(
        u("A:text:ทะเบียนคุมการเบิกเงินค่าจ้างและเงินอื่น ๆ ที่จ่ายควบกับเงินค่าจ้าง ประจำเดือนพฤษภาคม  2567:")))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[5].contains(u("|E:text:เงินค่าจ้าง:General:2,1|F:text:กสจ.:General:2,2|"))) << lines[5].toStdString();
    EXPECT_TRUE(lines[7].contains(u("|G:number:301.0100:"))) << lines[7].toStdString();
    EXPECT_TRUE(lines[9].contains(u("|G:number:200.0000:"))) << lines[9].toStdString();
    EXPECT_TRUE(lines[10].contains(u("|G:number:501.0100:"))) << lines[10].toStdString();
}

TEST_F(ControlRegisterTest, CancellingThePromptOrTheDialogWritesNothing)
{
    office("1..ข้าราชการ");
    prompts.savePath = out.file(u("control.xls"));
    // Without a month the run must end before the save dialog, so a single prompt is seen.
    prompts.monthAnswer = std::nullopt;
    MakeControlRegister(*module, scope, choices(), EncodeDateBE(2568, 3, 15), prompts);
    EXPECT_EQ(prompts.seen, std::vector<QString>{u("month: เลือกเดือน 3 2568")});
    prompts.seen.clear();
    // An answered month, even 0 and 0, leads on to the save dialog. The cleared path stands for
    // cancelling it, after which neither progress nor a message may follow.
    prompts.monthAnswer = std::pair<int, int>{0, 0};
    prompts.savePath.clear();
    MakeControlRegister(*module, scope, choices(), EncodeDateBE(2568, 3, 15), prompts);
    EXPECT_EQ(prompts.seen.back(), u("save: .xls "));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(ControlRegisterTest, AWalkThatFailsHalfWayLeavesTheEarlierFile)
{
    // Installed before office() opens the scope; failAt() then names the person whose reading
    // throws.
    installFailablePay();
    office("1..ข้าราชการ");
    ASSERT_TRUE(writeFile(out.file(u("control.xls")), "earlier"));
    // The second of the three payable persons, so the walk is already under way when the error
    // comes.
    failAt(ids[1]);
    EXPECT_THROW(register_(), db::DbError);
    EXPECT_EQ(readFile(out.file(u("control.xls"))), QByteArray("earlier"));
    // Hidden files are listed too, so a temporary file left behind by the failed run would show.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("control.xls")});
}

// LibreOffice opens the register and prints it to a sound PDF; with
// PAYMORA_SAMPLE_OUT the workbook and the PDF stay there for a look.
TEST_F(ControlRegisterTest, LibreOfficePrintsTheRegister)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    office("1..ข้าราชการ");
    const QString path = register_();
    // The conversion gets a separate folder, which keeps the PDF apart from the workbook it is
    // made from.
    testsupport::TempFolder converted;
    const QString pdf = wbfixture::officeConvert(path, u("pdf"), converted.path(), u("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty()) {
        QFile::copy(path, QDir(keep).filePath(u("control.xls")));
        QFile::copy(pdf, QDir(keep).filePath(u("control.pdf")));
    }
}

} // namespace
