// Reading creditors' sheets into TB_SAVING, allocating the lines against the
// persons' net pay, posting them into an expense column and clearing them,
// each on a real database file with sheets written by openpyxl and xlwt.

#include "DebtTestSupport.h"

#include "foundation/workbook/Excel.h"
#include "payrecords/CitizenIds.h"

#include "../dataexchange/ExchangeTestSupport.h"
#include "../support/TestSupport.h"

namespace {

using debttest::u;
using exchangetest::Cell;

// Each stage works on what the one before left in TB_SAVING: reading stores the lines, allocating
// splits each into PAY and BALANCE, posting sums PAY into a column of TB_SALARY. Most tests enter
// at a later stage by inserting lines directly.
class DebtListsTest : public debttest::DebtTest
{
protected:
    // Reads rows first to last, both included, with the layout's own columns: the ID in A, the
    // account in B, the amount in C. The result is the problem list, whose first two entries are
    // column widths and headings; tests skip them with mid(2).
    QStringList read(const QString &path, const QString &type, int first, int last)
    {
        TExcel excel;
        excel.Connect(false);
        excel.Open(path);
        DebtSheetLayout layout;
        layout.firstRow = first;
        layout.lastRow = last;
        return StoreDebtRows(conn(), type, ReadDebtSheet(excel, layout));
    }

    // PID|BID|TID|PNAME|PRICE of every line in ID order.
    QStringList stored()
    {
        QStringList out;
        // Ordered by ID, so the lines come in the order they were stored. An empty ID or name
        // gives an empty field, and the price is written with two decimals.
        db::Statement s(conn(), u("select PID, BID, TID, PNAME, PRICE from TB_SAVING order by ID"));
        s.execute();
        while (s.next())
            out << QStringList{db::valueToString(s.value(0)), db::valueToString(s.value(1)),
                               db::valueToString(s.value(2)), db::valueToString(s.value(3)),
                               db::valueToString(s.value(4), 2)}
                       .join(u"|");
        return out;
    }

    void post(int column) { PostDebts(conn(), column); }
    void allocate() { AllocateDebts(conn(), PaySettings::FromGlobals(5)); }

    testsupport::TempFolder sheets;
};

TEST(CitizenIdTest, CleanedOfDashesAndBlanksButNeverCut)
{
    // A longer ID is kept whole, so that it matches nobody rather than
    // whoever holds its first 13 digits.
    const std::pair<const char *, const char *> cases[] = {
        {"3-1001-00123-45-6 ", "3100100123456"}, {"\t 3 1001 00123 45 6\n", "3100100123456"},
        {"123456789012345", "123456789012345"},  {"", ""},
        {" - ", ""},                             {"3\u00a01001\u00a000123\u00a045\u00a06", "3100100123456"},
        // Read by the citizen ID's own reader: Thai digits are its digits, so a
        // sheet typed in them finds the person its box would.
        {"๓-๑๐๐๑-๐๐๑๒๓-๔๕-๖", "3100100123456"}, {"๓  ๑๐๐๑  ๐๐๑๒๓  ๔๕  ๖", "3100100123456"},
        {"3100100123456", "3100100123456"},      {"๓๑๐๐๑๐๐๑๒๓๔๕", "310010012345"},
    };
    // Each pair is checked with EXPECT and its cell printed, so one bad case does not hide the
    // others. Twelve digits stay twelve: a short ID is not padded either.
    for (const auto &[cell, id] : cases)
        EXPECT_EQ(CleanCitizenId(u(cell)), u(id)) << cell;
    // The bound is 13: fourteen digits are too long, thirteen are not.
    EXPECT_TRUE(CitizenIdTooLong(u("12345678901234")));
    EXPECT_FALSE(CitizenIdTooLong(u("1234567890123")));
}

// Eight rows give six lines. Row 2 repeats the ID and account of row 1 and row 4 has an ID of 15
// digits; these two are left out. Rows 5, 6 and 7, with no ID, a zero and a negative amount, are
// reported and stored all the same.
TEST_F(DebtListsTest, ReadingListsProblemsAndRefusesRepeatsAcrossReads)
{
    if (!pythonHas({u("openpyxl"), u("xlwt")}))
        GTEST_SKIP() << "openpyxl and xlwt are needed";
    person("3100100123456", "ก ไก่", "20000", "0");
    // BACKTAX and FSTATUS put a mark behind the stored name: "[สำรองภาษี]" for this person and
    // "[งดจ่าย]" for the next.
    person("3200000000001", "ข ไข่", "20000", "0", {{"BACKTAX", std::int64_t(1)}});
    person("3300000000001", "ค ควาย", "20000", "0", {{"FSTATUS", std::int64_t(1)}});
    person("3400000000001", "ง งู", "20000", "0");
    const QString first = sheets.path() + u("/first.xlsx");
    // Row 1 has dashes and a trailing blank in its ID, so row 2 counts as a repeat only if IDs are
    // compared after cleaning. Row 3 has the same ID with another account and is kept. The ID in
    // row 8 is a number cell and must come out as its plain 13 digits.
    exchangetest::writeXlsx(first, {
        {1, 1, u("3-1001-00123-45-6 ")}, {1, 2, u("0061234567")}, {1, 3, 1500.0},
        {2, 1, u("3100100123456")},      {2, 2, u("0061234567")}, {2, 3, 700.0},
        {3, 1, u("3100100123456")},      {3, 2, u("0149999999")}, {3, 3, 200.0},
        {4, 1, u("123456789012345")},    {4, 2, u("0060000004")}, {4, 3, 100.0},
        {5, 2, u("111")},                {5, 3, 100.0},
        {6, 1, u("3200000000001")},      {6, 2, u("222")},        {6, 3, 0.0},
        {7, 1, u("3300000000001")},      {7, 2, u("333")},        {7, 3, -500.0},
        {8, 1, 3400000000001.0},         {8, 2, u("444")},        {8, 3, 50.0},
    });
    const QStringList problems = read(first, u("ธนาคาร"), 1, 8);
    EXPECT_EQ(problems, (QStringList{u("5|18|15|15|18|34"), u("เลขประชาชน|บรรทัดที่|จำนวนเงิน|เลขบัญชี|ข้อความผิดพลาด"),
                                     u("3100100123456|2|700.00|0061234567|นำเข้าไว้ก่อนแล้ว"),
                                     u("123456789012345|4|100.00|0060000004|เลขประชาชนเกิน 13 หลัก (คอลัมน์ A) ไม่นำเข้า"),
                                     u("-|5|||"),
                                     u("3200000000001|6|||ไม่มียอดแจ้งหนี้"),
                                     u("3300000000001|7|||ยอดแจ้งหนี้ติดลบ")}));
    EXPECT_EQ(stored(), (QStringList{u("3100100123456|0061234567|ธนาคาร|นายก ไก่|1500.00"),
                                     u("3100100123456|0149999999|ธนาคาร|นายก ไก่|200.00"),
                                     u("|111|ธนาคาร||100.00"),
                                     u("3200000000001|222|ธนาคาร|นายข ไข่ [สำรองภาษี]|0.00"),
                                     u("3300000000001|333|ธนาคาร|นายค ควาย [งดจ่าย]|-500.00"),
                                     u("3400000000001|444|ธนาคาร|นายง งู|50.00")}));

    // A second read under another type, from an Excel 97-2003 sheet.
    const QString second = sheets.path() + u("/second.xls");
    // xlwt counts rows and columns from 0, so these cells are row 1, columns A to C.
    const PythonResult r = runPython(
        u("import sys, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('S')\n"
          "ws.write(0, 0, '3100100123456')\nws.write(0, 1, '0061234567')\nws.write(0, 2, 999)\nwb.save(sys.argv[1])\n"),
        {second});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The type and the amount differ from the stored line, yet the row is refused: ID and account
    // alone make a repeat, also against lines of an earlier read.
    EXPECT_EQ(read(second, u("สหกรณ์"), 1, 1).mid(2),
              QStringList{u("3100100123456|1|999.00|0061234567|นำเข้าไว้ก่อนแล้ว")});
    EXPECT_EQ(rows("TB_SAVING"), 6);

    // The last row below the first reads nothing.
    EXPECT_EQ(read(second, u("สหกรณ์"), 5, 4).size(), 2);
    EXPECT_EQ(rows("TB_SAVING"), 6);
}

TEST_F(DebtListsTest, AReadThatFailsStoresNothing)
{
    person("3100100123456", "ก ไก่", "20000", "0");
    // The rows are built by hand, so this test needs neither a sheet nor Python.
    std::vector<DebtSheetRow> rows{{1, u("3100100123456"), u("001"), Currency::baht(10)},
                                   {2, u("3100100123456"), u("002"), Currency::baht(20)}};
    conn().execute(u("create exception E_TEST_STOP 'stop'"));
    // The trigger lets account 001 in and stops 002, so the failure comes after a successful
    // insert. No line at all afterwards shows that the rows are stored together or not at all.
    conn().execute(u("create trigger T_TEST_STOP for TB_SAVING before insert as begin "
                     "if (new.BID = '002') then exception E_TEST_STOP; end"));
    EXPECT_ANY_THROW(StoreDebtRows(conn(), u("ธนาคาร"), rows));
    // Needs this->, because the local vector hides the fixture's rows().
    EXPECT_EQ(this->rows("TB_SAVING"), 0);
}

// A name that fills its columns, for a person kept for tax certification, and
// a type longer than its column: the line is read, the mark kept, and both
// cuts told in Thai, never in the engine's words.
TEST_F(DebtListsTest, ALongMarkedNameAndALongTypeAreShortenedAndTold)
{
    // A title of 20 characters and a name of 80: the columns' 100 characters,
    // 112 with the mark; "คำ" stands at the 88th and 89th places, where the cut falls.
    const QString title = u("ว่าที่ร้อยตรีหญิงดร.");
    // The mark with its blank takes 12 of the 100 places, leaving 88 for title and name. 20 + 67 =
    // 87 places are filled before "คำ", so a plain cut at 88 would part its two characters.
    const QString name = QString(67, QChar(0x0E01)) + u("คำ") + QString(11, QChar(0x0E01));
    const std::int64_t kept = person("3100100123456", "", "20000", "0", {{"BACKTAX", std::int64_t(1)}});
    conn().execute(u("update TB_SALARY set SUR = ?, NAME = ? where ID = ?"), {title, name, kept});
    person("3200000000001", "ข ไข่", "20000", "0", {{"FSTATUS", std::int64_t(1)}});
    // 48 characters, then "กิ้" of three, then nine more. A plain cut at 50 would keep the letter
    // and its vowel but lose the tone mark.
    const QString type = QString(48, QChar(0x0E02)) + u("กิ้") + QString(9, u'x'); // 60 characters
    std::vector<DebtSheetRow> rows{{1, u("3100100123456"), u("001"), Currency::baht(10)},
                                   {2, u("3200000000001"), u("002"), Currency::baht(20)}};
    const QStringList problems = StoreDebtRows(conn(), type, rows);
    // The letter "กิ้" at the 49th to 51st places goes whole.
    const QString storedType = QString(48, QChar(0x0E02));
    // "คำ" is dropped whole, which leaves 20 + 67 + 12 = 99 characters, one under the column's
    // 100.
    const QString storedName = title + QString(67, QChar(0x0E01)) + u(" [สำรองภาษี]");
    EXPECT_EQ(stored(), (QStringList{u("3100100123456|001|") + storedType + u("|") + storedName + u("|10.00"),
                                     u("3200000000001|002|") + storedType + u("|นายข ไข่ [งดจ่าย]|20.00")}));
    // The shortened type is told once and without a row, although both lines carry it; the
    // shortened name is told for its own row.
    EXPECT_EQ(problems.mid(2),
              (QStringList{u("||||ชื่อรายการ \"") + type + u("\" ยาวเกิน 50 ตัวอักษร เก็บไว้เป็น \"") + storedType + u("\""),
                           u("3100100123456|1|||ชื่อ-นามสกุลยาวเกิน 100 ตัวอักษร (รวมเครื่องหมายสถานะ) "
                             "เก็บชื่อไว้เพียงบางส่วน")}));
}

// The third and fourth arguments of person are income and deductions, so the net pays are 5000, 0,
// -500 and 1000. Each person's net pay is used up in order of account number, and what a line
// cannot get goes to its balance.
TEST_F(DebtListsTest, AllocationServesDebtsInAccountOrder)
{
    person("1000000000001", "ห้าพัน", "5000", "0");
    person("1000000000002", "ศูนย์", "1000", "1000");
    person("1000000000003", "ติดลบ", "1000", "1500");
    person("1000000000004", "พันบาท", "1000", "0");
    // Inserted with account 003 first, so serving by ID would pay this line. By account, 3000 and
    // 2000 use up the 5000 and this line is left with a balance of 1000.
    const std::int64_t a3 = line("1000000000001", "003", "1000");
    const std::int64_t a1 = line("1000000000001", "001", "3000");
    const std::int64_t a2 = line("1000000000001", "002", "2000");
    const std::int64_t zero = line("1000000000002", "001", "500");
    const std::int64_t below = line("1000000000003", "001", "500");
    // A negative line gets nothing and does not add to what is left: the 1000 goes 800 to account
    // 002 and the remaining 200 to account 003, whose balance is 100.
    const std::int64_t negative = line("1000000000004", "001", "-500");
    const std::int64_t d2 = line("1000000000004", "002", "800");
    const std::int64_t d3 = line("1000000000004", "003", "300");
    // An ID that no person has; the 77 already in PAY must stay. The next line, without an ID,
    // keeps its 66 likewise.
    const std::int64_t gone = line("1000000000009", "001", "400", "77");
    const std::int64_t empty = line("", "001", "400", "66");
    allocate();
    const std::pair<std::int64_t, const char *> expected[] = {
        {a1, "3000.00/0.00"},  {a2, "2000.00/0.00"},      {a3, "0.00/1000.00"},   {zero, "0.00/500.00"},
        {below, "0.00/500.00"}, {negative, "0.00/-500.00"}, {d2, "800.00/0.00"},   {d3, "200.00/100.00"},
        {gone, "77.00/0.00"},  {empty, "66.00/0.00"},
    };
    // A balance never written reads as an empty text and counts as 0.00 here.
    for (const auto &[id, split] : expected)
        EXPECT_EQ(at("TB_SAVING", id, "PAY") + u("/") + (at("TB_SAVING", id, "BALANCE").isEmpty()
                                                              ? u("0.00")
                                                              : at("TB_SAVING", id, "BALANCE")),
                  u(split))
            << id;
}

// PAY12 starts with a different amount for the persons who must not be touched, so a stray write
// shows. The sum is taken from PAY and not from the price, and it replaces the old amount instead
// of adding to it.
TEST_F(DebtListsTest, PostingWritesEachListedPersonsSum)
{
    const std::int64_t a = person("1000000000001", "ก", "9000", "0", {{"PAY12", reductiontest::money("999")}});
    const std::int64_t b = person("1000000000002", "ข", "9000", "0", {{"PAY12", reductiontest::money("999")}});
    const std::int64_t untouched = person("1000000000003", "ค", "9000", "0", {{"PAY12", reductiontest::money("55")}});
    // A person without an ID and, further down, a line without an ID: two empty IDs must not count
    // as a match, so the 33 stays.
    const std::int64_t noId = person("", "ง", "9000", "0", {{"PAY12", reductiontest::money("33")}});
    const std::int64_t unread = person("1000000000005", "จ", "9000", "0", {{"PAY12", reductiontest::money("44")}});
    line("1000000000001", "001", "3000", "3000");
    // The price is 2000 but 150 was set to be paid. The person's sum is 3000 + 150 = 3150, and
    // posting leaves the 150 as it is.
    const std::int64_t edited = line("1000000000001", "002", "2000", "150");
    // A listed person whose lines pay nothing gets 0.00 in place of 999, unlike a person with no
    // line, who keeps the old amount.
    line("1000000000002", "001", "500", "0");
    line("", "001", "100", "100");
    // This line has an amount and an ID that matches, but its name field holds the text for a
    // person not found; such a line is not posted.
    line("1000000000005", "001", "300", "300", "ธนาคาร", ": ค้นหาข้อมูลไม่พบ");
    post(12);
    EXPECT_EQ(at("TB_SALARY", a, "PAY12"), u("3150.00"));
    EXPECT_EQ(at("TB_SALARY", b, "PAY12"), u("0.00"));
    EXPECT_EQ(at("TB_SALARY", untouched, "PAY12"), u("55.00"));
    EXPECT_EQ(at("TB_SALARY", noId, "PAY12"), u("33.00"));
    EXPECT_EQ(at("TB_SALARY", unread, "PAY12"), u("44.00"));
    EXPECT_EQ(at("TB_SAVING", edited, "PAY"), u("150.00"));
    // 6 and 34 are the first and last expense columns; 5 and 35 lie just outside.
    EXPECT_THROW(post(5), std::out_of_range);
    EXPECT_THROW(post(35), std::out_of_range);
}

TEST_F(DebtListsTest, APostingThatFailsOnTheSecondPersonChangesNothing)
{
    const std::int64_t a = person("1000000000001", "ก", "9000", "0", {{"PAY12", reductiontest::money("11")}});
    const std::int64_t b = person("1000000000002", "ข", "9000", "0", {{"PAY12", reductiontest::money("22")}});
    line("1000000000001", "001", "3000", "3000");
    line("1000000000002", "001", "500", "500");
    conn().execute(u("create exception E_DEBT_TEST 'refused'"));
    // The trigger refuses the second person's row alone. The first person's update is allowed, so
    // finding 11.00 there afterwards shows that the posting was undone as a whole.
    conn().execute(u("create trigger T_DEBT_TEST for TB_SALARY before update as begin "
                     "if (new.PID = '1000000000002') then exception E_DEBT_TEST; end"));
    EXPECT_ANY_THROW(post(12));
    EXPECT_EQ(at("TB_SALARY", a, "PAY12"), u("11.00"));
    EXPECT_EQ(at("TB_SALARY", b, "PAY12"), u("22.00"));
}

TEST_F(DebtListsTest, ClearingStartsTheNumberingAgain)
{
    line("1", "001", "1");
    line("2", "001", "1");
    ClearDebts(conn());
    EXPECT_EQ(rows("TB_SAVING"), 0);
    // line returns the ID of the new row; 1 after two earlier lines means the numbering was set
    // back, which deleting the rows would not do by itself.
    EXPECT_EQ(line("3", "001", "1"), 1);
}

TEST(DebtColumnTest, ItemsAndTheirColumns)
{
    // The captions are a global array and keep these texts after the test.
    for (int n = 1; n <= 34; ++n)
        ExpenseCaptions[n] = u("ช่อง") + QString::number(n);
    const QStringList items = DebtColumnItems();
    // Columns 6 to 34 are offered: 34 - 6 + 1 = 29 items, though captions 1 to 5 are filled as
    // well.
    ASSERT_EQ(items.size(), 29);
    EXPECT_EQ(items.first(), u("6. ช่อง6"));
    EXPECT_EQ(items.last(), u("34. ช่อง34"));
    // The column is found again from the item's text, so the leading number has to stay in it; an
    // empty text, with nothing chosen, gives 0, which is no expense column.
    EXPECT_EQ(DebtColumnOfItem(u("12. ช่อง12")), 12);
    EXPECT_EQ(DebtColumnOfItem(QString()), 0);
}

} // namespace
