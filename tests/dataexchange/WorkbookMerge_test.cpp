#include "dataexchange/MergePairing.h"
#include "dataexchange/WorkbookMerge.h"

#include "ExcelSendTestSupport.h"
#include "foundation/WorkbookFixtures.h"
#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/CompoundFile.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsWriter.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using namespace exchangetest;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WorkbookMergeTest : public ExcelSendTest
{
protected:
    void SetUp() override
    {
        ExcelSendTest::SetUp();
        if (HasFatalFailure())
            return;
        person(u("3100500123456"), u("สมชาย ใจดี"),
               {{QStringLiteral("SALARY1"), Currency::fromDouble(1000)}, {QStringLiteral("SALARY2"), Currency::fromDouble(1000)},
                {QStringLiteral("PAY6"), Currency::fromDouble(2234)}, {QStringLiteral("BID"), u("0012345678")},
                {QStringLiteral("COPID"), u("0042")}});
        person(u("1100500000002"), u("คนแรก ของคู่"),
               {{QStringLiteral("SALARY1"), Currency::fromDouble(1500.5)}, {QStringLiteral("SALARY2"), Currency::fromDouble(1500.5)},
                {QStringLiteral("BACKTAX"), std::int64_t{1}}});
        person(u("1100500000002"), u("คนที่สอง ของคู่"), {{QStringLiteral("SALARY1"), Currency::fromDouble(9)}});
        openPersons();
        module->SalTbl.setRecNo(2);
    }

    // Column J first: the editor finds a cell to the left of the one it wrote last.
    QStringList lines()
    {
        return {PairingLine(u("อัตราเงินเดือน  :#7:"), 0, SheetColumnLine(10)),
                PairingLine(u("ชื่อ นามสกุล  :#2:"), 0, SheetColumnLine(2)),
                PairingLine(u("คงเหลือโอนเข้าบัญชี  :#16:"), 0, SheetColumnLine(3)),
                PairingLine(u("เลขประชาชน  :#10:"), 0, SheetColumnLine(4)),
                PairingLine(u("เลขสมาชิกสหการณ์  :#26:"), 0, SheetColumnLine(5))};
    }

    MergeOutcome merge(const QString &path, int firstRow, int lastRow, const BatchProgress &progress = {},
                       std::function<bool(const QString &)> replace = {})
    {
        TExcel excel;
        excel.Connect(false);
        excel.Open(path);
        excel.SelectSheet(1);
        const MergeLayout layout{path, 1, firstRow, lastRow};
        return MergeIntoWorkbook(*module, excel, layout, lines(), replace, progress);
    }

    // A workbook an office keeps: a heading, IDs in column A, a formula, a
    // merged heading, styled cells, a date and a second sheet.
    QString officeXlsx()
    {
        const QString path = folder.file(QStringLiteral("office.xlsx"));
        python(QStringLiteral(
                   "import sys, datetime, openpyxl\n"
                   "from openpyxl.styles import Font, PatternFill\n"
                   "wb = openpyxl.Workbook()\n"
                   "ws = wb.active\n"
                   "ws.title = 'Data'\n"
                   "ws['A1'] = 'รายชื่อ'\n"
                   "ws['A1'].font = Font(bold=True, color='FFFF0000')\n"
                   "ws['A1'].fill = PatternFill('solid', fgColor='FF00FF00')\n"
                   "ws['A2'] = '3-1005-00123-45-6'\n"
                   "ws['A3'] = '9999999999999'\n"
                   "ws['A4'] = '1100500000002'\n"
                   "ws['F2'] = datetime.datetime(2024, 3, 5)\n"
                   "ws['F2'].number_format = 'dd/mm/yyyy'\n"
                   "ws['G2'] = '=SUM(1,2)'\n"
                   "ws['H1'] = 'merged'\n"
                   "ws.merge_cells('H1:I1')\n"
                   "ws['B3'] = 'keep'\n"
                   "ws['E2'] = 'old'\n"
                   "ws['E2'].font = Font(italic=True)\n"
                   "o = wb.create_sheet('Other')\n"
                   "o['A1'] = 42\n"
                   "wb.save(sys.argv[1])\n"),
               {path});
        return path;
    }
};

TEST_F(WorkbookMergeTest, XlsxKeepsEverythingButTheCellsWritten)
{
    const QString path = officeXlsx();
    const QByteArray source = bytesOf(path);
    const MergeOutcome outcome = merge(path, 2, 4);
    const QString written = folder.file(QStringLiteral("office_2.xlsx"));
    EXPECT_EQ(outcome.written, written);
    EXPECT_EQ(MergeDoneText(outcome), u("ส่งข้อมูลไปบันทึกในไฟล์ \"") + written + u("\" เสร็จแล้ว"));
    EXPECT_EQ(bytesOf(path), source);
    EXPECT_EQ(outcome.missLines,
              QStringList({u("3|10|30|60"), u("บรรทัดที่|เลขประชาชน|ข้อความจากโปรแกรม"),
                           u("3|9999999999999|ไม่มีเลขประชาชนในโปรแกรม")}));

    const QStringList out = python(QStringLiteral(
                                       "import sys, openpyxl\n"
                                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                       "ws = wb['Data']\n"
                                       "print('sheets', wb.sheetnames, wb['Other']['A1'].value)\n"
                                       "for ref in ['A1','B1','C1','D1','E1','J1','B2','C2','D2','E2','J2','B3','B4','C4','J4','F2','G2']:\n"
                                       "  c = ws[ref]\n"
                                       "  print(ref, repr(c.value), c.number_format)\n"
                                       "a = ws['A1']\n"
                                       "print('A1style', a.font.b, a.font.color.rgb, a.fill.fgColor.rgb)\n"
                                       "print('E2italic', ws['E2'].font.i)\n"
                                       "print('merged', [str(r) for r in ws.merged_cells.ranges])\n"
                                       "import re, zipfile\n"
                                       "from openpyxl.utils import column_index_from_string as col\n"
                                       "xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
                                       "rows = [[col(c) for c in re.findall(r'<c r=\"([A-Z]+)', r)] for r in re.findall(r'<row .*?</row>', xml)]\n"
                                       "print('cells in order', all(r == sorted(r) for r in rows), rows[1])\n"
                                       "print('widths', ws.column_dimensions['B'].width, ws.column_dimensions['C'].width,\n"
                                       "      ws.column_dimensions['D'].width, ws.column_dimensions['J'].width)\n"),
                                   {written})
                                .split(u'\n');
    const auto has = [&out](const char *line) {
        EXPECT_TRUE(out.contains(u(line))) << line << "\n" << out.join(u'\n').toStdString();
    };
    has("sheets ['Data', 'Other'] 42");
    has("A1 'รายชื่อ' General");
    has("B1 'ชื่อ นามสกุล' General");
    has("C1 'คงเหลือโอนเข้าบัญชี' General");
    has("J1 'อัตราเงินเดือน' General");
    has("B2 'สมชาย ใจดี' General");
    has("C2 -1234 ###,###,###,##0.00");
    has("D2 '3100500123456' @");
    has("E2 '0042' @");
    has("J2 1000 ########0");
    has("B3 'keep' General");
    // A citizen ID stored twice gives the first person's values, reserved or not.
    has("B4 'คนแรก ของคู่' General");
    has("J4 1500.5 ########0");
    has("F2 datetime.datetime(2024, 3, 5, 0, 0) dd/mm/yyyy");
    has("G2 '=SUM(1,2)' General");
    has("A1style True FFFF0000 FF00FF00");
    has("E2italic True");
    has("merged ['H1:I1']");
    // Excel refuses a row whose cells are out of order.
    has("cells in order True [1, 2, 3, 4, 5, 6, 7, 10]");
    has("widths 25.0 12.0 15.0 12.0");

    // The person list kept its statement and its person.
    EXPECT_EQ(module->SalTbl.sql(), QStringLiteral("select * from TB_SALARY order by ID"));
    EXPECT_EQ(module->SalTbl.recNo(), 2);
}

// Excel keeps a calculation chain beside the sheets; openpyxl writes none, so the
// script adds one as Excel would, naming the formulas in C2 (where the merge
// writes the net pay) and G2 (left alone).
TEST_F(WorkbookMergeTest, OverwritingAFormulaDropsTheCalculationChain)
{
    const QString path = folder.file(QStringLiteral("chain.xlsx"));
    python(QStringLiteral(
               "import sys, zipfile, openpyxl\n"
               "wb = openpyxl.Workbook()\n"
               "ws = wb.active\n"
               "ws.title = 'Data'\n"
               "ws['A2'] = '3100500123456'\n"
               "ws['C2'] = '=1+1'\n"
               "ws['G2'] = '=SUM(1,2)'\n"
               "wb.create_sheet('Other')['A1'] = '=Data!G2'\n"
               "wb.save(sys.argv[1] + '.plain')\n"
               "src = zipfile.ZipFile(sys.argv[1] + '.plain')\n"
               "out = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
               "for item in src.infolist():\n"
               "  data = src.read(item.filename)\n"
               "  if item.filename == 'xl/_rels/workbook.xml.rels':\n"
               "    data = data.replace(b'</Relationships>', b'<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/'\n"
               "      b'officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/></Relationships>')\n"
               "  if item.filename == '[Content_Types].xml':\n"
               "    data = data.replace(b'</Types>', b'<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/'\n"
               "      b'vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>')\n"
               "  out.writestr(item, data)\n"
               "out.writestr('xl/calcChain.xml', '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\\n'\n"
               "  '<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">'\n"
               "  '<c r=\"C2\" i=\"1\"/><c r=\"G2\"/><c r=\"A1\" i=\"2\"/></calcChain>')\n"
               "out.close()\n"),
           {path});
    const QString look = QStringLiteral(
        "import sys, zipfile, openpyxl\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print('parts', 'xl/calcChain.xml' in z.namelist(), b'calcChain' in z.read('xl/_rels/workbook.xml.rels'),\n"
        "      b'calcChain' in z.read('[Content_Types].xml'), b'styles' in z.read('xl/_rels/workbook.xml.rels'),\n"
        "      b'worksheets/sheet2.xml' in z.read('[Content_Types].xml'))\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print('cells', repr(wb['Data']['C2'].value), repr(wb['Data']['G2'].value), repr(wb['Other']['A1'].value))\n");

    struct Case
    {
        int firstRow;
        const char *expected;
    };
    // Rows 2 to 2 write the net pay over C2's formula; from row 4 on only the
    // titles in row 3 are written and every formula stays.
    const Case cases[] = {
        {2, "parts False False False True True\ncells -1234 '=SUM(1,2)' '=Data!G2'"},
        {4, "parts True True True True True\ncells '=1+1' '=SUM(1,2)' '=Data!G2'"},
    };
    for (const Case &c : cases) {
        merge(path, c.firstRow, c.firstRow, {}, [](const QString &) { return true; });
        EXPECT_EQ(python(look, {folder.file(QStringLiteral("chain_2.xlsx"))}), u(c.expected)) << "first row " << c.firstRow;
    }
}

// LibreOffice reads both results as an office would open them: the first sheet as
// text, each cell as its number format shows it.
TEST_F(WorkbookMergeTest, LibreOfficeOpensBothResults)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString xlsx = officeXlsx();
    const QString xls = folder.file(QStringLiteral("office.xls"));
    python(QStringLiteral("import sys, xlwt\n"
                          "wb = xlwt.Workbook(encoding='utf-8')\n"
                          "ws = wb.add_sheet('Data')\n"
                          "ws.write(0, 0, 'รายชื่อ')\n"
                          "ws.write(1, 0, '3-1005-00123-45-6')\n"
                          "ws.write(2, 0, '1100500000002')\n"
                          "ws.write(1, 5, 77.5)\n"
                          "ws.write(2, 5, xlwt.Formula('F2*2'))\n"
                          "ws.write_merge(4, 4, 0, 2, 'รวม', xlwt.easyxf('font: bold on'))\n"
                          "wb.add_sheet('Other').write(0, 0, 'x')\n"
                          "wb.save(sys.argv[1])\n"),
           {xls});
    const QStringList written{merge(xlsx, 2, 4).written, merge(xls, 2, 3).written};
    const QStringList expected[] = {
        {u("รายชื่อ,ชื่อ นามสกุล,คงเหลือโอนเข้าบัญชี,เลขประชาชน,เลขสมาชิกสหการณ์,,,merged,,อัตราเงินเดือน"),
         u("3-1005-00123-45-6,สมชาย ใจดี,\"-1,234.00\",3100500123456,0042,05/03/2024,3,,,1000"),
         u("9999999999999,keep,,,,,,,,"),
         u("1100500000002,คนแรก ของคู่,\"1,500.50\",1100500000002,,,,,,1501")},
        {u("รายชื่อ,ชื่อ นามสกุล,คงเหลือโอนเข้าบัญชี,เลขประชาชน,เลขสมาชิกสหการณ์,,,,,อัตราเงินเดือน"),
         u("3-1005-00123-45-6,สมชาย ใจดี,\"-1,234.00\",3100500123456,0042,77.5,,,,1000"),
         u("1100500000002,คนแรก ของคู่,\"1,500.50\",1100500000002,,155,,,,1501"), u(",,,,,,,,,"),
         u("รวม,,,,,,,,,")}, // the formula and the merged range kept
    };
    ASSERT_FALSE(written[0].isEmpty());
    ASSERT_FALSE(written[1].isEmpty());
    testsupport::TempFolder converted;
    const QStringList csvs =
        wbfixture::officeConvertAll(written, u("csv:Text - txt - csv (StarCalc):44,34,76"), converted.path(), u("csv"));
    for (int i = 0; i < 2; ++i) {
        const QString &csv = csvs[i];
        ASSERT_FALSE(csv.isEmpty()) << written[i].toStdString();
        const QStringList lines = QString::fromUtf8(wbfixture::readAll(csv)).trimmed().split(u'\n');
        EXPECT_EQ(lines, expected[i]) << lines.join(u'\n').toStdString();
    }
}

// A book as Excel saves it keeps each formula's last result beside it, which
// LibreOffice shows as it is: a total over the written column on the same sheet
// and on another one, each with the result it had before the merge, shows the
// total of the written amounts once LibreOffice has opened the merged book;
// XLOOKUP, LET and FILTER, which LibreOffice 7.4 cannot calculate, keep the
// results they showed, on a sheet the merge does not write and on the one it
// writes, since they read no written cell.
TEST_F(WorkbookMergeTest, LibreOfficeShowsEveryFormulaOverTheWrittenAmounts)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString path = folder.file(QStringLiteral("totals.xlsx"));
    python(QStringLiteral(
               "import sys, re, zipfile, openpyxl\n"
               "wb = openpyxl.Workbook()\n"
               "ws = wb.active\n"
               "ws.title = 'Data'\n"
               "ws['A2'] = '3-1005-00123-45-6'\n"
               "ws['A3'] = '9999999999999'\n"
               "ws['A4'] = '1100500000002'\n"
               "ws['C2'] = 10000\n"
               "ws['C4'] = 2435\n"
               "ws['C6'] = '=SUM(C2:C4)'\n"
               "ws['K2'] = '=J2*12'\n"
               "for r, v in ((2, 7), (3, 8), (4, 9)):\n"
               "  ws.cell(r, 12, v)\n"
               "ws['M2'] = '=_xlfn.XLOOKUP(9,L2:L4,L2:L4)'\n"
               "o = wb.create_sheet('Other')\n"
               "o['A1'] = '=SUM(Data!C2:C4)'\n"
               "o['A2'] = '=Data!J4'\n"
               "k = wb.create_sheet('Lookup')\n"
               "for r, v in ((1, 1), (2, 2), (3, 3)):\n"
               "  k.cell(r, 2, v)\n"
               "  k.cell(r, 3, v * 10)\n"
               "k['E1'] = '=_xlfn.XLOOKUP(2,B1:B3,C1:C3)'\n"
               "k['E2'] = '=_xlfn.LET(_xlpm.x,B1,_xlpm.x+10)'\n"
               "k['E3'] = '=_xlfn._xlws.FILTER(C1:C3,B1:B3=3)'\n"
               "wb.save(sys.argv[1] + '.plain')\n"
               "cached = {'C6': '12435', 'K2': '0', 'M2': '9', 'A1': '12435', 'A2': '0', 'E1': '20', 'E2': '11', 'E3': '30'}\n"
               "src = zipfile.ZipFile(sys.argv[1] + '.plain')\n"
               "out = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
               "for item in src.infolist():\n"
               "  data = src.read(item.filename)\n"
               "  if item.filename.startswith('xl/worksheets/'):\n"
               "    data = re.sub(rb'(<c r=\"([A-Z]+[0-9]+)\"[^>]*><f>[^<]*</f>)<v></v>',\n"
               "                  lambda m: m.group(1) + b'<v>' + cached[m.group(2).decode()].encode() + b'</v>', data)\n"
               "  out.writestr(item, data)\n"
               "out.close()\n"),
           {path});
    const QString written = merge(path, 2, 4).written;
    ASSERT_FALSE(written.isEmpty());
    testsupport::TempFolder converted;
    const QString shown = wbfixture::officeConvert(written, u("xlsx"), converted.path(), u("xlsx"));
    ASSERT_FALSE(shown.isEmpty()) << written.toStdString();
    // The net pay of the two persons found, -1,234.00 and 1,500.50, over row 3 left alone.
    EXPECT_EQ(python(QStringLiteral("import sys, openpyxl\n"
                                    "wb = openpyxl.load_workbook(sys.argv[1], data_only=True)\n"
                                    "d, o, k = wb['Data'], wb['Other'], wb['Lookup']\n"
                                    "print(d['C6'].value, d['K2'].value, o['A1'].value, o['A2'].value)\n"
                                    "print(d['M2'].value, k['E1'].value, k['E2'].value, k['E3'].value)\n"),
                     {shown}),
              u("266.5 12000 266.5 1500.5\n9 20 11 30"));
}

// A table's header row above the first row merged keeps its headers: each
// names its table's column, and a title there would leave the two apart, which
// Excel takes for a damaged table.  A column right of the table gets its title.
TEST_F(WorkbookMergeTest, ATablesHeaderRowKeepsItsHeaders)
{
    const QString path = folder.file(QStringLiteral("table.xlsx"));
    python(QStringLiteral(
               "import sys, openpyxl\n"
               "from openpyxl.worksheet.table import Table\n"
               "wb = openpyxl.Workbook()\n"
               "ws = wb.active\n"
               "ws.title = 'Data'\n"
               "for c, h in enumerate(['เลขประชาชน', 'ชื่อ', 'เงินสุทธิ', 'อื่น'], 1):\n"
               "  ws.cell(1, c, h)\n"
               "ws['A2'] = '3100500123456'\n"
               "ws['A3'] = '1100500000002'\n"
               "ws.add_table(Table(displayName='Pay', ref='A1:D3'))\n"
               "wb.save(sys.argv[1])\n"),
           {path});
    const QString written = merge(path, 2, 3).written;
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(python(QStringLiteral("import sys, openpyxl\n"
                                    "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
                                    "t = ws.tables['Pay']\n"
                                    "print([c.name for c in t.tableColumns] == [ws.cell(1, i).value for i in range(1, 5)])\n"
                                    "print([ws.cell(1, i).value for i in range(1, 6)], ws['J1'].value)\n"
                                    "print(ws['B2'].value, ws['C3'].value)\n"),
                     {written}),
              u("True\n['เลขประชาชน', 'ชื่อ', 'เงินสุทธิ', 'อื่น', 'เลขสมาชิกสหการณ์'] อัตราเงินเดือน\n"
                "สมชาย ใจดี 1500.5"));
}

TEST_F(WorkbookMergeTest, FirstRowOneWritesNoTitles)
{
    const QString path = officeXlsx();
    merge(path, 1, 2);
    const QString out = python(QStringLiteral("import sys, openpyxl\n"
                                              "ws = openpyxl.load_workbook(sys.argv[1])['Data']\n"
                                              "print(repr(ws['B1'].value), repr(ws['B2'].value))\n"),
                               {folder.file(QStringLiteral("office_2.xlsx"))});
    EXPECT_EQ(out, u("None 'สมชาย ใจดี'"));
}

TEST_F(WorkbookMergeTest, XlsKeepsItsWorkbookAndAnExistingResultIsAskedFor)
{
    const QString path = folder.file(QStringLiteral("office.xls"));
    python(QStringLiteral("import sys, xlwt\n"
                          "wb = xlwt.Workbook(encoding='utf-8')\n"
                          "ws = wb.add_sheet('Data')\n"
                          "ws.write(0, 0, 'รายชื่อ')\n"
                          "ws.write(1, 0, '3100500123456')\n"
                          "ws.write(1, 5, 77.5)\n"
                          "ws.write(2, 5, xlwt.Formula('F2*2'))\n"
                          "ws.write_merge(4, 4, 0, 2, 'รวม', xlwt.easyxf('font: bold on'))\n"
                          "wb.add_sheet('Other').write(0, 0, 'x')\n"
                          "wb.save(sys.argv[1])\n"),
           {path});
    const QByteArray source = bytesOf(path);
    const QString written = folder.file(QStringLiteral("office_2.xls"));
    writeXlsx(written, {}); // an earlier result
    const QByteArray earlier = bytesOf(written);

    QStringList asked;
    MergeOutcome kept = merge(path, 2, 2, {}, [&asked](const QString &p) {
        asked << p;
        return false;
    });
    EXPECT_TRUE(kept.written.isEmpty());
    EXPECT_EQ(asked, QStringList{written});
    EXPECT_EQ(bytesOf(written), earlier);
    EXPECT_EQ(MergeReplaceQuestion(written), u("แฟ้ม \"") + written + u("\" มีอยู่แล้ว ต้องการเขียนทับใช่หรือไม่ ?"));

    const MergeOutcome outcome = merge(path, 2, 2, {}, [](const QString &) { return true; });
    EXPECT_EQ(outcome.written, written);
    EXPECT_EQ(MergeDoneText(outcome), u("ส่งข้อมูลไปบันทึกในไฟล์ \"") + written + u("\" เสร็จแล้ว"));
    EXPECT_EQ(bytesOf(path), source);
    const QString out = python(QStringLiteral("import sys, xlrd\n"
                                              "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                              "s = b.sheet_by_name('Data')\n"
                                              "print(b.sheet_names(), s.cell_value(0, 0), s.cell_value(1, 0), s.cell_value(1, 5),\n"
                                              "      s.cell_value(0, 1), s.cell_value(1, 1), s.cell_value(1, 2), s.cell_value(1, 3))\n"
                                              "print(s.merged_cells, s.cell_value(4, 0), b.font_list[b.xf_list[s.cell_xf_index(4, 0)].font_index].bold)\n"),
                               {written});
    EXPECT_EQ(out, u("['Data', 'Other'] รายชื่อ 3100500123456 77.5 ชื่อ นามสกุล สมชาย ใจดี -1234.0 3100500123456\n"
                     "[(4, 5, 0, 3)] รวม 1"));
}

// A record whose size runs over the next row's ID: the book is refused on
// opening, naming the sheet and the cell, and nothing is merged nor saved
// (read on, the ID would be lost and its row listed with a blank ID).
TEST_F(WorkbookMergeTest, AnXlsWithARecordOfTheWrongSizeIsRefusedAndNothingIsWritten)
{
    using namespace workbook;
    Workbook book;
    Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    const char *ids[] = {"3100500123456", "1100500000002"};
    for (int r = 1; r <= 2; ++r) {
        workbook::Cell &id = sheet.cellAt(r, 0);
        id.type = CellType::Text;
        id.text = u(ids[r - 1]);
        workbook::Cell &amount = sheet.cellAt(r, 1);
        amount.type = CellType::Number;
        amount.number = 1.125 * r;
    }
    book.addSheet(QStringLiteral("Other"));
    CompoundFile file = CompoundFile::read(XlsFile(book));
    const int entry = file.topStream(QStringLiteral("Workbook"));
    QByteArray stream = file.entries()[static_cast<size_t>(entry)].data;
    // B2's record grown by the size of the record after it, A3's.
    int substream = 0;
    biff::Record rec, next;
    for (qsizetype pos = 0; biff::recordAt(stream, pos, rec); pos = rec.next) {
        substream += rec.type == biff::RecBof;
        if (substream == 2 && biff::isCellRecord(rec.type) && biff::get16(rec.data, 0) == 1 && biff::get16(rec.data, 2) == 1) {
            ASSERT_TRUE(biff::recordAt(stream, rec.next, next));
            biff::put16(stream.data() + pos + 2, static_cast<unsigned>(next.next - pos - 4));
            break;
        }
    }
    file.setData(entry, stream);
    const QString path = folder.file(QStringLiteral("office.xls"));
    ASSERT_TRUE(wbfixture::writeAll(path, file.save()));
    try {
        merge(path, 2, 3);
        ADD_FAILURE() << "merged";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.message().endsWith(
            reason::damagedSheet(QStringLiteral("Data"), u("บรรทัดที่ 2 ช่อง B2 ถูกเก็บไว้ในแบบที่อ่านไม่ได้"))))
            << e.message().toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("office*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("office.xls")});
}

TEST_F(WorkbookMergeTest, AFailureHalfWayWritesNothing)
{
    const QString path = officeXlsx();
    const QByteArray source = bytesOf(path);
    int steps = 0;
    BatchProgress failing;
    failing.step = [&steps] {
        if (++steps == 2)
            throw std::runtime_error("stopped");
    };
    EXPECT_THROW(merge(path, 2, 4, failing), std::runtime_error);
    EXPECT_EQ(bytesOf(path), source);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("office*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("office.xlsx")});
}

// The merged workbook is read by colleagues on a shared folder: it gets the
// mode every other file the program writes gets, never one for its owner alone.
TEST_F(WorkbookMergeTest, BothResultsHaveTheModeOfTheProgramsOtherFiles)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString other = folder.file(QStringLiteral("other.txt"));
    workbook::SaveFileAtomically(other, QByteArrayLiteral("x"));
    const QFileDevice::Permissions usual = QFileInfo(other).permissions();
    const auto mode = [](const QString &path) -> unsigned {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777u) : 07777u;
    };
    const unsigned expected = 0666u & ~static_cast<unsigned>(mask);
    EXPECT_EQ(mode(other), expected);

    const QString xlsx = folder.file(QStringLiteral("office_2.xlsx"));
    QFile::remove(xlsx);
    EXPECT_EQ(merge(officeXlsx(), 2, 4).written, xlsx);
    EXPECT_EQ(mode(xlsx), expected);
    EXPECT_EQ(QFileInfo(xlsx).permissions(), usual);

    const QString path = folder.file(QStringLiteral("office.xls"));
    python(QStringLiteral("import sys, xlwt\n"
                          "wb = xlwt.Workbook(encoding='utf-8')\n"
                          "wb.add_sheet('Data').write(1, 0, '3100500123456')\n"
                          "wb.save(sys.argv[1])\n"),
           {path});
    const QString xls = folder.file(QStringLiteral("office_2.xls"));
    QFile::remove(xls);
    EXPECT_EQ(merge(path, 2, 2, {}, [](const QString &) { return true; }).written, xls);
    EXPECT_EQ(mode(xls), expected);
}

} // namespace
