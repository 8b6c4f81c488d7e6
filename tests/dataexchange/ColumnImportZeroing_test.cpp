// "ยกเลิกเงินก่อนนำเข้า" on a real database: the persons the file leaves out
// are cleared, and so are those whose lines write nothing though they were
// read; a person whose line could not be read keeps what he had (his pay row
// and his consolidated rows, dumped before and after), and a file from which
// no row is written clears nobody.

#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "dataexchange/TextImport.h"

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

// A line read whole that writes nothing leaves its person to the clearing as
// the file leaves out those it does not name: blank and "-" cells (how a sheet
// in accounting format saves a zero), a suspended person, a reserved one the
// run does not import.  A reserved person whose line holds a cell that could
// not be read keeps his amounts, told for that cell.
TEST_F(ColumnImportZeroingTest, ALineReadWholeThatWritesNothingClearsItsPerson)
{
    const Columns held{{u("PAY6"), Currency::baht(50)}, {u("T_106"), Currency::baht(55)}, {u("P_106"), Currency::baht(5)},
                       {u("PAY7"), Currency::baht(7)}};
    const auto heldWith = [&](const char *column) {
        Columns columns = held;
        columns[u(column)] = std::int64_t(1);
        return columns;
    };
    const std::int64_t suspended = person(u("1100000000044"), u("ง"), heldWith("FSTATUS"));
    const std::int64_t reserved = person(u("1100000000055"), u("จ"), heldWith("BACKTAX"));
    const std::int64_t unread = person(u("1100000000066"), u("ฉ"), heldWith("BACKTAX"));
    const auto gid = std::get<std::int64_t>(conn().scalar(u("insert into TB_GROUPTB (FILENAME) values ('y.xls') returning ID")));
    for (const std::int64_t id : {suspended, reserved, unread})
        conn().execute(u("insert into TB_SUMARYTB (SALID, GID, PAYID, PRICE, BALANCE) values (?, ?, 6, 55, 50)"), {id, gid});
    const QString before = personDump(unread);

    TExcel &excel = sheet({{1, 1, u("1100000000011")}, {1, 2, u("20")}, {1, 3, u("-")},
                           {2, 1, u("1100000000022")}, {2, 2, u("-")},
                           {3, 1, u("1100000000044")}, {3, 2, u("60")},
                           {4, 1, u("1100000000055")}, {4, 2, u("70")},
                           {5, 1, u("1100000000066")}, {5, 2, u("abc")}, {5, 3, u("8")}});
    const ColumnImportResult r =
        RunColumnImport(conn(), pairs({{"P6", 2}, {"P7", 3}}), source(excel, 1, 5), options(true, false, false));
    EXPECT_EQ(r.lines.mid(2), (QStringList{u("2|1100000000022| ไม่มีเงินนำเข้า"), u("3|1100000000044| สถานะการจ่าย งดจ่าย"),
                                          u("4|1100000000055| ถูกสำรองภาษีไว้"),
                                          kept(5, "1100000000066", "คอลัมน์ B มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า")}));
    EXPECT_EQ(personDump(unread), before);
    EXPECT_EQ(rows(u("select PID, PAY6, T_106, P_106, PAY7 from TB_SALARY order by ID")),
              (QStringList{u("1100000000011|20.00|0.00|0.00|0.00"), u("1100000000022|0.00|0.00|0.00|0.00"),
                           u("1100000000033|0.00|0.00|0.00|0.00"), u("1100000000044|0.00|0.00|0.00|0.00"),
                           u("1100000000055|0.00|0.00|0.00|0.00"), u("1100000000066|50.00|55.00|5.00|7.00")}));
    EXPECT_EQ(rows(u("select SALID from TB_SUMARYTB")), QStringList{QString::number(unread)});
}

// The same from a text file: a line of "-" (padded with blanks as a text
// file may pad it) and a blank field is cleared with the rest, the line whose
// amount its thousands comma cut keeps his amounts and consolidated rows,
// dumped before and after.
TEST_F(ColumnImportZeroingTest, ATextLineOfDashesIsClearedAndACutLineKept)
{
    const QString before = personDump(absent);
    const TextGrid grid = SplitTextLines({u("1100000000011,20.00,-"), u("1100000000022,  - ,"), u("1100000000033,1,234.50,5.00")},
                                         u',', ImportLayouts(), 0);
    const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P6", 2}, {"P7", 3}}), gridSource(grid, 1), options(true));
    ASSERT_EQ(r.lines.size(), 4);
    EXPECT_EQ(r.lines[2], u("2|1100000000022| ไม่มีเงินนำเข้า"));
    EXPECT_TRUE(r.lines[3].startsWith(u("3|1100000000033| ช่อง PAY6, PAY7 คงยอดเดิมไว้"))) << r.lines[3].toStdString();
    EXPECT_EQ(personDump(absent), before);
    EXPECT_EQ(rows(u("select PID, PAY6, T_106, P_106, PAY7 from TB_SALARY order by ID")),
              (QStringList{u("1100000000011|20.00|0.00|0.00|0.00"), u("1100000000022|0.00|0.00|0.00|0.00"),
                           u("1100000000033|40.00|40.00||")}));
    EXPECT_EQ(rows(u("select SALID from TB_SUMARYTB")), QStringList{QString::number(absent)});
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

// A text file read whole whose every paired cell is "-" or blank writes
// nobody and says so, not that its lines could not be read; with the tick
// everybody is cleared and the list says so; without it nothing changes.  A
// line that could not be read among them makes the file no file read whole:
// nobody is cleared.
TEST_F(ColumnImportZeroingTest, AFileOfDashesAndBlanksSaysWhatHappened)
{
    const QString none = u("-|-|ไม่ได้บันทึกเงินของผู้ใด เพราะทุกบรรทัดที่อ่านได้ไม่มีเงินนำเข้า (ช่องที่จับคู่เป็น \"-\" หรือว่าง) "
                           "หรือเป็นผู้ที่ไม่นำเข้าตามที่ระบุไว้");
    const QStringList lines{u("1100000000011,-,"), u("1100000000022, - ,-")};
    const auto runWith = [&](const QStringList &file, bool zeroFirst) {
        const TextGrid grid = SplitTextLines(file, u',', ImportLayouts(), 0);
        return RunColumnImport(conn(), pairs({{"P6", 2}, {"P7", 3}}), gridSource(grid, 1), options(zeroFirst));
    };
    const QStringList tables{u("TB_SALARY"), u("TB_SUMARYTB"), u("TB_GROUPTB")};
    const QString before = testsupport::DumpTables(conn(), tables);
    ColumnImportResult r = runWith(lines, false);
    EXPECT_EQ(r.lines.mid(2), (QStringList{u("1|1100000000011| ไม่มีเงินนำเข้า"), u("2|1100000000022| ไม่มีเงินนำเข้า"), none}));
    EXPECT_EQ(testsupport::DumpTables(conn(), tables), before);

    r = runWith(lines + QStringList{u("1100000000033,1,234.50,5.00")}, true);
    EXPECT_EQ(testsupport::DumpTables(conn(), tables), before);
    EXPECT_EQ(r.lines.last(),
              u("-|-|ไม่มีบรรทัดใดนำเข้าได้ จึงไม่ได้ล้างช่อง PAY6, PAY7 ของผู้ใดตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\""));

    r = runWith(lines, true);
    EXPECT_EQ(r.lines.mid(4),
              (QStringList{none, u("-|-|ล้างช่อง PAY6, PAY7 ของทุกคนแล้วตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\"")}));
    EXPECT_EQ(rows(u("select PID, PAY6, T_106, P_106, PAY7 from TB_SALARY order by ID")),
              (QStringList{u("1100000000011|0.00|0.00|0.00|0.00"), u("1100000000022|0.00|0.00|0.00|0.00"),
                           u("1100000000033|0.00|0.00|0.00|0.00")}));
    EXPECT_TRUE(rows(u("select SALID from TB_SUMARYTB")).isEmpty());
}

} // namespace
