/*
 * Turns the chosen columns and the persons' rows into a one-sheet workbook and saves it as an .xls
 * file. SendCustomRegister makes the columns from the chosen lines, then lets CustomRegisterRows
 * fill the rows while a ScopeWalk holds the person list. That walk also adds the totals into the
 * same column vector, so the workbook can be built only after it. Building needs no database, as
 * CustomRegisterWorkbook works from the collected cells alone.
 */
#include "registers/CustomRegisterWorkbook.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/db/Dataset.h"
#include "foundation/workbook/WorkbookFile.h"
#include "registers/ReportScope.h"
#include "registers/RunProgress.h"

namespace {

using workbook::CellStyle;
using workbook::CellType;

constexpr int FirstRow = 3;

class DataSheet
{
public:
    // The style indexes come from this book, so the sheet passed in has to belong to it; the sheet
    // is kept by reference and must outlive the writer.
    DataSheet(workbook::Workbook &book, workbook::Sheet &sheet)
        : m_sheet(sheet)
    {
        CellStyle centred;
        centred.horizontal = workbook::HAlign::Center;
        m_centred = book.styleIndex(centred);
        CellStyle money;
        money.numberFormat = QStringLiteral("###,###,###,##0.00");
        m_money = book.styleIndex(money);
    }

    void text(int row, int column, const QString &value, bool centred = false)
    {
        // An empty value creates no cell at all, so a title with an empty text leaves just its
        // merged range.
        if (value.isEmpty())
            return;
        workbook::Cell &c = m_sheet.cellAt(row, column);
        c.type = CellType::Text;
        c.text = value;
        c.style = centred ? m_centred : 0;
    }
    void money(int row, int column, Currency amount)
    {
        workbook::Cell &c = m_sheet.cellAt(row, column);
        c.type = CellType::Number;
        c.number = amount.toDouble();
        c.style = m_money;
    }
    // A title centred over columns 0..last of its row.
    void title(int row, int last, const QString &value)
    {
        text(row, 0, value, true);
        m_sheet.addMerge(workbook::CellRange{row, 0, row, last});
    }
    // The kind decides which half of the cell is used: Number takes the amount and ignores the
    // text, the others take the text. MoneyText therefore arrives in Excel as text, not as a
    // number it can add up.
    void cell(int row, int column, CustomCellKind kind, const CustomCell &value)
    {
        switch (kind) {
        case CustomCellKind::Number:
            money(row, column, value.amount);
            break;
        case CustomCellKind::CentredText:
            text(row, column, value.text, true);
            break;
        case CustomCellKind::Text:
        case CustomCellKind::MoneyText:
            text(row, column, value.text);
            break;
        }
    }

private:
    workbook::Sheet &m_sheet;
    std::uint32_t m_centred = 0;
    std::uint32_t m_money = 0;
};

// The person list narrowed to the scope for one walk with its controls off.
// However the walk ends, the list holds the scope again on its first row and
// its controls are on as before, so that a failed send leaves the print
// window's list as a finished one does.
class ScopeWalk
{
public:
    ScopeWalk(db::Dataset &persons, const ReportScope &scope)
        : m_persons(persons)
        , m_scope(scope)
    {
        m_persons.disableControls();
        // When a constructor throws, the destructor does not run, so the list has to be given back
        // here before the failure goes on.
        try {
            ApplyReportFilter(m_persons, m_scope);
        } catch (...) {
            giveBack();
            throw;
        }
    }
    ~ScopeWalk() { giveBack(); }
    ScopeWalk(const ScopeWalk &) = delete;
    ScopeWalk &operator=(const ScopeWalk &) = delete;

private:
    void giveBack() noexcept
    {
        if (std::exchange(m_givenBack, true))
            return;
        // A failure here must not hide the one that may have ended the walk.
        try {
            // A list that is still open only needs rewinding; a closed one gets the scope's filter
            // applied again.
            if (m_persons.isOpen())
                m_persons.first();
            else
                ApplyReportFilter(m_persons, m_scope);
        } catch (...) {
        }
        // Stands outside the try block so that it balances the constructor's disableControls even
        // when the rewinding fails.
        m_persons.enableControls();
    }

    db::Dataset &m_persons;
    const ReportScope &m_scope;
    bool m_givenBack = false;
};

} // namespace

workbook::Workbook CustomRegisterWorkbook(const std::vector<CustomColumn> &columns, const std::vector<CustomRow> &rows,
                                          const QString &office)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    DataSheet cells(book, sheet);
    // n is also the index of the remarks column: 3 chosen columns fill 0..2, the remarks stand in
    // 3 and the titles are merged over 0..3.
    const int n = static_cast<int>(columns.size());
    for (int c = 0; c < n; ++c)
        sheet.setColumnWidth(c, columns[static_cast<std::size_t>(c)].workbookWidth);
    cells.title(0, n, QStringLiteral("บัญชีสรุปรายการหักเงิน"));
    cells.title(1, n, office);
    for (int c = 0; c < n; ++c)
        cells.text(2, c, CustomWorkbookHeading(columns[static_cast<std::size_t>(c)]), true);
    cells.text(2, n, QStringLiteral("หมายเหตุ"), true);

    int r = FirstRow;
    for (const CustomRow &row : rows) {
        for (int c = 0; c < n; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            cells.cell(r, c, columns[i].workbookKind, row[i]);
        }
        ++r;
    }
    // r is now the row after the last person: 5 persons fill rows 3..7 and the totals go to row 8.
    for (int c = 0; c < n; ++c) {
        const CustomColumn &column = columns[static_cast<std::size_t>(c)];
        if (!column.total.isZero())
            cells.money(r, c, column.total);
    }
    return book;
}

void SendCustomRegister(TDatFrm &data, const ReportScope &scope, const QStringList &lines, const QString &path)
{
    std::vector<CustomColumn> columns = CustomColumns(lines);
    std::vector<CustomRow> rows;
    {
        // The walk comes first so that recordCount sees the narrowed list. The block ends it
        // before the file is saved, so the list is already given back if saving fails.
        const ScopeWalk walk(data.SalTbl, scope);
        RunProgress progress(QStringLiteral("ส่งข้อมูลไป Excel"), data.SalTbl.recordCount());
        rows = CustomRegisterRows(data, columns, progress.batch());
    }
    workbook::SaveXls(CustomRegisterWorkbook(columns, rows, CfgCompany), path);
}

QString CustomRegisterSentText(const QString &path)
{
    return QStringLiteral("สร้างไฟล์ \"") + path + QStringLiteral("\" เสร็จแล้ว");
}
