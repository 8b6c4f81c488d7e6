// Reading a creditor's consolidated sheet into TB_SUMARYTB and an expense
// column, on a real database and real workbooks made by other writers.

#include "ConsolidatedTestSupport.h"

#include "deductions/ConsolidatedImport.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/CitizenIds.h"

using namespace consolidatedtest;

namespace {

// Builds small workbooks, imports them through one helper into a real database, and compares the
// returned problem list, the stored rows, the group and the PAY column with expected values. SetUp
// inserts three persons whose IDs the tests share, bankRows supplies one sheet mixing good,
// repeated, unknown and empty-amount rows, and settings picks the sheet rows and columns to read.
// The tests then import that sheet again, with other ranges, columns or file names, or make the
// import fail, to pin down what may change in the tables.
class ConsolidatedImportTest : public ConsolidatedTest
{
protected:
    void SetUp() override
    {
        ConsolidatedTest::SetUp();
        // GTEST_SKIP returns from SetUp, so the persons below are not inserted and the test body
        // does not run.
        if (!pythonHas({u("xlwt"), u("openpyxl")}))
            GTEST_SKIP() << "python3-xlwt or python3-openpyxl missing";
        // The starting amounts make a write visible: 9 must become 500 and not 509, since posting
        // replaces the old amount, and 77 must survive, since a person with BACKTAX 1 gets nothing
        // posted.
        known = person("3100100123456", "สมชาย", "20000", "0", {{"PAY8", money("9")}});
        reserved = person("3100100999999", "สำรอง", "20000", "0", {{"PAY8", money("77")}, {"BACKTAX", std::int64_t(1)}});
        other = person("1100000000001", "สมหญิง", "20000", "0");
    }

    // Rows 2 to 9: A the citizen ID, B the account, C the amount, D the name.
    static QJsonArray bankRows()
    {
        // The first two entries are one person under two spellings of the ID and two accounts, 400
        // + 100. The fifth repeats the ID and account of the first and so counts as a duplicate.
        // The last gives its amount as text with a thousands separator.
        return QJsonArray{
            QJsonArray{u("3-1001-00123-45-6"), u("111-1"), 400, u("ชื่อในชีท")},
            QJsonArray{u("3 1001 00123 45 6"), u("222-2"), u("100.00"), QJsonValue()},
            QJsonArray{u("9999999999999"), u("333"), 0, u("ลูกหนี้ภายนอก")},
            QJsonArray{u("3100100999999"), u("444"), 50, QJsonValue()},
            QJsonArray{u("3-1001-00123-45-6"), u("111-1"), 400, QJsonValue()},
            QJsonArray{u("8888888888888"), QJsonValue(), 70, u("นาง ก")},
            QJsonArray{u("7777777777777"), QJsonValue(), 80, QJsonValue()},
            QJsonArray{u("1100000000001"), u("555"), u("1,234.50"), QJsonValue()},
        };
    }

    // Both bounds are inclusive sheet rows counted from 1, so 2 to 9 covers the eight entries of
    // bankRows when they are written from row 2.
    ConsolidatedReadSettings settings(int first = 2, int last = 9) const
    {
        return {first, last, ColumnIndex(u("A")), ColumnIndex(u("B")), ColumnIndex(u("C")), ColumnIndex(u("D"))};
    }

    // The name stored for the group comes from file and not from path, so a test can read one
    // workbook under several names or two workbooks under one name.
    QStringList read(const QString &path, int column, const ConsolidatedReadSettings &s, const QString &file = u("bank.xls"))
    {
        TExcel excel;
        excel.Connect(false);
        excel.Open(path);
        // The sheet is read while the arguments are evaluated, before ImportConsolidatedRows
        // starts, so an unreadable workbook throws before the import touches the database.
        return ImportConsolidatedRows(conn(), file, excel.ActiveSheetName(), column, ReadConsolidatedSheet(excel, s));
    }

    std::int64_t known = 0, reserved = 0, other = 0;
};

TEST_F(ConsolidatedImportTest, ASheetOfEveryKindOfRowStoresRowsPostsTheColumnAndListsTheProblems)
{
    const QString xls = folder.file(u("bank.xls"));
    ASSERT_TRUE(makeSheet(xls, u("ธนาคาร"), 2, bankRows()));
    const QStringList problems = read(xls, 8, settings());

    // After two heading lines come the problems in sheet order, each starting with its Excel row.
    // Row 4 appears twice because its ID is unknown and its amount is 0. A listed row may still be
    // stored: of these, row 6 alone is left out.
    EXPECT_EQ(problems, (QStringList{u("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"),
                                     u("4|9999999999999| ค้นหาในแฟ้มข้อมูลไม่พบ"), u("4|9999999999999|ไม่มีเงินนำเข้า"),
                                     u("5|3100100999999|นายสำรอง เป็นผู้สำรองภาษีหรืองดเบิก"),
                                     u("6|3100100123456|พบบัญชี \"111-1\" อ่านเข้าไว้ก่อนแล้ว ไม่นำเข้า"),
                                     u("7|8888888888888| ค้นหาในแฟ้มข้อมูลไม่พบ"),
                                     u("8|7777777777777| ค้นหาในแฟ้มข้อมูลไม่พบ")}));
    const QStringList stored = storedRows();
    // Eight rows read less one duplicate leaves seven. Unknown persons get SALID 0 and FLAGS 1,
    // and their name comes from column D, or is a fixed text when D is empty, as in row 8. The
    // reserved person keeps a SALID but also gets FLAGS 1.
    EXPECT_EQ(stored, (QStringList{u("สมชาย|8|นายสมชาย|3100100123456|111-1|400|0|0|0"),
                                 u("สมชาย|8|นายสมชาย|3100100123456|222-2|100|0|0|0"),
                                 u("0|8|ลูกหนี้ภายนอก|9999999999999|333|0|0|0|1"),
                                 u("สำรอง|8|นายสำรอง|3100100999999|444|50|0|0|1"),
                                 u("0|8|นาง ก|8888888888888||70|70|0|1"),
                                 u("0|8|ไม่พบรายชื่อในแฟ้มข้อมูล|7777777777777||80|80|0|1"),
                                 u("สมหญิง|8|นายสมหญิง|1100000000001|555|1234.5|0|0|0")}));
    EXPECT_EQ(amounts("TB_SALARY", known, {u("PAY8")}), u("500"));
    EXPECT_EQ(amounts("TB_SALARY", reserved, {u("PAY8")}), u("77"));
    EXPECT_EQ(amounts("TB_SALARY", other, {u("PAY8")}), u("1234.5"));
    EXPECT_EQ(rows("TB_GROUPTB", u("FILENAME = ? and SHEETNAME = ?"), {u("bank.xls"), u("ธนาคาร")}), 1);

    // The same sheet as .xlsx, read into a fresh table, gives the same rows.
    conn().execute(u("delete from TB_SUMARYTB"));
    const QString xlsx = folder.file(u("bank.xlsx"));
    ASSERT_TRUE(makeSheet(xlsx, u("ธนาคาร"), 2, bankRows()));
    // The default file name bank.xls is used for the .xlsx too, and TB_GROUPTB was not emptied, so
    // the existing group is reused.
    EXPECT_EQ(read(xlsx, 8, settings()), problems);
    EXPECT_EQ(storedRows(), stored);
    EXPECT_EQ(rows("TB_GROUPTB"), 1);
}

TEST_F(ConsolidatedImportTest, ReadingAgainAddsNothingAndListsEveryRow)
{
    const QString xls = folder.file(u("bank.xls"));
    ASSERT_TRUE(makeSheet(xls, u("ธนาคาร"), 2, bankRows()));
    read(xls, 8, settings());
    const QStringList before = storedRows();
    const QStringList again = read(xls, 8, settings());
    EXPECT_EQ(storedRows(), before);
    EXPECT_EQ(amounts("TB_SALARY", known, {u("PAY8")}), u("500"));
    // The pattern is anchored at both ends, so the heading line that starts with "3|" is not taken
    // for row 3. Other problems of the same row do not count either.
    for (int r = 2; r <= 9; ++r)
        EXPECT_EQ(again.filter(QRegularExpression(QStringLiteral("^%1\\|.*อ่านเข้าไว้ก่อนแล้ว ไม่นำเข้า$").arg(r))).size(), 1)
            << r;
}

TEST_F(ConsolidatedImportTest, EdgesOfTheSettings)
{
    const QString xls = folder.file(u("bank.xls"));
    ASSERT_TRUE(makeSheet(xls, u("ธนาคาร"), 2, bankRows()));

    // Rows 5 to 4: the group is made, nothing else.
    EXPECT_EQ(read(xls, 8, settings(5, 4)), ConsolidatedProblemHeader());
    EXPECT_EQ(rows("TB_SUMARYTB"), 0);
    EXPECT_EQ(rows("TB_GROUPTB"), 1);

    // The same file name from another folder (the window keeps only the name)
    // reuses its group, whatever column it is read into.
    read(xls, 12, settings(2, 2));
    EXPECT_EQ(rows("TB_GROUPTB"), 1);
    // The subquery must give a single value, so this relies on TB_GROUPTB holding exactly one row.
    EXPECT_EQ(rows("TB_SUMARYTB", u("PAYID = 12 and GID = (select ID from TB_GROUPTB)")), 1);

    // Column letters past Z.
    EXPECT_EQ(ColumnIndex(u("AB")), 28);
    const QString wide = folder.file(u("wide.xls"));
    QJsonArray cells;
    cells << u("5555555555555") << u("9") << 10;
    // Three cells are already in place, so 24 empty ones (c = 3 to 26) bring the row to 27 and the
    // name lands in the 28th, which is AB: 1 × 26 + 2.
    for (int c = 3; c < 27; ++c)
        cells << QJsonValue();
    cells << u("ชื่อจากคอลัมน์ AB");
    ASSERT_TRUE(makeSheet(wide, u("S"), 1, QJsonArray{cells}));
    ConsolidatedReadSettings s{1, 1, 1, 2, 3, ColumnIndex(u("AB"))};
    read(wide, 9, s, u("wide.xls"));
    EXPECT_EQ(storedRows().last(), u("0|9|ชื่อจากคอลัมน์ AB|5555555555555|9|10|10|0|1"));

    // The fifth value is the amount column and the sixth the name column: 0 means not given, which
    // is refused for the amount and accepted for the name.
    EXPECT_FALSE((ConsolidatedReadSettings{1, 1, 1, 2, 0, 4}.complete()));
    EXPECT_TRUE((ConsolidatedReadSettings{1, 1, 1, 2, 3, 0}.complete()));
    EXPECT_EQ(CleanCitizenId(u(" 3-1001 00123-45 6 ")), u("3100100123456"));
}

TEST_F(ConsolidatedImportTest, ADamagedWorkbookIsRefusedBeforeAnythingIsWritten)
{
    const QString bad = folder.file(u("bad.xls"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length 8 is passed explicitly, so the bytes are taken as they are, without looking for a
    // terminating zero.
    f.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x07'));
    f.close();
    EXPECT_ANY_THROW(read(bad, 8, settings()));
    EXPECT_EQ(rows("TB_SUMARYTB"), 0);
    EXPECT_EQ(rows("TB_GROUPTB"), 0);
}

// The import has to be all or nothing. Sheet rows 2, 3 and 4 are inserted before the trigger stops
// row 5, so those three rows, the new group and the posted amounts must all be undone.
TEST_F(ConsolidatedImportTest, AFailureOnTheFourthInsertLeavesBothTablesAndTheColumnsAsTheyWere)
{
    const QString xls = folder.file(u("bank.xls"));
    ASSERT_TRUE(makeSheet(xls, u("ธนาคาร"), 2, bankRows()));
    // An earlier import of row 9 alone gives the tables real content, one row, one group and
    // 1234.5 in PAY8, which the failing import must leave in place.
    read(xls, 8, settings(9, 9), u("earlier.xls"));
    const QStringList before = storedRows();
    conn().execute(u("create exception E_TEST_STOP 'stop'"));
    conn().execute(u("create trigger T_TEST_STOP for TB_SUMARYTB before insert as begin "
                     "if (new.PID = '3100100999999') then exception E_TEST_STOP; end"));

    EXPECT_ANY_THROW(read(xls, 8, settings()));
    EXPECT_EQ(storedRows(), before);
    EXPECT_EQ(rows("TB_GROUPTB"), 1);
    // 9 is the amount from SetUp: the 500 from rows 2 and 3 must not remain.
    EXPECT_EQ(amounts("TB_SALARY", known, {u("PAY8")}), u("9"));
    EXPECT_EQ(amounts("TB_SALARY", other, {u("PAY8")}), u("1234.5"));
}

} // namespace
