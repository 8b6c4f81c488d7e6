// "ยกเลิกเงินก่อนนำเข้า" on a real database: the persons the file leaves out
// are cleared, a person whose line is listed keeps what he had (his pay row
// and his consolidated rows, dumped before and after), and a file from which
// no row is written clears nobody.

#include "dataexchange/ColumnImportRun.h"

#include "ColumnImportTestSupport.h"
#include "support/TableDump.h"

using namespace exchangetest;

namespace {

class ColumnImportZeroingTest : public ColumnImportRunTest
{
protected:
    void SetUp() override
    {
        ColumnImportRunTest::SetUp();
        if (HasFatalFailure())
            return;
        written = person(u("1100000000011"), u("ก"),
                         {{u("PAY6"), Currency::baht(10)}, {u("T_106"), Currency::baht(10)}, {u("PAY7"), Currency::baht(1)}});
        listed = person(u("1100000000022"), u("ข"),
                        {{u("PAY6"), Currency::baht(30)}, {u("T_106"), Currency::baht(35)}, {u("P_106"), Currency::baht(5)},
                         {u("PAY7"), Currency::baht(4)}});
        absent = person(u("1100000000033"), u("ค"), {{u("PAY6"), Currency::baht(40)}, {u("T_106"), Currency::baht(40)}});
        const auto gid = std::get<std::int64_t>(
            conn().scalar(u("insert into TB_GROUPTB (FILENAME) values ('x.xls') returning ID")));
        for (const std::int64_t id : {listed, absent})
            conn().execute(u("insert into TB_SUMARYTB (SALID, GID, PAYID, PRICE, BALANCE) values (?, ?, 6, 35, 30)"),
                           {id, gid});
    }

    ColumnImportResult run(const std::vector<Cell> &cells, int last)
    {
        TExcel &excel = sheet(cells);
        return RunColumnImport(conn(), pairs({{"P6", 2}, {"P7", 3}}), source(excel, 1, last), options(true));
    }

    // One person's pay row and consolidated rows, every column.
    QString personDump(std::int64_t id)
    {
        QString out;
        for (const char *sql : {"select * from TB_SALARY where ID = ?", "select * from TB_SUMARYTB where SALID = ? order by ID"})
            for (const std::vector<db::Value> &row : conn().fetchAll(u(sql), {id})) {
                for (const db::Value &v : row)
                    out += (db::isNull(v) ? u("null") : db::valueToString(v)) + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        return out;
    }

    QString kept(int row, const char *id, const char *reason)
    {
        return QString::number(row) + QLatin1Char('|') + u(id)
               + u("| ช่อง PAY6, PAY7 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\" — ") + u(reason);
    }

    std::int64_t written = 0, listed = 0, absent = 0;
};

// One listed line among written ones: its person is as he was, row for row;
// the person the file leaves out is cleared with his consolidated rows; a
// line whose ID names nobody keeps nobody.
TEST_F(ColumnImportZeroingTest, AListedLinesPersonKeepsHisAmountsAndTheRestAreCleared)
{
    const QString before = personDump(listed);
    const ColumnImportResult r = run({{1, 1, u("1100000000011")}, {1, 2, u("20")}, {1, 3, u("-")},
                                      {2, 1, u("1100000000022")}, {2, 2, u("abc")}, {2, 3, u("8")},
                                      {3, 1, u("9999999999999")}, {3, 2, u("5")}},
                                     3);
    EXPECT_EQ(personDump(listed), before);
    EXPECT_EQ(r.lines.mid(2), (QStringList{kept(2, "1100000000022", "คอลัมน์ B มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                                          u("3|9999999999999| ค้นหาไม่พบ")}));
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(rows(u("select PID, PAY6, T_106, P_106, PAY7 from TB_SALARY order by ID")),
              (QStringList{u("1100000000011|20.00|0.00|0.00|0.00"), u("1100000000022|30.00|35.00|5.00|4.00"),
                           u("1100000000033|0.00|0.00|0.00|0.00")}));
    EXPECT_EQ(rows(u("select SALID from TB_SUMARYTB")), QStringList{QString::number(listed)});
    EXPECT_EQ(text(u("select count(*) from TB_GROUPTB")), u("1"));
}

// A person listed on one line and written on another is written: his line
// is no stored amount's keeper, and the zeroing reaches his other columns.
TEST_F(ColumnImportZeroingTest, APersonAnotherLineWroteIsNotKept)
{
    const ColumnImportResult r = run({{1, 1, u("1100000000022")}, {1, 2, u("abc")},
                                      {2, 1, u("1100000000022")}, {2, 2, u("50")},
                                      {3, 1, u("1100000000011")}, {3, 3, u("-5")}},
                                     3);
    EXPECT_EQ(r.lines.mid(2),
              (QStringList{u("1|1100000000022| คอลัมน์ B มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                           kept(3, "1100000000011", "จำนวนเงินติดลบ (คอลัมน์ C)")}));
    EXPECT_EQ(rows(u("select PID, PAY6, T_106, P_106, PAY7 from TB_SALARY order by ID")),
              (QStringList{u("1100000000011|10.00|10.00||1.00"), u("1100000000022|50.00|0.00|0.00|0.00"),
                           u("1100000000033|0.00|0.00|0.00|0.00")}));
    EXPECT_EQ(text(u("select count(*) from TB_SUMARYTB")), u("0"));
}

// A file no row of which is written, every line listed or naming nobody, or
// no line at all: nothing is cleared, the tables are as they were, and the
// list says the zeroing was not done.
TEST_F(ColumnImportZeroingTest, AFileThatWritesNobodyClearsNobody)
{
    const QString nothing = u("-|-|ไม่มีบรรทัดใดนำเข้าได้ จึงไม่ได้ล้างช่อง PAY6, PAY7 ของผู้ใดตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\"");
    const QStringList tables{u("TB_SALARY"), u("TB_SUMARYTB"), u("TB_GROUPTB")};
    const QString before = testsupport::DumpTables(conn(), tables);

    ColumnImportResult r = run({{1, 1, u("1100000000011")}, {1, 2, u("1,23")},
                                {2, 1, u("1100000000022")}, {2, 2, u("(30)")},
                                {3, 1, u("9999999999999")}, {3, 2, u("5")}},
                               3);
    EXPECT_EQ(testsupport::DumpTables(conn(), tables), before);
    EXPECT_EQ(r.lines.mid(2),
              (QStringList{kept(1, "1100000000011", "คอลัมน์ B มีข้อความ \"1,23\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                           kept(2, "1100000000022", "คอลัมน์ B มีข้อความ \"(30)\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                           u("3|9999999999999| ค้นหาไม่พบ"), nothing}));

    r = run({{1, 1, u("1100000000011")}}, 0);
    EXPECT_EQ(testsupport::DumpTables(conn(), tables), before);
    EXPECT_EQ(r.lines.mid(2), QStringList{nothing});
}

} // namespace
