// The column import's pairing, its run on a real database from workbooks written
// by openpyxl and xlwt, and the citizen-ID check.

#include "dataexchange/ColumnImportPairs.h"
#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "dataexchange/TextImport.h"
#include "foundation/ConvertError.h"
#include "deductions/ConsolidatedRows.h"
#include "foundation/Globals.h"
#include "foundation/db/Connection.h"
#include "payrecords/PersonLists.h"

#include "ColumnImportTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <unistd.h>

using namespace exchangetest;

namespace {

// Checks the column import from the pairing of items with columns to what a run leaves in the
// database. The pairing tests call plain functions without a database. The others create persons,
// hand a workbook, a split text file or a made-up reader to RunColumnImport, then compare columns,
// listed lines or dumps of whole tables. Builder functions put together the long Thai lines
// expected for amounts cut at their thousands commas. The last tests break a run halfway, by a
// database exception or by killing a child process, and require the tables as they were, before
// the citizen-ID check is tried both ways.
struct PairingCase
{
    // The item as the list shows it, with its code in the brackets at the end; a heading has no
    // code.
    const char *item;
    int source;       // EList position
    int textColumns;  // −1 on the Excel page
    // Empty when the pairing is accepted.
    const char *refusal;
    // True for the items paid back by month, which need a month before they can be paired.
    bool month;
};

TEST(ColumnImportPairing, RefusesAndAcceptsAsTheListsSay)
{
    // Source positions count from 0, so with 5 text columns position 4 is the last accepted and
    // 25, column Z, is beyond them. With −1 there is no such bound and even 199 passes.
    const PairingCase cases[] = {
        {"", 3, -1, "ยังไม่ได้เลือกข้อมูล", false},
        {"ชื่อ นามสกุล  (T2)", -1, -1, "ยังไม่ได้เลือกข้อมูล", false},
        {"  *** ข้อมูลอื่น ***", 0, -1, "เป็นหัวข้อรายการไม่สามารถถ่ายโอนข้อมูลได้", false},
        {"รายจ่าย \"กบข.\"  (P2)", 0, -1,
         "ช่องรายการที่เลือกเป็นช่องที่มาจากการคำนวณ กรุณานำอัตราเข้าในช่อง \"อัตราสะสม กบข./กสจ. (T9)\" แทน", false},
        {"ชื่อ นามสกุล  (T2)", 25, 5, "\"คอลัมน์ Z\" เกินขอบเขตข้อมูล กรุณาตรวจสอบและเลือกคอลัมน์ใหม่", false},
        {"ชื่อ นามสกุล  (T2)", 4, 5, "", false},
        {"ชื่อ นามสกุล  (T2)", 25, -1, "", false},
        {"ชื่อ นามสกุล  (T2)", 199, -1, "", false},
        {"เงินเดือนย้อนหลัง  (T10)", 5, -1, "", true},
        {"เงินจ่ายควบย้อนหลัง  (T14)", 5, -1, "", true},
    };
    for (const PairingCase &c : cases) {
        const PairingCheck check = CheckImportPairing(u(c.item), c.source, c.textColumns);
        EXPECT_EQ(check.refusal, u(c.refusal)) << c.item << " " << c.source;
        EXPECT_EQ(check.needsMonth, c.month) << c.item;
    }
    EXPECT_TRUE(CheckImportPairing(u("คำนำหน้าชื่อ  (T1)"), 0, -1).warning.startsWith(u("ช่องคำนำหน้า")));
    // A warning comes apart from a refusal. The caption is taken from ExpenseCaptions, the same
    // global the message has to follow, not from fixed words.
    EXPECT_EQ(CheckImportPairing(u("รายจ่าย \"ชพค.\"  (P3)"), 0, -1).warning,
              u("ช่อง ชพค., ชพส. และ ") + ExpenseCaptions[5] + u(" จะใช้นำเข้าข้อมูลเป็นจำนวนใบ โปรดระมัดระวัง"));
}

TEST(ColumnImportPairing, PairTextsKeysAndDuplicates)
{
    const QString t10 = u("เงินเดือนย้อนหลัง  (T10)");
    QStringList pairs{ImportPairText(t10, QStringLiteral("04"), 6)};
    EXPECT_TRUE(pairs[0].endsWith(u("(T10) [04] <= คอลัมน์ F:6")));
    // The month belongs to the key: T10 for month 05 is free while T10 for 04 is taken, and is
    // refused once its own pair has been added.
    EXPECT_TRUE(DuplicatePairRefusal(pairs, ImportNewPairKey(QStringLiteral("T10"), QStringLiteral("05"))).isEmpty());
    pairs << ImportPairText(t10, QStringLiteral("05"), 6);
    EXPECT_FALSE(DuplicatePairRefusal(pairs, ImportNewPairKey(QStringLiteral("T10"), QStringLiteral("05"))).isEmpty());

    const QString p6 = u("รายจ่าย \"สหกรณ์\"  (P6)");
    pairs << ImportPairText(p6, QString(), 27);
    EXPECT_EQ(DuplicatePairRefusal(pairs, QStringLiteral("P6")),
              u("ได้เพิ่มคอลัมน์ \"รายจ่าย \"สหกรณ์\"  (P6) \" ไว้ก่อนแล้ว ไม่สามารถเพิ่มได้อีก"));
    // Codes are compared whole, so the P6 already paired does not block P16.
    EXPECT_TRUE(DuplicatePairRefusal(pairs, QStringLiteral("P16")).isEmpty());

    // The pair's text is all that is kept of it, so reading it back must give the code, month and
    // column that went in.
    const ImportPair parsed = ParseImportPair(pairs[1]);
    EXPECT_EQ(parsed.code, QStringLiteral("T10"));
    EXPECT_EQ(parsed.month, QStringLiteral("05"));
    EXPECT_EQ(parsed.sourceColumn, 6);
    // Column 27 has a two-letter name, AA, and its number must still come back whole.
    EXPECT_EQ(ParseImportPair(pairs[2]).sourceColumn, 27);
    // GR is the 200th column (7 × 26 + 18), which agrees with position 199 being accepted above.
    EXPECT_EQ(ImportSourceItems().last(), u("คอลัมน์ GR"));
}

TEST(ColumnImportPairing, ModesListTheirItems)
{
    EXPECT_EQ(ColumnImportItems(0).first(), u("*** ข้อมูลอื่น ***"));
    EXPECT_EQ(ColumnImportItems(0).size(), 31);
    const QStringList full = ColumnImportItems(1);
    EXPECT_EQ(full.first(), u("*** รายการรับ ***"));
    EXPECT_EQ(ImportItemCode(full[1]), QStringLiteral("T5"));
    // 108 entries in all. The sum is kept in parts so that a change in one section of the list can
    // be found.
    EXPECT_EQ(full.size(), 31 + 1 + 11 + 1 + 34 + 1 + 29);
    for (const QString &item : full) {
        // P2 is left out because it is a calculated item that CheckImportPairing refuses. Any
        // other item on the list must lead to a target, or an officer could pair something the run
        // cannot write.
        if (!IsImportHeading(item) && ImportItemCode(item) != u"P2") {
            EXPECT_TRUE(ImportTargetOf(ImportItemCode(item))) << item.toStdString();
        }
    }
}


TEST_F(ColumnImportRunTest, CleansIdsAndValues)
{
    // Has PAY6 but no PAY7, so adding is tried both on an amount and on a null.
    const auto a = person(QStringLiteral("3100500123456"), u("ก"), {{QStringLiteral("PAY6"), Currency::baht(100)}});
    // Stored with dashes. Its digits are 12345678901, which the sheet writes with a blank in the
    // middle.
    const auto b = person(QStringLiteral("1-23-45678901"), u("ข"), {{QStringLiteral("PAY3"), std::int64_t(2)}});
    // The ID is thirteen ones, the beginning of the 15-character ID in the sheet's last row.
    const auto c = person(QStringLiteral("1111111111111"), u("ค"),
                          {{QStringLiteral("PAY7"), Currency::baht(9)}, {QStringLiteral("PAY8"), Currency::baht(4)}});
    TExcel &excel = sheet({
        {2, 1, u("3-1005-00123-45-6 ")}, {2, 2, u("50")},  {2, 3, u("1,250.50")}, {2, 4, u("-")},
        {3, 1, u("1234 5678901")},   {3, 2, u("abc")}, {3, 4, 3.0},
        {4, 1, u("111111111111199")},    {4, 2, u("-")},   {4, 5, u("0")},
    });
    const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P6", 2}, {"P7", 3}, {"P3", 4}, {"P8", 5}}),
                                                 source(excel, 2, 4), options(false, true));
    // Adding gives 100 + 50. The "-" in this row's P3 cell neither stops the row nor gets it
    // listed.
    EXPECT_EQ(at(QStringLiteral("PAY6"), a), QStringLiteral("150.00"));
    // The column was null, and adding to it gives the imported amount itself.
    EXPECT_EQ(at(QStringLiteral("PAY7"), a), QStringLiteral("1250.50"));
    // A stored PID with dashes is found by its digits; "abc" is no amount: the
    // row is listed and writes nothing, the whole units of its other cell included.
    EXPECT_EQ(at(QStringLiteral("PAY6"), b), QString());
    // Had the readable cell been written on its own, 2 + 3 would have made 5 here.
    EXPECT_EQ(at(QStringLiteral("PAY3"), b), QStringLiteral("2"));
    // 15 characters are nobody's ID, not the ID of whoever holds the first 13:
    // the row is listed and c keeps PAY8.
    EXPECT_EQ(at(QStringLiteral("PAY7"), c), QStringLiteral("9.00"));
    EXPECT_EQ(at(QStringLiteral("PAY8"), c), QStringLiteral("4.00"));
    // The lines show the cleaned ID, 12345678901, without the blank the sheet has in it.
    EXPECT_EQ(r.lines.mid(2), (QStringList{u("3|12345678901| คอลัมน์ B มีข้อความ \"abc\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
                                           u("4|111111111111199| เลขประชาชนเกิน 13 หลัก (คอลัมน์ A)")}));
    // Of the three rows read, the two listed ones do not count.
    EXPECT_EQ(r.written, 1);
    EXPECT_FALSE(r.taxRelated);
}

TEST_F(ColumnImportRunTest, TextsBankCodesAndTheReasons)
{
    const auto a = person(QStringLiteral("3100500123456"), u("เดิม"));
    const auto kept = person(QStringLiteral("2222222222222"), u("สำรอง"), {{QStringLiteral("BACKTAX"), std::int64_t(1)}});
    person(QStringLiteral("3333333333333"), u("งด"), {{QStringLiteral("FSTATUS"), std::int64_t(1)}});
    // Ninety plain consonants, with no vowel or tone mark to move the cut, so exactly 80 remain.
    const QString longName = QString(90, QChar(0x0E01));
    // Each row after the first has its own reason for not being written: reserved, suspended,
    // unknown, nothing in the paired cells, and a telephone text that is too long.
    TExcel &excel = sheet({
        {1, 1, u("3100500123456")}, {1, 2, longName}, {1, 3, u("006")}, {1, 4, u("1234567890123456789012")},
        {2, 1, u("2222222222222")}, {2, 2, u("ใหม่")},
        {3, 1, u("3333333333333")}, {3, 2, u("ใหม่")},
        {4, 1, u("9999999999999")}, {4, 2, u("ใหม่")},
        {5, 1, u("3100500123456")},
        {6, 1, u("3100500123456")}, {6, 5, QString(25, u'0')},
    });
    const auto ps = pairs({{"T2", 2}, {"T27", 3}, {"T8", 4}, {"T28", 5}});
    // The last option is false, so a person marked in BACKTAX is passed over and listed.
    ColumnImportResult r = RunColumnImport(conn(), ps, source(excel, 1, 6), options(false, false, false));
    EXPECT_EQ(at(QStringLiteral("NAME"), a), longName.left(80));
    // The sheet gives the bare code, and what is stored is the bank list's entry beginning with
    // it.
    EXPECT_TRUE(at(QStringLiteral("BANKCODE"), a).startsWith(u("006 - ")));
    EXPECT_EQ(at(QStringLiteral("BID"), a), u("12345678901234567890")); // the column's own 20
    EXPECT_EQ(at(QStringLiteral("NAME"), kept), u("สำรอง"));
    // Row 6 shows that not every text is cut. The name and the account number are shortened to
    // fit, but 25 characters for TELPHONE get the row listed.
    EXPECT_EQ(r.lines.mid(2), (QStringList{u("2|2222222222222| ถูกสำรองภาษีไว้"), u("3|3333333333333| สถานะการจ่าย งดจ่าย"),
                                           u("4|9999999999999| ค้นหาไม่พบ"), u("5|3100500123456| ไม่มีเงินนำเข้า"),
                                           u("6|3100500123456| ข้อมูลยาวเกินขนาดช่อง TELPHONE")}));
    // The same row again, with reserved persons now imported: the mark alone held it back.
    r = RunColumnImport(conn(), ps, source(excel, 2, 2), options());
    EXPECT_EQ(at(QStringLiteral("NAME"), kept), u("ใหม่"));
}

TEST_F(ColumnImportRunTest, ZeroingClearsEachColumnOnceAndTheConsolidatedRows)
{
    // The amounts to be cleared include T_106 and P_106, which go with PAY6, so zeroing P6 has to
    // reach all three.
    const auto a = person(QStringLiteral("3100500123456"), u("ก"),
                          {{QStringLiteral("PAY10"), Currency::baht(5)}, {QStringLiteral("PAY1"), Currency::baht(7)},
                           {QStringLiteral("PAY6"), Currency::baht(8)}, {QStringLiteral("T_106"), Currency::baht(8)},
                           {QStringLiteral("P_106"), Currency::baht(1)}});
    // Not in the sheet, to show that zeroing is for everybody and not just for the persons the
    // file names.
    const auto b = person(QStringLiteral("4444444444444"), u("ข"), {{QStringLiteral("PAY10"), Currency::baht(3)}});
    const auto gid = std::get<std::int64_t>(
        conn().scalar(QStringLiteral("insert into TB_GROUPTB (FILENAME) values ('x.xls') returning ID")));
    // One consolidated row for item 6, which is paired, and one for item 7, which is not. The
    // zeroing may take just the first.
    conn().execute(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID) values (?, ?, 6)"), {a, gid});
    conn().execute(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID) values (?, ?, 7)"), {a, gid});
    TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 2, u("20")}});
    // Three of the items read column 3, which is empty in the sheet, so those columns show the
    // zeroing alone.
    const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P10", 2}, {"P1", 3}, {"P6", 3}, {"D6", 3}}),
                                                 source(excel, 1, 1), options(true));
    EXPECT_EQ(at(QStringLiteral("PAY10"), a), QStringLiteral("20.00"));
    EXPECT_EQ(at(QStringLiteral("PAY10"), b), QStringLiteral("0.00"));
    EXPECT_EQ(at(QStringLiteral("PAY1"), a), QStringLiteral("0.00"));
    // Two columns joined without a separator: "0.00" and "0.00" give "0.000.00".
    EXPECT_EQ(at(QStringLiteral("T_106"), a) + at(QStringLiteral("P_106"), a), QStringLiteral("0.000.00"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TB_SUMARYTB where PAYID = 6")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TB_SUMARYTB where PAYID = 7")), 1);
    EXPECT_TRUE(r.taxRelated);

    // An empty range writes nothing, lists nothing.
    const ColumnImportResult empty = RunColumnImport(conn(), pairs({{"P10", 2}}), source(excel, 5, 4), options());
    // The two lines that open the list are there even for a range without rows. This is why the
    // other tests compare from the third line on.
    EXPECT_EQ(empty.lines.size(), 2);
    EXPECT_EQ(at(QStringLiteral("PAY10"), a), QStringLiteral("20.00"));
}


// The line of an amount the file wrote with unquoted thousands commas, in
// columns B and C (or those given), shown as the file shows it and advised
// whole; a negative amount, which the run refuses however it is written, is
// advised no form.
QString splitLineAdvised(int line, const char *id, const char *amount, const QString &advice,
                         const char *columns = "B ถึง C")
{
    // The line number stands twice, first as the list's own column and again within the sentence.
    return QString::number(line) + u'|' + u(id) + u("| บรรทัดที่ ") + QString::number(line) + u(" ของแฟ้ม จำนวนเงิน ")
           + u(amount) + u(" ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ ") + u(columns)
           + u(" ไม่นำเข้า ") + advice;
}

// Takes the amount as the file shows it and, where its sign is written in an unusual way, the
// normal form in whole. For "1,234.50-" the whole is "-1,234.50", and without a whole the amount
// serves for both.
QString splitLine(int line, const char *id, const char *amount, const char *whole = nullptr,
                  const char *columns = "B ถึง C")
{
    // The form advised without commas: "1,234.50" becomes "1234.50".
    QString plain = u(whole ? whole : amount);
    plain.remove(u',');
    // Only a leading minus or bracket is recognised here, so an amount with its minus behind must
    // come with a whole that has it in front.
    const QString advice = plain.startsWith(u'-') || plain.startsWith(u'(')
                               ? u("(จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด)")
                               : u("(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"") + u(whole ? whole : amount)
                                     + u("\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น ") + plain + u')';
    return splitLineAdvised(line, id, amount, advice, columns);
}

// How the reason of a line read two ways tells the file's lines apart: none
// named, a line of another count of fields, a line of numbers of another shape.
enum class Apart { None, Counts, Shapes };

// The line whose fields read as numbers of their own as well as one amount
// cut at its thousands commas: both readings, the line of the file that
// leaves it so (if any), no amount advised (none at all for a negative one),
// and what a spreadsheet does to write the file one way.
QString twoWaysLine(int line, const char *id, const char *own, const char *columns = "B ถึง C",
                    const char *because = nullptr, Apart apart = Apart::Counts, bool negative = false)
{
    // Indexed by the value of Apart, so the texts must stay in the order of the enum: None,
    // Counts, Shapes.
    const char *const aparts[] = {"", "ให้ทุกบรรทัดมีช่องข้อมูลเท่ากัน (ช่องที่ไม่มีเงินให้เขียน 0) หรือ",
                                  "ให้เขียนตัวเลขแบบเดียวกันทั้งคอลัมน์ (เช่น มีทศนิยม 2 ตำแหน่งทุกบรรทัด) หรือ"};
    // Without a because the text for None is used whatever apart says. That is why the callers
    // giving no reason can leave apart at its default of Counts.
    return QString::number(line) + u'|' + u(id) + u("| บรรทัดที่ ") + QString::number(line) + u(" ของแฟ้ม อ่านได้สองแบบ คือ ")
           + u(own) + u(" หรือจำนวนเงินเดียวที่เครื่องหมายคั่นหลักพันแยกเป็นคอลัมน์ ") + u(columns) + u(" ไม่นำเข้า")
           + (because ? u(" เพราะ") + u(because) : QString()) + u(" (ถ้าเป็นคนละคอลัมน์ ")
           + u(aparts[because ? static_cast<int>(apart) : 0])
           + u("ให้เขียนแต่ละค่าในเครื่องหมายคำพูด หรือคั่นคอลัมน์ด้วยเครื่องหมายอื่น เช่น ; ส่วนถ้าเป็นจำนวนเงินเดียว ")
           + (negative ? u("จำนวนเงินนี้ติดลบ ซึ่งนำเข้าไม่ได้ไม่ว่าจะเขียนแบบใด")
                       : u("ให้เขียนในเครื่องหมายคำพูด หรือไม่ใส่เครื่องหมายคั่นหลักพัน"))
           + u(") (ถ้าแฟ้มนี้บันทึกจากโปรแกรมตารางคำนวณ ให้จัดรูปแบบเซลล์จำนวนเงินเป็นทศนิยม 2 ตำแหน่ง "
               "หรือบันทึกเป็นแฟ้มข้อความแบบคั่นด้วยแท็บ แล้วเปิดแฟ้มใหม่)");
}

// A text file run into P12 from one column: each person's PAY12 after the
// run, and the lines listed.
struct TextFileCase
{
    const char *name;
    QStringList lines;
    int column; // paired to P12
    // One amount for each person, in the order of the IDs, with "9.00" for those who must stay
    // untouched.
    QStringList pay12;
    // Empty when the whole file is written without remark.
    QStringList listed;
};

// Runs a table of text files against one set of persons. personsWithPay12 creates them once, then
// runTextFiles takes each file through SplitTextLines and RunColumnImport and compares every
// person's PAY12 and the listed lines.
class TextFileRunTest : public ColumnImportRunTest
{
protected:
    // One person per ID, each with PAY12 9.00.
    template <std::size_t N>
    std::vector<std::int64_t> personsWithPay12(const char *const (&ids)[N])
    {
        std::vector<std::int64_t> persons;
        // A starting amount that no file contains, so 9.00 afterwards means nothing was written.
        for (const char *id : ids)
            persons.push_back(person(u(id), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}}));
        return persons;
    }

    // Each file run on PAY12 back at 9.00 for everybody.  No line read two
    // ways advises an amount, which the line may not hold whole.
    template <std::size_t N, std::size_t M>
    void runTextFiles(const std::vector<std::int64_t> &persons, const char *const (&ids)[N],
                      const TextFileCase (&cases)[M])
    {
        for (const TextFileCase &c : cases) {
            SCOPED_TRACE(c.name);
            // Puts back what the previous file wrote, so the order of the cases does not matter.
            conn().execute(QStringLiteral("update TB_SALARY set PAY12 = 9"));
            // No layout is given, so the splitter has just the lines themselves to judge by. The
            // grid's row 1 is the file's first line, hence gridSource starts at 1.
            const TextGrid grid = SplitTextLines(c.lines, u',', ImportLayouts(), 0);
            const ColumnImportResult r =
                RunColumnImport(conn(), pairs({{"P12", c.column}}), gridSource(grid, 1), options());
            // Compares the whole list in order, so an unexpected extra line fails as well as a
            // missing one.
            EXPECT_EQ(r.lines.mid(2), c.listed);
            for (std::size_t i = 0; i < persons.size(); ++i)
                EXPECT_EQ(at(QStringLiteral("PAY12"), persons[i]), c.pay12[static_cast<qsizetype>(i)]) << ids[i];
            // The quoted example is the form in which an amount is advised. A line read two ways
            // must not contain it, because the amount suggested could be wrong.
            for (const QString &line : r.lines.mid(2))
                EXPECT_FALSE(line.contains(u("อ่านได้สองแบบ")) && line.contains(u("เช่น \""))) << line.toStdString();
        }
    }
};

// A text file's amounts with thousands commas: quoted, the amount; unquoted,
// the amount is cut into fields and its line is listed, never 21.00.  With
// zeroing first the person not written keeps his amount, and his line says so
// first.
TEST_F(ColumnImportRunTest, TextLinesReadQuotedAmountsAndListSplitAmounts)
{
    const auto a = person(QStringLiteral("3100110000004"), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(5)}});
    const auto b = person(QStringLiteral("1100000000022"), u("ข"), {{QStringLiteral("PAY12"), Currency::baht(6)}});
    const auto c = person(QStringLiteral("1100000000033"), u("ค"), {{QStringLiteral("PAY12"), Currency::baht(7)}});
    // The second line has no quotes and falls into four fields: the ID, 21, 474 and 836.48. The
    // fourth is the same amount in quotes and stays whole.
    const QStringList lines{u("3100110000004,\"21,474,836.47\""), u("1100000000022,21,474,836.48"),
                            u("1100000000033,\"1,250.50\""), u("1100000000022,\"21,474,836.48\"")};
    // Both passes expect the same amounts. With zeroing on, b must keep 6.00 though his line
    // writes nothing, as it could not be read.
    for (const bool zero : {false, true}) {
        SCOPED_TRACE(zero ? "zeroing first" : "replacing");
        conn().execute(QStringLiteral("update TB_SALARY set PAY12 = 6 where ID = ?"), {b});
        // The last line, quoted, would write b: the run stops at the third.
        const TextGrid grid = SplitTextLines(lines, u',', ImportLayouts(), 0);
        ColumnImportSource s = gridSource(grid, 1);
        s.lastRow = 3;
        const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P12", 2}}), s, options(zero));
        // No written amount beyond what a pay row holds: the groups that
        // carry it there are fields of their own.
        QString told = twoWaysLine(2, "1100000000022", "21 ในคอลัมน์ B และ 474 ในคอลัมน์ C", "B ถึง C",
                                   "ไม่มีบรรทัดอื่นที่มี 4 ช่องข้อมูลเท่าบรรทัดนี้", Apart::None);
        if (zero)
            told.replace(u("| บรรทัดที่"), u("| ช่อง PAY12 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\" — บรรทัดที่"));
        EXPECT_EQ(r.lines.mid(2), QStringList{told});
        // The largest amount a pay row takes goes through when it is quoted.
        EXPECT_EQ(at(QStringLiteral("PAY12"), a), u("21474836.47"));
        // Taking the first field for the amount would have left 21.00 here.
        EXPECT_EQ(at(QStringLiteral("PAY12"), b), u("6.00"));
        EXPECT_EQ(at(QStringLiteral("PAY12"), c), u("1250.50"));
    }

    // The quoted amount a satang beyond the limit is refused as a sheet's is.
    const TextGrid grid = SplitTextLines(lines, u',', ImportLayouts(), 0);
    const QStringList before = rows(QStringLiteral("select ID, PAY12 from TB_SALARY order by ID"));
    try {
        RunColumnImport(conn(), pairs({{"P12", 2}}), gridSource(grid, 1), options());
        ADD_FAILURE() << "imported";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("บรรทัดที่ 4 คอลัมน์ B: จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) "
                                 "ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    }
    EXPECT_EQ(rows(QStringLiteral("select ID, PAY12 from TB_SALARY order by ID")), before);
}

// Files with all, most and half of their amounts written with unquoted
// thousands commas, whichever column the officer paired: nothing is written
// but what the file shows, and every such line is listed, however many lines
// share its field count.  An amount cut after the columns read harms nothing.
TEST_F(TextFileRunTest, NoTextLineWritesPartOfAnAmountCutAtItsThousandsCommas)
{
    const char *const ids[] = {"3100110000001", "3100110000002", "3100110000003", "3100110000004"};
    const std::vector<std::int64_t> persons = personsWithPay12(ids);
    const QString kept = u("9.00");
    // What decides is whether another line shows the real number of columns. When all lines have
    // three fields, "1,234.50" could be 1 and 234.50, and is told as two readings. One line such
    // as "500.00" with two fields settles it, and the others are told as one cut amount.
    const TextFileCase cases[] = {
        {"all",
         {u("3100110000001,1,234.50"), u("3100110000002,2,345.00"), u("3100110000003,3,100.00"),
          u("3100110000004,-4,000.25")},
         2,
         {kept, kept, kept, kept},
         {twoWaysLine(1, ids[0], "1 ในคอลัมน์ B และ 234.50 ในคอลัมน์ C"),
          twoWaysLine(2, ids[1], "2 ในคอลัมน์ B และ 345.00 ในคอลัมน์ C"),
          twoWaysLine(3, ids[2], "3 ในคอลัมน์ B และ 100.00 ในคอลัมน์ C"),
          twoWaysLine(4, ids[3], "-4 ในคอลัมน์ B และ 000.25 ในคอลัมน์ C", "B ถึง C", nullptr, Apart::None, true)}},
        {"all, the column after",
         {u("3100110000001,1,234.50"), u("3100110000002,2,345.00"), u("3100110000003,3,100.00"),
          u("3100110000004,4,000.25")},
         3,
         {kept, kept, kept, kept},
         {twoWaysLine(1, ids[0], "1 ในคอลัมน์ B และ 234.50 ในคอลัมน์ C"),
          twoWaysLine(2, ids[1], "2 ในคอลัมน์ B และ 345.00 ในคอลัมน์ C"),
          twoWaysLine(3, ids[2], "3 ในคอลัมน์ B และ 100.00 ในคอลัมน์ C"),
          twoWaysLine(4, ids[3], "4 ในคอลัมน์ B และ 000.25 ในคอลัมน์ C")}},
        {"most",
         {u("3100110000001,1,234.50"), u("3100110000002,2,345.00"), u("3100110000003,3,100.00"),
          u("3100110000004,500.00")},
         2,
         {kept, kept, kept, u("500.00")},
         {splitLine(1, ids[0], "1,234.50"), splitLine(2, ids[1], "2,345.00"), splitLine(3, ids[2], "3,100.00")}},
        // The one line of fewer fields does not reach column C: it shows no cut.
        {"most, the column after",
         {u("3100110000001,1,234.50"), u("3100110000002,2,345.00"), u("3100110000003,3,100.00"),
          u("3100110000004,500.00")},
         3,
         {kept, kept, kept, kept},
         {twoWaysLine(1, ids[0], "1 ในคอลัมน์ B และ 234.50 ในคอลัมน์ C", "B ถึง C",
                      "ไม่มีบรรทัดอื่นที่มี 3 ช่องข้อมูลเท่าบรรทัดนี้", Apart::None),
          twoWaysLine(2, ids[1], "2 ในคอลัมน์ B และ 345.00 ในคอลัมน์ C", "B ถึง C",
                      "ไม่มีบรรทัดอื่นที่มี 3 ช่องข้อมูลเท่าบรรทัดนี้", Apart::None),
          twoWaysLine(3, ids[2], "3 ในคอลัมน์ B และ 100.00 ในคอลัมน์ C", "B ถึง C",
                      "ไม่มีบรรทัดอื่นที่มี 3 ช่องข้อมูลเท่าบรรทัดนี้", Apart::None),
          u("4|3100110000004| บรรทัดที่ 4 ของแฟ้มมี 2 ช่องข้อมูล ไม่ถึงคอลัมน์ C ที่ต้องอ่าน ไม่นำเข้า")}},
        {"half",
         {u("3100110000001,250.75"), u("3100110000002,2,345.00"), u("3100110000003,\"3,100.00\""),
          u("3100110000004,4,000")},
         2,
         {u("250.75"), kept, u("3100.00"), kept},
         {splitLine(2, ids[1], "2,345.00"), splitLine(4, ids[3], "4,000")}},
        {"half, cut after the column read",
         {u("3100110000001,250.75,1,234.50"), u("3100110000002,300.00,2,345.00"), u("3100110000003,400.00,310.00"),
          u("3100110000004,500.00,400.00")},
         2,
         {u("250.75"), u("300.00"), u("400.00"), u("500.00")},
         {}},
    };
    // Every case uses the same four persons, so pay12 needs four entries in each.
    runTextFiles(persons, ids, cases);
}

// Text files without a layout in the shapes officers send, each person's P12
// from column B (C where a short number stands beside the amount): the whole
// amount is written or the line listed, never a part of it.  A line of a
// short head is read two ways when the lines of as many fields without a
// possible cut hold no numbers of its parts' shapes in the same columns (a
// line of them holding another is named) and no other line holds fewer
// fields; it is then told with both readings and no amount advised.
TEST_F(TextFileRunTest, TextFilesOfEveryShapeWriteTheWholeAmountOrListTheLine)
{
    const char *const ids[] = {"3100110000001", "3100110000002", "3100110000003", "3100110000004", "3100110000005"};
    const std::vector<std::int64_t> persons = personsWithPay12(ids);
    const QString kept = u("9.00");
    // Puts the first ID before the first text, the second before the second, and so on. Each text
    // brings its own leading comma. A file may have fewer lines than the five persons, who then
    // stay at 9.00, but not more, as the IDs would run out.
    const auto file = [&](std::initializer_list<const char *> amounts) {
        QStringList lines;
        int i = 0;
        for (const char *amount : amounts)
            lines << u(ids[i++]) + u(amount);
        return lines;
    };
    // In the quoted case the third line has a blank before its quotation mark. It is split like an
    // unquoted amount, while the four lines with the quote directly after the comma are written.
    // In the last two cases the pair reads column C, so "3,150.00" may mean 3 and 150.00, and is
    // written as 150.00 only when the quoted line has the same shape.
    const TextFileCase cases[] = {
        {"decimal thousands, one line plain",
         file({",1,234.50", ",-12,345,678.05", ",3,100.00", ",4,000.25", ",500.00"}),
         2,
         {kept, kept, kept, kept, u("500.00")},
         {splitLine(1, ids[0], "1,234.50"), splitLine(2, ids[1], "-12,345,678.05", nullptr, "B ถึง D"),
          splitLine(3, ids[2], "3,100.00"), splitLine(4, ids[3], "4,000.25")}},
        {"whole thousands, one line plain",
         file({",1,000", ",25,000", ",2,500", ",100,000", ",500"}),
         2,
         {kept, kept, kept, kept, u("500.00")},
         {splitLine(1, ids[0], "1,000"), splitLine(2, ids[1], "25,000"), splitLine(3, ids[2], "2,500"),
          splitLine(4, ids[3], "100,000")}},
        {"whole thousands, every line alike",
         file({",25,000", ",2,500"}),
         2,
         {kept, kept, kept, kept, kept},
         {twoWaysLine(1, ids[0], "25 ในคอลัมน์ B และ 000 ในคอลัมน์ C"),
          twoWaysLine(2, ids[1], "2 ในคอลัมน์ B และ 500 ในคอลัมน์ C")}},
        {"mixed thousands at the same field count",
         file({",1,234.50", ",25,000", ",3,100.00", ",2,500"}),
         2,
         {kept, kept, kept, kept, kept},
         {twoWaysLine(1, ids[0], "1 ในคอลัมน์ B และ 234.50 ในคอลัมน์ C"),
          twoWaysLine(2, ids[1], "25 ในคอลัมน์ B และ 000 ในคอลัมน์ C"),
          twoWaysLine(3, ids[2], "3 ในคอลัมน์ B และ 100.00 ในคอลัมน์ C"),
          twoWaysLine(4, ids[3], "2 ในคอลัมน์ B และ 500 ในคอลัมน์ C")}},
        {"mixed thousands and a plain amount",
         file({",1,234.50", ",25,000", ",3,100.00", ",2,500", ",750.25"}),
         2,
         {kept, kept, kept, kept, u("750.25")},
         {splitLine(1, ids[0], "1,234.50"), splitLine(2, ids[1], "25,000"), splitLine(3, ids[2], "3,100.00"),
          splitLine(4, ids[3], "2,500")}},
        {"a blank after the separator",
         file({", 1,234.50", ", 250.00", ", 3,100.00", ",\"4,000.00\"", ", 2,500"}),
         2,
         {kept, u("250.00"), kept, u("4000.00"), kept},
         {splitLine(1, ids[0], "1,234.50"), splitLine(3, ids[2], "3,100.00"), splitLine(5, ids[4], "2,500")}},
        {"a sign before or after",
         file({",1,234.50-", ",-2,345.00", ",(3,100.00)", ",- 4,000", ",150.00"}),
         2,
         {kept, kept, kept, kept, u("150.00")},
         {splitLine(1, ids[0], "1,234.50-", "-1,234.50"), splitLine(2, ids[1], "-2,345.00"),
          splitLine(3, ids[2], "(3,100.00)", "-3,100.00"), splitLine(4, ids[3], "- 4,000", "-4,000")}},
        {"quoted",
         file({",\"1,234.50\"", ",\"25,000\"", ", \"3,100.00\"", ",\"2,500\"", ",\"12\""}),
         2,
         {u("1234.50"), u("25000.00"), kept, u("2500.00"), u("12.00")},
         {splitLine(3, ids[2], "3,100.00")}},
        // The quoted line, without a possible cut, holds a number in B and in
        // C: the lines of as many fields are read as their columns.
        // A whole tail beside the quoted line's decimals is none of theirs.
        // The quoted line shows a number of one digit before one of two
        // decimals: a head of one digit is its columns, one of two is neither.
        {"a short number beside an amount, settled by a quoted line",
         file({",22,350.00", ",3,150.00", ",\"4\",\"120.00\"", ",10,100", ",5,1,234.50"}),
         3,
         {kept, u("150.00"), u("120.00"), kept, kept},
         {twoWaysLine(1, ids[0], "22 ในคอลัมน์ B และ 350.00 ในคอลัมน์ C", "B ถึง C",
                      "บรรทัดอื่นมีตัวเลข 1 หลักในคอลัมน์ B (เช่น บรรทัดที่ 3 มี 4)", Apart::Shapes),
          twoWaysLine(4, ids[3], "10 ในคอลัมน์ B และ 100 ในคอลัมน์ C", "B ถึง C",
                      "บรรทัดอื่นมีตัวเลข 1 หลักในคอลัมน์ B (เช่น บรรทัดที่ 3 มี 4)", Apart::Shapes),
          splitLine(5, ids[4], "1,234.50", nullptr, "C ถึง D")}},
        {"a short number beside an amount, nothing settles it",
         file({",22,350.00", ",3,150.00", ",\"4\",x", ",10,100", ",5,1,234.50"}),
         3,
         {kept, kept, kept, kept, kept},
         {twoWaysLine(1, ids[0], "22 ในคอลัมน์ B และ 350.00 ในคอลัมน์ C", "B ถึง C",
                      "บรรทัดอื่นมีตัวเลข 1 หลักในคอลัมน์ B (เช่น บรรทัดที่ 3 มี 4)", Apart::Shapes),
          twoWaysLine(2, ids[1], "3 ในคอลัมน์ B และ 150.00 ในคอลัมน์ C", "B ถึง C", "ไม่มีบรรทัดอื่นที่มีตัวเลขในคอลัมน์ C",
                      Apart::Shapes),
          u("3|3100110000003| คอลัมน์ C มีข้อความ \"x\" ไม่ใช่จำนวนเงิน ไม่นำเข้า"),
          twoWaysLine(4, ids[3], "10 ในคอลัมน์ B และ 100 ในคอลัมน์ C", "B ถึง C",
                      "บรรทัดอื่นมีตัวเลข 1 หลักในคอลัมน์ B (เช่น บรรทัดที่ 3 มี 4)", Apart::Shapes),
          splitLine(5, ids[4], "1,234.50", nullptr, "C ถึง D")}},
    };
    // Each file is tried on its own, with PAY12 back at 9.00, so a line settled in one case lends
    // nothing to the next.
    runTextFiles(persons, ids, cases);
}

TEST_F(ColumnImportRunTest, BackwardMonthsAndTheTaxMark)
{
    // No month amounts at first, so what stands in A104 and A105 afterwards came from the sheet.
    const auto a = person(QStringLiteral("3100500123456"), u("ก"));
    TExcel &excel = sheet({{1, 1, u("3100500123456")}, {1, 6, u("321.5")}, {1, 7, u("12")}});
    // One item paired twice with different months. The month picks the target: 04 goes to A104 and
    // 05 to A105.
    std::vector<ImportPair> ps{{QStringLiteral("T10"), QStringLiteral("04"), 6},
                               {QStringLiteral("T10"), QStringLiteral("05"), 7}};
    const ColumnImportResult r = RunColumnImport(conn(), ps, source(excel, 1, 1), options());
    EXPECT_EQ(at(QStringLiteral("A104"), a), QStringLiteral("321.50"));
    EXPECT_EQ(at(QStringLiteral("A105"), a), QStringLiteral("12.00"));
    // Back pay by month does not mark the run as tax related, unlike T9 just below.
    EXPECT_FALSE(r.taxRelated);
    EXPECT_TRUE(ImportPairsTaxRelated(pairs({{"T9", 1}})));
    // For R items the answer comes from the IncomeColumns entry of the same number. Marking entry
    // 3 makes R3 tax related, and R4 still is not.
    IncomeColumns[3].TaxReserve = true;
    EXPECT_TRUE(ImportPairsTaxRelated(pairs({{"R3", 1}})));
    EXPECT_FALSE(ImportPairsTaxRelated(pairs({{"R4", 1}, {"P6", 1}})));
}

TEST_F(ColumnImportRunTest, WorkbookFromXlwtReadsTheSame)
{
    const auto a = person(QStringLiteral("3100500123456"), u("ก"));
    const QString path = folder.file(QStringLiteral("old.xls"));
    // xlwt counts rows and columns from 0, so its cell (0, 0) is the import's row 1, column 1. The
    // amount is written as a number, not as text.
    const PythonResult py = runPython(QStringLiteral("import sys, xlwt\n"
                                                     "wb = xlwt.Workbook(); ws = wb.add_sheet('S')\n"
                                                     "ws.write(0, 0, '3-1005-00123-45-6'); ws.write(0, 1, 1250.5)\n"
                                                     "wb.save(sys.argv[1])\n"),
                                      {path});
    // Stops here with Python's own error text if the workbook was not made, as everything below
    // would fail for want of the file.
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    TExcel excel;
    excel.Connect(false);
    excel.Open(path);
    // The ID with dashes and the number must read as they do from an xlsx: the digits alone, and
    // 1250.50.
    RunColumnImport(conn(), pairs({{"P6", 2}}), source(excel, 1, 1), options());
    EXPECT_EQ(at(QStringLiteral("PAY6"), a), QStringLiteral("1250.50"));
}

TEST_F(ColumnImportRunTest, RandomAndCutWorkbooksGiveAnErrorNotACrash)
{
    const QString good = folder.file(QStringLiteral("good.xlsx"));
    // One sound workbook is made once, and the damaged ones are cut from its bytes.
    writeXlsx(good, {{1, 1, u("3100500123456")}, {1, 2, u("100")}});
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    // A fixed seed gives the same damaged files in each run, so a failure can be repeated.
    QRandomGenerator random(46);
    for (int i = 0; i < 60; ++i) {
        // Keeps a random length from 0 up to one byte less than the whole, so no file is complete
        // and one may be empty.
        QByteArray bytes = whole.left(static_cast<qsizetype>(random.bounded(static_cast<int>(whole.size()))));
        // Every third file also has up to 20 of its bytes overwritten. The test for empty matters,
        // since there is no position to choose in a file of no bytes.
        if (i % 3 == 0)
            for (int k = 0; k < 20 && !bytes.isEmpty(); ++k)
                bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
        // Every fifth file gets eight fixed bytes in front, so it no longer begins as the sound
        // one did. When i is a multiple of 15, both kinds of damage apply.
        if (i % 5 == 0)
            bytes = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + bytes;
        const QString path = folder.file(QStringLiteral("cut.xls"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed before TExcel opens it, so that all the bytes are on disk.
        out.close();
        TExcel excel;
        excel.Connect(false);
        // An exception and a quiet return both pass, for a cut file may still open. What fails the
        // test is a crash, or something thrown that is not a std::exception.
        try {
            excel.Open(path);
            CheckSheetIds(conn(), source(excel, 1, 3));
        } catch (const std::exception &) {
        }
    }
}

// The three tables a run may change, every row, as text.
QStringList dump(ExchangeTest &t, db::Connection &c)
{
    QStringList out;
    // Ordered by ID, so two dumps differ only where the data differs and not by the order in which
    // rows happen to be fetched.
    for (const char *table : {"TB_SALARY", "TB_SUMARYTB", "TB_GROUPTB"})
        for (const auto &row : c.fetchAll(QStringLiteral("select * from ") + QLatin1String(table) + QStringLiteral(" order by ID"))) {
            QStringList cells;
            for (const db::Value &v : row) {
                // The types are tried one after another, and a value of none of them is written as
                // "null". A null and an empty text therefore stay different, which a comparison of
                // cleared columns needs.
                if (const auto *n = std::get_if<std::int64_t>(&v))
                    cells << QString::number(*n);
                else if (const auto *m = std::get_if<Currency>(&v))
                    cells << QString::fromStdString(m->toString());
                else if (const auto *d = std::get_if<double>(&v))
                    cells << QString::number(*d);
                else if (const auto *s = std::get_if<QString>(&v))
                    cells << *s;
                else
                    cells << QStringLiteral("null");
            }
            // One string for each row, with the columns in the table's own order.
            out << cells.join(u'|');
        }
    (void)t;
    return out;
}

TEST_F(ColumnImportRunTest, AnErrorHalfWayLeavesTheTablesAsTheyWere)
{
    // The IDs run from 1000000000001 to 1000000001000, so the reader below can make the ID of a
    // row from its number without a workbook.
    for (int i = 1; i <= 1000; ++i)
        person(QString::number(1000000000000LL + i), QStringLiteral("P%1").arg(i),
               {{QStringLiteral("PAY6"), Currency::baht(i)}, {QStringLiteral("T_106"), Currency::baht(1)}});
    const auto gid = std::get<std::int64_t>(
        conn().scalar(QStringLiteral("insert into TB_GROUPTB (FILENAME) values ('x.xls') returning ID")));
    // Gives the zeroing of P6 a consolidated row to delete, which the failed run has to bring
    // back.
    conn().execute(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID) values (1, ?, 6)"), {gid});
    conn().execute(QStringLiteral("create exception E_IMPORT_TEST 'refused'"));
    // Fires just when P500 is given the imported 7. Clearing that row to 0 passes, so the error
    // comes from the import's own amount, in the middle of a thousand persons.
    conn().execute(QStringLiteral("create trigger T_IMPORT_TEST for TB_SALARY before update as begin "
                                  "if (new.NAME = 'P500' and new.PAY6 = 7) then exception E_IMPORT_TEST; end"));
    // Taken after the exception and trigger are in place, directly before the run.
    const QStringList before = dump(*this, conn());
    // Column 1 gives the ID belonging to the row, and any other column gives "7".
    ColumnImportSource s{[](int c, int r) {
                             return c == 1 ? QString::number(1000000000000LL + r) : QStringLiteral("7");
                         },
                         1, 1000, 1};
    // Zeroing is on, so amounts, T_106 and the consolidated row are all at stake when the error
    // comes.
    EXPECT_ANY_THROW(RunColumnImport(conn(), pairs({{"P6", 2}}), s, options(true)));
    EXPECT_EQ(dump(*this, conn()), before);
}

// Zeroing gives what it gave when it cleared the columns of every person before
// the import wrote the sheet's persons again: the zeroing is stated here as
// that statement, run on a fresh copy of the same office, and both copies
// compared whole.  In the sheet: written values, "-" and empty cells left at
// 0, a person on two rows, two holders of one ID, a suspended person's row
// refused (cleared with everybody: his line was read); not in it: amounts, a
// null, a null PID.
TEST_F(ColumnImportRunTest, ZeroingGivesWhatZeroingEveryoneFirstGave)
{
    // Row 2 and row 4 name the same person, with 10 and 15: replacing keeps the last, 15, and
    // adding gives 25. Row 3's ID fits two pay rows once cleaned, row 5's person is suspended, and
    // row 6's is unknown.
    TExcel &excel = sheet({
        {1, 1, u("3100500123456")}, {1, 2, u("20")}, {1, 3, u("-")}, {1, 4, u("3")}, {1, 5, u("981-0")},
        {2, 1, u("4444444444444")}, {2, 2, u("10")},
        {3, 1, u("12345678901")}, {3, 3, u("7")},
        {4, 1, u("4444444444444")}, {4, 2, u("15")}, {4, 4, u("2")},
        {5, 1, u("6666666666666")}, {5, 2, u("1")},
        {6, 1, u("9999999999999")}, {6, 2, u("1")},
    });
    const auto office = [&] {
        // The module goes first to let go of the database file, which is then deleted and copied
        // afresh. The item counter returns to 0 too, so both copies are filled in the same way and
        // their dumps can be compared whole.
        module.reset();
        m_item = 0;
        const QString database = folder.file(QStringLiteral("KORVANE.FDB"));
        QFile::remove(database);
        EXPECT_TRUE(QFile::copy(datfrmtest::preparedDatabase(), database));
        module = std::make_unique<TDatFrm>(folder.path(), DatFrmHooks{[this](const QString &m) { errors << m; }, {}});
        const auto a = person(QStringLiteral("3100500123456"), u("ก"),
                              {{QStringLiteral("PAY6"), Currency::baht(8)}, {QStringLiteral("T_106"), Currency::baht(8)},
                               {QStringLiteral("P_106"), Currency::baht(1)}, {QStringLiteral("PAY7"), Currency::baht(5)},
                               {QStringLiteral("PAY3"), std::int64_t(2)}, {QStringLiteral("BID"), u("111")}});
        person(QStringLiteral("4444444444444"), u("ข"), {{QStringLiteral("PAY6"), Currency::baht(4)}, {QStringLiteral("PAY3"), std::int64_t(1)}});
        person(QStringLiteral("12-345678901"), u("ค"), {{QStringLiteral("PAY7"), Currency::baht(2)}, {QStringLiteral("T_107"), Currency::baht(3)}});
        person(QStringLiteral("12345678901"), u("ง"), {{QStringLiteral("PAY6"), Currency::baht(6)}});
        person(QStringLiteral("6666666666666"), u("จ"), {{QStringLiteral("PAY6"), Currency::baht(6)}, {QStringLiteral("FSTATUS"), std::int64_t(1)}});
        person(QStringLiteral("7777777777777"), u("ฉ"), {{QStringLiteral("PAY6"), Currency::baht(9)}, {QStringLiteral("BID"), u("222")}});
        person(QStringLiteral("8888888888888"), u("ช"));
        // A pay row without an ID can match no sheet row, yet the zeroing must reach it as well.
        person(QString(), u("ซ"), {{QStringLiteral("PAY7"), Currency::baht(4)}});
        const auto gid = std::get<std::int64_t>(
            conn().scalar(QStringLiteral("insert into TB_GROUPTB (FILENAME) values ('x.xls') returning ID")));
        // Items 6 and 7 are paired below and item 8 is not, so one of these three rows must
        // survive.
        for (const int payId : {6, 7, 8})
            conn().execute(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID) values (?, ?, ?)"),
                           {a, gid, std::int64_t(payId)});
    };
    const auto ps = pairs({{"P6", 2}, {"P7", 3}, {"P3", 4}, {"T8", 5}});
    for (const bool add : {false, true}) {
        office();
        // The reference: clear everybody by plain statements, then import with zeroing off. The
        // columns in the update are those behind the four pairs, and T8 is cleared to an empty
        // text as BID is no amount.
        DeleteConsolidatedRows(conn(), 6);
        DeleteConsolidatedRows(conn(), 7);
        conn().execute(QStringLiteral("update TB_SALARY set PAY6 = 0, T_106 = 0, P_106 = 0, PAY7 = 0, T_107 = 0, "
                                      "P_107 = 0, PAY3 = 0, BID = ''"));
        // The same pairs, rows and add setting as the run under test. Zeroing is the one
        // difference.
        const ColumnImportResult before = RunColumnImport(conn(), ps, source(excel, 1, 6), options(false, add));
        const QStringList expected = dump(*this, conn());

        office();
        const ColumnImportResult now = RunColumnImport(conn(), ps, source(excel, 1, 6), options(true, add));
        // Every row of the three tables has to agree, including columns no pair mentions.
        EXPECT_EQ(dump(*this, conn()), expected) << "adding " << add;
        // Zeroing must not change what the officer is told: the same lines and the same count.
        EXPECT_EQ(now.lines, before.lines);
        EXPECT_EQ(now.written, before.written);
        // Says the result outright too, so that two equally wrong runs cannot pass. When adding,
        // 4444444444444 has 0 + 10 + 15 = 25 and not 29, because the old 4 was cleared first.
        EXPECT_EQ(rows(QStringLiteral("select PID, PAY6, PAY7, PAY3, T_106, T_107, BID from TB_SALARY order by ID")),
                  (QStringList{u("3100500123456|20.00|0.00|3|0.00|0.00|981-0"),
                               add ? u("4444444444444|25.00|0.00|2|0.00|0.00|") : u("4444444444444|15.00|0.00|2|0.00|0.00|"),
                               // Two rows share 12345678901 once cleaned: the amount lands once, in the lower.
                               u("12-345678901|0.00|7.00|0|0.00|0.00|"), u("12345678901|0.00|0.00|0|0.00|0.00|"),
                               u("6666666666666|0.00|0.00|0|0.00|0.00|"), u("7777777777777|0.00|0.00|0|0.00|0.00|"),
                               u("8888888888888|0.00|0.00|0|0.00|0.00|"), u("|0.00|0.00|0|0.00|0.00|")}))
            << "adding " << add;
        // Left over is the consolidated row of item 8, which no pair touches.
        EXPECT_EQ(count(QStringLiteral("select count(*) from TB_SUMARYTB")), 1);
    }
}

// The child of the next test: the run on the given folder's database, the
// process killed at its 500th row.
TEST(ColumnImportKilled, Child)
{
    // The parent test passes the folder through this variable. In an ordinary run of the suite it
    // is not set and the test is skipped, so the kill below cannot end the whole suite.
    const QString folder = qEnvironmentVariable("PAYMORA_KILLED_RUN");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledHalfWayLeavesTheTablesAsTheyWere";
    TDatFrm data(folder);
    // Reading a cell of row 500 first leaves a marker file and then ends the process with SIGKILL.
    // That signal cannot be caught, so no destructor or rollback of the program's own gets a
    // chance to run.
    ColumnImportSource s{[folder](int c, int r) {
                             if (r == 500) {
                                 QFile reached(QDir(folder).filePath(QStringLiteral("reached")));
                                 (void)reached.open(QIODevice::WriteOnly);
                                 // Closed before the kill, so the parent is sure to find the
                                 // marker.
                                 reached.close();
                                 ::kill(::getpid(), SIGKILL);
                             }
                             return c == 1 ? QString::number(1000000000000LL + r) : QStringLiteral("7");
                         },
                         1, 1000, 1};
    RunColumnImport(data.ZConnect, {{QStringLiteral("P6"), QString(), 2}}, s, {true, false, true, {}});
    // Reached only if the kill did not happen, for instance when the run stopped before row 500.
    FAIL() << "the run outlived its kill";
}

TEST_F(ColumnImportRunTest, KilledHalfWayLeavesTheTablesAsTheyWere)
{
    for (int i = 1; i <= 1000; ++i)
        person(QString::number(1000000000000LL + i), QStringLiteral("P%1").arg(i),
               {{QStringLiteral("PAY6"), Currency::baht(i)}});
    const auto gid = std::get<std::int64_t>(
        conn().scalar(QStringLiteral("insert into TB_GROUPTB (FILENAME) values ('x.xls') returning ID")));
    // A consolidated row for the paired item, so the comparison covers the deletion as well as the
    // amounts.
    conn().execute(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID) values (1, ?, 6)"), {gid});
    const QStringList before = dump(*this, conn());
    // Closes this process's hold on the database before the child opens it. The snapshot has to be
    // taken before that, while there is still a connection.
    module.reset();

    QProcess child;
    // Keeps the surroundings of the parent and adds one variable, so the child finds its libraries
    // and settings as usual.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PAYMORA_KILLED_RUN"), folder.path());
    child.setProcessEnvironment(env);
    // Starts this same test program again, limited to the one test that does the killing.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ColumnImportKilled.Child")});
    // Allows two minutes. A child that hangs or does not start ends the test here.
    ASSERT_TRUE(child.waitForFinished(120000));
    // A normal exit would mean the child was skipped or outlived its kill. Its output is shown to
    // tell which.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    // A crash alone proves little, as the child might have died on opening the database. The
    // marker shows the run had come to row 500.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("reached"))));

    // Opened anew after the kill, so the dump shows what the database itself kept of the
    // unfinished run.
    module = std::make_unique<TDatFrm>(folder.path());
    EXPECT_EQ(dump(*this, conn()), before);
}

TEST_F(ColumnImportRunTest, IdCheckListsBothWays)
{
    // One person missing from the sheet, one in it but reserved, and one whose stored dashes must
    // not keep him from being matched with 33333333333.
    person(QStringLiteral("1111111111111"), u("ไม่มีในชีต"));
    person(QStringLiteral("2222222222222"), u("สำรอง"), {{QStringLiteral("BACKTAX"), std::int64_t(1)}});
    person(QStringLiteral("3-33-33333333"), u("มีขีด"));
    TExcel &excel = sheet({{2, 1, u("33333333333")}, {3, 1, u("2222222222222")}, {4, 1, u("9999999999999")}});
    const QStringList lines = CheckSheetIds(conn(), source(excel, 2, 4));
    // The first half goes from the program to the sheet and finds one person missing. The second
    // goes from the sheet to the program and names rows 3 and 4. Row 2 appears in neither, as its
    // ID matches the one stored with dashes.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("3|20|20|60"), u("บรรทัดใน Excel|เลขประชาชน|ความผิดพลาด"),
                                  u("-|-|ตรวจจากโปรแกรมไป Excel"), u("ไม่มีในชีต|1111111111111|ไม่มีใน Excel"),
                                  u("||มีข้อผิดพลาด 1 รายการ"), QStringLiteral("||"), u("-|-|ตรวจจาก Excel ไปโปรแกรม"),
                                  u("3|2222222222222|ถูกระบุว่าสำรองไว้รับรองภาษี"),
                                  u("4|9999999999999|ไม่มีในแฟ้มข้อมูลในโปรแกรม"), u("||มีข้อผิดพลาด 2 รายการ")}));
    // The range 5 to 4 holds no rows. The sum counts the opening lines, the first heading, two
    // persons not found, their total with the separator, then the second heading and its total.
    // Two of the three persons are listed, not all.
    const QStringList none = CheckSheetIds(conn(), source(excel, 5, 4));
    EXPECT_EQ(none.size(), 2 + 1 + 2 + 2 + 1 + 1);
    // The check must not leave files with .Buf in their names in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral(".Buf")).size(), 0);
}

} // namespace
