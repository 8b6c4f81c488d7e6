// Text files with a byte their encoding cannot read, run into a pay column
// from the text page's grid and through the workbook "ส่ง Excel" writes: the
// line is listed with its byte and nothing of it is written, never read with
// the byte dropped; the other lines are written.  A satang field takes digits
// alone.

#include "foundation/ThaiText.h"

#include "TextFileTestSupport.h"
#include "support/TableDump.h"

#include <stdexcept>

using namespace exchangetest;

namespace {

const char *const Ids[] = {"3100110000001", "3100110000002", "3100110000003"};

QByteArray w874(const QString &text)
{
    return Utf8ToTis620(text);
}

// "{k}" stands for person k's ID.
QString withIds(const char *line)
{
    QString text = u(line);
    for (int k = 1; k <= 3; ++k)
        text.replace(QStringLiteral("{%1}").arg(k), u(Ids[k - 1]));
    return text;
}

QByteArray utf8Line(const char *line)
{
    return withIds(line).toUtf8() + "\r\n";
}

QByteArray w874Line(const char *line)
{
    return w874(withIds(line)) + "\r\n";
}

struct ByteCase
{
    const char *name;
    QByteArray bytes;
    QStringList pay12;               // each person's after the run
    std::map<int, const char *> told; // line of the file → words of its reason
};

using CodePageTest = TextGridRunTest;

TEST_F(CodePageTest, ALineWithAByteItsEncodingCannotReadIsListedAndNothingOfItWritten)
{
    std::vector<std::int64_t> persons;
    for (const char *id : Ids)
        persons.push_back(person(u(id), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}}));
    const QString kept = u("9.00");
    const ByteCase cases[] = {
        {"0xFF inside an amount, Windows-874",
         w874Line("{1},สมชาย,1200.00") + w874Line("{2},สมศรี,6").chopped(2) + "\xFF" "00.00\r\n" + w874Line("{3},มานี,300.00"),
         {u("1200.00"), kept, u("300.00")},
         {{2, "บรรทัดที่ 2 ของแฟ้ม มีไบต์ 0xFF ที่ตัวที่ 22 ของบรรทัด ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874) ไม่นำเข้า"}}},
        {"0xFF inside an ID",
         w874Line("{1},สมชาย,100.00") + "31001100\xFF" "00002," + w874(u("สมศรี")) + ",600.00\r\n",
         {u("100.00"), kept, kept},
         {{2, "บรรทัดที่ 2 ของแฟ้ม มีไบต์ 0xFF ที่ตัวที่ 9 ของบรรทัด"}}},
        {"UTF-8 but for one line in Windows-874",
         utf8Line("{1},สมชาย,100.00") + w874Line("{2},สมศรี,200.00") + utf8Line("{3},มานี,300.00"),
         {u("100.00"), kept, u("300.00")},
         {{2, "บรรทัดที่ 2 ของแฟ้ม มีไบต์ 0xCA ที่ตัวที่ 15 ของบรรทัด ซึ่งอ่านเป็น UTF-8 ไม่ได้ (แฟ้มนี้เข้ารหัสแบบ UTF-8) ไม่นำเข้า"}}},
        {"UTF-8 with a stray byte in a line of ASCII",
         utf8Line("{1},สมชาย,100.00") + "3100110000002,x,2\xFF" "00.00\r\n",
         {u("100.00"), kept, kept},
         {{2, "ซึ่งอ่านเป็น UTF-8 ไม่ได้"}}},
        {"an unassigned byte in a name, Windows-874",
         w874Line("{1},สม").chopped(2) + "\xDB" + w874Line("ชาย,100.00") + w874Line("{2},สมศรี,200.00"),
         {kept, u("200.00"), kept},
         {{1, "มีไบต์ 0xDB ที่ตัวที่ 17 ของบรรทัด ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874)"}}},
        {"a line of Thai in UTF-8 in a Windows-874 file",
         w874Line("{1},สมชาย,100.00") + w874Line("{2},สมศรี,200.00") + utf8Line("{3},มานี,300.00"),
         {u("100.00"), u("200.00"), kept},
         {{3, "เป็นข้อความแบบ UTF-8 ขณะที่แฟ้มนี้เป็นรหัสภาษาไทย (Windows-874)"}}},
    };
    for (const ByteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TextGrid grid = gridOf(writeFile(QStringLiteral("bytes.txt"), c.bytes), ImportLayouts(), 0);
        for (const bool excel : {false, true}) {
            SCOPED_TRACE(excel ? "through Excel" : "from the grid");
            const RunOutcome run = runGrid(grid, 0, pairs({{"P12", 3}}), {QStringLiteral("PAY12")}, excel);
            for (std::size_t i = 0; i < persons.size(); ++i)
                EXPECT_EQ(at(QStringLiteral("PAY12"), persons[i]), c.pay12[static_cast<qsizetype>(i)]) << Ids[i];
            std::set<int> told;
            for (const auto &[line, words] : c.told)
                told.insert(line);
            EXPECT_EQ(run.listedLines(), told);
            if (excel)
                continue;
            for (const auto &[line, words] : c.told)
                EXPECT_TRUE(run.listed.count(line) && run.listed.at(line).contains(u(words)))
                    << line << ": " << (run.listed.count(line) ? run.listed.at(line).toStdString() : std::string());
        }
    }
}

// A line listed for its byte is a listed line to "ยกเลิกเงินก่อนนำเข้า" as any
// other: its person keeps the stored amount, and the line says so first.
TEST_F(CodePageTest, TheZeroingKeepsAPersonWhoseLineItListed)
{
    const std::int64_t first = person(u(Ids[0]), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}});
    const std::int64_t second = person(u(Ids[1]), u("ข"), {{QStringLiteral("PAY12"), Currency::baht(9)}});
    const TextGrid grid = gridOf(writeFile(QStringLiteral("z.txt"), w874Line("{1},สมชาย,100.00") + w874Line("{2},สมศรี,")
                                                                     .chopped(2) + "6\xFF" "00.00\r\n"),
                                 ImportLayouts(), 0);
    const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P12", 3}}), gridSource(grid, 1), options(true));
    EXPECT_EQ(at(QStringLiteral("PAY12"), first), u("100.00"));
    EXPECT_EQ(at(QStringLiteral("PAY12"), second), u("9.00"));
    ASSERT_EQ(r.lines.size(), 3);
    const QString &told = r.lines[2];
    EXPECT_TRUE(told.startsWith(u("2|") + u(Ids[1]) + u("|"))) << told.toStdString();
    const qsizetype note = told.indexOf(u("ช่อง PAY12 คงยอดเดิมไว้ ไม่ล้างตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\""));
    const qsizetype byte = told.indexOf(u("บรรทัดที่ 2 ของแฟ้ม มีไบต์ 0xFF"));
    EXPECT_TRUE(note > 0 && byte > note) << told.toStdString();
}

// While a line's citizen ID holds a byte that cannot be read, whose line it is
// is not known (the byte may stand for a digit): "ยกเลิกเงินก่อนนำเข้า" clears
// nobody, neither the person the ID names once the byte is set aside nor
// those the file leaves out, from the grid and through the Excel send; the
// other lines are written and the list says why nothing was cleared.
TEST_F(CodePageTest, TheZeroingClearsNobodyWhileAnIdCannotBeRead)
{
    std::vector<std::int64_t> persons;
    for (const char *id : Ids)
        persons.push_back(person(u(id), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}}));
    const auto gid = std::get<std::int64_t>(
        conn().scalar(QStringLiteral("insert into TB_GROUPTB (FILENAME) values ('x.xls') returning ID")));
    for (const std::int64_t id : {persons[1], persons[2]})
        conn().execute(QStringLiteral("insert into TB_SUMARYTB (SALID, GID, PAYID, PRICE, BALANCE) values (?, ?, 12, 9, 9)"),
                       {id, gid});
    const TextGrid grid = gridOf(writeFile(QStringLiteral("id.txt"), w874Line("{1},สมชาย,100.00") + "31001100\xFF"
                                                                         "00002," + w874(u("สมศรี")) + ",600.00\r\n"),
                                 ImportLayouts(), 0);
    const QStringList tables{QStringLiteral("TB_SUMARYTB"), QStringLiteral("TB_GROUPTB")};
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel ? "through Excel" : "from the grid");
        conn().execute(QStringLiteral("update TB_SALARY set PAY12 = 9"));
        const QString before = testsupport::DumpTables(conn(), tables);
        const ColumnImportSource source = excel ? this->source(sentToExcel(grid, 0), 1, 2) : gridSource(grid, 1);
        const ColumnImportResult r = RunColumnImport(conn(), pairs({{"P12", 3}}), source, options(true));
        EXPECT_EQ(rows(QStringLiteral("select PID, PAY12 from TB_SALARY order by ID")),
                  (QStringList{u(Ids[0]) + u("|100.00"), u(Ids[1]) + u("|9.00"), u(Ids[2]) + u("|9.00")}));
        EXPECT_EQ(testsupport::DumpTables(conn(), tables), before);
        ASSERT_EQ(r.lines.size(), 4);
        EXPECT_TRUE(r.lines[2].startsWith(u("2|"))) << r.lines[2].toStdString();
        EXPECT_EQ(r.lines[3], u("-|-|บรรทัดที่ 2 มีเลขประชาชนที่อ่านไม่ได้ จึงไม่รู้ว่าเป็นของผู้ใด ไม่ได้ล้างช่อง PAY12 ของผู้ใด"
                                "ตามตัวเลือก \"ยกเลิกเงินก่อนนำเข้า\""));
    }
}

// A reader that lists no line refuses such a file, naming the line; the grid
// shows the byte where it stood.
TEST_F(CodePageTest, TheLinesAloneRefuseTheFileAndTheGridShowsTheByte)
{
    const QString path = writeFile(QStringLiteral("r.txt"), QByteArray("3100110000001,100.00\r\n3100110000002,6\xFF" "00.00\r\n"));
    try {
        LoadTextLines(path);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  u("แฟ้ม \"") + path
                      + u("\" บรรทัดที่ 2 มีไบต์ 0xFF ที่ตัวที่ 16 ของบรรทัด ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874) ไม่สามารถนำเข้าได้"));
    }
    const TextGrid grid = gridOf(path, ImportLayouts(), 0);
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[2].value(2), u("6") + QChar(QChar::ReplacementCharacter) + u("00.00"));
}

// An "N" field holds satang in digits alone: "1,234" is listed, never 12.34.
TEST_F(CodePageTest, ASatangFieldWithACommaIsListed)
{
    const std::int64_t first = person(u(Ids[0]), u("ก"), {{QStringLiteral("PAY12"), Currency::baht(9)}});
    const std::int64_t second = person(u(Ids[1]), u("ข"), {{QStringLiteral("PAY12"), Currency::baht(9)}});
    const ImportLayouts layouts = ImportLayouts::FromText(
        QByteArray("[columns]\ncount=1\n1=2\n[title]\n1=satang\n[pid]\n1=1\n[col 1]\n1=C:id\n2=N:pay\n"));
    const TextGrid grid = gridOf(
        writeFile(QStringLiteral("n.txt"), utf8Line("{1}|123400") + utf8Line("{2}|1,234")), layouts, 1);
    ASSERT_EQ(grid.layout, 1);
    EXPECT_EQ(grid.rows[3].value(2), u("1,234")) << "the field stays as the file wrote it";
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel ? "through Excel" : "from the grid");
        const RunOutcome run = runGrid(grid, 1, pairs({{"P12", 2}}), {QStringLiteral("PAY12")}, excel);
        EXPECT_EQ(at(QStringLiteral("PAY12"), first), u("1234.00"));
        EXPECT_EQ(at(QStringLiteral("PAY12"), second), u("9.00"));
        EXPECT_EQ(run.listedLines(), std::set<int>{2});
        if (!excel) {
            EXPECT_TRUE(run.listed.at(2).contains(u("\"1,234\" ไม่ใช่จำนวนเงินเป็นสตางค์"))) << run.listed.at(2).toStdString();
        }
    }
}

} // namespace
