// The register text files byte for byte, and reading them back, without a database.

#include "foundation/ThaiText.h"
#include "foundation/workbook/WorkbookError.h"
#include "payrecords/RegisterFiles.h"

#include "RegisterTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace registertest;

// Checks the register writer and reader against fixture files and against each other. The row
// builders feed RegisterFileBytes, whose output must equal the fixtures, and ReadRegisterFile must
// turn those fixtures back into the same rows, so a change of layout has to reach the writer, the
// reader, the fixtures and the builders together. Other tests give the reader small files built
// from literals, with Thai text passed through ansi where the code page is wanted, and expect
// rows, a whole-file error or a list of bad lines. The last test saves to disk, once normally and
// once under a forced write failure.
QByteArray ansi(const char *text)
{
    return Utf8ToAnsi(QByteArray(text));
}

// The rows the three fixtures hold, as the tables give them.
std::vector<RegisterRow> bandRows()
{
    // The code in the first value is not part of a band line; the reader makes it from the line's
    // place in the file. These codes must therefore run 001, 002 in order for the round trip to
    // match.
    return {{u("001"), u("ครูผู้ช่วย"), money("15050"), money("15800"), money("15440"), money("15800"), money("20000"),
             money("17900")},
            {u("002"), u("คศ.1"), money("15050.5"), money("24000"), money("19525.25"), money("24000"), money("30000"),
             money("27000")}};
}

std::vector<RegisterRow> positionRows()
{
    return {{u("001"), u("ครู"), u("001..ครูผู้ช่วย")}, {u("002"), u("ผู้อำนวยการโรงเรียน"), u("002..คศ.1")}};
}

std::vector<RegisterRow> rateRows()
{
    // The missing name is an empty text, not a null: both are written as nothing between the
    // commas, but reading gives back the empty text.
    return {{u("คศ.1"), money("15050"), u("คศ.2"), money("15800")},
            {u("คศ.1"), money("15800.5"), u(""), money("0")}};
}

class RegisterFilesTest : public ::testing::Test
{
protected:
    // Set before each test, so a test that changed the flag could not affect the next one.
    void SetUp() override { CfgConvertUTF8 = true; }
};

TEST_F(RegisterFilesTest, EachKindIsWrittenByteForByte)
{
    EXPECT_EQ(RegisterFileBytes(RegisterKind::Bands, bandRows()), fixture("pathpos.txt"));
    EXPECT_EQ(RegisterFileBytes(RegisterKind::Positions, positionRows()), fixture("position.txt"));
    EXPECT_EQ(RegisterFileBytes(RegisterKind::Rates, rateRows()), fixture("rate.txt"));
    // Only the band line carries a blank, between the lower and the upper range.
    EXPECT_TRUE(fixture("pathpos.txt").contains(ansi("ครูผู้ช่วย,15050,15800,15440, 15800,20000,17900\r\n")));
}

TEST_F(RegisterFilesTest, NumbersAreShortestAndMissingValuesStayEmptyOrZero)
{
    // A null follows its column: a name becomes nothing between two commas, an amount becomes 0.
    // The first row, whose last two values are null, therefore ends in ",,0".
    const std::vector<RegisterRow> rows{{u("ก"), money("15050.50"), db::Value{}, db::Value{}},
                                        {db::Value{}, money("0.25"), u("ข"), money("-3")}};
    EXPECT_EQ(RegisterFileBytes(RegisterKind::Rates, rows),
              QByteArray("PATHRATE\r\n") + ansi("ก") + ",15050.5,,0\r\n,0.25," + ansi("ข") + ",-3\r\n");
    EXPECT_EQ(RegisterFileBytes(RegisterKind::Positions, {}), QByteArray("POSITION\r\n"));
}

TEST_F(RegisterFilesTest, EachFixtureReadsBackToItsRows)
{
    const struct
    {
        RegisterKind kind;
        const char *file;
        std::vector<RegisterRow> rows;
    } cases[] = {{RegisterKind::Bands, "pathpos.txt", bandRows()},
                 {RegisterKind::Positions, "position.txt", positionRows()},
                 {RegisterKind::Rates, "rate.txt", rateRows()}};
    for (const auto &c : cases) {
        const RegisterFileRead read = ReadRegisterFile(c.kind, fixture(c.file));
        ASSERT_TRUE(read.ok()) << c.file << ": " << read.error.toStdString();
        EXPECT_EQ(read.rows, c.rows) << c.file;
    }
}

TEST_F(RegisterFilesTest, BandsAreNumberedInFileOrderAndAnEmptyNameIsMade)
{
    // A heading in lower case, bare LF endings, a blank before an amount and a last line without
    // an ending are accepted.
    const QByteArray file = QByteArray("pathposition\n") + ansi("ข,1,2,3, 4,5,6\n") + ",7,8,9,10,11,12\n"
                            + ansi("ก,1,1,1,1,1,1");
    const RegisterFileRead read = ReadRegisterFile(RegisterKind::Bands, file);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), 3u);
    const QString codes[] = {u("001"), u("002"), u("003")};
    // The second line has no name, so it gets one from its own number, without leading zeros. The
    // name ก stays third although it sorts before ข: nothing is reordered.
    const QString names[] = {u("ข"), u("อัตรา 2"), u("ก")};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.rows[i][0], db::Value(codes[i]));
        EXPECT_EQ(read.rows[i][1], db::Value(names[i]));
    }
    EXPECT_EQ(read.rows[1][7], db::Value(money("12")));
}

TEST_F(RegisterFilesTest, FieldsSplitAtEveryCommaAsTheyAlwaysHave)
{
    // A position keeps three fields; a rate's last field is the rest of the line.
    const RegisterFileRead positions =
        ReadRegisterFile(RegisterKind::Positions, QByteArray("POSITION\r\n") + ansi("003,ครู, ชำนาญการ,001,x\r\n"));
    ASSERT_TRUE(positions.ok());
    // The third field keeps its leading blank and ends at the next comma, so "001" and "x" are
    // dropped.
    EXPECT_EQ(positions.rows.at(0), (RegisterRow{u("003"), u("ครู"), u(" ชำนาญการ")}));
    const RegisterFileRead rates =
        ReadRegisterFile(RegisterKind::Rates, QByteArray("PATHRATE\r\n") + ansi(" ค 1 , 100 ,, 200 \r\n"));
    ASSERT_TRUE(rates.ok());
    // Blanks around a name are kept, while those around an amount are ignored: " 100 " reads as
    // 100.
    EXPECT_EQ(rates.rows.at(0), (RegisterRow{u(" ค 1 "), money("100"), u(""), money("200")}));
}

TEST_F(RegisterFilesTest, AFileOfAnotherKindOrABadNumberGivesNoRows)
{
    const QString wrong = u("แฟ้มข้อมูลที่เลือกไม่ใช่แฟ้มข้อมูลที่ต้องการ");
    const QString rate1 = u("ช่อง \"อัตรา (บัญชีเงินเดือนปัจจุบัน)\" ");
    const QString rate2 = u("ช่อง \"อัตรา (ใช้ในกรณีเทียบบัญชี)\" ");
    struct Bad
    {
        int line;
        QString problem;
    };
    // A band's surplus field is dropped, so "A,1,2,3,4,5,6,7" is not listed, while a rate's
    // surplus joins its last amount, so "A,1,B,2,3" fails on "2,3". In "A,1,500" the 500 lands in
    // the second name and the amount after it counts as missing.
    const struct
    {
        RegisterKind kind;
        QByteArray bytes;
        QString error;
        std::vector<Bad> lines;
    } cases[] = {
        {RegisterKind::Bands, fixture("position.txt"), wrong, {}},
        {RegisterKind::Rates, QByteArray(), wrong, {}},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,B,2\r\nA,1x,B,2\r\n", {},
         {{3, rate1 + u("\"1x\" ไม่ใช่ตัวเลขที่ถูกต้อง")}}},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,B,2,3\r\n", {}, {{2, rate2 + u("\"2,3\" ไม่ใช่ตัวเลขที่ถูกต้อง")}}},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,B\r\n", {}, {{2, rate2 + u("ยังไม่ได้ระบุจำนวนเงิน")}}},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,500\r\n", {}, {{2, rate2 + u("ยังไม่ได้ระบุจำนวนเงิน")}}},
        {RegisterKind::Bands, "PATHPOSITION\r\nA,1,2,3,4,5,6\r\n\r\nB,1,2,3,4,5,1e3\r\n", {},
         {{4, u("ช่อง \"ขั้นสูง ค่ากลาง\" \"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง")}}},
        {RegisterKind::Bands, "PATHPOSITION\r\nA,1,2,3,4,5,6,7\r\nB,1,2,3,4,5\r\n", {},
         {{3, u("ช่อง \"ขั้นสูง ค่ากลาง\" ยังไม่ได้ระบุจำนวนเงิน")}}},
        // Every line that cannot be read is listed, each field named, not the first alone.
        {RegisterKind::Rates, "PATHRATE\r\nA,15000.005,B,1.5x\r\nB,100,C,200\r\nC,(250.00),D,0\r\n", {},
         {{2, rate1 + u("จำนวนเงิน \"15000.005\" มีทศนิยมเกิน 2 ตำแหน่ง, ") + rate2
                  + u("\"1.5x\" ไม่ใช่ตัวเลขที่ถูกต้อง")},
          {4, rate1 + u("\"(250.00)\" ไม่ใช่ตัวเลขที่ถูกต้อง")}}},
    };
    for (const auto &c : cases) {
        const RegisterFileRead read = ReadRegisterFile(c.kind, c.bytes);
        EXPECT_EQ(read.error, c.error) << c.bytes.toStdString();
        // Fatal on a mismatch, because the loop below indexes both lists up to the expected size.
        ASSERT_EQ(read.badLines.size(), c.lines.size()) << c.bytes.toStdString();
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(read.badLines[i].line, c.lines[i].line) << c.bytes.toStdString();
            EXPECT_EQ(read.badLines[i].problem, c.lines[i].problem) << c.bytes.toStdString();
        }
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.rows.empty()) << c.bytes.toStdString();
    }
    // Index 8 is the last case, the one with two bad lines; inserting a case before it shifts the
    // index.
    const RegisterFileRead two = ReadRegisterFile(RegisterKind::Rates, cases[8].bytes);
    EXPECT_EQ(BadRegisterFileText(two),
              u("แฟ้มข้อมูลมีบรรทัดที่ไม่ถูกต้อง 2 บรรทัด ไม่ได้นำเข้าข้อมูลใด ๆ กรุณาแก้ไขแล้วอ่านใหม่"));
    EXPECT_EQ(BadRegisterLinesList(two).mid(0, 3),
              (QStringList{u("2|15|85"), u("บรรทัดที่|ความผิดพลาด"), u("2|") + two.badLines[0].problem}));
}

// A name is read as the file wrote it or its line is listed: a byte the code
// page has no letter for is named, never dropped; a file saved in UTF-8 reads
// as UTF-8, not as the code page's letters for its bytes.
TEST_F(RegisterFilesTest, AByteTheEncodingCannotReadListsItsLine)
{
    // The 0xFF is joined on outside ansi so that it reaches the reader unconverted. It follows one
    // Thai letter, a single byte in the code page, hence position 2.
    const RegisterFileRead stray =
        ReadRegisterFile(RegisterKind::Rates, QByteArray("PATHRATE\r\n") + ansi("คศ.1,100,คศ.2,200\r\nค") + "\xFF"
                                                  + ansi("ศ.1,150,คศ.2,250\r\n"));
    ASSERT_EQ(stray.badLines.size(), 1u);
    EXPECT_EQ(stray.badLines[0].line, 3);
    EXPECT_EQ(stray.badLines[0].problem,
              u("มีไบต์ 0xFF ที่ตัวที่ 2 ของบรรทัด ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874)"));
    EXPECT_TRUE(stray.rows.empty());
    const RegisterFileRead keyword = ReadRegisterFile(RegisterKind::Rates, QByteArray("PATH\xFFRATE\r\nA,1,B,2\r\n"));
    EXPECT_EQ(keyword.error, WrongRegisterFileText());

    const RegisterFileRead utf8 =
        ReadRegisterFile(RegisterKind::Rates, QByteArray("PATHRATE\r\n") + QByteArray("คศ.1,100,คศ.2,200\r\n"));
    ASSERT_TRUE(utf8.ok());
    EXPECT_EQ(utf8.rows.at(0), (RegisterRow{u("คศ.1"), money("100"), u("คศ.2"), money("200")}));
}

// A number is read as the grid's box reads one: Thai digits and invisible
// characters at the edges are taken, a decimal beyond satang is never rounded.
TEST_F(RegisterFilesTest, NumbersAreReadByTheOneGrammarNeverRounded)
{
    // The no-break space is a literal of its own because a hex escape would swallow the digits
    // after it. "0.000" is taken despite its third decimal, since dropping a zero changes no
    // value.
    const QByteArray file = QByteArray("PATHRATE\r\n") + ansi("ค1,๑๕๐๐๐,ค2,15000.50\r\n")
                            + ansi("ค1,\xC2\xA0" "15050.00 ,,0.000\r\n");
    const RegisterFileRead read = ReadRegisterFile(RegisterKind::Rates, file);
    ASSERT_TRUE(read.ok()) << (read.badLines.empty() ? read.error : read.badLines[0].problem).toStdString();
    EXPECT_EQ(read.rows, (std::vector<RegisterRow>{{u("ค1"), money("15000"), u("ค2"), money("15000.50")},
                                                   {u("ค1"), money("15050"), u(""), money("0")}}));
    // The two entries with a comma fail through the split: "A,1,5000,B,1" leaves "B,1" as the last
    // amount.
    for (const char *refused : {"15000.005", "15000.00005", "1,5000", "15000,00", "1e3"}) {
        const RegisterFileRead bad =
            ReadRegisterFile(RegisterKind::Rates, QByteArray("PATHRATE\r\nA,") + refused + ",B,1\r\n");
        EXPECT_EQ(bad.badLines.size(), 1u) << refused;
        EXPECT_TRUE(bad.rows.empty()) << refused;
    }
}

TEST_F(RegisterFilesTest, SavingGoesThroughATemporaryName)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(u("rate.txt"));
    SaveRegisterFile(path, RegisterKind::Rates, rateRows());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), fixture("rate.txt"));
    written.close();

    // A write that fails before the rename (here: the process may write no
    // more than 64 bytes to a file) leaves the old file whole and no other file.
    std::vector<RegisterRow> many;
    // Each line takes about 15 bytes, so 200 of them go far past the 64-byte limit set below.
    for (int i = 0; i < 200; ++i)
        many.push_back({u("คศ.%1").arg(i), money("15050"), u(""), money("0")});
    // By default this signal ends the process; ignored, it lets the oversized write return an
    // error that the code can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    limit.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The outcome is kept and asserted later, because a fatal assertion here would return with the
    // limit still in force.
    bool failed = false;
    try {
        SaveRegisterFile(path, RegisterKind::Rates, many);
    } catch (const WorkbookError &e) {
        failed = e.message().contains(path);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(failed);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), fixture("rate.txt"));
    // Hidden and system files are listed too, so a leftover temporary file with a dot name would
    // also show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{u("rate.txt")});
}

} // namespace
