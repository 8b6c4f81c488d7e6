/*
 * Checks how a numeric merge code becomes text for the person on the current row of SalTbl, and
 * how the catalogue of these fields is listed. The fixture installs a calculation with fixed
 * amounts, writes two people and their offices by SQL, then refreshes SalTbl, so stored and
 * calculated columns are both known before a test starts. The value test locates a person first,
 * because MergeFieldValue is given a code and a form but no person. The catalogue test sets two
 * global captions before it asks for the lines.
 */
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MergeFields.h"

#include "DatFrmTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using datfrmtest::DatFrmTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The two people differ on purpose. The first has nearly every column filled, while the second has
// a one-word name, a ten-digit account, no road and a district code without a TB_DISTRICT row.
class MergeFieldsTest : public DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        // The pay calculation's fields, with fixed amounts.
        PersonCalculation calc;
        // The fields must be declared before calcFields can fill them. P_CPK is declared but never
        // given an amount, so it stays without a value.
        calc.declareFields = [](db::Dataset &ds) {
            for (const char *name : {"P_SALARY", "P_KBK", "P_CPK", "P_CPS", "P_CKNY", "P_TOTAL1", "P_TOTAL2",
                                     "P_TOTAL3"})
                ds.addCalcField(QLatin1String(name), db::FieldType::Currency);
        };
        calc.calcFields = [](db::Dataset &ds) {
            ds.field(u("P_SALARY")).setCurrency(Currency::baht(20000));
            ds.field(u("P_KBK")).setCurrency(Currency::baht(600));
            ds.field(u("P_CPS")).setCurrency(Currency::baht(10));
            ds.field(u("P_CKNY")).setCurrency(Currency::baht(20));
            ds.field(u("P_TOTAL1")).setCurrency(Currency::baht(22000));
            // Raw units are ten-thousandths of a baht: 10305000 is 1,030.50 and 209695000 below is
            // 20,969.50, which is 22,000 less 1,030.50.
            ds.field(u("P_TOTAL2")).setCurrency(Currency::fromRaw(10305000));
            ds.field(u("P_TOTAL3")).setCurrency(Currency::fromRaw(209695000));
        };
        module->InstallPersonCalculation(calc);

        conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สพป.นครปฐม เขต 1')"));
        conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนวัดไผ่')"));
        // Same SCODE as the school above but another district, so a lookup by SCODE alone could
        // return the wrong name. District 09 gets no TB_DISTRICT row, which is why code 18 is
        // empty for the second person.
        conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('09', '02', 'โรงเรียนอื่น')"));

        // The two spaces in the name matter: code 2 must keep them, while codes 3 and 4 must split
        // the name without leaving a space on either part.
        first = addPerson(u("01"), u("02"), u("01"), 1, u("สมชาย  ใจดี"));
        conn().execute(
            u("update TB_SALARY set SUR = 'นาย', NOPOSIT = '1234', PATH1 = 'ค.ศ.2', SALARY1 = -1500.50, "
              "PATH2 = 'ค.ศ.3', SALARY2 = 0, PID = '3100000000001', BID = '12345', "
              "BANKCODE = '034 - ธกส. - ธ.เพื่อการเกษตรฯ', COPID = 'C-77', SAVRATE = 3, POSIT = '12..ครู', "
              "A101 = 1000, A512 = 99.99, HOMENUM = '99/1', MOO = '5', MOOHOME = '', ROAD = 'สุขุมวิท', "
              "SOI = '10', TUMBOL = 'บางรัก', AMPHER = 'เมือง', PROVINCE = 'นครปฐม', POSTCODE = '73000', "
              "TELPHONE = '034-111111', EMAIL = 'a@b.th', REC2 = 2000, REC11 = 500, PAY1 = 300, PAY6 = 100, "
              "P_106 = 25.50, T_134 = 1000, P_134 = 1 where ID = ?"),
            {first});
        second = addPerson(u("09"), u("02"), u("01"), 1, u("สมหญิง"));
        conn().execute(u("update TB_SALARY set BID = '1234567890', BANKCODE = '006 - KTB - ธ.กรุงไทย จก.', "
                         "MOO = '5', MOOHOME = 'บ้านสวน', ROAD = '', SOI = 'ซอย 3' where ID = ?"),
                       {second});
        // Comes last, after the calculation is installed and the SQL updates are done, so that the
        // rows the tests read carry both.
        module->RefreshSalTbl();
    }

    std::int64_t first = 0;
    std::int64_t second = 0;
};

TEST_F(MergeFieldsTest, ValuesOfThePersonItems)
{
    struct Case
    {
        int person;   // 1 or 2
        int code;
        // The plain form has no thousands separators and shows a negative with a minus sign:
        // -1500.50, where the other form gives (1,500.50).
        bool plain;
        const char *value;
    };
    // Several codes are built from a base and a column number. 512 reads A512, kind 5 and month
    // 12, and 2101 reads the same A101 as 101. 2206 reads P_106 and 2334 reads T_134. Address
    // pairs are joined with "/" only when both parts are filled: 5 and บ้านสวน give "5/บ้านสวน",
    // but an empty road leaves just "ซอย 3". Code 32 drops the "12.." in front of the position.
    const Case cases[] = {
        {1, 1, false, "นาย"},
        {1, 2, false, "สมชาย  ใจดี"},
        {1, 3, false, "สมชาย"},
        {1, 4, false, "ใจดี"},
        {2, 3, false, "สมหญิง"},
        {2, 4, false, ""},
        {1, 5, false, "1234"},
        {1, 6, false, "ค.ศ.2"},
        {1, 7, false, "(1,500.50)"},
        {1, 7, true, "-1500.50"},
        {1, 8, false, "ค.ศ.3"},
        {1, 9, false, ""},   // 0 is empty in both forms
        {1, 9, true, ""},
        {1, 10, false, "3100000000001"},
        {1, 11, false, "0000000000012345"},   // bank 034 pads to 16
        {2, 11, false, "1234567890"},
        {1, 12, false, "3.00"},
        {1, 13, false, "600.00"},
        {1, 14, false, "22,000.00"},
        {1, 14, true, "22000.00"},
        {1, 15, false, "1,030.50"},
        {1, 16, true, "20969.50"},
        {1, 17, false, "01"},
        {1, 18, false, "สพป.นครปฐม เขต 1"},
        {2, 18, false, ""},   // no such unit
        {1, 19, false, "02"},
        {1, 20, false, "โรงเรียนวัดไผ่"},
        {2, 20, false, "โรงเรียนอื่น"},
        {1, 26, false, "C-77"},
        {1, 27, false, "034"},
        {1, 31, false, ""},      // seven characters or fewer
        {2, 31, false, "123"},   // ten characters: the first three
        {1, 32, false, "ครู"},
        // Monthly amounts: kind × 100 + month, and the same from 2000 on.
        {1, 101, false, "1,000.00"},
        {1, 512, true, "99.99"},
        {1, 2101, false, "1,000.00"},
        {1, 112, false, ""},
        // Address parts.
        {1, 717, false, "99/1"},
        {1, 718, false, "5"},
        {2, 718, false, "5/บ้านสวน"},
        {1, 719, false, "สุขุมวิท/10"},
        {2, 719, false, "ซอย 3"},
        {1, 720, false, "บางรัก"},
        {1, 721, false, "เมือง"},
        {1, 722, false, "นครปฐม"},
        {1, 723, false, "73000"},
        {1, 724, false, "034-111111"},
        {1, 725, false, "a@b.th"},
        {1, 716, false, "0"},
        {1, 726, false, "0"},
        // Income and expense columns.
        {1, 801, false, "20,000.00"},
        {1, 802, false, "2,000.00"},
        {1, 811, true, "500.00"},
        {1, 901, false, "300.00"},
        {1, 902, false, "600.00"},
        {1, 903, false, ""},
        {1, 904, false, "10.00"},
        {1, 905, false, "20.00"},
        {1, 906, false, "100.00"},
        {1, 934, false, ""},
        // Reduced and requested parts.
        {1, 2206, false, "25.50"},
        {1, 2234, false, "1.00"},
        {1, 2334, false, "1,000.00"},
        {1, 2306, false, ""},
        // Outside every range.
        {1, 0, false, ""},
        {1, -5, false, ""},
        {1, 700, false, ""},
        {1, 800, false, ""},
        {1, 900, false, ""},
        {1, 2000, false, ""},
        {1, 2200, false, ""},
        {1, 2300, false, ""},
        {1, 2400, false, ""},
        {1, 9999, false, ""},
    };
    for (const Case &c : cases) {
        // MergeFieldValue reads the current row, so each case must position the table itself; the
        // list switches between the two people freely.
        ASSERT_TRUE(module->SalTbl.locate(u("ID"), c.person == 1 ? first : second));
        EXPECT_EQ(module->MergeFieldValue(c.code, c.plain), u(c.value))
            << "person " << c.person << " code " << c.code << (c.plain ? " plain" : "");
    }
    // The district and school lookups must not leave the module's shared query open for whoever
    // uses it next.
    EXPECT_FALSE(module->ZQuery.isOpen());
}

// Unlike codes outside every range, which give empty text, these fall inside or beside a known
// range but have no column behind them. 113 would be month 13 of kind 1, and 2113 is the same
// month once 2000 is taken off; 812 and 935 lie one past the last income and expense codes that
// the value test reads.
TEST_F(MergeFieldsTest, ACodeThatNamesNoColumnIsAnError)
{
    for (int code : {21, 25, 99, 113, 812, 935, 2113})
        EXPECT_THROW(module->MergeFieldValue(code, false), db::DbError) << code;
}

TEST_F(MergeFieldsTest, CatalogueLinesEndInTheirTokens)
{
    // These captions are globals read when the lines are built, so they must be set before
    // MergeFieldLines is called.
    ExpenseCaptions[7] = u("ออมทรัพย์");
    IncomeColumns[2].Caption = u("ค่าครองชีพ");
    const QStringList lines = module->MergeFieldLines();
    // The count includes the six headings, which leaves 144 lines that must carry a token.
    ASSERT_EQ(lines.size(), 150);

    const QStringList headings{u("*** ข้อมูลอื่น ***"),    u("*** รายการรับ ***"),
                               u("*** รายการจ่าย ***"),   u("*** ข้อมูลปรับลด คชจ. ***"),
                               u("*** ข้อมูลส่งหักก่อนปรับลด ***"), u("*** ข้อมูลที่อยู่ ***")};
    QStringList found;
    // A token is a colon, one kind sign, digits and a closing colon at the very end of the line.
    // Inside the brackets "^" is literal because it is not first, and "$" is literal too.
    const QRegularExpression token(u(":[#@&%^$][0-9]+:$"));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('*')))
            found << line;
        else
            EXPECT_TRUE(token.match(line).hasMatch()) << line.toStdString();
    }
    // Comparing whole lists checks the order of the headings as well as their presence.
    EXPECT_EQ(found, headings);

    EXPECT_EQ(lines[0], headings[0]);
    EXPECT_EQ(lines[1], u("คำนำหน้าชื่อ  :#1:"));
    EXPECT_EQ(lines[3], u("เฉพาะชื่ออย่างเดียว :#3:"));
    EXPECT_EQ(lines[6], u("ตำแหน่ง :#32:"));
    EXPECT_TRUE(lines.contains(u("รายรับ \"เงินเดือน\"  :@1:")));
    EXPECT_TRUE(lines.contains(u("รายรับ \"ค่าครองชีพ\"  :@2:")));
    EXPECT_TRUE(lines.contains(u("รายจ่าย \"ออมทรัพย์\"  :&7:")));
    EXPECT_TRUE(lines.contains(u("ปรับลด \"ออมทรัพย์\"  :%7:")));
    // Column 34 gets no caption in this test, and its line shows the slot number in place of a
    // name.
    EXPECT_TRUE(lines.contains(u("ส่งหัก \"ช่องที่ 34\"  :^34:")));
    EXPECT_FALSE(lines.contains(u("ปรับลด \"ชพค.\"  :%3:")));
    // Twelve lines stand between the two headings: eleven income columns and then the total, which
    // the next check expects directly before the expense heading.
    EXPECT_EQ(lines.indexOf(u("*** รายการรับ ***")) + 13, lines.indexOf(u("*** รายการจ่าย ***")));
    EXPECT_EQ(lines[lines.indexOf(u("*** รายการจ่าย ***")) - 1], u("รวมรายรับทั้งหมด  :#14:"));
    EXPECT_EQ(lines.last(), u("E-Mail  :$25:"));
}

} // namespace
