#pragma once

// Formulas, shared formulas and array formulas laid into the rows of an
// Excel 97-2003 workbook as records, where no writer at hand makes them: the
// .xls editor's tests and the merge's benchmark.

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/CompoundFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>

namespace xlsrecords {

// Formula tokens: ROW() times `factor`, and ROW() of an area of one column.
inline QByteArray rowTimes(int factor)
{
    QByteArray t("\x42\x00\x08\x00\x1E\x00\x00\x05", 8); // ROW(), an integer, times
    workbook::biff::put16(t.data() + 5, static_cast<unsigned>(factor));
    return t;
}

inline QByteArray rowsOfArea(int firstRow, int lastRow, int column)
{
    QByteArray t("\x25\x00\x00\x00\x00\x00\x00\x00\x00\x42\x01\x08\x00", 13); // an area, ROW() of it
    workbook::biff::put16(t.data() + 1, static_cast<unsigned>(firstRow));
    workbook::biff::put16(t.data() + 3, static_cast<unsigned>(lastRow));
    workbook::biff::put16(t.data() + 5, static_cast<unsigned>(column) | 0xC000);
    workbook::biff::put16(t.data() + 7, static_cast<unsigned>(column) | 0xC000);
    return t;
}

// The tokens of a cell of a shared or array formula whose first cell is (row, column).
inline QByteArray formulaOf(int row, int column)
{
    QByteArray t("\x01\x00\x00\x00\x00", 5);
    workbook::biff::put16(t.data() + 1, static_cast<unsigned>(row));
    workbook::biff::put16(t.data() + 3, static_cast<unsigned>(column));
    return t;
}

// A FORMULA record with the result it showed, in the default cell format;
// `shared` marks a cell of a shared formula.
inline QByteArray formulaCell(int row, int column, double result, const QByteArray &tokens, bool shared = false)
{
    QByteArray d(22, '\0');
    workbook::biff::put16(d.data(), static_cast<unsigned>(row));
    workbook::biff::put16(d.data() + 2, static_cast<unsigned>(column));
    workbook::biff::put16(d.data() + 4, 15);
    std::memcpy(d.data() + 6, &result, 8);
    workbook::biff::put16(d.data() + 14, shared ? 0x0008 : 0);
    workbook::biff::put16(d.data() + 20, static_cast<unsigned>(tokens.size()));
    QByteArray out;
    workbook::biff::appendRecord(out, workbook::biff::RecFormula, d + tokens);
    return out;
}

// The SHRFMLA or ARRAY record of a range, after its first cell's FORMULA record.
inline QByteArray rangeRecord(bool array, int firstRow, int lastRow, int firstColumn, int lastColumn,
                              const QByteArray &tokens)
{
    QByteArray d(array ? 14 : 10, '\0');
    workbook::biff::put16(d.data(), static_cast<unsigned>(firstRow));
    workbook::biff::put16(d.data() + 2, static_cast<unsigned>(lastRow));
    d[4] = static_cast<char>(firstColumn);
    d[5] = static_cast<char>(lastColumn);
    if (!array)
        d[7] = static_cast<char>(std::min(lastRow - firstRow + 1, 255)); // the cells using it
    workbook::biff::put16(d.data() + d.size() - 2, static_cast<unsigned>(tokens.size()));
    QByteArray out;
    workbook::biff::appendRecord(out, array ? 0x0221 : 0x04BC, d + tokens);
    return out;
}

// A copy of an .xls whose one sheet gets the records `extra` gives for each of
// its rows after that row's cells, its extent widened to `columns`.
inline void addToRows(const QString &from, const QString &to, int columns, const std::function<QByteArray(int row)> &extra)
{
    using namespace workbook::biff;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(from));
    workbook::CompoundFile file = workbook::CompoundFile::read(in.readAll());
    const int entry = file.topStream(QStringLiteral("Workbook"));
    const QByteArray stream = file.entries()[static_cast<size_t>(entry)].data;
    QByteArray out;
    out.reserve(stream.size() * 4);
    int substreams = 0, pending = -1;
    Record rec;
    qsizetype end = -1;
    for (qsizetype pos = 0; end < 0 && recordAt(stream, pos, rec); pos = rec.next) {
        substreams += rec.type == RecBof;
        const bool inSheet = substreams == 2;
        const bool cell = rec.type == RecLabelSst || rec.type == RecNumber || rec.type == RecRk || rec.type == RecBlank
                          || rec.type == RecMulRk || rec.type == RecMulBlank || rec.type == RecBoolErr;
        if (inSheet && pending >= 0 && (!cell || get16(rec.data, 0) != pending)) {
            out += extra(pending);
            pending = -1;
        }
        if (inSheet && cell)
            pending = get16(rec.data, 0);
        QByteArray whole = stream.mid(pos, rec.next - pos);
        if (inSheet && rec.type == RecDimensions)
            put16(whole.data() + 4 + 10, std::max<unsigned>(get16(rec.data, 10), static_cast<unsigned>(columns)));
        out += whole;
        if (inSheet && rec.type == RecEof)
            end = rec.next;
    }
    for (qsizetype pos = end; end >= 0 && recordAt(stream, pos, rec) && rec.next > pos; pos = rec.next)
        substreams += rec.type == RecBof;
    if (substreams != 2 || end < 0)
        qFatal("%s: not a book of one sheet", qPrintable(from)); // later sheets' positions would move
    file.setData(entry, out + stream.mid(end)); // the padding after the sheet's EOF
    QFile::remove(to);
    QFile f(to);
    if (!f.open(QIODevice::WriteOnly) || f.write(file.save()) < 0)
        qFatal("cannot write %s", qPrintable(to));
}

} // namespace xlsrecords
