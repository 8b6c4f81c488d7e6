// The designer's Excel send, read back by readers we did not write: xlrd with
// its formatting information and LibreOffice; and what a failed send leaves.

#include "foundation/db/DbTypes.h"
#include "registers/CustomRegisterWorkbook.h"
#include "registers/ReportScope.h"

#include "CustomRegisterTestSupport.h"
#include "XlsSheetReader.h"
#include "foundation/WorkbookFixtures.h"

#include <QDir>
#include <QJsonArray>

namespace {

using namespace customtest;
using namespace xlsread;

// A progress window that notes what it was told.
struct NotedProgress : PrintProgress
{
    // The notes live in the fixture and are only pointed to, because the window belongs to the
    // code under test and may be gone before the test reads them.
    QStringList *titles;
    int *steps;
    NotedProgress(QStringList *t, int *s) : titles(t), steps(s) {}
    void setTitle(const QString &title) override { *titles << title; }
    void setMax(int) override {}
    // The cancel callback is dropped, so no send in these tests is stopped through the window.
    void setOnCancel(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    void stepIt() override { ++*steps; }
};

// Two paid persons of sub-unit 01-01 (the second with a net transfer below
// zero), a suspended one, and one in unit 02 with nothing this month.
class ExcelSend : public CustomRegisterTest
{
protected:
    void SetUp() override
    {
        CustomRegisterTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the rest would run on a half-made office.
        if (HasFatalFailure())
            return;
        // Skipping in the set-up keeps the test body from running at all, since the workbook is
        // read back through xlrd.
        if (!pythonHas({u("xlrd")}))
            GTEST_SKIP() << "python3-xlrd is not installed";
        // The person number is stored with a dash, which the sheet is expected to drop. A201 is
        // the back tax of January, and PAY12 is the expense that the contract column refers to.
        addPerson(u("01"), u("01"), 1,
                  {{u("SUR"), u("นาย")}, {u("NAME"), u("สมชาย ใจดี")}, {u("PID"), u("31001-0012345")},
                   {u("SALARY1"), money(20000)}, {u("A201"), money(300)}, {u("PAY1"), money(500)},
                   {u("PAY12"), money(100)}, {u("COPID"), u("C-1")}});
        // An expense of 15000 against a salary of 10000 pushes the net transfer below zero. There
        // is no back tax, contract or member number, so those cells must stay empty.
        addPerson(u("01"), u("01"), 2,
                  {{u("SUR"), u("นาง")}, {u("NAME"), u("วิไล ทองคำ")}, {u("PID"), u("3100100011111")},
                   {u("SALARY1"), money(10000)}, {u("PAY6"), money(15000)}});
        addPerson(u("01"), u("02"), 1,
                  {{u("NAME"), u("งดจ่าย")}, {u("SALARY1"), money(30000)}, {u("FSTATUS"), 1}});
        // Having no amounts, this person is missing from a sheet with the amount columns of Lines,
        // but appears when only general entries are chosen.
        addPerson(u("02"), u("01"), 1, {{u("NAME"), u("ไม่มียอด")}, {u("PID"), u("3100100022222")}});
        // The contract is found by person and expense number, so the key here repeats the stored
        // form with the dash and the 12 of PAY12.
        conn().execute(u("insert into TB_INSURE (PID, PAYNO, INSURENO) values ('31001-0012345', 12, 'สอ.1/2567')"));
        // Each send asks for a new window, and all of them write to the same two notes of the
        // fixture.
        printServices().makeProgress = [this] { return std::make_unique<NotedProgress>(&titles, &steps); };
        path = folder.file(u("กำหนดเอง.xls"));
        Lines = QStringList{u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), u("เลขประชาชน  (T9)"),
                            backMonth("ภาษีย้อนหลัง  (T21)", 1), income(1), u("เลขสัญญาของรายจ่าย (I0)"),
                            expense(12), u("ยอดโอนคงเหลือ  (T15)"), u("เลขสมาชิกสหกรณ์  (T25)")};
    }

    // Made once the captions are loaded.
    QStringList Lines;
    QStringList titles;
    int steps = 0;
    QString path;
};

TEST_F(ExcelSend, TheDataSheetHoldsTitlesHeadingsRowsAndTotals)
{
    SendCustomRegister(*module, ReportScope(), Lines, path);
    EXPECT_EQ(titles, QStringList{u("ส่งข้อมูลไป Excel")});
    // Four is the number of persons added by the set-up, not the two who get a row.
    EXPECT_EQ(steps, 4);

    const QJsonObject sheet = describe(path);
    EXPECT_EQ(sheet[u("sheets")].toArray(), QJsonArray{u("Data")});
    EXPECT_EQ(sheet[u("rows")].toInt(), 6); // titles, headings, two persons, totals
    // xlrd gives a merge as first row, end row, first column and end column, the ends being
    // exclusive. Each title therefore covers one row and ten columns, the nine chosen ones and the
    // remarks.
    EXPECT_EQ(sheet[u("merges")].toArray(), (QJsonArray{QJsonArray{0, 1, 0, 10}, QJsonArray{1, 2, 0, 10}}));
    const double widths[] = {5, 25, 15, 10, 10, 15, 10, 10, 15};
    const QJsonObject w = sheet[u("widths")].toObject();
    for (int c = 0; c < 9; ++c)
        EXPECT_NEAR(w[QString::number(c)].toDouble(), widths[c], 0.01) << c;

    const char *const Money = "###,###,###,##0.00";
    // The second person's net transfer, below zero.
    openScope();
    // The second person is read first and the list is then put back on its first row. Both nets
    // come from the calculated field, so the expectations follow the salary rules instead of
    // repeating their result.
    module->SalTbl.next();
    const double net = module->SalTbl.field(u("P_TOTAL3")).asCurrency().toDouble();
    module->SalTbl.first();
    const double firstNet = module->SalTbl.field(u("P_TOTAL3")).asCurrency().toDouble();
    // Guards the fixture: if the net were not negative, the test would no longer cover a number
    // below zero.
    ASSERT_LT(net, 0);
    struct Expect
    {
        int row, column;
        // The type of the value also states the expected type of the cell: a double must be stored
        // as a number and a string as text.
        QVariant value;
        int h;
        const char *format;
    };
    const Expect expected[] = {
        {0, 0, u("บัญชีสรุปรายการหักเงิน"), Centre, "General"},
        {1, 0, CfgCompany, Centre, "General"},
        {2, 0, u("ลำดับที่"), Centre, "General"},
        {2, 3, u("ภาษี ม.ค."), Centre, "General"},
        {2, 4, u("เงินเดือน"), Centre, "General"},
        {2, 5, u("เลขสัญญา"), Centre, "General"},
        {2, 6, u("ธนาคารออมสิน"), Centre, "General"},
        {2, 9, u("หมายเหตุ"), Centre, "General"},
        {3, 0, u("1."), Centre, "General"},
        {3, 1, u("นายสมชาย ใจดี"), 0, "General"},
        {3, 2, u("310010012345"), Centre, "General"},
        {3, 3, u("300.00"), 0, "General"}, // a back month is its money text
        {3, 4, 20000.0, 0, Money},
        {3, 5, u("สอ.1/2567"), Centre, "General"},
        {3, 6, 100.0, 0, Money},
        {3, 7, firstNet, 0, Money},
        {3, 8, u("C-1"), Centre, "General"},
        {4, 0, u("2."), Centre, "General"},
        {4, 6, 0.0, 0, Money}, // amounts of 0 are written
        {4, 7, net, 0, Money},
        {5, 3, 300.0, 0, Money}, // the totals are numbers, also of the back months
        {5, 4, 30000.0, 0, Money},
        {5, 6, 100.0, 0, Money},
        {5, 7, firstNet + net, 0, Money},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(e.row).arg(e.column).toStdString());
        const QJsonObject c = cell(sheet, e.row, e.column);
        // A missing cell has to end the test here, or the checks below would compare defaults.
        ASSERT_FALSE(c.isEmpty());
        EXPECT_EQ(c[u("type")].toInt(), e.value.typeId() == QMetaType::Double ? Number : Text);
        if (e.value.typeId() == QMetaType::Double)
            EXPECT_NEAR(c[u("value")].toDouble(), e.value.toDouble(), 0.001);
        else
            EXPECT_EQ(c[u("value")].toString(), e.value.toString());
        EXPECT_EQ(c[u("h")].toInt(), e.h);
        EXPECT_EQ(c[u("format")].toString(), u(e.format));
    }
    // A back month of 0 and an empty contract leave their cells empty; the
    // totals row has no label and nothing in columns without a total.
    for (const auto &[r, c] : {std::pair{4, 3}, {4, 5}, {4, 8}, {5, 0}, {5, 1}, {5, 2}, {5, 5}, {5, 8}, {5, 9}})
        EXPECT_FALSE(hasCell(sheet, r, c)) << r << "," << c;
}

TEST_F(ExcelSend, TheScopeOfThePrintWindowChoosesThePersons)
{
    ReportScope scope;
    scope.selected = true;
    // Unit and sub-unit are given as the window shows them, the code, two dots and the name;
    // together they leave only the person of 02-01.
    scope.unit = u("02..กลุ่มโรงเรียนบ้านโคก");
    scope.subUnit = u("01..โรงเรียนชุมชนบ้านโคก");
    scope.allPlans = true;
    SendCustomRegister(*module, scope, {u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)")}, path);
    const QJsonObject sheet = describe(path);
    // Two titles, the headings and one person make four rows; neither chosen column is totalled,
    // so no totals row is counted.
    EXPECT_EQ(sheet[u("rows")].toInt(), 4);
    EXPECT_EQ(cell(sheet, 3, 1)[u("value")].toString(), u("ไม่มียอด"));
    // After a send that succeeds, the person list is left with the statement of the chosen scope
    // and with its controls enabled.
    EXPECT_EQ(module->SalTbl.sql(), ReportFilterStatement(scope).sql);
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(ExcelSend, AFailureLeavesTheOldWorkbookAndGivesThePersonListBack)
{
    ASSERT_TRUE(reporttest::writeFile(path, QByteArrayLiteral("the workbook of last month")));
    // Reading the second person fails, as a damaged page would.
    openScope();
    // Run at once, the lambda steps to the second row and keeps only the ID, which still
    // identifies the person after the list is closed and opened again.
    const std::int64_t secondId = [&] {
        module->SalTbl.next();
        return module->SalTbl.field(u("ID")).asInteger();
    }();
    module->SalTbl.close();
    // The original handler is copied before it is replaced, because the new one passes every other
    // person on to it.
    const db::Dataset::Handler calc = module->SalTbl.onCalcFields;
    module->SalTbl.onCalcFields = [calc, secondId](db::Dataset &ds) {
        // The first person is calculated normally, so the failure comes when the send is already
        // under way and not when it opens the list.
        if (ds.field(u("ID")).asInteger() == secondId)
            throw db::DbError(db::ErrorCategory::Io, u("I/O error during read of the database file"));
        calc(ds);
    };
    module->SalTbl.disableControls(); // as the print window holds them while it is open
    EXPECT_THROW(SendCustomRegister(*module, ReportScope(), Lines, path), db::DbError);
    EXPECT_EQ(wbfixture::readAll(path), QByteArrayLiteral("the workbook of last month"));
    // The trailing star and the hidden files in the filter also catch a leftover whose name adds
    // something to the workbook's.
    EXPECT_EQ(QDir(folder.path()).entryList({u("*.xls*")}, QDir::Files | QDir::Hidden), QStringList{u("กำหนดเอง.xls")});
    // The list holds the scope on its first row, its controls as the window left them.
    EXPECT_TRUE(module->SalTbl.isOpen());
    EXPECT_EQ(module->SalTbl.sql(), ReportFilterStatement(ReportScope()).sql);
    EXPECT_EQ(module->SalTbl.recNo(), 1);
    EXPECT_TRUE(module->SalTbl.controlsDisabled());
    // A single call has to be enough: it undoes the one disable made above and shows that the
    // failed send left none of its own behind.
    module->SalTbl.enableControls();
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
}

TEST_F(ExcelSend, TheMessageNamesTheFile)
{
    // The path appears whole and in quotes, with its Thai folder and file names unchanged.
    EXPECT_EQ(CustomRegisterSentText(u("/home/การเงิน/มีนาคม.xls")),
              u("สร้างไฟล์ \"/home/การเงิน/มีนาคม.xls\" เสร็จแล้ว"));
}

TEST_F(ExcelSend, LibreOfficeOpensTheWorkbook)
{
    if (wbfixture::office().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    SendCustomRegister(*module, ReportScope(), Lines, path);
    // With the variable set to a folder, a copy of the workbook stays there for looking at by
    // hand, since the test's own folder is temporary.
    if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty())
        QFile::copy(path, QDir(keep).filePath(u("custom-register.xls")));
    testsupport::TempFolder converted;
    const QString csv =
        wbfixture::officeConvert(path, u("csv:Text - txt - csv (StarCalc):44,34,76"), converted.path(), u("csv"));
    ASSERT_FALSE(csv.isEmpty());
    const QStringList lines = QString::fromUtf8(wbfixture::readAll(csv)).split(u("\n"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(u("บัญชีสรุปรายการหักเงิน"))) << lines[0].toStdString();
    // The headings are compared whole, which also fixes the order of the columns, with the remarks
    // added after the nine chosen ones.
    EXPECT_EQ(lines[2], u("ลำดับที่,ชื่อ นามสกุล,เลขประชาชน,ภาษี ม.ค.,เงินเดือน,เลขสัญญา,ธนาคารออมสิน,ยอดโอนคงเหลือ,"
                          "เลขสมาชิกสหกรณ์,หมายเหตุ"));
    // An amount with a thousands separator contains the field separator, so the CSV puts it in
    // quotes, while 300.00 and 100.00 stay bare.
    EXPECT_TRUE(lines[3].startsWith(u("1.,นายสมชาย ใจดี,310010012345,300.00,\"20,000.00\",สอ.1/2567,100.00,")))
        << lines[3].toStdString();
    // The second person has 0.00 for the expense, followed by a quoted amount with a minus sign,
    // the negative net transfer.
    EXPECT_TRUE(lines[4].contains(u(",0.00,\"-"))) << lines[4].toStdString();
    // The totals row begins with three empty fields, as it has no label, and has another empty one
    // under the contract column.
    EXPECT_TRUE(lines[5].startsWith(u(",,,300.00,\"30,000.00\",,100.00,"))) << lines[5].toStdString();
}

} // namespace
