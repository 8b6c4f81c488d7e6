// The debt-list window on a real database: a workbook read into the grid,
// the refusals before anything is read, and a picture of the window for a
// look (PAYMORA_SAMPLE_OUT=<folder>).

#include "DebtTestSupport.h"

#include "deductions/gui/OsmUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBGrid.h"

#include "../dataexchange/ExchangeTestSupport.h"
#include "../foundation/ModalDriver.h"
#include "../support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using debttest::u;

class OsmFrmTest : public debttest::DebtTest
{
protected:
    void SetUp() override
    {
        DebtTest::SetUp();
        DatFrm = module.get();
        module->SavTbl.close();
        module->SavTbl.open();
    }
    void TearDown() override
    {
        DatFrm = nullptr;
        DebtTest::TearDown();
    }

    // Closes the message list when it comes and keeps its rows; the box after
    // it is answered and its text kept.
    void closeNextList(QStringList *rows, QStringList *boxes)
    {
        modal::onNext([rows, boxes](QWidget *w) {
            if (auto *list = w->findChild<QAbstractItemView *>())
                *rows << QString::number(list->model()->rowCount());
            modal::answerBoxes(boxes, 1);
            if (auto *b = w->findChild<QPushButton *>(u("BitBtn3")))
                b->click();
            else
                w->close();
        });
    }

    testsupport::TempFolder folder;
};

TEST_F(OsmFrmTest, ReadingAWorkbookFillsTheGrid)
{
    if (!pythonHas({u("openpyxl")}))
        GTEST_SKIP() << "openpyxl is needed";
    person("3100100123456", "สมชาย ใจดี", "20000", "0");
    person("3100100123457", "สมหญิง รักงาน", "15000", "0", {{"FSTATUS", std::int64_t(1)}});
    const QString path = folder.path() + u("/debts.xlsx");
    exchangetest::writeXlsx(path, {{1, 1, u("3100100123456")}, {1, 2, u("0061234567")}, {1, 3, 3500.0},
                                   {2, 1, u("3100100123456")}, {2, 2, u("0149876543")}, {2, 3, 1200.5},
                                   {3, 1, u("3100100123457")}, {3, 2, u("0060000001")}, {3, 3, 800.0},
                                   {4, 1, u("9999999999999")}, {4, 2, u("0060000002")}, {4, 3, 100.0}});
    TOsmFrm window;
    window.show();
    window.OpenWorkbook(path);
    ASSERT_TRUE(window.WorkbookOpen());
    EXPECT_EQ(window.findChild<QLineEdit *>(u("Edit1"))->text(), u("Data"));
    // The type box takes no more than TID holds: typing on stops at 50.
    auto *type = window.findChild<QLineEdit *>(u("Edit1"));
    EXPECT_EQ(type->maxLength(), 50);
    type->end(false);
    type->insert(QString(60, u'x'));
    EXPECT_EQ(type->text(), u("Data") + QString(46, u'x'));
    EXPECT_EQ(window.findChild<QLineEdit *>(u("Edit2"))->text(), u("A"));
    EXPECT_EQ(window.findChild<QLineEdit *>(u("Edit6"))->text(), u("2"));
    EXPECT_EQ(window.findChild<QComboBox *>(u("ComboBox1"))->count(), 29);
    EXPECT_EQ(window.findChild<QComboBox *>(u("ComboBox1"))->currentIndex(), -1);

    // The rows as "อ่านข้อมูล" stores them.
    TExcel excel;
    excel.Connect(false);
    excel.Open(path);
    DebtSheetLayout layout;
    layout.lastRow = 4;
    const QStringList problems = StoreDebtRows(conn(), u("ธนาคารกรุงไทย"), ReadDebtSheet(excel, layout));
    EXPECT_EQ(problems.size(), 3);
    module->SavTbl.refresh();
    EXPECT_EQ(module->SavTbl.recordCount(), 4);

    AllocateDebts(conn(), PaySettings::FromGlobals(5));
    module->SavTbl.refresh();
    window.resize(1000, 560);
    QApplication::processEvents();
    const QString keep = qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT") ? folder.path()
                                                                           : qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    EXPECT_TRUE(window.grab().save(QDir(keep).filePath(u("osm_window.png"))));
    auto *grid = window.findChild<TDBGrid *>(u("DBGrid1"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->columnCount(), 7);
}

// The row boxes are read once as rows before the question: a row that is no
// whole number is told and nothing of the sheet is read.
TEST_F(OsmFrmTest, ARowThatIsNoWholeNumberIsToldBeforeTheQuestion)
{
    if (!pythonHas({u("openpyxl")}))
        GTEST_SKIP() << "openpyxl is needed";
    person("3100100123456", "สมชาย ใจดี", "20000", "0");
    const QString path = folder.path() + u("/debts.xlsx");
    exchangetest::writeXlsx(path, {{1, 1, u("3100100123456")}, {1, 2, u("0061234567")}, {1, 3, 3500.0}});
    TOsmFrm window;
    window.OpenWorkbook(path);
    ASSERT_TRUE(window.WorkbookOpen());
    window.findChild<QLineEdit *>(u("Edit5"))->setText(u("๑"));
    window.findChild<QLineEdit *>(u("Edit6"))->setText(u("1.5"));
    QStringList boxes;
    modal::answerBoxes(&boxes, 1);
    window.findChild<QPushButton *>(u("BitBtn3"))->click();
    EXPECT_EQ(boxes, QStringList{u("ข้อมูลในช่อง \"ถึงบรรทัด\" แถว \"1.5\" ต้องเป็นจำนวนเต็ม "
                                   "ไม่สามารถอ่านข้อมูลได้ กรุณาแก้ไขแล้วอ่านข้อมูลอีกครั้ง")});
    EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit *>(u("Edit6")));
    EXPECT_EQ(db::valueToInteger(conn().scalar(u("select count(*) from TB_SAVING"))), 0);
}

// The deductible amount typed into the grid is stored before a command reads
// the lines and before the window closes; one the engine refuses keeps the
// window open, the refusal told in Thai, the amount still as typed.
TEST_F(OsmFrmTest, ATypedAmountIsStoredBeforeACommandAndBeforeClosing)
{
    person("3100100123456", "สมชาย ใจดี", "20000", "0");
    const std::int64_t id = line("3100100123456", "0061234567", "3500");
    module->SavTbl.refresh();
    const auto pay = [this, id] {
        return db::valueToString(conn().scalar(u("select PAY from TB_SAVING where ID = ?"), {id}), 2);
    };
    TOsmFrm window;
    window.show();
    DatasetTableModel *model = window.findChild<TDBGrid *>(u("DBGrid1"))->Model();
    ASSERT_TRUE(model->setData(model->index(0, 5), u("1,200")));
    QString atPrint;
    window.PrintByCode = [&](int) { atPrint = pay(); };
    window.MenuItem7Click(9);
    EXPECT_EQ(atPrint, u("1200.00")) << "stored before the list was printed";

    // An office whose table refuses a deductible amount above the debt.
    conn().execute(u("alter table TB_SAVING add constraint PAY_WITHIN_PRICE check (PAY <= PRICE)"));
    ASSERT_TRUE(model->setData(model->index(0, 5), u("3,600")));
    QString refusal;
    modal::answerBox(&refusal);
    window.reject();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(refusal, u("ข้อมูลซ้ำหรือขัดกับเงื่อนไขของตาราง ไม่สามารถบันทึกได้"));
    EXPECT_TRUE(module->SavTbl.isEditing());
    EXPECT_EQ(pay(), u("1200.00"));

    ASSERT_TRUE(model->setData(model->index(0, 5), u("800")));
    window.reject();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(pay(), u("800.00")) << "stored as the window closed";
}

// The data module's rule refuses a deductible amount below 0 however the grid
// stores it, naming the line and the column; the window stays open with the
// amount as typed and the stored one unchanged.
TEST_F(OsmFrmTest, ADeductibleBelowZeroOrBeyondThePayRowsLimitKeepsTheWindowOpen)
{
    person("3100100123456", "สมชาย ใจดี", "20000", "0");
    const std::int64_t id = line("3100100123456", "0061234567", "3500", "700");
    module->SavTbl.refresh();
    TOsmFrm window;
    window.show();
    DatasetTableModel *model = window.findChild<TDBGrid *>(u("DBGrid1"))->Model();
    for (const char *typed : {"-5", "21,474,836.48"}) {
        ASSERT_TRUE(model->setData(model->index(0, 5), u(typed)));
        QString refusal;
        modal::answerBox(&refusal);
        window.reject();
        EXPECT_TRUE(window.isVisible()) << typed;
        EXPECT_TRUE(refusal.startsWith(u("บรรทัดที่ 1 ช่อง \"ยอดหักได้\": จำนวนเงิน "))) << refusal.toStdString();
        EXPECT_EQ(db::valueToString(conn().scalar(u("select PAY from TB_SAVING where ID = ?"), {id}), 2), u("700.00"));
        module->SavTbl.cancel();
    }
    window.reject();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
