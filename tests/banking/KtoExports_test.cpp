// What the KTB Online list writes besides its text file, without windows:
// POST.TRF of the list, the list file, the Excel list, and the rows the grid
// refuses.

#include "banking/KtoExports.h"
#include "banking/KtoRowsModel.h"
#include "foundation/ThaiText.h"

#include "KtoTestSupport.h"
#include "foundation/ConvertError.h"
#include "foundation/PythonTool.h"

#include <gtest/gtest.h>

namespace {

using namespace ktotest;
using banktest::golden;
using banktest::records;

// The date is fixed because POST_LIST.TRF carries it. The tests replace only the office account,
// so every other difference from the golden file comes from the rows.
ListPostTrfRequest postRequest()
{
    return {u("123-4-56789-0"), u("สพป.ทดสอบ"), banktest::dateBE(2568, 2, 1)};
}

TEST(KtoPostTrf, TwoRowsMatchTheGoldenFile)
{
    // An empty result means that the rows may be written; a refusal holds the row's index and the
    // message to show.
    ASSERT_FALSE(CheckPostTrfRows(goldenRows()));
    int steps = 0;
    const ListPostTrf file = PostTrfFromRows(goldenRows(), postRequest(), [&steps] { ++steps; });
    EXPECT_FALSE(file.refusal);
    EXPECT_EQ(file.bytes, golden("POST_LIST.TRF"));
    // The callback runs once for each of the two rows, not for the header or the trailer.
    EXPECT_EQ(steps, 2);
}

TEST(KtoPostTrf, RowsWithoutAnAccountAreLeftOut)
{
    TransferRows rows = goldenRows();
    // An account of dashes only counts as none. Such a row is skipped before its empty bank code
    // and negative amount are looked at, either of which would refuse the file in a row with an
    // account. The bytes must equal the golden file, so the row adds nothing to the count or the
    // sum either.
    rows.insert(rows.begin() + 1, row("", "--", "นายไม่มีบัญชี", "-3.00"));
    ASSERT_FALSE(CheckPostTrfRows(rows));
    EXPECT_EQ(PostTrfFromRows(rows, postRequest()).bytes, golden("POST_LIST.TRF"));
}

TEST(KtoPostTrf, EachRefusalNamesItsRow)
{
    struct Case
    {
        int row;
        int column;
        const char *value;
        const char *message;
    };
    // Thirteen digits are accepted only when they begin with 006, so 3100500123456 and the one
    // beginning with 014 are refused for their prefix, not their length. An amount with three
    // decimals is refused here, while PostTrfWriter by itself would round it.
    const Case cases[] = {
        {1, KtoAmount, "0.00", "ตรวจพบ \"นางสาวมาลี ศรีสุข\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า"},
        {0, KtoAmount, "-12.50", "ตรวจพบ \"นายสมชาย ใจดี\" มีเงินโอนเท่ากับ 0 หรือน้อยกว่า"},
        {1, KtoAccount, "12345",
         "รายการที่ 2 \"นางสาวมาลี ศรีสุข\" ช่อง \"เลขบัญชี\" \"12345\" ไม่ใช่เลขบัญชีกรุงไทย 10 หลัก "
         "(หรือ 006 ตามด้วยเลขบัญชี 10 หลัก) ไม่สามารถสร้างแฟ้มได้"},
        {1, KtoAccount, "3100500123456",
         "รายการที่ 2 \"นางสาวมาลี ศรีสุข\" ช่อง \"เลขบัญชี\" \"3100500123456\" ไม่ใช่เลขบัญชีกรุงไทย 10 หลัก "
         "(หรือ 006 ตามด้วยเลขบัญชี 10 หลัก) ไม่สามารถสร้างแฟ้มได้"},
        {0, KtoAccount, "014-1-11233-3334",
         "รายการที่ 1 \"นายสมชาย ใจดี\" ช่อง \"เลขบัญชี\" \"014-1-11233-3334\" ไม่ใช่เลขบัญชีกรุงไทย 10 หลัก "
         "(หรือ 006 ตามด้วยเลขบัญชี 10 หลัก) ไม่สามารถสร้างแฟ้มได้"},
        {1, KtoAmount, "1e3",
         "รายการที่ 2 ช่อง \"จำนวนเงิน\" \"1e3\" ไม่ใช่จำนวนเงิน (ใช้ได้เฉพาะตัวเลข จุดทศนิยมหนึ่งจุด และจุลภาคคั่นหลักพัน)"},
        {0, KtoAmount, "12,345.675", "รายการที่ 1 ช่อง \"จำนวนเงิน\" \"12,345.675\" จำนวนเงินต้องมีทศนิยมไม่เกิน 2 ตำแหน่ง"},
        {0, KtoBank, "014",
         "รายการที่ 1 \"นายสมชาย ใจดี\" ไม่ใช่บัญชีธนาคารกรุงไทย (006) ไม่สามารถสร้างแฟ้มได้"},
    };
    for (const Case &c : cases) {
        // Each case starts from fresh golden rows and changes one cell, so no other fault can
        // cause the refusal.
        TransferRows rows = goldenRows();
        rows[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = u(c.value);
        const std::optional<ListRefusal> refusal = CheckPostTrfRows(rows);
        ASSERT_TRUE(refusal) << c.value;
        // The index counts from 0 for the grid, while the message counts from 1: row 1 is named as
        // the second entry.
        EXPECT_EQ(refusal->row, c.row) << c.value;
        EXPECT_EQ(refusal->message, u(c.message));
    }
}

TEST(KtoPostTrf, AnAccountHandedOverWithTheBankCodeIsWrittenAsItsTenDigits)
{
    TransferRows rows = goldenRows();
    // The 006 in front is dropped and 1112333334 remains, the same ten digits as the 111-2-33333-4
    // of the golden row.
    rows[0][KtoAccount] = u("0061112333334");
    ASSERT_FALSE(CheckPostTrfRows(rows));
    EXPECT_EQ(PostTrfFromRows(rows, postRequest()).bytes, golden("POST_LIST.TRF"));
}

TEST(KtoPostTrf, TheOfficeAccountIsCheckedBeforeAnythingIsWritten)
{
    // Blanks are dropped and Thai digits read as ordinary ones, so all three are the account
    // 1234567890.
    for (const char *typed : {"123 4567 890", "๑๒๓๔๕๖๗๘๙๐", "1234567890"}) {
        ListPostTrfRequest request = postRequest();
        request.officeAccount = u(typed);
        const ListPostTrf file = PostTrfFromRows(goldenRows(), request);
        EXPECT_FALSE(file.refusal) << typed;
        EXPECT_EQ(file.bytes, golden("POST_LIST.TRF")) << typed;
    }
    // The lengths here are five, none, nine and eleven digits. The last has its ten digits and a
    // letter: a foreign character refuses the account and is not simply dropped.
    for (const char *typed : {"12345", "", "123-4-56789", "12345678901", "1234567890x"}) {
        ListPostTrfRequest request = postRequest();
        request.officeAccount = u(typed);
        const ListPostTrf file = PostTrfFromRows(goldenRows(), request);
        EXPECT_TRUE(file.bytes.isEmpty()) << typed;
        ASSERT_TRUE(file.refusal) << typed;
        // No row is at fault, which -1 tells the caller; using it as a row index would be wrong.
        EXPECT_EQ(file.refusal->row, -1);
        EXPECT_EQ(file.refusal->message, u("ช่อง \"โอนจากบัญชีเลขที่\" \"") + u(typed)
                                             + u("\" ต้องเป็นเลขบัญชี 10 หลัก (ตัวเลขเท่านั้น เว้นวรรคและขีด - ได้) "
                                                 "ไม่สามารถสร้างแฟ้มได้"));
        // The same check can be made on its own before any rows are handled, and it gives the
        // identical message.
        EXPECT_EQ(OwnAccountRefusal(u(typed))->message, file.refusal->message);
    }
}

TEST(KtoPostTrf, TheTrailerTotalIsTheSumOfTheAmountFieldsWritten)
{
    TransferRows rows;
    for (const char *amount : {"1.01", "1.01", "100.13", "3,333.33", "6,666.67", "12,345.67"})
        rows.push_back(row("006", "1234567890", "นายทดสอบ", amount));
    ASSERT_FALSE(CheckPostTrfRows(rows));
    const QList<QByteArray> lines = records(PostTrfFromRows(rows, postRequest()).bytes);
    ASSERT_EQ(lines.size(), 8);
    qint64 details = 0;
    // The loop leaves out the first and last record, the header and the trailer, and adds the
    // ten-digit amount field at byte 21 of each detail.
    for (int k = 1; k + 1 < lines.size(); ++k)
        details += lines[k].mid(21, 10).toLongLong();
    // In satang: 101 + 101 + 10013 + 333333 + 666667 + 1234567 = 2244782.
    EXPECT_EQ(details, 2244782);
    EXPECT_EQ(lines.last().mid(47, 13).toLongLong(), details);
}

TEST(KtoPostTrf, AnAmountBeyondTheFieldRefusesTheFileInsteadOfDroppingTheRow)
{
    TransferRows rows = goldenRows();
    rows[1][KtoAmount] = u("100,000,000.00");
    // CheckPostTrfRows does not test the size of an amount. 100,000,000.00 is eleven digits in
    // satang and fails only when the detail is written, so a caller needs to look at the refusal
    // of PostTrfFromRows as well.
    ASSERT_FALSE(CheckPostTrfRows(rows));
    const ListPostTrf file = PostTrfFromRows(rows, postRequest());
    // A refusal comes with no bytes at all, so a file with the first row alone cannot be saved by
    // mistake.
    EXPECT_TRUE(file.bytes.isEmpty());
    ASSERT_TRUE(file.refusal);
    EXPECT_EQ(file.refusal->row, 1);
    EXPECT_EQ(file.refusal->message,
              u("รายการที่ 2 \"นางสาวมาลี ศรีสุข\" จำนวนเงินเกินกว่าที่แฟ้มรับได้ ไม่สามารถสร้างแฟ้มได้"));
}

TEST(KtoListFile, SavedRowsReadBackIntoTheSameCells)
{
    TransferRows rows = goldenRows();
    rows[0][KtoDdaRef] = u("DDA-7");
    rows[0][KtoReference] = u("อ้างอิง 12");
    rows[0][KtoCode] = u("41");
    rows.push_back(TransferRow{});
    // What POST.TRF would refuse is allowed in the list file: another bank with sixteen digits,
    // and a negative amount.
    rows.push_back(row("034", "0000123456789012", "นาย ออมสิน", "-1,234.50", "3-1005-00123-45-6"));
    int saved = 0, read = 0;
    const QByteArray bytes = ListFileBytes(rows, [&saved] { ++saved; });
    EXPECT_TRUE(bytes.startsWith(u("006|111-2-33333-4|นายสมชาย ใจดี|12,345.67|3100500123456|DDA-7|อ้างอิง 12|"
                                   "somchai@example.com|0812345678|41\r\n")
                                     .toUtf8()));
    // The row without any values is saved as nine bars. An empty line would be skipped in reading,
    // and the row would be lost.
    EXPECT_TRUE(bytes.contains("\r\n|||||||||\r\n"));
    // The citizen ID comes back as the 13 digits its cell reads.
    rows.back()[KtoPid] = u("3100500123456");
    // Reading gives the citizen ID without its dashes, while the account keeps them; so only the
    // ID has to be adjusted before comparing.
    EXPECT_EQ(ReadListFile(bytes, [&read] { ++read; }).rows, rows);
    // The callback counts the empty row too, both in saving and in reading.
    EXPECT_EQ(saved, 4);
    EXPECT_EQ(read, 4);
}

// Every cell of a saved list reads back as it was: a "|" in a name (as the
// person record may hold it) and a leading quote are quoted; a cell that could
// not come back (a line feed, tab, line or paragraph separator) refuses the
// save naming its row and cell.
TEST(KtoListFile, EveryCellReadsBackAsWrittenOrTheSaveNamesIt)
{
    // The names mix bars and quotes at the start, in the middle and alone, because a reader that
    // split at each bar or dropped a quote would pass on simpler ones.
    for (const char *name : {"นายสมชาย|ใจดี", "\"ชื่อเล่น\" สมชาย", "|", "\"", "a\"|\"b", "\"|\"\"|"}) {
        SCOPED_TRACE(name);
        TransferRows rows = goldenRows();
        rows[1][KtoName] = u(name);
        rows[0][KtoReference] = u("R|7");
        const QByteArray bytes = ListFileBytes(rows);
        // Quoting does not add lines: two rows remain two line ends.
        EXPECT_EQ(bytes.count("\r\n"), 2);
        EXPECT_EQ(ReadListFile(bytes).rows, rows);
    }
    // A list of plain cells is written as lists always were.
    EXPECT_TRUE(ListFileBytes(goldenRows()).startsWith(u("006|111-2-33333-4|นายสมชาย ใจดี|12,345.67|").toUtf8()));

    const struct
    {
        const char *cell;
        int row, column;
        const char *place;
    } refused[] = {
        {"นายสมชาย\nใจดี", 1, KtoName, "รายการที่ 2 ช่อง \"ชื่อบัญชีผู้รับเงิน\""},
        {"นายสมชาย\tใจดี", 0, KtoName, "รายการที่ 1 ช่อง \"ชื่อบัญชีผู้รับเงิน\""},
        {"นายสมชาย\u2028ใจดี", 1, KtoName, "รายการที่ 2 ช่อง \"ชื่อบัญชีผู้รับเงิน\""},
        {"ref\u20297", 0, KtoReference, "รายการที่ 1 ช่อง \"Reference No.\""},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.place);
        TransferRows rows = goldenRows();
        rows[std::size_t(c.row)][std::size_t(c.column)] = u(c.cell);
        try {
            ListFileBytes(rows);
            // Reached only when the save did not throw; without it a missing refusal would pass
            // unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), u(c.place) + u(" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) บันทึกรายการโอนไม่ได้ "
                                                      "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        }
    }
}

// The list is saved only as its reading takes it back: a row whose bank,
// account, amount or citizen ID its cell would refuse (a Krung Thai account
// left with another bank's length when the bank was changed, an account parted
// with blanks, a citizen ID of twelve digits) refuses the save naming its row
// and cell, where the reopened list would have left the row out.
TEST(KtoListFile, ARowItsReadingWouldLeaveOutRefusesTheSave)
{
    // The checks are those of the cells' own reading, so the message has the place, the cell's
    // complaint and the advice to correct and save again. The blanks in "123 4567 890" are refused
    // here, although an office account may have them.
    const struct
    {
        int column;
        const char *cell;
        const char *refusal;
    } cases[] = {
        {KtoBank, "06x", "รายการที่ 2 ช่อง \"ธนาคาร\" ธนาคาร \"06x\" ต้องเป็นตัวเลขเท่านั้น"},
        {KtoAccount, "0000123456789012", "รายการที่ 2 ช่อง \"เลขบัญชี\" เลขบัญชี \"0000123456789012\" ต้องมี 10 หลัก"},
        {KtoAccount, "123 4567 890", "รายการที่ 2 ช่อง \"เลขบัญชี\" เลขบัญชี \"123 4567 890\" ต้องเป็นตัวเลขเท่านั้น"},
        {KtoAmount, "1e3", "รายการที่ 2 ช่อง \"จำนวนเงิน\" \"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง"},
        {KtoPid, "310050012345", "รายการที่ 2 ช่อง \"เลขประชาชน\" เลขประชาชน \"310050012345\" ต้องมี 13 หลัก"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        TransferRows rows = goldenRows();
        rows[1][std::size_t(c.column)] = u(c.cell);
        try {
            ListFileBytes(rows);
            ADD_FAILURE() << "saved";
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), u(c.refusal) + u(" บันทึกรายการโอนไม่ได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
        }
    }
    // The same account is another bank's sixteen digits, and saved.
    TransferRows rows = goldenRows();
    // The length allowed for an account depends on the bank of its row: these sixteen digits were
    // refused above under 006 and pass under 034. Changing the bank can therefore make an
    // untouched account invalid.
    rows[1][KtoBank] = u("034");
    rows[1][KtoAccount] = u("0000123456789012");
    const ListFileContents read = ReadListFile(ListFileBytes(rows));
    EXPECT_EQ(read.rows, rows);
    // Nothing was left out in reading; comparing the rows alone would not show whether something
    // was listed beside them.
    EXPECT_TRUE(read.listed.isEmpty());
}

// A list saved before cells were quoted reads as it always did; a byte-order
// mark is no text, and a file of nothing else no row.
TEST(KtoListFile, OldListsAndAByteOrderMarkRead)
{
    EXPECT_TRUE(ReadListFile(QByteArrayLiteral("\xEF\xBB\xBF")).rows.empty());
    EXPECT_TRUE(ReadListFile(QByteArrayLiteral("\xEF\xBB\xBF\r\n")).rows.empty());
    // The literal is split after the mark because a hexadecimal escape takes every hex digit that
    // follows, and "006" would become part of it. The quotes around D stand inside the cell, not
    // at its start, so they are kept as text.
    const TransferRows rows = ReadListFile(QByteArrayLiteral("\xEF\xBB\xBF" "006|1234567890|A B|1.00\r\n"
                                                             "006|9876543210|C \"D\"|2.00|||||0812345678|9\r\n"))
                                  .rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], row("006", "1234567890", "A B", "1.00"));
    EXPECT_EQ(rows[1][KtoName], u("C \"D\""));
    // Five bars after the amount leave four cells empty, which puts the number in the ninth cell
    // and the 9 in the tenth.
    EXPECT_EQ(rows[1][KtoTelephone], u("0812345678"));
    EXPECT_EQ(rows[1][KtoCode], u("9"));
}

// Ten rows of the largest amount a cell takes: the window's total says it is
// beyond what it can show, never a negative sum wrapped round.
TEST(KtoRows, TheTotalNeverWraps)
{
    TransferRows rows;
    // A signed 64-bit count of ten-thousandths ends a little above 922,337,203,685,477. Nine of
    // these rows come to 899,999,999,999,999.91 and fit; ten would be 999,999,999,999,999.90 and
    // do not.
    for (int i = 0; i < 10; ++i)
        rows.push_back(row("006", "1234567890", "A", "99,999,999,999,999.99"));
    // The total is an optional, so a caller must test it before use; RowsTotalText turns the empty
    // case into a sentence.
    EXPECT_FALSE(RowsTotal(rows).has_value());
    EXPECT_EQ(RowsTotalText(rows), u("ยอดรวมเกินกว่าที่แสดงได้"));
    rows.resize(9);
    EXPECT_EQ(RowsTotalText(rows), u("899,999,999,999,999.91"));
    // Again ten rows, but the negative one lowers the sum to 799,999,999,999,999.92: the size of
    // the result decides, not the number of rows.
    rows.push_back(row("006", "1234567890", "A", "-99,999,999,999,999.99"));
    EXPECT_EQ(RowsTotalText(rows), u("799,999,999,999,999.92"));
}

// A list another program saved in the Thai code page is refused naming its
// line, never read as replacement marks.
TEST(KtoListFile, AListNotInUtf8IsRefusedNamingItsLine)
{
    const struct
    {
        QByteArray bytes;
        int line;
    } cases[] = {
        {Utf8ToAnsi(u("006|1234567890|นายสมชาย ใจดี|1.00\r\n")), 1},
        {u("006|1234567890|A|1.00\r\n").toUtf8() + Utf8ToAnsi(u("006|9876543210|นางมาลี|2.00\r\n")), 2},
        {QByteArrayLiteral("006|1234567890|A|1.00\r\n\r\n006|98765\xff" "43210|B|2.00\r\n"), 3},
    };
    for (const auto &c : cases) {
        try {
            ReadListFile(c.bytes);
            ADD_FAILURE() << c.line;
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), u("แฟ้มรายการโอน บรรทัดที่ ") + QString::number(c.line)
                                           + u(" ไม่ใช่ข้อความ UTF-8 (อาจบันทึกด้วยรหัสภาษาไทยแบบอื่น) อ่านรายการโอนไม่ได้"));
        }
    }
}

// A short line leaves its later cells empty; a line of more than ten fields
// is listed by its line and not taken, never cut to ten without a word; so is
// a line whose bank, account, amount or citizen ID its cell would refuse, and
// the lines taken keep the values read.
TEST(KtoListFile, ShortLinesLeaveLaterCellsEmptyAndLongerLinesAreListed)
{
    const ListFileContents read = ReadListFile(u("006|1234567890\r\n1|2|3|4|5|6|7|8|9|10|11\n"
                                                 "๐๐๖|๑๒๓-๔-๕๖๗๘๙-๐|C|1500|๓-๑๐๐๕-๐๐๑๒๓-๔๕-๖|6|7|8|9|10\r\n"
                                                 "006|1|A|B|1.00||||||\r\nx\r\n006|123\r\n006|1234567890|D|1e3\r\n"
                                                 "006|1234567890|E|1.00|310050012345")
                                                   .toUtf8());
    ASSERT_EQ(read.rows.size(), 2u);
    // Missing cells are accepted as empty, even the amount; only a cell with something in it can
    // be refused.
    EXPECT_EQ(read.rows[0], row("006", "1234567890", "", ""));
    EXPECT_EQ(read.rows[1][KtoCode], u("10"));
    // Thai digits become ordinary ones, 1500 becomes 1,500.00 and the citizen ID loses its dashes,
    // while the account keeps those typed.
    TransferRow values = row("006", "123-4-56789-0", "C", "1,500.00", "3100500123456", "8", "9", "10");
    values[KtoDdaRef] = u("6");
    values[KtoReference] = u("7");
    EXPECT_EQ(read.rows[1], values) << "the values read";
    const QString why = u(" ช่อง เกิน 10 ช่องของรายการโอน ไม่ได้อ่านรายการนี้ (ช่องที่มีเครื่องหมาย \"|\" ต้องอยู่ในเครื่องหมายคำพูด)");
    const QString notRead = u(" ไม่ได้อ่านรายการนี้");
    // The numbers are those of the lines in the file, not of the rows taken, so the officer can
    // find them in an editor. Two entries for the columns and headings come before the six
    // problems.
    EXPECT_EQ(read.listed, (QStringList{u("2|20|80"), u("บรรทัดในแฟ้ม|ความผิดพลาด"), u("2|มี 11") + why,
                                        u("4|มี 11") + why, u("5|ธนาคาร \"x\" ต้องเป็นตัวเลขเท่านั้น") + notRead,
                                        u("6|เลขบัญชี \"123\" ต้องมี 10 หลัก") + notRead,
                                        u("7|\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง") + notRead,
                                        u("8|เลขประชาชน \"310050012345\" ต้องมี 13 หลัก") + notRead}));
    EXPECT_TRUE(ReadListFile(QByteArray()).rows.empty());
    // Without problems the list is completely empty, without even its headings, so isEmpty() is
    // enough to decide whether to show it.
    EXPECT_TRUE(ReadListFile(QByteArrayLiteral("006|1234567890\r\n")).listed.isEmpty());
}

// A byte-order mark is taken only where the file starts: a cell beginning with
// U+FEFF anywhere else keeps it, and one opening the list is saved so that it
// reads back too.
TEST(KtoListFile, AByteOrderMarkIsTakenOnlyAtTheStartOfTheFile)
{
    const TransferRows rows =
        ReadListFile(QByteArrayLiteral("\xEF\xBB\xBF" "006|1234567890|A|1.00\r\n\xEF\xBB\xBF" "007|1234567890|B|2.00\r\n"
                                       "\xEF\xBB\xBF\xEF\xBB\xBF" "008|1234567890|C|3.00\r\n"))
            .rows;
    // (QString::fromUtf8 itself drops a leading mark.)
    const QChar mark(0xFEFF);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][KtoBank], u("006"));
    // A mark before a bank's code is no part of the code its cell reads.
    EXPECT_EQ(rows[1][KtoBank], u("007"));
    // Two marks stand before this code and neither remains, as the cell reads a code and not free
    // text. The names below are free text and keep theirs.
    EXPECT_EQ(rows[2][KtoBank], u("008"));

    TransferRows saved = goldenRows();
    saved[0][KtoName] = mark + u("นายสมชาย");
    saved[1][KtoName] = mark + u("นางมาลี");
    const QByteArray bytes = ListFileBytes(saved);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ReadListFile(bytes).rows, saved);
    // A mark put before the saved bytes is dropped as the file's own, and those inside the names
    // stay.
    EXPECT_EQ(ReadListFile("\xEF\xBB\xBF" + bytes).rows, saved);
}

TEST(KtoListFile, BlankLinesAreNoRowsAndAControlCharacterInACellIsRefused)
{
    // A line of blanks is skipped just like an empty one, at the start, between rows and at the
    // end.
    const TransferRows rows =
        ReadListFile(QByteArrayLiteral("\r\n006|1234567890|A|1.00\r\n\r\n   \r\n006|9876543210|B|2.00\r\n\r\n")).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], row("006", "1234567890", "A", "1.00"));
    EXPECT_EQ(rows[1], row("006", "9876543210", "B", "2.00"));

    const struct
    {
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {QByteArrayLiteral("006|1234567890|A|1.00\r\n006|98765\r43210|B|2.00\r\n"),
         "แฟ้มรายการโอน บรรทัดที่ 2 ช่อง \"เลขบัญชี\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"},
        {QByteArrayLiteral("006|1234567890|A\tB|1.00\r\n"),
         "แฟ้มรายการโอน บรรทัดที่ 1 ช่อง \"ชื่อบัญชีผู้รับเงิน\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"},
        {QByteArrayLiteral("\r\n006|1234567890|A|1.00\r\r\n"),
         "แฟ้มรายการโอน บรรทัดที่ 2 ช่อง \"จำนวนเงิน\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"},
        {QByteArrayLiteral("006|1234567890|A|1.00|||||\x1b|9\r\n"),
         "แฟ้มรายการโอน บรรทัดที่ 1 ช่อง \"Telephone\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"},
        {u("006|1234567890|นายสมชาย\u2028ใจดี|1.00\r\n").toUtf8(),
         "แฟ้มรายการโอน บรรทัดที่ 1 ช่อง \"ชื่อบัญชีผู้รับเงิน\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"},
        {u("006|1234567890|A|1.00\r\n006|1234567890|B|2.00|\u2029\r\n").toUtf8(),
         "แฟ้มรายการโอน บรรทัดที่ 2 ช่อง \"เลขประชาชน\" มีอักขระควบคุม (เช่น ขึ้นบรรทัดใหม่หรือแท็บ) อ่านรายการโอนไม่ได้"},
    };
    for (const auto &c : cases) {
        try {
            ReadListFile(c.bytes);
            ADD_FAILURE() << c.bytes.toStdString();
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), u(c.message));
        }
    }
}

TEST(KtoRowsModel, ACellRefusesABarAndTheCodeColumnIsReadOnly)
{
    KtoRowsModel model;
    model.append(goldenRows());
    QStringList refused;
    int edited = 0;
    // The model reports a refusal by signal, since setData can only return false. Both signals are
    // counted to show that a refused value is not announced as an edit.
    QObject::connect(&model, &KtoRowsModel::refused, [&refused](const QString &why) { refused << why; });
    QObject::connect(&model, &KtoRowsModel::edited, [&edited] { ++edited; });
    EXPECT_FALSE(model.setData(model.index(0, KtoName), u("นาย|สมชาย")));
    EXPECT_EQ(refused,
              QStringList{u("รายการที่ 1 ช่อง \"ชื่อบัญชีผู้รับเงิน\" ไม่สามารถใช้เครื่องหมาย \"|\" ในรายการโอนได้")});
    EXPECT_EQ(model.rows()[0][KtoName], u("นายสมชาย ใจดี"));
    EXPECT_EQ(edited, 0);

    EXPECT_TRUE(model.setData(model.index(0, KtoTelephone), u("0899999999")));
    EXPECT_EQ(edited, 1);
    EXPECT_FALSE(model.flags(model.index(0, KtoCode)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, KtoAmount)) & Qt::ItemIsEditable);
    // Taking the editable flag away only stops the view from opening an editor. A direct call to
    // setData has to be refused separately.
    EXPECT_FALSE(model.setData(model.index(0, KtoCode), u("99")));

    // An amount is checked where it is typed, and the cell keeps what it held.
    refused.clear();
    // The first three are not read as numbers, "1,0,0" because its commas do not part thousands.
    // 100.125 is a number with too many decimals and gets its own message, checked as refused[3].
    for (const char *typed : {"1e3", "0x10", "1,0,0", "100.125"})
        EXPECT_FALSE(model.setData(model.index(1, KtoAmount), u(typed))) << typed;
    ASSERT_EQ(refused.size(), 4);
    EXPECT_EQ(refused[0], u("ข้อมูลในช่อง \"จำนวนเงิน\" แถวที่ 2 \"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง "
                            "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    EXPECT_EQ(refused[3], u("ข้อมูลในช่อง \"จำนวนเงิน\" แถวที่ 2 จำนวนเงิน \"100.125\" มีทศนิยมเกิน 2 ตำแหน่ง "
                            "ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    // None of the four attempts has changed the cell.
    EXPECT_EQ(model.rows()[1][KtoAmount], u("1.00"));
    // The value read is kept, shown as the list shows amounts.
    EXPECT_TRUE(model.setData(model.index(1, KtoAmount), u("๑๒๓๔.๕")));
    EXPECT_EQ(model.rows()[1][KtoAmount], u("1,234.50"));
    // The raw value counts ten-thousandths: 1,234.50 is 12345000.
    EXPECT_EQ(RowAmount(model.rows()[1]), Currency::fromRaw(12345000));

    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), u("จำนวนเงิน"));
    EXPECT_EQ(model.headerData(9, Qt::Horizontal).toString(), u("CODE"));
    // The mask leaves the horizontal part, so a vertical alignment given with it does not disturb
    // the comparison.
    EXPECT_EQ(model.data(model.index(0, KtoAmount), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, KtoName), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_TRUE(model.data(model.index(0, KtoCode), Qt::BackgroundRole).isValid());
}

TEST(KtoRows, AmountsAreReadWithTheirCommas)
{
    TransferRows rows = goldenRows();
    rows.push_back(row("006", "1", "x", "1,234.50"));
    EXPECT_EQ(RowAmount(rows[2]), Currency::fromRaw(12345000));
    // 12,345.67 + 1.00 + 1,234.50 = 13,581.17. The account "1" would be refused in a file, but the
    // total looks only at amounts.
    EXPECT_EQ(KtoMoneyText(*RowsTotal(rows)), u("13,581.17"));
}

TEST(KtoExcelList, ReadBackByXlrd)
{
    // The workbook is read by an independent program; where its module is missing the test is
    // skipped and not failed.
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    testsupport::TempFolder out;
    TransferRows rows = goldenRows();
    // The row is given both references so that the expected lines can show what happens to them:
    // the two columns stay empty in the sheet although the cells hold values.
    rows[1][KtoDdaRef] = u("DDA");
    rows[1][KtoReference] = u("REF");
    const QString path = out.file(u("list.xls"));
    int steps = 0;
    WriteKtoExcelList(rows, path, [&steps] { ++steps; });
    EXPECT_EQ(steps, 2);
    // Only the finished workbook is in the folder, so nothing temporary is left behind.
    EXPECT_EQ(banktest::folderEntries(out.path()), QStringList{u("list.xls")});
    const PythonResult r = runPython(u(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name, sheet.nrows, sheet.ncols)
print(' '.join(str(sheet.colinfo_map[c].width // 256) for c in range(9)))
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        xf = book.xf_list[cell.xf_index]
        fmt = book.format_map[xf.format_key].format_str
        cells.append('%s:%s:%s:%d' % (xlrd.sheet.ctype_text[cell.ctype], cell.value, fmt, xf.alignment.hor_align))
    print('|'.join(cells))
)"),
                                     {path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split(u'\n');
    // One line about the sheet, one with the column widths, then its four rows: an empty one, the
    // headings and the two transfers. The nine columns leave out the list's tenth cell, CODE.
    ASSERT_EQ(lines.size(), 6) << r.out.toStdString();
    EXPECT_EQ(lines[0], u("1 Data 4 9"));
    EXPECT_EQ(lines[1], u("18 16 25 15 16 10 24 40 20"));
    EXPECT_TRUE(lines[2].split(u'|').filter(u("empty:")).size() == 9) << lines[2].toStdString();
    EXPECT_EQ(lines[3], u("text:Receiving Bank Code:General:2|text:Receiving A/C No.:General:2|"
                          "text:Receiver Name:General:2|text:Tranfer Amount:General:2|"
                          "text:Citizen ID/Tax ID:General:2|text:DDA Ref.:General:2|"
                          "text:Reference No./DDA Ref.No.:General:2|text:E-Mail:General:2|text:Mobile No.:General:2"));
    // Each cell is printed as type, value, format and alignment. The bank code, account and phone
    // are text, which keeps leading zeros such as those of 006; the amount is a true number, so
    // the sheet can add it up.
    EXPECT_EQ(lines[4], u("text:006:@:0|text:111-2-33333-4:@:0|text:นายสมชาย ใจดี:@:0|"
                          "number:12345.67:###,###,###,##0.00:0|text:3100500123456:@:0|empty::General:0|"
                          "empty::General:0|text:somchai@example.com:@:0|text:0812345678:@:0"));
    // The comparison stops before the e-mail and phone of the second row, so those two cells are
    // not checked here.
    EXPECT_TRUE(lines[5].startsWith(u("text:006:@:0|text:9876543210:@:0|text:นางสาวมาลี ศรีสุข:@:0|"
                                      "number:1.0:###,###,###,##0.00:0|text:3100500123464:@:0|empty::General:0|"
                                      "empty::General:0|")))
        << lines[5].toStdString();
}

} // namespace
