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

    // One batch as its window runs it: the batch, then the person list read again.
    db::EngineFigures runBatch(const std::function<void()> &batch)
    {
        module->SalTbl.setRecNo(Persons / 2);
        batch();
        module->RefreshSalTbl();
        return db::ReadEngineFigures(module->ZConnect);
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
    const std::vector<std::pair<const char *, std::function<void()>>> session{
        {"fund recomputed", [&] { resetFund(); recompute(); }},
        {"reduction run", [&] { RunReduction(module->ZConnect, module->Config(), reduction, settings); }},
        {"new rates posted", [&] { WriteNewRates(module->ZConnect, false); }},
        {"fund recomputed again", [&] { resetFund(); recompute(); }},
    };

    std::vector<db::EngineFigures> after{db::ReadEngineFigures(module->ZConnect)};
    for (const auto &[what, batch] : session) {
        SCOPED_TRACE(what);
        const std::int64_t next = after.back().marks.next;
        after.push_back(runBatch(batch));
        const db::TableFigures work =
            after.back().table(QStringLiteral("TB_SALARY")) - after[after.size() - 2].table(QStringLiteral("TB_SALARY"));
        EXPECT_GE(work.updates, Persons) << "every person is written";
        // Nothing the program keeps open while the officer browses holds back the
        // engine's oldest snapshot: every transaction of the batch is behind it.
        EXPECT_GT(after.back().marks.oldestSnapshot, next) << "a transaction older than the batch is still open";
    }

    // The same recompute, first and last of the session: the second time the
    // engine fetched pages and read back versions for it within half as much
    // again as the first time.
    const auto cost = [&after](std::size_t batch) {
        const db::TableFigures t =
            after[batch].table(QStringLiteral("TB_SALARY")) - after[batch - 1].table(QStringLiteral("TB_SALARY"));
        const db::PageFigures p = after[batch].pages - after[batch - 1].pages;
        return std::pair{p.fetches, t.backVersionReads};
    };
    const auto [firstFetches, firstBackReads] = cost(1);
    const auto [lastFetches, lastBackReads] = cost(4);
    EXPECT_LE(lastFetches, firstFetches * 3 / 2);
    EXPECT_LE(lastBackReads, firstBackReads * 3 / 2 + Persons);
}

} // namespace
