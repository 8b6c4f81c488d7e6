// The column inquiry window on a real database: the list by item, condition and
// name, its total, the two saves and the hand-over to the KTB Online list.
// PAYMORA_SAMPLE_OUT=<folder> keeps a picture of the window there.

#include "dataexchange/InquiryList.h"
#include "dataexchange/gui/AskUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/gui/DBGrid.h"
#include "payrecords/PersonPay.h"

#include "../foundation/ModalDriver.h"
#include "ExchangeTestSupport.h"
#include "foundation/db/ValueConvert.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace exchangetest;

namespace {

db::Value money(const char *text)
{
    return ProgramTextMoney(u(text));
}

// Lines of the item list: 0 and 12 are headings, R n at n, P n at 12 + n.
const int ItemR1 = 1;
const int ItemP2 = 14;
const int ItemP7 = 19;

class AskWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        IncomeColumns[1].Caption = u("เงินเดือน");
        ExpenseCaptions[2] = u("กบข.");
        ExpenseCaptions[7] = u("สหกรณ์ออมทรัพย์");
        a = person(u("3100000000001"), u("กมล"), {{u("SUR"), u("นาย")}, {u("PAY7"), money("100")},
                                                    {u("SAVRATE"), money("3")}, {u("BID"), u("123-4-56789-0")}});
        b = person(u("3100000000002"), u("ขจร"), {{u("SUR"), u("นาง")}, {u("PAY7"), money("0")}});
        c = person(u("3100000000003"), u("คณิน"), {{u("SUR"), u("นาย")}, {u("PAY7"), money("50.50")},
                                                     {u("SALARY1"), money("20000")}, {u("BANKCODE"), u("0021234")},
                                                     {u("BID"), u("9876543210")}});
        window = std::make_unique<TAskFrm>();
        window->Prepare();
    }
    void TearDown() override
    {
        window.reset();
        WindowTest::TearDown();
    }

    void choose(int item)
    {
        child<QComboBox>(window.get(), "ComboBox1")->setCurrentIndex(item);
        window->ComboBox1Change();
    }
    // The listed IDs in the list's order.
    std::vector<std::int64_t> listed()
    {
        std::vector<std::int64_t> ids;
        for (const InquiryListRow &row : ReadInquiryRows(window->ZQuery1()))
            ids.push_back(row.id);
        return ids;
    }
    QString total() { return child<QLabel>(window.get(), "Label5")->text(); }
    QString column(const char *name) { return text(u("select %1 from TB_SALARY where ID = ?").arg(u(name)), {c}); }

    std::int64_t a = 0, b = 0, c = 0;
    std::unique_ptr<TAskFrm> window;
};

TEST_F(AskWindowTest, ListsTheChosenColumnWithItsConditionAndTotal)
{
    EXPECT_EQ(child<QComboBox>(window.get(), "ComboBox1")->count(), 47);
    EXPECT_EQ(child<QComboBox>(window.get(), "ComboBox1")->itemText(ItemP7), u("P7..สหกรณ์ออมทรัพย์"));
    EXPECT_EQ(child<QComboBox>(window.get(), "ComboBox2")->currentText(), u("มากกว่า"));
    EXPECT_EQ(total(), u("0.00/0"));

    choose(ItemP7);
    EXPECT_EQ(window->ColumnName, u("PAY7"));
    EXPECT_EQ(listed(), (std::vector<std::int64_t>{a, c}));
    EXPECT_EQ(total(), u("150.50 (2)"));
    TDBGrid *grid = child<TDBGrid>(window.get(), "DBGrid1");
    EXPECT_EQ(grid->Model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u("สหกรณ์ออมทรัพย์"));
    EXPECT_EQ(grid->Model()->data(grid->Model()->index(0, 1), Qt::DisplayRole).toString(), u("กมล  (นาย)"));

    choose(ItemP2);
    EXPECT_EQ(window->ColumnName, u("SAVRATE"));
    EXPECT_EQ(listed(), (std::vector<std::int64_t>{a}));
    choose(ItemR1);
    EXPECT_EQ(window->ColumnName, u("SALARY1"));
    EXPECT_EQ(listed(), (std::vector<std::int64_t>{c}));

    // A blank value sets no condition; one that is no number as the boxes
    // read one is told, never searched as if nothing had been typed.
    choose(ItemP7);
    child<QLineEdit>(window.get(), "Edit1")->setText(QString());
    window->Edit1KeyPress();
    EXPECT_EQ(listed().size(), 3u);
    for (const char *value : {"abc", "1e3", "1.5e3", "1,23", ","}) {
        child<QLineEdit>(window.get(), "Edit1")->setText(u(value));
        QString said;
        modal::answerBox(&said);
        window->Edit1KeyPress();
        EXPECT_TRUE(said.endsWith(NotNumberProblem(u(value)) + u(" ไม่สามารถค้นหาได้ กรุณาแก้ไขแล้วค้นหาอีกครั้ง")))
            << said.toStdString();
        EXPECT_TRUE(listed().empty()) << value;
    }
    child<QLineEdit>(window.get(), "Edit1")->setText(QString());
    window->Edit1KeyPress();

    // The name search holds only while the list is sorted by name.
    window->AskName = [] { return u("ข"); };
    window->SpeedButton4Click();
    EXPECT_EQ(listed(), (std::vector<std::int64_t>{b, c}));
    child<QComboBox>(window.get(), "ComboBox3")->setCurrentIndex(0);
    window->ComboBox3Change();
    EXPECT_FALSE(child<QPushButton>(window.get(), "SpeedButton4")->isEnabled());
    EXPECT_EQ(listed().size(), 3u);

    // A heading line is refused and leaves the list as it was.
    modal::answerBox(nullptr);
    choose(0);
    EXPECT_EQ(window->ColumnName, u("PAY7"));
    EXPECT_EQ(child<QComboBox>(window.get(), "ComboBox1")->currentIndex(), ItemP7);

    if (!qEnvironmentVariableIsEmpty("PAYMORA_SAMPLE_OUT")) {
        window->resize(720, 520);
        window->grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/AskFrm.png"));
        window->DBGrid1DblClick();
        window->grab().save(qEnvironmentVariable("PAYMORA_SAMPLE_OUT") + u("/AskFrm-edit.png"));
    }
}

TEST_F(AskWindowTest, SavesOnePersonOrEveryListedPerson)
{
    choose(ItemP7);
    window->ZQuery1().locate(u("ID"), db::Value{c});
    window->DBGrid1DblClick();
    EXPECT_EQ(child<QLineEdit>(window.get(), "Edit2")->text(), u("50.50"));
    EXPECT_EQ(child<QLabel>(window.get(), "DBText1")->text(), u("เลขประชาชน 3100000000003 คณิน"));

    // Zero asks first; No writes nothing.
    child<QLineEdit>(window.get(), "Edit2")->setText(u("0"));
    QString question;
    modal::answerBox(&question, QMessageBox::No);
    window->SpeedButton3Click();
    EXPECT_TRUE(question.contains(u("\"0\" บาท")));
    EXPECT_EQ(column("PAY7"), u("50.50"));

    child<QLineEdit>(window.get(), "Edit2")->setText(u("75"));
    modal::answerBoxes(&boxes, 1);
    window->SpeedButton3Click();
    // The person is named as every window names him.
    EXPECT_EQ(boxes.value(0), u("ยืนยันจะปรับปรุงข้อมูล สหกรณ์ออมทรัพย์   (รายจ่าย)\nเลขประชาชน 3100000000003 คณิน\nใช่หรือไม่ ?"));
    EXPECT_EQ(rows(u("select PAY7 from TB_SALARY order by ID")), (QStringList{u("100.00"), u("0.00"), u("75.00")}));
    EXPECT_EQ(window->ZQuery1().field(u("ID")).asInteger(), c);
    EXPECT_EQ(total(), u("175.00 (2)"));

    // Every listed person: the two listed rows change, the unlisted one keeps
    // its 0, and the window says how many changed.
    const auto saveEverybody = [&](const char *typed, int boxCount = 2) {
        window->DBGrid1DblClick();
        child<QRadioButton>(window.get(), "RadioButton2")->setChecked(true);
        window->RadioButton1Click();
        child<QLineEdit>(window.get(), "Edit3")->setText(u(typed));
        QStringList said;
        modal::answerBoxes(&said, boxCount);
        window->SpeedButton3Click();
        return said;
    };
    EXPECT_EQ(saveEverybody("9"),
              (QStringList{u("ยืนยันจะปรับปรุงข้อมูล สหกรณ์ออมทรัพย์   (รายจ่าย)\nของทุกคน จำนวน 2 ราย\nใช่หรือไม่ ?"),
                           u("ปรับปรุงข้อมูล \"สหกรณ์ออมทรัพย์\" ของทุกคนในรายการเสร็จแล้ว จำนวน 2 ราย")}));
    EXPECT_EQ(rows(u("select PAY7 from TB_SALARY order by ID")), (QStringList{u("9.00"), u("0.00"), u("9.00")}));
    EXPECT_EQ(total(), u("18.00 (2)"));

    // A person who holds the amount already is neither counted in the
    // question nor as changed; nobody to change is told in place of the
    // question, which is not asked.
    conn().execute(u("update TB_SALARY set PAY7 = 5 where ID = ?"), {c});
    window->ZQuery1().refresh();
    EXPECT_EQ(saveEverybody("9"),
              (QStringList{u("ยืนยันจะปรับปรุงข้อมูล สหกรณ์ออมทรัพย์   (รายจ่าย)\nของทุกคน จำนวน 1 ราย\nใช่หรือไม่ ?"),
                           u("ปรับปรุงข้อมูล \"สหกรณ์ออมทรัพย์\" ของทุกคนในรายการเสร็จแล้ว จำนวน 1 ราย")}));
    const QString stored = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    EXPECT_EQ(saveEverybody("9", 1),
              QStringList{u("ทุกคนในรายการมี \"สหกรณ์ออมทรัพย์\" 9.00 อยู่แล้ว (0 ราย) ไม่มีการเปลี่ยนแปลง")});
    EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), stored);
    // Back on the query page: the save button hides, the name search shows.
    EXPECT_TRUE(child<QPushButton>(window.get(), "SpeedButton3")->isHidden());
    EXPECT_FALSE(child<QPushButton>(window.get(), "SpeedButton4")->isHidden());
}

// The amount box takes what the imports take for the column.
TEST_F(AskWindowTest, TheAmountBoxRefusesWhatTheImportsRefuse)
{
    choose(ItemP7);
    window->ZQuery1().locate(u("ID"), db::Value{c});
    window->DBGrid1DblClick();
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // The box is named as the office knows the column, never by its code, and
    // the person the page shows is named with it.
    const QString box = u("เลขประชาชน 3100000000003 คณิน ช่อง \"") + ExpenseCaptions[7] + u("\" ");
    const std::pair<const char *, QString> cases[] = {
        {"1e3", box + u("\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง") + unsaved},
        {"-5.00", box + u("จำนวนเงินติดลบ") + unsaved},
        {"21,474,836.48", box + u("จำนวนเงิน 21,474,836.48 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)") + unsaved},
    };
    for (const auto &[typed, told] : cases) {
        SCOPED_TRACE(typed);
        child<QLineEdit>(window.get(), "Edit2")->setText(u(typed));
        QString refusal;
        modal::answerBox(&refusal);
        window->SpeedButton3Click();
        EXPECT_EQ(refusal, told);
        EXPECT_EQ(column("PAY7"), u("50.50"));
    }
}

// The values every typed box is tried with: the bulk edit's amount box reads
// them as the imports read a cell; a refusal names the column and writes
// nothing, an accepted amount is the one stored.
TEST_F(AskWindowTest, TheAmountBoxReadsTheTableOfTypedValuesAsTheImportsDo)
{
    choose(ItemP7);
    const QString unsaved = u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    // A blank box is the amount 0, which the window asks about first.
    for (const typedamounts::Case &t : typedamounts::Cases(PayRowAmountLimit(), AmountKind::Amount, true)) {
        SCOPED_TRACE(t.typed.toStdString());
        // Each case from the person listed with an amount, as the list shows them.
        conn().execute(u("update TB_SALARY set PAY7 = 50.50 where ID = ?"), {c});
        window->ZQuery1().refresh();
        ASSERT_TRUE(window->ZQuery1().locate(u("ID"), db::Value{c}));
        window->DBGrid1DblClick();
        const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
        child<QLineEdit>(window.get(), "Edit2")->setText(t.typed);
        QString said;
        QStringList asked;
        if (t.stored && t.stored->isZero())
            modal::answerBoxes(&asked, 2);
        else
            modal::answerBox(&said, QMessageBox::Yes);
        window->SpeedButton3Click();
        if (t.stored) {
            EXPECT_EQ(db::valueToCurrency(conn().scalar(u("select PAY7 from TB_SALARY where ID = ?"), {c})), *t.stored);
            continue;
        }
        EXPECT_TRUE(said.startsWith(u("เลขประชาชน 3100000000003 "))) << said.toStdString();
        EXPECT_TRUE(said.contains(u("PAY7")) || said.contains(ExpenseCaptions[7])) << said.toStdString();
        EXPECT_TRUE(said.endsWith(t.problem + unsaved)) << said.toStdString();
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
    }
}

// Everything the save refuses, each listed person's fund contribution
// included, is told before any question is asked, naming the person whose
// contribution goes beyond what the month's backup keeps; the focus goes back
// to the amount box and nothing is written.  Answered No, a question coming
// first would be the one box seen.
TEST_F(AskWindowTest, AContributionBeyondTheLimitIsRefusedBeforeAnyQuestion)
{
    conn().execute(u("update TB_SALARY set SAVRATE = 300, PTYPE = '1..ข้าราชการ' where ID = ?"), {a});
    choose(ItemR1);
    child<QLineEdit>(window.get(), "Edit1")->setText(QString());
    window->Edit1KeyPress();
    ASSERT_EQ(listed().size(), 3u);
    const QString refused = u("เลขประชาชน 3100000000001 กมล ช่อง \"") + paycolumns::Caption(u("SALARY1"))
                            + u("\" เงินสะสมที่คำนวณได้ ");
    const struct
    {
        const char *choice;
        const char *box;
    } saves[] = {{"RadioButton1", "Edit2"}, {"RadioButton2", "Edit3"}};
    for (const auto &save : saves) {
        SCOPED_TRACE(save.choice);
        ASSERT_TRUE(window->ZQuery1().locate(u("ID"), db::Value{a}));
        window->DBGrid1DblClick();
        child<QRadioButton>(window.get(), save.choice)->setChecked(true);
        window->RadioButton1Click();
        QLineEdit *box = child<QLineEdit>(window.get(), save.box);
        box->setText(u("20,000,000"));
        const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
        QString said;
        modal::answerBox(&said, QMessageBox::No);
        window->SpeedButton3Click();
        EXPECT_TRUE(said.startsWith(refused)) << said.toStdString();
        EXPECT_TRUE(said.endsWith(u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"))) << said.toStdString();
        EXPECT_EQ(window->focusWidget(), box) << "the box is given back to mend";
        EXPECT_EQ(box->selectedText(), u("20,000,000"));
        EXPECT_FALSE(child<QPushButton>(window.get(), "SpeedButton3")->isHidden()) << "still on the edit page";
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
        window->SpeedButton1Click();
    }
}

// A list that lists nobody when the edit is saved (read again on the edit
// page, "อ่านใหม่") is told, for one person and for everybody, and nothing
// changes; a double click on it is told the same.
TEST_F(AskWindowTest, AnEmptyListIsToldAndNothingChanges)
{
    choose(ItemP7);
    ASSERT_TRUE(window->ZQuery1().locate(u("ID"), db::Value{c}));
    window->DBGrid1DblClick();
    child<QLineEdit>(window.get(), "Edit1")->setText(u("1000"));
    window->SpeedButton2Click();
    ASSERT_TRUE(listed().empty());
    const QString nothing = u("ไม่มีรายชื่อในรายการข้อมูลที่เลือก (0 ราย) ไม่มีการเปลี่ยนแปลง");
    const QString before = testsupport::DumpTables(conn(), {u("TB_SALARY")});
    for (const char *choice : {"RadioButton1", "RadioButton2"}) {
        SCOPED_TRACE(choice);
        child<QRadioButton>(window.get(), choice)->setChecked(true);
        window->RadioButton1Click();
        child<QLineEdit>(window.get(), "Edit2")->setText(u("9"));
        child<QLineEdit>(window.get(), "Edit3")->setText(u("9"));
        QString said;
        modal::answerBox(&said, QMessageBox::No);
        window->SpeedButton3Click();
        EXPECT_EQ(said, nothing);
        EXPECT_EQ(testsupport::DumpTables(conn(), {u("TB_SALARY")}), before);
        window->ShowQueryPage(false);
    }
    window->ShowQueryPage(true);
    QString said;
    modal::answerBox(&said);
    window->DBGrid1DblClick();
    EXPECT_EQ(said, nothing);
    EXPECT_TRUE(child<QPushButton>(window.get(), "SpeedButton3")->isHidden()) << "the edit page stays closed";
}

TEST_F(AskWindowTest, HandsTheListedRowsToTheKtbOnlineList)
{
    TransferRows handed;
    int calls = 0;
    window->HandOver = [&](TransferRows rows) {
        handed = std::move(rows);
        ++calls;
    };
    QString refusal;
    modal::answerBox(&refusal);
    window->MenuItem1Click();
    EXPECT_EQ(refusal, u("ยังไม่ได้เลือกรายการข้อมูล"));

    child<QLineEdit>(window.get(), "Edit1")->setText(u("1000"));
    choose(ItemP7);
    modal::answerBox(&refusal);
    window->MenuItem1Click();
    EXPECT_EQ(refusal, u("ไม่มีรายการสำหรับโอน KTB Online"));
    EXPECT_EQ(calls, 0);

    child<QLineEdit>(window.get(), "Edit1")->setText(u("0"));
    window->Edit1KeyPress();
    window->MenuItem1Click();
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(QStringList(handed[0].begin(), handed[0].end()),
              (QStringList{u("006"), u("1234567890"), u("กมล  (นาย)"), u("100.00"), u("3100000000001"), {}, {}, {}, {},
                           QString::number(a)}));
    EXPECT_EQ(QStringList(handed[1].begin(), handed[1].end()),
              (QStringList{u("002"), u("9876543210"), u("คณิน  (นาย)"), u("50.50"), u("3100000000003"), {}, {}, {},
                           {}, QString::number(c)}));
}

} // namespace
