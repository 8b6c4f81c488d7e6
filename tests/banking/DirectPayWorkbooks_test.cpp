// The direct-pay workbooks SLJ.6, SRJ.7 and the LOAN layout read back by
// python3-xlrd, their refusals and proposed names, the office settings the
// SLJ.6 export stores, and a walk that fails half-way.

#include "banking/DirectPayWorkbooks.h"
#include "banking/Slj6Workbook.h"

#include "foundation/Globals.h"
#include "foundation/PythonTool.h"

#include "DirectPayTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// The year is a Buddhist-era one, 543 ahead of the common era: 2568 is 2025. Taking int lets the
// tests pass plain numbers, with the narrowing done here once.
TDateTime dateBE(int year, int month, int day)
{
    return EncodeDateBE(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day));
}

// Every cell of the first sheet as "row,col=type:value:format", then the
// merges and the widths of columns A to U.
const char *const DumpScript = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print('sheet', sheet.name, sheet.nrows)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        print('%d,%d=%s:%s:%s' % (r + 1, c, xlrd.sheet.ctype_text[cell.ctype], cell.value, fmt))
print('merges', sorted(sheet.merged_cells))
print('widths', ' '.join(str(sheet.colinfo_map[c].width // 256) if c in sheet.colinfo_map else '-' for c in range(21)))
)";

// Each test fills the database through office(), runs an export with answers set in prompts, and
// reads the written file back through dump() and line(). Checking the file with a separate reader
// keeps the writer from confirming its own mistakes.
class DirectPayWorkbookTest : public DirectPayTest
{
protected:
    // Skipping here keeps the test bodies from running, since none of the cell checks could be
    // made without xlrd. The base set-up goes first, and its fatal failure is left to stand rather
    // than be covered by a skip.
    void SetUp() override
    {
        DirectPayTest::SetUp();
        if (!HasFatalFailure() && !pythonHas({u("xlrd")}))
            GTEST_SKIP() << "python3-xlrd is missing";
    }

    // Item i points at income or debt column 12 + i and carries the code 10001 + i, so choices(3)
    // covers PAY12 to PAY14 with codes 10001 to 10003. The spaces around the department and after
    // each item name are deliberate: the SLJ.6 test expects the department trimmed and the item
    // name kept with its space.
    DirectPayChoices choices(int items)
    {
        DirectPayChoices c;
        for (int i = 0; i < items; ++i)
            c.items.append({12 + i, u("หนี้ที่ %1 ").arg(i + 1), u("%1").arg(10001 + i)});
        c.month = 3;
        c.monthText = u("มีนาคม");
        c.year = 2568;
        c.department = u(" สพฐ. ");
        c.ministry = u("ศึกษาธิการ");
        c.payingUnit = u("12345#สพป.ทดสอบ เขต 1");
        c.province = u("10#กรุงเทพมหานคร");
        return c;
    }

    // Three persons chosen so that every order and total differs. Over PAY12 to PAY14 they come to
    // 250 + 250.50 = 500.50, nothing at all, and -10. They are inserted in neither citizen ID nor
    // name order, so a sort that was not applied shows up in the rows. The list is opened last,
    // once the rows exist.
    void office()
    {
        addPerson({{u("PID"), u("2310050012345")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
                   {u("PTYPE"), u("3..ลูกจ้างประจำ")}, {u("PAY12"), money(250)}, {u("PAY13"), Currency::fromRaw(2505000)}});
        addPerson({{u("PID"), u("1234567890123")}, {u("SUR"), u("นาง")}, {u("NAME"), u("มาลี ศรีสุข")},
                   {u("PTYPE"), u("1..ข้าราชการ")}});
        // The pension type is stored with spaces around it to show that the export trims it, and
        // it must win over the type derived from PTYPE.
        addPerson({{u("PID"), u("3100500000035")}, {u("SUR"), u("นาย")}, {u("NAME"), u("ติดลบ ก")},
                   {u("PTYPE"), u("1..ข้าราชการ")}, {u("TY_BUMNAN"), u(" 04#บำนาญพิเศษ ")}, {u("PAY14"), money(-10)}});
        openScope();
    }

    // A failed script is noted with EXPECT because ASSERT cannot be used in a function that
    // returns a value. Splitting empty output still yields one element, so cells[0] exists even
    // then and the comparison simply fails.
    QStringList dump(const QString &path)
    {
        const PythonResult r = runPython(QString::fromUtf8(DumpScript), {path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed().split(u'\n');
    }

    // Pass the key with its "=", or "7,1" would also match "7,10". Rows count from 1 and columns
    // from 0, so "7,6=" is cell G7. A null string means that the sheet has no such cell, which is
    // how the tests check for one left empty.
    static QString line(const QStringList &lines, const QString &start)
    {
        for (const QString &l : lines)
            if (l.startsWith(start))
                return l;
        return QString();
    }

    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(DirectPayWorkbookTest, Slj6WithThreeItemsAndZerosAsNumbers)
{
    office();
    prompts.savePath = out.file(u("D680312345.xls"));
    // Leave out persons whose total is 0, by citizen ID, zeros as 0.00.
    prompts.selects = {1, 1, 1};
    prompts.inputs = {u("หักชำระหนี้")};
    // The last argument is the callback that fetches a missing companion file; the empty braces
    // hand over none.
    MakeSlj6Workbook(*module, choices(3), dateBE(2568, 3, 15), prompts, {});
    // Fatal on purpose: without the closing message there may be no file, and every cell check
    // below would fail for the same reason.
    ASSERT_EQ(prompts.seen.back(), u("info: บันทึกข้อมูลลงใน \"") + prompts.savePath + u("\" เสร็จแล้ว"));
    EXPECT_TRUE(prompts.sawStarting(u("save: .xls D680312345.xls")));
    EXPECT_TRUE(prompts.sawStarting(u("progress: ส่งข้อมูลกรมบัญชีกลาง")));
    const QStringList cells = dump(prompts.savePath);
    // Two persons: the one with nothing is left out, the negative one stays.
    EXPECT_EQ(cells[0], u("sheet ข้อมูลหนี้ 8"));
    EXPECT_EQ(line(cells, u("1,19=")), u("1,19=text:(แบบ สลจ.6):General"));
    // The number of chosen items, written as text and not as a number.
    EXPECT_EQ(line(cells, u("2,1=")), u("2,1=text:3:General"));
    EXPECT_EQ(line(cells, u("3,1=")), u("3,1=text:12345:General"));
    EXPECT_EQ(line(cells, u("4,1=")), u("4,1=text:สพฐ.:General"));
    EXPECT_EQ(line(cells, u("5,7=")), u("5,7=text:หักชำระหนี้:General"));
    // Columns 7 to 16 are ten fixed item slots. The three chosen items take 7 to 9 under their own
    // names, and the rest get numbered fillers, from "หนี้ 4" in column 10 to "หนี้ 10" in column
    // 16.
    EXPECT_EQ(line(cells, u("6,7=")), u("6,7=text:หนี้ที่ 1 :General"));
    EXPECT_EQ(line(cells, u("6,9=")), u("6,9=text:หนี้ที่ 3 :General"));
    EXPECT_EQ(line(cells, u("6,10=")), u("6,10=text:หนี้ 4:General"));
    EXPECT_EQ(line(cells, u("6,16=")), u("6,16=text:หนี้ 10:General"));
    // By citizen ID as stored: "2310…" before "3100…".
    EXPECT_EQ(line(cells, u("7,1=")), u("7,1=text:2310050012345:General"));
    EXPECT_EQ(line(cells, u("7,3=")), u("7,3=text:12345#สพป.ทดสอบ เขต 1:General"));
    // This person has no pension type stored, so it follows from PTYPE: "3.." gives 27. The person
    // in row 8 has one stored, and that is used instead.
    EXPECT_EQ(line(cells, u("7,5=")), u("7,5=text:27#บำเหน็จรายเดือน:General"));
    // Column 6 is the total of the chosen items, 250 + 250.50; column 8 is the second item, PAY13,
    // by itself.
    EXPECT_EQ(line(cells, u("7,6=")), u("7,6=number:500.5:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("7,8=")), u("7,8=number:250.5:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("8,1=")), u("8,1=text:3100500000035:General"));
    EXPECT_EQ(line(cells, u("8,5=")), u("8,5=text:04#บำนาญพิเศษ:General"));
    EXPECT_EQ(line(cells, u("8,6=")), u("8,6=number:-10.0:###,###,###,##0.00"));
    // With zeros wanted as 0.00, the seven unused slots are filled too, as real numbers in the
    // money format.
    for (int c = 10; c <= 16; ++c)
        for (int r : {7, 8})
            EXPECT_EQ(line(cells, u("%1,%2=").arg(r).arg(c)), u("%1,%2=number:0.0:###,###,###,##0.00").arg(r).arg(c));
    // xlrd gives each merge as first row, end row, first column, end column, from 0 and with the
    // ends excluded. So (4, 5, 7, 17) is row 5 from H to Q, the typed heading above the ten item
    // slots.
    EXPECT_EQ(line(cells, u("merges")),
              u("merges [(0, 1, 0, 18), (4, 5, 7, 17), (4, 6, 0, 1), (4, 6, 1, 2), (4, 6, 2, 3), (4, 6, 3, 4), "
                "(4, 6, 4, 5), (4, 6, 5, 6), (4, 6, 6, 7), (4, 6, 17, 18)]"));
    // A dash stands for a column without a width record of its own, here R to U.
    EXPECT_EQ(line(cells, u("widths")), u("widths 7 17 30 35 18 14 12 12 12 12 12 12 12 12 12 12 12 - - - -"));
    // The heading typed is kept; the office is the window's.
    EXPECT_EQ(sector(u("SLJ6"))[u("Text")], u("หักชำระหนี้"));
    // Not const, because operator[] adds a missing key. A setting that was never stored then
    // compares as an empty string and fails its check.
    auto system = sector(u("System"));
    // The paying unit "12345#สพป.ทดสอบ เขต 1" is cut at "#" into department code and company name.
    // Of the province just the code before "#" is stored, while Slj_x keeps the unit uncut.
    EXPECT_EQ(system[u("Company")], u("สพป.ทดสอบ เขต 1"));
    EXPECT_EQ(system[u("Department Code")], u("12345"));
    EXPECT_EQ(system[u("Province Code")], u("10"));
    EXPECT_EQ(system[u("Department Name")], u("สพฐ."));
    // The running program's global has to follow the stored setting, or the two would disagree
    // until the settings are loaded again.
    EXPECT_EQ(CfgCompany, u("สพป.ทดสอบ เขต 1"));
    EXPECT_EQ(sector(u("Slj_x"))[u("Depart")], u("12345#สพป.ทดสอบ เขต 1"));
}

TEST_F(DirectPayWorkbookTest, Slj6KeepsEverybodyAndLeavesZerosEmpty)
{
    office();
    prompts.savePath = out.file(u("all.xls"));
    // The opposite of the previous test in all three choosers: keep everybody, sort by name, leave
    // zero amounts empty.
    prompts.selects = {0, 0, 0};
    MakeSlj6Workbook(*module, choices(1), dateBE(2568, 3, 15), prompts, {});
    const QStringList cells = dump(prompts.savePath);
    // Six heading rows and three persons make 9 rows; the previous test had 8 because one person
    // was left out.
    EXPECT_EQ(cells[0], u("sheet ข้อมูลหนี้ 9"));
    // By name: มาลี has no amount at all and stays, her item cell empty.
    EXPECT_EQ(line(cells, u("8,2=")), u("8,2=text:นางมาลี ศรีสุข:General"));
    EXPECT_EQ(line(cells, u("8,5=")), u("8,5=text:03#บำนาญปกติ:General"));
    // The total is written even when it is 0; leaving zeros empty applies to the item cells.
    EXPECT_EQ(line(cells, u("8,6=")), u("8,6=number:0.0:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("8,7=")), QString());
    // A cancelled input box keeps the default heading.
    EXPECT_EQ(line(cells, u("5,7=")), u("5,7=text:") + DefaultSlj6Text() + u(":General"));
}

TEST_F(DirectPayWorkbookTest, Slj6RefusalsAndProposedName)
{
    office();
    // Each case breaks one condition and keeps the others good, so the message can be traced to
    // it. Eleven items are one more than the sheet's ten slots.
    const struct
    {
        int items;
        QString unit;
        const char *error;
    } cases[] = {{3, QString(), "ยังไม่ได้กำหนดส่วนราชการผู้เบิกหรือจังหวัด"},
                 {0, u("1#a"), "ยังไม่ได้กำหนดรายการที่จะส่ง"},
                 {11, u("1#a"), "กำหนดข้อมูลส่งออกไว้เกิน 10 ช่อง กรุณาแก้ไขใหม่"}};
    for (const auto &c : cases) {
        // A fresh officer for each case, so that a single entry in seen proves that the refusal
        // came before any chooser or save dialog.
        ScriptedPrompts officer;
        DirectPayChoices chosen = choices(c.items);
        chosen.payingUnit = c.unit;
        MakeSlj6Workbook(*module, chosen, dateBE(2568, 3, 15), officer, {});
        ASSERT_EQ(officer.seen.size(), 1u);
        EXPECT_EQ(officer.seen[0], u("error: ") + u(c.error));
    }
    // The name is D, the last two digits of the year, the month and the unit code before "#": 68,
    // 03 and 12345. In the second case each of the characters in "../" becomes an underscore.
    EXPECT_EQ(Slj6FileName(dateBE(2568, 3, 1), u("12345#หน่วย")), u("D680312345.xls"));
    // A code never reaches outside the folder.
    EXPECT_EQ(Slj6FileName(dateBE(2568, 3, 1), u("../x#หน่วย")), u("D6803___x.xls"));
}

TEST_F(DirectPayWorkbookTest, Slj6AskedForSlj6DatWhenMissing)
{
    office();
    prompts.savePath = out.file(u("d.xls"));
    int fetched = 0;
    // The scripted officer says yes to the question, which leads to one call of the callback. The
    // callback counts and delivers nothing, and the workbook must still be written.
    MakeSlj6Workbook(*module, choices(1), dateBE(2568, 3, 15), prompts, [&](const QString &) { ++fetched; });
    EXPECT_EQ(fetched, 1);
    EXPECT_TRUE(prompts.sawStarting(u("confirm: ตรวจสอบไม่พบแฟ้มข้อมูลประกอบ สลจ.6")));
    EXPECT_TRUE(QFileInfo::exists(prompts.savePath));
}

TEST_F(DirectPayWorkbookTest, AFailedWalkLeavesNoFileAndTheOfficeAsItWas)
{
    // The failing calculation goes in before the list is opened but stays unarmed, so office()
    // itself runs through undisturbed.
    installFailablePay();
    office();
    const auto before = sector(u("System"));
    // The first round saves over a file that already exists, whose content must survive the
    // failure. The other two save to new names, where nothing may appear.
    const QString earlier = out.file(u("earlier.xls"));
    ASSERT_TRUE(writeFile(earlier, "earlier"));
    for (int which = 0; which < 3; ++which) {
        ScriptedPrompts officer;
        officer.savePath = which == 0 ? earlier : out.file(u("new%1.xls").arg(which));
        // Armed again in each round, because the injected failure resets itself once it has been
        // thrown.
        failAt(std::get<std::int64_t>(conn().scalar(u("select ID from TB_SALARY where PID = '1234567890123'"))));
        const auto run = [&] {
            if (which == 0)
                MakeSlj6Workbook(*module, choices(2), dateBE(2568, 3, 15), officer, {});
            else if (which == 1)
                MakeSrj7Workbook(*module, choices(2), officer);
            else
                MakeLoanLayoutWorkbook(*module, choices(2), dateBE(2568, 3, 15), officer);
        };
        EXPECT_ANY_THROW(run());
        EXPECT_FALSE(officer.sawStarting(u("info: ")));
        if (which == 0)
            EXPECT_EQ(readFile(earlier), QByteArray("earlier"));
        else
            EXPECT_FALSE(QFileInfo::exists(officer.savePath));
    }
    // The SLJ.6 export stores the office as well, so a failed one must leave those settings as
    // they were.
    EXPECT_EQ(sector(u("System")), before);
    // Just earlier.xls may remain. Hidden files are counted too, so a temporary file left behind
    // by a broken save would be noticed.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(DirectPayWorkbookTest, Srj7ListsEveryoneWithTheSum)
{
    office();
    prompts.savePath = out.file(u("J7256803.xls"));
    MakeSrj7Workbook(*module, choices(3), prompts);
    // The save dialog comes first: this workbook asks nothing before it. The proposed name is J7,
    // the full year and the month.
    EXPECT_EQ(prompts.seen.front(), u("save: .xls J7256803.xls"));
    EXPECT_EQ(prompts.seen.back(), u("info: บันทึกใน \"") + prompts.savePath + u("\" เสร็จแล้ว"));
    const QStringList cells = dump(prompts.savePath);
    // Five heading rows, three persons in rows 6 to 8 and the sum in row 9.
    EXPECT_EQ(cells[0], u("sheet สรจ7 9"));
    EXPECT_EQ(line(cells, u("1,5=")), u("1,5=text:(แบบ สรจ.7):General"));
    EXPECT_EQ(line(cells, u("3,0=")), u("3,0=text:ประจำเดือน มีนาคม   พ.ศ.2568:General"));
    EXPECT_EQ(line(cells, u("4,0=")), u("4,0=text:ชื่อส่วนราชการเจ้าสังกัด สพป.ทดสอบ เขต 1:General"));
    // The print window's order; มาลี with nothing gets 0.00 in D and F.
    EXPECT_EQ(line(cells, u("7,1=")), u("7,1=text:นางมาลี ศรีสุข:General"));
    EXPECT_EQ(line(cells, u("7,3=")), u("7,3=number:0.0:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("7,5=")), u("7,5=number:0.0:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("9,2=")), u("9,2=text:รวมเงิน:General"));
    // 500.50 + 0 - 10 = 490.50; the negative amount lowers the sum and is not skipped.
    EXPECT_EQ(line(cells, u("9,3=")), u("9,3=number:490.5:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("9,5=")), u("9,5=number:490.5:###,###,###,##0.00"));
    EXPECT_EQ(line(cells, u("merges")), u("merges [(1, 2, 0, 6), (2, 3, 0, 6), (3, 4, 0, 6)]"));
    EXPECT_EQ(line(cells, u("widths")), u("widths 7 30 17 13 13 13 - - - - - - - - - - - - - - -"));
    // The name follows the chosen year and month, not today's date: 2600 and 3 give J7260003.
    DirectPayChoices c = choices(1);
    c.year = 2600;
    EXPECT_EQ(Srj7FileName(c), u("J7260003.xls"));
}

TEST_F(DirectPayWorkbookTest, LoanLayoutPairsAndContinuationRows)
{
    office();
    prompts.savePath = out.file(u("LOAN680312345.xls"));
    // Eleven items are accepted here, though the SLJ.6 sheet refuses them: a row holds ten pairs
    // of code and amount in columns 2 to 21, and the eleventh opens a second row for the same
    // person.
    MakeLoanLayoutWorkbook(*module, choices(11), dateBE(2568, 3, 15), prompts);
    EXPECT_TRUE(prompts.sawStarting(u("save: .xls LOAN680312345")));
    EXPECT_EQ(prompts.seen.back(), u("info: สร้างแฟ้ม \"") + prompts.savePath + u("\" เสร็จแล้ว"));
    const QStringList cells = dump(prompts.savePath);
    // Three persons by citizen ID, two rows each.
    EXPECT_EQ(cells[0], u("sheet ข้อมูลหนี้ 6"));
    // The citizen ID is text with the text format "@", so that a spreadsheet does not turn
    // thirteen digits into a rounded number.
    EXPECT_EQ(line(cells, u("1,0=")), u("1,0=text:1234567890123:@"));
    EXPECT_EQ(line(cells, u("3,0=")), u("3,0=text:2310050012345:@"));
    EXPECT_EQ(line(cells, u("3,1=")), u("3,1=text:นายสมชาย ใจดี:General"));
    EXPECT_EQ(line(cells, u("3,2=")), u("3,2=text:10001:General"));
    // The format depends on the amount: 250 is shown without decimals, 250.50 with two.
    EXPECT_EQ(line(cells, u("3,3=")), u("3,3=number:250.0:###########0"));
    EXPECT_EQ(line(cells, u("3,5=")), u("3,5=number:250.5:###########0.00"));
    // The eleventh pair starts the continuation row, nine pairs of "0" follow.
    EXPECT_EQ(line(cells, u("4,0=")), u("4,0=text:2310050012345:@"));
    // The code is 10001 + 10. Its amount is a numeric 0 because the item was chosen, whereas the
    // pairs after it, which stand for no item, hold "0" as text.
    EXPECT_EQ(line(cells, u("4,2=")), u("4,2=text:10011:General"));
    EXPECT_EQ(line(cells, u("4,3=")), u("4,3=number:0.0:###########0"));
    for (int c = 4; c <= 21; ++c)
        EXPECT_EQ(line(cells, u("4,%1=").arg(c)), u("4,%1=text:0:General").arg(c));
    EXPECT_EQ(line(cells, u("widths")), u("widths 14 30 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13 13"));
    // Without items the export stops at once: the error is the whole conversation, with no save
    // dialog.
    ScriptedPrompts none;
    MakeLoanLayoutWorkbook(*module, choices(0), dateBE(2568, 3, 15), none);
    EXPECT_EQ(none.seen, std::vector<QString>{u("error: ยังไม่ได้กำหนดรายการที่จะส่ง")});
}

} // namespace
