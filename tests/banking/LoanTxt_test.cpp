// LOAN.TXT: the golden file, rows of ten pairs, the citizen-ID check, the sort
// chooser and what ends the command before a file is written.

#include "banking/DirectPayEdits.h"
#include "banking/LoanTxt.h"
#include "registers/PersonOrder.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/CsvDocument.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// Each test here adds people first, then opens the scope, then runs the export with scripted
// answers, and compares the written bytes or the trace of prompts in prompts.seen. TenPairsARow
// instead calls BuildLoanTxt directly, since it is only about row layout.
class LoanTxtTest : public DirectPayTest
{
protected:
    void SetUp() override
    {
        DirectPayTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would go on to use module after a failed set-up.
        if (HasFatalFailure())
            return;
        // The channel number is passed on to AddChannelMember, so it is pinned to 1 first; an
        // empty string from AddChannelMember counts as success.
        const int k = AddChannel(*module, u("สหกรณ์"));
        ASSERT_EQ(k, 1);
        ASSERT_EQ(AddChannelMember(*module, k, ColumnLine(8)), QString());
        ASSERT_EQ(AddChannelMember(*module, k, ColumnLine(9)), QString());
    }

    // Every caller runs this before openScope(). The people cover the awkward fields: a run of
    // spaces, a comma and double quotes in names, and a citizen ID typed in Thai digits.
    void office()
    {
        addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย    ใจดี")},
                   {u("PAY6"), money(1500)}, {u("PAY7"), Currency::fromRaw(3502500)}});
        addPerson({{u("PID"), u("๐๐๑๒๓๔๕๖๗๘๙๐๑")}, {u("SUR"), u("นาง")}, {u("NAME"), u("มาลี, จูเนียร์")}});
        addPerson({{u("PID"), u("3100500000019")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมปอง \"ป๋อง\" ดีใจ")},
                   {u("PAY8"), money(100)}, {u("PAY9"), Currency::fromRaw(505000)}});
        // Suspended and without a citizen ID: no row, and not checked.
        addPerson({{u("SUR"), u("นาย")}, {u("NAME"), u("งด จ่าย")}, {u("FSTATUS"), std::int64_t(1)},
                   {u("PAY6"), money(10)}});
    }

    // Each item pairs a PAY column number with the code written before its amount: 6 reads PAY6
    // and puts 00123 in front. Nobody in office() sets PAY35, so the last item covers a column
    // without an amount.
    const QList<LoanItem> items{{6, u("00123")}, {7, u("00456")}, {35, u("00789")}};
    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(LoanTxtTest, GoldenFileOfASmallOffice)
{
    office();
    openScope();
    prompts.savePath = out.file(u("LOAN.TXT"));
    MakeLoanTxt(*module, ReportScope(), u("ข้าราชการ"), items, prompts);
    EXPECT_EQ(readFile(prompts.savePath), golden(u("LOAN.TXT")));
    // The order matters as much as the texts: confirm, save path, locale, sort chooser, progress,
    // then the closing message. The progress count is 4 although only three of the people from
    // office() get a row.
    const std::vector<QString> seen{u("confirm: ยืนยันจะส่งข้อมูลหนี้รายเดือนของ \"ข้าราชการ\" ใช่หรือไม่ ?"),
                                    u("save: .TXT LOAN.TXT"),
                                    u("locale"),
                                    u("select: การเรียงข้อมูล"),
                                    u("progress: ข้อมูลหนี้รายเดือน 4"),
                                    u("info: สร้างไฟล์ \"") + prompts.savePath + u("\" เสร็จแล้ว")};
    EXPECT_EQ(prompts.seen, seen);
    EXPECT_EQ(prompts.saveFilter, u("Text File (*.txt)|*.txt|All File (*.*)|*.*"));
}

TEST_F(LoanTxtTest, TenPairsARow)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}});
    // The update has no where clause, so it relies on the single person added above. PAY6 to PAY17
    // each receive their own column number as amount, which makes a misplaced pair visible.
    for (int n = 6; n <= 17; ++n)
        conn().execute(u("update TB_SALARY set PAY%1 = ?").arg(n), {money(n)});
    openScope();
    // Opens a fresh dataset per call and takes count items from column 6 upwards, so rowsOf(12)
    // asks for columns 6 to 17 with codes 00006 to 00017.
    const auto rowsOf = [this](int count) {
        QList<LoanItem> list;
        for (int n = 6; n < 6 + count; ++n)
            list.append({n, IntToStrZero(n, 5)});
        db::Dataset persons(&conn());
        OpenScopePersons(*module, persons, ReportScope(), 0);
        return AnsiToQString(BuildLoanTxt(persons, module->Config(), list).document.toBytes());
    };
    const QString head = u("3100500123456,นายสมชาย ใจดี");
    QString ten = head, twelve;
    for (int n = 6; n <= 15; ++n)
        ten += u(",%1,%2").arg(IntToStrZero(n, 5)).arg(n);
    // Twelve items need two rows: the first takes columns 6 to 15, the second repeats ID and name,
    // carries 16 and 17, and is padded with eight 0,0 pairs to reach ten.
    twelve = ten + u("\r\n") + head + u(",00016,16,00017,17") + u(",0,0").repeated(8) + u("\r\n");
    EXPECT_EQ(rowsOf(10), ten + u("\r\n"));
    EXPECT_EQ(rowsOf(12), twelve);
    EXPECT_EQ(rowsOf(1), head + u(",00006,6") + u(",0,0").repeated(9) + u("\r\n"));
    // Thirty items: three rows, every pair taken.
    EXPECT_EQ(rowsOf(30).count(u("\r\n")), 3);
}

TEST_F(LoanTxtTest, APayablePersonWithoutCitizenIdRefusesTheFile)
{
    office();
    // A citizen ID of blanks must count as missing, just like the one left out for the next
    // person. The names are added with ข before ก, so the expected message would not match if it
    // were sorted by name.
    addPerson({{u("SUR"), u("นาย")}, {u("NAME"), u("ข ไม่มีเลข")}, {u("PID"), u("  ")}});
    addPerson({{u("SUR"), u("นาย")}, {u("NAME"), u("ก ไม่มีเลข")}});
    openScope();
    prompts.savePath = out.file(u("LOAN.TXT"));
    // Existing content at the target path shows that a refusal neither truncates nor replaces an
    // earlier file.
    ASSERT_TRUE(writeFile(prompts.savePath, "earlier"));
    // Kept to prove that the refusal leaves the person list on the same statement, with its
    // controls still enabled.
    const QString sqlBefore = module->SalTbl.sql();
    MakeLoanTxt(*module, ReportScope(), u("ข้าราชการ"), items, prompts);
    // Both at once, in the print window's order, before any question.
    EXPECT_EQ(prompts.seen, std::vector<QString>{u("error: ข ไม่มีเลข ยังไม่ได้ระบุเลขประชาชน\n"
                                                   "ก ไม่มีเลข ยังไม่ได้ระบุเลขประชาชน\n"
                                                   "ไม่สามารถสร้างแฟ้ม LOAN.TXT ได้ โปรดกลับไปแก้ไขก่อน")});
    EXPECT_EQ(readFile(prompts.savePath), QByteArray("earlier"));
    EXPECT_EQ(module->SalTbl.sql(), sqlBefore);
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(LoanTxtTest, TheSecondOptionOrdersByCitizenId)
{
    office();
    openScope();
    prompts.savePath = out.file(u("LOAN.TXT"));
    // Answers count from zero, so 1 picks the second option of the sort chooser.
    prompts.selects = {1};
    MakeLoanTxt(*module, ReportScope(), u("ข้าราชการ"), items, prompts);
    QStringList ids;
    // The citizen ID fills the first 13 characters of a row, so cutting there gives the row order.
    // The Thai-digit ID is written as 0012345678901 yet comes last; sorting on the written form
    // would put it first.
    for (const QString &line : AnsiToQString(readFile(prompts.savePath)).split(u("\r\n"), Qt::SkipEmptyParts))
        ids << line.left(13);
    // By PID as stored: "๐๐๑๒…" after "3100…".
    EXPECT_EQ(ids, (QStringList{u("3100500000019"), u("3100500123456"), u("0012345678901")}));
}

TEST_F(LoanTxtTest, WhatEndsTheCommandBeforeAFile)
{
    office();
    openScope();
    prompts.savePath = out.file(u("LOAN.TXT"));
    MakeLoanTxt(*module, ReportScope(), u("ข้าราชการ"), {}, prompts);
    EXPECT_EQ(prompts.seen, std::vector<QString>{u("error: ยังไม่ได้กำหนดรายการหนี้ที่ต้องการส่งออก")});

    // The trace keeps growing across calls, so it is cleared before each case to make the counts
    // and back() speak for one run.
    prompts.seen.clear();
    prompts.confirmAnswer = false;
    MakeLoanTxt(*module, ReportScope(), u("ข้าราชการ"), items, prompts);
    EXPECT_EQ(prompts.seen.size(), 1u);

    prompts.seen.clear();
    prompts.confirmAnswer = true;
    // An empty answer stands for leaving the sort chooser without a choice. By then the save path
    // has already been given, so this is the latest exit tested here.
    prompts.selects = {std::nullopt};
    MakeLoanTxt(*module, ReportScope(), u("ข้าราชการ"), items, prompts);
    EXPECT_EQ(prompts.seen.back(), u("select: การเรียงข้อมูล"));
    // All three runs share this path, so one check at the end covers them all.
    EXPECT_FALSE(QFileInfo::exists(prompts.savePath));
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

} // namespace
