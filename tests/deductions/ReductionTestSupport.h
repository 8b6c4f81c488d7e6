#pragma once

// Persons, consolidated rows and reduction runs on a real database file, and
// their amounts read back as plain text ("0/300").

#include "payrecords/CardTestSupport.h"

#include "deductions/ReductionRun.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "payrecords/PaySettings.h"

#include <QStringList>

namespace reductiontest {

using cardtest::Columns;
using cardtest::money;
using cardtest::u;

// A stored amount as the settings write it: "300", "203.25", "0" (null too).
inline QString plain(const db::Value &value)
{
    if (const auto *c = std::get_if<Currency>(&value))
        return PlainMoneyText(*c);
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    return QStringLiteral("0");
}

class ReductionTest : public cardtest::CardDbTest
{
protected:
    void SetUp() override
    {
        CardDbTest::SetUp();
        for (int n = 1; n <= 34; ++n)
            ExpenseCaptions[n] = u("C") + QString::number(n);
    }

    // A civil servant without a fund rate: the net is salary less PAY1 and
    // the expense columns given.
    std::int64_t person(const char *pid, const char *name, const char *salary, const char *tax,
                        Columns more = {})
    {
        Columns columns{{"PID", u(pid)},           {"SUR", u("นาย")},        {"NAME", u(name)},
                        {"PTYPE", u("1..ข้าราชการ")}, {"SALARY1", money(salary)}, {"PAY1", money(tax)},
                        {"SAVRATE", Currency()},    {"DCODE", u("01")},        {"SCODE", u("01")},
                        {"LCODE", u("01")}};
        columns.insert(columns.end(), more.begin(), more.end());
        return insert("TB_SALARY", columns);
    }

    std::int64_t row(std::int64_t salId, int column, const char *price, const char *pid = "")
    {
        return insert("TB_SUMARYTB", {{"SALID", salId},
                                      {"PAYID", std::int64_t(column)},
                                      {"PRICE", money(price)},
                                      {"PID", u(pid)},
                                      {"PAY", money("77")},
                                      {"BALANCE", money("77")},
                                      {"FLAGS", std::int64_t(5)}});
    }

    // "a/b/…" of the columns of one row.
    QString amounts(const char *table, std::int64_t id, const QStringList &columns)
    {
        QStringList values;
        for (const QString &c : columns)
            values << plain(conn().scalar(QStringLiteral("select %1 from %2 where ID = ?").arg(c, QLatin1String(table)),
                                          {id}));
        return values.join(QLatin1Char('/'));
    }
    // PAYn/P_1nn, and T_1nn alone.
    QString lowered(std::int64_t id, int n)
    {
        return amounts("TB_SALARY", id, {paycolumns::Pay(n), paycolumns::Reduced(n)});
    }
    QString requested(std::int64_t id, int n) { return amounts("TB_SALARY", id, {paycolumns::Requested(n)}); }
    // PAY/BALANCE of a consolidated row, and FLAGS.
    QString split(std::int64_t rowId) { return amounts("TB_SUMARYTB", rowId, {u("PAY"), u("BALANCE")}); }
    QString flags(std::int64_t rowId) { return amounts("TB_SUMARYTB", rowId, {u("FLAGS")}); }

    void setting(const char *sector, const char *item, const QString &value)
    {
        module->Config().WriteString(u(sector), u(item), value);
    }

    static ReductionAnswers percent(const char *rate)
    {
        ReductionAnswers a;
        a.percent = true;
        a.threshold = money(rate);
        return a;
    }
    static ReductionAnswers baht(const char *amount)
    {
        ReductionAnswers a;
        a.percent = false;
        a.threshold = money(amount);
        return a;
    }

    // The run in working month 5, the progress titles noted.
    QStringList run(const ReductionAnswers &answers)
    {
        titles.clear();
        BatchProgress progress;
        progress.setTitle = [this](const QString &t) { titles << t; };
        return RunReduction(conn(), module->Config(), answers, PaySettings::FromGlobals(5), progress);
    }

    QStringList titles;
};

} // namespace reductiontest
