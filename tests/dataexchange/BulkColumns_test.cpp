/*
 * Exercises the column inquiry and the bulk edits of TB_SALARY, and at the end the remark notes.
 * The first tests need no database: they check how a list item becomes a column name, how an
 * InquiryQuery becomes SQL with its parameters, and how hand-over accounts and zeroing assignments
 * are formed. The BulkColumnsTest cases then run such statements, pass lists of IDs to the
 * functions that write, and compare rows, counts and messages. Refusals and failures are checked
 * against the state before the call, since a bulk edit must write its whole list or nothing.
 */
#include "dataexchange/BulkColumns.h"
#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/RemarkNotes.h"

#include "foundation/MoneyText.h"

#include "foundation/ConvertError.h"
#include "foundation/Globals.h"
#include "payrecords/PersonEdits.h"
#include "payrecords/PersonPay.h"

#include "ExchangeTestSupport.h"
#include "support/TableDump.h"

#include <algorithm>
#include <random>

using namespace exchangetest;

namespace {

db::Value money(const char *text)
{
    return ProgramTextMoney(QString::fromUtf8(text));
}

TEST(ColumnInquiryItems, ItemsMapOnlyToTheFixedColumns)
{
    // The item number is not simply appended: R1 gives SALARY1 and P2 gives SAVRATE. Incomes end
    // at 11 and payments at 34, and headings, unknown letters or other text after the number give
    // an empty name. That matters because the column name stands in the SQL text itself, not in a
    // parameter.
    const std::pair<const char *, const char *> cases[] = {
        {"R1..เงินเดือน", "SALARY1"}, {"R2..ค่าตอบแทน", "REC2"}, {"R11..x", "REC11"}, {"R12..x", ""},
        {"P1..ภาษี", "PAY1"},          {"P2..กบข.", "SAVRATE"},     {"P34..x", "PAY34"},   {"P35..x", ""},
        {"--- รายรับ ---", ""},        {"R0..x", ""},               {"X1..x", ""},         {"P3;drop..x", ""},
    };
    for (const auto &[item, column] : cases)
        EXPECT_EQ(InquiryColumnOfItem(u(item)), u(column)) << item;
}

TEST(ColumnInquiryItems, OnlyANumericValueMakesACondition)
{
    // The fields are column, condition, value, start of name, sort and descending; condition 1 is
    // "greater than".
    InquiryQuery query{QStringLiteral("PAY7"), 1, QStringLiteral("0"), {}, InquirySortByName, false};
    InquiryStatement s = BuildInquiryStatement(query);
    EXPECT_TRUE(s.sql.contains(u("where A.PAY7 > ?")));
    EXPECT_TRUE(s.sql.endsWith(u("order by A.NAME asc")));
    ASSERT_EQ(s.params.size(), 1u);
    EXPECT_TRUE(s.problem.isEmpty());
    // A blank box searches everybody; text that is no number is told, never
    // searched as if nothing had been typed.
    query.value.clear();
    s = BuildInquiryStatement(query);
    EXPECT_FALSE(s.sql.contains(u("where")));
    EXPECT_TRUE(s.problem.isEmpty());
    for (const char *value : {"abc", "1e3", "1.5e3", "(250.00)", "1,23", ","}) {
        query.value = u(value);
        s = BuildInquiryStatement(query);
        EXPECT_EQ(s.problem, NotNumberProblem(u(value))) << value;
    }
    // The searched amount is read as the boxes and the imports read one.
    const std::pair<const char *, Currency> read[] = {
        {"1,234.56", Currency::fromRaw(12345600)}, {"๑๒๓", Currency::baht(123)}, {" -5 ", Currency::baht(-5)}};
    for (const auto &[value, amount] : read) {
        query.value = u(value);
        s = BuildInquiryStatement(query);
        EXPECT_TRUE(s.sql.contains(u("where A.PAY7 > ?"))) << value;
        ASSERT_EQ(s.params.size(), 1u) << value;
        EXPECT_EQ(db::valueToCurrency(s.params[0]), amount) << value;
    }
    // The name box is a lower bound in the sort order, not a prefix match, and adds its own
    // parameter after the amount's.
    query.nameStart = u("สม");
    query.value = u("5");
    query.sort = 3;
    query.descending = true;
    s = BuildInquiryStatement(query);
    EXPECT_TRUE(s.sql.contains(u("where A.PAY7 > ? and A.NAME >= ?")));
    EXPECT_TRUE(s.sql.endsWith(u("order by MONEY desc")));
    EXPECT_EQ(s.params.size(), 2u);
}

TEST(ColumnInquiryItems, HandOverAccounts)
{
    struct Case
    {
        const char *bankCode, *account, *wantBank, *wantAccount;
    };
    // A filled bank code is cut to three digits and wins. With none, a 13-digit account carries
    // the bank in front (014 and 1234567890), and a 10-digit one falls to bank 006; dashes and
    // blanks are dropped before the digits are counted.
    const Case cases[] = {
        {"0061234", "1234567890", "006", "1234567890"},
        {"", "1234567890", "006", "1234567890"},
        {"", "0141234567890", "014", "1234567890"},
        {"", "123-4-56789-0", "006", "1234567890"},
        {" 002 ", " 98765 43210 ", "002", "9876543210"},
    };
    for (const Case &c : cases) {
        const KtbAccount a = KtbHandOverAccount(u(c.bankCode), u(c.account));
        EXPECT_EQ(a.bankCode, u(c.wantBank)) << c.account;
        EXPECT_EQ(a.account, u(c.wantAccount)) << c.account;
    }
}

TEST(ColumnInquiryItems, ZeroingAssignmentsInBoxOrder)
{
    // Columns come out by number, not in the order passed: {4, 12, 1} gives PAY1, PAY4, PAY12.
    // Payments 7 and 12 also clear T_ and P_ columns numbered 100 higher, while 1 and 4 have none
    // here.
    EXPECT_EQ(ZeroingAssignments({3}, {7}), u("REC3=0, PAY7=0, T_107=0, P_107=0"));
    EXPECT_EQ(ZeroingAssignments({}, {4, 12, 1}), u("PAY1=0, PAY4=0, PAY12=0, T_112=0, P_112=0"));
    // Incomes 1 and 12 and payments 0 and 35 are dropped, and with none left the result is empty,
    // so a caller must not build an update from it.
    EXPECT_EQ(ZeroingAssignments({1, 12}, {0, 35}), QString());
}

class BulkColumnsTest : public ExchangeTest
{
protected:
    // Returns the IDs in the statement's own order and does not look at s.problem, so a value that
    // is no number lists as if there were no condition.
    std::vector<std::int64_t> listed(const InquiryQuery &query)
    {
        const InquiryStatement s = BuildInquiryStatement(query);
        std::vector<std::int64_t> ids;
        for (const auto &row : conn().fetchAll(s.sql, s.params))
            ids.push_back(std::get<std::int64_t>(row[0]));
        return ids;
    }
    // Makes the database refuse an update of one chosen row, so a bulk edit breaks in the middle
    // of its work. It has to be called after the persons are stored, as an ID is needed, and
    // before the edit under test.
    void injectFailureAt(std::int64_t id)
    {
        conn().execute(u("create exception E_INQ_TEST 'refused'"));
        conn().execute(QStringLiteral("create trigger T_INQ_TEST for TB_SALARY before update as begin "
                                      "if (new.ID = %1) then exception E_INQ_TEST; end")
                           .arg(id));
    }
};

TEST_F(BulkColumnsTest, InquiryListsAndEditsTheListedRowsOnly)
{
    // PAY7 holds 100, 0 and 50, so "greater than 0" finds a and c; the zero in b marks the row an
    // edit of that list must leave alone.
    const std::int64_t a = person(u("1"), u("ก"), {{u("PAY7"), money("100")}, {u("SAVRATE"), money("3")}});
    const std::int64_t b = person(u("2"), u("ข"), {{u("PAY7"), money("0")}});
    const std::int64_t c = person(u("3"), u("ค"), {{u("PAY7"), money("50")}, {u("SALARY1"), money("20000")}});
    EXPECT_EQ(listed({u("PAY7"), 1, u("0"), {}, 1, false}), (std::vector<std::int64_t>{a, c}));
    EXPECT_EQ(listed({u("SAVRATE"), 1, u("0"), {}, 1, false}), (std::vector<std::int64_t>{a}));
    EXPECT_EQ(listed({u("SALARY1"), 1, u("0"), {}, 1, false}), (std::vector<std::int64_t>{c}));
    // The statement carries a problem here and no condition, so all three persons are listed; code
    // that edits a list has to look at the problem first.
    EXPECT_EQ(listed({u("PAY7"), 1, u("abc"), {}, 1, false}).size(), 3u);
    EXPECT_EQ(listed({u("PAY7"), 1, u(""), u("ข"), 1, false}), (std::vector<std::int64_t>{b, c}));

    EXPECT_EQ(SetInquiryAmount(conn(), u("PAY7"), listed({u("PAY7"), 1, u("0"), {}, 1, false}), ProgramTextMoney(u("9"))), 2);
    EXPECT_EQ(rows(u("select PAY7 from TB_SALARY order by ID")), (QStringList{u("9.00"), u("0.00"), u("9.00")}));
    EXPECT_EQ(SetInquiryAmount(conn(), u("PAY7"), {b}, ProgramTextMoney(u("1"))), 1);
    EXPECT_EQ(rows(u("select PAY7 from TB_SALARY order by ID")), (QStringList{u("9.00"), u("1.00"), u("9.00")}));
    // A row holding the amount already is neither written nor counted; a
    // blank one takes it.
    const std::int64_t blank = person(u("4"), u("ง"));
    EXPECT_EQ(SetInquiryAmount(conn(), u("PAY7"), {a, b, blank}, ProgramTextMoney(u("9"))), 2);
    EXPECT_EQ(SetInquiryAmount(conn(), u("PAY7"), {a, b, c, blank}, ProgramTextMoney(u("9"))), 0);
    conn().execute(u("update TB_SALARY set PAY7 = null where ID = ?"), {blank});
    conn().execute(u("update TB_SALARY set PAY7 = 1 where ID = ?"), {b});

    // A pay row's amount beyond what the reduction and the month's backup
    // carry on is refused for all, before anything is written, naming the
    // column by its caption and the first person listed.
    const QString beyond = u("ช่อง \"") + ExpenseCaptions[7] + u("\" จำนวนเงิน 30,000,000.00 เกินขนาดที่เก็บได้ "
                                                              "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // The check without a person words the refusal for the box; SetInquiryAmount puts the first
    // listed person's ID number and name in front instead. The limit itself, 21,474,836.47, still
    // passes.
    EXPECT_EQ(InquiryAmountRefusal(u("PAY7"), ProgramTextMoney(u("30000000"))), u("ข้อมูลใน") + beyond);
    EXPECT_EQ(InquiryAmountRefusal(u("PAY7"), ProgramTextMoney(u("21474836.47"))), QString());
    try {
        SetInquiryAmount(conn(), u("PAY7"), {a, b, c}, ProgramTextMoney(u("30000000")));
        ADD_FAILURE() << "written";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("เลขประชาชน 1 ก ") + beyond);
    }
    EXPECT_EQ(rows(u("select PAY7 from TB_SALARY order by ID")), (QStringList{u("9.00"), u("1.00"), u("9.00"), u("")}));
}

// The inquiry's box takes what the imports take for the column: the pay
// row's limit (SAVRATE too: under CalcAuto it is the contribution the backup
// keeps), no negative, no fraction into a count, no "1e3"; a refusal leaves
// every row as it was.
TEST_F(BulkColumnsTest, TheInquiryBoxTakesWhatTheImportsTake)
{
    const std::int64_t a = person(u("1"), u("ก"), {{u("PAY7"), money("100")}, {u("SAVRATE"), money("3")}});
    const std::int64_t b = person(u("2"), u("ข"), {{u("PAY3"), std::int64_t{2}}});
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    const QString beyond = u(" อัตรา 30,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)");
    // The box is named by the caption the office knows it by, never by its column.
    const auto box = [](const char *column) {
        return u("ข้อมูลในช่อง \"") + paycolumns::Caption(u(column)) + u("\"");
    };
    // A case has either a refusal and a null amount, or an empty refusal and the amount that was
    // read. PAY3 and PAY4 stand for counts: "1,234" is taken as 1234 but "1,234.56" is refused,
    // and not cut to a whole number.
    const struct
    {
        const char *column;
        const char *typed;
        QString refusal; // empty: taken
        const char *amount;
    } cases[] = {
        {"SAVRATE", "30,000,000", box("SAVRATE") + beyond + unsaved, nullptr},
        {"SAVRATE", "21,474,836.47", {}, "21474836.47"},
        {"PAY7", "1e3", box("PAY7") + u(" \"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง") + unsaved, nullptr},
        {"PAY7", "-5.00", box("PAY7") + u(" จำนวนเงินติดลบ") + unsaved, nullptr},
        {"SALARY1", "-0.01", box("SALARY1") + u(" จำนวนเงินติดลบ") + unsaved, nullptr},
        {"PAY3", "1,234.56", box("PAY3") + u(" จำนวน \"1,234.56\" ต้องเป็นจำนวนเต็ม") + unsaved, nullptr},
        {"PAY4", "1,234.56", box("PAY4") + u(" จำนวน \"1,234.56\" ต้องเป็นจำนวนเต็ม") + unsaved, nullptr},
        {"PAY3", "1,234", {}, "1234"},
        {"PAY7", "", {}, "0"},
        {"PAY7", "๑,๒๐๐.๕๐", {}, "1200.50"},
        {"SAVRATE", "-1", box("SAVRATE") + u(" อัตราติดลบ") + unsaved, nullptr},
        {"PAY7", "1,23", box("PAY7") + u(" \"1,23\" ไม่ใช่ตัวเลขที่ถูกต้อง") + unsaved, nullptr},
        {"PAY7", "1.005", box("PAY7") + u(" จำนวนเงิน \"1.005\" มีทศนิยมเกิน 2 ตำแหน่ง") + unsaved, nullptr},
        {"PAY7", "99999999999999999999",
         box("PAY7") + u(" จำนวนเงิน 99999999999999999999 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)") + unsaved, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        // A blank box is taken as 0, unlike the searched value, where a blank means no condition.
        const BoxAmount typed = InquiryTypedAmount(u(c.column), u(c.typed));
        EXPECT_EQ(typed.problem, c.refusal);
        if (c.amount) {
            EXPECT_EQ(typed.amount, ProgramTextMoney(u(c.amount)));
        }
    }
    const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    for (const char *column : {"SAVRATE", "PAY7", "PAY3"}) {
        SCOPED_TRACE(column);
        // The writing function repeats the checks, so an amount that did not come through the box
        // is refused too: 1.5 for the count in PAY3, -1 for the other two.
        EXPECT_THROW(SetInquiryAmount(conn(), u(column), {a, b}, ProgramTextMoney(std::string_view(column) == "PAY3" ? u("1.5") : u("-1"))),
                     ConvertError);
    }
    EXPECT_THROW(SetInquiryAmount(conn(), u("SAVRATE"), {a, b}, ProgramTextMoney(u("30000000"))), ConvertError);
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
    // Neither person was given a salary, so the largest rate passes the contribution check and
    // meets the column limit alone.
    SetInquiryAmount(conn(), u("SAVRATE"), {a, b}, ProgramTextMoney(u("21474836.47")));
    EXPECT_EQ(rows(u("select SAVRATE from TB_SALARY order by ID")), (QStringList{u("21474836.47"), u("21474836.47")}));
}

// The bulk edit of the fund rate holds the contribution it makes, as the main
// window's save does: a rate whose contribution on a person's salary the
// month's backup could not keep is refused naming that person and the rate's
// box, nothing written; the same rate for persons it suits is taken.
TEST_F(BulkColumnsTest, TheBulkFundRateHoldsTheContributionItMakes)
{
    // a has no salary. For b the rate, a percentage, makes 30,000 x 100,000 / 100 = 30,000,000,
    // beyond the limit, though the rate itself is well below it. a stands first in the list, so a
    // check made row by row while writing would already have changed it.
    const std::int64_t a = person(u("1"), u("ก"), {{u("SAVRATE"), money("3")}, {u("PTYPE"), u("1..ข้าราชการ")}});
    const std::int64_t b = person(u("2"), u("ข"), {{u("SAVRATE"), money("3")}, {u("SALARY1"), money("30000")},
                                                   {u("PTYPE"), u("1..ข้าราชการ")}});
    const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    try {
        SetInquiryAmount(conn(), u("SAVRATE"), {a, b}, ProgramTextMoney(u("100000")));
        ADD_FAILURE() << "written";
    } catch (const ConvertError &e) {
        EXPECT_TRUE(e.message().startsWith(u("เลขประชาชน 2 ข ช่อง \"อัตราสะสม\" เงินสะสมที่คำนวณได้ ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u("เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)"))) << e.message().toStdString();
    }
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
    SetInquiryAmount(conn(), u("SAVRATE"), {a}, ProgramTextMoney(u("100000")));
    EXPECT_EQ(rows(u("select SAVRATE from TB_SALARY order by ID")), (QStringList{u("100000.00"), u("3.00")}));
}

// A searched amount is compared exactly as typed: never rounded to the
// column's satang, and one beyond any amount finds as its sign says.
TEST_F(BulkColumnsTest, TheInquiryComparesTheAmountAsTyped)
{
    // The amounts lie one satang apart around 15,000.00, so rounding the searched value either way
    // would change the persons found.
    const std::int64_t low = person(u("1"), u("ก"), {{u("REC2"), money("14999.99")}, {u("PAY3"), std::int64_t{2}}});
    const std::int64_t mid = person(u("2"), u("ข"), {{u("REC2"), money("15000.00")}, {u("PAY3"), std::int64_t{3}}});
    const std::int64_t high = person(u("3"), u("ค"), {{u("REC2"), money("15000.01")}, {u("PAY3"), std::int64_t{4}}});
    using Ids = std::vector<std::int64_t>;
    const Ids all{low, mid, high};
    // The numbers are the condition indexes BuildInquiryStatement expects; a change of order there
    // must be made here too.
    enum { Eq, Gt, Ge, Lt, Le, Ne };
    // With 15000.005, rounding down would let Eq find mid and rounding up would let it find high;
    // it must find nobody, and Ge starts at high. The 20-digit values are too large for a
    // Currency: the positive one is above everybody, so Lt lists all and Gt none, and the negative
    // one the reverse. 30,000,000 is over the limit for storing but still valid to search for.
    const struct
    {
        const char *column;
        int condition;
        const char *value;
        Ids found;
    } cases[] = {
        {"REC2", Eq, "15000.005", {}},
        {"REC2", Gt, "15000.005", {high}},
        {"REC2", Ge, "15000.005", {high}},
        {"REC2", Lt, "15000.005", {low, mid}},
        {"REC2", Le, "15000.005", {low, mid}},
        {"REC2", Ne, "15000.005", all},
        {"REC2", Eq, "15,000.00", {mid}},
        {"REC2", Ge, "15000.00001", {high}},
        {"REC2", Le, "๑๕,๐๐๐", {low, mid}},
        {"REC2", Eq, "99999999999999999999", {}},
        {"REC2", Gt, "99999999999999999999", {}},
        {"REC2", Ge, "99999999999999999999", {}},
        {"REC2", Lt, "99999999999999999999", all},
        {"REC2", Le, "99999999999999999999", all},
        {"REC2", Ne, "99999999999999999999", all},
        {"REC2", Eq, "-99999999999999999999", {}},
        {"REC2", Lt, "-99999999999999999999", {}},
        {"REC2", Gt, "-99999999999999999999", all},
        {"REC2", Eq, "30000000", {}},
        {"REC2", Lt, "30000000", all},
        // A count has no fraction: 2.5 lies between two counts.
        {"PAY3", Eq, "2.5", {}},
        {"PAY3", Gt, "2.5", {mid, high}},
        {"PAY3", Le, "2.5", {low}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.condition) + " " + c.value);
        const InquiryStatement s = BuildInquiryStatement({u(c.column), c.condition, u(c.value), {}, 0, false});
        // Has to stop the case: with a problem there is no condition and everybody is listed,
        // which the cases expecting all would take for a pass.
        ASSERT_TRUE(s.problem.isEmpty()) << s.problem.toStdString();
        Ids ids;
        for (const auto &row : conn().fetchAll(s.sql, s.params))
            ids.push_back(std::get<std::int64_t>(row[0]));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.found);
    }
}

// The salary (and each income that may join it) makes the contribution too:
// the bulk edit holds it as the save does, so the month's backup never stops
// on a salary the inquiry wrote.
TEST_F(BulkColumnsTest, TheBulkSalaryHoldsTheContributionItMakes)
{
    // With 20,000,000 as salary the 3 percent of a makes 600,000, which fits, and the 300 percent
    // of b makes 60,000,000, which does not.
    const std::int64_t a = person(u("1"), u("ก"), {{u("SAVRATE"), money("3")}, {u("PTYPE"), u("1..ข้าราชการ")}});
    const std::int64_t b = person(u("2"), u("ข"), {{u("SAVRATE"), money("300")}, {u("PTYPE"), u("1..ข้าราชการ")}});
    const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    try {
        SetInquiryAmount(conn(), u("SALARY1"), {a, b}, ProgramTextMoney(u("20000000")));
        ADD_FAILURE() << "written";
    } catch (const ConvertError &e) {
        EXPECT_TRUE(e.message().startsWith(u("เลขประชาชน 2 ข ช่อง \"") + paycolumns::Caption(u("SALARY1"))
                                           + u("\" เงินสะสมที่คำนวณได้ ")))
            << e.message().toStdString();
    }
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
    SetInquiryAmount(conn(), u("SALARY1"), {a}, ProgramTextMoney(u("20000000")));
    EXPECT_EQ(rows(u("select SALARY1 from TB_SALARY order by ID")), (QStringList{u("20000000.00"), u("")}));
}

// The check reads only the persons a condition on their amounts cannot clear:
// over offices of every staff type, flag and size, it refuses (naming the
// same person) exactly where computing every person refuses.
TEST_F(BulkColumnsTest, TheBoundedContributionCheckRefusesWhereTheWholeOneDoes)
{
    std::mt19937 random(20261217);
    const auto pick = [&](std::initializer_list<const char *> values) {
        std::uniform_int_distribution<std::size_t> at(0, values.size() - 1);
        return u(*(values.begin() + static_cast<std::ptrdiff_t>(at(random))));
    };
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 60; ++i) {
        // Values in braces are evaluated from left to right, so the order of these columns decides
        // which draw each one gets; moving a line makes other offices. The "0" listed twice for
        // SALARY2 is drawn about twice as often as its 30000.
        Columns columns{{u("PTYPE"), pick({"1..ข้าราชการ", "2..พนักงานราชการ", "3..ลูกจ้างประจำ", "4..ลูกจ้าง", ""})},
                        {u("SAVRATE"), ProgramTextMoney(pick({"0", "3", "5", "15", "100", "2147483.65"}))},
                        {u("SALARY1"), ProgramTextMoney(pick({"0", "15000", "700000", "21474836.47"}))},
                        {u("SALARY2"), ProgramTextMoney(pick({"0", "0", "30000"}))},
                        {u("REC2"), ProgramTextMoney(pick({"0", "5000", "21474836.47"}))},
                        {u("REC10"), ProgramTextMoney(pick({"0", "1000"}))},
                        {u("BACKTAX"), std::int64_t{i % 9 == 0 ? 1 : 0}},
                        {u("FSTATUS"), std::int64_t{i % 11 == 0 ? 1 : 0}}};
        ids.push_back(person(QString::number(1000 + i), u("p%1").arg(i), columns));
    }
    // Gives the refusal's message, or an empty string when the check passes, so comparing two
    // results compares the person named as well. Another exception is not caught and fails the
    // test.
    const auto refusal = [&](const char *column, Currency value, ContributionRead read) {
        try {
            RefuseContributionBeyond(conn(), ids, u(column), value, read);
        } catch (const ConvertError &e) {
            return e.message();
        }
        return QString();
    };
    int refused = 0;
    for (const bool goven2 : {false, true}) {
        // Both are globals that later tests would see, so they are put back after the loops.
        // Checks inside use EXPECT, since an ASSERT would return before that.
        CfgGoven2Flag = goven2;
        IncomeColumns[2].TaxReserve = goven2;
        for (const char *column : {"SAVRATE", "SALARY1", "REC2", "REC10"}) {
            for (const char *value : {"0", "3", "50", "15000", "1000000", "21474836.47", "2000000000"}) {
                SCOPED_TRACE(std::string(column) + " " + value + (goven2 ? " with incomes" : ""));
                const Currency amount = ProgramTextMoney(u(value));
                const QString whole = refusal(column, amount, ContributionRead::Whole);
                EXPECT_EQ(refusal(column, amount, ContributionRead::Bounded), whole);
                refused += whole.isEmpty() ? 0 : 1;
            }
        }
    }
    CfgGoven2Flag = false;
    IncomeColumns[2].TaxReserve = false;
    // Both outcomes were met, so the comparison says something.
    EXPECT_GT(refused, 5);
    // 56 is the number of combinations run: 2 settings, 4 columns and 7 values. At least one must
    // pass and more than five must be refused.
    EXPECT_LT(refused, 56);
}

TEST_F(BulkColumnsTest, AFailedEveryPersonEditLeavesEveryRowAsItWas)
{
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(person(QString::number(i), QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')),
                             {{u("PAY9"), money("5")}}));
    // The tenth of twenty fails, so rows before it in the list may have been written already and
    // have to be undone.
    injectFailureAt(ids[9]);
    EXPECT_ANY_THROW(SetInquiryAmount(conn(), u("PAY9"), ids, ProgramTextMoney(u("7"))));
    EXPECT_EQ(text(u("select count(*) from TB_SALARY where PAY9 = 5")), u("20"));
}

TEST_F(BulkColumnsTest, ZeroingTakesTheConsolidatedRowsWithIt)
{
    const std::int64_t a = person(u("1"), u("ก"), {{u("REC3"), money("10")}, {u("REC4"), money("11")},
                                                  {u("PAY7"), money("12")}, {u("T_107"), money("13")},
                                                  {u("P_107"), money("14")}, {u("PAY8"), money("15")}});
    person(u("2"), u("ข"), {{u("REC3"), money("20")}, {u("PAY7"), money("22")}});
    // PAYID is the number of the payment column: the row for 7 must go with PAY7, the row for 8
    // must stay.
    conn().execute(u("insert into TB_SUMARYTB (SALID, PAYID, PRICE) values (?, 7, 12)"), {a});
    conn().execute(u("insert into TB_SUMARYTB (SALID, PAYID, PRICE) values (?, 8, 15)"), {a});
    // Persons with no money in the chosen columns are neither counted nor written.
    person(u("3"), u("ค"), {{u("REC3"), money("0")}, {u("PAY8"), money("5")}});
    person(u("4"), u("ง"));
    // Persons 1 and 2 count; person 3 has a zero in REC3 and person 4 nothing. For PAY8 it is 1
    // and 3, and with no column chosen nobody.
    EXPECT_EQ(CountZeroingPersons(conn(), {3}, {7}), 2);
    EXPECT_EQ(CountZeroingPersons(conn(), {}, {8}), 2);
    EXPECT_EQ(CountZeroingPersons(conn(), {}, {}), 0);
    EXPECT_EQ(ZeroColumns(conn(), {3}, {7}), 2);
    // Person 2's blank T_107 and P_107 become 0.00 because the row is written; persons 3 and 4
    // keep their blanks, which shows that theirs were not.
    EXPECT_EQ(rows(u("select REC3, REC4, PAY7, T_107, P_107, PAY8 from TB_SALARY order by ID")),
              (QStringList{u("0.00|11.00|0.00|0.00|0.00|15.00"), u("0.00||0.00|0.00|0.00|"), u("0.00|||||5.00"),
                           u("|||||")}));
    EXPECT_EQ(rows(u("select PAYID from TB_SUMARYTB")), QStringList{u("8")});
    EXPECT_EQ(CountZeroingPersons(conn(), {3}, {7}), 0);
    EXPECT_EQ(ZeroColumns(conn(), {3}, {7}), 0);
}

TEST_F(BulkColumnsTest, AFailedZeroingKeepsTheConsolidatedRows)
{
    const std::int64_t a = person(u("1"), u("ก"), {{u("PAY7"), money("12")}});
    conn().execute(u("insert into TB_SUMARYTB (SALID, PAYID, PRICE) values (?, 7, 12)"), {a});
    // The trigger refuses the update of TB_SALARY, not a delete in TB_SUMARYTB, so a delete done
    // before it has to be undone with it.
    injectFailureAt(a);
    EXPECT_ANY_THROW(ZeroColumns(conn(), {}, {7}));
    EXPECT_EQ(text(u("select count(*) from TB_SUMARYTB")), u("1"));
    EXPECT_EQ(text(u("select PAY7 from TB_SALARY")), u("12.00"));
}

TEST_F(BulkColumnsTest, PayStatusByPositionAndByPlanSkipsTaxOnlyPersons)
{
    const std::int64_t a = person(u("1"), u("ก"), {{u("POSIT"), u("101..ครู")}, {u("BACKTAX"), std::int64_t{0}}});
    const std::int64_t b = person(u("2"), u("ข"), {{u("POSIT"), u("101..ครู")}, {u("BACKTAX"), std::int64_t{1}}});
    const std::int64_t c = person(u("3"), u("ค"), {{u("POSIT"), u("102..x")}});
    conn().execute(u("update TB_SALARY set LCODE = '02' where ID = ?"), {c});
    int steps = 0;
    // The flag chooses between position (false) and plan (true). Both a and b hold position 101,
    // but b has BACKTAX 1 and is passed over, so one person changes.
    EXPECT_EQ(SetPayStatusFor(conn(), false, u("101"), 1, {{}, {}, [&steps] { ++steps; }}), 1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(text(u("select FSTATUS from TB_SALARY where ID = ?"), {a}), u("1"));
    EXPECT_NE(text(u("select FSTATUS from TB_SALARY where ID = ?"), {b}), u("1"));
    // Plan 01 holds a, set already by position, and b, kept for tax: nobody changes.
    EXPECT_EQ(SetPayStatusFor(conn(), true, u("01"), 1), 0);
    EXPECT_NE(text(u("select FSTATUS from TB_SALARY where ID = ?"), {c}), u("1"));
    EXPECT_EQ(SetPayStatusFor(conn(), true, u("02"), 1), 1);
    EXPECT_EQ(text(u("select FSTATUS from TB_SALARY where ID = ?"), {c}), u("1"));
    // A person whose status is the one chosen already is reached but not changed.
    EXPECT_EQ(CountPayStatusPersons(conn(), true, u("02"), 1).reached, 1);
    EXPECT_EQ(CountPayStatusPersons(conn(), true, u("02"), 1).changing, 0);
    EXPECT_EQ(CountPayStatusPersons(conn(), true, u("02"), 0).changing, 1);
    EXPECT_EQ(CountPayStatusPersons(conn(), true, u("09"), 0).reached, 0);
    const QString set = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    EXPECT_EQ(SetPayStatusFor(conn(), true, u("02"), 1), 0);
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), set);
}

TEST_F(BulkColumnsTest, PromotionRemarkStepOrPercent)
{
    person(u("1"), u("ก"));
    person(u("2"), u("ข"));
    // A step text wins over the percentage: the 4 is ignored and UPSALPER becomes 0.00. The text
    // is stored without its outer blanks, so the trimmed one passed next counts as the same
    // remark.
    EXPECT_EQ(CountPromotionRemarkPersons(conn(), u(" 2..เลื่อน 1 ขั้น "), ProgramTextMoney(u("4"))), 2);
    EXPECT_EQ(WritePromotionRemark(conn(), u(" 2..เลื่อน 1 ขั้น "), ProgramTextMoney(u("4"))), 2);
    EXPECT_EQ(rows(u("select UPSALPER, UPSALRAT from TB_SALARY")),
              (QStringList{u("0.00|2..เลื่อน 1 ขั้น"), u("0.00|2..เลื่อน 1 ขั้น")}));
    // The same remark again changes nobody.
    EXPECT_EQ(CountPromotionRemarkPersons(conn(), u("2..เลื่อน 1 ขั้น"), Currency()), 0);
    EXPECT_EQ(WritePromotionRemark(conn(), u("2..เลื่อน 1 ขั้น"), Currency()), 0);
    // With no step text the percentage is stored and the old text cleared.
    EXPECT_EQ(WritePromotionRemark(conn(), QString(), ProgramTextMoney(u("3.5"))), 2);
    EXPECT_EQ(rows(u("select UPSALPER, UPSALRAT from TB_SALARY")), (QStringList{u("3.50|"), u("3.50|")}));
    EXPECT_EQ(CountPromotionRemarkPersons(conn(), QString(), ProgramTextMoney(u("3.5"))), 0);
}

TEST_F(BulkColumnsTest, RemarkNotesBelongToThePersonByItsId)
{
    const std::int64_t a = person(u("1"), u("ก"));
    person(u("2"), u("ข"));
    const TDateTime day = DateTimeOf(QDate(2024, 3, 5));
    // An ID of -1 adds a note and returns its new ID. PID in TB_REMARK holds the person's ID in
    // TB_SALARY, not the citizen ID "1".
    const std::int64_t note = SaveRemarkNote(conn(), -1, a, {day, u("บันทึก")});
    EXPECT_EQ(rows(u("select PID, XDATE, COMMENT from TB_REMARK")),
              QStringList{QString::number(a) + u("|25670305|บันทึก")});
    // Passing an existing note's ID rewrites that note: there is still one row afterwards.
    SaveRemarkNote(conn(), note, a, {DateTimeOf(QDate(2024, 3, 6)), u("แก้")});
    EXPECT_EQ(rows(u("select PID, XDATE, COMMENT from TB_REMARK")),
              QStringList{QString::number(a) + u("|25670306|แก้")});
    RemarkNote read;
    ASSERT_TRUE(ReadRemarkNote(conn(), note, read));
    EXPECT_EQ(read.comment, u("แก้"));
    EXPECT_EQ(QDateOf(read.date), QDate(2024, 3, 6));
}

} // namespace
