// The contractors' ".vpd" file of the web certificate service: the worked
// line against a file made by hand, who is taken, and fields that could
// break a line.

#include "taxdocs/ContractorFile.h"

#include "foundation/ConvertError.h"
#include "foundation/ThaiText.h"

#include "TaxdocsTestSupport.h"

namespace {

using namespace taxtest;

// A file that cannot be opened gives empty bytes, so a missing fixture shows up as a failed
// comparison in the worked-line test.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ContractorFileTest : public TaxdocsTest
{
protected:
    // Sets only the claim's own fields; the two employee flags keep their defaults unless a test
    // sets them.
    ContractorDetails worked() const
    {
        ContractorDetails d;
        d.paymentType = u("จ้างเหมาบริการ");
        d.claimNumber = u("ฎ123/2567");
        d.claimDate = EncodeDateBE(2567, 3, 5);
        return d;
    }

    // The item number also goes into the name and the house number, so item 2 lives at house 2 and
    // has an address of its own.
    std::int64_t contractor(int item, const char *pid, const char *type, Columns more = {})
    {
        return person(item, changed({{u("PID"), u(pid)},
                                     {u("NAME"), u("ผู้รับจ้าง %1").arg(item)},
                                     {u("PTYPE"), u(type)},
                                     {u("HOMENUM"), u("%1").arg(item)}},
                                    more));
    }

    // The PIDs of the file's lines, in order.
    QStringList pidsOf(const ContractorDetails &details)
    {
        const VpdFile file = BuildVpdFile(*module, details);
        QStringList pids;
        // Splitting after the last line end leaves an empty piece, which is no person and is
        // skipped.
        for (const QByteArray &line : file.bytes.split('\n'))
            if (!line.isEmpty())
                pids << QString::fromLatin1(line.left(line.indexOf('|')));
        // Checked in the helper, so each call also proves that the reported count agrees with the
        // lines written.
        EXPECT_EQ(pids.size(), file.count);
        return pids;
    }
};

TEST_F(ContractorFileTest, WorkedLineByteForByte)
{
    person(1, {{u("PID"), u("3100100123456")},
               {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")},
               {u("HOMENUM"), u("12")},
               {u("MOO"), u("3")},
               {u("TUMBOL"), u("บางรัก")},
               {u("AMPHER"), u("เมือง")},
               {u("PROVINCE"), u("ชลบุรี")},
               {u("POSTCODE"), u("20000")},
               {u("EMPNO"), u("12/2566")},
               {u("EMPDATE"), u("25661001")}});
    const VpdFile file = BuildVpdFile(*module, worked());
    EXPECT_EQ(file.count, 1);
    // The proposed name also finds the fixture, so a wrong name fails here and again in the
    // comparison of the bytes.
    const QString name = VpdFileName(3, 2567);
    EXPECT_EQ(name, u("v032567.vpd"));
    EXPECT_EQ(file.bytes, bytesOf(testsupport::sourceDir() + u("/tests/taxdocs/data/") + name));
}

TEST_F(ContractorFileTest, WhoIsTakenAndInWhatOrder)
{
    // The whole table, whatever its scope; suspended and tax-reserved persons too.
    contractor(1, "3000000000004", "4..ลูกจ้างชั่วคราว");
    // The PIDs run against the order of insertion: item 5 holds the lowest and item 1 the highest.
    // The expected lists ascend by PID, so a file written in item order would fail.
    contractor(2, "3000000000001", "1..ข้าราชการ");
    contractor(3, "3000000000002", "2..พนักงานราชการ", {{u("BACKTAX"), std::int64_t(1)}});
    contractor(4, "3000000000003", "3..ลูกจ้างประจำ");
    contractor(5, "3000000000000", "4..ลูกจ้างชั่วคราว", {{u("FSTATUS"), std::int64_t(1)}, {u("DCODE"), u("77")}});
    struct Case
    {
        bool government;
        bool temporary;
        QStringList pids;
    };
    // Each flag adds its own staff type: government alone takes item 2, temporary alone items 5
    // and 1, and both together all three. With neither set the file takes everybody, not nobody,
    // and only then do types 1 and 3 appear.
    const Case cases[] = {
        {false, true, {u("3000000000000"), u("3000000000004")}},
        {true, false, {u("3000000000002")}},
        {true, true, {u("3000000000000"), u("3000000000002"), u("3000000000004")}},
        {false, false,
         {u("3000000000000"), u("3000000000001"), u("3000000000002"), u("3000000000003"), u("3000000000004")}},
    };
    for (const Case &c : cases) {
        ContractorDetails d = worked();
        d.governmentEmployees = c.government;
        d.temporaryEmployees = c.temporary;
        EXPECT_EQ(pidsOf(d), c.pids) << c.government << c.temporary;
    }
}

TEST_F(ContractorFileTest, FieldsThatCouldBreakALine)
{
    // The person below has no address columns, so the line must fall back on this office address.
    CfgAddress = u("99 หมู่ 4 ต.หนองบัว");
    person(1, {{u("PID"), u("3100100123456")},
               {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")},
               {u("EMPNO"), u("สัญญา|ที่ 7\r\n")},
               {u("EMPDATE"), QString()}});
    ContractorDetails d = worked();
    d.claimNumber = u("ฎ1|2\n3");
    d.paymentType = u("ค่าจ้าง|เหมา\tรายเดือน");
    const VpdFile file = BuildVpdFile(*module, d);
    ASSERT_EQ(file.count, 1);
    // Fatal, because the next line cuts two bytes off the end without looking at them.
    ASSERT_TRUE(file.bytes.endsWith("\r\n"));
    const QList<QByteArray> fields = file.bytes.chopped(2).split('|');
    // Seven fields mean six bars. The bars put into the contract number, claim number and payment
    // type must have become spaces, or the split would give ten.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0], "3100100123456");
    EXPECT_EQ(fields[1], Utf8ToAnsi(u("99 หมู่ 4 ต.หนองบัว"))) << "no address parts: the office's";
    EXPECT_EQ(fields[2], Utf8ToAnsi(u("สัญญา ที่ 7"))) << "a Thai contract number in the file's code page";
    // An empty contract date leaves its field empty and the line is still written, unlike the
    // malformed date in the next test.
    EXPECT_EQ(fields[3], QByteArray());
    EXPECT_EQ(fields[4], Utf8ToAnsi(u("ฎ1 2 3")));
    EXPECT_EQ(fields[6], Utf8ToAnsi(u("ค่าจ้าง เหมา รายเดือน")));
}

// "2566-10" is neither empty nor eight digits as in "25661001". The whole build throws, so no file
// comes back with the person left out or the date blank.
TEST_F(ContractorFileTest, AContractDateThatIsNoDateStopsTheFile)
{
    person(1, {{u("PID"), u("3100100123456")}, {u("PTYPE"), u("4..ลูกจ้างชั่วคราว")}, {u("EMPDATE"), u("2566-10")}});
    EXPECT_THROW(BuildVpdFile(*module, worked()), ConvertError);
}

TEST_F(ContractorFileTest, ProposedNames)
{
    // A two-digit month stands as it is, while month 1 below is padded to "01"; the year keeps all
    // four digits.
    EXPECT_EQ(VpdFileName(12, 2567), u("v122567.vpd"));
    EXPECT_EQ(VpdFileName(1, 2569), u("v012569.vpd"));
}

} // namespace
