// The DEBT files: DEBT.txt against the golden file, DEBT.xls read back by
// python3-xlrd and opened in LibreOffice, the export items, the refusals, the
// citizen-ID check and a walk that fails half-way.

#include "banking/DebtFile.h"
#include "banking/LoanTxt.h"

#include "foundation/Globals.h"
#include "foundation/PythonTool.h"
#include "foundation/ThaiText.h"
#include "foundation/WorkbookFixtures.h"

#include "DirectPayTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// Exports each person's monthly debts to creditors as text or as a workbook and checks both
// against the same small office. Ticked grid rows become export items through DebtExportItems; an
// item's number picks the PAY column, and each positive amount there gives one row, so one person
// can have several. MakeDebtFile then asks for confirmation, a path and a sort order, walks the
// persons and writes the file. Refusals, cancelled dialogs and a database error part-way must
// leave the folder as it was. Rows are inserted before openScope, which office() calls at its end;
// a test that adds persons afterwards opens the scope again.
const char *const Coop = "สหกรณ์ออมทรัพย์ครู จำกัด";

class DebtFileTest : public DirectPayTest
{
protected:
    void office()
    {
        // Two rows come from this person: 1500 for item 12 and raw 2505000, that is 250.50 baht,
        // for item 13. PAY14 has an amount too, but item 14 is not ticked in grid().
        addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
                   {u("PAY12"), money(1500)}, {u("PAY13"), Currency::fromRaw(2505000)}, {u("PAY14"), money(9)}});
        // The zero in PAY13 gives no row, and the double blank in the name has to shrink to one.
        addPerson({{u("PID"), u("1234567890123")}, {u("SUR"), u("นาง")}, {u("NAME"), u("มาลี  ศรีสุข")},
                   {u("PAY12"), Currency::fromRaw(15005000)}, {u("PAY13"), money(0)}});
        // Thai digits with a leading zero in the PID, and a name longer than the 50 bytes allowed
        // for it.
        addPerson({{u("PID"), u("๐๓๑๐๐๕๐๐๐๐๐๐๑")}, {u("SUR"), u("นางสาว")},
                   {u("NAME"), u("ประภาพรรณ วงศ์สวัสดิ์รักษาตระกูลยิ่งยงเจริญสุขสมบูรณ์")}, {u("PAY12"), money(300)}});
        addPerson({{u("PID"), u("3100500000027")}, {u("SUR"), u("นาย")}, {u("NAME"), u("เดียว")},
                   {u("PAY12"), money(100)}});
        // A negative amount gives no row and is not taken off the total.
        addPerson({{u("PID"), u("3100500000035")}, {u("SUR"), u("นาย")}, {u("NAME"), u("ติดลบ ก")},
                   {u("PAY12"), money(-10)}});
        // Suspended, or kept for the tax certificate: no row, and not checked.
        addPerson({{u("SUR"), u("นาย")}, {u("NAME"), u("งด จ่าย")}, {u("FSTATUS"), std::int64_t(1)},
                   {u("PAY12"), money(100)}});
        // Neither this person nor the one before has a PID, so checking them for a citizen ID
        // would refuse every export of this office.
        addPerson({{u("SUR"), u("นาย")}, {u("NAME"), u("เก็บ ภาษี")}, {u("BACKTAX"), std::int64_t(1)},
                   {u("PAY12"), money(100)}});
        openScope();
    }

    // Two ticked items around a ticked separator, and one not ticked.
    QList<DebtGridRow> grid()
    {
        // Each row holds the item text, debt code, creditor code and creditor name, then the tick.
        // The item number is read from the digits before the two dots.
        return {{{u("12..เงินกู้สหกรณ์"), u("00012"), u("CR001"), u(Coop)}, true},
                {{u("-----------------------"), u("00099"), u("CR009"), u("ไม่มี")}, true},
                {{u("13..ธนาคาร"), u("7"), u("CR002"), u(" ธนาคารออมสิน")}, true},
                {{u("14..อื่น"), u("00014"), u("CR003"), u("อื่น")}, false}};
    }

    void debtFile(bool workbook, const QString &name)
    {
        prompts.savePath = out.file(name);
        MakeDebtFile(*module, ReportScope(), u("ข้าราชการ"), grid(), workbook, prompts);
    }

    std::int64_t idOf(const char *pid)
    {
        // The rows are inserted without an ID, so the one given by the database is looked up by
        // PID. The PID must be spelled as stored, and std::get throws if the result is not an
        // integer.
        return std::get<std::int64_t>(conn().scalar(u("select ID from TB_SALARY where PID = ?"), {u(pid)}));
    }

    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(DebtFileTest, ExportItemsFromTheTickedRowsInGridOrder)
{
    const QList<DebtItem> items = DebtExportItems(grid());
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].item, 12);
    // The separator stays in the list as item 0, which keeps the grid order intact; it adds no row
    // to the files.
    EXPECT_EQ(items[1].item, 0);
    EXPECT_EQ(items[2].item, 13);
    // A short debt code is filled with zeros on the left: "7" becomes "00007".
    EXPECT_EQ(items[2].debtCode, u("00007"));
    EXPECT_EQ(items[2].creditorCode, u("CR002"));
    // A code longer than five is cut; a creditor code is never padded.
    const QList<DebtItem> long_ = DebtExportItems({{{u("35..ช่องรวม"), u("1234567"), u("7"), u("x")}, true}});
    EXPECT_EQ(long_[0].item, 35);
    EXPECT_EQ(long_[0].debtCode, u("12345"));
    EXPECT_EQ(long_[0].creditorCode, u("7"));
    EXPECT_EQ(DebtNameText(u("  นายสมชาย    ใจดี ")), u("นายสมชาย ใจดี"));
    // A name without a blank gets one in front, as if its first part were empty. The workbook test
    // finds the same leading blank in its fifth row.
    EXPECT_EQ(DebtNameText(u("นายเดียว")), u(" นายเดียว"));
}

TEST_F(DebtFileTest, GoldenTextFile)
{
    office();
    debtFile(false, u("DEBT.txt"));
    EXPECT_EQ(readFile(prompts.savePath), golden(u("DEBT.txt")));
    const std::vector<QString> seen{u("confirm: ยืนยันจะบันทึกหนี้รายตัวของข้าราชการ  ใช่หรือไม่?"),
                                    u("save: .txt DEBT.txt"),
                                    u("select: การเรียงข้อมูล"),
                                    u("progress: ข้อมูลหนี้รายเดือน 7"),
                                    u("info: บันทึกข้อมูลเสร็จแล้ว")};
    EXPECT_EQ(prompts.seen, seen);
    EXPECT_EQ(prompts.saveFilter, u("Text File(s). (*.txt)|*.txt|All File (*.*)|*.*"));
    // Seven persons are read, the two unpaid ones included, although five rows are written; the
    // count follows persons, not rows.
    EXPECT_EQ(prompts.steps, 7);
}

TEST_F(DebtFileTest, NamesAndCreditorNamesAreCutInTheCodePage)
{
    const DebtItem item{12, u("00012"), u("รหัสไทย"), QString(120, u'ข')};
    // In Windows-874 a Thai letter or mark takes one byte. The title's 3 bytes leave room for 47
    // of the 60 letters, and 100 of the creditor name's 120 remain.
    const QByteArray text = DebtText({{u("3100500123456"), u("นาย") + QString(60, u'ก'), item, Currency::baht(5)}});
    // 50 and 100 bytes of Windows-874; the creditor code, letters and all, in
    // Windows-874 too: nothing but the file's code page goes into it.
    EXPECT_EQ(text, QByteArray("3100500123456,") + Utf8ToAnsi(u("นาย") + QString(47, u'ก')) + ",00012,"
                        + Utf8ToAnsi(u("รหัสไทย")) + ',' + Utf8ToAnsi(QString(100, u'ข')) + ",5\r\n");

    // A letter across the cut goes whole: "คำ" at the 50th and 51st bytes, "กิ้"
    // at the 99th to 101st.
    const DebtItem marked{12, u("00012"), u("CR"), QString(98, u'ข') + u("กิ้")};
    // Cutting at exactly 50 bytes would part the consonant from its vowel, so 49 bytes remain. In
    // the creditor name the three-byte cluster begins at byte 99, so 98 remain.
    EXPECT_EQ(DebtText({{u("3100500123456"), u("นาย") + QString(46, u'ก') + u("คำ"), marked, Currency::baht(5)}}),
              QByteArray("3100500123456,") + Utf8ToAnsi(u("นาย") + QString(46, u'ก')) + ",00012,CR,"
                  + Utf8ToAnsi(QString(98, u'ข')) + ",5\r\n");
}

// Codes typed on a Thai keyboard are the same codes: the department reads the
// file's Arabic digits, never the UTF-8 bytes of Thai ones inside a
// Windows-874 file.
TEST_F(DebtFileTest, CodesTypedInThaiDigitsAreWrittenInArabicDigits)
{
    office();
    prompts.savePath = out.file(u("DEBT.txt"));
    // With item 13 alone, one person of the office has a positive amount, 250.50 baht in PAY13.
    MakeDebtFile(*module, ReportScope(), u("ข้าราชการ"), {{{u("13..ธนาคาร"), u("๑๒"), u("๑๒๓๔๕"), u("ธนาคารออมสิน")}, true}},
                 false, prompts);
    EXPECT_EQ(readFile(prompts.savePath), golden(u("DEBT_THAI_DIGITS.txt")));
    EXPECT_EQ(prompts.seen.back(), u("info: บันทึกข้อมูลเสร็จแล้ว"));
}

// A character Windows-874 cannot hold is never written as "?": the file is
// refused naming the text and the character, and nothing is written.
TEST_F(DebtFileTest, ATextTheCodePageCannotHoldRefusesTheFile)
{
    office();
    struct Case
    {
        const char *creditorCode;
        const char *creditorName;
        const char *named;
    };
    // The emoji lies beyond 16 bits and is stored as two UTF-16 units, yet must be reported as the
    // single code point U+1F600. The zero-width space cannot be seen between quotes, so the
    // message describes it in words.
    const Case cases[] = {
        {"CR王1", "ธนาคารออมสิน", "ข้อความ \"CR王1\" มีตัวอักษร \"王\" (U+738B)"},
        {"CR001", "สหกรณ์😀", "ข้อความ \"สหกรณ์😀\" มีตัวอักษร \"😀\" (U+1F600)"},
        {"CR001", "สหกรณ์\u200B", "ข้อความ \"สหกรณ์\u200B\" มีช่องว่างความกว้างศูนย์ (U+200B)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.creditorCode);
        // All cases share one recorder; without clearing it, a message from the case before could
        // satisfy the check.
        prompts.seen.clear();
        prompts.savePath = out.file(u("DEBT.txt"));
        MakeDebtFile(*module, ReportScope(), u("ข้าราชการ"),
                     {{{u("13..ธนาคาร"), u("12"), u(c.creditorCode), u(c.creditorName)}, true}}, false, prompts);
        ASSERT_FALSE(prompts.seen.empty());
        EXPECT_TRUE(prompts.seen.back().startsWith(u("error: ") + u(c.named))) << prompts.seen.back().toStdString();
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

TEST_F(DebtFileTest, WhatEndsTheExportBeforeAFile)
{
    office();
    prompts.savePath = out.file(u("DEBT.txt"));
    // Unticked like the rows of the next case, but with empty texts: this must be reported as no
    // items made, not as none ticked.
    const QList<DebtGridRow> freeRow{{{QString(), QString(), QString(), QString()}, false}};
    QList<DebtGridRow> unticked = grid();
    for (DebtGridRow &g : unticked)
        g.ticked = false;
    struct Case
    {
        const char *what;
        QList<DebtGridRow> rows;
        bool confirm;
        QString savePath;
        std::deque<std::optional<int>> selects;
        QString last;
    };
    // The last prompt shows how far each run got. The three cancelled ones stop in turn at the
    // confirmation, the save dialog and the sort order, where std::nullopt stands for closing the
    // choice without an answer.
    const Case cases[] = {
        {"no item", freeRow, true, prompts.savePath, {}, u("error: ยังไม่ได้สร้างรายการส่งหนี้")},
        {"none ticked", unticked, true, prompts.savePath, {},
         u("error: ยังไม่ได้เลือกรายการที่ต้องการส่งข้อมูล โปรดทำเครื่องหมายหน้ารายการ")},
        {"no", grid(), false, prompts.savePath, {}, u("confirm: ยืนยันจะบันทึกหนี้รายตัวของข้าราชการ  ใช่หรือไม่?")},
        {"save cancelled", grid(), true, QString(), {}, u("save: .txt DEBT.txt")},
        {"order cancelled", grid(), true, prompts.savePath, {std::nullopt}, u("select: การเรียงข้อมูล")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.seen.clear();
        prompts.confirmAnswer = c.confirm;
        prompts.savePath = c.savePath;
        prompts.selects = c.selects;
        MakeDebtFile(*module, ReportScope(), u("ข้าราชการ"), c.rows, false, prompts);
        ASSERT_FALSE(prompts.seen.empty());
        EXPECT_EQ(prompts.seen.back(), c.last);
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

TEST_F(DebtFileTest, APayablePersonWithoutCitizenIdWhoWouldGetARowRefusesBothFiles)
{
    office();
    // No amount: no row, so no refusal for him.
    addPerson({{u("SUR"), u("นาย")}, {u("NAME"), u("กก ไม่มีหนี้")}, {u("PAY13"), money(0)}});
    // A PID of blanks counts as missing. The 50 baht in PAY13 would give this person a row, and
    // that is what makes the missing number matter.
    addPerson({{u("PID"), u("  ")}, {u("SUR"), u("นาย")}, {u("NAME"), u("ขข ไม่มีเลข")}, {u("PAY13"), money(50)}});
    openScope();
    for (const bool workbook : {false, true}) {
        SCOPED_TRACE(workbook);
        prompts.seen.clear();
        const QString name = workbook ? u("DEBT.xls") : u("DEBT.txt");
        // Both formats start with an earlier file, so the check below covers overwriting and not
        // just creating.
        ASSERT_TRUE(writeFile(out.file(name), "earlier"));
        // The whole list of prompts is compared, so a confirmation or save dialog ahead of the
        // refusal would fail the test.
        debtFile(workbook, name);
        // Before any question, naming him as every refusal does.
        EXPECT_EQ(prompts.seen, std::vector<QString>{u("error: ขข ไม่มีเลข ยังไม่ได้ระบุเลขประชาชน\nไม่สามารถสร้างแฟ้ม ")
                                                     + name + u(" ได้ โปรดกลับไปแก้ไขก่อน")});
        EXPECT_EQ(readFile(out.file(name)), QByteArray("earlier"));
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u("DEBT.txt"), u("DEBT.xls")}));
}

TEST_F(DebtFileTest, TheSecondOrderIsByCitizenId)
{
    office();
    // The scripted choice is an index from zero: 1 takes the second order.
    prompts.selects = {1};
    debtFile(false, u("DEBT.txt"));
    QStringList ids;
    // The PID is the first field and always 13 characters here, so the left part of each line is
    // enough. The person with two items appears twice.
    for (const QString &line : AnsiToQString(readFile(prompts.savePath)).split(u("\r\n"), Qt::SkipEmptyParts))
        ids << line.left(13);
    // By PID as stored: "๐๓๑๐…" after "3100…".
    EXPECT_EQ(ids, (QStringList{u("1234567890123"), u("3100500000027"), u("3100500123456"), u("3100500123456"),
                                u("0310050000001")}));
}

TEST_F(DebtFileTest, WorkbookReadBackByXlrd)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    // These settings fill the heading rows checked below and must be set before the export.
    CfgCompany = u("สพป.ทดสอบ");
    CfgDepartmentName = u("สพฐ.");
    CfgMinistry = u("ศึกษาธิการ");
    office();
    debtFile(true, u("DEBT.xls"));
    EXPECT_EQ(prompts.saveFilter, u("Excel 2003 File(s). (*.xls)|*.xls|All File (*.*)|*.*"));
    EXPECT_EQ(prompts.seen.back(), u("info: บันทึกข้อมูลเสร็จแล้ว"));
    // The script prints the sheet's name and size, then the widths of columns A to H in characters
    // (xlrd gives them in 1/256 of one), then one line per sheet row. A cell is printed as
    // type:value:format:alignment, where alignment 0 is general and 2 is centred.
    // formatting_info=True is needed for the widths and formats.
    const PythonResult r = runPython(u(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name, sheet.nrows)
print(' '.join(str(sheet.colinfo_map[c].width // 256) if c in sheet.colinfo_map else '-' for c in range(8)))
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            cells.append('')
            continue
        xf = book.xf_list[cell.xf_index]
        fmt = book.format_map[xf.format_key].format_str
        cells.append('%s:%s:%s:%d' % (xlrd.sheet.ctype_text[cell.ctype], cell.value, fmt, xf.alignment.hor_align))
    print('|'.join(cells).rstrip('|'))
)"),
                                     {prompts.savePath});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(u'\n');
    // Two summary lines and ten sheet rows: three of heading, one of captions, five of data and
    // the total. Sheet row r, counted from zero, is therefore lines[r + 2].
    ASSERT_EQ(lines.size(), 12) << r.out.toStdString();
    EXPECT_EQ(lines[0], u("1 ข้อมูล 10"));
    // H keeps the default width.
    EXPECT_EQ(lines[1], u("7 14 40 30 30 100 12 -"));
    EXPECT_EQ(lines[2], u("text:แบบแจ้งรายการเจ้าหนี้ของส่วนราชการผู้เบิก:General:0"));
    EXPECT_EQ(lines[3], u("text:ชื่อส่วนราชการ  สพป.ทดสอบ:General:0"));
    EXPECT_EQ(lines[4], u("text:กรม  สพฐ.  กระทรวง  ศึกษาธิการ:General:0"));
    EXPECT_EQ(lines[5], u("text:ลำดับที่:General:2|text:เลขประจำตัวประชาชน:General:2|text:ชื่อ - นามสกุล:General:2"
                          "|text:รหัสหนี้:General:2|text:รหัสเจ้าหนี้:General:2|text:ชื่อเจ้าหนี้:General:2"
                          "|text:รวมเป็นเงิน:General:2|text:หมายเหตุ:General:2"));
    // As a text cell the PID keeps its leading zero, now in Arabic digits. The name ends after 49
    // bytes: the next consonant would be byte 50 and its vowel byte 51, so both go.
    EXPECT_EQ(lines[6], u("number:1.0:General:2|text:0310050000001:@:0"
                          "|text:นางสาวประภาพรรณ วงศ์สวัสดิ์รักษาตระกูลยิ่งยงเจริญ:General:0|text:00012:General:0"
                          "|text:CR001:General:0|text:สหกรณ์ออมทรัพย์ครู จำกัด:General:0"
                          "|number:300.0:###,###,###,##0.00:0"));
    EXPECT_EQ(lines[7], u("number:2.0:General:2|text:1234567890123:@:0|text:นางมาลี ศรีสุข:General:0"
                          "|text:00012:General:0|text:CR001:General:0|text:สหกรณ์ออมทรัพย์ครู จำกัด:General:0"
                          "|number:1500.5:###,###,###,##0.00:0"));
    // A counts rows: the person with two items has two numbers.
    EXPECT_TRUE(lines[8].startsWith(u("number:3.0:General:2|text:3100500123456:@:0"))) << lines[8].toStdString();
    EXPECT_TRUE(lines[9].startsWith(u("number:4.0:General:2|text:3100500123456:@:0"))) << lines[9].toStdString();
    // The blank in front of the creditor name is kept as it stands in the grid; the tidying done
    // for person names does not apply to it.
    EXPECT_TRUE(lines[9].contains(u("|text: ธนาคารออมสิน:General:0|number:250.5:"))) << lines[9].toStdString();
    EXPECT_TRUE(lines[10].startsWith(u("number:5.0:General:2|text:3100500000027:@:0|text: นายเดียว:")))
        << lines[10].toStdString();
    // 300 + 1500.50 + 1500 + 250.50 + 100 = 3651, without the -10. The label stands in column C
    // and the sum in G, under the amounts; the cells between them are truly empty, since formatted
    // blanks would be printed by the script.
    EXPECT_EQ(lines[11], u("||text:รวมทั้งสิ้น:General:0||||number:3651.0:###,###,###,##0.00:0"));
}

TEST_F(DebtFileTest, LibreOfficeOpensTheWorkbook)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    office();
    debtFile(true, u("DEBT.xls"));
    // Setting this variable to a folder keeps a copy of the workbook for viewing. QFile::copy does
    // not overwrite, so a copy already there stays as it is.
    if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty())
        QFile::copy(prompts.savePath, QDir(keep).filePath(u("DEBT.xls")));
    // A folder of its own keeps the converted file away from the export in out.
    testsupport::TempFolder converted;
    const QString csv = wbfixture::officeConvert(prompts.savePath, u("csv:Text - txt - csv (StarCalc):44,34,76"),
                                                 converted.path(), u("csv"));
    ASSERT_FALSE(csv.isEmpty());
    const QStringList lines = QString::fromUtf8(readFile(csv)).split(u("\n"));
    ASSERT_GE(lines.size(), 10);
    EXPECT_TRUE(lines[3].startsWith(u("ลำดับที่,เลขประจำตัวประชาชน,ชื่อ - นามสกุล,"))) << lines[3].toStdString();
    // The CSV has the amount as displayed, so "1,500.50" shows that the number format is applied;
    // the quotes are there because of the comma inside it.
    EXPECT_TRUE(lines[5].startsWith(u("2,1234567890123,นางมาลี ศรีสุข,00012,CR001,สหกรณ์ออมทรัพย์ครู จำกัด,\"1,500.50\"")))
        << lines[5].toStdString();
    EXPECT_TRUE(lines[9].startsWith(u(",,รวมทั้งสิ้น,,,,\"3,651.00\""))) << lines[9].toStdString();
}

TEST_F(DebtFileTest, AWalkThatFailsHalfWayLeavesTheEarlierFile)
{
    installFailablePay();
    office();
    for (const bool workbook : {false, true}) {
        SCOPED_TRACE(workbook);
        const QString name = workbook ? u("DEBT.xls") : u("DEBT.txt");
        ASSERT_TRUE(writeFile(out.file(name), "earlier"));
        // In the default order this person comes second, after 0310050000001, so the failure
        // strikes after the walk has begun.
        failAt(idOf("1234567890123"));
        prompts.savePath = out.file(name);
        // The database error must reach the caller instead of ending in a prompt, and the target
        // file must still hold its earlier contents.
        EXPECT_THROW(MakeDebtFile(*module, ReportScope(), u("ข้าราชการ"), grid(), workbook, prompts), db::DbError);
        EXPECT_EQ(readFile(out.file(name)), QByteArray("earlier"));
    }
    // Listing hidden files as well shows that neither failed run left a half-written file behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u("DEBT.txt"), u("DEBT.xls")}));
}

} // namespace
