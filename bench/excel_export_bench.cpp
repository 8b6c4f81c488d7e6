// The custom Excel export of the 20,000-person bench office with 30 items to
// .xls, and the merge of 30 items into an .xlsx and into an .xls of 20,000
// rows, each as its
// window's button runs it, against walking the same TB_SALARY rows with the
// pay calculation; and the .xlsx merge again into a sheet that also holds 100
// array formulas over whole columns right of the columns written, against the
// merge into the sheet without them; and the same merge into a book that also
// holds a sheet of 300,000 rows of formulas reading that sheet alone (copied
// as it is stored), into one whose such sheet also holds a total over a
// written column (written again without that total's result; no target), and
// into a sheet whose persons' rows also hold 50,000 two-row arrays and 20,000
// one-row arrays over two columns, in columns the merge writes: each against
// the plain merge, time and peak memory; the last also against the merge into
// the same cells holding their values alone (side `mergecells`), which
// tells what the arrays cost from what a sheet of that many cells does.  And
// the .xls merge again into rows whose written columns hold formulas (one
// shared down column B from its first cell, one of its own in each cell of
// C), and into rows holding 30,000 two-row arrays in written columns, each
// against the plain .xls merge.
//
// Each side is a process of its own, with the whole office in the person list
// (for the export) and the workbook open (for the merge) before the button;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory; a merge also notes the memory it took beyond
// what its process held before the button (the workbook open in TExcel,
// which holds every sheet of it).
//
// Run: build/bench/excel_export_bench   (prints each side and the ratios; targets: export at most 2, each merge at most 3,
// the merge beside the arrays at most 1.2 of the plain one, beside the large sheet and the small arrays at most 1.5
// in time and in peak memory; the .xls merges over formulas and over arrays at most 2 of the plain .xls merge)

#include "dataexchange/CustomExport.h"
#include "dataexchange/MergePairing.h"
#include "dataexchange/WorkbookMerge.h"
#include "foundation/DatUnt.h"
#include "foundation/MergeFields.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include "OfficeSides.h"
#include "XlsFormulaRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

const int Rounds = benchsupport::roundsOf(3);
// The rows of the large sheet beside the merged one.
const int LargeRows = benchsupport::sized(300000);

const QString AllPersons = QStringLiteral("select * from TB_SALARY order by ID");

// In the side's process: the workbook the merge writes into, open.
std::unique_ptr<TExcel> g_excel;
int g_persons = 0;

// 30 items from the start of the catalogue, past-month columns included.
QStringList pairingLines()
{
    return PairEveryItem(MergeFieldCatalogue()).lines.mid(0, 30);
}

QString fileBeside(TDatFrm &data, const char *name)
{
    return QFileInfo(data.ZConnect.path()).dir().filePath(QLatin1String(name));
}

// The parts of an .xlsx package, read whole.
std::map<std::string, QByteArray> partsOf(const QString &path)
{
    std::map<std::string, QByteArray> parts;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!zip)
        qFatal("cannot open %s", qPrintable(path));
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_file_t *file = zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) == 0
                               ? zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)
                               : nullptr;
        if (!file)
            qFatal("cannot read %s", qPrintable(path));
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        parts.emplace(st.name, std::move(bytes));
    }
    zip_discard(zip);
    return parts;
}

// A copy of the package with its parts changed or added as `change` does.
void copyChanged(const QString &from, const QString &to,
                 const std::function<void(std::map<std::string, QByteArray> &)> &change)
{
    std::map<std::string, QByteArray> parts = partsOf(from);
    change(parts);
    QFile::remove(to);
    zip_t *zip = zip_open(QFile::encodeName(to).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    bool ok = zip != nullptr;
    for (const auto &[name, bytes] : parts) {
        zip_source_t *source =
            ok ? zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0) : nullptr;
        ok = source && zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) >= 0;
    }
    if (!ok || zip_close(zip) != 0)
        qFatal("cannot write %s", qPrintable(to));
}

QByteArray &sheetOf(std::map<std::string, QByteArray> &parts)
{
    const auto sheet = parts.find("xl/worksheets/sheet1.xml");
    if (sheet == parts.end() || sheet->second.indexOf("</sheetData>") < 0)
        qFatal("no sheet in the office's workbook");
    return sheet->second;
}

QByteArray number(long long n)
{
    return QByteArray::number(n);
}

// A copy of the workbook whose first row also holds 100 array formulas, each
// over its whole column, in the columns AO to EJ, right of those the merge writes.
void addWholeColumnArrays(const QString &from, const QString &to)
{
    copyChanged(from, to, [](std::map<std::string, QByteArray> &parts) {
        QByteArray &sheet = sheetOf(parts);
        QByteArray arrays;
        for (int column = 41; column <= 140; ++column) {
            const QByteArray letters = ColumnLetters(column).toLatin1();
            arrays += "<c r=\"" + letters + "1\"><f t=\"array\" ref=\"" + letters + "1:" + letters + "1048576\">ROW("
                + letters + "1:" + letters + "1048576)</f></c>";
        }
        sheet.insert(sheet.indexOf("</row>"), arrays);
        sheet.replace(" spans=\"1:1\"", "");
    });
}

// A copy of the workbook with a second sheet "Figures" of 300,000 rows: a
// number, a formula over it and a shared formula over that, each with its
// last result, and a text holding a carriage return every thousandth row;
// with `total`, above them a total over a column the merge writes, so that
// the sheet is written again with that total's result dropped.
void addLargeSheet(const QString &from, const QString &to, bool total)
{
    copyChanged(from, to, [total](std::map<std::string, QByteArray> &parts) {
        QByteArray sheet;
        sheet.reserve(48 << 20);
        sheet += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                 "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        if (total)
            sheet += "<row r=\"1\"><c r=\"A1\"><f>SUM(Data!C2:C20001)</f><v>0</v></c></row>";
        for (long long r = 2; r <= LargeRows + 1; ++r) {
            const QByteArray n = number(r);
            sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><f>A" + n
                + "*2</f><v>" + number(2 * r) + "</v></c><c r=\"C" + n + "\">";
            sheet += r == 2 ? "<f t=\"shared\" ref=\"C2:C" + number(LargeRows + 1) + "\" si=\"0\">B2+1</f>"
                            : QByteArray("<f t=\"shared\" si=\"0\"/>");
            sheet += "<v>" + number(2 * r + 1) + "</v></c>";
            if (r % 1000 == 0)
                sheet += "<c r=\"D" + n + "\" t=\"inlineStr\"><is><t>line&#13;" + n + "</t></is></c>";
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        parts["xl/worksheets/sheet2.xml"] = sheet;
        QByteArray &book = parts["xl/workbook.xml"];
        book.replace("</sheets>", "<sheet name=\"Figures\" sheetId=\"2\" r:id=\"rIdFigures\"/></sheets>");
        parts["xl/_rels/workbook.xml.rels"].replace(
            "</Relationships>",
            "<Relationship Id=\"rIdFigures\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet2.xml\"/></Relationships>");
        parts["[Content_Types].xml"].replace(
            "</Types>", "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>");
    });
}

// A copy of the workbook whose persons' rows also hold 50,000 two-row arrays
// in the columns B to E and G, 10,000 down each, and 20,000 one-row arrays
// over H:I, one a row: columns the merge writes on every row, each array
// whole; without `arrays`, the same cells holding their values alone.
void addSmallArrays(const QString &from, const QString &to, bool arrays)
{
    copyChanged(from, to, [arrays](std::map<std::string, QByteArray> &parts) {
        QByteArray &sheet = sheetOf(parts);
        QByteArray out;
        out.reserve(sheet.size() * 8);
        qsizetype at = 0;
        for (;;) {
            const qsizetype close = sheet.indexOf("</row>", at);
            if (close < 0)
                break;
            const qsizetype open = sheet.lastIndexOf("<row r=\"", close);
            const long long r = sheet.mid(open + 8, sheet.indexOf('"', open + 8) - open - 8).toLongLong();
            out += sheet.mid(at, close - at);
            if (r >= 2) {
                const QByteArray n = number(r);
                const bool first = arrays && r % 2 == 0; // of a two-row array
                for (const char *column : {"B", "C", "D", "E", "G"}) {
                    const QByteArray c = column;
                    out += "<c r=\"" + c + n + "\">";
                    if (first)
                        out += "<f t=\"array\" ref=\"" + c + n + ":" + c + number(r + 1) + "\">ROW(" + c + n + ":" + c
                            + number(r + 1) + ")</f>";
                    out += "<v>" + n + "</v></c>";
                }
                out += "<c r=\"H" + n + "\">"
                    + (arrays ? "<f t=\"array\" ref=\"H" + n + ":I" + n + "\">{1,2}</f>" : QByteArray())
                    + "<v>1</v></c><c r=\"I" + n + "\"><v>2</v></c>";
            }
            out += "</row>";
            at = close + 6;
        }
        out += sheet.mid(at);
        out.replace(" spans=\"1:1\"", "");
        sheet = out;
    });
}

// A copy of the .xls whose persons' rows (from row 2 to lastRow, counted
// from 0) also hold formulas in two columns the merge writes on every row:
// ROW()*2 shared down column B from its first cell, as a spreadsheet program
// stores a formula filled down, and ROW() in a formula of its own in each
// cell of C; each with its last result.
void addXlsFormulas(const QString &from, const QString &to, int lastRow)
{
    using namespace xlsrecords;
    addToRows(from, to, 3, [lastRow](int row) {
        if (row < 1)
            return QByteArray();
        QByteArray records = formulaCell(row, 1, 2.0 * (row + 1), formulaOf(1, 1), true);
        if (row == 1)
            records += rangeRecord(false, 1, lastRow, 1, 1, rowTimes(2));
        return records + formulaCell(row, 2, row + 1, rowTimes(1));
    });
}

// A copy of the .xls whose persons' rows also hold two-row array formulas
// {=ROW(A2:A3)} in the columns B to D, a column the merge writes on every
// row: 10,000 down each for 20,000 persons, each array whole.
void addXlsArrays(const QString &from, const QString &to, int lastRow)
{
    using namespace xlsrecords;
    addToRows(from, to, 4, [lastRow](int row) {
        QByteArray records;
        for (int column = 1; row >= 1 && column <= 3; ++column) {
            if (row % 2 == 0) // the array's second row
                records += formulaCell(row, column, row + 1, formulaOf(row - 1, column));
            else if (row < lastRow)
                records += formulaCell(row, column, row + 1, formulaOf(row, column))
                    + rangeRecord(true, row, row + 1, column, column, rowsOfArea(row, row + 1, 0));
        }
        return records;
    });
}

// The office's citizen IDs, one a row from row 2 in column A, under a heading.
void buildWorkbook(TDatFrm &data)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    workbook::Cell &heading = sheet.cellAt(0, 0);
    heading.type = workbook::CellType::Text;
    heading.text = QStringLiteral("เลขประชาชน");
    db::Statement s = data.ZConnect.query(QStringLiteral("select PID from TB_SALARY order by ID"));
    int row = 1;
    while (s.next()) {
        const std::string_view pid = s.textValue(0);
        workbook::Cell &c = sheet.cellAt(row++, 0);
        c.type = workbook::CellType::Text;
        c.text = QString::fromUtf8(pid.data(), static_cast<qsizetype>(pid.size()));
    }
    workbook::SaveXlsx(book, fileBeside(data, "office.xlsx"));
    workbook::SaveXls(book, fileBeside(data, "office.xls"));
    addWholeColumnArrays(fileBeside(data, "office.xlsx"), fileBeside(data, "arrays.xlsx"));
    addLargeSheet(fileBeside(data, "office.xlsx"), fileBeside(data, "large.xlsx"), false);
    addLargeSheet(fileBeside(data, "office.xlsx"), fileBeside(data, "largetotal.xlsx"), true);
    addSmallArrays(fileBeside(data, "office.xlsx"), fileBeside(data, "small.xlsx"), true);
    addSmallArrays(fileBeside(data, "office.xlsx"), fileBeside(data, "cells.xlsx"), false);
    addXlsFormulas(fileBeside(data, "office.xls"), fileBeside(data, "formulas.xls"), row - 1);
    addXlsArrays(fileBeside(data, "office.xls"), fileBeside(data, "arrays.xls"), row - 1);
}

// The workbook each merge side writes into.
QString mergedWorkbook(TDatFrm &data, const QString &side)
{
    if (side == QLatin1String("mergearrays"))
        return fileBeside(data, "arrays.xlsx");
    if (side == QLatin1String("mergelarge"))
        return fileBeside(data, "large.xlsx");
    if (side == QLatin1String("mergelargetotal"))
        return fileBeside(data, "largetotal.xlsx");
    if (side == QLatin1String("mergesmallarrays"))
        return fileBeside(data, "small.xlsx");
    if (side == QLatin1String("mergecells"))
        return fileBeside(data, "cells.xlsx");
    if (side == QLatin1String("mergexlsformulas"))
        return fileBeside(data, "formulas.xls");
    if (side == QLatin1String("mergexlsarrays"))
        return fileBeside(data, "arrays.xls");
    return fileBeside(data, side == QLatin1String("mergexls") ? "office.xls" : "office.xlsx");
}

bool isMerge(const QString &side)
{
    return side.startsWith(QLatin1String("merge"));
}

// In the merge side's process: the workbook open, as the window opens it before its button.
void openWorkbook(TDatFrm &data, const QString &side)
{
    g_persons = static_cast<int>(
        std::get<std::int64_t>(data.ZConnect.scalar(QStringLiteral("select count(*) from TB_SALARY"))));
    g_excel = std::make_unique<TExcel>();
    g_excel->Connect(false);
    g_excel->Open(mergedWorkbook(data, side));
    g_excel->SelectSheet(1);
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk")) {
        db::Dataset persons(&data.ZConnect);
        data.PreparePersonQuery(persons);
        return benchoffice::walkPersons(persons, AllPersons, {});
    }
    if (name == QLatin1String("export")) {
        WriteCustomExport(data, pairingLines(), true, fileBeside(data, "export.xls"));
        return 1;
    }
    if (!isMerge(name))
        return -1;
    const benchsupport::CommandMemory memory;
    const MergeLayout layout{mergedWorkbook(data, name), 1, 2, g_persons + 1};
    const MergeOutcome outcome =
        MergeIntoWorkbook(data, *g_excel, layout, pairingLines(), [](const QString &) { return true; });
    memory.note();
    benchsupport::sideNote(std::to_string(outcome.missLines.size() - 2) + " missed");
    return outcome.written.isEmpty() ? -1 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons with the pay calculation"},
                 {"export", "custom export of 30 items to .xls"},
                 {"merge", "merge of 30 items into the .xlsx rows"},
                 {"mergexls", "merge of 30 items into the .xls rows"},
                 {"mergearrays", "merge of 30 items into the .xlsx rows beside 100 whole-column arrays"},
                 {"mergelarge", "merge of 30 items into the .xlsx rows beside a sheet of 300,000 rows of formulas"},
                 {"mergelargetotal", "the same, that sheet also holding a total over a written column"},
                 {"mergesmallarrays", "merge of 30 items into the .xlsx rows holding 70,000 small arrays"},
                 {"mergecells", "the same, those rows holding the arrays' values alone"},
                 {"mergexlsformulas", "merge of 30 items into the .xls rows, two written columns holding formulas"},
                 {"mergexlsarrays", "merge of 30 items into the .xls rows holding 30,000 two-row arrays"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.prepare = buildWorkbook;
    run.setUp = [](const QString &name, TDatFrm &data) {
        if (name == QLatin1String("export"))
            officesides::showPersons(data, AllPersons);
        if (isMerge(name))
            openWorkbook(data, name);
    };
    run.ratios = {{"export", "export", "walk", 2},
                  {"merge", "merge", "walk", 3},
                  {"mergexls", "mergexls", "walk", 3},
                  {"mergearrays", "mergearrays", "merge", 1.2},
                  {"mergelarge", "mergelarge", "merge", 1.5, true},
                  {"mergelargetotal", "mergelargetotal", "merge", 0, true},
                  {"mergesmallarrays", "mergesmallarrays", "merge", 1.5, true},
                  {"mergesmallarrays", "mergesmallarrays", "mergecells", 1.5, true},
                  {"mergexlsformulas", "mergexlsformulas", "mergexls", 2, true},
                  {"mergexlsarrays", "mergexlsarrays", "mergexls", 2, true}};
    return officesides::runSides(argc, argv, run);
}
