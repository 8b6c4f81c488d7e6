/*
 * Makes a file of one-off income, one record per payable person, as quoted text or as a workbook.
 * MakeRewardFile runs the checks and the save dialog, then passes a copy of the request with the
 * income code as read to BuildRewardRecords, whose plain string records feed RewardText or
 * RewardWorkbook. Both forms therefore hold their fields in the same order. A refusal ends the
 * command before anything is saved.
 */
#include "banking/RewardFile.h"

#include "banking/DirectPayIds.h"
#include "banking/DirectPayPrompts.h"
#include "foundation/db/Dataset.h"
#include "banking/DirectPayText.h"
#include "registers/PersonOrder.h"
#include "foundation/workbook/SheetCells.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/DatUnt.h"
#include "foundation/FieldText.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/TextCut.h"
#include "foundation/workbook/CsvDocument.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

#include <array>

namespace {

// One width per record field, in the order BuildRewardRecords appends them; a field added or moved
// there needs the same change here.
constexpr std::array<double, 12> ColumnWidths{12, 8, 14, 20, 50, 50, 90, 90, 20, 12, 12, 12};

const QString Reserved = QStringLiteral("00000000");
// How a refusal names the file.
const QString RewardFileName = QStringLiteral("เงินรางวัล");

} // namespace

int RewardIncomeColumn(const BonusRow &row)
{
    // The result picks a field from REC2 to REC11. A row numbered 12 gives 0, which MakeRewardFile
    // tests for before any records are built.
    const int n = ProgramTextInt(ItemCode(row[1]));
    return n >= 2 && n <= 11 ? n : 0;
}

RewardRecords BuildRewardRecords(db::Dataset &persons, const RewardRequest &request,
                                 const std::function<void()> &step)
{
    RewardRecords out;
    QList<QStringList> &records = out.records;
    if (!request.row)
        return out;
    const QString code = (*request.row)[2];
    // Column 5 reads REC5. Column 0 has to be ruled out by the caller, as it would ask for REC0.
    const db::Field &amount = persons.field(QStringLiteral("REC") + QString::number(RewardIncomeColumn(*request.row)));
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &title = persons.field(QStringLiteral("SUR"));
    const db::Field &name = persons.field(QStringLiteral("NAME"));
    const QString month = IntToStrZero(request.month, 2);
    const QString year = QString::number(request.year);
    const QString department = LeftCharacters(request.departmentUnit, 80);
    const QString division = LeftCharacters(request.divisionUnit, 80);
    for (persons.first(); !persons.eof(); persons.next()) {
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        const Currency paid = amount.asCurrency();
        // Tested ahead of the citizen ID, so a person left out for having no amount cannot refuse
        // the file. With the option off, zero and negative amounts are not skipped.
        if (request.onlyWithAmount && paid <= Currency())
            continue;
        const StoredCitizenId id = ReadStoredCitizenId(pid.asString(), name.asString(), RewardFileName);
        if (id.refusal) {
            // The records gathered so far stay in the result, so a caller must test refusal before
            // using them.
            out.refusal = id.refusal;
            return out;
        }
        const NameParts parts = SplitName(FieldText(name.asString()).trimmed());
        records.append({year, month, id.read.text,
                        LeftCharacters(title.asString(), 50), LeftCharacters(parts.first, 30),
                        LeftCharacters(parts.last, 40), department, division, code, SatangText(paid), Reserved,
                        Reserved});
    }
    return out;
}

QByteArray RewardText(const QList<QStringList> &records)
{
    workbook::CsvDocument::Options options;
    options.quote = u'\'';
    options.quoteOuterBlanks = true;
    workbook::CsvDocument document(options);
    for (int r = 0; r < records.size(); ++r)
        for (int c = 0; c < records.at(r).size(); ++c)
            document.setCell(c, r, FieldText(records.at(r).at(c)));
    return document.toBytes();
}

workbook::Workbook RewardWorkbook(const QList<QStringList> &records)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูล"));
    for (int c = 0; c < static_cast<int>(ColumnWidths.size()); ++c)
        sheet.setColumnWidth(c, ColumnWidths[static_cast<std::size_t>(c)]);
    // Text cells keep the leading zeros of values such as month "03".
    const std::uint32_t text = sheetcell::CommonStyles(book).text;
    for (int r = 0; r < records.size(); ++r)
        for (int c = 0; c < records.at(r).size(); ++c)
            sheetcell::Text(sheet, r, c, records.at(r).at(c), text);
    return book;
}

void MakeRewardFile(TDatFrm &dm, const ReportScope &scope, const RewardRequest &request, DirectPayPrompts &prompts)
{
    if (!request.row) {
        prompts.showError(QStringLiteral("ยังไม่ได้เลือกประเภทรายได้ที่ต้องการสร้างไฟล์"));
        return;
    }
    const int column = RewardIncomeColumn(*request.row);
    // The same test as the skip in BuildRewardRecords, so the check up front looks at just the
    // persons the file would carry.
    const CarriedPersons paid = [column](db::Dataset &persons, TConfig &) -> std::function<bool()> {
        const db::Field &amount = persons.field(QStringLiteral("REC") + QString::number(column));
        return [&amount] { return amount.asCurrency() > Currency(); };
    };
    // With column 0 the amount test is left out, since it would look up REC0; such a row is turned
    // away after the save dialog.
    if (const QString refusal = DirectPayIdRefusal(dm, scope, RewardFileName,
                                                   request.onlyWithAmount && column > 0 ? paid : CarriedPersons());
        !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    // Month 3 of 2567 suggests the name "B032567".
    const DirectPayPrompts::SaveChoice choice = prompts.saveFileChoice(
        {QStringLiteral(".txt"),
         QStringLiteral("Text File(s). (*.txt)|*.txt|MS Excel(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"),
         QLatin1Char('B') + IntToStrZero(request.month, 2) + QString::number(request.year)});
    if (choice.path.isEmpty())
        return;
    if ((*request.row)[2].isEmpty() || RewardIncomeColumn(*request.row) == 0) {
        prompts.showError(QStringLiteral("การกำหนดข้อมูลสำหรับการสร้างไฟล์ตามที่เลือกยังไม่ครบถ้วน"));
        return;
    }
    // Every line carries the row's income code as read, whatever an older
    // program kept in the settings.
    RewardRequest read = request;
    const TypedValue code = ReadCodeText((*request.row)[2], DirectPayCodeRule(QStringLiteral("รหัสรายได้")));
    if (!code.taken()) {
        prompts.showError(QStringLiteral("รายได้ \"") + (*request.row)[0] + QStringLiteral("\" ") + code.problem
                          + QStringLiteral(" ไม่สามารถสร้างไฟล์ได้ กรุณาแก้ไขรหัสรายได้ก่อน"));
        return;
    }
    (*read.row)[2] = code.text;
    // Declared outside the block so that the records outlive the dataset and the progress display,
    // which both end before a message or a save.
    RewardRecords built;
    {
        db::Dataset persons(&dm.ZConnect);
        OpenScopePersons(dm, persons, ReportFilterStatement(scope));
        const auto progress = prompts.progress((*request.row)[0], persons.recordCount());
        built = BuildRewardRecords(persons, read, [&progress] { progress->step(); });
    }
    if (built.refusal) {
        prompts.showError(*built.refusal);
        return;
    }
    // Filter 0 is the text form; every other choice writes a workbook, whatever extension the path
    // has.
    if (choice.filter == 0)
        workbook::SaveFileAtomically(choice.path, RewardText(built.records));
    else
        workbook::SaveXls(RewardWorkbook(built.records), choice.path);
}
