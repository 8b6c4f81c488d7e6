#pragma once

// The cooperative register on a real database file: persons, records of
// TB_COPPER, sheets written by xlwt (a writer we did not write) and workbooks
// read back by xlrd.

#include "ReductionTestSupport.h"

#include "deductions/CooperativeRecords.h"
#include "foundation/workbook/Excel.h"

#include "../foundation/PythonTool.h"
#include "../support/SheetWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <variant>

namespace cooptest {

using cardtest::money;
using cardtest::u;

using testsheet::Cell;

inline void writeXls(const QString &path, const std::vector<Cell> &cells)
{
    testsheet::writeSheet(path, cells, testsheet::Format::Xls, QStringLiteral("Coop"));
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
