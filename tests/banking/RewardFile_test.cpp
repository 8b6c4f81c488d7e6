// The reward and cost-of-living file: the golden text file, the workbook form
// read back by python3-xlrd, the file type chosen in the save dialog, the
// refusals, the fields cut and quoted, and a walk that fails half-way.

#include "banking/RewardFile.h"

#include "foundation/PythonTool.h"

#include "DirectPayTestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace directpaytest;

namespace {

// office() fills the database, request() gives the choices of the page, and records() builds the
// rows without any dialog. The tests that go through MakeRewardFile answer its dialogs from
// prompts and then compare what prompts has logged.
class RewardFileTest : public DirectPayTest
{
protected:
    // Six people, of whom four reach the file: the one with FSTATUS set and the one with BACKTAX
    // set are left out although they have an amount. Changing anyone here changes the golden file,
    // the progress count and the workbook rows.
    void office()
    {
        addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")},
                   {u("REC3"), money(1500)}});
        // No amount at all, which is written as 000. The leading blank and the run of blanks are
        // tidied, and the comma stays part of the surname.
        addPerson({{u("PID"), u("1234567890123")}, {u("SUR"), u("นาง")}, {u("NAME"), u(" สมศรี   ใจดี, จูเนียร์")}});
        // A first name of 35 characters keeps 30.
        addPerson({{u("PID"), u("0000000000042")}, {u("SUR"), u("นาย")},
                   {u("NAME"), u("สมชายสมชายสมชายสมชายสมชายสมชายสมชาย ดี")}, {u("REC3"), Currency::fromRaw(2505000)}});
        addPerson({{u("PID"), u("3100500000043")}, {u("SUR"), u("นาย")}, {u("NAME"), u("งด จ่าย")},
                   {u("FSTATUS"), std::int64_t(1)}, {u("REC3"), money(100)}});
        addPerson({{u("PID"), u("3100500000051")}, {u("SUR"), u("นาย")}, {u("NAME"), u("เก็บ ภาษี")},
                   {u("BACKTAX"), std::int64_t(1)}, {u("REC3"), money(100)}});
        // A negative amount keeps its record in the full file but is dropped when only those with
        // an amount are wanted.
        addPerson({{u("PID"), u("3100500000035")}, {u("SUR"), u("นางสาว")}, {u("NAME"), u("คืนเงิน ก่อนหน้า")},
                   {u("REC3"), money(-5)}});
        openScope();
    }

    // Month 5 and year 2567 give the suggested name B052567. The number before the two dots in the
    // row picks the income column, so 3 reads REC3, and the last value is the income code.
    RewardRequest request()
    {
        RewardRequest r;
        r.year = 2567;
        r.month = 5;
        r.departmentUnit = u("สพฐ.");
        r.divisionUnit = u("สพป.ทดสอบ");
        r.row = BonusRow{u("เงินรางวัล"), u("3..ค่าตอบแทน"), u("30010")};
        return r;
    }

    // Runs the person query itself, so a test can look at the separate fields before they are
    // joined into text.
    QList<QStringList> records(const RewardRequest &r)
    {
        db::Dataset persons(&conn());
        module->PreparePersonQuery(persons);
        // The SQL and its parameters come from the same statement object and have to be set
        // together before the query is opened.
        const ReportFilter statement = ReportFilterStatement(ReportScope());
        persons.setSql(statement.sql);
        persons.setParams(statement.params);
        persons.open();
        return BuildRewardRecords(persons, r).records;
    }

    testsupport::TempFolder out;
    ScriptedPrompts prompts;
};

TEST_F(RewardFileTest, GoldenTextFile)
{
    office();
    // The scripted save dialog answers with this path.
    prompts.savePath = out.file(u("B052567.txt"));
    MakeRewardFile(*module, ReportScope(), request(), prompts);
    EXPECT_EQ(readFile(prompts.savePath), golden(u("B052567.txt")));
    // The suggested name, the three file types, no message at the end.
    const std::vector<QString> seen{u("save: .txt B052567"), u("progress: เงินรางวัล 6")};
    // The whole log is compared, so one more message, or the same ones in another order, fails the
    // test.
    EXPECT_EQ(prompts.seen, seen);
    EXPECT_EQ(prompts.saveFilter, u("Text File(s). (*.txt)|*.txt|MS Excel(s). (*.xls)|*.xls|All File(s). (*.*)|*.*"));
    // One step for each person walked, including the two who get no record: six steps for four
    // lines.
    EXPECT_EQ(prompts.steps, 6);
}

TEST_F(RewardFileTest, OnlyThoseWithAnAmountWhenTicked)
{
    office();
    RewardRequest r = request();
    r.onlyWithAmount = true;
    QStringList ids;
    for (const QStringList &record : records(r))
        ids << record.at(2);
    // Missing are the person without an amount, the one with -5, and the two whose status or tax
    // mark keeps them out in any case.
    EXPECT_EQ(ids, (QStringList{u("3100500123456"), u("0000000000042")}));
}

// Fields as typed, cut and quoted.
TEST_F(RewardFileTest, FieldsAsTypedCutAndQuoted)
{
    addPerson({{u("PID"), u("3100500123456")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย")}, {u("REC2"), money(7)}});
    openScope();
    RewardRequest r = request();
    r.year = 2566;
    // Column 2 this time, so the amount has to come from REC2.
    r.row = BonusRow{u("ค่าครองชีพ"), u("2..เงินเพิ่ม"), u("30020")};
    // 85 characters, of which the record keeps 80.
    r.departmentUnit = QString(85, u'ก');
    // The quote marks must be doubled and the field quoted; the blank at the end stays.
    r.divisionUnit = u("สพป.'ทดสอบ' ");
    const QList<QStringList> rows = records(r);
    ASSERT_EQ(rows.size(), 1);
    // A name without a blank is all surname.
    EXPECT_EQ(rows[0].mid(0, 6), (QStringList{u("2566"), u("05"), u("3100500123456"), u("นาย"), QString(), u("สมชาย")}));
    EXPECT_EQ(rows[0][6], QString(80, u'ก'));
    // Amounts are written without a decimal point, the last two digits being the hundredths: 7
    // becomes 700, as 1500 becomes 150000 in the other tests.
    EXPECT_EQ(rows[0][9], u("700"));
    // The empty first name still takes its place, which is why two commas follow the title.
    EXPECT_EQ(RewardText(rows), (u("2566,05,3100500123456,นาย,,สมชาย,") + QString(80, u'ก')
                                 + u(",'สพป.''ทดสอบ'' ',30020,700,00000000,00000000\r\n"))
                                    .toUtf8());
}

// A missing row is refused before the save dialog opens, so its log has no "save:" entry. An
// incomplete row is refused after a path has been chosen, and even then no file may appear.
TEST_F(RewardFileTest, WhatRefusesTheFile)
{
    office();
    prompts.savePath = out.file(u("B052567.txt"));
    struct Case
    {
        const char *what;
        std::optional<BonusRow> row;
        std::vector<QString> seen;
    };
    const QString incomplete = u("error: การกำหนดข้อมูลสำหรับการสร้างไฟล์ตามที่เลือกยังไม่ครบถ้วน");
    const Case cases[] = {
        {"no row ticked", std::nullopt, {u("error: ยังไม่ได้เลือกประเภทรายได้ที่ต้องการสร้างไฟล์")}},
        {"no code", BonusRow{u("เงินรางวัล"), u("3..ค่าตอบแทน"), QString()}, {u("save: .txt B052567"), incomplete}},
        {"a column without a number", BonusRow{u("เงินรางวัล"), u("ค่าตอบแทน"), u("30010")},
         {u("save: .txt B052567"), incomplete}},
        {"column 0", BonusRow{u("เงินรางวัล"), u("0..ไม่มี"), u("30010")}, {u("save: .txt B052567"), incomplete}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The log grows from call to call, so it is emptied before every case.
        prompts.seen.clear();
        RewardRequest r = request();
        r.row = c.row;
        MakeRewardFile(*module, ReportScope(), r, prompts);
        EXPECT_EQ(prompts.seen, c.seen);
        EXPECT_FALSE(QFileInfo::exists(prompts.savePath));
    }
    // A cancelled save dialog writes nothing either.
    prompts.seen.clear();
    // An empty path is how the scripted dialog says it was cancelled.
    prompts.savePath.clear();
    MakeRewardFile(*module, ReportScope(), request(), prompts);
    EXPECT_EQ(prompts.seen, std::vector<QString>{u("save: .txt B052567")});
}

TEST_F(RewardFileTest, AnEmptyScopeGivesAnEmptyFile)
{
    openScope();
    prompts.savePath = out.file(u("B052567.txt"));
    MakeRewardFile(*module, ReportScope(), request(), prompts);
    // The existence check comes first so that a missing file cannot pass for an empty one.
    ASSERT_TRUE(QFileInfo::exists(prompts.savePath));
    EXPECT_EQ(readFile(prompts.savePath), QByteArray());
}

// The workbook form, whatever the name typed, for any file type but the first.
TEST_F(RewardFileTest, WorkbookFormReadBackByXlrd)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    office();
    // Index 0 is the text form; 1 and 2 are the other two entries of the save dialog. The second
    // pass keeps a .txt name to show that the chosen type decides the form, not the extension.
    for (const int filter : {1, 2}) {
        SCOPED_TRACE(filter);
        prompts.saveFilterIndex = filter;
        prompts.savePath = out.file(filter == 1 ? u("B052567.xls") : u("B052567.txt"));
        MakeRewardFile(*module, ReportScope(), request(), prompts);
        // The script prints one line about the sheet, one with the column widths, then one line a
        // row. xlrd gives widths in 1/256 of a character, hence the division.
        const PythonResult r = runPython(u(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name, sheet.nrows, sheet.ncols)
print(' '.join(str(sheet.colinfo_map[c].width // 256) for c in range(12)))
for r in range(sheet.nrows):
    print('|'.join('%s:%s' % (xlrd.sheet.ctype_text[c.ctype], c.value) for c in sheet.row(r)))
)"),
                                         {prompts.savePath});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = r.out.trimmed().split(u'\n');
        // Two lines about the sheet and four records.
        ASSERT_EQ(lines.size(), 6) << r.out.toStdString();
        EXPECT_EQ(lines[0], u("1 ข้อมูล 4 12"));
        EXPECT_EQ(lines[1], u("12 8 14 20 50 50 90 90 20 12 12 12"));
        // No heading: the first record in the first row, every cell text.
        EXPECT_EQ(lines[2], u("text:2567|text:05|text:3100500123456|text:นาย|text:สมชาย|text:ใจดี|text:สพฐ."
                              "|text:สพป.ทดสอบ|text:30010|text:150000|text:00000000|text:00000000"));
        // A cell needs no quoting, so the comma stands in the surname as it is.
        EXPECT_TRUE(lines[3].contains(u("|text:ใจดี, จูเนียร์|"))) << lines[3].toStdString();
        EXPECT_TRUE(lines[3].contains(u("|text:000|"))) << lines[3].toStdString();
    }
}

TEST_F(RewardFileTest, AWalkThatFailsHalfWayLeavesTheEarlierFile)
{
    // Installed before the people are added, so that failAt() below can make the walk break at a
    // chosen record.
    installFailablePay();
    office();
    for (const int filter : {0, 1}) {
        SCOPED_TRACE(filter);
        prompts.saveFilterIndex = filter;
        prompts.savePath = out.file(u("B052567.txt"));
        // Written afresh for both forms, so each pass starts with a file that must survive.
        ASSERT_TRUE(writeFile(prompts.savePath, "earlier"));
        // The third person added is picked, so the walk has already passed others when it breaks.
        failAt(std::get<std::int64_t>(conn().scalar(u("select ID from TB_SALARY where PID = '0000000000042'"))));
        EXPECT_THROW(MakeRewardFile(*module, ReportScope(), request(), prompts), db::DbError);
        EXPECT_EQ(readFile(prompts.savePath), QByteArray("earlier"));
        // Hidden files are listed too, so a temporary file left behind would show up here.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("B052567.txt")});
    }
}

} // namespace
