#pragma once

// The column import's run on a real database: persons, the pairs and options
// a run takes, values read back, and the text grid as the window hands it over.

#include "dataexchange/ColumnImportPairs.h"
#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/TextImport.h"
#include "payrecords/PersonLists.h"

#include "ExchangeTestSupport.h"

namespace exchangetest {

// Persons and a sheet; the run reads the sheet's cells trimmed as the window does.
class ColumnImportRunTest : public ExchangeTest
{
protected:
    ColumnImportSource source(TExcel &excel, int first, int last, int idColumn = 1)
    {
        return {[&excel](int c, int r) { return excel.CellText(c, r).trimmed(); }, first, last, idColumn};
    }
    static std::vector<ImportPair> pairs(std::initializer_list<std::pair<const char *, int>> list)
    {
        std::vector<ImportPair> out;
        for (const auto &[code, column] : list)
            out.push_back({QLatin1String(code), QString(), column});
        return out;
    }
    ColumnImportOptions options(bool zero = false, bool add = false, bool reserved = true)
    {
        return {zero, add, reserved, BankItems()};
    }
    QString at(const QString &column, std::int64_t id)
    {
        return text(QStringLiteral("select ") + column + QStringLiteral(" from TB_SALARY where ID = ?"), {id});
    }
};

// The text grid as the window hands it to the run: its cells and the check of
// each line against the columns the run reads.
inline ColumnImportSource gridSource(const TextGrid &grid, int first, int idColumn = 1)
{
    return ColumnImportSource{[grid](int col, int row) { return grid.rows.at(std::size_t(row)).value(col); }, first,
                              static_cast<int>(grid.rows.size()) - 1, idColumn,
                              [grid](int row, const ColumnsRead &read) { return grid.checks.problem(row, read); }};
}

} // namespace exchangetest
