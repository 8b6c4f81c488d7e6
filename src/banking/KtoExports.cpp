/*
 * Exports the transfer list as POST.TRF bytes or as an Excel sheet. For POST.TRF, CheckPostTrfRows
 * goes over the rows first and PostTrfFromRows then feeds them to a PostTrfWriter, returning
 * either the bytes or a refusal. Both pass over rows without an account by the same test,
 * hasAccount. The Excel list needs no such check and takes every row.
 */
#include "banking/KtoExports.h"

#include "banking/BankFields.h"
#include "foundation/workbook/SheetCells.h"
#include "banking/PostTrfFile.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

namespace {

// The list's POST.TRF is always sent for the next day's credit.
const PostTrfLayout ListLayout{128, '9', 'C'};

// A cell holding just dashes or blanks counts as no account.
bool hasAccount(const TransferRow &row)
{
    QString account = row[KtoAccount];
    account.remove(QLatin1Char('-'));
    return !account.trimmed().isEmpty();
}

QString TooLargeText(int row, const QString &name)
{
    return QStringLiteral("รายการที่ ") + QString::number(row + 1) + QStringLiteral(" \"") + name
           + QStringLiteral("\" จำนวนเงินเกินกว่าที่แฟ้มรับได้ ไม่สามารถสร้างแฟ้มได้");
}

} // namespace

// Rows without an account are skipped before their other cells are looked at, so a bad amount
// there stops nothing. The own account is not tested here but in PostTrfFromRows.
std::optional<ListRefusal> CheckPostTrfRows(const TransferRows &rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TransferRow &row = rows[i];
        if (!hasAccount(row))
            continue;
        const int n = static_cast<int>(i);
        const QString amountRefusal = AmountCellRefusal(row, n);
        if (!amountRefusal.isEmpty())
            return ListRefusal{n, amountRefusal};
        // Any amount above zero will do, so 0.50 passes here although the KTB Online file refuses
        // it.
        if (RowAmount(row) <= Currency())
            return ListRefusal{n, NoTransferAmountText(row[KtoName])};
        if (!IsKrungThaiRow(row))
            return ListRefusal{n, NotKrungThaiText(n, row[KtoName])};
        if (KtbOnlineAccount(row[KtoAccount]).isEmpty())
            return ListRefusal{n, AccountNotTenDigitsText(n, row)};
    }
    return std::nullopt;
}

// Rows should have passed CheckPostTrfRows, since KtbOnlineAccount gives an empty text for an
// account it cannot take. The step callback also runs for skipped rows, so progress follows the
// length of the list.
ListPostTrf PostTrfFromRows(const TransferRows &rows, const ListPostTrfRequest &request,
                            const std::function<void()> &step)
{
    if (auto refusal = OwnAccountRefusal(request.officeAccount))
        return {{}, refusal};
    PostTrfWriter writer(ListLayout, request.officeAccount, request.officeName, request.transferDate);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (step)
            step();
        const TransferRow &row = rows[i];
        if (!hasAccount(row))
            continue;
        // A row the writer cannot hold is refused whole: left out, the file
        // would be reported written with less money than the list shows.
        if (!writer.addDetail(KtbOnlineAccount(row[KtoAccount]), RowAmount(row), row[KtoName]))
            return {{}, ListRefusal{static_cast<int>(i), TooLargeText(static_cast<int>(i), row[KtoName])}};
    }
    return {writer.finish(), std::nullopt};
}

// Cells are written as the list holds them, so an account keeps its dashes or its leading 006. The
// book is built in memory and saved last, so an exception while filling it leaves the path
// untouched.
void WriteKtoExcelList(const TransferRows &rows, const QString &path, const std::function<void()> &step)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    const sheetcell::Styles styles = sheetcell::CommonStyles(book);

    // The bank's own headings, its spelling included.
    const char *const headings[] = {"Receiving Bank Code", "Receiving A/C No.", "Receiver Name",
                                    "Tranfer Amount",      "Citizen ID/Tax ID", "DDA Ref.",
                                    "Reference No./DDA Ref.No.", "E-Mail", "Mobile No."};
    const int widths[] = {18, 16, 25, 15, 16, 10, 24, 40, 20};
    for (int c = 0; c < 9; ++c) {
        sheetcell::Text(sheet, 1, c, QString::fromUtf8(headings[c]), styles.centred);
        sheet.setColumnWidth(c, widths[c]);
    }
    // Pairs a sheet column with a list column. Column 3 is missing because the amount is written
    // as money below; 5 and 6 get a heading and no data.
    const std::pair<int, KtoColumn> texts[] = {{0, KtoBank}, {1, KtoAccount}, {2, KtoName},
                                               {4, KtoPid},  {7, KtoEmail},   {8, KtoTelephone}};
    // Row 1 holds the headings.
    int sheetRow = 2;
    for (const TransferRow &row : rows) {
        if (step)
            step();
        // An empty cell stays empty in the sheet, as the bank's own lists leave it.
        for (const auto &[column, cell] : texts)
            if (!row[cell].isEmpty())
                sheetcell::Text(sheet, sheetRow, column, row[cell], styles.text);
        sheetcell::Money(sheet, sheetRow, 3, RowAmount(row), styles.money);
        ++sheetRow;
    }
    workbook::SaveXls(book, path);
}
