/*
 * Turns the payable persons and the chosen loan items into a comma-separated file. MakeLoanTxt
 * asks its questions in a fixed order, each able to end the command, then opens the persons and
 * hands them to BuildLoanTxt, which walks them once and reads each citizen ID through
 * LoanCitizenId. A refusal travels back beside the rows, and the document is saved only when there
 * is none.
 */
#include "banking/LoanTxt.h"

#include "banking/DirectPayAmounts.h"
#include "banking/DirectPayIds.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPayText.h"
#include "registers/PersonOrder.h"
#include "foundation/DatUnt.h"
#include "foundation/FieldText.h"
#include "foundation/StrUtil.h"

QString LoanCitizenId(const QString &pid, const QString &name, std::optional<QString> &refusal, const QString &file)
{
    const StoredCitizenId id = ReadStoredCitizenId(pid, name, file);
    // Set only on failure and not cleared otherwise, so the caller must pass in an empty refusal
    // and test it after the call.
    if (id.refusal)
        refusal = id.refusal;
    return id.read.text;
}

LoanTxtRows BuildLoanTxt(db::Dataset &persons, TConfig &config, const QList<LoanItem> &items,
                         const std::function<void()> &step)
{
    workbook::CsvDocument::Options options;
    options.encoding = workbook::CsvDocument::Encoding::Ansi;
    options.quoteOuterBlanks = true;
    LoanTxtRows rows{workbook::CsvDocument(options), std::nullopt};
    workbook::CsvDocument &document = rows.document;
    QList<int> numbers;
    // Kept in the order of items, so that index i means the same loan in items and in amounts.
    for (const LoanItem &item : items)
        numbers << item.number;
    const DirectPayAmounts amounts(persons, config, numbers);
    const db::Field &pid = persons.field(QStringLiteral("PID"));
    const db::Field &fullName = persons.field(QStringLiteral("FullName"));
    const db::Field &name = persons.field(QStringLiteral("NAME"));
    int row = -1;
    for (persons.first(); !persons.eof(); persons.next()) {
        // Called for skipped persons too, since the progress is sized by the count of all records.
        if (step)
            step();
        if (!TDatFrm::IsPayable(persons))
            continue;
        const QString id =
            LoanCitizenId(pid.asString(), name.asString(), rows.refusal, QStringLiteral("LOAN.TXT"));
        if (rows.refusal)
            return rows;
        const QString rebuilt = RebuiltName(FieldText(fullName.asString()));
        // Starting at a full row makes the first item open one. With 12 items the first row takes
        // items 0 to 9, and item 10 opens a second that repeats the ID and name; without items no
        // row is written.
        int pair = LoanPairsPerRow;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (pair == LoanPairsPerRow) {
                ++row;
                document.setCell(0, row, id);
                document.setCell(1, row, rebuilt);
                pair = 0;
            }
            // Pair 0 fills columns 2 and 3, pair 9 columns 20 and 21.
            document.setCell(2 + 2 * pair, row, items.at(i).code);
            document.setCell(3 + 2 * pair, row, LoanAmountText(amounts.amount(i)));
            ++pair;
        }
        for (; pair < LoanPairsPerRow; ++pair) {
            document.setCell(2 + 2 * pair, row, QStringLiteral("0"));
            document.setCell(3 + 2 * pair, row, QStringLiteral("0"));
        }
    }
    return rows;
}

void MakeLoanTxt(TDatFrm &dm, const ReportScope &scope, const QString &staffTypeText, const QList<LoanItem> &items,
                 DirectPayPrompts &prompts)
{
    if (items.isEmpty()) {
        prompts.showError(QStringLiteral("ยังไม่ได้กำหนดรายการหนี้ที่ต้องการส่งออก"));
        return;
    }
    if (const QString refusal = DirectPayIdRefusal(dm, scope, QStringLiteral("LOAN.TXT")); !refusal.isEmpty()) {
        prompts.showError(refusal);
        return;
    }
    if (!prompts.confirm(QStringLiteral("ยืนยันจะส่งข้อมูลหนี้รายเดือนของ \"") + staffTypeText
                         + QStringLiteral("\" ใช่หรือไม่ ?")))
        return;
    const QString path = prompts.saveFileName(
        {QStringLiteral(".TXT"), QStringLiteral("Text File (*.txt)|*.txt|All File (*.*)|*.*"), QStringLiteral("LOAN.TXT")});
    if (path.isEmpty())
        return;
    prompts.checkThaiLocale();
    int order = 0;
    if (!SelectPersonOrder(prompts, order))
        return;
    LoanTxtRows rows;
    {
        db::Dataset persons(&dm.ZConnect);
        OpenScopePersons(dm, persons, scope, order);
        const auto progress = prompts.progress(QStringLiteral("ข้อมูลหนี้รายเดือน"), persons.recordCount());
        rows = BuildLoanTxt(persons, dm.Config(), items, [&progress] { progress->step(); });
    }
    // The persons were read afresh after the dialogs, so a refusal is still possible here in spite
    // of the earlier check.
    if (rows.refusal) {
        prompts.showError(*rows.refusal);
        return;
    }
    rows.document.save(path);
    prompts.showInfo(QStringLiteral("สร้างไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}
