// A name typed or pasted with a line feed and a tab: every bank and
// direct-pay file still has one record a line, each fixed-width record its
// length in bytes and each delimited one its number of fields.

#include "banking/AtpTransfer.h"
#include "banking/DebtFile.h"
#include "banking/KtbFile.h"
#include "banking/KtoExports.h"
#include "banking/LoanTxt.h"
#include "registers/PersonOrder.h"
#include "banking/RewardFile.h"
#include "foundation/ThaiText.h"

#include "BankTestSupport.h"
#include "KtoTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace banktest;

// What a name can bring from a pasted cell or an old record.
const char *const BrokenName = "สมชาย\nใจ\tดี";
// Here the break is CR LF with a tab after it, where the name above has a lone line feed, so both
// kinds of line end are tried.
const char *const BrokenOffice = "สพป.\r\nทดสอบ\tเขต 1";

// The database writers share the two people that SetUp adds. The static helpers bring rows of
// their own and need no fixture state. Each helper returns the bytes of one file, and the single
// test below runs them all through the same checks.
class RecordLinesTest : public BankDbTest
{
protected:
    void SetUp() override
    {
        // The base class must set up first. A fatal failure there leaves only its own function, so
        // it has to be asked for before anything is added.
        BankDbTest::SetUp();
        if (HasFatalFailure())
            return;
        add({"นาย", "มาลี ศรีสุข", "9876543210", "100", "3100100000022", 0, 0, "40"});
        // The title carries a tab as well, so cleaning the name alone would not be enough.
        add({"นาย\t", BrokenName, "111-2-33333-4", "12345.67", "3100100000011", 0, 0, "25"});
        // The office name is a global that postTrf() and atp() read back when they fill their
        // requests.
        CfgBankName = u(BrokenOffice);
    }

    // The layout decides the record length the test expects: 128 bytes for SALARY_130 and 138 for
    // SALARY_140.
    QByteArray postTrf(const char *layout)
    {
        KtbFileRequest r;
        r.layout = PostTrfLayoutOf(u("ONE DAY"), u(layout));
        r.officeAccount = u("1234567890");
        r.officeName = CfgBankName;
        r.transferDate = dateBE(2568, 3, 5);
        // The total agrees with the two people of SetUp after their last amounts are taken off:
        // 100 - 40 = 60 and 12345.67 - 25 = 12320.67, together 12380.67.
        r.checkTotal = money("12380.67");
        const QString path = out.file(u("POST.TRF"));
        const KtbFileOutcome outcome = WriteKtbTransferFile(sendList(), r, path, {});
        // An ASSERT cannot stand in a function that returns a value, so a refusal is reported here
        // and the test goes on.
        EXPECT_TRUE(outcome.written) << outcome.message.toStdString();
        return readFile(path);
    }

    QByteArray atp()
    {
        const AtpEntries e{u("014"), u("001"), CfgBankName, u("007"), Currency()};
        const QString path = out.file(u("B14_001.ATP"));
        WriteAtpFile(sendList(), e, dateBE(2568, 3, 5), path, {});
        return readFile(path);
    }

    // The tab after the identity number and the line feed in the last argument check that fields
    // other than the name are cleaned too.
    static TransferRows listRows()
    {
        return {ktotest::row("006", "9876543210", "นางสาวมาลี ศรีสุข", "1.00", "3100100000022"),
                ktotest::row("006", "1112333334", BrokenName, "2.00", "3100100000011\t", "", "081\n2345678")};
    }

    static QByteArray listPostTrf()
    {
        const ListPostTrf file = PostTrfFromRows(listRows(), {u("1234567890"), u(BrokenOffice), dateBE(2568, 3, 5)});
        EXPECT_FALSE(file.refusal);
        return file.bytes;
    }

    static QByteArray ktbOnline()
    {
        return KtbOnlineFileBytes(listRows(), {u("1234567890"), u("เงินเดือน\r\nมีนาคม"), dateBE(2568, 3, 5), 0});
    }

    QByteArray loanTxt()
    {
        db::Dataset persons(&module->ZConnect);
        OpenScopePersons(*module, persons, ReportScope(), 0);
        LoanTxtRows rows = BuildLoanTxt(persons, module->Config(), {{6, u("00123")}});
        EXPECT_FALSE(rows.refusal);
        return rows.document.toBytes();
    }

    QByteArray debtTxt()
    {
        db::Dataset persons(&module->ZConnect);
        OpenScopePersons(*module, persons, ReportScope(), 0);
        // The creditor code and name are typed by an officer rather than taken from a person, so
        // they carry breaks as well.
        const DebtItem item{6, u("00123"), u("C1\t2"), u("สหกรณ์\nออมทรัพย์")};
        const DebtFileRows rows = BuildDebtRows(persons, module->Config(), {item});
        EXPECT_FALSE(rows.refusal);
        return DebtText(rows.rows);
    }

    static QByteArray rewardTxt()
    {
        // These fields go straight to RewardText, so the breaks have to be replaced where the
        // records are joined, not while they are built.
        const QStringList fields{u("2568"),   u("03"),      u("3100100000011"), u("นาย"),
                                 u("สมชาย\n"), u("ใจ\tดี"),   u("กรม\r\nทดสอบ"),  u("กอง"),
                                 u("R01"),    u("150000"),  u("00000000"),      u("00000000")};
        return RewardText({fields, fields});
    }

    testsupport::TempFolder out;
};

// The last check accepts the name in ANSI or in UTF-8 because the writers do not share one
// encoding.
TEST_F(RecordLinesTest, ALineFeedAndATabInANameKeepEveryRecordWhole)
{
    struct Case
    {
        const char *file;
        std::function<QByteArray()> write;
        // Counts lines, not people: the fixed-width files hold more records than the two people,
        // the delimited ones exactly two.
        int records;
        int length;    // bytes of every record, for a fixed-width file
        char separator;
        int fields;    // of every record, for a delimited file
    };
    const Case cases[] = {
        {"POST.TRF SALARY_130", [this] { return postTrf("SALARY_130"); }, 4, 128, 0, 0},
        {"POST.TRF SALARY_140", [this] { return postTrf("SALARY_140"); }, 4, 138, 0, 0},
        {"POST.TRF of the list", listPostTrf, 4, 128, 0, 0},
        {".ATP", [this] { return atp(); }, 3, 128, 0, 0},
        {"KTB Online", ktbOnline, 3, 498, 0, 0},
        {"LOAN.TXT", [this] { return loanTxt(); }, 2, 0, ',', 22},
        {"DEBT.txt", [this] { return debtTxt(); }, 2, 0, ',', 6},
        {"reward text", rewardTxt, 2, 0, ',', 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = c.write();
        const QList<QByteArray> lines = records(bytes);
        EXPECT_EQ(lines.size(), c.records) << bytes.toStdString();
        for (const QByteArray &line : lines) {
            // Thai bytes lie above 0x7F and are negative where char is signed, so without the cast
            // they would fail the comparison with 0x20.
            for (const char byte : line)
                EXPECT_GE(static_cast<unsigned char>(byte), 0x20) << "a control character in " << line.toStdString();
            // A length of 0 marks a delimited file. Its fields are the separators plus one, so 6
            // fields are 5 commas; quoting is not considered, so the test data must hold no comma
            // inside a field.
            if (c.length > 0)
                EXPECT_EQ(line.size(), c.length);
            else
                EXPECT_EQ(line.count(c.separator) + 1, c.fields) << line.toStdString();
        }
        // The name comes through with blanks where the breaks were.
        EXPECT_TRUE(bytes.contains(Utf8ToAnsi(u("ใจ ดี"))) || bytes.contains(u("ใจ ดี").toUtf8()));
    }
}

} // namespace
