// The Bank of Ayudhya calculation and .ATP file on a real database.

#include "banking/AtpTransfer.h"
#include "foundation/ConvertError.h"
#include "foundation/ThaiText.h"

#include "BankTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace banktest;

// Runs the .ATP calculation and the file writer over the same list of people and checks that they
// agree. The calculation goes person by person through AtpCalculation, which keeps the count, the
// total and the problem lines; WriteAtpFile takes the list and the entries afresh and is handed no
// result of a calculation. Expected files come from one golden file, so a test that changes only
// the spelling of an account or a code must still give the same bytes. The amount limit is tested
// on hand-made people without the database list.
class AtpFileTest : public BankDbTest
{
protected:
    // Valid entries that match the golden file. The ext code is left shorter than its field on
    // purpose: "7" is carried as "007". A test changes one entry of the copy it gets back.
    AtpEntries entries(const char *fee = "5.00")
    {
        AtpEntries e;
        e.branchCode = u("14");
        e.companyId = u("001");
        e.companyName = u("Primary Education Office");
        e.extCode = u("7");
        e.fee = money(fee);
        return e;
    }

    // Feeds the people of sendList() to a new calculation, so no count or problem line is left
    // over from an earlier fee.
    AtpCalculation calculate(Currency fee)
    {
        AtpCalculation calc(fee);
        ForEachTransferPerson(sendList(), {}, [&calc](const TransferPerson &p) { calc.add(p); });
        return calc;
    }

    // Fixed, so that the bytes compared with the golden file do not depend on the day the test
    // runs.
    const TDateTime date = dateBE(2567, 12, 31);
    testsupport::TempFolder out;
};

TEST_F(AtpFileTest, OfficeCalculatesAndWritesTheGoldenFile)
{
    atpOffice();
    const AtpCalculation calc = calculate(money("5"));
    // The fee is taken from each net pay: 1005.50 and 20005.00 become 1000.50 and 20000.00,
    // together 21000.50. The person with 5 baht is left with 0 and is neither transferred nor
    // listed as a problem; the one with 4 baht goes below 0 and is listed.
    EXPECT_EQ(calc.TransferCount, 2);
    EXPECT_EQ(calc.TransferTotal, money("21000.50"));
    // A negative transfer or a short account leaves its person out but does not stop the file
    // being saved, unlike an amount too large for its field.
    EXPECT_TRUE(calc.SaveAllowed());
    // Problem lines about people start at the third entry; the first two are passed over here.
    EXPECT_EQ(calc.ProblemList.mid(2),
              QStringList({u("3100100000033|นายสี่ บาท|จำนวนเงินโอนติดลบ"),
                           u("3100100000044|นางบัญชี สั้น| บัญชีธนาคาร:  ไม่มีหรือน้อยกว่า 10 ตัวอักษร ")}));

    const QString path = out.file(AtpProposedName(u("14"), u("001")));
    EXPECT_EQ(QFileInfo(path).fileName(), u("B14_001.ATP"));
    int steps = 0;
    WriteAtpFile(sendList(), entries(), date, path, [&steps] { ++steps; });
    // The step callback runs six times though only two people are transferred, so it must not be
    // read as a count of detail records.
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(readFile(path), golden("B14_001.ATP"));
    // Writing again without a new calculation gives the same file.
    WriteAtpFile(sendList(), entries(), date, path, {});
    EXPECT_EQ(readFile(path), golden("B14_001.ATP"));
    // The golden file is the only entry in the folder: two writes to one path leave nothing else
    // beside it.
    EXPECT_EQ(folderEntries(out.path()), QStringList{u("B14_001.ATP")});
}

// An account stored in Thai digits is the same account: the detail carries
// its Arabic digits as the golden office's.
TEST_F(AtpFileTest, AnAccountStoredInThaiDigitsIsCarriedInArabicDigits)
{
    atpOffice("๑๒๓-๔๕๖๗๘๙-๐", "๙๙๙๙๙๙๙๙๙๙");
    const AtpCalculation calc = calculate(money("5"));
    EXPECT_EQ(calc.TransferCount, 2);
    EXPECT_EQ(calc.TransferTotal, money("21000.50"));
    const QString path = out.file(u("thai.ATP"));
    WriteAtpFile(sendList(), entries(), date, path, {});
    EXPECT_EQ(readFile(path), golden("B14_001.ATP"));
}

// The writer adds up its own header totals from the details it writes. If it took them from the
// earlier calculation, a fee changed in between would leave a header that contradicts its records.
TEST_F(AtpFileTest, TheHeaderAgreesWithTheDetailsWhenTheFeeChangedAfterCalculating)
{
    atpOffice();
    ASSERT_EQ(calculate(money("5")).TransferTotal, money("21000.50"));
    const QString path = out.file(u("fee.ATP"));
    WriteAtpFile(sendList(), entries("6.00"), date, path, {});
    const QList<QByteArray> lines = records(readFile(path));
    ASSERT_EQ(lines.size(), 3);
    // Seven digits of count, then fifteen of total in satang: with the fee at 6, 999.50 + 19999.00
    // = 20998.50, written 2099850, and not the 21000.50 calculated at a fee of 5.
    EXPECT_EQ(lines[0].mid(80, 22), QByteArrayLiteral("0000002000000002099850"));
    EXPECT_EQ(lines[1].mid(36, 11), QByteArrayLiteral("00000099950"));
    EXPECT_EQ(lines[2].mid(36, 11), QByteArrayLiteral("00001999900"));
    for (const QByteArray &line : lines)
        EXPECT_EQ(line.size(), 128);
}

// A fee below 0 would pay every person more than the net pay: the box refuses
// it naming itself, and the writer refuses it whatever calls it.
TEST_F(AtpFileTest, AFeeBelowZeroIsRefusedAndNoFileIsWritten)
{
    atpOffice();
    // No fee transfers every net pay whole (the 5 and the 4 baht too); a fee
    // beyond every net pay transfers nobody: each person is listed.
    const struct
    {
        // With no fee the total is 1005.50 + 20005.00 + 5 + 4 = 21019.50.
        const char *fee;
        int transfers;
        const char *total;
    } fees[] = {{"0", 4, "21019.50"}, {"21,474,836.47", 0, "0"}, {"100000.01", 0, "0"}};
    for (const auto &c : fees) {
        SCOPED_TRACE(c.fee);
        const AtpCalculation calc = calculate(money(c.fee));
        EXPECT_EQ(calc.TransferCount, c.transfers);
        EXPECT_EQ(calc.TransferTotal, money(c.total));
        // With nobody to transfer there is nothing to save, so saving stays off.
        EXPECT_EQ(calc.SaveAllowed(), c.transfers > 0);
    }
    const QString path = out.file(u("below.ATP"));
    try {
        WriteAtpFile(sendList(), entries("-5.00"), date, path, {});
        ADD_FAILURE() << "written";
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), u("ช่อง \"หัก ค่าธรรมเนียม\" \"-5.00\" ค่าธรรมเนียมต้องไม่ติดลบ (ใส่ 0 เมื่อไม่หักค่าธรรมเนียม)"));
    }
    // The refusal must leave the folder empty, without even a started file.
    EXPECT_EQ(folderEntries(out.path()), QStringList());
}

// An empty problem text means the codes are accepted. AtpEntriesProblem and the writer must agree
// on every row: a row with a text makes WriteAtpFile throw, and a row without one gives the golden
// file, as "1" is filled to "001" and blanks around "14" are dropped.
TEST_F(AtpFileTest, CodesThatDoNotFitTheirFieldsAreRefused)
{
    const struct
    {
        const char *branch, *company, *ext, *problem;
    } cases[] = {{"1/4", "001", "7", "Branch Code \"1/4\" ต้องเป็นตัวเลขเท่านั้น"},
                 {"1234", "001", "7", "Branch Code \"1234\" ต้องมี 1 ถึง 3 หลัก"},
                 {"", "001", "7", "ยังไม่ได้ระบุBranch Code"},
                 {"14", "001", "7a", "Ext Code \"7a\" ต้องเป็นตัวเลขเท่านั้น"},
                 // Thai digits are the same codes, written in Arabic digits.
                 {"14", "๐๐๑", "7", ""},
                 {" 14 ", "1", "๐๐๗", ""}};
    atpOffice();
    for (const auto &c : cases) {
        AtpEntries e = entries();
        e.branchCode = u(c.branch);
        e.companyId = u(c.company);
        e.extCode = u(c.ext);
        EXPECT_EQ(AtpEntriesProblem(e), u(c.problem)) << c.branch << " " << c.company << " " << c.ext;
        const QString path = out.file(u("codes.ATP"));
        if (*c.problem) {
            EXPECT_THROW(WriteAtpFile(sendList(), e, date, path, {}), ConvertError);
            // All rows share one path in one folder, so this holds only while the refused rows
            // stand before the accepted ones, which create the file. Add new refused rows above
            // them.
            EXPECT_FALSE(QFile::exists(path));
        } else {
            WriteAtpFile(sendList(), e, date, path, {});
            EXPECT_EQ(readFile(path), golden("B14_001.ATP"));
        }
    }
}

// Names are cut by bytes of the Thai code page, where a Thai character is one byte. Cutting by
// UTF-8 bytes would shift the fields behind the name, so the ext code and the amount after it are
// checked at their offsets too: 105 less the fee of 5 is 100.00, written 00000010000.
TEST_F(AtpFileTest, LongNamesAreCutAndEveryRecordIs128Bytes)
{
    add({"นาย", "ชื่อยาวมากเกินกว่ายี่สิบตัวอักษรแน่นอน", "1234567890", "105"});
    AtpEntries e = entries();
    e.companyName = u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาทดสอบ เขต 1");
    const QString path = out.file(u("long.ATP"));
    WriteAtpFile(sendList(), e, date, path, {});
    const QList<QByteArray> lines = records(readFile(path));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 128);
    EXPECT_EQ(lines[0].mid(12, 30), Utf8ToAnsi(e.companyName).left(30));
    EXPECT_EQ(lines[0].mid(42, 3), QByteArrayLiteral("007"));
    EXPECT_EQ(lines[1].size(), 128);
    EXPECT_EQ(lines[1].mid(16, 20), Utf8ToAnsi(u("นายชื่อยาวมากเกินกว่ายี่สิบตัวอักษรแน่นอน")).left(20));
    EXPECT_EQ(lines[1].mid(36, 11), QByteArrayLiteral("00000010000"));
}

// The limit applies to the amount after the fee, in eleven satang digits. 1000000005.00 - 5 =
// 1000000000.00 needs twelve digits and is refused; one satang less gives 999999999.99, exactly
// eleven nines.
TEST_F(AtpFileTest, AnAmountTooLargeForTheFileIsListedAndKeepsSavingOff)
{
    AtpCalculation calc(money("5"));
    calc.add(TransferPerson{u("1"), u("1234567890"), u("นายรวย มาก"), money("1000000005.00"), false});
    calc.add(TransferPerson{u("2"), u("1234567891"), u("นายพอ ดี"), money("1000000004.99"), false});
    EXPECT_EQ(calc.ProblemList.mid(2), QStringList{u("1|นายรวย มาก| จำนวนเงินโอนเกินกว่าที่แฟ้มรองรับได้ ")});
    EXPECT_EQ(calc.TransferCount, 1);
    // One person could still be transferred, yet saving stays off, so that the file cannot
    // silently lack the person who was too large.
    EXPECT_FALSE(calc.SaveAllowed());

    AtpWriter writer(entries(), date);
    // The writer applies the same limit by itself: add() returns false and the person gets no
    // record, so finish() gives the header and one detail.
    EXPECT_FALSE(writer.add(TransferPerson{u("1"), u("1234567890"), u("x"), money("1000000005.00"), false}));
    EXPECT_TRUE(writer.add(TransferPerson{u("2"), u("1234567891"), u("y"), money("1000000004.99"), false}));
    const QList<QByteArray> lines = records(writer.finish());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].mid(36, 11), QByteArrayLiteral("99999999999"));
}

// The fee is stored as text under the key "Value" of the section "Krungsri". The settings come
// back as a copy, so they are read again after the two writes.
TEST_F(AtpFileTest, SettingsAreReadWithDefaults)
{
    AtpEntries e = ReadKrungsriSettings(module->Config());
    EXPECT_EQ(e.branchCode, u("001"));
    EXPECT_EQ(e.companyId, u("001"));
    EXPECT_EQ(e.companyName, u("Primary Education Office"));
    EXPECT_EQ(e.extCode, u("001"));
    EXPECT_EQ(e.fee, money("5"));
    module->Config().WriteString(u("Krungsri"), u("Value"), u("12.50"));
    module->Config().WriteString(u("Krungsri"), u("Branch Code"), u("123"));
    e = ReadKrungsriSettings(module->Config());
    EXPECT_EQ(e.fee, money("12.5"));
    EXPECT_EQ(e.branchCode, u("123"));
}

} // namespace
