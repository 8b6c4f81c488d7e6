// The custom register designer TP10Frm, run modally and driven as the
// officer would.  With PAYMORA_SAMPLE_OUT set it leaves a picture of itself
// there (TP10Frm.png).

#include "registers/gui/P10Unt.h"

#include "CustomRegisterTestSupport.h"
#include "foundation/ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace customtest;

// The width label before anything was added, with its remark that the rest of the page goes to
// notes. After a clearing the label also reads 0.00 but lacks the remark, so this text does not
// fit there.
const QString Empty = u("คอลัมน์รวม 0.00 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว ส่วนที่เหลือเป็นหมายเหตุ)");

// Fixture around one designer window with one person to report on. Tests pass their steps to
// execute, which runs them while the window is shown modally, and check the captured values once
// Execute has returned.
class Designer : public CustomRegisterTest
{
protected:
    void SetUp() override
    {
        CustomRegisterTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // asked for before its results are used.
        if (HasFatalFailure())
            return;
        addPerson(u("01"), u("01"), 1, {{u("NAME"), u("สมชาย ใจดี")}, {u("SALARY1"), money(20000)}});
        window = std::make_unique<TP10Frm>();
        // A fixed day, 15 March 2568, makes the month prompt's preset predictable.
        window->Today = [] { return EncodeDateBE(2568, 3, 15); };
        window->SetScope([] { return ReportScope(); });
    }
    void TearDown() override
    {
        // Torn down in reverse order of SetUp: the window goes before what the base fixture set
        // up.
        window.reset();
        CustomRegisterTest::TearDown();
    }

    // Finds a control by its object name. A wrong name is reported as a failure together with the
    // name, and null is returned.
    template <typename T>
    T *child(const char *name) const
    {
        T *c = window->findChild<T *>(u(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QListWidget *list(const char *name) const { return child<QListWidget>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QString label() const { return child<QLabel>("Label3")->text(); }
    QStringList chosen() const
    {
        QStringList lines;
        for (int i = 0; i < list("List2")->count(); ++i)
            lines << list("List2")->item(i)->text();
        return lines;
    }
    // Gives the state of the print button and checks on the way that the send and clear buttons
    // share it, so one result stands for all three.
    bool actionsEnabled() const
    {
        const bool print = button("BitBtn1")->isEnabled();
        EXPECT_EQ(button("BitBtn2")->isEnabled(), print);
        EXPECT_EQ(button("BitBtn4")->isEnabled(), print);
        return print;
    }

    // Selects the entry of List1 that reads line and presses the add button.
    void choose(const QString &line)
    {
        const QList<QListWidgetItem *> found = list("List1")->findItems(line, Qt::MatchExactly);
        // The text must match one entry exactly. The assertion leaves only choose, so the caller's
        // remaining steps still run.
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        list("List1")->setCurrentItem(found.front());
        child<QToolButton>("SpeedButton1")->click();
    }
    // choose for a back month, answering the month prompt with month (0 cancels).
    void chooseMonth(const QString &line, int month, int *preset = nullptr)
    {
        // The answer is queued before the click because the click does not return until the prompt
        // is closed. The object name makes sure the handler meets the month prompt and not the
        // designer.
        modal::onNext(
            [month, preset](QWidget *w) {
                auto *months = w->findChild<QComboBox *>(u("MEdit"));
                // The combo box counts from 0 and months from 1, hence the shift here and when the
                // month is set below.
                if (preset)
                    *preset = months->currentIndex() + 1;
                if (month == 0) {
                    w->findChild<QPushButton *>(u("BitBtn2"))->click();
                    return;
                }
                months->setCurrentIndex(month - 1);
                w->findChild<QPushButton *>(u("BitBtn1"))->click();
            },
            [](QWidget *w) { return w->objectName() == u("DayFrm"); });
        choose(line);
    }

    // Execute with steps run on the shown designer; its result.
    bool execute(const std::function<void()> &steps)
    {
        // Execute blocks until the window closes, so the steps are queued first and run from
        // inside it. The caller's list is settled only after Execute returns.
        modal::onNext([steps](QWidget *) { steps(); }, [](QWidget *w) { return w->objectName() == u("P10Frm"); });
        return window->Execute(items);
    }

    std::unique_ptr<TP10Frm> window;
    // Filled beforehand so that a test can tell whether Execute replaced the caller's list or left
    // it alone.
    QStringList items = {u("left over from before")};
};

TEST_F(Designer, StartsEmptyWithItsActionsOffAndClosingReturnsFalse)
{
    QString start;
    int entries = 0;
    bool enabled = true;
    const bool printed = execute([&] {
        start = label();
        entries = list("List1")->count();
        enabled = actionsEnabled();
        window->close();
    });
    EXPECT_FALSE(printed);
    EXPECT_EQ(start, Empty);
    EXPECT_EQ(entries, 74);
    EXPECT_FALSE(enabled);
    // Closing without printing still copies the designer's empty list over the old entry.
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(window->windowTitle(), u("กำหนดรายการพิมพ์ . . ."));
    EXPECT_EQ(child<QLabel>("Label4")->text(), u("(การกำหนดเลขสัญญาให้กำหนดก่อนช่องรายจ่าย)"));
}

TEST_F(Designer, NothingSelectedOrAHeadingLineGivesItsMessageAndAddsNothing)
{
    QString none, heading;
    execute([&] {
        // Row -1 removes the current entry, which is the state the first message is about.
        list("List1")->setCurrentRow(-1);
        modal::answerBox(&none);
        child<QToolButton>("SpeedButton1")->click();
        // Each answer has to be queued before the click that raises its box, otherwise the click
        // would wait on an open box.
        modal::answerBox(&heading);
        choose(u("*** รายการรับ ***"));
        EXPECT_TRUE(chosen().isEmpty());
        EXPECT_FALSE(actionsEnabled());
        window->close();
    });
    EXPECT_EQ(none, u("ยังไม่ได้เลือกรายการที่ต้องการ"));
    EXPECT_EQ(heading, u("เป็นประเภทรายการไม่สามารถเลือกได้"));
}

TEST_F(Designer, ABackMonthAsksItsMonthAndACancelAddsNothing)
{
    int preset = 0;
    execute([&] {
        // Month 0 presses the prompt's cancel button, after the preset month has been read.
        chooseMonth(u("ภาษีย้อนหลัง  (T21)"), 0, &preset);
        EXPECT_TRUE(chosen().isEmpty());
        EXPECT_EQ(label(), Empty);
        chooseMonth(u("ภาษีย้อนหลัง  (T21)"), 3);
        window->close();
    });
    EXPECT_EQ(preset, 3) << "today's month";
    // The chosen month is appended to the entry after a colon, and the cancelled attempt left
    // nothing behind.
    EXPECT_EQ(items, QStringList{u("ภาษีย้อนหลัง  (T21) :3")});
}

TEST_F(Designer, TheWidthLabelAddsEachColumnAndClearingAsksFirst)
{
    QStringList labels, messages;
    bool afterClear = true;
    const bool printed = execute([&] {
        for (const QString &line : {u("ลำดับที่   (T1)"), u("ชื่อ นามสกุล  (T2)"), income(1), expense(1)})
            choose(line);
        labels << label();
        // The pointer goes into the list itself and holds until the next emplaceBack may move the
        // strings. Each box is therefore raised and answered before another message is added.
        modal::answerBox(&messages.emplaceBack());
        // Adds 0.90 inch, from 3.75 to 4.65, and reminds the user that an expense column has to
        // follow.
        choose(u("เลขสัญญาของรายจ่าย (I0)"));
        labels << label();
        // A back month column adds 0.80 inch, from 4.65 to 5.45.
        chooseMonth(u("เงินเดือนย้อนหลัง  (T20)"), 12);
        labels << label();
        EXPECT_TRUE(actionsEnabled());

        modal::answerBox(&messages.emplaceBack(), QMessageBox::No);
        button("BitBtn4")->click();
        // Four plain columns, the contract number and the back month; answering No keeps all six.
        EXPECT_EQ(chosen().size(), 6);
        modal::answerBox(&messages.emplaceBack(), QMessageBox::Yes);
        button("BitBtn4")->click();
        labels << label();
        afterClear = actionsEnabled();
        // The same entry twice gives two equal columns.
        choose(expense(6));
        choose(expense(6));
        // The print button closes the window with true, and the two equal entries come back as
        // they were chosen.
        button("BitBtn1")->click();
    });
    EXPECT_TRUE(printed);
    EXPECT_EQ(labels, (QStringList{u("คอลัมน์รวม 3.75 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว)"),
                                   u("คอลัมน์รวม 4.65 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว)"),
                                   u("คอลัมน์รวม 5.45 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว)"),
                                   u("คอลัมน์รวม 0.00 นิ้ว (พื้นที่พิมพ์ 7.40 นิ้ว)")}));
    EXPECT_EQ(messages, (QStringList{u("กำหนดพิมพ์เลขสัญญา ช่องต่อไปต้องกำหนดชื่อช่องรายจ่าย"),
                                     u("ยืนยันยกเลิกรายการที่เลือกไว้ใช่หรือไม่ ?"),
                                     u("ยืนยันยกเลิกรายการที่เลือกไว้ใช่หรือไม่ ?")}));
    EXPECT_FALSE(afterClear);
    EXPECT_EQ(items, (QStringList{expense(6), expense(6)}));
}

TEST_F(Designer, FiftyColumnsAreRefusedForPrintingButTheListIsKept)
{
    QString refusal;
    bool stillOpen = false;
    const bool printed = execute([&] {
        // One more than the 49 allowed. Adding is not limited; the count is checked when printing
        // is asked for.
        for (int i = 0; i < 50; ++i)
            choose(expense(1));
        modal::answerBox(&refusal);
        button("BitBtn1")->click();
        // A refusal must leave the window open, so this is read before the next button closes it
        // without printing.
        stillOpen = window->isVisible();
        button("BitBtn3")->click();
    });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(refusal, u("เลือกรายการพิมพ์ได้ไม่เกิน 49 รายการ"));
    EXPECT_EQ(items.size(), 50);
}

TEST_F(Designer, TheExcelSendWritesTheChosenFileAndNamesIt)
{
    // The full name with its extension, while the dialog below gets the name without it. The file
    // exists under this path only if the default suffix was added.
    const QString path = folder.file(u("สรุปรายการ.xls"));
    QString message, title, suffix;
    QStringList filters;
    execute([&] {
        choose(u("ลำดับที่   (T1)"));
        choose(u("ชื่อ นามสกุล  (T2)"));
        choose(income(1));
        // Cancelling the save dialog writes nothing and says nothing.
        modal::onNext([](QWidget *w) { qobject_cast<QFileDialog *>(w)->reject(); });
        button("BitBtn2")->click();
        EXPECT_FALSE(QFileInfo::exists(path));
        // Queued together with the message box answer below, in the order the windows appear: a
        // single click opens the save dialog and then the message.
        modal::onNext([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            title = dialog->windowTitle();
            suffix = dialog->defaultSuffix();
            filters = dialog->nameFilters();
            dialog->setDirectory(folder.path());
            // The name as typed, without its extension: the dialog adds it.
            modal::chooseFile(dialog, u("สรุปรายการ"));
        });
        modal::answerBox(&message);
        button("BitBtn2")->click();
        // Grabbed while the designer is still open with three columns chosen, so the picture shows
        // a filled list.
        if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            window->grab().save(QDir(keep).filePath(u("TP10Frm.png")));
        }
        window->close();
    });
    EXPECT_EQ(title, u("Save to Excel as"));
    EXPECT_EQ(suffix, u("xls"));
    EXPECT_EQ(filters, (QStringList{u("MS Excel(s). (*.xls)"), u("All File(s). (*.*)")}));
    EXPECT_EQ(message, u("สร้างไฟล์ \"") + path + u("\" เสร็จแล้ว"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(items.size(), 3) << "the list is copied back however the designer closes";
}

TEST_F(Designer, AnEmptyListIsNotSent)
{
    QString message;
    execute([&] {
        modal::answerBox(&message);
        // Called directly because the button is disabled while the list is empty, and a click on a
        // disabled button does nothing.
        window->BitBtn2Click();
        window->close();
    });
    EXPECT_EQ(message, u("ยังไม่ได้กำหนดรายการ"));
}

} // namespace
