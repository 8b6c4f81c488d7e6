// The main window's batches over persons on the 20,000 persons of one scope of
// the bench office, each as the command runs it (the batch, then the person
// list read again), against walking the same rows with their calculated fields:
// log-ins for everyone, clearing them, one fund rate for all (4 %, where the
// office has 3 %, so that every row changes), deleting everyone of the
// sub-unit, and the ID check list.
//
// Each side is a process of its own on the office as built, put back before
// every side, with the scope in the person list before the command (and, for
// clearing, everyone's log-in made before it); the first run and the median of
// the rounds are printed, wall and processor time, with the peak memory.
//
// Run: build/bench/person_commands_bench   (prints each side and its ratio to the walk)

#include "foundation/DatUnt.h"
#include "payrecords/IdCheck.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/PersonScope.h"
#include "payrecords/SlipLogins.h"

#include "OfficeSides.h"

#include <chrono>

namespace {

const int Rounds = benchsupport::roundsOf(3);

// The person list of the office's one scope, as the main window opens it.
ScopeStatement scope()
{
    return PersonScopeStatement(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01"));
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk")) {
        const ScopeStatement s = scope();
        return benchoffice::walkPersons(data.SalTbl, s.sql, s.params);
    }
    if (name == QLatin1String("idcheck"))
        return IdCheckLines(data.ZConnect).size();
    const benchsupport::BatchAlone alone;
    if (name == QLatin1String("logins"))
        MakeLoginsForAll(data.ZConnect, false, true);
    else if (name == QLatin1String("clear"))
        ClearLoginsForAll(data.ZConnect);
    else if (name == QLatin1String("fundrate"))
        SetFundRateForAll(data.ZConnect, 0, Currency::baht(4));
    else if (name == QLatin1String("delete"))
        DeletePersons(data, ListedPersonIds(data.SalTbl));
    else
        return -1;
    alone.note();
    data.RefreshSalTbl();
    if (name == QLatin1String("delete") && !data.SalTbl.isEmpty()) {
        std::fprintf(stderr, "persons are left\n");
        return -1;
    }
    return data.SalTbl.recordCount() + 1;
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons of the scope"}, {"logins", "log-ins for everyone"},
                 {"clear", "clearing the log-ins"},            {"fundrate", "fund rate for all"},
                 {"delete", "sub-unit delete"},                {"idcheck", "ID check list"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.setUp = [](const QString &name, TDatFrm &data) {
        if (name == QLatin1String("clear"))
            MakeLoginsForAll(data.ZConnect, false, true);
        const ScopeStatement s = scope();
        officesides::showPersons(data, s.sql, s.params);
    };
    run.onCopies = true;
    run.oneScope = true;
    run.ratios = {{"log-ins for everyone", "logins", "walk", 4},
                  {"clearing the log-ins", "clear", "walk", 4},
                  {"fund rate for all", "fundrate", "walk", 4},
                  {"sub-unit delete", "delete", "walk", 4},
                  {"ID check list", "idcheck", "walk", 3}};
    // The fund rate's floor: its very changes through fbclient in the
    // engine's best order, with the pages both wrote.
    run.floors = {{"fundrate-floor", "fundrate", "fund rate for all", {}, {"TB_SALARY"},
                   [](db::Connection &connection) { SetFundRateForAll(connection, 0, Currency::baht(4)); }}};
    return officesides::runSides(argc, argv, run);
}
