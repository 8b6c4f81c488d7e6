#pragma once

// The workbook the .xls benchmarks write and read: 20,000 rows of 30 cells, texts in
// the even columns (Thai, as an office's export has them) and amounts in the odd ones.

#include "BenchSupport.h"

#include "foundation/workbook/Excel.h"

#include <QString>

#include <vector>

namespace xlsbench {

const int Rows = benchsupport::sized(20000);
constexpr int Columns = 30;

// The same texts and numbers as the Python scripts of the benchmarks.
inline QString textOf(int row, int col)
{
    return col == 0 ? QStringLiteral("นาย ทดสอบ ลำดับที่ %1").arg(row)
                    : QStringLiteral("หน่วยงาน %1 แถว %2").arg(col).arg(row % 500);
}

inline double numberOf(int row, int col)
{
    return row * 3 + col + 0.25;
}

// Every text of the sheet, made before any clock starts; empty in the number columns.
inline std::vector<QString> allTexts()
{
    std::vector<QString> texts(static_cast<size_t>(Rows) * Columns);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; c += 2)
            texts[static_cast<size_t>(r) * Columns + c] = textOf(r, c);
    return texts;
}

// The sheet written cell by cell through TExcel, as the export windows do, and saved
// as Excel 97-2003 under `path`.
inline void writeThroughExcel(const std::vector<QString> &texts, const QString &path)
{
    TExcel excel;
    excel.Connect(true);
    excel.NewWorkbook();
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c) {
            if ((c - 1) % 2 == 0)
                excel.SetCellText(c, r, texts[static_cast<size_t>(r - 1) * Columns + (c - 1)]);
            else
                excel.WriteMoney(c, r, Currency::fromDouble(numberOf(r - 1, c - 1)));
        }
    excel.SetFileFormat(ftExcel972003);
    excel.SaveAs(path);
}

} // namespace xlsbench
