/*
 * Checks the bank, account and citizen ID cells of a transfer list against what a given bank file
 * can carry, and gathers the cells that fail. checksOf picks an ordered list of checks for the
 * file, UnreadListCodes runs them over the rows, and ListCodesRefusal folds the findings into one
 * refusal. Each check returns an empty string for a cell that reads and the reason otherwise.
 */
#include "banking/KtoRowCodes.h"

#include "foundation/reading/CodeRules.h"

namespace {

QString title(int column)
{
    return QString::fromUtf8(KtoColumnLookOf(column).title);
}

// The bank's own files credit Krung Thai accounts only.
QString krungThaiProblem(const TransferRow &row)
{
    if (IsKrungThaiRow(row))
        return {};
    return title(KtoBank) + QStringLiteral(" \"") + row[KtoBank] + QStringLiteral("\" ไม่ใช่ธนาคารกรุงไทย (006)");
}

// The account as the Krung Thai files take it (KtbOnlineAccount), blank
// included: a row without one would pay nobody.
QString krungThaiAccountProblem(const TransferRow &row)
{
    // KtbOnlineAccount decides; the reading below only finds the wording for an account it turned
    // down.
    if (!KtbOnlineAccount(row[KtoAccount]).isEmpty())
        return {};
    const TypedValue read = ReadStoredCode(row[KtoAccount], TransferAccountRule(title(KtoAccount), false));
    if (!read.taken())
        return read.problem;
    // Reached by an account that reads as a code yet is not one KtbOnlineAccount takes, so the
    // reading has no problem text to give.
    return title(KtoAccount) + QStringLiteral(" \"") + row[KtoAccount]
           + QStringLiteral("\" ไม่ใช่เลขบัญชีกรุงไทย 10 หลัก (หรือ 006 ตามด้วยเลขบัญชี 10 หลัก)");
}

QString problemOf(const TypedValue &read)
{
    return read.taken() ? QString() : read.problem;
}

// The Excel list goes to the bank as the cells are: each read by its
// declaration, the account of any bank, and not left blank.
QString excelBankProblem(const TransferRow &row)
{
    return problemOf(ReadStoredCode(row[KtoBank], BankCodeRule(title(KtoBank), false)));
}

// The bank check runs first and ends the row on failure, so a blank bank is not judged here as
// another bank's.
QString excelAccountProblem(const TransferRow &row)
{
    if (IsKrungThaiRow(row))
        return krungThaiAccountProblem(row);
    return problemOf(ReadStoredCode(row[KtoAccount], OtherBankAccountRule(title(KtoAccount), false)));
}

QString citizenIdProblem(const TransferRow &row)
{
    return problemOf(ReadKtoCell(KtoPid, row[KtoBank], row[KtoPid]));
}

struct CellCheck
{
    int column;
    QString (*problem)(const TransferRow &row);
};

std::vector<CellCheck> checksOf(KtoFile file)
{
    switch (file) {
    case KtoFile::OnlineText:
        return {{KtoBank, krungThaiProblem}, {KtoAccount, krungThaiAccountProblem}, {KtoPid, citizenIdProblem}};
    case KtoFile::PostTrf: return {{KtoBank, krungThaiProblem}, {KtoAccount, krungThaiAccountProblem}};
    case KtoFile::ExcelList:
        return {{KtoBank, excelBankProblem}, {KtoAccount, excelAccountProblem}, {KtoPid, citizenIdProblem}};
    }
    return {};
}

} // namespace

QString KtoFileName(KtoFile file)
{
    switch (file) {
    case KtoFile::OnlineText: return QStringLiteral("KTB Online");
    case KtoFile::PostTrf: return QStringLiteral("POST.TRF");
    case KtoFile::ExcelList: return QStringLiteral("MS Excel");
    }
    return {};
}

std::vector<UnreadListCode> UnreadListCodes(const TransferRows &rows, KtoFile file)
{
    const std::vector<CellCheck> checks = checksOf(file);
    std::vector<UnreadListCode> unread;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TransferRow &row = rows[i];
        // Stays counted from 0 in the result, while KtoCellPlace adds 1 for the text: n = 1 is
        // shown as item 2.
        const int n = static_cast<int>(i);
        for (const CellCheck &check : checks) {
            // A bank the file cannot use rules out the account it names.
            const QString problem = check.problem(row);
            if (problem.isEmpty())
                continue;
            unread.push_back({n, {StoredCodePerson(row[KtoPid], row[KtoName]), title(check.column),
                                  KtoCellPlace(n, check.column) + QLatin1Char(' ') + problem}});
            if (check.column == KtoBank)
                break;
        }
    }
    return unread;
}

std::optional<ListRefusal> ListCodesRefusal(const TransferRows &rows, KtoFile file)
{
    const std::vector<UnreadListCode> unread = UnreadListCodes(rows, file);
    if (unread.empty())
        return std::nullopt;
    std::vector<UnreadCode> codes;
    for (const UnreadListCode &u : unread)
        codes.push_back(u.code);
    // The findings are in row order, so the front one gives the first row to fix.
    return ListRefusal{unread.front().row, UnreadCodesRefusal(codes, KtoFileName(file))};
}
