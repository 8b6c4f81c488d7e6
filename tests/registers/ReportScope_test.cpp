/*
 * Checks that a report's chosen scope means the same thing wherever it is used: in the SQL filter,
 * in the printed heading and in which combos are open. A table of scopes is run against four
 * salary rows; for each, the statement, its bound values, the heading and the number of persons
 * found are compared with the table. Further tests cover putting the full person list back after a
 * report and the enabling rules on their own, without a database.
 */
#include "registers/ReportScope.h"

#include "foundation/db/ValueConvert.h"

#include "foundation/DatFrmTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Ends each expected statement, whatever the conditions. The parts named in the where clause are
// compared with "=?", so this tail does not match when the tests search for them.
const char *const Order = " order by DCODE Asc, SCODE Asc, LCODE Asc, ITEMNUM Asc";

// One scope with everything that has to follow from it. The person counts rest on the four
// TB_SALARY rows inserted by the fixture, so changing those rows means counting again here.
struct ScopeCase
{
    const char *what;
    ReportScope scope;
    const char *where; // the statement between "select * from TB_SALARY" and the order
    QStringList bound;
    const char *heading;
    int persons;
};

// Units, sub-units and plans are given as "code..name". The filter binds only the code, while the
// heading prints "code - name".
ReportScope selected(const char *unit, const char *subUnit, const char *plan)
{
    ReportScope s;
    s.selected = true;
    s.unit = u(unit);
    s.subUnit = u(subUnit);
    s.plan = u(plan);
    return s;
}

std::vector<ScopeCase> cases()
{
    std::vector<ScopeCase> c;
    c.push_back({"everybody, every type", ReportScope{}, "", {}, "", 4});
    ReportScope type2;
    type2.staffType = u("2..พนักงานราชการ");
    // Unlike the other parts, the staff type is bound as its whole text, because PTYPE stores it
    // that way.
    c.push_back({"everybody, one type", type2, " where PTYPE=?", {u("2..พนักงานราชการ")}, "", 2});
    ReportScope oddType;
    oddType.staffType = u("x..ไม่มีรหัส");
    c.push_back({"a type without a number counts as every type", oddType, "", {}, "", 4});
    // The boxes do not count under "ทั้งหมด".
    ReportScope allTicked;
    // The scope is not marked as selected, so neither the ticked boxes nor the unit filled in
    // below may narrow anything.
    allTicked.allUnits = allTicked.allPlans = true;
    allTicked.unit = u("01..หน่วยหนึ่ง");
    c.push_back({"everybody, boxes ticked", allTicked, "", {}, "", 4});

    c.push_back({"one unit, sub-unit and plan", selected("01..หน่วยหนึ่ง", "02..โรงเรียนสอง", "01..งบบุคลากร"),
                 " where DCODE=? and SCODE=? and LCODE=?", {u("01"), u("02"), u("01")},
                 "หน่วย:   01 - หน่วยหนึ่ง    หน่วยย่อย:  02 - โรงเรียนสอง    แผน:  01 - งบบุคลากร", 1});
    ReportScope everyUnit = selected("01..หน่วยหนึ่ง", "02..โรงเรียนสอง", "01..งบบุคลากร");
    // Dropping the unit drops the sub-unit too, since a sub-unit code means nothing without its
    // unit. The heading then starts with the four spaces that otherwise separate the plan from
    // what stands before it.
    everyUnit.allUnits = true;
    c.push_back({"every unit: only the plan", everyUnit, " where LCODE=?", {u("01")}, "    แผน:  01 - งบบุคลากร", 3});
    // SCheck ticked, DCheck ticked and cleared again: the sub-unit stays open.
    ReportScope everySubUnit = selected("01..หน่วยหนึ่ง", "02..โรงเรียนสอง", "01..งบบุคลากร");
    // Two persons remain: unit 01 with plan 01 occurs once under each of its two sub-units.
    everySubUnit.allSubUnits = true;
    c.push_back({"every sub-unit of one unit", everySubUnit, " where DCODE=? and LCODE=?", {u("01"), u("01")},
                 "หน่วย:   01 - หน่วยหนึ่ง    แผน:  01 - งบบุคลากร", 2});
    ReportScope everyPlan = selected("01..หน่วยหนึ่ง", "02..โรงเรียนสอง", "01..งบบุคลากร");
    everyPlan.allPlans = true;
    // The type's condition comes first, and the bound values follow the same order as the question
    // marks. Unit 01, sub-unit 02 has two rows, and the type leaves one.
    everyPlan.staffType = u("1..ข้าราชการ");
    c.push_back({"every plan, one type", everyPlan, " where PTYPE=? and DCODE=? and SCODE=?",
                 {u("1..ข้าราชการ"), u("01"), u("02")}, "หน่วย:   01 - หน่วยหนึ่ง    หน่วยย่อย:  02 - โรงเรียนสอง", 1});
    // An empty sub-unit is not the same as every sub-unit: SCODE is still compared, with an empty
    // value, so the row of unit 02 under sub-unit 01 is not found. The heading shows a dash in its
    // place.
    c.push_back({"a unit without sub-units", selected("02..หน่วยสอง", "", "01..งบบุคลากร"),
                 " where DCODE=? and SCODE=? and LCODE=?", {u("02"), QString(), u("01")},
                 "หน่วย:   02 - หน่วยสอง    หน่วยย่อย:   -     แผน:  01 - งบบุคลากร", 0});
    return c;
}

// Fills the tables with two units, two sub-units, one named plan and four persons. The persons are
// spread over units, sub-units, plans and types so that a condition left out changes a count: plan
// 01 alone finds three, and unit 01 with it two.
class ReportScopeTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        for (const char *sql :
             {"insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยหนึ่ง')",
              "insert into TB_DISTRICT (DCODE, NAME) values ('02', 'หน่วยสอง')",
              "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนหนึ่ง')",
              "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนสอง')",
              "insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')",
              "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PTYPE) values ('01', '02', '01', 1, '1..ข้าราชการ')",
              "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PTYPE) values ('01', '02', '02', 1, '2..พนักงานราชการ')",
              "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PTYPE) values ('01', '01', '01', 1, '1..ข้าราชการ')",
              "insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, PTYPE) values ('02', '01', '01', 1, '2..พนักงานราชการ')"})
            conn().execute(u(sql));
    }
};

TEST_F(ReportScopeTest, FilterAndHeadingNameTheSamePersons)
{
    for (const ScopeCase &c : cases()) {
        SCOPED_TRACE(c.what);
        const ReportFilter filter = ReportFilterStatement(c.scope);
        EXPECT_EQ(filter.sql, u("select * from TB_SALARY") + u(c.where) + u(Order));
        QStringList bound;
        for (const db::Value &v : filter.params)
            bound << db::valueToString(v);
        EXPECT_EQ(bound, c.bound);
        EXPECT_EQ(ScopeHeaderText(c.scope, conn()), u(c.heading));

        ApplyReportFilter(module->SalTbl, c.scope);
        EXPECT_EQ(module->SalTbl.recordCount(), c.persons);
        // After filtering, the table stands on its first record; with no persons found the record
        // number is 0.
        EXPECT_EQ(module->SalTbl.recNo(), c.persons ? 1 : 0);
        // The heading names a part exactly when the filter narrows it.
        const ScopeEnabling e = ScopeEnabledState(c.scope);
        // The unit's label is searched for with its colon, because the sub-unit's label begins
        // with the same word.
        EXPECT_EQ(e.unit, filter.sql.contains(u("DCODE=?")));
        EXPECT_EQ(e.unit, ScopeHeaderText(c.scope, conn()).contains(u("หน่วย:")));
        EXPECT_EQ(e.subUnit, filter.sql.contains(u("SCODE=?")));
        EXPECT_EQ(e.subUnit, ScopeHeaderText(c.scope, conn()).contains(u("หน่วยย่อย:")));
        EXPECT_EQ(e.plan, filter.sql.contains(u("LCODE=?")));
    }
}

TEST_F(ReportScopeTest, ClosingPutsEveryPersonBackInItemOrder)
{
    // Controls are switched off beforehand so that the last check can show RestorePersonList
    // switching them on again.
    module->SalTbl.disableControls();
    // The names after the dots are left out here, as the codes alone pick the one person of unit
    // 02.
    ApplyReportFilter(module->SalTbl, selected("02..หน่วยสอง", "01..", "01.."));
    ASSERT_EQ(module->SalTbl.recordCount(), 1);
    RestorePersonList(module->SalTbl);
    EXPECT_EQ(module->SalTbl.sql(), u("select * from TB_SALARY order by ITEMNUM asc"));
    // The restored statement has no question marks, so values left from the filter would no longer
    // fit it.
    EXPECT_TRUE(module->SalTbl.params().empty());
    EXPECT_EQ(module->SalTbl.recordCount(), 4);
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST(ScopeEnabling, ComboIsOpenOnlyWhileItsBoxIsClear)
{
    struct Case
    {
        bool selected, allUnits, allSubUnits, allPlans;
        ScopeEnabling expected; // unit, subUnit, plan, boxes, subUnitBox
    };
    // Selecting opens the boxes, except that ticking every unit closes the sub-unit's own box. A
    // combo needs its box clear, and the sub-unit also needs the unit's box clear: in the sixth
    // row both are ticked and only the plan stays open. Without a selection the ticks make no
    // difference, as the second row shows.
    const Case table[] = {
        {false, false, false, false, {false, false, false, false, false}},
        {false, true, true, true, {false, false, false, false, false}},
        {true, false, false, false, {true, true, true, true, true}},
        {true, true, false, false, {false, false, true, true, false}},
        {true, false, true, false, {true, false, true, true, true}},
        {true, true, true, false, {false, false, true, true, false}},
        {true, false, false, true, {true, true, false, true, true}},
    };
    for (const Case &c : table) {
        ReportScope s;
        s.selected = c.selected;
        s.allUnits = c.allUnits;
        s.allSubUnits = c.allSubUnits;
        s.allPlans = c.allPlans;
        const ScopeEnabling e = ScopeEnabledState(s);
        const auto row = testing::Message() << c.selected << c.allUnits << c.allSubUnits << c.allPlans;
        EXPECT_EQ(e.unit, c.expected.unit) << row;
        EXPECT_EQ(e.subUnit, c.expected.subUnit) << row;
        EXPECT_EQ(e.plan, c.expected.plan) << row;
        EXPECT_EQ(e.boxes, c.expected.boxes) << row;
        EXPECT_EQ(e.subUnitBox, c.expected.subUnitBox) << row;
        // A report spans sub-units exactly when no single one can be chosen, which includes the
        // rows where nothing is selected.
        EXPECT_EQ(ScopeSpansSubUnits(s), !c.expected.subUnit) << row;
    }
}

} // namespace
