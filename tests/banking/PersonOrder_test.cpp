// The person list reordered and put back exactly: statement, bound values,
// client-side sort and current person; and left as it was by an export that
// walks its own query, also one that fails half-way.

#include "banking/DataTxt.h"
#include "banking/LoanTxt.h"
#include "registers/PersonOrder.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// Five people in the scope and one outside it, with a client-side sort and a current person set,
// give every test a list state worth losing. Tests take a snapshot, reorder or export, and
// compare. failAt() makes the walk throw at a chosen person.
class PersonOrderTest : public DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        if (HasFatalFailure())
            return;
        installFailablePay();
        // Insertion, name and citizen-ID order all differ: by name the indexes run 1, 2, 0, 3, 4
        // and by ID 3, 4, 1, 2, 0. No ordering can pass by accident.
        const char *const names[] = {"ค ค", "ก ก", "ข ข", "ง ง", "จ จ"};
        const char *const pids[] = {"3000000000005", "3000000000003", "3000000000004", "3000000000001",
                                    "3000000000002"};
        for (int i = 0; i < 5; ++i)
            ids.push_back(addPerson({{u("NAME"), u(names[i])}, {u("PID"), u(pids[i])}, {u("SUR"), u("นาย")},
                                     {u("PAY6"), money(100 + i)}}));
        // Belongs to unit 02, outside the scope, so its id is not kept; it would show up as a
        // sixth entry if a reordered statement lost the unit filter.
        addPerson({{u("DCODE"), u("02")}, {u("NAME"), u("ฉ ฉ")}, {u("PID"), u("3000000000006")}});
        scope.selected = true;
        scope.unit = u("01..หน่วยหนึ่ง");
        scope.allSubUnits = true;
        scope.allPlans = true;
        openScope(scope);
        // Neither the descending sort nor the current person, fourth of five in it, is what a
        // plain reopen would give, so a restore that skips either one is noticed.
        module->SalTbl.setSortedFields(u("NAME desc"));
        ASSERT_TRUE(module->SalTbl.locate(u("ID"), ids[2]));
    }

    struct Snapshot
    {
        QString sql;
        db::Params params;
        QString sort;
        std::int64_t id;
        int rows;
        bool controlsDisabled;
        // The defaulted comparison takes in every member, so a field added to Snapshot is checked
        // without further edits.
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot()
    {
        db::Dataset &p = module->SalTbl;
        // The values are matched to the members by position and must follow the order declared in
        // Snapshot. Reading ID needs a current record.
        return {p.sql(), p.params(), p.sortedFields(), p.field(u("ID")).asInteger(), p.recordCount(),
                p.controlsDisabled()};
    }

    std::vector<std::int64_t> ids;
    ReportScope scope;
    ScriptedPrompts prompts;
    testsupport::TempFolder out;
};

TEST_F(PersonOrderTest, SortedByEachModeAndPutBack)
{
    const Snapshot before = snapshot();
    const std::vector<std::int64_t> expected[] = {
        {ids[1], ids[2], ids[0], ids[3], ids[4]}, // NAME
        {ids[3], ids[4], ids[1], ids[2], ids[0]}, // PID
    };
    for (int mode = 0; mode < 2; ++mode) {
        // While reordered, the list has its controls disabled and its client-side sort cleared,
        // since that sort would otherwise hide the order of the new statement. The bound values
        // stay the same.
        SavedPersonQuery saved = SortPersonQuery(module->SalTbl, SortedScopeStatement(scope, mode));
        db::Dataset &p = module->SalTbl;
        EXPECT_TRUE(p.controlsDisabled());
        EXPECT_EQ(p.sortedFields(), QString());
        EXPECT_EQ(p.params(), before.params);
        std::vector<std::int64_t> order;
        for (p.first(); !p.eof(); p.next())
            order.push_back(p.field(u("ID")).asInteger());
        EXPECT_EQ(order, expected[mode]) << mode;
        RestorePersonQuery(module->SalTbl, saved);
        EXPECT_EQ(snapshot(), before) << mode;
    }
    EXPECT_TRUE(SortedScopeStatement(scope, 2).sql.endsWith(u(" order by DCODE Asc")));

    // A walk of the reordered list that fails half-way, then the list put back.
    SavedPersonQuery saved = SortPersonQuery(module->SalTbl, SortedScopeStatement(scope, 1));
    // ids[1] is third by citizen ID, so the walk passes two people before it throws.
    failAt(ids[1]);
    EXPECT_THROW(
        {
            for (module->SalTbl.first(); !module->SalTbl.eof(); module->SalTbl.next())
                module->SalTbl.field(u("FullName")).asString();
        },
        db::DbError);
    // The exception does not put the list back by itself here; the saved state outlives it and is
    // handed over explicitly.
    RestorePersonQuery(module->SalTbl, saved);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PersonOrderTest, AnExportThatFailsHalfWayLeavesNoFileAndTheListAsItWas)
{
    const Snapshot before = snapshot();
    const QString path = out.file(u("OUT.TXT"));
    ASSERT_TRUE(writeFile(path, "earlier"));
    prompts.savePath = path;

    // The third person by PID; not the first of the unit either.
    failAt(ids[1]);
    EXPECT_THROW(MakeDataTxt(*module, scope, u("2568"), 3, prompts), db::DbError);
    EXPECT_EQ(*failing, -1);
    EXPECT_EQ(readFile(path), QByteArray("earlier"));
    EXPECT_EQ(snapshot(), before);

    // The failure has been used up, as the check for -1 shows, so it is armed again for the second
    // export.
    failAt(ids[1]);
    prompts.selects = {1};
    EXPECT_THROW(MakeLoanTxt(*module, scope, u("ข้าราชการ"), {{6, u("00123")}}, prompts), db::DbError);
    EXPECT_EQ(*failing, -1);
    EXPECT_EQ(readFile(path), QByteArray("earlier"));
    EXPECT_EQ(snapshot(), before);
    // Hidden files are listed too, so a leftover temporary file would fail the test.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("OUT.TXT")});

    // And after an export that ends well.
    prompts.selects = {1};
    // No failure is armed now, so the same call runs to its end and replaces the earlier content.
    MakeLoanTxt(*module, scope, u("ข้าราชการ"), {{6, u("00123")}}, prompts);
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(readFile(path), QByteArray("earlier"));
}

} // namespace
