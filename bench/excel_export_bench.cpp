// The custom Excel export of the 20,000-person bench office with 30 items to
// .xls, and the merge of 30 items into an .xlsx and into an .xls of 20,000
// rows, each as its
// window's button runs it, against walking the same TB_SALARY rows with the
// pay calculation.
//
// Each side is a process of its own, with the whole office in the person list
// (for the export) and the workbook open (for the merge) before the button;
// the first run and the median of the rounds are printed, wall and processor
// time, with the peak memory.
//
// Run: build/bench/excel_export_bench   (prints each side and the ratios; targets: export at most 2, each merge at most 3)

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
#include <QFileInfo>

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
}

// The workbook each merge side writes into.
QString mergedWorkbook(TDatFrm &data, const QString &side)
{
    return fileBeside(data, side == QLatin1String("mergexls") ? "office.xls" : "office.xlsx");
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
    if (name != QLatin1String("merge") && name != QLatin1String("mergexls"))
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
                 {"mergexls", "merge of 30 items into the .xls rows"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.prepare = buildWorkbook;
    run.setUp = [](const QString &name, TDatFrm &data) {
        if (name == QLatin1String("export"))
            officesides::showPersons(data, AllPersons);
        if (name == QLatin1String("merge") || name == QLatin1String("mergexls"))
            openWorkbook(data, name);
    };
    run.ratios = {{"export", "export", "walk", 2}, {"merge", "merge", "walk", 3}, {"mergexls", "mergexls", "walk", 3}};
    return officesides::runSides(argc, argv, run);
}
