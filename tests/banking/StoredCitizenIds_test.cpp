// The citizen IDs the direct-pay files take from the pay records, one table of
// stored codes by every file: an ID that reads (Thai digits) is written as
// its 13 Arabic digits; one that does not (none stored, blanks, a mark nobody
// sees, 12 digits, dashed 12 digits, letters, a dash out of place) refuses
// the file whole, in one message naming every such person before any
// question, and never goes out as zeros or as the stored text.

#include "banking/DataTxt.h"
#include "banking/DebtFile.h"
#include "banking/DirectPayWorkbooks.h"
#include "banking/KtoRowCodes.h"
#include "banking/LoanTxt.h"
#include "banking/RewardFile.h"
#include "banking/Slj6Workbook.h"
#include "foundation/ThaiText.h"
#include "foundation/db/Dataset.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace directpaytest;

namespace {

// The stored PIDs of the table and what a reading makes of them: the 13
// digits written, or the problem told.
struct StoredPid
{
    const char *what;
    QString stored;
    QString written; // empty: does not read
    QString problem;
};

std::vector<StoredPid> storedPids()
{
    const QString thirteen = u("ต้องมี 13 หลัก");
    const QString digitsOnly = u("ต้องเป็นตัวเลขเท่านั้น");
    const QString none = u("ยังไม่ได้ระบุเลขประชาชน");
    return {
        {"none stored", QString(), QString(), none},
        {"blanks", u("   "), QString(), none},
        {"U+200B only", QString(QChar(0x200B)), QString(), none},
        {"12 digits", u("310050012345"), QString(), u("เลขประชาชน \"310050012345\" ") + thirteen},
        {"letters", u("31005001234X6"), QString(), u("เลขประชาชน \"31005001234X6\" ") + digitsOnly},
        {"a dash among 12 digits", u("3-10050012345"), QString(), u("เลขประชาชน \"3-10050012345\" ") + thirteen},
        {"a leading dash", u("-310050012345"), QString(), u("เลขประชาชน \"-310050012345\" ") + digitsOnly},
        {"two dashes", u("31--005001234"), QString(), u("เลขประชาชน \"31--005001234\" ") + digitsOnly},
        {"Thai digits", u("๓๑๐๐๕๐๐๑๒๓๔๕๖"), u("3100500123456"), QString()},
    };
}

class StoredCitizenIdTest : public DirectPayTest
{
protected:
    // A payable person with PAY12 and REC3 to send, under the stored PID.
    void person(const QString &pid, const char *name)
    {
        addPerson({{u("PID"), pid}, {u("SUR"), u("นาย")}, {u("NAME"), u(name)}, {u("PAY12"), money(1500)},
                   {u("REC3"), money(200)}});
    }

    struct Writer
    {
        const char *file;
        std::function<void(StoredCitizenIdTest &)> make;
    };

    static std::vector<Writer> writers()
    {
        const auto choices = [] {
            DirectPayChoices c;
            c.items = {{12, u("เงินกู้"), u("00123")}};
            c.month = 1;
            c.year = 2568;
            c.payingUnit = u("2000400000#สพป.ทดสอบ");
            c.province = u("2000#ชลบุรี");
            return c;
        };
        const TDateTime today = EncodeDateBE(2568, 1, 15);
        const auto debt = [](bool asWorkbook) {
            return [asWorkbook](StoredCitizenIdTest &t) {
                MakeDebtFile(*t.module, ReportScope(), u("ข้าราชการ"),
                             {{{u("12..เงินกู้"), u("00012"), u("CR001"), u("สหกรณ์")}, true}}, asWorkbook, t.prompts);
            };
        };
        return {
            {"DATA.TXT", [](StoredCitizenIdTest &t) { MakeDataTxt(*t.module, ReportScope(), u("2568"), 1, t.prompts); }},
            {"LOAN.TXT",
             [](StoredCitizenIdTest &t) {
                 MakeLoanTxt(*t.module, ReportScope(), u("ข้าราชการ"), {{12, u("00123")}}, t.prompts);
             }},
            {"DEBT.txt", debt(false)},
            {"DEBT.xls", debt(true)},
            {"เงินรางวัล",
             [](StoredCitizenIdTest &t) {
                 RewardRequest r;
                 r.year = 2567;
                 r.month = 5;
                 r.row = BonusRow{u("เงินรางวัล"), u("3..ค่าตอบแทน"), u("30010")};
                 MakeRewardFile(*t.module, ReportScope(), r, t.prompts);
             }},
            {"LOAN", [=](StoredCitizenIdTest &t) { MakeLoanLayoutWorkbook(*t.module, choices(), today, t.prompts); }},
            {"สรจ.7", [=](StoredCitizenIdTest &t) { MakeSrj7Workbook(*t.module, choices(), t.prompts); }},
            {"สลจ.6", [=](StoredCitizenIdTest &t) { MakeSlj6Workbook(*t.module, choices(), today, t.prompts, {}); }},
        };
    }

    // Runs the writer over a file already there: what the officer met, and
    // the file afterwards.
    std::pair<std::vector<QString>, QByteArray> run(const Writer &w)
    {
        prompts.seen.clear();
        prompts.savePath = out.file(u("out.txt"));
        EXPECT_TRUE(writeFile(prompts.savePath, "earlier"));
        w.make(*this);
        return {prompts.seen, readFile(prompts.savePath)};
    }

    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(StoredCitizenIdTest, EveryStoredCodeHasOneOutcomeInEveryFile)
{
    for (const StoredPid &c : storedPids()) {
        conn().execute(u("delete from TB_SALARY"));
        person(c.stored, "สมชาย ใจดี");
        // A second person whose ID does not read, and one whose ID does.
        person(u("31001"), "มาลี ศรีสุข");
        person(u("3100500000011"), "ก ไก่");
        openScope();
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(c.what) + " " + w.file);
            const auto [seen, written] = run(w);
            ASSERT_FALSE(seen.empty());
            // Every person whose ID does not read, in one message and before any question.
            const QString message = seen.front();
            EXPECT_EQ(seen.size(), 1u) << "nothing asked after the refusal";
            EXPECT_TRUE(message.startsWith(u("error: "))) << message.toStdString();
            const QString malee = u("เลขประชาชน 31001 มาลี ศรีสุข เลขประชาชน \"31001\" ต้องมี 13 หลัก");
            const QString end = u("ไม่สามารถสร้างแฟ้ม ") + u(w.file) + u(" ได้ โปรดกลับไปแก้ไขก่อน");
            if (c.written.isEmpty()) {
                const QString whose = c.problem.startsWith(u("ยังไม่ได้"))
                                          ? u("สมชาย ใจดี ")
                                          : u("เลขประชาชน ") + c.stored + u(" สมชาย ใจดี ");
                EXPECT_EQ(message, u("error: ") + whose + c.problem + u("\n") + malee + u("\n") + end);
            } else {
                EXPECT_EQ(message, u("error: ") + malee + u("\n") + end);
            }
            EXPECT_EQ(written, QByteArray("earlier")) << "no zeros, no unread code, no file without a person";
        }
        // Without the second person, a PID that reads is written in Arabic digits.
        if (c.written.isEmpty())
            continue;
        conn().execute(u("delete from TB_SALARY where NAME = ?"), {u("มาลี ศรีสุข")});
        openScope();
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(c.what) + " written " + w.file);
            const auto [seen, written] = run(w);
            EXPECT_FALSE(seen.front().startsWith(u("error: "))) << seen.front().toStdString();
            // Every file and workbook holds the ID as its Arabic digits.
            EXPECT_TRUE(written.contains(c.written.toLatin1())) << written.toStdString();
            if (QString::fromUtf8(w.file).endsWith(u(".txt"), Qt::CaseInsensitive)) {
                EXPECT_FALSE(written.contains(Utf8ToAnsi(u("๓")))) << written.toStdString();
            }
        }
    }
}

// The KTB Online list takes the same persons from the records: its text file
// and its Excel list name in one refusal every row whose stored ID does not
// read, and carry one that reads as its 13 Arabic digits.  The bank credits
// the account, and its files leave the ID blank when none is stored (no
// zeros): those rows are paid.
TEST_F(StoredCitizenIdTest, TheKtbOnlineListNamesEveryRowWhoseIdDoesNotRead)
{
    for (const StoredPid &c : storedPids()) {
        SCOPED_TRACE(c.what);
        conn().execute(u("delete from TB_SALARY"));
        for (const auto &[pid, name] : {std::pair{c.stored, "สมชาย ใจดี"}, {u("31001"), "มาลี ศรีสุข"},
                                        {u("3100500000011"), "ก ไก่"}})
            addPerson({{u("PID"), pid}, {u("SUR"), u("นาย")}, {u("NAME"), u(name)}, {u("BID"), u("1112333334")},
                       {u("PAY12"), money(1500)}});
        // The person list with the pay calculation, as the window adds from it.
        db::Dataset &persons = module->SalTbl;
        persons.close();
        persons.setSql(EverybodyStatement());
        persons.setParams({});
        persons.open();
        TransferRows rows;
        ASSERT_EQ(AppendPersons(persons, AddEverybody::All, rows, {}), 3);
        persons.close();
        // The rows in the list's order (by NAME, as the engine sorts it).
        const bool blank = c.problem.startsWith(u("ยังไม่ได้"));
        QString lines;
        int first = -1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QString place = u(" รายการที่ %1 ช่อง \"เลขประชาชน\" ").arg(i + 1);
            QString line;
            if (rows[i][KtoName] == u("นายมาลี ศรีสุข"))
                line = u("เลขประชาชน 31001 นายมาลี ศรีสุข") + place + u("เลขประชาชน \"31001\" ต้องมี 13 หลัก\n");
            else if (rows[i][KtoName] == u("นายสมชาย ใจดี") && c.written.isEmpty() && !blank)
                line = u("เลขประชาชน ") + c.stored + u(" นายสมชาย ใจดี") + place + c.problem + u("\n");
            if (!line.isEmpty() && first < 0)
                first = static_cast<int>(i);
            lines += line;
        }
        for (const KtoFile file : {KtoFile::OnlineText, KtoFile::ExcelList}) {
            const std::optional<ListRefusal> refusal = ListCodesRefusal(rows, file);
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->row, first) << "the first row to fix";
            EXPECT_EQ(refusal->message,
                      lines + u("ไม่สามารถสร้างแฟ้ม ") + KtoFileName(file) + u(" ได้ โปรดกลับไปแก้ไขก่อน"));
        }
        // POST.TRF carries no ID: the accounts read, so it is made.
        EXPECT_FALSE(ListCodesRefusal(rows, KtoFile::PostTrf));
        if (!c.written.isEmpty() || blank) {
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [](const TransferRow &r) { return r[KtoName] == u("นายมาลี ศรีสุข"); }),
                       rows.end());
            EXPECT_FALSE(ListCodesRefusal(rows, KtoFile::OnlineText));
            // The money is not what this table is about: a transfer of 100.00 each.
            for (TransferRow &row : rows)
                row[KtoAmount] = u("100.00");
            const KtbOnlineRequest request{u("1234567890"), u("x"), EncodeDateBE(2568, 1, 15), 0};
            ASSERT_FALSE(CheckKtbOnlineRows(rows, request));
            const QByteArray bytes = KtbOnlineFileBytes(rows, request);
            if (!blank) {
                EXPECT_TRUE(bytes.contains(c.written.toLatin1())) << bytes.toStdString();
            }
            EXPECT_FALSE(bytes.contains("0000000000000 ")) << "no ID written as zeros";
        }
    }
}

} // namespace
