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

QByteArray ansi(const char *text)
{
    return Utf8ToAnsi(QByteArray(text));
}

// The rows the three fixtures hold, as the tables give them.
std::vector<RegisterRow> bandRows()
{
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
    return {{u("คศ.1"), money("15050"), u("คศ.2"), money("15800")},
            {u("คศ.1"), money("15800.5"), u(""), money("0")}};
}

class RegisterFilesTest : public ::testing::Test
{
protected:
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
    const QByteArray file = QByteArray("pathposition\n") + ansi("ข,1,2,3, 4,5,6\n") + ",7,8,9,10,11,12\n"
                            + ansi("ก,1,1,1,1,1,1");
    const RegisterFileRead read = ReadRegisterFile(RegisterKind::Bands, file);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), 3u);
    const QString codes[] = {u("001"), u("002"), u("003")};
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
    EXPECT_EQ(positions.rows.at(0), (RegisterRow{u("003"), u("ครู"), u(" ชำนาญการ")}));
    const RegisterFileRead rates =
        ReadRegisterFile(RegisterKind::Rates, QByteArray("PATHRATE\r\n") + ansi(" ค 1 , 100 ,, 200 \r\n"));
    ASSERT_TRUE(rates.ok());
    EXPECT_EQ(rates.rows.at(0), (RegisterRow{u(" ค 1 "), money("100"), u(""), money("200")}));
}

TEST_F(RegisterFilesTest, AFileOfAnotherKindOrABadNumberGivesNoRows)
{
    const struct
    {
        RegisterKind kind;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {RegisterKind::Bands, fixture("position.txt"), u("แฟ้มข้อมูลที่เลือกไม่ใช่แฟ้มข้อมูลที่ต้องการ")},
        {RegisterKind::Rates, QByteArray(), u("แฟ้มข้อมูลที่เลือกไม่ใช่แฟ้มข้อมูลที่ต้องการ")},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,B,2\r\nA,1x,B,2\r\n", u("บรรทัดที่ 3 ของแฟ้มข้อมูลไม่ถูกต้อง")},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,B,2,3\r\n", u("บรรทัดที่ 2 ของแฟ้มข้อมูลไม่ถูกต้อง")},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,B\r\n", u("บรรทัดที่ 2 ของแฟ้มข้อมูลไม่ถูกต้อง")},
        {RegisterKind::Rates, "PATHRATE\r\nA,1,500\r\n", u("บรรทัดที่ 2 ของแฟ้มข้อมูลไม่ถูกต้อง")},
        {RegisterKind::Bands, "PATHPOSITION\r\nA,1,2,3,4,5,6\r\n\r\nB,1,2,3,4,5,1e3\r\n",
         u("บรรทัดที่ 4 ของแฟ้มข้อมูลไม่ถูกต้อง")},
        {RegisterKind::Bands, "PATHPOSITION\r\nA,1,2,3,4,5,6,7\r\nB,1,2,3,4,5\r\n",
         u("บรรทัดที่ 3 ของแฟ้มข้อมูลไม่ถูกต้อง")},
    };
    for (const auto &c : cases) {
        const RegisterFileRead read = ReadRegisterFile(c.kind, c.bytes);
        EXPECT_EQ(read.error, c.error) << c.bytes.toStdString();
        EXPECT_TRUE(read.rows.empty()) << c.bytes.toStdString();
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
    for (int i = 0; i < 200; ++i)
        many.push_back({u("คศ.%1").arg(i), money("15050"), u(""), money("0")});
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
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
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{u("rate.txt")});
}

} // namespace
