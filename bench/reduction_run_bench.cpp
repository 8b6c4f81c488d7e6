// The reduction run over the 20,000 persons of the bench office, as the main
// window runs it (the run, then the person list read again), against walking
// the same persons with their calculated fields.  A third of the persons are
// below 30 % with two lowered columns each (column 6 goes whole, part of
// column 7), and half of those have column 7 from two consolidated rows, so
// that the spreading is measured too.
//
// Each side is a process of its own on the office as prepared, put back before
// every side, so that every run lowers the same persons from the same base,
// with the whole office in the person list before the command; the first run
// and the median of the rounds are printed, wall and processor time, with the
// peak memory.
//
// The run is also set against the engine's floor ("floor"): the run's reads,
// then the very changes it makes to the persons and the consolidated rows
// (learnt from a run on a copy before the clock) sent straight through
// fbclient in the engine's best order; both print the pages they wrote.
//
// Run: build/bench/reduction_run_bench   (prints each side and the ratio run / walk; target at most 4)

#include "deductions/ReductionPersons.h"
#include "deductions/ReductionRun.h"
#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/PayCalculation.h"
#include "payrecords/PersonPay.h"

#include "OfficeSides.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int PayMonth = 5;
const int Rounds = benchsupport::roundsOf(3);

const QString &allPersons()
{
    static const QString sql = QStringLiteral("select * from TB_SALARY order by ID");
    return sql;
}

// Puts every third person below the minimum: 300 in column 6 and in column 7
// enough that 500 of it must go; every sixth takes column 7 from two
// consolidated rows.  The others keep the office's own deductions.
void prepareOffice(db::Connection &conn)
{
    db::Transaction transaction(conn);
    conn.execute(QStringLiteral("delete from TB_SUMARYTB"));
    db::Statement lower(conn, QStringLiteral("update TB_SALARY set PAY6 = 300, PAY7 = ? where ID = ?"));
    db::Statement row(conn, QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, NAME, PID, BID, PRICE, PAY, "
                                           "BALANCE, FLAGS) values (?, 1, 7, 'bench', ?, ?, ?, 0, 0, 0)"));
    const PaySettings settings = PaySettings::FromGlobals(PayMonth);
    int index = 0;
    ForEachReductionPerson(conn, QStringLiteral("ID"), {}, [&](const ReductionPerson &person) {
        if (index++ % 3 != 0 || !person.payable())
            return;
        // Net and minimum as they would be with nothing in columns 6 and 7.
        PersonPay pay = person.pay;
        pay.pay[6] = Currency();
        pay.pay[7] = Currency();
        const PersonFigures figures = CalculatePerson(pay, settings);
        const Currency column7 = std::max(figures.disTransfer, Currency()) + Currency::baht(500);
        const std::int64_t id = *person.pay.id;
        lower.execute({column7, id});
        if (index % 2 == 1) {
            const Currency larger = column7 - Currency::baht(200);
            row.execute({id, person.pid, QStringLiteral("1-%1").arg(id), larger});
            row.execute({id, person.pid, QStringLiteral("2-%1").arg(id), Currency::baht(200)});
        }
    });
    transaction.commit();
}

ReductionAnswers answers()
{
    ReductionAnswers a;
    a.threshold = Currency::baht(30);
    a.raise = false;
    return a;
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    if (name == QLatin1String("walk"))
        return benchoffice::walkPersons(data.SalTbl, allPersons(), {});
    if (name != QLatin1String("run"))
        return -1;
    const benchsupport::BatchAlone alone;
    const QStringList lines = RunReduction(data.ZConnect, data.Config(), answers(), PaySettings::FromGlobals(PayMonth));
    alone.note();
    data.RefreshSalTbl();
    benchsupport::sideNote("the run listed " + std::to_string(lines.size() - 2) + " persons");
    return lines.size();
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons with their calculated fields"},
                 {"run", "the reduction run with the list read again"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.prepare = [](TDatFrm &data) { prepareOffice(data.ZConnect); };
    run.setUp = officesides::listBeforeCommands(allPersons());
    run.onCopies = true;
    run.ratios = {{"reduction run", "run", "walk", 4}};
    // What the run reads: the consolidated rows, then every person with the
    // pay calculation's columns.
    static const std::string persons =
        "select " + PersonPaySelectList().toStdString() + ", PID, DIS_CHECK from TB_SALARY order by ID";
    run.floors = {{"floor",
                   "run",
                   "reduction run",
                   {"select ID, SALID, PAYID, PRICE from TB_SUMARYTB order by PAYID, SALID, ID", persons},
                   {"TB_SALARY", "TB_SUMARYTB"},
                   [](db::Connection &connection) {
                       TConfig config(connection);
                       RunReduction(connection, config, answers(), PaySettings::FromGlobals(PayMonth));
                   }}};
    return officesides::runSides(argc, argv, run);
}
