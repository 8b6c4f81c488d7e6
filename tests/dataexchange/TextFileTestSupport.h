#pragma once

// Text files run by the column import two ways: from the text page's grid, and
// from the workbook the grid's "ส่ง Excel" writes, read back as the Excel page
// reads a sheet.

#include "dataexchange/ImportLayouts.h"
#include "foundation/workbook/Excel.h"

#include "ColumnImportTestSupport.h"

#include <QFile>

#include <map>
#include <memory>
#include <set>

namespace exchangetest {

// What a run left: every person's row ("ID|amount|amount…" in ID order) and
// the lines of the file it listed, with their reasons.
struct RunOutcome
{
    QStringList amounts;
    std::map<int, QString> listed;

    std::set<int> listedLines() const
    {
        std::set<int> lines;
        for (const auto &[line, reason] : listed)
            lines.insert(line);
        return lines;
    }
};

class TextGridRunTest : public ColumnImportRunTest
{
protected:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // The grid the text page shows for a file, its separator guessed.
    TextGrid gridOf(const QString &path, const ImportLayouts &layouts, int layout)
    {
        const TextFileLines file = LoadTextFile(path);
        const QChar guess = GuessSeparator(file.lines.first());
        return SplitTextLines(file.lines, guess.isNull() ? u',' : guess, layouts, layout, {}, file.unreadable);
    }

    // The workbook "ส่ง Excel" writes of the grid, open for a run.
    TExcel &sentToExcel(const TextGrid &grid, int layout)
    {
        const QString path = folder.file(QStringLiteral("sent%1.xls").arg(++m_sent));
        WriteTextGridWorkbook(path, grid.rows, layout > 0 ? grid.types : QStringList(), grid.checks, 1);
        m_excel = std::make_unique<TExcel>();
        m_excel->Connect(false);
        m_excel->Open(path);
        return *m_excel;
    }

    // The lines of the file a run listed (a row below the captions of a
    // layout is the line before it) and their reasons.
    static std::map<int, QString> listedLines(const ColumnImportResult &r, int layout)
    {
        std::map<int, QString> listed;
        for (const QString &line : r.lines.mid(2))
            listed[line.section(u'|', 0, 0).toInt() - (layout > 0 ? 1 : 0)] = line.section(u'|', 2);
        return listed;
    }

    // The grid's rows from its first data row run into the columns, every one
    // of them 9.00 before, from the grid or through the Excel send.
    RunOutcome runGrid(const TextGrid &grid, int layout, const std::vector<ImportPair> &paired,
                       const QStringList &columns, bool throughExcel)
    {
        conn().execute(QStringLiteral("update TB_SALARY set ") + columns.join(QStringLiteral(" = 9, "))
                       + QStringLiteral(" = 9"));
        const int first = layout > 0 ? 2 : 1;
        const ColumnImportSource source =
            throughExcel ? this->source(sentToExcel(grid, layout), first, static_cast<int>(grid.rows.size()) - 1)
                         : gridSource(grid, first);
        const ColumnImportResult r = RunColumnImport(conn(), paired, source, options());
        return {rows(QStringLiteral("select ID, ") + columns.join(u',') + QStringLiteral(" from TB_SALARY order by ID")),
                listedLines(r, layout)};
    }

    // The same run through the Excel send writes what the grid's wrote and
    // lists the lines it listed.
    void expectSameThroughExcel(const TextGrid &grid, int layout, const std::vector<ImportPair> &paired,
                                const QStringList &columns, const RunOutcome &fromGrid)
    {
        const RunOutcome sent = runGrid(grid, layout, paired, columns, true);
        EXPECT_EQ(sent.amounts, fromGrid.amounts);
        EXPECT_EQ(sent.listedLines(), fromGrid.listedLines());
    }

    int m_sent = 0;
};

} // namespace exchangetest
