// The custom Excel export of the 20,000-person bench office with 30 items to
// .xls, and the merge of 30 items into an .xlsx and into an .xls of 20,000
// rows, each as its
// window's button runs it, against walking the same TB_SALARY rows with the
// pay calculation; and the .xlsx merge again into a sheet that also holds 100
// array formulas over whole columns right of the columns written, against the
// merge into the sheet without them.
//
// Each side is a process of its own, with the whole office in the person list
// (for the export) and the workbook open (for the merge) before the button;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/excel_export_bench   (prints each side and the ratios; targets: export at most 2, each merge at most 3,
// the merge beside the arrays at most 1.2 of the plain one)

#include "dataexchange/CustomExport.h"
#include "dataexchange/MergePairing.h"
#include "dataexchange/WorkbookMerge.h"
#include "foundation/DatUnt.h"
#include "foundation/MergeFields.h"
#include "foundation/db/Statement.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include "OfficeSides.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace {

constexpr int Rounds = 3;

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

// A copy of the workbook whose first row also holds 100 array formulas, each
// over its whole column, in the columns AO to EJ, right of those the merge writes.
void addWholeColumnArrays(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
    zip_t *zip = zip_open(QFile::encodeName(to).constData(), 0, nullptr);
    const char *const part = "xl/worksheets/sheet1.xml";
    zip_stat_t st;
    zip_file_t *file = zip && zip_stat(zip, part, 0, &st) == 0 ? zip_fopen(zip, part, 0) : nullptr;
    if (!file)
        qFatal("no sheet in %s", qPrintable(to));
    QByteArray sheet(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    zip_fread(file, sheet.data(), st.size);
    zip_fclose(file);
    QByteArray arrays;
    for (int column = 41; column <= 140; ++column) {
        const QByteArray letters = ColumnLetters(column).toLatin1();
        arrays += "<c r=\"" + letters + "1\"><f t=\"array\" ref=\"" + letters + "1:" + letters + "1048576\">ROW(" + letters
            + "1:" + letters + "1048576)</f></c>";
    }
    const qsizetype firstRowEnd = sheet.indexOf("</row>");
    sheet.insert(firstRowEnd, arrays);
    sheet.replace(" spans=\"1:1\"", "");
    zip_source_t *source = zip_source_buffer(zip, sheet.constData(), static_cast<zip_uint64_t>(sheet.size()), 0);
    if (firstRowEnd < 0 || zip_file_replace(zip, static_cast<zip_uint64_t>(zip_name_locate(zip, part, 0)), source, 0) != 0
        || zip_close(zip) != 0)
        qFatal("arrays not added to %s", qPrintable(to));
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
}

// The workbook each merge side writes into.
QString mergedWorkbook(TDatFrm &data, const QString &side)
{
    if (side == QLatin1String("mergearrays"))
        return fileBeside(data, "arrays.xlsx");
    return fileBeside(data, side == QLatin1String("mergexls") ? "office.xls" : "office.xlsx");
}

bool isMerge(const QString &side)
{
    return side == QLatin1String("merge") || side == QLatin1String("mergexls") || side == QLatin1String("mergearrays");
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
    const MergeLayout layout{mergedWorkbook(data, name), 1, 2, g_persons + 1};
    const MergeOutcome outcome =
        MergeIntoWorkbook(data, *g_excel, layout, pairingLines(), [](const QString &) { return true; });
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
                 {"mergearrays", "merge of 30 items into the .xlsx rows beside 100 whole-column arrays"}};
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
                  {"mergearrays", "mergearrays", "merge", 1.2}};
    return officesides::runSides(argc, argv, run);
}
