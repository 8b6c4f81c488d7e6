// Mass updates one after another in one run of the program, as an officer runs
// them at the month's end, with the person list open in the main window all the
// while: the engine must be free to collect what each batch leaves behind, so
// that the last batch of a session costs what the first did.

#include "foundation/DatFrmTestSupport.h"

#include "deductions/ReductionRun.h"
#include "foundation/db/EngineFigures.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "payrecords/BackPayCards.h"
#include "payrecords/PaySettings.h"
#include "taxdocs/FundRecompute.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <vector>

namespace {

constexpr int Persons = 400;
constexpr int Month = 3;

class BatchesInARow : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        if (HasFatalFailure())
            return;
        db::Connection &c = module->ZConnect;
        db::Transaction fill(c);
        db::Statement person(c, QStringLiteral("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PID, NAME, PTYPE, "
                                               "SAVRATE, SALARY1, A103, A503) "
                                               "values ('01', '01', '01', ?, ?, ?, ?, 5, ?, ?, 1000) returning ID"));
        db::Statement entry(c, QStringLiteral("insert into TB_BACKPAY (SAL_ID, PID, FULLNAME, N_PATH, N_RATE) "
                                              "values (?, ?, ?, 'ก', ?)"));
        for (int i = 1; i <= Persons; ++i) {
            const QString pid = QStringLiteral("1%1").arg(i, 12, 10, QLatin1Char('0'));
            const Currency salary = Currency::baht(15000 + 10 * i);
            person.execute({std::int64_t{i}, pid, QStringLiteral("คนที่ %1").arg(i),
                            i % 2 ? QStringLiteral("1..ข้าราชการ") : QStringLiteral("2..พนักงานราชการ"), salary, salary});
            ASSERT_TRUE(person.next());
            entry.execute({person.integerValue(0), pid, pid, salary + Currency::baht(500)});
        }
        fill.commit();
        module->RefreshSalTbl();
    }

    // The engine's figures around one batch as its window runs it.
    struct Round
    {
        db::EngineFigures before;   // the table collected, the batch not yet begun
        db::EngineFigures after;    // the batch committed
        db::EngineFigures listed;   // and the person list read again
    };

    // The batch's cost is counted from a table the engine has collected (the
    // versions earlier batches and the test's own preparation left removed by a
    // sweep, which the background collector would do whenever it got to them)
    // to the batch's commit: what the program does, whatever the machine's load.
    Round runBatch(const std::function<void()> &prepare, const std::function<void()> &batch)
    {
        module->SalTbl.setRecNo(Persons / 2);
        if (prepare)
            prepare();
        module->ZConnect.sweep();
        Round round;
        round.before = db::ReadEngineFigures(module->ZConnect);
        batch();
        round.after = db::ReadEngineFigures(module->ZConnect);
        module->RefreshSalTbl();
        round.listed = db::ReadEngineFigures(module->ZConnect);
        return round;
    }
};

TEST_F(BatchesInARow, TheLastBatchOfASessionCostsTheEngineWhatTheFirstDid)
{
    const PaySettings settings = PaySettings::FromGlobals(Month);
    const auto recompute = [&] { RecomputeContributions(module->ZConnect, {Month, true, Currency::baht(15000)}, settings); };
    const auto resetFund = [&] {
        module->ZConnect.execute(QStringLiteral("update TB_SALARY set A303 = 0.01"));
    };
    ReductionAnswers reduction;
    reduction.threshold = Currency::baht(30);
    struct Batch
    {
        const char *what;
        std::function<void()> prepare;
        std::function<void()> run;
    };
    const std::vector<Batch> session{
        {"fund recomputed", resetFund, recompute},
        {"reduction run", {}, [&] { RunReduction(module->ZConnect, module->Config(), reduction, settings); }},
        {"new rates posted", {}, [&] { WriteNewRates(module->ZConnect, false); }},
        {"fund recomputed again", resetFund, recompute},
    };

    std::int64_t next = db::ReadEngineFigures(module->ZConnect).marks.next;
    std::vector<Round> rounds;
    for (const Batch &batch : session) {
        SCOPED_TRACE(batch.what);
        const Round round = runBatch(batch.prepare, batch.run);
        const db::TableFigures work =
            round.after.table(QStringLiteral("TB_SALARY")) - round.before.table(QStringLiteral("TB_SALARY"));
        EXPECT_GE(work.updates, Persons) << "every person is written";
        // Nothing the program keeps open while the officer browses holds back the
        // engine's oldest snapshot: every transaction of the batch is behind it.
        EXPECT_GT(round.listed.marks.oldestSnapshot, next) << "a transaction older than the batch is still open";
        next = round.listed.marks.next;
        rounds.push_back(round);
    }

    // The same recompute, first and last of the session: the second time the
    // engine fetched pages and read back versions for it within half as much
    // again as the first time.  Had anything held the oldest snapshot back, the
    // sweeps could have removed nothing, and the last one would meet every
    // row's versions of the batches before it.
    const auto cost = [](const Round &round) {
        const db::TableFigures t = round.after.table(QStringLiteral("TB_SALARY")) - round.before.table(QStringLiteral("TB_SALARY"));
        const db::PageFigures p = round.after.pages - round.before.pages;
        return std::pair{p.fetches, t.backVersionReads};
    };
    const auto [firstFetches, firstBackReads] = cost(rounds.front());
    const auto [lastFetches, lastBackReads] = cost(rounds.back());
    EXPECT_LE(lastFetches, firstFetches * 3 / 2);
    EXPECT_LE(lastBackReads, firstBackReads * 3 / 2);
    std::cout << "first recompute: " << firstFetches << " pages fetched, " << firstBackReads
              << " back versions read; last: " << lastFetches << ", " << lastBackReads << std::endl;
}

} // namespace
