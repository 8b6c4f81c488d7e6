/*
 * Writes person data to an .xls with WriteCustomExport and checks the file through Python's xlrd,
 * independently of the code that wrote it. addPersons stores three persons and opens the person
 * list, which has to be open before the export walks it; lines() supplies the pairings of field
 * codes and sheet columns. readBack turns the workbook into one text line per filled cell, and the
 * tests look for exact lines in it. The last test stops an export midway and checks that the
 * earlier file and the list's state survive.
 */
#include "dataexchange/CustomExport.h"
#include "dataexchange/MergePairing.h"

#include "ExcelSendTestSupport.h"

#include <QFileInfo>
#include <QDir>

namespace {

using namespace exchangetest;

class CustomExportTest : public ExcelSendTest
{
protected:
    // Pairs nine codes with sheet columns 2 to 10, which readBack reports as 1 to 9 because xlrd
    // counts from zero. Code 18 comes before 17, so the column has to come from the line and not
    // from the order of the codes.
    QStringList lines()
    {
        return {PairingLine(u("ชื่อ นามสกุล  :#2:"), 0, SheetColumnLine(2)),
                PairingLine(u("อัตราเงินเดือน  :#7:"), 0, SheetColumnLine(3)),
                PairingLine(u("อัตราเงินเดือนอาศัยเบิก  :#9:"), 0, SheetColumnLine(4)),
                PairingLine(u("เลขประชาชน  :#10:"), 0, SheetColumnLine(5)),
                PairingLine(u("เลขบัญชีธนาคาร  :#11:"), 0, SheetColumnLine(6)),
                PairingLine(u("รวมรายรับทั้งหมด  :#14:"), 0, SheetColumnLine(7)),
                PairingLine(u("คงเหลือโอนเข้าบัญชี  :#16:"), 0, SheetColumnLine(8)),
                PairingLine(u("ชื่อหน่วย  :#18:"), 0, SheetColumnLine(9)),
                PairingLine(u("รหัสหน่วย  :#17:"), 0, SheetColumnLine(10))};
    }

    void addPersons()
    {
        // The code '01' is the DCODE that person() gives its persons, so the export can find a
        // unit name for them.
        conn().execute(QStringLiteral("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยทดสอบ')"));
        person(u("3100500123456"), u("สมชาย ใจดี"),
               {{QStringLiteral("SALARY1"), Currency::fromDouble(15000)}, {QStringLiteral("SALARY2"), Currency::fromDouble(15500)},
                {QStringLiteral("BID"), u("9876543210")}});
        // BACKTAX 1 marks the person who is left out unless everybody is asked for. Standing
        // between the two others, a gap left in the sheet would be noticed.
        person(u("3100500654321"), u("เก็บ ไว้"),
               {{QStringLiteral("SALARY1"), Currency::fromDouble(9000)}, {QStringLiteral("BACKTAX"), std::int64_t{1}}});
        // A deduction above the salary: 1000 - 2234 gives the net pay of -1234.
        person(u("1100500000001"), u("ติด ลบ"),
               {{QStringLiteral("SALARY1"), Currency::fromDouble(1000)}, {QStringLiteral("PAY6"), Currency::fromDouble(2234)}});
        // Opened last, so that the list includes the persons just inserted.
        openPersons();
    }

    // Every cell of sheet "Data": row|col|type|value|format, and the widths.
    QString readBack(const QString &path)
    {
        // formatting_info=True is needed for the number formats and column widths. Type 0 is an
        // empty cell and is skipped, 1 is text, 2 a number. Widths are stored in 1/256 of a
        // character, hence the division; -1 stands for a column without width data.
        return python(QStringLiteral(
                          "import sys, xlrd\n"
                          "b = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                          "s = b.sheet_by_index(0)\n"
                          "print(b.nsheets, s.name)\n"
                          "for r in range(s.nrows):\n"
                          "  for c in range(s.ncols):\n"
                          "    x = s.cell(r, c)\n"
                          "    if x.ctype == 0: continue\n"
                          "    f = b.format_map[b.xf_list[x.xf_index].format_key].format_str\n"
                          "    print('%d|%d|%d|%s|%s' % (r, c, x.ctype, x.value, f))\n"
                          "for c in range(1, 10):\n"
                          "  print('w%d=%d' % (c, s.colinfo_map[c].width // 256 if c in s.colinfo_map else -1))\n"),
                      {path});
    }
};

TEST_F(CustomExportTest, RowsOfPayablePersonsWithTheCellKindsOfTheirCodes)
{
    addPersons();
    const QString path = folder.file(QStringLiteral("out.xls"));
    WriteCustomExport(*module, lines(), false, path);
    const QStringList out = readBack(path).split(u'\n');
    EXPECT_EQ(out.value(0), u("1 Data"));
    // Titles in row 0.
    EXPECT_TRUE(out.contains(u("0|1|1|ชื่อ นามสกุล|General")));
    EXPECT_TRUE(out.contains(u("0|4|1|เลขประชาชน|General")));
    // The first person: names as text, salary numbers as whole numbers, IDs as text.
    EXPECT_TRUE(out.contains(u("1|1|1|สมชาย ใจดี|General")));
    // xlrd returns numbers as floats, so 15000 prints as 15000.0; it is the format that makes the
    // cell show a whole number.
    EXPECT_TRUE(out.contains(u("1|2|2|15000.0|###########0")));
    EXPECT_TRUE(out.contains(u("1|3|2|15500.0|###########0")));
    // The ID and the account number consist of digits only but must stay text, type 1, unlike the
    // unit code checked below.
    EXPECT_TRUE(out.contains(u("1|4|1|3100500123456|General")));
    EXPECT_TRUE(out.contains(u("1|5|1|9876543210|General")));
    // The total is 15500, the SALARY2 figure, and not the 30500 that both salary fields would add
    // up to.
    EXPECT_TRUE(out.contains(u("1|6|2|15500.0|###,###,###,##0.00")));
    EXPECT_TRUE(out.contains(u("1|8|1|หน่วยทดสอบ|General")));
    // A short numeric text of another code is a money number, as it always was.
    EXPECT_TRUE(out.contains(u("1|9|2|1.0|###,###,###,##0.00")));
    // The reserved person is skipped: the third person moves up to row 2, its
    // negative net pay a negative number.
    EXPECT_TRUE(out.contains(u("2|1|1|ติด ลบ|General")));
    EXPECT_TRUE(out.contains(u("2|7|2|-1234.0|###,###,###,##0.00")));
    // Searches the joined output, so the skipped name is ruled out in whatever row or column it
    // might appear.
    EXPECT_FALSE(out.join(u'\n').contains(u("เก็บ ไว้")));
    for (const char *width : {"w1=29", "w2=12", "w4=19", "w5=19", "w7=12", "w8=29"})
        EXPECT_TRUE(out.contains(u(width))) << width;
    // The person list is back on its first row.
    EXPECT_EQ(module->SalTbl.recNo(), 1);
}

TEST_F(CustomExportTest, EverybodyWhenTheBoxIsTicked)
{
    addPersons();
    const QString path = folder.file(QStringLiteral("all.xls"));
    // With true the person marked by BACKTAX is exported too, in ID order, which puts the third
    // person in row 3 and not row 2.
    WriteCustomExport(*module, lines(), true, path);
    const QStringList out = readBack(path).split(u'\n');
    EXPECT_TRUE(out.contains(u("2|1|1|เก็บ ไว้|General")));
    EXPECT_TRUE(out.contains(u("3|1|1|ติด ลบ|General")));
}

TEST_F(CustomExportTest, AFailureHalfWayLeavesTheEarlierFileAsItWas)
{
    addPersons();
    const QString path = folder.file(QStringLiteral("keep.xls"));
    WriteCustomExport(*module, lines(), true, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes of a complete export are the reference. The file is closed before the next export,
    // which targets the same path.
    const QByteArray before = f.readAll();
    f.close();
    int steps = 0;
    BatchProgress failing;
    // Throws on the second call, when the export has begun but is not finished.
    failing.step = [&steps] {
        if (++steps == 2)
            throw std::runtime_error("stopped");
    };
    EXPECT_THROW(WriteCustomExport(*module, lines(), true, path, failing), std::runtime_error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The pattern also matches hidden files and names built around "keep", so a leftover temporary
    // file of that kind would raise the count above 1.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*keep*")}, QDir::Files | QDir::Hidden).size(), 1);
    // The exception must not leave the person list with its controls disabled, or windows showing
    // it would stop following it.
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

} // namespace
