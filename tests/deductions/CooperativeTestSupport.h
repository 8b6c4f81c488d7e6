#pragma once

// The cooperative register on a real database file: persons, records of
// TB_COPPER, sheets written by xlwt (a writer we did not write) and workbooks
// read back by xlrd.

#include "ReductionTestSupport.h"

#include "deductions/CooperativeRecords.h"
#include "foundation/workbook/Excel.h"

#include "../foundation/PythonTool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <variant>

namespace cooptest {

using cardtest::money;
using cardtest::u;

// One cell: row and column from 1, a number or a text.
struct Cell
{
    int row;
    int col;
    std::variant<double, QString> value;
};

// Writes the cells into the first sheet of a new .xls through xlwt.
inline void writeXls(const QString &path, const std::vector<Cell> &cells)
{
    QJsonArray list;
    for (const Cell &c : cells) {
        QJsonArray item{c.row, c.col};
        if (const double *n = std::get_if<double>(&c.value))
            item.append(*n);
        else
            item.append(std::get<QString>(c.value));
        list.append(item);
    }
    const QString script = QStringLiteral("import sys, json, xlwt\n"
                                          "wb = xlwt.Workbook(encoding='utf-8')\n"
                                          "ws = wb.add_sheet('Coop')\n"
                                          "for r, c, v in json.loads(open(sys.argv[2], encoding='utf-8').read()):\n"
                                          "    ws.write(r - 1, c - 1, v)\n"
                                          "wb.save(sys.argv[1])\n");
    const QString json = path + QStringLiteral(".json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    f.close();
    const PythonResult r = runPython(script, {path, json});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
}

class CooperativeTest : public reductiontest::ReductionTest
{
protected:
    void SetUp() override
    {
        ReductionTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!pythonHas({QStringLiteral("xlwt"), QStringLiteral("xlrd")}))
            GTEST_SKIP() << "python3-xlwt and python3-xlrd are needed";
    }

    // A record of the register; amounts "capital/debt/deposit/fee".
    std::int64_t record(std::int64_t salId, const char *pid, int column, const char *member, const char *capital,
                        const char *debt = "0", const char *deposit = "0", const char *fee = "0")
    {
        return insert("TB_COPPER", {{"SAL_ID", salId},
                                    {"PID", u(pid)},
                                    {"PAYNO", std::int64_t(column)},
                                    {"PAYNAME", u("C") + QString::number(column)},
                                    {"COPID", u(member)},
                                    {"CAPITAL", money(capital)},
                                    {"DEBT", money(debt)},
                                    {"DEPOSIT", money(deposit)},
                                    {"TARIFF", money(fee)}});
    }

    // Every record of the column: "PID/COPID/capital/debt/deposit/fee", by ID.
    QStringList records(int column)
    {
        QStringList out;
        for (const auto &row : conn().fetchAll(QStringLiteral("select ID from TB_COPPER where PAYNO = ? order by ID"),
                                               {std::int64_t(column)})) {
            const std::int64_t id = std::get<std::int64_t>(row[0]);
            out << at("TB_COPPER", id, "PID") + u("/") + at("TB_COPPER", id, "COPID") + u("/")
                       + amounts("TB_COPPER", id, {u("CAPITAL"), u("DEBT"), u("DEPOSIT"), u("TARIFF")});
        }
        return out;
    }

    // A sheet written by xlwt, open in a TExcel.
    TExcel &sheet(const std::vector<Cell> &cells)
    {
        const QString path = folder.file(QStringLiteral("coop%1.xls").arg(++m_sheets));
        writeXls(path, cells);
        m_excel = std::make_unique<TExcel>();
        m_excel->Connect(false);
        m_excel->Open(path);
        return *m_excel;
    }

    std::unique_ptr<TExcel> m_excel;
    int m_sheets = 0;
};

} // namespace cooptest
