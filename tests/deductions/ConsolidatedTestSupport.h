#pragma once

// Consolidated deduction sheets made by python3-xlwt and python3-openpyxl in
// the test's folder, and the stored rows read back as text.

#include "ReductionTestSupport.h"

#include "foundation/PythonTool.h"

#include <QFile>
#include <QRegularExpression>

#include <QJsonArray>
#include <QJsonDocument>

namespace consolidatedtest {

using namespace reductiontest;

// Writes rows (lists of cells, each a number or a text) from sheet row `first`
// (1-based) into a one-sheet workbook; the suffix picks the writer.
inline bool makeSheet(const QString &path, const QString &sheetName, int first, const QJsonArray &rows)
{
    static const char *const script = R"(
import json, sys
path, sheet, first, rows = sys.argv[1], sys.argv[2], int(sys.argv[3]), json.loads(sys.argv[4])
if path.endswith('.xlsx'):
    import openpyxl
    book = openpyxl.Workbook(); ws = book.active; ws.title = sheet
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is not None: ws.cell(row=first + r, column=c + 1, value=v)
    book.save(path)
else:
    import xlwt
    book = xlwt.Workbook(); ws = book.add_sheet(sheet)
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is not None: ws.write(first - 1 + r, c, v)
    book.save(path)
)";
    const PythonResult r = runPython(QString::fromUtf8(script),
                                     {path, sheetName, QString::number(first),
                                      QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.exitCode == 0;
}

class ConsolidatedTest : public ReductionTest
{
protected:
    // Every stored row, in ID order: "SALID|PAYID|NAME|PID|BID|PRICE|PAY|BALANCE|FLAGS",
    // SALID given as the person's name or 0.
    QStringList storedRows()
    {
        QStringList out;
        for (const auto &row : conn().fetchAll(u("select S.SALID, P.NAME, S.PAYID, S.NAME, S.PID, S.BID, S.PRICE, S.PAY, "
                                                 "S.BALANCE, S.FLAGS from TB_SUMARYTB S left join TB_SALARY P on "
                                                 "P.ID = S.SALID order by S.ID"))) {
            QStringList cells;
            cells << (std::get<std::int64_t>(row[0]) == 0 ? u("0") : db::valueToString(row[1]));
            for (std::size_t i = 2; i < row.size(); ++i)
                cells << (std::holds_alternative<Currency>(row[i]) ? plain(row[i]) : db::valueToString(row[i]));
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace consolidatedtest
