/*
 * Runs ImportContracts on a real database with small workbooks made on the spot, and checks what
 * it returns and what it stores. Persons go in first, contractRows builds the sheet, layoutTo
 * describes it, and the import gets a pay column number and a flag for zeroing that column
 * beforehand. The results are then read back as text: the stored contracts from TB_INSURE, the pay
 * amounts from TB_SALARY. The returned list starts with two head lines, so problem rows begin at
 * index 2. The last test needs no database rows and looks at the list of columns on offer.
 */
#include "dataexchange/ContractImport.h"

#include "foundation/ConvertError.h"
#include "foundation/Globals.h"

#include "ExchangeTestSupport.h"

using namespace exchangetest;

namespace {

// Rows 2.. of a sheet: citizen ID in A, contract in B, amount in C.
std::vector<Cell> contractRows(const std::vector<std::tuple<QString, QString, std::variant<double, QString>>> &rows)
{
    // Row 1 is taken by the captions, so the first data row is sheet row 2, the same first row
    // that layoutTo passes.
    std::vector<Cell> cells{{1, 1, u("เลขประชาชน")}, {1, 2, u("เลขสัญญา")}, {1, 3, u("จำนวนเงิน")}};
    int r = 2;
    for (const auto &[pid, contract, amount] : rows) {
        cells.push_back({r, 1, pid});
        // An empty contract adds no cell at all, so the import meets a missing cell in column B,
        // not a text of length zero.
        if (!contract.isEmpty())
            cells.push_back({r, 2, contract});
        // The variant's type decides what goes into the cell: 1200.0 is passed on as a number,
        // "abc" or "21,474,836.48" as text. That lets a test mix both kinds in column C.
        std::visit([&cells, r](const auto &value) { cells.push_back({r, 3, value}); }, amount);
        ++r;
    }
    return cells;
}

// lastRow is the sheet row of the last data line and is itself read, not a count: three data rows
// need layoutTo(4). The columns 1, 2, 3 must stay in step with the cells contractRows writes.
ContractSheet layoutTo(int lastRow)
{
    return ContractSheet{2, lastRow, 1, 2, 3};
}

class ContractImportTest : public ExchangeTest
{
protected:
    // Joins a contract's fields with "|", the price with two decimals. Ordering by ID gives the
    // comparisons a fixed sequence.
    QStringList contracts()
    {
        return rows(QStringLiteral("select SAL_ID, PID, PAYNO, INSURENO, PRICE from TB_INSURE order by ID"));
    }
};

TEST_F(ContractImportTest, RowsAreWrittenUpdatedSkippedAndListed)
{
    // The three start amounts differ, so a pay row that was left alone can be told from one that
    // was written or mixed up with another person's.
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{QStringLiteral("PAY10"), Currency::baht(70)}});
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{QStringLiteral("PAY10"), Currency::baht(80)}});
    const std::int64_t c = person(QStringLiteral("1100000000033"), u("ค"), {{QStringLiteral("PAY10"), Currency::baht(90)}});
    TExcel &book = sheet(contractRows({
        {QStringLiteral("1100000000011"), QStringLiteral("ส-001"), 1200.0},
        {QStringLiteral("1100000000022"), QString(), 500.0},               // no contract: untouched, unlisted
        {QStringLiteral("9999999999999"), QStringLiteral("ส-009"), 10.0},  // nobody holds the ID
        {QStringLiteral("1100000000011"), QStringLiteral("ส-002"), 1300.0}, // the same person again
        {QStringLiteral("1100000000033"), QStringLiteral("ส-003"), 0.0},   // amount 0 keeps PAY10
        {QStringLiteral("1100000000033"), QStringLiteral("ส-0030000000000000000X"), 5.0}, // too long
    }));

    const QStringList lines = ImportContracts(conn(), book, layoutTo(7), 10, false);

    // Problem lines carry the sheet row, not the position in the data: the unknown ID is the third
    // entry and is listed as row 4, the overlong contract is the sixth and is listed as row 7.
    EXPECT_EQ(lines, (QStringList{u("3|20|40|40"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"),
                                  u("4|9999999999999| ค้นหาข้อมูลไม่พบ"),
                                  u("7|1100000000033| เลขสัญญายาวเกิน 20 ตัวอักษร")}));
    // Rows 2 and 5 name the same person and column, so the later one replaces the earlier and a
    // single record with ส-002 and 1300.00 remains. The refused row 7 leaves ส-003 from row 6 in
    // place.
    EXPECT_EQ(contracts(), (QStringList{QString::number(a) + u("|1100000000011|10|ส-002|1300.00"),
                                        QString::number(c) + u("|1100000000033|10|ส-003|0.00")}));
    EXPECT_EQ(text(u("select PAY10 from TB_SALARY where ID = ?"), {a}), u("1300.00"));
    // The 500 in row 3 is dropped together with its missing contract, so the old 80.00 stays.
    EXPECT_EQ(text(u("select PAY10 from TB_SALARY where ID = ?"), {b}), u("80.00"));
    EXPECT_EQ(text(u("select PAY10 from TB_SALARY where ID = ?"), {c}), u("90.00"));
}

// The contract's amount goes into the pay row: held as the column import
// holds one.  Text or a negative amount lists its row, which writes neither
// contract nor amount; beyond the pay row's limit nothing is written.
TEST_F(ContractImportTest, AnAmountIsHeldToThePayRowsLimit)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{QStringLiteral("PAY10"), Currency::baht(70)}});
    person(QStringLiteral("1100000000022"), u("ข"), {{QStringLiteral("PAY10"), Currency::baht(80)}});
    TExcel &book = sheet(contractRows({
        {QStringLiteral("1100000000011"), QStringLiteral("ส-001"), 1200.0},
        {QStringLiteral("1100000000022"), QStringLiteral("ส-002"), u("abc")},
        {QStringLiteral("1100000000022"), QStringLiteral("ส-003"), -5.0},
    }));
    const QStringList lines = ImportContracts(conn(), book, layoutTo(4), 10, false);
    // mid(2) drops the two head lines, leaving just the problem rows.
    EXPECT_EQ(lines.mid(2), (QStringList{u("3|1100000000022| คอลัมน์ C มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                                         u("4|1100000000022| จำนวนเงินติดลบ (คอลัมน์ C)")}));
    EXPECT_EQ(contracts(), QStringList{QString::number(a) + u("|1100000000011|10|ส-001|1200.00")});
    EXPECT_EQ(rows(u("select PAY10 from TB_SALARY order by ID")), (QStringList{u("1200.00"), u("80.00")}));

    // The good row stands before the bad one and zeroing is on, so either step would show in the
    // tables if it were kept. The amount is text with thousands separators, and one hundredth
    // above the largest that is accepted.
    TExcel &beyond = sheet(contractRows({{QStringLiteral("1100000000022"), QStringLiteral("ส-002"), 5.0},
                                         {QStringLiteral("1100000000011"), QStringLiteral("ส-001"), u("21,474,836.48")}}));
    // The first import already stored a contract, so the check compares with this snapshot and not
    // with an empty table.
    const QStringList before = contracts();
    try {
        ImportContracts(conn(), beyond, layoutTo(3), 10, true);
        // Reached only if the import returns normally, which would otherwise let the test pass
        // without checking the message.
        ADD_FAILURE() << "imported";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("บรรทัดที่ 3 คอลัมน์ C: จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                                 "ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    }
    EXPECT_EQ(contracts(), before);
    EXPECT_EQ(rows(u("select PAY10 from TB_SALARY order by ID")), (QStringList{u("1200.00"), u("80.00")}));
}

TEST_F(ContractImportTest, AnExistingContractOfTheColumnIsUpdatedAndOthersKept)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"));
    // The same person gets contracts under pay numbers 10 and 11. Importing into 10 must find its
    // record by person and pay number together; by person alone it could overwrite the one under
    // 11.
    conn().execute(u("insert into TB_INSURE (SAL_ID, PID, PAYNO, INSURENO, PRICE) values (?, ?, 10, 'เดิม', 1)"),
                   {a, QStringLiteral("1100000000011")});
    conn().execute(u("insert into TB_INSURE (SAL_ID, PID, PAYNO, INSURENO, PRICE) values (?, ?, 11, 'อื่น', 2)"),
                   {a, QStringLiteral("1100000000011")});
    TExcel &book = sheet(contractRows({{QStringLiteral("1100000000011"), QStringLiteral("ใหม่"), 250.5}}));

    ImportContracts(conn(), book, layoutTo(2), 10, false);

    EXPECT_EQ(contracts(), (QStringList{QString::number(a) + u("|1100000000011|10|ใหม่|250.50"),
                                        QString::number(a) + u("|1100000000011|11|อื่น|2.00")}));
}

TEST_F(ContractImportTest, ZeroingFirstReachesPersonsNotInTheSheet)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(70)}});
    // This person is missing from the sheet, so only the zeroing can change the 80 to 0.00. The
    // other person's 300.00 shows that zeroing comes before the amounts are written.
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{QStringLiteral("PAY12"), Currency::baht(80)}});
    TExcel &book = sheet(contractRows({{QStringLiteral("1100000000011"), QStringLiteral("ส-1"), 300.0}}));

    const QStringList lines = ImportContracts(conn(), book, layoutTo(2), 12, true);

    EXPECT_EQ(lines.size(), 2); // the head is there with no problem row
    EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {a}), u("300.00"));
    EXPECT_EQ(text(u("select PAY12 from TB_SALARY where ID = ?"), {b}), u("0.00"));
}

TEST_F(ContractImportTest, AnIdWithDashesMatchesOnlyTheSameDashes)
{
    // IDs are compared as written, dashes included: row 2 finds this person, row 3 differs in the
    // last digit and is listed, so one contract is stored.
    person(QStringLiteral("110-000000001"), u("ก"));
    person(QStringLiteral("1100000000022"), u("ข"));
    TExcel &book = sheet(contractRows({{QStringLiteral("110-000000001"), QStringLiteral("ส-1"), 1.0},
                                       {QStringLiteral("110-000000002"), QStringLiteral("ส-2"), 1.0}}));

    const QStringList lines = ImportContracts(conn(), book, layoutTo(3), 10, false);

    EXPECT_EQ(lines.mid(2), QStringList{u("3|110-000000002| ค้นหาข้อมูลไม่พบ")});
    EXPECT_EQ(text(u("select count(*) from TB_INSURE")), u("1"));
}

TEST_F(ContractImportTest, AFailureHalfWayLeavesBothTablesAsTheyWere)
{
    const std::int64_t a = person(QStringLiteral("1100000000011"), u("ก"), {{QStringLiteral("PAY10"), Currency::baht(70)}});
    const std::int64_t b = person(QStringLiteral("1100000000022"), u("ข"), {{QStringLiteral("PAY10"), Currency::baht(80)}});
    conn().execute(u("create exception E_CONTRACT_TEST 'refused'"));
    // The trigger makes the database itself refuse one contract number, which gives a failure in
    // the middle of writing and not while the sheet is being checked.
    conn().execute(u("create trigger T_CONTRACT_TEST for TB_INSURE before insert as begin "
                     "if (new.INSURENO = 'BOOM') then exception E_CONTRACT_TEST; end"));
    TExcel &book = sheet(contractRows({{QStringLiteral("1100000000011"), QStringLiteral("ส-1"), 300.0},
                                       {QStringLiteral("1100000000022"), QStringLiteral("BOOM"), 400.0}}));

    EXPECT_THROW(ImportContracts(conn(), book, layoutTo(3), 10, true), db::DbError);

    // Zeroing was on and the first row was valid, so a partial import would show as a stored
    // contract or as 0.00 or 300.00 in place of the old amounts.
    EXPECT_EQ(text(u("select count(*) from TB_INSURE")), u("0"));
    EXPECT_EQ(text(u("select PAY10 from TB_SALARY where ID = ?"), {a}), u("70.00"));
    EXPECT_EQ(text(u("select PAY10 from TB_SALARY where ID = ?"), {b}), u("80.00"));
}

TEST_F(ContractImportTest, TheColumnListRunsFromColumn6To34WithCaptions)
{
    ExpenseCaptions[10] = u("เงินกู้ธนาคาร");
    const QStringList lines = ContractColumnLines();
    // Columns 6 to 34 inclusive make 34 - 6 + 1 = 29 lines. The assertion stops the test before
    // at() could index past a shorter list.
    ASSERT_EQ(lines.size(), 29);
    // The list starts at FirstContractColumn, so column 10 sits at index 10 - 6 = 4.
    EXPECT_EQ(lines.at(10 - FirstContractColumn), u("10..เงินกู้ธนาคาร"));
}

} // namespace
