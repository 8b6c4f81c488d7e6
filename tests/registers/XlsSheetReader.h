#pragma once

// A workbook's first sheet as xlrd, a reader we did not write, sees it with
// its formatting information: names, widths, merges and every cell that holds
// a value with its type, alignment and number format.

#include "foundation/PythonTool.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace xlsread {

inline const char *const DescribeSheet = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
cells = {}
for r in range(sheet.nrows):
    for c in range(sheet.row_len(r)):
        cell = sheet.cell(r, c)
        if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            continue
        xf = book.xf_list[cell.xf_index]
        cells['%d,%d' % (r, c)] = {'type': cell.ctype, 'value': cell.value, 'h': xf.alignment.hor_align,
                                   'v': xf.alignment.vert_align, 'format': book.format_map[xf.format_key].format_str}
print(json.dumps({'sheets': book.sheet_names(), 'rows': sheet.nrows,
                  'widths': {str(c): sheet.colinfo_map[c].width / 256.0 for c in sheet.colinfo_map},
                  'merges': sorted([list(m) for m in sheet.merged_cells]), 'cells': cells}, ensure_ascii=False))
)";

// {"sheets", "rows", "widths" by column, "merges" as [first row, row after,
// first column, column after], "cells" by "row,column"}.
inline QJsonObject describe(const QString &path)
{
    const PythonResult r = runPython(QString::fromUtf8(DescribeSheet), {path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

inline QJsonObject cell(const QJsonObject &sheet, int row, int column)
{
    return sheet[QStringLiteral("cells")].toObject()[QStringLiteral("%1,%2").arg(row).arg(column)].toObject();
}

inline bool hasCell(const QJsonObject &sheet, int row, int column)
{
    return sheet[QStringLiteral("cells")].toObject().contains(QStringLiteral("%1,%2").arg(row).arg(column));
}

// xlrd's cell types and alignments.
constexpr int Text = 1, Number = 2;
constexpr int Centre = 2, Middle = 1;

} // namespace xlsread
