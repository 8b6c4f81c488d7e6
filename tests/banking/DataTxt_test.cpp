// DATA.TXT: the golden file of a small office, the line's fields, what is
// refused before anything is written, and the person list put back.

#include "banking/DataTxt.h"
#include "foundation/ThaiText.h"
#include "registers/PersonOrder.h"

#include "DirectPayTestSupport.h"

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// Checks the comma-separated income file at three levels: one line from DataTxtLine, the bytes
// BuildDataTxt makes in memory, and the whole dialogue of MakeDataTxt down to the file on disk.
// The tests that read the database insert their rows first, then call openScope, then export.
// Scripted prompts supply the user's answers and record what was shown, so a run is judged by its
// messages as well as by its file. The refusal test puts an earlier file at the target path, which
// shows that a refused export leaves it untouched.
class DataTxtTest : public DirectPayTest
{
protected:
    // Three payable persons in three units, inserted out of unit order, and two who are not paid.
    void office()
    {
        Columns first{{u("DCODE"), u("02")}, {u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")},
                      {u("NAME"), u("สมชาย ใจดี")}};
        for (const char *month : {"01", "02", "03", "04"})
            first[u("A1") + u(month)] = money(25000);
        // Up to month 3 this person has 3 × 25000 + 1000 = 76000, 3 × 500 = 1500 and 3 × 750 =
        // 2250 baht, the sums TheLineFieldByField formats. A104 lies past that month and must stay
        // out.
        first[u("A401")] = money(1000);
        for (const char *month : {"01", "02", "03"}) {
            first[u("A2") + u(month)] = money(500);
            first[u("A3") + u(month)] = money(750);
        }
        // A December amount, large enough to show at once in the golden file if later months were
        // added to a March export.
        first[u("A212")] = money(9999);
        addPerson(first);
        // Thai digits in PID, no blank in NAME and no amount at all, in one row.
        addPerson({{u("DCODE"), u("01")}, {u("PID"), u("๐๐๑๒๓๔๕๖๗๘๙๐๑")}, {u("SUR"), u("นาง")}, {u("NAME"), u("มาลี")}});
        // Raw values count 10000 to the baht: 1005000 is 100.50 and 2500 is 0.25, together 100.75.
        // A204 belongs to month 4, outside the export.
        addPerson({{u("DCODE"), u("03")},
                   {u("PID"), u("3100500000010")},
                   {u("SUR"), u(" นางสาว ")},
                   {u("NAME"), u("สมศรี  ณ อยุธยา")},
                   {u("A501"), Currency::fromRaw(1005000)},
                   {u("A502"), Currency::fromRaw(2500)},
                   {u("A204"), money(999)}});
        // This row and the next carry an amount, so it is their flag and not a zero sum that keeps
        // them out.
        addPerson({{u("DCODE"), u("01")}, {u("PID"), u("3100500000001")}, {u("NAME"), u("คงไว้ ภาษี")},
                   {u("BACKTAX"), std::int64_t(1)}, {u("A101"), money(100)}});
        addPerson({{u("DCODE"), u("01")}, {u("PID"), u("3100500000002")}, {u("NAME"), u("งด จ่าย")},
                   {u("FSTATUS"), std::int64_t(1)}, {u("A101"), money(100)}});
    }

    testsupport::TempFolder out;
    // An empty savePath stands for a cancelled save dialog; confirmAnswer is the reply to the
    // yes/no question.
    ScriptedPrompts prompts;
};

TEST_F(DataTxtTest, GoldenFileOfASmallOffice)
{
    office();
    openScope();
    prompts.savePath = out.file(u("DATA.TXT"));
    MakeDataTxt(*module, ReportScope(), u("2568"), 3, prompts);
    EXPECT_EQ(readFile(prompts.savePath), golden(u("DATA.TXT")));
    const std::vector<QString> seen{u("confirm: ยืนยันจะส่งข้อมูลตั้งฐานรายได้ใช่หรือไม่ ?"), u("save: .txt "),
                                    u("progress: ข้อมูลตั้งฐานรายได้ 5"),
                                    u("info: สร้างแฟ้ม \"") + prompts.savePath + u("\" เสร็จแล้ว")};
    EXPECT_EQ(prompts.seen, seen);
    EXPECT_EQ(prompts.saveFilter, u("Text File (*.txt)|*.txt|All File (*.*)|*.*"));
    // Progress counts the persons read, the two unpaid ones included, not the lines written.
    EXPECT_EQ(prompts.steps, 5);
    // Hidden files are listed too, so a leftover working file beside DATA.TXT would fail the test.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("DATA.TXT")});
}

TEST_F(DataTxtTest, TheLineFieldByField)
{
    DataTxtPerson person{u("3-1005-00123-45-6"), u("นาย"), u("สมชาย ใจดี"), Currency::baht(76000), Currency::baht(1500),
                         Currency::baht(2250)};
    // The dashes drop out of the PID, the month gets two digits, and amounts are in hundredths of
    // a baht: 76000 baht becomes 7600000.
    EXPECT_EQ(DataTxtLine(u("2568"), 3, person), u("2568,03,3100500123456,นาย,สมชาย,ใจดี,7600000,150000,225000,000,000"));
    struct Case
    {
        const char *year;
        int month;
        DataTxtPerson person;
        const char *line;
    };
    // Amounts have at least three digits: raw 5000 is 0.50 baht, hence 050, and zero is 000. A
    // short PID is filled with zeros on the left to 13 digits.
    const Case cases[] = {
        // The year is padded as typed.
        {"67", 12, {u("3100500123456"), u("นาย"), u("ก ข"), {}, {}, {}}, "0067,12,3100500123456,นาย,ก,ข,000,000,000,000,000"},
        // Without PID: thirteen zeros; without a blank in NAME: no first name.
        {"2568", 1, {QString(), u(" นาง "), u("มาลี"), {}, {}, {}}, "2568,01,0000000000000,นาง,,มาลี,000,000,000,000,000"},
        // Half a baht and a negative sum.
        {"2568", 2, {u("1"), u("นาย"), u("ก ข"), Currency::fromRaw(5000), -Currency::baht(5), {}},
         "2568,02,0000000000001,นาย,ก,ข,050,-500,000,000,000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataTxtLine(u(c.year), c.month, c.person), u(c.line)) << c.line;
}

TEST_F(DataTxtTest, AQuoteGoesAsItIsAndATabAsABlank)
{
    // The department splits a line at its commas only: quotes are letters of
    // the name, and quoting the field would put more of them into it.
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย\t")}, {u("NAME"), u("\"ป๋อง\"\tสม\"ชาย ใจดี")},
               {u("A101"), money(100)}});
    openScope();
    db::Dataset persons(&module->ZConnect);
    OpenScopePersons(*module, persons, ReportScope(), 2);
    // Building without prompts or a path lets refusal, line count and bytes be checked apart from
    // the saving.
    const DataTxtFile file = BuildDataTxt(persons, u("2568"), 1);
    EXPECT_TRUE(file.refusal.isEmpty()) << file.refusal.toStdString();
    EXPECT_EQ(file.lines, 1);
    // The tab has become a blank, and the name splits at its first blank; the later one stays
    // inside the last name.
    EXPECT_EQ(AnsiToQString(file.bytes),
              u("2568,01,3100500123456,นาย,\"ป๋อง\",สม\"ชาย ใจดี,10000,000,000,000,000\r\n"));
}

TEST_F(DataTxtTest, AnEmptyScopeWritesAnEmptyFile)
{
    office();
    ReportScope scope;
    scope.staffType = u("4..ลูกจ้างชั่วคราว");
    openScope(scope);
    prompts.savePath = out.file(u("DATA.TXT"));
    MakeDataTxt(*module, scope, u("2568"), 3, prompts);
    // Existence is asserted apart from the contents, to tell a file of zero bytes from no file.
    EXPECT_TRUE(QFileInfo::exists(prompts.savePath));
    EXPECT_EQ(readFile(prompts.savePath), QByteArray());
    EXPECT_TRUE(prompts.sawStarting(u("info: สร้างแฟ้ม")));
}

TEST_F(DataTxtTest, ACommaInANameRefusesTheFileBeforeAnythingIsWritten)
{
    office();
    addPerson({{u("DCODE"), u("02")}, {u("PID"), u("3100500000003")}, {u("SUR"), u("นาย")},
               {u("NAME"), u("สมปอง, จูเนียร์")}});
    // A second offender in a later unit: the first run must name the comma in unit 02, and this
    // row gets its turn once that is mended.
    addPerson({{u("DCODE"), u("04")}, {u("PID"), u("3100500000004")}, {u("SUR"), u("นาย\nสอง")}, {u("NAME"), u("ก ข")}});
    openScope();
    prompts.savePath = out.file(u("DATA.TXT"));
    ASSERT_TRUE(writeFile(prompts.savePath, "earlier"));
    MakeDataTxt(*module, ReportScope(), u("2568"), 3, prompts);
    EXPECT_EQ(prompts.seen.back(),
              u("error: ชื่อของ \"นายสมปอง, จูเนียร์\" มีเครื่องหมายจุลภาค (,) ไม่สามารถสร้างแฟ้ม DATA.TXT ได้ "
                "โปรดกลับไปแก้ไขก่อน"));
    EXPECT_EQ(readFile(prompts.savePath), QByteArray("earlier"));

    // A line break in the title counts the same.
    conn().execute(u("update TB_SALARY set NAME = 'สมปอง จูเนียร์' where PID = '3100500000003'"));
    // The scope is opened again after the update, before the second export.
    openScope();
    MakeDataTxt(*module, ReportScope(), u("2568"), 3, prompts);
    // Unlike a tab, which turns into a blank, a line break refuses the file; it would split the
    // person's line in two.
    EXPECT_EQ(prompts.seen.back(), u("error: ") + DataTxtCommaText(u("นาย\nสองก ข")));
    EXPECT_EQ(readFile(prompts.savePath), QByteArray("earlier"));
}

TEST_F(DataTxtTest, NoAnswerNoFile)
{
    office();
    openScope();
    prompts.savePath = out.file(u("DATA.TXT"));
    prompts.confirmAnswer = false;
    MakeDataTxt(*module, ReportScope(), u("2568"), 3, prompts);
    // A "no" ends the run at the question, before the save dialog.
    EXPECT_EQ(prompts.seen.size(), 1u);
    prompts.confirmAnswer = true;
    prompts.savePath.clear();
    MakeDataTxt(*module, ReportScope(), u("2568"), 3, prompts);
    EXPECT_EQ(prompts.seen.back(), u("save: .txt "));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
