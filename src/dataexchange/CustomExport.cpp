/*
 * Builds the export workbook in memory from the pairing lines and the person dataset, then saves
 * it. The pairing lines are parsed once into columns, which give the title row and then steer the
 * walk over the persons. For each person written, MergeValues turns a column's code into text from
 * the dataset's current row, and DataSheet decides whether that text becomes a number or a text
 * cell. FrozenWalk brackets the walk and restores the dataset when it goes out of scope.
 */
#include "dataexchange/CustomExport.h"

#include "dataexchange/MergePairing.h"
#include "dataexchange/MergeValues.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"

#include <utility>
#include <vector>

namespace {

using workbook::CellType;

// The person list walked with its controls off, back on its first row after.
class FrozenWalk
{
public:
    explicit FrozenWalk(db::Dataset &persons)
        : m_persons(persons)
    {
        m_persons.disableControls();
    }
    // Runs on a normal return and on an exception alike. Controls are enabled outside the try, so
    // a failed first() cannot leave them off.
    ~FrozenWalk()
    {
        // A failure here must not hide the one that may have ended the walk.
        try {
            if (m_persons.isOpen())
                m_persons.first();
        } catch (...) {
        }
        m_persons.enableControls();
    }
    // A copy would run the destructor twice and enable the controls once more than they were
    // disabled.
    FrozenWalk(const FrozenWalk &) = delete;
    FrozenWalk &operator=(const FrozenWalk &) = delete;

private:
    db::Dataset &m_persons;
};

// Registers its two number styles once with the book, so cells share a style index instead of
// adding a style each.
class DataSheet
{
public:
    DataSheet(workbook::Workbook &book, workbook::Sheet &sheet)
        : m_sheet(sheet)
    {
        workbook::CellStyle money;
        money.numberFormat = QStringLiteral("###,###,###,##0.00");
        m_money = book.styleIndex(money);
        workbook::CellStyle whole;
        whole.numberFormat = QStringLiteral("###########0");
        m_whole = book.styleIndex(whole);
    }

    void text(int row, int column, const QString &value)
    {
        workbook::Cell &c = m_sheet.cellAt(row, column);
        c.type = CellType::Text;
        c.text = value;
    }

    // A value by the kind its code asks for.  A money text in brackets is the
    // negative amount MergeFieldValue writes; a value that is no number at all
    // is kept as text rather than lost.
    void value(int row, int column, int code, const QString &value)
    {
        std::uint32_t style = m_money;
        // Codes 7, 9 and 31 skip the text test and take the whole-number style. Of the others, 12
        // to 16, past-month codes and codes above 800 are tried as money whatever their length;
        // the rest only when numeric and under 10 characters. So under an ordinary code 123456789
        // is tried as a number, while 1234567890 stays text.
        if (code == 7 || code == 9 || code == 31)
            style = m_whole;
        else if (!(code >= 12 && code <= 16) && !IsPastMonthCode(code)
                 && !(IsNumeric(value) && value.size() < 10) && code <= 800) {
            text(row, column, value);
            return;
        }
        const std::optional<Currency> number = TypedNumber(value);
        if (!number) {
            text(row, column, value);
            return;
        }
        workbook::Cell &c = m_sheet.cellAt(row, column);
        c.type = CellType::Number;
        c.number = number->toDouble();
        c.style = style;
    }

private:
    workbook::Sheet &m_sheet;
    std::uint32_t m_money = 0;
    std::uint32_t m_whole = 0;
};

} // namespace

workbook::Workbook CustomExportWorkbook(TDatFrm &data, const QStringList &pairingLines, bool everybody,
                                        const BatchProgress &progress)
{
    std::vector<PairedColumn> columns;
    for (const QString &line : pairingLines)
        columns.push_back(ParsePairingLine(line));

    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    DataSheet cells(book, sheet);
    for (const PairedColumn &c : columns) {
        // Pairing columns count from 1 and sheet columns from 0, so column 3 is written at index
        // 2. Anything below 1 has no place in the sheet and is skipped here and in the walk.
        if (c.column < 1)
            continue;
        cells.text(0, c.column - 1, c.title);
        sheet.setColumnWidth(c.column - 1, ExportColumnWidth(c.code));
    }

    db::Dataset &persons = data.SalTbl;
    const MergeValues values(data.ZConnect, data.ZQuery);
    // The maximum counts the whole list, so the step is taken before the payable check; persons
    // left out still move the progress.
    progress.max(persons.recordCount());
    const FrozenWalk walk(persons);
    int row = 1;
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.stepIt();
        if (!everybody && !TDatFrm::IsPayable(persons))
            continue;
        for (const PairedColumn &c : columns) {
            if (c.column < 1)
                continue;
            const QString value = values.value(persons, c.code);
            if (!value.isEmpty())
                cells.value(row, c.column - 1, c.code, value);
        }
        // Advances only for persons written, so those skipped leave no blank rows.
        ++row;
    }
    return book;
}

void WriteCustomExport(TDatFrm &data, const QStringList &pairingLines, bool everybody, const QString &path,
                       const BatchProgress &progress)
{
    // The workbook is complete before SaveXls is called, so a failure during the walk leaves path
    // untouched.
    workbook::SaveXls(CustomExportWorkbook(data, pairingLines, everybody, progress), path);
}

QString CustomExportDoneText(const QString &path)
{
    return QStringLiteral("บันทึก \"") + path + QStringLiteral("\" เสร็จแล้ว");
}
