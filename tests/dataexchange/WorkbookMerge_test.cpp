#include "dataexchange/MergePairing.h"
#include "dataexchange/WorkbookMerge.h"

#include "ExcelSendTestSupport.h"

#include <QDir>
#include <QFileInfo>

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

    QStringList lines()
    {
        return {PairingLine(u("ชื่อ นามสกุล  :#2:"), 0, SheetColumnLine(2)),
                PairingLine(u("คงเหลือโอนเข้าบัญชี  :#16:"), 0, SheetColumnLine(3)),
                PairingLine(u("เลขประชาชน  :#10:"), 0, SheetColumnLine(4)),
                PairingLine(u("เลขสมาชิกสหการณ์  :#26:"), 0, SheetColumnLine(5)),
                PairingLine(u("อัตราเงินเดือน  :#7:"), 0, SheetColumnLine(10))};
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
    EXPECT_FALSE(outcome.valuesOnly);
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
    has("widths 25.0 12.0 15.0 12.0");

    // The person list kept its statement and its person.
    EXPECT_EQ(module->SalTbl.sql(), QStringLiteral("select * from TB_SALARY order by ID"));
    EXPECT_EQ(module->SalTbl.recNo(), 2);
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

TEST_F(WorkbookMergeTest, XlsIsWrittenAgainFromItsValuesAndAnExistingResultIsAskedFor)
{
    const QString path = folder.file(QStringLiteral("office.xls"));
    python(QStringLiteral("import sys, xlwt\n"
                          "wb = xlwt.Workbook(encoding='utf-8')\n"
                          "ws = wb.add_sheet('Data')\n"
                          "ws.write(0, 0, 'รายชื่อ')\n"
                          "ws.write(1, 0, '3100500123456')\n"
                          "ws.write(1, 5, 77.5)\n"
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
    EXPECT_TRUE(outcome.valuesOnly);
    EXPECT_TRUE(MergeDoneText(outcome).endsWith(
        u("\n(แฟ้ม .xls ถูกเขียนใหม่จากค่าข้อมูล รูปแบบ สูตร และวัตถุอื่นในแฟ้มเดิมไม่ได้ถูกนำมาด้วย)")));
    EXPECT_EQ(bytesOf(path), source);
    const QString out = python(QStringLiteral("import sys, xlrd\n"
                                              "b = xlrd.open_workbook(sys.argv[1])\n"
                                              "s = b.sheet_by_name('Data')\n"
                                              "print(b.sheet_names(), s.cell_value(0, 0), s.cell_value(1, 0), s.cell_value(1, 5),\n"
                                              "      s.cell_value(0, 1), s.cell_value(1, 1), s.cell_value(1, 2), s.cell_value(1, 3))\n"),
                               {written});
    EXPECT_EQ(out, u("['Data', 'Other'] รายชื่อ 3100500123456 77.5 ชื่อ นามสกุล สมชาย ใจดี -1234.0 3100500123456"));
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

} // namespace
