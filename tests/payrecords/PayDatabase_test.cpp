// The pay calculation plugged into the data module, on a real database: what
// the main window shows of a person, and what a post stores.

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"

#include "PayDbTestSupport.h"

#include <gtest/gtest.h>

namespace {

using paytest::money;
using paytest::u;

// Fixture that gives each test the data module with month 5 as working month. That is why the
// tests look at the columns A105 to A505: the digit after the A is the kind of amount, the last
// two are the month.
class PayDatabaseTest : public paytest::PayDbTest
{
protected:
    void SetUp() override
    {
        PayDbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the next line could use a module that was never set up.
        if (HasFatalFailure())
            return;
        module->PayMonth = 5;
    }

    // The example office: counted deductions 100, 50 and 20, income column 2
    // counted for the tax reserve.
    void exampleSettings()
    {
        // The values are written to the configuration first and take effect through LoadSettings,
        // so the order matters. The calculation itself reads the loaded settings.
        TConfig &config = module->Config();
        config.WriteCurrency(u("System"), u("CPK"), money("100"));
        config.WriteCurrency(u("System"), u("CPS"), money("50"));
        config.WriteCurrency(u("System"), u("CKNY"), money("20"));
        config.WriteBool(u("Caption"), u("RET2"), true);
        module->LoadSettings();
    }

    // A person stored straight into the table, then made current in SalTbl.
    std::int64_t addPerson(const QString &columns, const db::Params &values)
    {
        // Builds one placeholder for each value, such as "?, ?, ?" for three. The column names
        // must therefore match the values in number and order.
        QString marks;
        for (std::size_t i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        const std::int64_t id = std::get<std::int64_t>(conn().scalar(
            QStringLiteral("insert into TB_SALARY (%1) values (%2) returning ID").arg(columns, marks), values));
        db::Dataset &sal = module->SalTbl;
        // The row was inserted by SQL behind the dataset's back, so the dataset has to be read
        // again before it can find the new ID.
        sal.refresh();
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(sal.locate(QStringLiteral("ID"), id));
        return id;
    }

    std::int64_t addCivilServant()
    {
        // PAY3, PAY4 and PAY5 hold counts, not amounts. With the example settings they become 1 ×
        // 100, 2 × 50 and 1 × 20. The salary starts at 24000 so that a test can type 25000 and
        // watch the figures move.
        return addPerson(u("DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, PTYPE, SALARY1, SAVRATE, REC2, REC3, PAY1, "
                           "PAY3, PAY4, PAY5, PAY6, PAY7, A405"),
                         {u("01"), u("01"), u("01"), Currency::baht(1), u("นาย"), u("สมชาย ใจดี"),
                          u("1..ข้าราชการ"), money("24000"), money("5"), money("1500"), money("2000"),
                          money("350"), std::int64_t(1), std::int64_t(2), std::int64_t(1), money("1200"),
                          money("800"), money("1000")});
    }

    // Both helpers read the row that is current in SalTbl, including edits not yet posted, whereas
    // the stored helpers below ask the table itself.
    Currency calc(const char *name) { return module->SalTbl.field(QLatin1String(name)).asCurrency(); }
    QString text(const char *name) { return module->SalTbl.field(QLatin1String(name)).asString(); }

    // One column of the stored row.
    db::Value stored(std::int64_t id, const QString &column)
    {
        // A column name cannot be bound as a parameter, so it goes into the SQL text, while the ID
        // is bound.
        return conn().scalar(QStringLiteral("select %1 from TB_SALARY where ID = ?").arg(column), {id});
    }
    Currency storedMoney(std::int64_t id, const char *column)
    {
        const db::Value v = stored(id, QLatin1String(column));
        const auto *c = std::get_if<Currency>(&v);
        // NULL and any value that is not Currency come back as zero. A test that must tell NULL
        // from zero has to use stored() with db::isNull.
        return c ? *c : Currency();
    }
};

TEST_F(PayDatabaseTest, WorkedExampleFollowsTheTypingAndIsStoredByAPost)
{
    exampleSettings();
    const std::int64_t id = addCivilServant();
    db::Dataset &sal = module->SalTbl;
    // 24000 × 5 % before the salary is changed.
    EXPECT_EQ(calc("P_KBK"), money("1200"));

    sal.edit();
    sal.field(QStringLiteral("SALARY1")).setCurrency(money("25000"));
    // The figures follow the typing before anything is stored.
    EXPECT_EQ(calc("P_KBK1"), money("750"));
    EXPECT_EQ(calc("P_KBK2"), money("500"));
    EXPECT_EQ(calc("P_KBK"), money("1250"));
    EXPECT_EQ(text("KBKCALC"), u("[750.00 + 500.00]"));
    EXPECT_EQ(calc("P_CPK"), money("100"));
    EXPECT_EQ(calc("P_CPS"), money("100"));
    EXPECT_EQ(calc("P_CKNY"), money("20"));
    EXPECT_EQ(calc("P_SALADD"), money("1000"));
    EXPECT_EQ(calc("P_TOTAL1"), money("29500"));
    EXPECT_EQ(calc("P_TOTAL2"), money("3820"));
    EXPECT_EQ(calc("P_TOTAL3"), money("25680"));
    EXPECT_EQ(calc("DIS_PERCENT"), money("7950"));
    EXPECT_EQ(calc("DIS_TRANFER"), money("17730"));
    EXPECT_EQ(text("DIS_TEXT"), u("โอนสูงกว่า"));
    EXPECT_EQ(text("FullName"), u("นายสมชาย ใจดี"));
    EXPECT_EQ(text("P_FLAGS"), u("เบิกจ่ายตามปกติ"));
    // Figures that do not apply are NULL here, not zero or an empty text.
    EXPECT_TRUE(sal.field(QStringLiteral("P_SALAFTER")).isNull());
    EXPECT_TRUE(sal.field(QStringLiteral("TaxScript")).isNull());
    EXPECT_EQ(sal.field(QStringLiteral("P_TOTAL3")).displayText(), u("25,680.00"));
    EXPECT_EQ(sal.field(QStringLiteral("P_KBK2")).displayText(), u("500.00"));

    // The post also fills the five columns of month 5: salary, PAY1, fund contribution, back pay
    // and flagged income. The last is 1500, since only REC2 is flagged, and the 2000 of REC3 stays
    // out.
    sal.post();
    EXPECT_EQ(storedMoney(id, "SALARY1"), money("25000"));
    EXPECT_EQ(storedMoney(id, "A105"), money("25000"));
    EXPECT_EQ(storedMoney(id, "A205"), money("350"));
    EXPECT_EQ(storedMoney(id, "A305"), money("1250"));
    EXPECT_EQ(storedMoney(id, "A405"), money("1000"));
    EXPECT_EQ(storedMoney(id, "A505"), money("1500"));
    // Other months are not touched.
    EXPECT_TRUE(db::isNull(stored(id, u("A104"))));

    // After the post's refresh the person is current again, with the year totals.
    ASSERT_EQ(sal.field(QStringLiteral("ID")).asInteger(), id);
    // Month 5 is the only month with amounts, so each year total equals that month's figure.
    EXPECT_EQ(calc("P_TA1"), money("25000"));
    EXPECT_EQ(calc("P_TA3"), money("1250"));
    EXPECT_EQ(calc("P_TA4"), money("1000"));
}

TEST_F(PayDatabaseTest, GovernmentEmployeeThroughTheDataModule)
{
    struct Case
    {
        // The cases run on the settings the fixture provides: 12350 at 6 gives 617.50 + 123.50 =
        // 741, 1000 at 5 is raised from 50 to 83, and 20000 at 5 is capped at 750.
        const char *salary, *rate, *kbk;
    } const cases[] = {{"12350", "6", "741"}, {"1000", "5", "83"}, {"20000", "5", "750"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.salary);
        // Each pass adds another row and makes it current, so the checks below see the new person.
        // PAY3 is 2 here and must not multiply the contribution.
        addPerson(u("NAME, PTYPE, SALARY1, SAVRATE, PAY3"),
                  {u("ทดสอบ"), u("2..พนักงานราชการ"), money(c.salary), money(c.rate), std::int64_t(2)});
        EXPECT_EQ(calc("P_KBK"), money(c.kbk));
        EXPECT_EQ(module->ExpenseAmount(2), money(c.kbk));
        EXPECT_EQ(module->DirectPayAmount(2), money(c.kbk));
    }
}

TEST_F(PayDatabaseTest, ExpenseAmountAndFlaggedIncomeOfTheCurrentPerson)
{
    exampleSettings();
    // With RET3 set as well, the flagged incomes are 1500 + 2000 = 3500.
    module->Config().WriteBool(u("Caption"), u("RET3"), true);
    module->LoadSettings();
    addCivilServant();
    EXPECT_EQ(module->ExpenseAmount(0), Currency());
    EXPECT_EQ(module->ExpenseAmount(1), money("350"));
    EXPECT_EQ(module->ExpenseAmount(2), money("1200"));
    EXPECT_EQ(module->ExpenseAmount(3), money("100"));
    EXPECT_EQ(module->ExpenseAmount(4), money("100"));
    EXPECT_EQ(module->ExpenseAmount(5), money("20"));
    EXPECT_EQ(module->ExpenseAmount(6), money("1200"));
    // PAY8 was never given a value, and the missing amount counts as zero.
    EXPECT_EQ(module->ExpenseAmount(8), Currency());
    EXPECT_EQ(FlaggedIncome(*module), money("3500"));
    // The variant without an argument must find the same person as the one that is handed the
    // module.
    EXPECT_EQ(FlaggedIncomeTotal(), money("3500"));

    // A changed setting counts at the next call, without a refresh.
    CfgCPK = money("150");
    EXPECT_EQ(module->ExpenseAmount(3), money("150"));

    // Plugging in again changes nothing; the rows are calculated afresh.
    InstallPayCalculation(*module);
    EXPECT_EQ(module->ExpenseAmount(2), money("1200"));
    EXPECT_EQ(calc("P_CPK"), money("150"));
    // Incomes are 24000 + 3500 + 1000 = 28500. Deductions are 350 + 1200 + 150 + 100 + 20 + 1200 +
    // 800 = 3820, where the 150 comes from the changed setting.
    EXPECT_EQ(calc("P_TOTAL3"), money("24680"));
}

TEST_F(PayDatabaseTest, RowsThePostLeavesAlone)
{
    // A scope is set so that the test can tell whether the post fills it in. The reserved row must
    // keep its empty DCODE despite it.
    ScopeDCode = u("05");
    const std::int64_t reserved = addPerson(u("NAME, SALARY1, BACKTAX, A105"),
                                            {u("สำรอง"), money("20000"), std::int64_t(1), money("123")});
    db::Dataset &sal = module->SalTbl;
    EXPECT_EQ(text("TaxScript"), u("สำรองไว้รับรองภาษี"));
    sal.edit();
    sal.field(QStringLiteral("SALARY1")).setCurrency(money("21000"));
    sal.post();
    EXPECT_EQ(storedMoney(reserved, "SALARY1"), money("21000"));
    // The edited salary is stored, but the month column keeps 123 instead of taking the 21000.
    EXPECT_EQ(storedMoney(reserved, "A105"), money("123"));
    EXPECT_TRUE(db::isNull(stored(reserved, u("DCODE"))));
    // Holds for NULL as well as zero, because storedMoney does not distinguish them.
    EXPECT_EQ(storedMoney(reserved, "ITEMNUM"), Currency());

    // While a yearly tax copy is open every row is stored as edited.
    const std::int64_t other = addPerson(u("NAME, SALARY1"), {u("ปีภาษี"), money("20000")});
    // This person has no BACKTAX mark, so an ordinary post would fill the month and scope columns.
    // The flag alone has to prevent that.
    module->TaxYearCopyOpen = true;
    sal.edit();
    sal.field(QStringLiteral("SALARY1")).setCurrency(money("22000"));
    sal.post();
    EXPECT_TRUE(db::isNull(stored(other, u("A105"))));
    EXPECT_TRUE(db::isNull(stored(other, u("DCODE"))));
}

TEST_F(PayDatabaseTest, SuspendedPayClearsTheWorkingMonth)
{
    // Months 5 and 6 both hold a salary, so the test can show that only the working month is
    // cleared.
    const std::int64_t id = addPerson(u("NAME, SALARY1, PAY1, A105, A305, A405, A106"),
                                      {u("งด"), money("20000"), money("300"), money("20000"), money("600"),
                                       money("50"), money("20000")});
    db::Dataset &sal = module->SalTbl;
    sal.edit();
    sal.field(QStringLiteral("FSTATUS")).setInteger(1);
    EXPECT_EQ(text("P_FLAGS"), u("งดเบิกจ่าย"));
    sal.post();
    // PAY1 is still 300, so A205 also shows that the post does not copy current amounts into a
    // suspended month.
    for (const char *column : {"A105", "A205", "A305", "A405", "A505"})
        EXPECT_EQ(storedMoney(id, column), Currency()) << column;
    EXPECT_EQ(storedMoney(id, "A106"), money("20000"));
}

TEST_F(PayDatabaseTest, NewPersonTakesTheScopeAndTheNextNumber)
{
    // One person is already in the place the scope will name, which makes the next number 2.
    addPerson(u("DCODE, SCODE, LCODE, ITEMNUM, NAME"), {u("05"), u("06"), u("07"), Currency::baht(1), u("ก")});
    ScopeDCode = u("05");
    ScopeSCode = u("06");
    ScopeLCode = u("07");
    db::Dataset &sal = module->SalTbl;
    // As the add command counts the list before it appends.
    NextItemNum = sal.recordCount() + 1;
    sal.append();
    sal.field(QStringLiteral("NAME")).setString(u("ใหม่"));
    sal.field(QStringLiteral("SALARY1")).setCurrency(money("15000"));
    sal.post();
    // The ID of the appended row is not known here, so the row is looked up by its name.
    const db::Rows rows = conn().fetchAll(
        QStringLiteral("select DCODE, SCODE, LCODE, ITEMNUM, A105 from TB_SALARY where NAME = ?"), {u("ใหม่")});
    // Fatal on purpose, since the lines below index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], db::Value(u("05")));
    EXPECT_EQ(rows[0][1], db::Value(u("06")));
    EXPECT_EQ(rows[0][2], db::Value(u("07")));
    EXPECT_EQ(rows[0][3], db::Value(Currency::baht(2)));
    EXPECT_EQ(rows[0][4], db::Value(money("15000")));
}

// The requested amount stays split between the deduction and its reduction
// whichever of the two the user changes, against the stored row.
TEST_F(PayDatabaseTest, DeductionAndReductionFollowEachOther)
{
    const std::int64_t id = addPerson(u("NAME, T_106, PAY6, P_106, PAY7"),
                                      {u("หัก"), money("1000"), money("1000"), money("0"), money("500")});
    db::Dataset &sal = module->SalTbl;
    sal.edit();
    // Of the requested 1000, 600 is now deducted, so the post sets the reduction to 1000 − 600 =
    // 400.
    sal.field(QStringLiteral("PAY6")).setCurrency(money("600"));
    sal.post();
    EXPECT_EQ(storedMoney(id, "PAY6"), money("600"));
    EXPECT_EQ(storedMoney(id, "P_106"), money("400"));

    sal.edit();
    // Now the reduction is the changed side, so the deduction follows: 1000 − 300 = 700.
    sal.field(QStringLiteral("P_106")).setCurrency(money("300"));
    sal.post();
    EXPECT_EQ(storedMoney(id, "PAY6"), money("700"));
    EXPECT_EQ(storedMoney(id, "P_106"), money("300"));

    // Without a request neither column follows the other.
    sal.edit();
    // With the request at zero there is no amount to split, so PAY6 takes the typed 650 and P_106
    // keeps the 300 of the previous post.
    sal.field(QStringLiteral("T_106")).setCurrency(Currency());
    sal.field(QStringLiteral("PAY6")).setCurrency(money("650"));
    sal.post();
    EXPECT_EQ(storedMoney(id, "PAY6"), money("650"));
    EXPECT_EQ(storedMoney(id, "P_106"), money("300"));
    // PAY7 has no request in this row and must come through all three posts unchanged.
    EXPECT_EQ(storedMoney(id, "PAY7"), money("500"));
}

// The batches that need only the pay calculation read its columns alone; what
// they read is what a walk over every column reads.
TEST_F(PayDatabaseTest, ThePaySelectListReadsThePersonAsAllColumnsDo)
{
    const std::int64_t id = addCivilServant();
    // Puts distinct values into columns the example person leaves empty, some at the end of their
    // range such as P_134, A512 and PAY34, so that a column left out of the select list changes
    // the result.
    conn().execute(u("update TB_SALARY set T_106 = 1300, P_134 = 7, A512 = 9, BACKTAX = 1, TAXRESERV = 55, "
                     "PAY34 = 4 where ID = ?"),
                   {id});
    // Opens a dataset of its own for the given SQL and flattens the person read from it into
    // strings. Two reads can then be compared as lists, and a difference shows up as readable
    // text.
    const auto read = [this](const QString &sql) {
        const auto money2 = [](Currency c) { return QString::fromStdString(c.toString(2)); };
        db::Dataset persons(&conn());
        persons.setSql(sql);
        persons.open();
        const PersonPay p = ReadPersonPay(persons);
        // A missing ID becomes −1, so it still takes its place in the list.
        QStringList values{QString::number(p.id.value_or(-1)), p.name, p.sur, p.ptype, p.dCode, p.sCode, p.lCode,
                           money2(p.itemNum), money2(p.salary1), money2(p.salary2), money2(p.savRate),
                           QString::number(p.pay3), QString::number(p.pay4), QString::number(p.pay5),
                           QString::number(p.backTax), QString::number(p.fStatus), money2(p.taxReserv)};
        // The ranges cover all 34 deductions with their requested and reduced amounts, the 11
        // incomes and the 5 × 12 month amounts.
        for (int n = 1; n <= 34; ++n)
            values << money2(p.pay[n]) << money2(p.requested[n]) << money2(p.reduced[n]);
        for (int n = 1; n <= 11; ++n)
            values << money2(p.rec[n]);
        for (int k = 1; k <= 5; ++k)
            for (int month = 1; month <= 12; ++month)
                values << money2(p.A(k, month));
        return values;
    };
    const QStringList all = read(u("select * from TB_SALARY"));
    EXPECT_EQ(read(u("select ") + PersonPaySelectList() + u(" from TB_SALARY")), all);
    // Two reads that both missed the values would also be equal, so this makes sure that the
    // amounts from T_106 and TAXRESERV really arrived.
    EXPECT_TRUE(all.contains(u("1300.00")) && all.contains(u("55.00")));
}

} // namespace
