/*
 * Writes the tax records of many payees to a text file or a workbook, from either staff records or
 * withholding rows. Each of the four writers has recordsOf turn the dataset into Pnd1Record
 * values, then passes them to saveText or saveWorkbook, which drop the payees that cannot be sent
 * and list them in the outcome. The two writers for staff records first check the office's own tax
 * number and stop before reading a row if it is refused. The unread-code functions are a separate
 * pass that reports bad stored codes and writes nothing.
 */
#include "taxdocs/Pnd1File.h"

#include "foundation/reading/CodeRules.h"
#include "foundation/StoredCodeCheck.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"
#include "taxdocs/ReportGuards.h"

#include <functional>

using workbook::Cell;
using workbook::CellStyle;
using workbook::CellType;

namespace {

// Both are positions in Pnd1Record::fields and also sheet columns, since the workbook puts each
// field in the column of its own index.
constexpr int IncomeField = 17; // 0-based: field 18
constexpr int TaxField = 18;

// Every row of source from the first to the last, its controls quiet and its
// row kept for the window.
std::vector<Pnd1Record> recordsOf(db::Dataset &source, const BatchProgress &progress,
                                  const std::function<Pnd1Record(const db::Dataset &)> &record)
{
    // Must exist before first() moves the dataset, so that the row it keeps is the one the window
    // was on, also when a record throws.
    const DatasetWalk walk(source);
    std::vector<Pnd1Record> records;
    records.reserve(static_cast<std::size_t>(source.recordCount()));
    for (source.first(); !source.eof(); source.next()) {
        progress.stepIt();
        records.push_back(record(source));
    }
    return records;
}

// With no usable line and evenEmpty false, nothing is saved, but the outcome still carries the
// payees left out so the caller can name them.
Pnd1Outcome saveText(const std::vector<Pnd1Record> &records, const QString &path, bool evenEmpty)
{
    Pnd1Text text = Pnd1TextOf(records);
    Pnd1Outcome outcome;
    outcome.records = text.lines;
    // Only the list is moved out of text; its bytes are still needed for the save below.
    outcome.leftOut = std::move(text.leftOut);
    if (text.lines == 0 && !evenEmpty)
        return outcome;
    workbook::SaveFileAtomically(path, text.bytes);
    outcome.written = true;
    return outcome;
}

// Needs at least nine fields. Fields 6 and 7 are joined without a space, and trimming removes the
// lone blank that remains when all three are empty.
QString payeeName(const QStringList &fields)
{
    return (fields[6] + fields[7] + QLatin1Char(' ') + fields[8]).trimmed();
}

// Reports the ID as stored, so the user sees the value that was refused.
LeftOutLine leftOutPayee(const Pnd1Record &record)
{
    return LeftOutLine{payeeName(record.fields), record.storedId, record.refused, true};
}

// The records a file may carry; the payees whose stored IDs were refused go
// to leftOut instead.
std::vector<Pnd1Record> sendable(const std::vector<Pnd1Record> &records, std::vector<LeftOutLine> &leftOut)
{
    // This is the only filter for the workbook; the code page check in Pnd1TextOf applies to the
    // text file alone.
    std::vector<Pnd1Record> kept;
    kept.reserve(records.size());
    for (const Pnd1Record &record : records) {
        if (record.refused.isEmpty())
            kept.push_back(record);
        else
            leftOut.push_back(leftOutPayee(record));
    }
    return kept;
}

// Saves even when no payee is left, so written is true whenever this returns; a failed save throws
// instead.
Pnd1Outcome saveWorkbook(const std::vector<Pnd1Record> &records, const QString &path)
{
    Pnd1Outcome outcome;
    const std::vector<Pnd1Record> kept = sendable(records, outcome.leftOut);
    workbook::SaveXls(Pnd1WorkbookOf(kept), path);
    outcome.records = static_cast<int>(kept.size());
    outcome.written = true;
    return outcome;
}

Pnd1Outcome refusedRun(const Pnd1Payer &payer)
{
    Pnd1Outcome outcome;
    outcome.refused = payer.refused;
    return outcome;
}

} // namespace

// Each record ends up either as a line or in leftOut, never both. Of three records, one with a
// refused ID and one with a line problem, lines is 1 and leftOut holds 2.
Pnd1Text Pnd1TextOf(const std::vector<Pnd1Record> &records)
{
    Pnd1Text text;
    for (const Pnd1Record &record : records) {
        // Checked before the fields are built, so the reason listed for such a payee is the
        // refused ID and not a later line problem.
        if (!record.refused.isEmpty()) {
            text.leftOut.push_back(leftOutPayee(record));
            continue;
        }
        const QStringList fields = Pnd1TextFields(record);
        const QString problem = WebLineProblem(fields);
        if (!problem.isEmpty()) {
            text.leftOut.push_back(LeftOutLine{payeeName(fields), fields[4], problem});
            continue;
        }
        text.bytes += Pnd1TextLine(fields);
        ++text.lines;
    }
    return text;
}

// Does not look at refused, so the caller must pass records already filtered, as saveWorkbook
// does.
workbook::Workbook Pnd1WorkbookOf(const std::vector<Pnd1Record> &records)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("TaxData"));
    CellStyle textCell;
    textCell.numberFormat = QStringLiteral("@");
    CellStyle money;
    money.numberFormat = QStringLiteral("###,###,###,##0.00");
    const std::uint32_t textStyle = book.styleIndex(textCell);
    const std::uint32_t moneyStyle = book.styleIndex(money);
    int row = 0;
    for (const Pnd1Record &record : records) {
        for (int column = 0; column < record.fields.size(); ++column) {
            // The amounts come from the record's Currency values rather than the field texts,
            // which makes them real numbers in the sheet. They are written even when zero or when
            // the field text is empty.
            if (column == IncomeField || column == TaxField) {
                Cell &cell = sheet.cellAt(row, column);
                cell.type = CellType::Number;
                cell.number = (column == IncomeField ? record.income : record.tax).toDouble();
                cell.style = moneyStyle;
            } else if (!record.fields[column].isEmpty()) {
                Cell &cell = sheet.cellAt(row, column);
                cell.type = CellType::Text;
                cell.text = record.fields[column];
                cell.style = textStyle;
            }
        }
        ++row;
    }
    return book;
}

std::vector<UnreadCode> Pnd1UnreadCodesOfPersons(db::Dataset &persons)
{
    StoredCodeWalk codes;
    codes.columns = {{QStringLiteral("PID"), CitizenIdRule(false)}, {QStringLiteral("TID"), PersonTaxIdRule()}};
    return UnreadStoredCodes(persons, codes);
}

std::vector<UnreadCode> Pnd1UnreadCodesOfTaxRows(db::Dataset &rows, Pnd1Target target)
{
    StoredCodeWalk codes;
    // The text file sends no payee's tax ID.
    CodeRule payer = OfficeTaxIdRule(13);
    // Gives the payer's number its own name in the messages, so it is not mistaken for a number of
    // the payee.
    payer.noun = QStringLiteral("เลขภาษีผู้จ่ายเงิน");
    codes.columns = {{QStringLiteral("PUBID"), CitizenIdRule()}, {QStringLiteral("OWNTAX"), payer}};
    if (target == Pnd1Target::Workbook)
        codes.columns.push_back({QStringLiteral("PUBTAX"), PersonTaxIdRule()});
    // The withholding rows keep the payee's ID and name under their own column names, so the walk
    // has to be told them; the staff walk sets neither.
    codes.pidColumn = QStringLiteral("PUBID");
    codes.nameColumn = QStringLiteral("PUBNAME");
    return UnreadStoredCodes(rows, codes);
}

// The column name decides the wording, so the names compared here must match those the two
// functions above put in codes.columns. An unread TID or PUBTAX is sent as zeros; any other column
// means the payee is not sent.
QStringList Pnd1UnreadCodesList(const std::vector<UnreadCode> &unread)
{
    return UnreadCodesMessageList(unread, [](const UnreadCode &code) {
        return code.column == QLatin1String("TID") || code.column == QLatin1String("PUBTAX")
                   ? QStringLiteral("ส่งเป็นเลขประจำตัวผู้เสียภาษีว่าง (0000000000)")
                   : QStringLiteral("ไม่ได้ส่งลงแฟ้ม");
    });
}

// The payer is read once and shared by all records. A refusal returns before the dataset is moved
// or the file touched.
Pnd1Outcome WritePnd1TextOfPersons(db::Dataset &persons, int taxYear, const QString &path,
                                   const BatchProgress &progress)
{
    const Pnd1Payer payer = Pnd1PayerOfOffice();
    if (!payer.refused.isEmpty())
        return refusedRun(payer);
    const std::vector<Pnd1Record> records = recordsOf(persons, progress, [&](const db::Dataset &person) {
        return Pnd1RecordOfPerson(person, taxYear, payer);
    });
    // Passing false keeps an existing file in place when no line could be made.
    return saveText(records, path, false);
}

Pnd1Outcome WritePnd1WorkbookOfPersons(db::Dataset &persons, int taxYear, const QString &path,
                                       const BatchProgress &progress)
{
    const Pnd1Payer payer = Pnd1PayerOfOffice();
    if (!payer.refused.isEmpty())
        return refusedRun(payer);
    // The lambda captures by reference, which holds because recordsOf has finished with it before
    // the save starts.
    return saveWorkbook(recordsOf(persons, progress,
                                  [&](const db::Dataset &person) {
                                      return Pnd1RecordOfPerson(person, taxYear, payer);
                                  }),
                        path);
}

// No office number is looked up here, so refused in the outcome stays empty. Passing true writes
// the file even without a line, unlike the staff version.
Pnd1Outcome WritePnd1TextOfTaxRows(db::Dataset &rows, const QString &path, const BatchProgress &progress)
{
    return saveText(recordsOf(rows, progress,
                              [](const db::Dataset &row) {
                                  return Pnd1RecordOfTaxRow(row, Pnd1Target::Text, QString());
                              }),
                    path, true);
}

// The records are complete before saving starts, so an error while reading a row leaves the file
// at path untouched.
Pnd1Outcome WritePnd1WorkbookOfTaxRows(db::Dataset &rows, const QString &windowTaxYear, const QString &path,
                                       const BatchProgress &progress)
{
    return saveWorkbook(recordsOf(rows, progress,
                                  [&](const db::Dataset &row) {
                                      return Pnd1RecordOfTaxRow(row, Pnd1Target::Workbook, windowTaxYear);
                                  }),
                        path);
}
