#pragma once

// The office of the person-command tests: two units, three sub-units, two
// plans, persons put in lists, the main window activated.

#include "MainTestSupport.h"

#include "foundation/db/ValueConvert.h"

#include <QAction>
#include <QComboBox>

#include <vector>

namespace persontest {

using namespace maintest;

inline Currency money(const char *text)
{
    return *Currency::fromProgramText(text);
}

// The office: two units, three sub-units, two plans.
class PersonCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        addOffice();
    }

    // Persons named by the texts, numbered 1, 2, 3 … in the list of one scope.
    std::vector<std::int64_t> addList(const char *d, const char *s, const char *l, int count, const char *prefix)
    {
        std::vector<std::int64_t> ids;
        for (int i = 1; i <= count; ++i)
            ids.push_back(addPerson(u(d), u(s), u(l), i, u(prefix) + QString::number(i)));
        return ids;
    }

    // The first activation, with the delete menu's items given their commands
    // as the start sequence gives them.
    void activate()
    {
        StandInUser user;
        window->FormActivate();
        TMainFrm *main = window.get();
        window->SetCommand(u("MenuItem68"), [main] { main->MenuItem68Click(); });
        window->SetCommand(u("MenuItem69"), [main] { main->MenuItem69Click(); });
    }

    db::Dataset &persons() { return module->SalTbl; }
    QString current(const char *field) { return persons().field(QLatin1String(field)).asString(); }
    std::int64_t count(const QString &sql, const db::Params &params = {})
    {
        return db::valueToInteger(stored(sql, params));
    }
    QString column(std::int64_t id, const char *name)
    {
        return db::valueToString(
            stored(QStringLiteral("select %1 from TB_SALARY where ID = ?").arg(QLatin1String(name)), {id}), 2);
    }

    // The names of the person list in its order.
    QString listed()
    {
        QStringList names;
        for (int row = 0; row < persons().recordCount(); ++row)
            names << db::valueToString(persons().valueAt(row, persons().field(QStringLiteral("NAME")).index()));
        return names.join(QLatin1Char(' '));
    }

    // The names of a scope's stored list with their numbers, in its order.
    QString storedList(const char *d, const char *s, const char *l)
    {
        QStringList names;
        for (const auto &row : module->ZConnect.fetchAll(u("select NAME, ITEMNUM from TB_SALARY where DCODE = ? and "
                                                           "SCODE = ? and LCODE = ? order by ITEMNUM, ID"),
                                                         {u(d), u(s), u(l)}))
            names << db::valueToString(row.at(0)) + QLatin1Char('=') + db::valueToString(row.at(1), 0);
        return names.join(QLatin1Char(' '));
    }

    QComboBox *combo(const char *name) { return window->findChild<QComboBox *>(u(name)); }
    QAction *menuItem(const char *name) { return window->findChild<QAction *>(u(name)); }

    // Shows a scope on the main window as the officer chooses it.
    void chooseScope(int unit, int subUnit, int plan)
    {
        combo("LCombo")->setCurrentIndex(plan);
        combo("DCombo")->setCurrentIndex(unit);
        window->DComboChange();
        combo("SCombo")->setCurrentIndex(subUnit);
        window->SComboChange();
    }
};

} // namespace persontest
