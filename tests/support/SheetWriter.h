#pragma once

// Sheets for the import tests, written by a Python library we did not write:
// openpyxl for .xlsx, xlwt for Excel 97-2003.

#include "../foundation/PythonTool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace testsheet {

// A date cell, as Excel keeps one: a day number shown through a date format.
struct Date
{
    int year;
    int month;
    int day;
};

// One cell: row and column from 1, a number, a text or a date.
struct Cell
{
    int row;
    int col;
    std::variant<double, QString, Date> value;
};

enum class Format { Xlsx, Xls };

// Writes the cells into the only sheet, named sheetName, of a new workbook.
inline void writeSheet(const QString &path, const std::vector<Cell> &cells, Format format, const QString &sheetName)
{
    QJsonArray list;
    for (const Cell &c : cells) {
        QJsonArray item{c.row, c.col};
        if (const double *n = std::get_if<double>(&c.value))
            item.append(*n);
        else if (const Date *d = std::get_if<Date>(&c.value))
            item.append(QJsonArray{d->year, d->month, d->day});
        else
            item.append(std::get<QString>(c.value));
        list.append(item);
    }
    const QString script =
        format == Format::Xlsx
            ? QStringLiteral("import sys, json, datetime, openpyxl\n"
                             "wb = openpyxl.Workbook()\n"
                             "ws = wb.active\n"
                             "ws.title = sys.argv[3]\n"
                             "for r, c, v in json.loads(open(sys.argv[2], encoding='utf-8').read()):\n"
                             "    ws.cell(row=r, column=c, value=datetime.date(*v) if isinstance(v, list) else v)\n"
                             "wb.save(sys.argv[1])\n")
            : QStringLiteral("import sys, json, datetime, xlwt\n"
                             "wb = xlwt.Workbook(encoding='utf-8')\n"
                             "ws = wb.add_sheet(sys.argv[3])\n"
                             "day = xlwt.easyxf(num_format_str='D/M/YYYY')\n"
                             "for r, c, v in json.loads(open(sys.argv[2], encoding='utf-8').read()):\n"
                             "    if isinstance(v, list):\n"
                             "        ws.write(r - 1, c - 1, datetime.date(*v), day)\n"
                             "    else:\n"
                             "        ws.write(r - 1, c - 1, v)\n"
                             "wb.save(sys.argv[1])\n");
    const QString json = path + QStringLiteral(".json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    f.close();
    const PythonResult r = runPython(script, {path, json, sheetName});
    QFile::remove(json);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

} // namespace testsheet
