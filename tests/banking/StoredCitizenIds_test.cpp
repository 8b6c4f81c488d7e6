// The citizen IDs the direct-pay files take from the pay records: a stored ID
// in Thai digits is the same 13 digits, written in Arabic digits; one that is no citizen ID (twelve digits, a letter) refuses
// the file naming the person, and is never padded into another number.

#include "banking/DataTxt.h"
#include "banking/DebtFile.h"
#include "banking/DirectPayWorkbooks.h"
#include "banking/LoanTxt.h"
#include "banking/RewardFile.h"
#include "banking/Slj6Workbook.h"
#include "foundation/ThaiText.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace directpaytest;

namespace {

class StoredCitizenIdTest : public DirectPayTest
{
protected:
    // One payable person with PAY12 and REC3 to send, under the stored PID.
    void person(const char *pid)
    {
        addPerson({{u("PID"), u(pid)}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("PAY12"), money(1500)},
                   {u("REC3"), money(200)}});
        openScope();
    }

    struct Writer
    {
        const char *file;
        std::function<void(StoredCitizenIdTest &)> make;
    };

    static std::vector<Writer> writers()
    {
        return {
            {"DATA.TXT", [](StoredCitizenIdTest &t) { MakeDataTxt(*t.module, ReportScope(), u("2568"), 1, t.prompts); }},
            {"LOAN.TXT",
             [](StoredCitizenIdTest &t) {
                 MakeLoanTxt(*t.module, ReportScope(), u("ข้าราชการ"), {{12, u("00123")}}, t.prompts);
             }},
            {"DEBT.txt",
             [](StoredCitizenIdTest &t) {
                 MakeDebtFile(*t.module, ReportScope(), u("ข้าราชการ"),
                              {{{u("12..เงินกู้"), u("00012"), u("CR001"), u("สหกรณ์")}, true}}, false, t.prompts);
             }},
            {"เงินรางวัล",
             [](StoredCitizenIdTest &t) {
                 RewardRequest r;
                 r.year = 2567;
                 r.month = 5;
                 r.row = BonusRow{u("เงินรางวัล"), u("3..ค่าตอบแทน"), u("30010")};
                 MakeRewardFile(*t.module, ReportScope(), r, t.prompts);
             }},
        };
    }

    // The workbooks of the LOAN page, for the same person.
    static std::vector<Writer> workbooks()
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
        return {
            {"LOAN", [=](StoredCitizenIdTest &t) { MakeLoanLayoutWorkbook(*t.module, choices(), today, t.prompts); }},
            {"สรจ.7", [=](StoredCitizenIdTest &t) { MakeSrj7Workbook(*t.module, choices(), t.prompts); }},
            {"สลจ.6", [=](StoredCitizenIdTest &t) { MakeSlj6Workbook(*t.module, choices(), today, t.prompts, {}); }},
        };
    }

    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(StoredCitizenIdTest, AnIdInThaiDigitsIsWrittenAsItsThirteenArabicDigits)
{
    for (const char *stored : {"๓๑๐๐๕๐๐๑๒๓๔๕๖", "3100500123456"}) {
        conn().execute(u("delete from TB_SALARY"));
        person(stored);
        for (const Writer &w : writers()) {
            SCOPED_TRACE(std::string(stored) + " " + w.file);
            prompts.seen.clear();
            prompts.savePath = out.file(u("out.txt"));
            QFile::remove(prompts.savePath);
            w.make(*this);
            const QString written = AnsiToQString(readFile(prompts.savePath));
            EXPECT_TRUE(written.contains(u("3100500123456"))) << written.toStdString();
            EXPECT_FALSE(written.contains(u("๓"))) << written.toStdString();
        }
    }
}

TEST_F(StoredCitizenIdTest, AnIdThatIsNoneRefusesTheFileNamingThePerson)
{
    const struct
    {
        const char *stored;
        const char *problem;
    } cases[] = {
        {"310050012345", "เลขประชาชน \"310050012345\" ต้องมี 13 หลัก"},
        {"31005001234X6", "เลขประชาชน \"31005001234X6\" ต้องเป็นตัวเลขเท่านั้น"},
    };
    for (const auto &c : cases) {
        conn().execute(u("delete from TB_SALARY"));
        person(c.stored);
        std::vector<Writer> all = writers();
        for (Writer &w : workbooks())
            all.push_back(std::move(w));
        for (const Writer &w : all) {
            SCOPED_TRACE(std::string(c.stored) + " " + w.file);
            prompts.seen.clear();
            prompts.savePath = out.file(u("out.txt"));
            ASSERT_TRUE(writeFile(prompts.savePath, "earlier"));
            w.make(*this);
            EXPECT_EQ(prompts.seen.back(), u("error: เลขประชาชน ") + u(c.stored) + u(" สมชาย ใจดี ") + u(c.problem)
                                               + u(" ไม่สามารถสร้างแฟ้ม ") + u(w.file)
                                               + u(" ได้ โปรดกลับไปแก้ไขก่อน"));
            EXPECT_EQ(readFile(prompts.savePath), QByteArray("earlier")) << "never padded into another number";
        }
    }
}

// A PID of nothing but blanks or marks nobody sees (a zero-width space, a
// byte-order mark) is no citizen ID, as an empty one is: every file does with
// the person what it does with one without a PID (LOAN.TXT and DEBT refuse
// naming them, สรจ.7 and สลจ.6 leave them out), never writing 13 zeros where
// that person is refused or left out.
TEST_F(StoredCitizenIdTest, AnIdOfBlanksOrInvisibleMarksIsNoId)
{
    std::vector<Writer> all = writers();
    for (Writer &w : workbooks())
        all.push_back(std::move(w));
    // What each file's command tells the officer and leaves in the file.
    const auto outcomes = [&](const QString &stored) {
        conn().execute(u("delete from TB_SALARY"));
        person(stored.toUtf8().constData());
        std::vector<std::pair<std::vector<QString>, QByteArray>> results;
        for (const Writer &w : all) {
            prompts.seen.clear();
            prompts.savePath = out.file(u("out.txt"));
            EXPECT_TRUE(writeFile(prompts.savePath, "earlier"));
            w.make(*this);
            results.emplace_back(prompts.seen, readFile(prompts.savePath));
        }
        return results;
    };
    const auto none = outcomes(QString());
    const QString missing = u("error: ") + MissingPidText(u("นายสมชาย ใจดี"));
    EXPECT_EQ(none[1].first.back(), missing) << "LOAN.TXT";
    EXPECT_EQ(none[2].first.back(), missing) << "DEBT";
    const struct
    {
        const char *what;
        QString stored;
    } cases[] = {
        {"a blank", u(" ")},
        {"U+200B", QString(QChar(0x200B))},
        {"U+FEFF", QString(QChar(0xFEFF))},
        {"blanks and both marks", u(" \u200B\uFEFF ")},
    };
    for (const auto &c : cases) {
        const auto seen = outcomes(c.stored);
        for (std::size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(std::string(c.what) + " " + all[i].file);
            EXPECT_EQ(seen[i].first, none[i].first);
            EXPECT_TRUE(seen[i].second == none[i].second) << "the file differs from a blank PID's";
        }
    }
}

} // namespace
