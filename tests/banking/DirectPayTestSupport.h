#pragma once

// The direct-pay files and settings on a real database: persons with the
// columns a test names, the pay calculation on the person list, an officer who
// answers from a script, and the settings rows of a sector as stored.

#include "banking/DirectPayPrompts.h"
#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/StartupSettings.h"
#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "payrecords/PersonFields.h"
#include "registers/ReportScope.h"

#include "payrecords/PayDbTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <utility>

namespace directpaytest {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A person's columns by name; the rest stay null.
using Columns = std::map<QString, db::Value>;

inline db::Value money(std::int64_t baht)
{
    return Currency::baht(baht);
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A golden file of tests/banking/data.
inline QByteArray golden(const QString &name)
{
    return readFile(testsupport::sourceDir() + QStringLiteral("/tests/banking/data/") + name);
}

// An officer who answers from a script and notes, in order, every question
// and message: "confirm: ", "input: <caption>: <prompt>", "save: <extension>
// <suggested name>", "select: <caption>", "locale", "progress: <title> <max>",
// "error: ", "info: ", "month: <caption> <preset month> <preset year>".
class ScriptedPrompts : public DirectPayPrompts
{
public:
    std::vector<QString> seen;
    bool confirmAnswer = true;
    // Answers of the input boxes in order; nullopt cancels one, and past the end they are cancelled.
    std::deque<std::optional<QString>> inputs;
    // The path the save dialog hands back; empty cancels it.
    QString savePath;
    QString saveFilter;
    // The file type chosen in the save dialog, by its filter's index.
    int saveFilterIndex = 0;
    // The month prompt's answer (month, Buddhist-era year); nullopt cancels,
    // a month of 0 keeps the preset.
    std::optional<std::pair<int, int>> monthAnswer = std::pair<int, int>{0, 0};
    // Answers of the choosers; past the end the preset, nullopt cancels.
    std::deque<std::optional<int>> selects;
    int steps = 0;

    void showError(const QString &text) override { seen.push_back(u("error: ") + text); }
    void showInfo(const QString &text) override { seen.push_back(u("info: ") + text); }
    bool confirm(const QString &text) override
    {
        seen.push_back(u("confirm: ") + text);
        return confirmAnswer;
    }
    std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &, BoxKind,
                                    const BoxRule &) override
    {
        seen.push_back(u("input: ") + caption + u(": ") + prompt);
        if (inputs.empty())
            return std::nullopt;
        const std::optional<QString> answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    QString saveFileName(const SaveRequest &request) override
    {
        seen.push_back(u("save: ") + request.defaultExtension + u(" ") + request.fileName);
        saveFilter = request.filter;
        return savePath;
    }
    SaveChoice saveFileChoice(const SaveRequest &request) override
    {
        return {saveFileName(request), saveFilterIndex};
    }
    bool askMonth(const QString &caption, std::uint16_t &month, std::uint16_t &year) override
    {
        seen.push_back(u("month: ") + caption + u(" ") + QString::number(month) + u(" ") + QString::number(year));
        if (!monthAnswer)
            return false;
        if (monthAnswer->first != 0) {
            month = static_cast<std::uint16_t>(monthAnswer->first);
            year = static_cast<std::uint16_t>(monthAnswer->second);
        }
        return true;
    }
    bool selectOption(const QString &caption, const QString &, const QString &, int &index) override
    {
        seen.push_back(u("select: ") + caption);
        if (selects.empty())
            return true;
        const std::optional<int> answer = selects.front();
        selects.pop_front();
        if (!answer)
            return false;
        index = *answer;
        return true;
    }
    void checkThaiLocale() override { seen.push_back(u("locale")); }

    class Steps : public Progress
    {
    public:
        explicit Steps(int &steps) : m_steps(steps) {}
        void step() override { ++m_steps; }

    private:
        int &m_steps;
    };
    std::unique_ptr<Progress> progress(const QString &title, int max) override
    {
        seen.push_back(u("progress: ") + title + u(" ") + QString::number(max));
        return std::make_unique<Steps>(steps);
    }

    bool sawStarting(const QString &start) const
    {
        for (const QString &s : seen)
            if (s.startsWith(start))
                return true;
        return false;
    }
};

// The data module with the pay calculation on a fresh copy of the database.
class DirectPayTest : public paytest::PayDbTest
{
protected:
    void SetUp() override
    {
        PayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadSettings(module->Config());
    }

    // Inserts a person with the given columns (unit "01", sub-unit and plan
    // "01" unless named); returns its ID.
    std::int64_t addPerson(Columns columns)
    {
        columns.try_emplace(u("DCODE"), u("01"));
        columns.try_emplace(u("SCODE"), u("01"));
        columns.try_emplace(u("LCODE"), u("01"));
        columns.try_emplace(u("ITEMNUM"), money(++m_items));
        QStringList names, marks;
        db::Params params;
        for (const auto &[name, value] : columns) {
            names << name;
            marks << u("?");
            params.push_back(value);
        }
        return std::get<std::int64_t>(conn().scalar(u("insert into TB_SALARY (") + names.join(u(", ")) + u(") values (")
                                                        + marks.join(u(", ")) + u(") returning ID"),
                                                    params));
    }

    // The person list as the print window's send command leaves it.
    void openScope(const ReportScope &scope = ReportScope())
    {
        ApplyReportFilter(module->SalTbl, scope);
    }

    // The rows of a settings sector as stored: item → value.
    std::map<QString, QString> sector(const QString &name)
    {
        std::map<QString, QString> rows;
        db::Statement query = conn().query(u("select ITEMS, VALS from TB_CONFIG where SECTOR = ?"), {name});
        while (query.next())
            rows[db::valueToString(query.value(0))] = db::valueToString(query.value(1));
        return rows;
    }

    void setting(const char *sectorName, const QString &item, const QString &value)
    {
        module->Config().WriteString(u(sectorName), item, value);
    }

    // Income columns 2 to 11 captioned "รายรับ n", the lines the choices of
    // the control register are made of.
    static void nameIncomeColumns()
    {
        for (int n = 2; n <= 11; ++n)
            IncomeColumns[n].Caption = u("รายรับ %1").arg(n);
    }

    // The pay calculation again, able to fail once at the person failAt names,
    // as a database that breaks half-way through a walk.
    void installFailablePay()
    {
        PersonCalculation calculation;
        calculation.declareFields = DeclarePersonFields;
        calculation.calcFields = [this, failing = failing](db::Dataset &ds) {
            SalTblCalcFields(ds, PaySettings::FromGlobals(module->PayMonth));
            if (*failing >= 0 && ds.field(u("ID")).asInteger() == *failing) {
                *failing = -1;
                throw db::DbError(db::ErrorCategory::Io, u("injected"));
            }
        };
        calculation.beforePost = module->SalTbl.beforePost;
        module->InstallPersonCalculation(calculation);
    }
    void failAt(std::int64_t id) { *failing = id; }

    std::shared_ptr<std::int64_t> failing = std::make_shared<std::int64_t>(-1);

private:
    int m_items = 0;
};

} // namespace directpaytest
