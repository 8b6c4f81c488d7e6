// Moving the 20,000 persons of the bench office onto a new salary table (each
// person's step looked up, the previous level and salaries kept, the new
// salaries written, in one transaction, then the person list read again, as
// the register window's command runs it), against walking the same rows of
// the person list and reading the same fields.
//
// Each side is a process of its own on the office as prepared (the comparison
// table filled), put back before every side, with the whole office in the
// person list before the command; the first run and the median of the rounds
// are printed, wall and processor time, with the peak memory.  A third side
// runs the move once more with the engine's own figures read before it, after
// its commit and after the list is read again: what the move cost TB_SALARY
// and the pages it wrote per person, against the table's data pages.
//
// Run: build/bench/register_move_bench   (prints each side and the ratio move / walk; target at most 4)

#include "foundation/DatUnt.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/MasterRegisters.h"

#include "OfficeSides.h"

namespace {

const int Rounds = benchsupport::roundsOf(3);

// The whole office in the person list, as the main window shows a scope.
const QString EveryoneSql = QStringLiteral("select * from TB_SALARY");

// A comparison table with a step for every level and salary of the office,
// each a thousand baht up, and one step in fifty left out.
void fillSalaryTable(TDatFrm &data)
{
    db::Connection &conn = data.ZConnect;
    db::Transaction transaction(conn);
    db::Statement insert(conn, QStringLiteral("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values (?, ?, ?, ?)"));
    const db::Rows steps =
        conn.fetchAll(QStringLiteral("select distinct PATH1, SALARY1 from TB_SALARY order by PATH1, SALARY1"));
    int n = 0;
    for (const auto &step : steps) {
        if (++n % 50 == 0)
            continue;
        insert.execute({step.at(0), step.at(1), step.at(0), std::get<Currency>(step.at(1)) + Currency::baht(1000)});
    }
    transaction.commit();
}

// The engine's figures of the step between before and after, as a note.
void noteFigures(const char *step, const db::EngineFigures &before, const db::EngineFigures &after, int persons)
{
    const db::PageFigures pages = after.pages - before.pages;
    const QString table = QStringLiteral("TB_SALARY");
    benchsupport::sideNote(QStringLiteral("%1: TB_SALARY %2; %3 (%4 pages written per person)")
                               .arg(QLatin1String(step),
                                    db::TableFiguresText(after.table(table) - before.table(table)),
                                    db::PageFiguresText(pages))
                               .arg(persons > 0 ? static_cast<double>(pages.writes) / persons : 0.0, 0, 'f', 3)
                               .toStdString());
}

std::int64_t runSide(const QString &name, TDatFrm &data)
{
    db::Dataset &persons = data.SalTbl;
    if (name == QLatin1String("walk")) {
        officesides::showPersons(data, EveryoneSql);
        std::int64_t length = 0;
        for (persons.first(); !persons.eof(); persons.next())
            for (const char *field : {"ID", "PID", "NAME", "PATH1", "SALARY1", "PATH2", "SALARY2"})
                length += persons.field(QLatin1String(field)).asString().size();
        return length;
    }
    if (name == QLatin1String("figures")) {
        const std::vector<std::int64_t> ids = PersonIdsOf(persons);
        const int count = static_cast<int>(ids.size());
        const db::EngineFigures before = db::ReadEngineFigures(data.ZConnect);
        MoveOntoNewTable(data.ZConnect, ids);
        const db::EngineFigures moved = db::ReadEngineFigures(data.ZConnect);
        data.RefreshSalTbl();
        const db::EngineFigures read = db::ReadEngineFigures(data.ZConnect);
        noteFigures("move", before, moved, count);
        noteFigures("list read again", moved, read, count);
        return persons.recordCount();
    }
    if (name != QLatin1String("move"))
        return -1;
    const QStringList problems = MoveOntoNewTable(data.ZConnect, PersonIdsOf(persons));
    data.RefreshSalTbl();
    benchsupport::sideNote(std::to_string(persons.recordCount()) + " persons moved, "
                           + std::to_string(problems.size() - 2) + " listed");
    return persons.recordCount();
}

} // namespace

int main(int argc, char **argv)
{
    officesides::SidesRun run;
    run.names = {{"walk", "walking the persons"},
                 {"move", "moving them onto the new table"},
                 {"figures", "the move again, with the engine's figures"}};
    run.rounds = Rounds;
    run.work = runSide;
    run.prepare = fillSalaryTable;
    run.setUp = officesides::listBeforeCommands(EveryoneSql);
    run.onCopies = true;
    run.ratios = {{"move", "move", "walk", 4}};
    return officesides::runSides(argc, argv, run);
}
