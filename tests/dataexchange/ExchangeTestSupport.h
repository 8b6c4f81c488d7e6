#pragma once

// Imports from workbooks on a real database: persons stored with the columns a
// test names, sheets written by openpyxl (a reader and writer we did not
// write), and values read back as text.

#include "foundation/DatUnt.h"
#include "foundation/workbook/Excel.h"

#include "../foundation/DatFrmTestSupport.h"
#include "../foundation/PythonTool.h"
#include "../support/SheetWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <variant>

namespace exchangetest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using testsheet::Cell;

inline void writeXlsx(const QString &path, const std::vector<Cell> &cells)
{
    testsheet::writeSheet(path, cells, testsheet::Format::Xlsx, QStringLiteral("Data"));
}

// The data module on a copy of the prepared database, with persons made to measure.
class ExchangeTest : public datfrmtest::DatFrmTest
{
protected:
    using Columns = std::map<QString, db::Value>;

    std::int64_t person(const QString &pid, const QString &name, const Columns &columns = {})
    {
        QStringList names{QStringLiteral("DCODE"), QStringLiteral("SCODE"), QStringLiteral("LCODE"),
                          QStringLiteral("ITEMNUM"), QStringLiteral("PID"), QStringLiteral("NAME")};
        db::Params values{QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"), Currency::baht(++m_item),
                          pid, name};
        for (const auto &[column, value] : columns) {
            names << column;
            values.push_back(value);
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        return std::get<std::int64_t>(conn().scalar(QStringLiteral("insert into TB_SALARY (") + names.join(u',')
                                                        + QStringLiteral(") values (") + marks.join(u',')
                                                        + QStringLiteral(") returning ID"),
                                                    values));
    }

    // The first column of the first row as text ("" for none or null); money
    // as plain decimals ("150.0000" → "150").
    QString text(const QString &sql, const db::Params &params = {})
    {
        const db::Value v = conn().scalar(sql, params);
        if (const auto *n = std::get_if<std::int64_t>(&v))
            return QString::number(*n);
        if (const auto *c = std::get_if<Currency>(&v))
            return QString::fromStdString(c->toString(2));
        if (const auto *s = std::get_if<QString>(&v))
            return *s;
        return QString();
    }

    // Every row of a query, its values as text joined by "|".
    QStringList rows(const QString &sql, const db::Params &params = {})
    {
        QStringList out;
        for (const auto &row : conn().fetchAll(sql, params)) {
            QStringList cells;
            for (const db::Value &v : row) {
                if (const auto *n = std::get_if<std::int64_t>(&v))
                    cells << QString::number(*n);
                else if (const auto *c = std::get_if<Currency>(&v))
                    cells << QString::fromStdString(c->toString(2));
                else if (const auto *s = std::get_if<QString>(&v))
                    cells << *s;
                else
                    cells << QString();
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // A workbook written by openpyxl, open in a TExcel.
    TExcel &sheet(const std::vector<Cell> &cells)
    {
        const QString path = folder.file(QStringLiteral("sheet%1.xlsx").arg(++m_sheets));
        writeXlsx(path, cells);
        m_excel = std::make_unique<TExcel>();
        m_excel->Connect(false);
        m_excel->Open(path);
        return *m_excel;
    }

    std::unique_ptr<TExcel> m_excel;
    int m_item = 0;
    int m_sheets = 0;
};

// A window of the data exchange over ExchangeTest's data module (DatFrm while
// the test runs).
class WindowTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        DatFrm = module.get();
    }
    void TearDown() override
    {
        DatFrm = nullptr;
        ExchangeTest::TearDown();
    }

    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    QStringList boxes;
};

} // namespace exchangetest
