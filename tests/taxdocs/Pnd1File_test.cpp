// The PND 1 files from the staff records and from the withholding data:
// golden lines byte for byte, the record's fields case by case, the workbook
// read back by xlrd and opened by LibreOffice, and files that are written
// whole or not at all.

#include "foundation/Globals.h"
#include "foundation/db/DbTypes.h"
#include "taxdocs/Pnd1File.h"

#include "WithholdingTestSupport.h"
#include "foundation/WorkbookFixtures.h"
#include "support/ReadOnlyFolder.h"

namespace {

using namespace taxtest;

// The workbook as xlrd sees it: the sheets, then one line a row, each cell as
// type:value:format (type 0 empty, 1 text, 2 number).
const char *const ReadBack = R"(
import sys, xlrd
sys.stdout.reconfigure(encoding='utf-8')
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print('|'.join(book.sheet_names()))
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    cells = []
    for c in range(20):
        if c >= sheet.ncols:
            cells.append('0::')
            continue
        cell = sheet.cell(r, c)
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        value = cell.value if cell.ctype != 2 else ('%.2f' % cell.value)
        cells.append('%d:%s:%s' % (cell.ctype, value, fmt if cell.ctype == 2 else ''))
    print('\t'.join(cells))
)";

QStringList readBack(const QString &path)
{
    const PythonResult r = runPython(QString::fromUtf8(ReadBack), {path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Column c (0 = A) of a read-back row.
QString cellOf(const QString &row, int c)
{
    return row.split(QLatin1Char('\t')).value(c);
}

class Pnd1FileTest : public WithholdingTest
{
protected:
    // The second payee of the golden file: no address, a citizen ID and a
    // tax ID stored in Thai digits, a name without a blank holding a "|", no
    // amounts.
    std::int64_t maleePerson()
    {
        return person(2, {{u("PID"), u("๑๑๐๐๑๐๐๑๒๓๔๕๑")},
                          {u("TID"), u("๐๑๒๓๔๕๖๗๘๙")},
                          {u("SUR"), u("นางสาว")},
                          {u("NAME"), u("มาลี|สุขใจ")}});
    }

    // The record of one person of the person list.
    Pnd1Record recordOf(std::int64_t id)
    {
        db::Dataset &persons = everybody();
        EXPECT_TRUE(persons.locate(u("ID"), id));
        return Pnd1RecordOfPerson(persons, 2567, Pnd1PayerOfOffice());
    }

    // Makes the person list fail when it reaches person id, as a damaged
    // database would.
    void failAtPerson(std::int64_t id)
    {
        db::Dataset &persons = module->SalTbl;
        const db::Dataset::Handler calc = persons.onCalcFields;
        persons.onCalcFields = [calc, id](db::Dataset &ds) {
            if (ds.field(u("ID")).asInteger() == id)
                throw db::DbError(db::ErrorCategory::Io, u("I/O error during read of the database file"));
            calc(ds);
        };
    }
};

// The golden file, and the payees whose stored IDs are no IDs left out of it
// and listed, naming them, rather than padded into another person's number.
TEST_F(Pnd1FileTest, StaffRecordsGiveTheGoldenLinesByteForByte)
{
    workedPerson();
    maleePerson();
    person(3, {{u("PID"), u("310010012345")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สิบสอง หลัก")}});
    person(4, {{u("PID"), QString(QChar(0x200B))}, {u("SUR"), u("นาง")}, {u("NAME"), u("ศูนย์ กว้าง")}});
    const QString path = out.file(u("PND1.TXT"));
    const Pnd1Outcome outcome = WritePnd1TextOfPersons(everybody(), 2567, path);
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.records, 2);
    EXPECT_EQ(fileBytes(path), golden("PND1.TXT"));
    EXPECT_EQ(entriesOf(out.path()), QStringList{u("PND1.TXT")});
    ASSERT_EQ(outcome.leftOut.size(), 2u);
    EXPECT_EQ(outcome.leftOut[0].name, u("นายสิบสอง หลัก"));
    EXPECT_EQ(outcome.leftOut[0].pid, u("310010012345"));
    EXPECT_EQ(outcome.leftOut[0].problem, u("เลขประชาชน \"310010012345\" ต้องมี 13 หลัก"));
    EXPECT_EQ(outcome.leftOut[1].name, u("นางศูนย์ กว้าง"));
    EXPECT_EQ(outcome.leftOut[1].problem, u("ยังไม่ได้ระบุเลขประชาชน"));
}

// A stored citizen ID (13 digits) and tax ID (10 digits) are read as the
// boxes read them: Thai digits are the same digits.  A citizen ID of another
// length, with a dash among too few digits or with letters, or none at all,
// refuses the payee, never padded or cut into another person's number nor
// filed under zeros; a tax ID that does not read is written as a blank one
// is (zeros) and never keeps the payee out.
TEST_F(Pnd1FileTest, StoredIdsAreReadAsIdsNeverPadded)
{
    const struct
    {
        const char *pid;
        const char *tid;
        const char *field5;
        const char *field6;
        const char *refused;
    } cases[] = {
        {"3100100123456", "", "3100100123456", "0000000000", ""},
        {"", "", "", "", "ยังไม่ได้ระบุเลขประชาชน"},
        {"\u200B", "", "", "", "ยังไม่ได้ระบุเลขประชาชน"},
        {"๓๑๐๐๑๐๐๑๒๓๔๕๖", "๐๑๒๓๔๕๖๗๘๙", "3100100123456", "0123456789", ""},
        {"3100100123456", " 123456789", "3100100123456", "0000000000", ""},
        {"3100100123456", "01-2345678", "3100100123456", "0000000000", ""},
        {"310010012345", "", "", "", "เลขประชาชน \"310010012345\" ต้องมี 13 หลัก"},
        {"31001", "", "", "", "เลขประชาชน \"31001\" ต้องมี 13 หลัก"},
        {"3-10010012345", "", "", "", "เลขประชาชน \"3-10010012345\" ต้องมี 13 หลัก"},
        {"310010012345ก", "", "", "", "เลขประชาชน \"310010012345ก\" ต้องเป็นตัวเลขเท่านั้น"},
        {"3100100123456", "123", "3100100123456", "0000000000", ""},
        {"3100100123456", "ABC1234567", "3100100123456", "0000000000", ""},
        {"31001", "123", "", "", "เลขประชาชน \"31001\" ต้องมี 13 หลัก"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pid) + " " + c.tid);
        conn().execute(u("delete from TB_SALARY"));
        const std::int64_t id = person(1, {{u("PID"), u(c.pid)}, {u("TID"), u(c.tid)}, {u("NAME"), u("สมศรี มีสุข")}});
        const Pnd1Record r = recordOf(id);
        EXPECT_EQ(r.refused, u(c.refused));
        if (*c.refused)
            continue;
        EXPECT_EQ(r.fields.value(4), u(c.field5));
        EXPECT_EQ(r.fields.value(5), u(c.field6));
    }
}

// The office's tax numbers are read from the settings as the settings window
// reads them (dashes dropped, Thai digits made Arabic, an office without a
// 10-digit number has zeros); one that is no number of its length, or no
// 13-digit number at all, refuses both files naming the setting, and a file
// already there stays: never padded into another office's number.
TEST_F(Pnd1FileTest, TheOfficeTaxNumbersAreReadAndOneThatIsNoneWritesNoFile)
{
    const char *const refusedEnd = " (ตั้งค่าหน่วยงาน) โปรดแก้ไขก่อนสร้างแฟ้มข้อมูลภาษี";
    const struct
    {
        const char *tax13;
        const char *tax10;
        const char *written; // the line's start, or the refusal without refusedEnd
        bool refused;
    } cases[] = {
        {"0994000123456", "", "00|0994000123456|0000000000|0000|", false},
        {"0-9940-00123-45-6", "01-2345678-9", "00|0994000123456|0123456789|0000|", false},
        {"๐๙๙๔๐๐๐๑๒๓๔๕๖", " 0123456789 ", "00|0994000123456|0123456789|0000|", false},
        {"099400012345", "", "เลขภาษี 13 หลัก \"099400012345\" ต้องมี 13 หลัก", true},
        {"09940001234567", "", "เลขภาษี 13 หลัก \"09940001234567\" ต้องมี 13 หลัก", true},
        {"", "0123456789", "ยังไม่ได้ระบุเลขภาษี 13 หลัก", true},
        {"0994000123456", "12345", "เลขภาษี 10 หลัก \"12345\" ต้องมี 10 หลัก", true},
        {"0994000123456", "O123456789", "เลขภาษี 10 หลัก \"O123456789\" ต้องเป็นตัวเลขเท่านั้น", true},
        {"123", "12345", "เลขภาษี 13 หลัก \"123\" ต้องมี 13 หลัก (ตั้งค่าหน่วยงาน) และ เลขภาษี 10 หลัก \"12345\" ต้องมี 10 หลัก",
         true},
    };
    workedPerson();
    const QString text = out.file(u("PND1.TXT"));
    const QString book = out.file(u("PND1.xls"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tax13) + " / " + c.tax10);
        CfgTax13Digit = u(c.tax13);
        CfgTax10Digit = u(c.tax10);
        writeBytes(text, "earlier\r\n");
        writeBytes(book, "earlier\r\n");
        const Pnd1Outcome lines = WritePnd1TextOfPersons(everybody(), 2567, text);
        const Pnd1Outcome rows = WritePnd1WorkbookOfPersons(everybody(), 2567, book);
        if (!c.refused) {
            EXPECT_TRUE(QString::fromUtf8(fileBytes(text)).startsWith(u(c.written))) << fileBytes(text).left(40).toStdString();
            EXPECT_TRUE(rows.written);
            EXPECT_EQ(lines.refused, QString());
            continue;
        }
        for (const Pnd1Outcome *outcome : {&lines, &rows}) {
            EXPECT_FALSE(outcome->written);
            EXPECT_EQ(outcome->records, 0);
            EXPECT_EQ(outcome->refused, u(c.written) + u(refusedEnd));
        }
        EXPECT_EQ(fileBytes(text), QByteArray("earlier\r\n"));
        EXPECT_EQ(fileBytes(book), QByteArray("earlier\r\n"));
        EXPECT_EQ(entriesOf(out.path()), (QStringList{u("PND1.TXT"), u("PND1.xls")}));
    }
}

// The payer's tax number of a withholding row is read as the office's is: a
// row whose number is none is left out of both files and listed, never
// padded; a blank one stays blank in the text file and is zeros in the
// workbook.
TEST_F(Pnd1FileTest, AWithholdingRowWhosePayerTaxNumberIsNoneIsLeftOut)
{
    store(somchai());
    TaxRow shortPayer = malee();
    shortPayer.ownTax = u("099400016551");
    store(shortPayer);
    TaxRow blankPayer = malee();
    blankPayer.itemNo = 3;
    blankPayer.ownTax.clear();
    store(blankPayer);
    const Pnd1Outcome text = WritePnd1TextOfTaxRows(listOf(u("2567")), out.file(u("PND1.TXT")));
    const Pnd1Outcome book = WritePnd1WorkbookOfTaxRows(listOf(u("2567")), u("2567"), out.file(u("PND1.xls")));
    for (const Pnd1Outcome *outcome : {&text, &book}) {
        EXPECT_EQ(outcome->records, 2);
        ASSERT_EQ(outcome->leftOut.size(), 1u);
        EXPECT_EQ(outcome->leftOut[0].name, u("นางมาลี สุขใจ"));
        EXPECT_EQ(outcome->leftOut[0].problem, u("เลขภาษีผู้จ่ายเงิน \"099400016551\" ต้องมี 13 หลัก"));
    }
    db::Dataset &rows = listOf(u("2567"));
    ASSERT_TRUE(rows.locate(u("ITEMNO"), std::int64_t(3)));
    EXPECT_EQ(Pnd1RecordOfTaxRow(rows, Pnd1Target::Text, u("2567")).fields.value(1), QString());
    EXPECT_EQ(Pnd1RecordOfTaxRow(rows, Pnd1Target::Workbook, u("2567")).fields.value(1), u("0000000000000"));
}

// The workbook leaves out and lists the same payees as the text file.
TEST_F(Pnd1FileTest, TheWorkbookLeavesOutAPayeeWhoseStoredIdIsNone)
{
    workedPerson();
    person(2, {{u("PID"), u("310010012345")}, {u("SUR"), u("นาย")}, {u("NAME"), u("สิบสอง หลัก")}});
    const Pnd1Outcome outcome = WritePnd1WorkbookOfPersons(everybody(), 2567, out.file(u("PND1.xls")));
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.records, 1);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].pid, u("310010012345"));
    EXPECT_EQ(outcome.leftOut[0].problem, u("เลขประชาชน \"310010012345\" ต้องมี 13 หลัก"));
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    const QStringList rows = readBack(out.file(u("PND1.xls")));
    ASSERT_EQ(rows.size(), 2) << rows.join(u("\n")).toStdString();
    EXPECT_EQ(cellOf(rows[1], 4), u("1:3100100123456:"));
}

TEST_F(Pnd1FileTest, RecordFieldsCaseByCase)
{
    const std::int64_t noPostcode = person(1, {{u("NAME"), u("  สมศรี   มีสุข  ")},
                                               {u("HOMENUM"), u("7")},
                                               {u("PROVINCE"), u("น่าน")},
                                               {u("A101"), -Currency::fromRaw(1234500)}});
    const std::int64_t oneWord = person(2, {{u("NAME"), u("สมปอง")}, {u("PID"), u("3100100123459")}});
    struct Case
    {
        std::int64_t id;
        int field; // 1-based
        QString value;
    };
    const Case cases[] = {
        {noPostcode, 8, u("สมศรี")},
        {noPostcode, 9, u("มีสุข")},
        {noPostcode, 10, u("เลขที่ 7")},
        {noPostcode, 11, u("จ.น่าน")},
        {noPostcode, 12, u("90000")}, // the office's postcode
        {noPostcode, 18, u("-123.45")},
        {noPostcode, 19, u("0.00")},
        {oneWord, 5, u("3100100123459")},
        {oneWord, 6, u("0000000000")},
        {oneWord, 8, QString()},
        {oneWord, 9, u("สมปอง")},
        {oneWord, 10, u("99 ถ.ราชดำเนิน ต.บ่อยาง อ.เมือง")},
        {oneWord, 11, u("จ.สงขลา")},
        {oneWord, 12, u("90000")},
        {oneWord, 18, u("0.00")},
    };
    for (const Case &c : cases) {
        const Pnd1Record r = recordOf(c.id);
        ASSERT_EQ(r.fields.size(), 20);
        EXPECT_EQ(r.fields[c.field - 1], c.value) << "person " << c.id << " field " << c.field;
    }
    EXPECT_EQ(recordOf(noPostcode).income, -Currency::fromRaw(1234500));
}

TEST_F(Pnd1FileTest, AnEmptyScopeWritesNoTextFile)
{
    writeBytes(out.file(u("PND1.TXT")), "earlier\r\n");
    const Pnd1Outcome outcome = WritePnd1TextOfPersons(everybody(), 2567, out.file(u("PND1.TXT")));
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.records, 0);
    EXPECT_EQ(fileBytes(out.file(u("PND1.TXT"))), QByteArray("earlier\r\n"));
}

TEST_F(Pnd1FileTest, APayeeTheCodePageCannotHoldIsLeftOutAndListed)
{
    workedPerson();
    person(2, {{u("PID"), u("3100100123458")}, {u("SUR"), u("นาย")}, {u("NAME"), u("Jürgen Müller")}});
    const QString path = out.file(u("PND1.TXT"));
    const Pnd1Outcome outcome = WritePnd1TextOfPersons(everybody(), 2567, path);
    EXPECT_EQ(outcome.records, 1);
    ASSERT_EQ(outcome.leftOut.size(), 1u);
    EXPECT_EQ(outcome.leftOut[0].name, u("นายJürgen Müller"));
    EXPECT_EQ(outcome.leftOut[0].pid, u("3100100123458"));
    EXPECT_EQ(fileBytes(path), golden("PND1.TXT").left(golden("PND1.TXT").indexOf("\r\n") + 2));
}

// A run that cannot finish leaves the file that was there and nothing else:
// a folder that refuses new files, and a database that fails on the second
// person (the lines made before it are not written).
TEST_F(Pnd1FileTest, AFailedRunLeavesAnExistingFileAsItWas)
{
    workedPerson(1);
    const std::int64_t second = maleePerson();
    const QString path = out.file(u("PND1.TXT"));
    writeBytes(path, "earlier\r\n");
    {
        testsupport::ReadOnlyFolder guard(out.path());
        ASSERT_TRUE(guard.unwritable());
        EXPECT_THROW(WritePnd1TextOfPersons(everybody(), 2567, path), std::exception);
        EXPECT_THROW(WritePnd1WorkbookOfPersons(everybody(), 2567, out.file(u("PND1.xls"))), std::exception);
    }
    EXPECT_EQ(fileBytes(path), QByteArray("earlier\r\n"));
    EXPECT_EQ(entriesOf(out.path()), QStringList{u("PND1.TXT")});

    db::Dataset &persons = everybody();
    failAtPerson(second);
    EXPECT_THROW(WritePnd1TextOfPersons(persons, 2567, path), db::DbError);
    EXPECT_EQ(fileBytes(path), QByteArray("earlier\r\n"));
    EXPECT_EQ(entriesOf(out.path()), QStringList{u("PND1.TXT")});
}

// The last step fails: the complete file cannot take the place of what is
// there (a folder of the same name), and its temporary file goes too.
TEST_F(Pnd1FileTest, AFailedRenameLeavesNoTemporaryFile)
{
    workedPerson(1);
    for (const char *name : {"PND1.TXT", "PND1.xls"}) {
        SCOPED_TRACE(name);
        testsupport::TempFolder folder;
        const QString path = folder.file(u(name));
        ASSERT_TRUE(QDir().mkpath(path));
        writeBytes(QDir(path).filePath(u("kept")), "kept");
        const bool text = QString::fromLatin1(name).endsWith(u(".TXT"));
        EXPECT_THROW(text ? WritePnd1TextOfPersons(everybody(), 2567, path)
                          : WritePnd1WorkbookOfPersons(everybody(), 2567, path),
                     std::exception);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{}) << "no temporary file beside the folder";
        EXPECT_EQ(fileBytes(QDir(path).filePath(u("kept"))), QByteArray("kept"));
    }
}

TEST_F(Pnd1FileTest, TheStaffWorkbookReadsBackAsTheLayoutSays)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    workedPerson();
    maleePerson();
    const QString path = out.file(u("PND1.xls"));
    const Pnd1Outcome outcome = WritePnd1WorkbookOfPersons(everybody(), 2567, path);
    EXPECT_TRUE(outcome.written);
    const QStringList rows = readBack(path);
    ASSERT_EQ(rows.size(), 3) << rows.join(u("\n")).toStdString();
    EXPECT_EQ(rows[0], u("TaxData"));
    const QString money = u("###,###,###,##0.00");
    const QStringList worked{u("00"),       u("0994000123456"), u("0000000000"), u("0000"),
                             u("3100100123456"), u("0000000000"), u("นาย"),     u("สมชาย"),
                             u("ใจดี"),      u("เลขที่ 12 หมู่ 3 ต.บางรัก อ.เมือง"), u("จ.ชลบุรี"), u("20000"),
                             u("00"),       u("2567"),          u("1"),          u("31122567"),
                             u("10")};
    for (int c = 0; c < worked.size(); ++c)
        EXPECT_EQ(cellOf(rows[1], c), u("1:") + worked[c] + u(":")) << "column " << c;
    EXPECT_EQ(cellOf(rows[1], 17), u("2:240000.00:") + money);
    EXPECT_EQ(cellOf(rows[1], 18), u("2:1500.00:") + money);
    EXPECT_EQ(cellOf(rows[1], 19), u("1:1:"));
    // The second payee: an empty first name is an empty cell, "|" stays in a
    // cell, a zero income is the number 0.
    EXPECT_EQ(cellOf(rows[2], 7), u("0::"));
    EXPECT_EQ(cellOf(rows[2], 8), u("1:มาลี|สุขใจ:"));
    EXPECT_EQ(cellOf(rows[2], 17), u("2:0.00:") + money);
    EXPECT_EQ(cellOf(rows[2], 18), u("2:0.00:") + money);
}

TEST_F(Pnd1FileTest, LibreOfficeOpensTheWorkbook)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is missing";
    workedPerson();
    const QString path = out.file(u("PND1.xls"));
    WritePnd1WorkbookOfPersons(everybody(), 2567, path);
    testsupport::TempFolder converted;
    const QString csv = wbfixture::officeConvert(path, u("csv:Text - txt - csv (StarCalc):44,34,76"),
                                                 converted.path(), u("csv"));
    ASSERT_FALSE(csv.isEmpty());
    EXPECT_EQ(QString::fromUtf8(fileBytes(csv)).trimmed(),
              u("00,0994000123456,0000000000,0000,3100100123456,0000000000,นาย,สมชาย,ใจดี,"
                "เลขที่ 12 หมู่ 3 ต.บางรัก อ.เมือง,จ.ชลบุรี,20000,00,2567,1,31122567,10,\"240,000.00\",\"1,500.00\",1"));
}

TEST_F(Pnd1FileTest, WithholdingRowsGiveTheGoldenTextFile)
{
    store(somchai());
    store(malee());
    const QString path = out.file(u("PND1.TXT"));
    const Pnd1Outcome outcome = WritePnd1TextOfTaxRows(listOf(u("2567")), path);
    EXPECT_EQ(outcome.records, 2);
    EXPECT_EQ(fileBytes(path), golden("PND1_taxtb.TXT"));

    // An empty list still writes its (empty) file.
    const Pnd1Outcome none = WritePnd1TextOfTaxRows(listOf(u("2566")), out.file(u("empty.TXT")));
    EXPECT_TRUE(none.written);
    EXPECT_EQ(fileBytes(out.file(u("empty.TXT"))), QByteArray());
}

// The payee IDs of the withholding rows are read as the staff's are: Thai
// digits are the same ID, and a row whose ID is none is left out of both
// files and listed.
TEST_F(Pnd1FileTest, AWithholdingRowWhosePayeeIdIsNoneIsLeftOut)
{
    store(somchai());
    TaxRow twelveDigits = malee();
    twelveDigits.payeeId = u("310010012345");
    store(twelveDigits);
    TaxRow thaiDigits = malee();
    thaiDigits.itemNo = 3;
    thaiDigits.payeeId = u("๓๑๐๐๑๐๐๑๒๓๔๕๗");
    store(thaiDigits);
    const QString path = out.file(u("PND1.TXT"));
    const Pnd1Outcome text = WritePnd1TextOfTaxRows(listOf(u("2567")), path);
    EXPECT_EQ(text.records, 2);
    EXPECT_EQ(fileBytes(path), golden("PND1_taxtb.TXT"));
    const Pnd1Outcome book = WritePnd1WorkbookOfTaxRows(listOf(u("2567")), u("2567"), out.file(u("PND1.xls")));
    EXPECT_EQ(book.records, 2);
    for (const Pnd1Outcome *outcome : {&text, &book}) {
        ASSERT_EQ(outcome->leftOut.size(), 1u);
        EXPECT_EQ(outcome->leftOut[0].name, u("นางมาลี สุขใจ"));
        EXPECT_EQ(outcome->leftOut[0].pid, u("310010012345"));
        EXPECT_EQ(outcome->leftOut[0].problem, u("เลขประชาชน \"310010012345\" ต้องมี 13 หลัก"));
    }
}

TEST_F(Pnd1FileTest, WithholdingRowsDifferInTheWorkbook)
{
    if (!pythonHas({u("xlrd")}))
        GTEST_SKIP() << "python3-xlrd is missing";
    store(somchai());
    TaxRow blankAddress = malee();
    blankAddress.itemNo = 3;
    blankAddress.payeeAddress = u("   ");
    blankAddress.payeeTax = u("๑๒๓๔๕๖๗๘๙๐");
    store(malee());
    store(blankAddress);
    const QString path = out.file(u("PND1.xls"));
    WritePnd1WorkbookOfTaxRows(listOf(u("2567")), u("2567"), path);
    const QStringList rows = readBack(path);
    ASSERT_EQ(rows.size(), 4);
    // With "ต.": before it on line 1, from it on line 2; the payment date as DDMMYYYY.
    EXPECT_EQ(cellOf(rows[1], 9), u("1:12 หมู่ 3 :"));
    EXPECT_EQ(cellOf(rows[1], 10), u("1:ต.บางรัก อ.เมือง จ.ชลบุรี 20000:"));
    EXPECT_EQ(cellOf(rows[1], 15), u("1:15122567:"));
    EXPECT_EQ(cellOf(rows[1], 6), u("0::"));
    EXPECT_EQ(cellOf(rows[1], 11), u("0::"));
    // Without "ต.": the whole address on line 1; without a date, 31 December
    // of the window's year.
    EXPECT_EQ(cellOf(rows[2], 9), u("1:บ้านสวน กรุงเทพฯ:"));
    EXPECT_EQ(cellOf(rows[2], 10), u("0::"));
    EXPECT_EQ(cellOf(rows[2], 15), u("1:31122567:"));
    EXPECT_EQ(cellOf(rows[2], 18), u("2:0.00:###,###,###,##0.00"));
    // A blank address takes the office's; the payee's tax ID is read as the
    // staff's is, Thai digits made Arabic.
    EXPECT_EQ(cellOf(rows[3], 5), u("1:1234567890:"));
    EXPECT_EQ(cellOf(rows[3], 9), u("1:99 ถ.ราชดำเนิน :"));
    EXPECT_EQ(cellOf(rows[3], 10), u("1:ต.บ่อยาง อ.เมือง จ.สงขลา 90000:"));
}

} // namespace
