#include "MainTestSupport.h"
#include "support/TableDump.h"
#include "support/TypedAmountCases.h"
#include "foundation/LocalHttpServer.h"

#include "foundation/Internet.h"
#include "foundation/PasswordCheck.h"

#include "foundation/db/ValueConvert.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/UiUtil.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace maintest;

namespace {

QStringList itemsOf(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

class FirstStartTest : public MainWindowTest
{
protected:
    bool withDatabase() const override { return false; }
};

TEST_F(FirstStartTest, EmptyFolderMakesTheDatabaseAsksThePasswordAndRecordsTheTaxMonthSilently)
{
    start();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("KORVANE.FDB"))).isFile());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Backup"))).isDir());
    EXPECT_TRUE(window->FirstActivation());

    QDir(home.path()).mkdir(u("Desktop"));
    StandInUser user;
    window->FormActivate();

    EXPECT_EQ(user.logIns, 1);
    EXPECT_TRUE(window->LoggedIn());
    EXPECT_FALSE(window->FirstActivation());
    // No persons and no tax month yet: the month is recorded without a question.
    EXPECT_EQ(module->Config().ReadInteger(u("System"), u("Tax Month"), 0), module->PayMonth);
    EXPECT_FALSE(user.sawBoxContaining(u("โปรแกรมเปลี่ยนเดือนการทำงาน")));
    EXPECT_FALSE(window->findChild<QWidget *>(u("Panel1"))->isHidden());
    EXPECT_FALSE(window->findChild<QWidget *>(u("Page1"))->isHidden());
    // No units: no "all units" item either, and an empty person list.
    EXPECT_EQ(window->findChild<QComboBox *>(u("DCombo"))->count(), 0);
    EXPECT_TRUE(module->SalTbl.isOpen());
    EXPECT_EQ(module->SalTbl.recordCount(), 0);
    EXPECT_EQ(window->windowTitle(), u("Paymora for Win32/64Bit V.1.64 . . ."));
    // The launcher went to the desktop of the test's home.
    EXPECT_TRUE(QFileInfo::exists(home.file(u("Desktop/Paymora.desktop"))));
}

TEST_F(FirstStartTest, ADatabaseThatCannotBeOpenedLeavesOnlyClosing)
{
    // No database, no template and no table script: nothing can be opened.
    QFile::remove(folder.file(u("KORVANE.FD_")));
    QFile::remove(folder.file(u("KORVANE.inc")));
    start();
    EXPECT_FALSE(errors.isEmpty());
    StandInUser user;
    // The stored password cannot be read, so no entry is taken: the log-in says
    // why and the program ends.
    window->FormActivate();
    EXPECT_EQ(user.logIns, 0);
    EXPECT_FALSE(window->LoggedIn());
    EXPECT_EQ(user.boxes, QStringList{StoredPasswordUnreadableText()});
    EXPECT_TRUE(window->findChild<QWidget *>(u("Panel1"))->isHidden());
    EXPECT_TRUE(window->findChild<QWidget *>(u("Page1"))->isHidden());
    EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, ScopeListsFollowUnitsSubUnitsAndPlans)
{
    addOffice();
    addPerson(u("01"), u("01"), u("01"), 2, u("บี"));
    addPerson(u("01"), u("01"), u("01"), 1, u("เอ"));
    addPerson(u("01"), u("02"), u("01"), 1, u("ซี"));
    addPerson(u("02"), u("01"), u("01"), 1, u("ดี"));
    addPerson(u("02"), u("01"), u("02"), 1, u("อี"));
    start();
    StandInUser user;
    window->FormActivate();

    auto *dCombo = window->findChild<QComboBox *>(u("DCombo"));
    auto *sCombo = window->findChild<QComboBox *>(u("SCombo"));
    auto *lCombo = window->findChild<QComboBox *>(u("LCombo"));
    EXPECT_EQ(itemsOf(dCombo), (QStringList{u("99..ข้อมูลทุกหน่วยตามแผน"), u("01..หน่วยหนึ่ง"), u("02..หน่วยสอง")}));
    EXPECT_EQ(dCombo->currentIndex(), 1);
    EXPECT_EQ(itemsOf(sCombo), (QStringList{u("01..ย่อยหนึ่ง"), u("02..ย่อยสอง")}));
    EXPECT_EQ(lCombo->currentText(), u("01..แผนหนึ่ง"));

    // The first unit's first sub-unit in the first plan, in list order.
    auto *grid = window->findChild<TDBGrid *>(u("DBGrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), u("นายเอ"));
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), u("นายบี"));
    EXPECT_EQ(ScopeDCode, u("01"));
    EXPECT_EQ(ScopeSCode, u("01"));
    EXPECT_EQ(ScopeLCode, u("01"));
    EXPECT_EQ(window->findChild<HeadingPanel *>(u("Panel1"))->caption(), u("กำหนดขอบเขตข้อมูล (2 ราย) .-"));

    // All units of the plan: every sub-unit, the sub-unit list disabled.
    dCombo->setCurrentIndex(0);
    window->DComboChange();
    EXPECT_EQ(module->SalTbl.recordCount(), 4);
    EXPECT_FALSE(sCombo->isEnabled());
    EXPECT_EQ(itemsOf(sCombo).size(), 2);

    // Another plan, still all units.
    lCombo->setCurrentIndex(1);
    window->SComboChange();
    ASSERT_EQ(module->SalTbl.recordCount(), 1);
    EXPECT_EQ(module->SalTbl.field(u("NAME")).asString(), u("อี"));

    // Back to unit 02 in plan 01: its own sub-units.
    lCombo->setCurrentIndex(0);
    dCombo->setCurrentIndex(2);
    window->DComboChange();
    EXPECT_TRUE(sCombo->isEnabled());
    EXPECT_EQ(itemsOf(sCombo), QStringList{u("01..ย่อยของสอง")});
    ASSERT_EQ(module->SalTbl.recordCount(), 1);
    EXPECT_EQ(module->SalTbl.field(u("NAME")).asString(), u("ดี"));
}

TEST_F(MainWindowTest, TypingASalaryUpdatesTheTotalsAndSavingStoresTheRow)
{
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วย')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'ย่อย')"));
    execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'แผน')"));
    const auto id = addPerson(u("01"), u("01"), u("01"), 1, u("สมชาย ใจดี"));
    execute(u("update TB_SALARY set SALARY1 = 20000, REC2 = 1500, PAY6 = 700 where ID = ?"), {id});
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);

    EXPECT_EQ(textOf(window.get(), u("P_TOTAL1"))->text(), u("21,500.00"));
    EXPECT_EQ(textOf(window.get(), u("P_TOTAL3"))->text(), u("20,800.00"));

    TDBEdit *salary = editOf(window.get(), u("SALARY1"));
    ASSERT_NE(salary, nullptr);
    typeInto(salary, u("25,000"));
    EXPECT_TRUE(module->SalTbl.isEditing());
    EXPECT_EQ(textOf(window.get(), u("P_TOTAL1"))->text(), u("26,500.00"));
    EXPECT_EQ(textOf(window.get(), u("P_TOTAL2"))->text(), u("700.00"));
    EXPECT_EQ(textOf(window.get(), u("P_TOTAL3"))->text(), u("25,800.00"));

    window->BitBtn18Click();
    EXPECT_TRUE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว")));
    EXPECT_FALSE(module->SalTbl.isEditing());
    EXPECT_EQ(db::valueToCurrency(stored(u("select SALARY1 from TB_SALARY where ID = ?"), {id})), Currency::baht(25000));
    const QString monthSalary = u("A1") + two(module->PayMonth);
    EXPECT_EQ(db::valueToCurrency(stored(u("select %1 from TB_SALARY where ID = ?").arg(monthSalary), {id})),
              Currency::baht(25000));
    EXPECT_EQ(textOf(window.get(), u("P_TOTAL3"))->text(), u("25,800.00"));
    EXPECT_EQ(module->SalTbl.field(u("ID")).asInteger(), id);
}

TEST_F(MainWindowTest, TextThatIsNoNumberWaitsAndIsRefusedOnLeaving)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    execute(u("update TB_SALARY set SALARY1 = 1000 where ID = ?"), {id});
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    TDBEdit *salary = editOf(window.get(), u("SALARY1"));
    // "12a" is no number and waits; the field keeps what it held before the
    // typing, never the "12" read on the way.
    typeInto(salary, u("12a"));
    EXPECT_TRUE(salary->HasPendingText());
    EXPECT_EQ(module->SalTbl.field(u("SALARY1")).asCurrency(), Currency::baht(1000));
    EXPECT_FALSE(salary->UpdateRecord());
    // Leaving the box refuses the text: the value before the typing comes back.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(salary, &leave);
    EXPECT_FALSE(salary->HasPendingText());
    EXPECT_EQ(module->SalTbl.field(u("SALARY1")).asCurrency(), Currency::baht(1000));
    EXPECT_EQ(salary->text(), u("1,000.00"));
    QApplication::processEvents();
    EXPECT_TRUE(user.sawBoxContaining(u("\"12a\" ไม่ใช่ตัวเลขที่ถูกต้อง")));
}

// A pay field holds no amount the month's pay row could not carry on into the
// reduction and the history: it waits like text that is no number, and leaving
// the box refuses it naming the box; the limit itself is taken.
TEST_F(MainWindowTest, APayFieldRefusesAnAmountBeyondThePayRowLimitNamingTheField)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    execute(u("update TB_SALARY set SALARY1 = 1000, PAY13 = 777 where ID = ?"), {id});
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    for (const char *field : {"PAY13", "SALARY1"}) {
        SCOPED_TRACE(field);
        TDBEdit *box = editOf(window.get(), u(field));
        const Currency before = module->SalTbl.field(u(field)).asCurrency();
        typeInto(box, u("30,000,000"));
        EXPECT_TRUE(box->HasPendingText());
        // "30,000,00" went in on the way; with the last key the field holds
        // what it held before, and the text waits.
        EXPECT_EQ(module->SalTbl.field(u(field)).asCurrency(), before);
        EXPECT_FALSE(box->UpdateRecord());
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leave);
        EXPECT_EQ(module->SalTbl.field(u(field)).asCurrency(), before);
        QApplication::processEvents();
        const QString caption = BoxCaption(box).isEmpty() ? u(field) : BoxCaption(box);
        EXPECT_TRUE(user.sawBoxContaining(u("ข้อมูลในช่อง \"") + caption + u("\" จำนวนเงิน 30,000,000.00 เกินขนาดที่เก็บได้ "
                                                                           "(ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้")));
    }
    // Saving while the amount waits stores the value the field had.
    TDBEdit *pay13 = editOf(window.get(), u("PAY13"));
    typeInto(pay13, u("30000000"));
    window->BitBtn18Click();
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY13 from TB_SALARY where ID = ?"), {id})), Currency::baht(777));
    typeInto(pay13, u("21,474,836.47"));
    EXPECT_FALSE(pay13->HasPendingText());
    window->BitBtn18Click();
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY13 from TB_SALARY where ID = ?"), {id})),
              Currency::fromRaw(214748364700));
}

// The boxes of the pay row take what the imports take: no negative, no
// fraction into a count, no SAVRATE beyond what the month's backup carries,
// no "1e3"; each refused naming the box, the tables as they were.
TEST_F(MainWindowTest, PayBoxesRefuseWhatTheImportsRefuseAndTheTablesStayAsTheyWere)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    // No salary: the rate makes no contribution, whatever it is.
    execute(u("update TB_SALARY set PID = '3100100123456', SALARY1 = 0, PAY3 = 2, PAY4 = 1, PAY13 = 777, "
              "SAVRATE = 3 where ID = ?"),
            {id});
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    // Posted once first: the working month's tax amounts a post fills in are
    // then the same before and after every refused typing.
    module->SalTbl.edit();
    module->SalTbl.post();
    const QStringList tables{u("TB_SALARY")};
    const QString beyond = u("อัตรา 30,000,000.00 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47)");
    const QString fraction = u("จำนวน \"1,234.56\" ต้องเป็นจำนวนเต็ม");
    struct Case
    {
        const char *field;
        QString typed;
        QString problem; // empty: taken
        QString stored;
    };
    std::vector<Case> cases = {
        {"SAVRATE", u("30,000,000"), beyond, {}},
        {"SAVRATE", u("-5"), u("อัตราติดลบ"), {}},
        {"SAVRATE", u("3.005"), u("อัตรา \"3.005\" มีทศนิยมเกิน 2 ตำแหน่ง"), {}},
        {"SAVRATE", u("21,474,836.47"), {}, u("21474836.47")},
        {"PAY13", u("-5.00"), u("จำนวนเงินติดลบ"), {}},
        {"PAY13", u("1e3"), u("\"1e3\" ไม่ใช่ตัวเลขที่ถูกต้อง"), {}},
        {"SALARY1", u("-0.01"), u("จำนวนเงินติดลบ"), {}},
        {"PAY3", u("1,234.56"), fraction, {}},
        {"PAY4", u("1,234.56"), fraction, {}},
        {"PAY3", u("1,234"), {}, u("1234")},
    };
    // The values every typed box is tried with: read as the imports read a
    // cell, Thai digits included, each refusal naming the box.
    // A box cleared empties its field, which the pay counts as nothing.
    for (const typedamounts::Case &c : typedamounts::Cases(PayRowAmountLimit(), AmountKind::Amount, true))
        cases.push_back({"PAY13", c.typed, c.problem,
                         c.stored && !c.typed.trimmed().isEmpty() ? typedamounts::amountText(*c.stored) : QString()});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        TDBEdit *box = editOf(window.get(), u(c.field));
        const QString before = testsupport::DumpTables(module->ZConnect, tables);
        const Currency held = module->SalTbl.field(u(c.field)).asCurrency();
        user.boxes.clear();
        typeInto(box, c.typed);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &leave);
        QApplication::processEvents();
        window->BitBtn18Click();
        if (c.problem.isEmpty()) {
            EXPECT_EQ(db::valueToString(stored(u("select ") + u(c.field) + u(" from TB_SALARY where ID = ?"), {id}), 2),
                      c.stored);
            continue;
        }
        EXPECT_EQ(module->SalTbl.field(u(c.field)).asCurrency(), held);
        const QString caption = BoxCaption(box).isEmpty() ? u(c.field) : BoxCaption(box);
        EXPECT_TRUE(user.sawBoxContaining(u("ข้อมูลในช่อง \"") + caption + u("\" ") + c.problem
                                          + u(" ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง")))
            << user.boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(testsupport::DumpTables(module->ZConnect, tables), before);
    }
}

// Saving runs the rule that makes the deducted amount and its reduced part add
// up to the request: the column it computes is held to the pay row's limit,
// refused in Thai naming the person and the column, nothing written.
TEST_F(MainWindowTest, SavingRefusesAFollowingColumnBeyondThePayRowNamingThePerson)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    execute(u("update TB_SALARY set PID = '3100100123456', SALARY1 = 1000, SAVRATE = 3, T_112 = 21474836.47, "
              "PAY12 = 0, P_112 = 5 where ID = ?"),
            {id});
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    ExpenseCaptions[12] = u("เงินกู้ธนาคาร");
    window->BitBtn18Click();
    const QStringList tables{u("TB_SALARY")};
    const QString before = testsupport::DumpTables(module->ZConnect, tables);
    // The reduced part takes a negative (a deduction above the request); the
    // deducted amount it makes is beyond what the pay row carries.
    typeInto(editOf(window.get(), u("P_112")), u("-1.00"));
    window->BitBtn18Click();
    EXPECT_TRUE(user.sawBoxContaining(u("เลขประชาชน 3100100123456 ทดสอบ ช่อง \"เงินกู้ธนาคาร\" จำนวนเงิน 21,474,837.47 "
                                        "เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้")))
        << user.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(user.sawBoxContaining(u("overflow")));
    EXPECT_EQ(testsupport::DumpTables(module->ZConnect, tables), before);
    // Back to a reduced part of 0 the deducted amount is the limit itself: written.
    typeInto(editOf(window.get(), u("P_112")), u("0"));
    window->BitBtn18Click();
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY12 from TB_SALARY where ID = ?"), {id})), Currency::fromRaw(214748364700));

    // The contribution the rate makes goes into the backup as PAY2: the box
    // takes the rate, the save refuses what it makes, naming the box.
    const QString saved = testsupport::DumpTables(module->ZConnect, tables);
    user.boxes.clear();
    typeInto(editOf(window.get(), u("SAVRATE")), u("2147483.65"));
    window->BitBtn18Click();
    EXPECT_TRUE(user.sawBoxContaining(u("เลขประชาชน 3100100123456 ทดสอบ ช่อง \"อัตราสะสม\" เงินสะสมที่คำนวณได้ "
                                        "21,474,836.50 เกินขนาดที่เก็บได้ (ไม่เกิน 21,474,836.47) ไม่สามารถบันทึกได้")))
        << user.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(testsupport::DumpTables(module->ZConnect, tables), saved);
}

TEST_F(MainWindowTest, PendingTaxReserveIsCarriedBackOnce)
{
    const int payMonth = QDate::currentDate().month();
    const int earlier = payMonth == 1 ? 12 : payMonth - 1;
    const auto flagged = addPerson(QString(), QString(), QString(), 1, u("หนึ่ง"));
    const auto plain = addPerson(QString(), QString(), QString(), 2, u("สอง"));
    execute(u("update TB_SALARY set PAY1 = 900, TAXRESERV = 350, FLAGS = 1 where ID = ?"), {flagged});
    execute(u("update TB_SALARY set PAY1 = 500, TAXRESERV = 0, FLAGS = 0 where ID = ?"), {plain});
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', 'Tax Reserv', ?)"),
            {QString::number(earlier)});
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', 'Tax Month', ?)"),
            {QString::number(payMonth)});
    start();
    StandInUser user;
    window->FormActivate();

    EXPECT_TRUE(user.sawBoxContaining(u("เนื่องจากมีรายการตกเบิกที่ได้สำรองภาษีไว้เมื่อเดือนก่อน")));
    const QString taxColumn = u("A2") + two(payMonth);
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY1 from TB_SALARY where ID = ?"), {flagged})), Currency::baht(350));
    EXPECT_EQ(db::valueToCurrency(stored(u("select %1 from TB_SALARY where ID = ?").arg(taxColumn), {flagged})),
              Currency::baht(350));
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY1 from TB_SALARY where ID = ?"), {plain})), Currency::baht(500));
    EXPECT_EQ(CfgTaxReserv, 0);
    EXPECT_EQ(module->Config().ReadInteger(u("System"), u("Tax Reserv"), -1), 0);
    // The list on screen shows the restored tax.
    ASSERT_TRUE(module->SalTbl.locate(u("ID"), flagged));
    EXPECT_EQ(module->SalTbl.field(u("PAY1")).asCurrency(), Currency::baht(350));
}

TEST_F(MainWindowTest, ReserveOfTheCurrentMonthStays)
{
    const auto flagged = addPerson(QString(), QString(), QString(), 1, u("หนึ่ง"));
    execute(u("update TB_SALARY set PAY1 = 900, TAXRESERV = 350, FLAGS = 1 where ID = ?"), {flagged});
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('System', 'Tax Reserv', ?)"),
            {QString::number(QDate::currentDate().month())});
    start();
    StandInUser user;
    window->FormActivate();
    EXPECT_FALSE(user.sawBoxContaining(u("เนื่องจากมีรายการตกเบิก")));
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY1 from TB_SALARY where ID = ?"), {flagged})), Currency::baht(900));
    EXPECT_EQ(db::valueToInteger(stored(u("select FLAGS from TB_SALARY where ID = ?"), {flagged})), 1);
}

TEST_F(MainWindowTest, BackupCopyKeepsTheDatabaseTime)
{
    const QString live = folder.file(u("KORVANE.FDB"));
    const QDateTime when = QDateTime::fromString(u("2024-03-05T08:30:00"), Qt::ISODate);
    {
        QFile f(live);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QDir(folder.path()).mkdir(u("Backup"));
    {
        QFile old(folder.file(u("Backup/KORVANE.FDB")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older copy");
    }
    TMainFrm created(folder.path());
    created.CopyDatabaseToBackup();
    const QFileInfo copy(folder.file(u("Backup/KORVANE.FDB")));
    ASSERT_TRUE(copy.isFile());
    EXPECT_EQ(copy.size(), QFileInfo(live).size());
    EXPECT_EQ(copy.lastModified(), when);
}

TEST_F(MainWindowTest, RefusedLogInLeavesThePanelsHiddenAndLoadsNothing)
{
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วย')"));
    start();
    StandInUser user;
    user.refuseLogIn = true;
    window->FormActivate();
    EXPECT_EQ(user.logIns, 1);
    EXPECT_FALSE(window->LoggedIn());
    EXPECT_TRUE(window->findChild<QWidget *>(u("Panel1"))->isHidden());
    EXPECT_TRUE(window->findChild<QWidget *>(u("Panel2"))->isHidden());
    EXPECT_TRUE(window->findChild<QWidget *>(u("Page1"))->isHidden());
    EXPECT_EQ(window->findChild<QComboBox *>(u("DCombo"))->count(), 0);
}

TEST_F(MainWindowTest, ASecondActivationAndEarlyPageChangesDoNothing)
{
    start();
    auto *page = window->findChild<QTabWidget *>(u("Page1"));
    // Before the first activation a page change touches no database.
    page->setCurrentIndex(2);
    page->setCurrentIndex(0);
    StandInUser user;
    window->FormActivate();
    const int boxes = user.boxes.size();
    window->FormActivate();
    EXPECT_EQ(user.logIns, 1);
    EXPECT_EQ(user.boxes.size(), boxes);
}

TEST_F(MainWindowTest, ClosingWithAPendingEditAsksFirst)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("เดิม"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();

    // No: the edit is dropped and the window closes.
    typeInto(editOf(window.get(), u("NAME")), u("ใหม่"));
    user.answerYes = false;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(user.sawBoxContaining(u("มีการแก้ไขข้อมูลยังไม่ได้บันทึก")));
    EXPECT_EQ(db::valueToString(stored(u("select NAME from TB_SALARY where ID = ?"), {id})), u("เดิม"));

    // Yes: the edit is stored.
    window->show();
    typeInto(editOf(window.get(), u("NAME")), u("ใหม่"));
    user.answerYes = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(db::valueToString(stored(u("select NAME from TB_SALARY where ID = ?"), {id})), u("ใหม่"));
}

// Closing while a box holds an amount it refuses, by the title bar or by
// "เลิกงาน", keeps the window open on that box with what was typed, as saving
// does: the refusal is told and no question about saving follows.
TEST_F(MainWindowTest, ClosingWhileABoxRefusesItsAmountKeepsTheWindowOnTheBox)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("เดิม"));
    execute(u("update TB_SALARY set PAY13 = 777 where ID = ?"), {id});
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    TDBEdit *box = editOf(window.get(), u("PAY13"));
    auto *quit = window->findChild<QPushButton *>(u("BitBtn6"));
    ASSERT_NE(quit, nullptr);
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "เลิกงาน" : "title bar");
        typeInto(box, u("30000000"));
        user.boxes.clear();
        user.answerYes = true;
        if (byButton) {
            // A click as the mouse gives it: the press moves the keyboard to
            // the button if the button takes it.
            const QPointF at(quit->rect().center());
            QMouseEvent press(QEvent::MouseButtonPress, at, quit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(quit, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, quit->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(quit, &release);
        } else {
            EXPECT_FALSE(window->close());
        }
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(user.sawBoxContaining(u("จำนวนเงิน 30,000,000.00 เกินขนาดที่เก็บได้")));
        EXPECT_FALSE(user.sawBoxContaining(u("มีการแก้ไขข้อมูลยังไม่ได้บันทึก")));
        EXPECT_EQ(box->text(), u("30000000"));
        EXPECT_TRUE(box->HasPendingText());
        EXPECT_EQ(db::valueToCurrency(stored(u("select PAY13 from TB_SALARY where ID = ?"), {id})), Currency::baht(777));
    }
    // Put right, the amount is asked about and saved, and the window closes.
    typeInto(box, u("1,234.00"));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(db::valueToCurrency(stored(u("select PAY13 from TB_SALARY where ID = ?"), {id})), Currency::baht(1234));
}

TEST_F(MainWindowTest, CaptionsOfTheItemsComeFromTheSettings)
{
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Caption', 'REC2', 'ค่าครองชีพ')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Caption', 'RET2', '1')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Caption', 'PAY2', 'กบข.')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Caption', 'PAY7', 'สหกรณ์ครู')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Discount', '6', '7')"));
    execute(u("insert into TB_CONFIG (SECTOR, ITEMS, VALS) values ('Checked', '6', '1')"));
    start();
    StandInUser user;
    window->FormActivate();
    auto label = [this](const char *name) { return window->findChild<QLabel *>(u(name))->text(); };
    EXPECT_EQ(label("Label40"), u("ค่าครองชีพ"));
    EXPECT_EQ(label("Label52"), u("กบข."));
    EXPECT_EQ(label("Label57"), u("สหกรณ์ครู"));
    EXPECT_EQ(label("Label212"), u("สหกรณ์ครู"));
    EXPECT_EQ(label("Label89"), u("กบข."));
    EXPECT_EQ(window->findChild<QPushButton *>(u("BitBtn37"))->text(), u("คำนวณกบข.ใหม่"));
    EXPECT_EQ(label("Label243"), u("30% ของรายรับ"));
    // The salary card's first addition is the flagged income column.
    auto *front = window->findChild<TDBGrid *>(u("DBGrid3"));
    EXPECT_EQ(front->model()->headerData(5, Qt::Horizontal).toString(), u("ค่าครองชีพ"));
    EXPECT_EQ(front->model()->headerData(6, Qt::Horizontal).toString(), u("-"));
    // The reduction order: place 6 reduces column 7, ticked.
    auto *order = window->findChild<QListWidget *>(u("CheckListBox1"));
    ASSERT_EQ(order->count(), 29);
    EXPECT_EQ(order->item(0)->text(), u("7-สหกรณ์ครู"));
    EXPECT_EQ(order->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(order->item(1)->checkState(), Qt::Unchecked);
}

TEST_F(MainWindowTest, CommandsWaitForTheirWindows)
{
    start();
    StandInUser user;
    window->FormActivate();
    auto action = [this](const char *name) { return window->findChild<QAction *>(u(name)); };
    auto button = [this](const char *name) { return window->findChild<QPushButton *>(u(name)); };
    // Built: backup, password, update, downloads, close, save, the options menu.
    for (const char *name : {"MenuItem10", "MenuItem6", "MenuItem64", "MenuItem72", "MenuItem130"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    for (const char *name : {"BitBtn6", "BitBtn7", "BitBtn18"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    // Windows of later work: present and disabled until they come.
    for (const char *name : {"MenuItem1", "MenuItem2", "MenuItem3", "MenuItem23", "MenuItem29"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    for (const char *name : {"BitBtn3", "BitBtn4", "BitBtn8", "BitBtn11", "BitBtn14"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;

    int runs = 0;
    window->SetCommand(u("BitBtn3"), [&runs] { ++runs; });
    EXPECT_TRUE(button("BitBtn3")->isEnabled());
    button("BitBtn3")->click();
    EXPECT_EQ(runs, 1);
    // The print window brings the print button with it.
    window->SetCommand(u("PrnFrm"), [&runs] { ++runs; });
    EXPECT_TRUE(button("BitBtn8")->isEnabled());
    button("BitBtn8")->click();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainWindowTest, PayrollDataDownloadAsksBeforeReplacingAFileItHas)
{
    start();
    StandInUser user;
    window->FormActivate();
    const QString file = folder.file(u("Payroll.dat"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("layouts");
    }
    // No: the file stays and nothing else happens.
    user.boxes.clear();
    user.answerYes = false;
    window->MenuItem72Click();
    EXPECT_EQ(user.boxes.size(), 1);
    EXPECT_TRUE(user.sawBoxContaining(u("ตรวจพบมีไฟล์ \"Payroll.dat\" อยูู่แล้ว")));
    EXPECT_TRUE(QFileInfo::exists(file));

    // Yes, but the name cannot be deleted (a folder holds it): the error, no download.
    QFile::remove(file);
    QDir(folder.path()).mkpath(u("Payroll.dat/inside"));
    user.boxes.clear();
    user.answerYes = true;
    window->MenuItem72Click();
    ASSERT_EQ(user.boxes.size(), 2);
    EXPECT_EQ(user.boxes[1], u("ไม่สามารถดาวน์โหลด \"Payroll.dat\" ได้ในขณะนี้ ควรปิดแล้วเปิดเครื่องใหม่ก่อน"));
}

TEST_F(MainWindowTest, DirectPayListDownloadRefreshesAFileItHas)
{
    testhttp::LocalHttpServer server;
    server.set(u("downloads/slj6.dat"), testhttp::Reply{200, "new list", -1, {}});
    start();
    StandInUser user;
    window->FormActivate();
    CfgDownloadSite = server.base();
    const QString file = folder.file(u("slj6.dat"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old list");
    }
    user.boxes.clear();
    window->MenuItem130Click();
    CfgDownloadSite.clear();
    EXPECT_EQ(user.boxes, QStringList{u("ปรับปรุงไฟล์ \"slj6.dat\" เสร็จเรียบร้อยแล้ว")});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new list"));
}

TEST_F(MainWindowTest, EnterMovesToTheNextBoxExceptInTheScopeLists)
{
    addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    // The window's own focus: whether the window system has activated the
    // window yet is no part of what Enter does.
    QWidget *title = window->findChild<QWidget *>(u("DBEdit1"));
    title->setFocus();
    ASSERT_EQ(window->focusWidget(), title);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(title, &enter);
    EXPECT_NE(window->focusWidget(), title);
    EXPECT_EQ(window->focusWidget(), editOf(window.get(), u("NAME")));

    // The reduction page's threshold box keeps its Enter.
    window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);
    window->findChild<QTabWidget *>(u("Page2"))->setCurrentIndex(2);
    QApplication::processEvents();
    QWidget *threshold = window->findChild<QWidget *>(u("Edit1"));
    threshold->setFocus();
    ASSERT_EQ(window->focusWidget(), threshold);
    QApplication::sendEvent(threshold, &enter);
    EXPECT_EQ(window->focusWidget(), threshold);
}

TEST_F(MainWindowTest, PrintingReadsTheScopeAgainAfterThePrintWindow)
{
    addPerson(QString(), QString(), QString(), 1, u("หนึ่ง"));
    start();
    StandInUser user;
    window->FormActivate();
    ASSERT_EQ(module->SalTbl.recordCount(), 1);
    // The print window filters the list and leaves its controls disabled; nothing
    // is printed, but another person arrived meanwhile.
    window->SetCommand(u("PrnFrm"), [this] {
        module->SalTbl.disableControls();
        module->ZConnect.execute(u("insert into TB_SALARY (ITEMNUM, NAME) values (2, 'สอง')"));
    });
    window->findChild<QPushButton *>(u("BitBtn8"))->click();
    EXPECT_FALSE(module->SalTbl.controlsDisabled());
    EXPECT_EQ(module->SalTbl.recordCount(), 2);
}

TEST_F(MainWindowTest, ReportsOfThePersonGoToTheReportPrinter)
{
    addPerson(QString(), QString(), QString(), 1, u("หนึ่ง"));
    start();
    StandInUser user;
    window->FormActivate();
    auto action = [this](const char *name) { return window->findChild<QAction *>(u(name)); };
    EXPECT_FALSE(action("MenuItem23")->isEnabled());
    std::vector<std::pair<int, int>> printed;
    window->SetReportPrinter([&printed](int code, int option) { printed.emplace_back(code, option); });
    action("MenuItem23")->trigger();
    action("MenuItem70")->trigger();
    window->findChild<QPushButton *>(u("BitBtn23"))->click();
    EXPECT_EQ(printed, (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {5, 0}}));

    // Form 4111 without back pay: the message and no report.
    printed.clear();
    action("MenuItem52")->trigger();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(user.sawBoxContaining(u("ยังไม่มีรายการตกเบิก")));
    // With an entry: the staff type goes with the report.
    module->ZConnect.execute(u("insert into TB_BACKPAY (SAL_ID, FULLNAME) values (1, 'หนึ่ง')"));
    module->BacTbl.refresh();
    action("MenuItem52")->trigger();
    EXPECT_EQ(printed, (std::vector<std::pair<int, int>>{{4, 2}}));
}

TEST_F(MainWindowTest, WebSlipSwitchEnablesTheLogInsAndIsStored)
{
    start();
    StandInUser user;
    window->FormActivate();
    auto *box = window->findChild<QCheckBox *>(u("CheckBox2"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(window->findChild<QWidget *>(u("DBEdit2"))->isEnabled());
    box->click();
    EXPECT_TRUE(window->findChild<QWidget *>(u("DBEdit2"))->isEnabled());
    EXPECT_TRUE(CfgUseUsername);
    EXPECT_TRUE(module->Config().ReadBool(u("System"), u("UseUsername"), false));
}

TEST_F(MainWindowTest, WithNoPersonTheRecordPagesWriteNothing)
{
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'หน่วยว่าง')"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    ASSERT_TRUE(module->SalTbl.isEmpty());

    TDBEdit *salary = editOf(window.get(), u("SALARY1"));
    EXPECT_TRUE(salary->isReadOnly());
    typeInto(salary, u("15000"));
    typeInto(editOf(window.get(), u("NAME")), u("ใครก็ได้"));
    EXPECT_FALSE(module->SalTbl.isEditing());
    // Whatever posts a pending edit finds none: a page change, saving, closing.
    window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);
    window->BitBtn18Click();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(db::valueToInteger(stored(u("select count(*) from TB_SALARY"))), 0);
}

TEST_F(MainWindowTest, LongTextIsCutAtTheColumnAndARefusedValueNamesItsBox)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("เดิม"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();

    // Typing stops at the column's length (SUR is VARCHAR(20)).
    TDBEdit *title = editOf(window.get(), u("SUR"));
    typeInto(title, u("ก").repeated(200));
    EXPECT_EQ(title->text(), u("ก").repeated(20));
    EXPECT_EQ(module->SalTbl.field(u("SUR")).asString(), u("ก").repeated(20));
    window->BitBtn18Click();
    EXPECT_EQ(db::valueToString(stored(u("select SUR from TB_SALARY where ID = ?"), {id})), u("ก").repeated(20));

    // A value forced past the box is refused by the engine: the message is Thai
    // and names the box, the row stays in edit and can be put right.
    struct Case
    {
        const char *field;
        QString forced;
        QString caption;
        QString corrected;
    };
    const Case cases[] = {
        {"NAME", u("ข").repeated(200), u("ชื่อ - นามสกุล"), u("ใหม่")},
        {"PID", u("3").repeated(40), u("เลขประจำตัวประชาชน"), u("3100110000000")},
    };
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const Case &c : cases) {
        const QString field = QLatin1String(c.field);
        const db::Value before = stored(u("select %1 from TB_SALARY where ID = ?").arg(field), {id});
        module->SalTbl.edit();
        module->SalTbl.field(field).setString(c.forced);
        user.boxes.clear();
        window->BitBtn18Click();
        ASSERT_EQ(user.boxes.size(), 1) << c.field;
        EXPECT_TRUE(user.boxes[0].contains(u("\"") + c.caption + u("\""))) << user.boxes[0].toStdString();
        EXPECT_FALSE(user.boxes[0].contains(latin)) << user.boxes[0].toStdString();
        EXPECT_TRUE(module->SalTbl.isEditing());
        EXPECT_EQ(stored(u("select %1 from TB_SALARY where ID = ?").arg(field), {id}), before);

        // Closing does not throw the edit away behind the user's back either.
        user.boxes.clear();
        EXPECT_FALSE(window->close());
        EXPECT_EQ(user.boxes.size(), 2);
        EXPECT_TRUE(module->SalTbl.isEditing());

        typeInto(editOf(window.get(), field), c.corrected);
        user.boxes.clear();
        window->BitBtn18Click();
        EXPECT_TRUE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว"))) << c.field;
        EXPECT_FALSE(module->SalTbl.isEditing());
    }
    EXPECT_EQ(db::valueToString(stored(u("select NAME from TB_SALARY where ID = ?"), {id})), u("ใหม่"));
    EXPECT_EQ(db::valueToString(stored(u("select PID from TB_SALARY where ID = ?"), {id})), u("3100110000000"));
}

TEST_F(MainWindowTest, APopupButtonIsEnabledOnlyWhileItsMenuOffersSomething)
{
    addPerson(QString(), QString(), QString(), 1, u("หนึ่ง"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    auto button = [this](const char *name) { return window->findChild<QPushButton *>(u(name)); };
    // Report of this person, import, cooperative options, form 4111: every item waits.
    for (const char *name : {"BitBtn10", "BitBtn16", "BitBtn41", "BitBtn31", "SpeedButton12"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(button("BitBtn7")->isEnabled());

    // One item with its command is enough; taking it away disables the button again.
    window->SetCommand(u("MenuItem63"), [] {});
    EXPECT_TRUE(button("BitBtn10")->isEnabled());
    window->SetCommand(u("MenuItem63"), nullptr);
    EXPECT_FALSE(button("BitBtn10")->isEnabled());
    window->SetCommand(u("MenuItem58"), [] {});
    EXPECT_TRUE(button("BitBtn41")->isEnabled());
    // The report printer brings the person's reports and form 4111.
    window->SetReportPrinter([](int, int) {});
    EXPECT_TRUE(button("BitBtn10")->isEnabled());
    EXPECT_TRUE(button("BitBtn31")->isEnabled());

    // The pay status opens no menu of disabled items.
    window->findChild<QTabWidget *>(u("Page1"))->setCurrentIndex(1);
    auto *status = textOf(window.get(), u("P_FLAGS"));
    emit status->doubleClicked();
    EXPECT_FALSE(window->PopupMenu(u("TPop"))->isVisible());
    window->SetCommand(u("MenuItem33"), [] {});
    emit status->doubleClicked();
    EXPECT_TRUE(window->PopupMenu(u("TPop"))->isVisible());
    window->PopupMenu(u("TPop"))->close();
}

TEST_F(MainWindowTest, TheWindowFitsAnOfficeLaptopScreen)
{
    execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สำนักงานเขตพื้นที่การศึกษาประถมศึกษา')"));
    execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')"));
    execute(u("insert into TB_PLAN (LCODE, NAME) values ('01', 'งบบุคลากร')"));
    for (int n = 1; n <= 3; ++n)
        addPerson(u("01"), u("01"), u("01"), n, u("สมชาย ใจดี %1").arg(n));
    start();
    StandInUser user;
    window->FormActivate();
    window->setWindowState(Qt::WindowNoState);
    window->show();
    auto *pages = window->findChild<QTabWidget *>(u("Page1"));
    auto *accounts = window->findChild<QTabWidget *>(u("Page2"));

    // 1366 x 768 and 1280 x 720, less a desktop panel, a title bar and borders.
    for (const QSize screen : {QSize(1366 - 8, 768 - 80), QSize(1280 - 8, 720 - 80)}) {
        const QSize minimum = window->minimumSizeHint();
        EXPECT_LE(minimum.width(), screen.width());
        EXPECT_LE(minimum.height(), screen.height());
        window->resize(screen);
        QApplication::processEvents();
        ASSERT_EQ(window->size(), screen);
        for (const char *name :
             {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn18", "BitBtn8", "BitBtn7", "BitBtn6"}) {
            auto *b = window->findChild<QPushButton *>(u(name));
            const QRect r(b->mapTo(window.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(b->isVisible() && window->rect().contains(r)) << name << " at " << screen.width();
        }
        // Every page is as wide as the room it has: nothing is cut off at the side.
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            for (int q = 0; q < (p == 1 ? accounts->count() : 1); ++q) {
                if (p == 1)
                    accounts->setCurrentIndex(q);
                QApplication::processEvents();
                for (auto *area : {qobject_cast<QScrollArea *>(pages->currentWidget()),
                                   p == 1 ? qobject_cast<QScrollArea *>(accounts->currentWidget()) : nullptr}) {
                    if (area) {
                        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0)
                            << area->objectName().toStdString() << " at " << screen.width();
                    }
                }
            }
        }
    }
    pages->setCurrentIndex(0);
}

TEST_F(MainWindowTest, TheProgramTitleIsNotAddedToEveryWindowCaption)
{
    start();
    // The desktop would append a display name to each window's caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(ProgramTitle(), u("Paymora 32/64B V.1.64"));
}

} // namespace

// The person's tax number is the ten digits its column holds, typed with or
// without the dashes of the old cards; the citizen ID as the card prints it.
TEST_F(MainWindowTest, TheTaxNumberAndTheCitizenIdAreStoredAsTheirDigits)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    typeInto(editOf(window.get(), u("TID")), u("๑-๒๓๔๕-๖๗๘๙-๐"));
    typeInto(editOf(window.get(), u("PID")), u("3-1005-00123-45-6"));
    window->BitBtn18Click();
    EXPECT_TRUE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว"))) << user.boxes.join(u("\n")).toStdString();
    EXPECT_EQ(db::valueToString(stored(u("select TID from TB_SALARY where ID = ?"), {id})), u("1234567890"));
    EXPECT_EQ(db::valueToString(stored(u("select PID from TB_SALARY where ID = ?"), {id})), u("3100500123456"));
}

// The citizen ID typed by real keys as the card prints it, blanks between its
// groups, one or several, is stored as its 13 digits; a text that is no ID is
// refused naming the box, and the stored ID stays.
TEST_F(MainWindowTest, ACitizenIdTypedWithBlanksBetweenItsGroupsIsStoredAsItsDigits)
{
    const auto id = addPerson(QString(), QString(), QString(), 1, u("ทดสอบ"));
    start();
    StandInUser user;
    window->FormActivate();
    window->show();
    const auto typeId = [this](const QString &keys) {
        TDBEdit *box = editOf(window.get(), u("PID"));
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
    };
    const struct
    {
        const char *typed;
        const char *digits;
    } ids[] = {{"1  1002  00030  00  8", "1100200030008"}, {"3 1001 10000 06 1", "3100110000061"}};
    for (const auto &[typed, digits] : ids) {
        typeId(u(typed));
        user.boxes.clear();
        window->BitBtn18Click();
        EXPECT_TRUE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว"))) << typed << user.boxes.join(u("\n")).toStdString();
        EXPECT_EQ(db::valueToString(stored(u("select PID from TB_SALARY where ID = ?"), {id})), u(digits))
            << typed;
    }
    typeId(u("3 1001 1000O 06 1"));
    user.boxes.clear();
    window->BitBtn18Click();
    EXPECT_TRUE(user.sawBoxContaining(u("ต้องเป็นตัวเลขเท่านั้น"))) << user.boxes.join(u("\n")).toStdString();
    EXPECT_FALSE(user.sawBoxContaining(u("บันทึกข้อมูลเสร็จแล้ว")));
    EXPECT_EQ(db::valueToString(stored(u("select PID from TB_SALARY where ID = ?"), {id})), u("3100110000061"));
}
