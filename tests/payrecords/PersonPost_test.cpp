/*
 * Checks the column changes PlanBeforePost works out for a person row about to be saved, using
 * plain values and no database connection. Each test builds a row, the expense amounts the table
 * is taken to hold, the pay settings and a post context, then turns the returned list into a map
 * by column. Most compare that map as a whole, so a change too many fails as surely as one
 * missing. The helpers give a row that needs no defaults, which leaves a test to disturb just the
 * fields it is about. Amounts that cannot be stored are expected as a ConvertError whose full text
 * is compared.
 */
#include "payrecords/PersonPost.h"

#include "foundation/ConvertError.h"

#include "PayTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using paytest::money;
using paytest::u;

// GoogleTest finds PrintTo by argument-dependent lookup, so this has to stand in the global
// namespace beside QString; inside the unnamed namespace below it would not be picked up for
// failure messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The planned changes by column, for look-up.
std::map<QString, db::Value> byColumn(const ColumnChanges &changes)
{
    std::map<QString, db::Value> map;
    for (const auto &[column, value] : changes) {
        // The map keeps one value per column, so a column planned twice would go unnoticed without
        // this check. It is not fatal: the later value wins and the caller's comparison still
        // runs.
        EXPECT_FALSE(map.count(column)) << column.toStdString() << " is set twice";
        map[column] = value;
    }
    return map;
}

// A stored person of unit 01/02, plan 03, number 4: no defaults to fill.
PersonPay storedPerson()
{
    PersonPay p = paytest::civilServant();
    p.id = 7;
    // With all three codes and the number filled in, a plan for this row holds no DCODE, SCODE,
    // LCODE or ITEMNUM, and tests can list just the columns they mean to see.
    p.dCode = u("01");
    p.sCode = u("02");
    p.lCode = u("03");
    p.itemNum = Currency::baht(4);
    return p;
}

// The stored person posted with expense column n as given, the table holding
// storedPay and storedReduced for it and every other column as posted.
struct PostedExpense
{
    PersonPay row;
    StoredExpenses stored;
};
PostedExpense postedExpense(int n, const char *requested, const char *pay, const char *reduced, const char *storedPay,
                            const char *storedReduced)
{
    PostedExpense e{storedPerson(), {}};
    e.row.requested[n] = money(requested);
    e.row.pay[n] = money(pay);
    e.row.reduced[n] = money(reduced);
    // Mirrors every posted deduction, so that none but column n can look changed. The loop also
    // writes index n, which is why the stored values for n are set after it.
    for (int k = 6; k <= 34; ++k)
        e.stored.pay[k] = e.row.pay[k];
    e.stored.pay[n] = money(storedPay);
    e.stored.reduced[n] = money(storedReduced);
    return e;
}

// The codes and the number differ from those of storedPerson (05/06/07 and 12 against 01/02/03 and
// 4), so a default written over a given value shows up in the comparison.
PostContext scope()
{
    PostContext c;
    c.scopeDCode = u("05");
    c.scopeSCode = u("06");
    c.scopeLCode = u("07");
    c.nextItemNum = 12;
    return c;
}

// The last two digits of the A columns are the working month, 05 in the example settings. The
// contribution in A305 is 5 % of the salary in A105: 25000 gives 1250.
TEST(PlanBeforePost, WorkedExampleWritesTheWorkingMonth)
{
    const auto changes = byColumn(PlanBeforePost(storedPerson(), {}, paytest::exampleSettings(), scope()));
    const std::map<QString, db::Value> expected{
        {u("A105"), money("25000")},
        {u("A205"), money("350")},
        {u("A305"), money("1250")},
        {u("A505"), money("1500")},
    };
    // Back pay (A4) is written by the tax-month command and the arrears posting only.
    EXPECT_EQ(changes, expected);
}

// Both rows would normally produce changes. The reserved one lacks a unit code and has 1000
// requested against 600 deducted; the fresh one lacks codes and number. An empty plan therefore
// shows that backTax and taxYearCopyOpen each stop the planning altogether.
TEST(PlanBeforePost, RowsLeftAlone)
{
    PersonPay reserved = storedPerson();
    reserved.backTax = 1;
    reserved.dCode.clear();
    reserved.requested[6] = money("1000");
    reserved.pay[6] = money("600");
    EXPECT_TRUE(PlanBeforePost(reserved, {}, paytest::exampleSettings(), scope()).empty());

    PostContext yearCopy = scope();
    yearCopy.taxYearCopyOpen = true;
    PersonPay fresh;
    EXPECT_TRUE(PlanBeforePost(fresh, {}, paytest::exampleSettings(), yearCopy).empty());
}

TEST(PlanBeforePost, NewRowTakesTheScopeAndTheNextNumber)
{
    struct Case
    {
        const char *label;
        const char *scopeD;
        const char *d, *s, *l;
        std::map<QString, db::Value> expected;
    } const cases[] = {
        {"all empty", "05", "", "", "",
         {{u("DCODE"), u("05")}, {u("SCODE"), u("06")}, {u("LCODE"), u("07")}, {u("ITEMNUM"), Currency::baht(12)}}},
        {"blanks are empty", "05", "  ", "02", "03", {{u("DCODE"), u("05")}, {u("ITEMNUM"), Currency::baht(12)}}},
        {"codes given", "05", "01", "02", "03", {{u("ITEMNUM"), Currency::baht(12)}}},
        // All units showing: "99" is no unit, and the disabled sub-unit list no default.
        {"scope of all units", "99", "", "", "", {{u("LCODE"), u("07")}, {u("ITEMNUM"), Currency::baht(12)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        PersonPay p;
        p.dCode = u(c.d);
        p.sCode = u(c.s);
        p.lCode = u(c.l);
        PostContext context = scope();
        context.scopeDCode = u(c.scopeD);
        auto changes = byColumn(PlanBeforePost(p, {}, PaySettings{}, context));
        // Default settings also plan the certificate columns of month 01. They are not the subject
        // here, and erasing a key that is absent does no harm.
        for (const char *column : {"A101", "A201", "A301", "A501"})
            changes.erase(u(column));
        EXPECT_EQ(changes, c.expected);
    }
}

TEST(PlanBeforePost, TaxCertificateColumnsOfTheWorkingMonth)
{
    // Expected maps are complete: a column to be cleared is listed with a zero amount, while a
    // column left out must not be written at all, so the table keeps what it has.
    struct Case
    {
        const char *label;
        std::function<void(PersonPay &, PaySettings &)> adjust;
        std::map<QString, db::Value> expected;
    } const cases[] = {
        {"suspended pay clears all five",
         [](PersonPay &p, PaySettings &) { p.fStatus = 1; },
         {{u("A105"), Currency()}, {u("A205"), Currency()}, {u("A305"), Currency()}, {u("A405"), Currency()},
          {u("A505"), Currency()}}},
        {"claimed salary", [](PersonPay &p, PaySettings &) { p.salary2 = money("26000"); },
         {{u("A105"), money("26000")}, {u("A205"), money("350")}, {u("A305"), money("1300")},
          {u("A505"), money("1500")}}},
        {"salary 1 when nothing is claimed", [](PersonPay &p, PaySettings &) { p.salary1 = money("18000"); },
         {{u("A105"), money("18000")}, {u("A205"), money("350")}, {u("A305"), money("900")},
          {u("A505"), money("1500")}}},
        {"the month of a tax reserve keeps its fund amount",
         [](PersonPay &p, PaySettings &s) {
             // Both conditions are needed for A305 to be left out: a reserve on the person and a
             // reserve month equal to the working month 5. The two cases after this one each break
             // one of them and get 1250 again.
             p.taxReserv = money("350");
             s.taxReservMonth = 5;
         },
         {{u("A105"), money("25000")}, {u("A205"), money("350")}, {u("A505"), money("1500")}}},
        {"another month than the reserve's",
         [](PersonPay &p, PaySettings &s) {
             p.taxReserv = money("350");
             s.taxReservMonth = 4;
         },
         {{u("A105"), money("25000")}, {u("A205"), money("350")}, {u("A305"), money("1250")},
          {u("A505"), money("1500")}}},
        {"the reserve month without a reserve",
         [](PersonPay &, PaySettings &s) { s.taxReservMonth = 5; },
         {{u("A105"), money("25000")}, {u("A205"), money("350")}, {u("A305"), money("1250")},
          {u("A505"), money("1500")}}},
        {"working month 12",
         [](PersonPay &p, PaySettings &s) {
             // The month moves the suffix to 12, the emptied PAY1 is still written as a zero in
             // A212, and the reserve flag for index 3 raises A5 from 1500 to 3500.
             s.payMonth = 12;
             s.taxReserve[3] = true;
             p.pay[1] = Currency();
         },
         {{u("A112"), money("25000")}, {u("A212"), Currency()}, {u("A312"), money("1250")},
          {u("A512"), money("3500")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        PersonPay p = storedPerson();
        PaySettings s = paytest::exampleSettings();
        // Person and settings are built anew for each case, so an adjustment cannot leak into the
        // next one.
        c.adjust(p, s);
        EXPECT_EQ(byColumn(PlanBeforePost(p, {}, s, scope())), c.expected);
    }
}

// The requested amount T_1nn is split between the deducted PAY<n> and the
// reduction P_1nn; whichever the user changed, the other follows.
TEST(PlanBeforePost, DeductedAndReducedPartsKeepTheRequest)
{
    // A side counts as changed when it differs from its stored value. In the first case 600
    // differs from 1000 while the reduction is still 0, so P_106 becomes 1000 - 600 = 400. In the
    // second only the reduction moved, from 400 to 300, so PAY6 becomes 1000 - 300 = 700. When
    // both moved, 600 and 100 stay as typed although they do not add up to 1000.
    struct Case
    {
        const char *label;
        const char *requested, *pay, *reduced;             // the row as posted
        const char *storedPay, *storedReduced;             // the row as the table holds it
        const char *column, *value;                        // the change, or none
    } const cases[] = {
        {"deducted amount changed", "1000", "600", "0", "1000", "0", "P_106", "400"},
        {"reduction changed", "1000", "600", "300", "600", "400", "PAY6", "700"},
        {"both changed: as typed", "1000", "600", "100", "1000", "0", nullptr, nullptr},
        {"neither changed", "1000", "600", "400", "600", "400", nullptr, nullptr},
        {"no request: untouched", "0", "600", "0", "1000", "0", nullptr, nullptr},
        {"deduction above the request", "1000", "1200", "0", "1000", "0", "P_106", "-200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto [p, stored] = postedExpense(6, c.requested, c.pay, c.reduced, c.storedPay, c.storedReduced);
        auto changes = byColumn(PlanBeforePost(p, stored, paytest::exampleSettings(), scope()));
        for (const char *column : {"A105", "A205", "A305", "A505"})
            changes.erase(u(column));
        std::map<QString, db::Value> expected;
        if (c.column)
            expected[u(c.column)] = money(c.value);
        EXPECT_EQ(changes, expected);
    }
}

TEST(PlanBeforePost, EveryExpenseColumnSixToThirtyFour)
{
    PersonPay p = storedPerson();
    StoredExpenses stored;   // a new row: compared with zeros
    for (int n = 6; n <= 34; ++n) {
        // The deduction differs from the stored zero and the reduction does not, so the reduction
        // follows: for n = 6, 600 - 6 = 594, which is 99 * 6. Amounts that depend on n expose a
        // mix-up between columns.
        p.requested[n] = Currency::baht(100 * n);
        p.pay[n] = Currency::baht(n);
    }
    const auto changes = byColumn(PlanBeforePost(p, stored, paytest::exampleSettings(), scope()));
    for (int n = 6; n <= 34; ++n) {
        const auto it = changes.find(paycolumns::Reduced(n));
        // Has to be fatal, since the next line dereferences the iterator.
        ASSERT_NE(it, changes.end()) << n;
        EXPECT_EQ(it->second, db::Value(Currency::baht(99 * n))) << n;
    }
}


// The column that follows what was typed is held to the pay row's limit as the
// typed one is: beyond it the post stops in Thai naming the person and the
// column, never with the engine's overflow or a silent amount the month's
// backup refuses later.
TEST(PlanBeforePost, AFollowingColumnBeyondThePayRowIsRefusedNamingThePerson)
{
    // The captions are shared by the whole program and the refusal quotes them, so the old text is
    // kept here and put back after the last case.
    const QString savedCaption = ExpenseCaptions[12];
    ExpenseCaptions[12] = u("เงินกู้ธนาคาร");
    // A case has either a column with its value or a caption for the refusal, which names the
    // column that follows, not the one typed. 21474836.47 - (-1) gives 21,474,837.47, over the
    // limit. A null amount shown means a negative result: 1000 - 1000.01 is refused for PAY12,
    // whereas 1000 - 1200 = -200 is accepted for P_112.
    struct Case
    {
        const char *label;
        const char *requested, *pay, *reduced, *storedPay, *storedReduced;
        const char *column, *value;  // the change when written
        const char *caption, *shown; // the refusal otherwise
    } const cases[] = {
        {"deducted -1.00 against the limit", "21474836.47", "-1", "0", "0", "0", nullptr, nullptr,
         "เงินกู้ธนาคาร ปรับลด", "21,474,837.47"},
        {"reduced -1.00 against the limit", "21474836.47", "0", "-1", "0", "0", nullptr, nullptr, "เงินกู้ธนาคาร",
         "21,474,837.47"},
        {"reduced above the request", "1000", "0", "1000.01", "0", "0", nullptr, nullptr, "เงินกู้ธนาคาร", nullptr},
        {"deducted 0: the reduced part is the limit", "21474836.47", "0", "0", "5", "0", "P_112", "21474836.47",
         nullptr, nullptr},
        {"reduced 0: the deducted amount is the limit", "21474836.47", "0", "0", "0", "5", "PAY12", "21474836.47",
         nullptr, nullptr},
        {"deducted above the request", "1000", "1200", "0", "1000", "0", "P_112", "-200", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto [p, stored] = postedExpense(12, c.requested, c.pay, c.reduced, c.storedPay, c.storedReduced);
        PostContext context = scope();
        context.pid = u("3100100123456");
        if (c.column) {
            const auto changes = byColumn(PlanBeforePost(p, stored, paytest::exampleSettings(), context));
            ASSERT_TRUE(changes.count(u(c.column)));
            EXPECT_EQ(changes.at(u(c.column)), db::Value(money(c.value)));
            continue;
        }
        const QString problem = c.shown ? u("จำนวนเงิน ") + u(c.shown) + u(" เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)")
                                        : u("จำนวนเงินติดลบ");
        // A plain try block rather than EXPECT_THROW, because the text is checked as well: the
        // citizen ID comes from the context, the name from the row. ADD_FAILURE is reached only
        // when nothing was thrown.
        try {
            PlanBeforePost(p, stored, paytest::exampleSettings(), context);
            ADD_FAILURE() << "planned";
        } catch (const ConvertError &e) {
            EXPECT_EQ(e.message(), u("เลขประชาชน 3100100123456 สมชาย ใจดี ช่อง \"") + u(c.caption) + u("\" ") + problem
                                       + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        }
    }
    ExpenseCaptions[12] = savedCaption;
}

// The contribution the rate makes goes into the month's backup as PAY2: one
// beyond what it holds stops the post naming the rate's box.
TEST(PlanBeforePost, AContributionBeyondThePayRowIsRefusedNamingTheRate)
{
    PersonPay p = storedPerson();
    p.ptype.clear(); // the rate itself is the percentage
    p.salary1 = money("1000");
    // With no claimed salary the contribution is reckoned on salary 1, here 1000, so a rate step
    // of 0.01 moves it by 0.10.
    p.salary2 = Currency();
    PostContext context = scope();
    context.pid = u("3100100123456");
    // 1000 * 2147483.64 / 100 = 21,474,836.40 still fits; one step more gives 21,474,836.50, three
    // satang over the limit.
    p.savRate = money("2147483.64");
    EXPECT_EQ(byColumn(PlanBeforePost(p, {}, paytest::exampleSettings(), context)).at(u("A305")),
              db::Value(money("21474836.40")));
    p.savRate = money("2147483.65");
    try {
        PlanBeforePost(p, {}, paytest::exampleSettings(), context);
        ADD_FAILURE() << "planned";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("เลขประชาชน 3100100123456 สมชาย ใจดี ช่อง \"อัตราสะสม\" เงินสะสมที่คำนวณได้ "
                                 "21,474,836.50 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ "
                                 "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    }
    // A suspended person is not backed up: nothing to refuse.
    p.fStatus = 1;
    // The row still carries the rate refused above, so the suspension alone lets it through.
    EXPECT_NO_THROW(PlanBeforePost(p, {}, paytest::exampleSettings(), context));
}

} // namespace
