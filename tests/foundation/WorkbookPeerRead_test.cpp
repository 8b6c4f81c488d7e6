// Workbooks that offices really have, read through TExcel.Open and compared cell by
// cell with what python3-xlrd (.xls) or openpyxl (.xlsx) reads from the same file.

#include "PythonTool.h"
#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/ThaiDate.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using testsupport::TempFolder;
using namespace workbook;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Both sides write one line per cell holding a value, row after row: the row, the
// column and the value (T text, N number as the bits of its double, D date or time to
// the second, B boolean, E error).  Each sheet starts with its name.
const char *CanonicalHelpers = R"PY(
import sys, struct, datetime
def esc(t):
    return t.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('\t', '\\t')
def num(v):
    return struct.pack('<d', float(v)).hex()
def stamp(y, mo, d, h, mi, s):
    if y == 0:
        return 'D%02d:%02d:%02d' % (h, mi, s)
    return 'D%04d-%02d-%02d %02d:%02d:%02d' % (y, mo, d, h, mi, s)
out = open(sys.argv[2], 'w', encoding='utf-8', newline='\n')
)PY";

// Runs after CanonicalHelpers, which supplies `esc`, `num`, `stamp` and the open output file.
// Blank cells and empty strings are left out, so the reader under test must not report an empty
// string as a text cell. xlrd gives errors as numeric codes, hence the table. For a serial below 1
// it returns year 0, which `stamp` turns into a time without a date.
const char *XlrdDump = R"PY(
import xlrd
errors = {0x00: '#NULL!', 0x07: '#DIV/0!', 0x0F: '#VALUE!', 0x17: '#REF!', 0x1D: '#NAME?', 0x24: '#NUM!', 0x2A: '#N/A'}
b = xlrd.open_workbook(sys.argv[1])
for s in b.sheets():
    out.write('sheet\t%s\n' % esc(s.name))
    for r in range(s.nrows):
        for c, (t, v) in enumerate(zip(s.row_types(r), s.row_values(r))):
            if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) or (t == xlrd.XL_CELL_TEXT and v == ''):
                continue
            if t == xlrd.XL_CELL_TEXT:
                text = 'T' + esc(v)
            elif t == xlrd.XL_CELL_NUMBER:
                text = 'N' + num(v)
            elif t == xlrd.XL_CELL_DATE:
                text = stamp(*xlrd.xldate_as_tuple(v, b.datemode))
            elif t == xlrd.XL_CELL_BOOLEAN:
                text = 'B%d' % v
            else:
                text = 'E' + errors.get(v, '#N/A')
            out.write('%d\t%d\t%s\n' % (r, c, text))
)PY";

// The order of the tests matters: a Python bool is also an int and would fall through to the
// number branch, and an error value is itself a str. Adding half a second before the fraction is
// dropped rounds a datetime to the nearest second. openpyxl counts rows and columns from 1, the
// dump from 0. Formulas would load as their text here, so a fixture for this dump should hold
// plain values.
const char *OpenpyxlDump = R"PY(
import openpyxl
b = openpyxl.load_workbook(sys.argv[1])
for s in b.worksheets:
    out.write('sheet\t%s\n' % esc(s.title))
    for row in s.iter_rows():
        for cell in row:
            v = cell.value
            if v is None or v == '':
                continue
            if isinstance(v, bool):
                text = 'B%d' % v
            elif cell.data_type == 'e':
                text = 'E' + v
            elif isinstance(v, str):
                text = 'T' + esc(v)
            elif isinstance(v, datetime.datetime):
                v = v + datetime.timedelta(microseconds=500000)
                text = stamp(v.year, v.month, v.day, v.hour, v.minute, v.second)
            elif isinstance(v, datetime.time):
                text = stamp(0, 0, 0, v.hour, v.minute, v.second + (1 if v.microsecond >= 500000 else 0))
            else:
                text = 'N' + num(v)
            out.write('%d\t%d\t%s\n' % (cell.row - 1, cell.column - 1, text))
)PY";

// Must give exactly what `esc` gives in the Python helpers. The backslash goes first; done last,
// it would double the backslashes the other replacements add. Escaping tabs and line breaks keeps
// each cell on one line with three tab-separated fields.
QString escaped(const QString &t)
{
    QString out = t;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\n', QStringLiteral("\\n"));
    out.replace(u'\r', QStringLiteral("\\r"));
    out.replace(u'\t', QStringLiteral("\\t"));
    return out;
}

// Renders a value as the peer scripts do, so that a plain string comparison decides. A new cell
// type or a changed format has to be matched in both Python dumps.
QString canonicalValue(const Cell &c)
{
    switch (c.type) {
    case CellType::Text:
        return u'T' + escaped(c.text);
    case CellType::Number: {
        // Comparing bits rather than decimal text makes the check exact. The bytes are put in
        // little-endian order to match '<d' in the script: 1500.25 is 0x4097710000000000 and
        // becomes N0000000000719740.
        quint64 bits;
        std::memcpy(&bits, &c.number, sizeof bits);
        bits = qToLittleEndian(bits);
        return u'N' + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&bits), sizeof bits).toHex());
    }
    case CellType::Date: {
        // Rounding to whole seconds first absorbs the error of the day fraction: 0.4375 gives
        // 37800, or 10:30:00. A present-day date is above 3.9 billion seconds, too large for a
        // 32-bit int.
        const qint64 seconds = std::llround(c.number * 86400);
        const QTime t = QTime(0, 0).addSecs(static_cast<int>(seconds % 86400));
        // Less than one day means a time alone, written without a date as `stamp` does for year 0.
        if (seconds < 86400)
            return u'D' + t.toString(QStringLiteral("HH:mm:ss"));
        // Serials count from 1899-12-30, so 45488 is 2024-07-15. There is no 1904 case here: the
        // reader has to deliver dates from such workbooks already moved to this base.
        const QDate d = QDate(1899, 12, 30).addDays(seconds / 86400);
        return u'D' + d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
    }
    case CellType::Boolean:
        return QStringLiteral("B%1").arg(c.number != 0 ? 1 : 0);
    case CellType::Error:
        return u'E' + c.text;
    case CellType::Empty:
        break;
    }
    // Reached for an empty cell, which expectSameCells filters out beforehand.
    return QString();
}

// Lines of the peer's dump against ours, one at a time: the first that differ.
void expectSameCells(const Workbook &book, const QString &peerDump)
{
    QFile peer(peerDump);
    ASSERT_TRUE(peer.open(QIODevice::ReadOnly));
    // `line` counts compared lines including sheet names, while `cells` counts only values.
    qint64 line = 0, cells = 0;
    int mismatches = 0;
    const auto compare = [&](const QString &ours) {
        ++line;
        // The script opens its output with newline='\n', so the line end is one character on any
        // platform and chopping one removes exactly that.
        const QString theirs = QString::fromUtf8(peer.readLine()).chopped(1);
        // Every difference is counted but only the first five are printed, because one missing
        // cell shifts all lines after it. Texts are cut to 80 characters, since a fixture cell may
        // hold 18,000.
        if (theirs != ours && ++mismatches <= 5)
            ADD_FAILURE() << "line " << line << ": peer \"" << theirs.left(80).toStdString() << "\", ours \""
                          << ours.left(80).toStdString() << "\"";
    };
    // The peer writes sheets in workbook order, then ascending rows and columns. rows() and the
    // cells within a row must come in that same order, or equal contents would be reported as
    // differences.
    for (int s = 0; s < book.sheetCount(); ++s) {
        const Sheet &sheet = book.sheet(s);
        compare(QStringLiteral("sheet\t") + escaped(sheet.name()));
        for (const auto &[row, rowCells] : sheet.rows())
            for (const Cell &c : rowCells)
                if (c.type != CellType::Empty) {
                    ++cells;
                    compare(QStringLiteral("%1\t%2\t").arg(row).arg(c.column) + canonicalValue(c));
                }
    }
    // Lines left over mean the peer found cells that the loop above never produced.
    EXPECT_TRUE(peer.atEnd()) << "the peer read more cells than the " << cells << " read here";
    EXPECT_EQ(mismatches, 0);
}

// Fills `path`; empty on success, otherwise why the fixture is skipped.
using Maker = std::function<std::string(const TempFolder &, const QString &path)>;

// A missing module is a reason to skip and is returned as text. A script that fails is an error
// instead: it is recorded with ADD_FAILURE and the result is still empty, so callers must look at
// the test's failure state as well.
std::string byPython(const char *script, const char *module, const QString &path)
{
    if (!pythonHas({QString::fromLatin1(module)}))
        return std::string(module) + " is not installed for /usr/bin/python3";
    const PythonResult r = runPython(QString::fromUtf8(script), {path});
    if (r.exitCode != 0)
        ADD_FAILURE() << r.err.toStdString();
    return {};
}

// One stray cell at IV65536 makes the used range every cell of the sheet.
const char *StrayCell = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet(u'ข้อมูล')
ws.write(0, 0, u'ชื่อ')
ws.write(1, 1, 1500.25)
ws.write(2, 0, 3100500123456)
ws.write(65535, 255, u'ท้าย')
wb.save(sys.argv[1])
)PY";

// Rich strings whose formatting runs land at the start of a CONTINUE record: xlwt
// moves a run that no longer fits into the next record.  The first text is lengthened
// until that happens to one of them: each try measures how far the characters of the
// rich strings end before a record's end and lengthens by about that much.
const char *XlwtRich = R"PY(
import sys, struct, xlwt
from xlwt.BIFFRecords import SharedStringTable
def gap_before_runs(sst):
    # 0 when some string's runs start a record, else the least room a full record
    # (8224 bytes) would have left after the characters of a rich string.
    parts, pos = [], 0
    while pos + 4 <= len(sst):
        t, n = struct.unpack_from('<HH', sst, pos)
        parts.append(sst[pos + 4:pos + 4 + n])
        pos += 4 + n
    k, data, p, gap = 0, parts[0], 8, 1 << 30
    for _ in range(struct.unpack_from('<I', data, 4)[0]):
        if p == len(data):
            k, p = k + 1, 0
            data = parts[k]
        n, fl = struct.unpack_from('<HB', data, p)
        p += 3
        runs = 0
        if fl & 8:
            runs = struct.unpack_from('<H', data, p)[0]
            p += 2
        left = n
        while True:
            w = 2 if fl & 1 else 1
            take = min(left, (len(data) - p) // w)
            p, left = p + take * w, left - take
            if not left:
                break
            k, p = k + 1, 1
            data = parts[k]
            fl = data[0]
        if runs:
            gap = min(gap, 0x2020 - p)
        for _ in range(runs):
            if p == len(data):
                return 0
            p += 4
    return gap
plain, rich = int(sys.argv[2]), int(sys.argv[3])
def texts(pad):
    for i in range(plain):
        yield u'ชื่อพนักงานลำดับที่ %d' % i + u'ก' * (pad if i == 0 else i % 13)
def rich_texts(pad):
    for i in range(rich):
        yield [u'ส่วนแรก %d ' % i + u'ข' * ((pad if plain == 0 and i == 0 else 0) + i % 29), (u'ตัวหนา', 6), u' ท้าย']
pad = 0
for _ in range(200):
    sst = SharedStringTable('utf-8')
    for t in texts(pad):
        sst.add_str(t)
    for parts in rich_texts(pad):
        # As xlwt's rows do: the first piece in the cell's own font has no run.
        sst.add_rt(tuple(p if isinstance(p, tuple) else (p, 0 if i else None) for i, p in enumerate(parts)))
    gap = gap_before_runs(sst.get_biff_record())
    if gap == 0:
        break
    pad += max(1, (gap - 2) // 2)
else:
    sys.exit('no layout put formatting runs at the start of a record')
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
bold = xlwt.easyfont('bold true')
for i, t in enumerate(texts(pad)):
    ws.write(i, 0, t)
for i, parts in enumerate(rich_texts(pad)):
    ws.write_rich_text(i, 1, [(p[0], bold) if isinstance(p, tuple) else p for p in parts])
biff, pos = wb.get_biff_data(), 0
while struct.unpack_from('<H', biff, pos)[0] != 0xFC:
    pos += 4 + struct.unpack_from('<H', biff, pos + 2)[0]
if gap_before_runs(biff[pos:]) != 0:
    sys.exit('the workbook laid its strings out differently')
wb.save(sys.argv[1])
)PY";

// 10,000 Thai characters take 20,000 bytes at two bytes each, more than the 8224 a record can
// hold, so the text runs on through CONTINUE records. The short text after it comes out right only
// if the reader ended the long one at the correct byte. The last text is mostly a test of length
// with two scripts in one string, 18,000 characters in all.
const char *LongThai = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
ws.write(0, 0, u'ก' * 10000)
ws.write(1, 0, u'หลังข้อความยาว')
ws.write(2, 0, u'ข' * 9000 + 'x' * 9000)
wb.save(sys.argv[1])
)PY";

// In the 1904 system serials count from 1904-01-01 and are 1462 lower, so 2024-07-15 is stored as
// 44026 instead of 45488. The time is only a fraction and must not be shifted, nor must the plain
// number in the last row.
const char *Xls1904 = R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
wb.dates_1904 = True
ws = wb.add_sheet('Sheet1')
ws.write(0, 0, datetime.time(10, 30), xlwt.easyxf(num_format_str='h:mm'))
ws.write(1, 0, datetime.datetime(2024, 7, 15, 8, 0), xlwt.easyxf(num_format_str='d/m/yyyy h:mm'))
ws.write(2, 0, datetime.date(2024, 7, 15), xlwt.easyxf(num_format_str='d/m/yyyy'))
ws.write(3, 0, 1500.25)
wb.save(sys.argv[1])
)PY";

// Holds the same four values in the same cells as the .xls script, so TimeOfA1904WorkbookIsATime
// can check both files with one set of expectations.
const char *Xlsx1904 = R"PY(
import sys, datetime, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
wb = openpyxl.Workbook()
wb.epoch = CALENDAR_MAC_1904
ws = wb.active
ws['A1'] = datetime.time(10, 30)
ws['A1'].number_format = 'h:mm'
ws['A2'] = datetime.datetime(2024, 7, 15, 8, 0)
ws['A2'].number_format = 'd/m/yyyy h:mm'
ws['A3'] = datetime.date(2024, 7, 15)
ws['A3'].number_format = 'd/m/yyyy'
ws['A4'] = 1500.25
wb.save(sys.argv[1])
)PY";

// `plain` texts are added to the string table before `rich` formatted ones, and the script pads
// the first text of all until some formatting runs begin a record. With a gap of 100 bytes it adds
// 49 Thai characters, or 98 bytes. If 200 tries are not enough, sys.exit with a message gives a
// nonzero exit code, which is recorded here as a failure. The folder parameter is unused.
std::string richByXlwt(const TempFolder &, const QString &path, int plain, int rich)
{
    if (!pythonHas({QStringLiteral("xlwt")}))
        return "xlwt is not installed for /usr/bin/python3";
    const PythonResult r = runPython(QString::fromUtf8(XlwtRich), {path, QString::number(plain), QString::number(rich)});
    if (r.exitCode != 0)
        ADD_FAILURE() << r.err.toStdString();
    return {};
}

// LibreOffice writes every partly bold cell as a rich string; where it is missing,
// xlwt writes as many.
std::string richByOffice(const TempFolder &folder, const QString &path)
{
    // The fallback has no plain texts, so the padding goes into the first of the 4000 rich ones.
    if (wbfixture::office().isEmpty())
        return richByXlwt(folder, path, 0, 4000);
    QString rows;
    // The tail grows from 0 to 36 characters and starts over, so the strings differ in length and
    // record ends fall at different places within them.
    for (int i = 0; i < 4000; ++i)
        rows += QStringLiteral("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>ชื่อ "
                               "<text:span text:style-name=\"T1\">ตัวหนา %1</text:span> ท้าย%2</text:p>"
                               "</table:table-cell></table:table-row>")
                    .arg(i)
                    .arg(QString(i % 37, u'ก'));
    // The style name T1 has to match the one used by the spans in the rows, or the text would not
    // be partly bold. The flat form keeps the whole document in one XML file, so no package has to
    // be built.
    const QString doc = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles><style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="ข้อมูล">%1</table:table></office:spreadsheet></office:body></office:document>)")
                              .arg(rows);
    const QString source = folder.file(QStringLiteral("rich.fods"));
    if (!wbfixture::writeAll(source, doc.toUtf8()))
        return "cannot write the LibreOffice source";
    const QString made = wbfixture::officeConvert(source, QStringLiteral("xls"), folder.path(), QStringLiteral("xls"));
    // A failed conversion counts as a test failure rather than a skip, because LibreOffice was
    // found. QFile::rename does not replace an existing file, so nothing may stand at `path` yet.
    if (made.isEmpty())
        ADD_FAILURE() << "LibreOffice did not convert the rich cells";
    else
        QFile::rename(made, path);
    return {};
}

// Seven sheets of 20,000 rows of 30 cells, as the program's multi-sheet export writes
// them: more cells than any one bound on declared ranges would let through.
std::string programExport(const TempFolder &, const QString &path)
{
    // 7 × 20,000 × 30 makes 4,200,000 cells, half of them text and half numbers.
    Workbook book;
    CellStyle money;
    money.numberFormat = QStringLiteral("###,###,###,##0.00");
    const auto moneyStyle = book.styleIndex(money);
    for (int s = 0; s < 7; ++s) {
        Sheet &sheet = book.addSheet(QStringLiteral("หน่วยงาน %1").arg(s + 1));
        for (int r = 0; r < 20000; ++r)
            for (int c = 0; c < 30; ++c) {
                Cell &cell = sheet.cellAt(r, c);
                if (c % 2 == 0) {
                    cell.type = CellType::Text;
                    // The sheet number is left out and the row repeats after 700, so 2,100,000
                    // text cells share 15 × 700 = 10,500 distinct strings.
                    cell.text = QStringLiteral("นาย ทดสอบ %1 แถว %2").arg(c).arg(r % 700);
                } else {
                    cell.type = CellType::Number;
                    // Adding the sheet index makes the same cell differ between sheets: row 0,
                    // column 1 is 1.25 on the first and 2.25 on the second. Mixed-up sheets would
                    // therefore show. A quarter is exact in binary, so the bit comparison is not
                    // disturbed by rounding.
                    cell.number = r * 3 + c + s + 0.25;
                    cell.style = moneyStyle;
                }
            }
    }
    // Here the program's own writer makes the file, so the comparison with xlrd covers writing as
    // well as reading.
    SaveXls(book, path);
    return {};
}

struct Fixture
{
    // Becomes the end of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char *name;
    // The ending also chooses the peer: a name ending in "x" is read with openpyxl, any other with
    // xlrd.
    const char *file;
    Maker make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fixture.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const Fixture &f, std::ostream *os)
{
    *os << f.name;
}

class ReadLikePeers : public ::testing::TestWithParam<Fixture>
{
};

TEST_P(ReadLikePeers, SameCellsAsThePeer)
{
    const Fixture &f = GetParam();
    const bool xlsx = QString::fromLatin1(f.file).endsWith(u"x");
    const char *module = xlsx ? "openpyxl" : "xlrd";
    // Checked before the fixture is made, since the larger ones take time and are useless without
    // the peer.
    if (!pythonHas({QString::fromLatin1(module)}))
        GTEST_SKIP() << module << " is not installed for /usr/bin/python3";
    TempFolder folder;
    const QString path = folder.file(QString::fromLatin1(f.file));
    const std::string skip = f.make(folder, path);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    // A maker that fails also returns an empty string, so only the recorded failure tells it from
    // success. Going on would compare an incomplete file.
    ASSERT_FALSE(HasFailure());

    const QString dump = folder.file(QStringLiteral("peer.txt"));
    // The helpers must come first: they define the functions and open the file named by the second
    // argument.
    const PythonResult r = runPython(QString::fromUtf8(CanonicalHelpers) + QString::fromUtf8(xlsx ? OpenpyxlDump : XlrdDump),
                                     {path, dump});
    // The script never closes its output itself; a normal exit of the interpreter flushes it, so
    // the dump is complete from here on.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    TExcel excel;
    excel.Connect(true);
    excel.Open(path);
    // The workbook is reached through `excel`, which has to stay alive during the comparison.
    expectSameCells(*excel.CurrentWorkbook(), dump);
}

// Each entry pairs a file name with its maker, and the lambdas fit helpers with other parameters
// to the Maker signature. XlwtPlainAndRich puts 2000 plain texts ahead of 20 rich ones, unlike the
// all-rich fallback of OfficeRichCells. The last argument names the tests after the fixtures
// instead of numbering them.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, ReadLikePeers,
    ::testing::Values(
        Fixture{"StrayCellAtIV65536", "stray.xls",
                [](const TempFolder &, const QString &p) { return byPython(StrayCell, "xlwt", p); }},
        Fixture{"SevenSheetsOfTheProgramsExport", "export.xls", programExport},
        Fixture{"XlwtPlainAndRich", "rich.xls",
                [](const TempFolder &f, const QString &p) { return richByXlwt(f, p, 2000, 20); }},
        Fixture{"OfficeRichCells", "office.xls", richByOffice},
        Fixture{"TenThousandThaiCharacters", "long.xls",
                [](const TempFolder &, const QString &p) { return byPython(LongThai, "xlwt", p); }},
        Fixture{"Xls1904TimeOnly", "mac.xls",
                [](const TempFolder &, const QString &p) { return byPython(Xls1904, "xlwt", p); }},
        Fixture{"Xlsx1904TimeOnly", "mac.xlsx",
                [](const TempFolder &, const QString &p) { return byPython(Xlsx1904, "openpyxl", p); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The time-only cell of a 1904 workbook reads as the time it shows.
TEST(ReadWorkbook, TimeOfA1904WorkbookIsATime)
{
    for (const auto &[script, module, file] :
         {std::tuple{Xls1904, "xlwt", "mac.xls"}, std::tuple{Xlsx1904, "openpyxl", "mac.xlsx"}}) {
        // A missing module leaves out only its own format; the other is still checked.
        if (!pythonHas({QString::fromLatin1(module)}))
            continue;
        TempFolder folder;
        const QString path = folder.file(QString::fromLatin1(file));
        ASSERT_TRUE(byPython(script, module, path).empty());
        TExcel excel;
        excel.Connect(true);
        excel.Open(path);
        // The column comes first and both count from 1, so (1, 2) is A2. If the 1462-day shift
        // were applied to 0.4375 as well, this cell would read as 10:30 on 1 January 1904. The
        // seconds appear although the cell's format is h:mm.
        EXPECT_EQ(excel.CellText(1, 1), u("10:30:00")) << file;
        // Read without the shift, serial 44026 would come out as 14 July 2020.
        EXPECT_EQ(excel.CellText(1, 2), u("15/7/2024 8:00:00")) << file;
        EXPECT_EQ(QDateOf(excel.CellDate(1, 3)), QDate(2024, 7, 15)) << file;
    }
}

// Returns only the last line of the error message, so a test can compare it with a reason alone,
// free of the path before it. If no WorkbookError is thrown the result is "opened", which makes a
// mismatch easy to read.
QString openFailure(const QByteArray &bytes, const char *name)
{
    TempFolder folder;
    const QString path = folder.file(QString::fromLatin1(name));
    // GoogleTest's ASSERT macros return without a value, so a function that returns a string has
    // to use EXPECT.
    EXPECT_TRUE(wbfixture::writeAll(path, bytes));
    TExcel excel;
    excel.Connect(true);
    try {
        excel.Open(path);
    } catch (const WorkbookError &e) {
        return e.message().section(u'\n', -1);
    }
    return QStringLiteral("opened");
}

TEST(ReadWorkbook, RunsNestedTensOfThousandsDeepAreRefused)
{
    const QByteArray nested = wbfixture::nestedRunsXlsx();
    // The package takes less than 65,536 bytes, so its length on disk gives no hint of the nesting
    // inside.
    EXPECT_LT(nested.size(), 64 * 1024);
    EXPECT_EQ(openFailure(nested, "nested.xlsx"), reason::damaged());
}

TEST(ReadWorkbook, PasswordProtectedWorkbookSaysSo)
{
    // Named .xlsx, as Excel names it, though it is no zip package.
    EXPECT_EQ(openFailure(wbfixture::encryptedContainer(), "protected.xlsx"), reason::encrypted());
    // The comparison above takes both sides from the same source, so this separately pins that the
    // text shown to the user contains the Thai word for password.
    EXPECT_TRUE(reason::encrypted().contains(u("รหัสผ่าน")));
}

} // namespace
