#pragma once

// The tax-year records on a real database: persons with monthly amounts,
// history rows of TB_PAYMONTH, every amount of a row read back, and a fault
// the engine raises on a chosen write.

#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/PersonPay.h"

#include "TaxdocsTestSupport.h"

#include <map>

namespace taxtest {

inline Currency money(const char *text)
{
    return *Currency::fromProgramText(text);
}

class TaxYearTest : public TaxdocsTest
{
protected:
    // A person of the whole office (unit 02 unless told) with the given columns.
    std::int64_t someone(const QString &pid, const QString &name, const Columns &columns, const char *unit = "02")
    {
        return personIn(unit, "01", ++m_item, changed({{u("PID"), pid}, {u("NAME"), name}}, columns));
    }

    Currency amount(std::int64_t id, const QString &column)
    {
        const db::Value v =
            conn().scalar(u("select %1 from TB_SALARY where ID = ?").arg(column), {id});
        if (const Currency *c = std::get_if<Currency>(&v))
            return *c;
        return {};
    }

    // Every amount column of TB_SALARY and of the other columns the routines
    // might touch, as text, by person.
    std::map<std::int64_t, std::map<QString, QString>> everyColumn()
    {
        std::map<std::int64_t, std::map<QString, QString>> rows;
        db::Statement read(conn(), u("select * from TB_SALARY"));
        read.execute();
        while (read.next()) {
            auto &row = rows[read.integerValue(read.columnIndex(u("ID")))];
            for (int c = 0; c < read.columnCount(); ++c)
                row[read.column(c).name] = read.isNull(c) ? u("<null>") : db::valueToString(read.value(c));
        }
        return rows;
    }

    // The columns in which the two snapshots differ, for one person.
    static QStringList differences(const std::map<QString, QString> &before, const std::map<QString, QString> &after)
    {
        QStringList names;
        for (const auto &[name, value] : before)
            if (after.at(name) != value)
                names << name;
        return names;
    }

    // A history row of TB_PAYMONTH for the month, amounts by column name.
    std::int64_t historyRow(const QString &pid, const QString &name, int year, int month, const Columns &amounts)
    {
        Columns columns{{u("ID"), ++m_historyId},
                        {u("PID"), pid},
                        {u("NAME"), name},
                        {u("SUR"), u("นาย")},
                        {u("BID"), u("123-4-56789-0")},
                        {u("AYEAR"), QString::number(year)},
                        {u("AMONTH"), u("%1").arg(month, 2, 10, QLatin1Char('0'))}};
        columns.insert(columns.end(), amounts.begin(), amounts.end());
        QStringList names;
        db::Params values;
        for (const auto &[column, value] : columns) {
            names << column;
            values.push_back(value);
        }
        conn().execute(u("insert into TB_PAYMONTH (") + names.join(u(", ")) + u(") values (")
                           + QStringList(names.size(), u("?")).join(u(", ")) + u(")"),
                       values);
        return m_historyId;
    }

    // The engine refuses the nth update of TB_SALARY from now on.
    void failOnUpdate(int nth)
    {
        conn().execute(u("create generator G_FAULT"));
        conn().execute(u("create exception E_FAULT 'injected'"));
        conn().execute(u("create trigger TR_FAULT for TB_SALARY active before update position 5 as begin "
                         "if (gen_id(G_FAULT, 1) = %1) then exception E_FAULT; end")
                           .arg(nth));
    }

    testsupport::TempFolder out;

private:
    int m_item = 0;
    std::int64_t m_historyId = 0;
};

} // namespace taxtest
