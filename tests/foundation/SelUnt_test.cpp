/*
 * Drives the two-choice dialog behind SelectOption without a user. A test hands modal::onNext a
 * callback that works the dialog's widgets and only then makes the modal call, so the callback has
 * to be registered first. What it sees goes into captured locals, checked after SelectOption has
 * returned. The last test shows a TSelFrm directly and measures it.
 */
#include "ModalDriver.h"

#include "foundation/gui/SelUnt.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QRadioButton *item(QWidget *w, int i)
{
    return w->findChild<QRadioButton *>(QStringLiteral("RadioItem%1").arg(i));
}

void press(QWidget *w, const char *name)
{
    w->findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

TEST(SelectOption, OutOfRangeIndexStartsWithNoneAndCancelStillReportsTheChoice)
{
    // 5 names neither radio button, so both start unchecked. Choosing the second makes index 1
    // even though the cancelled call returns false.
    int index = 5;
    bool noneChecked = false;
    QString title;
    modal::onNext([&](QWidget *w) {
        noneChecked = !item(w, 0)->isChecked() && !item(w, 1)->isChecked();
        title = w->findChild<QGroupBox *>(QStringLiteral("RadioGroup1"))->title();
        EXPECT_EQ(item(w, 0)->text(), u("พิมพ์ทั้งหมด"));
        w->grab().save(QStringLiteral("/tmp/paymora-shots/SelFrm.png"));
        item(w, 1)->setChecked(true);
        press(w, "BitBtn2");
    });
    const bool ok = SelectOption(u("เลือกรูปแบบ"), u("พิมพ์ทั้งหมด"), u("พิมพ์เฉพาะที่เลือก"), index);
    EXPECT_TRUE(noneChecked);
    EXPECT_EQ(title, u("เลือกรูปแบบ"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(index, 1);
}

TEST(SelectOption, OkNeedsAChoice)
{
    int index = -1;
    QString error;
    bool stillOpen = false;
    modal::onNext([&](QWidget *w) {
        // Set up before the click, because pressing BitBtn1 with nothing chosen brings up a
        // message box whose text lands in error.
        modal::answerBox(&error);
        press(w, "BitBtn1");
        stillOpen = w->isVisible();
        item(w, 0)->setChecked(true);
        press(w, "BitBtn1");
    });
    EXPECT_TRUE(SelectOption(u("ก"), u("ข"), u("ค"), index));
    EXPECT_EQ(error, u("ยังไม่ได้เลือกรายการ"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(index, 0);
}

TEST(SelectOption, GivenIndexIsChecked)
{
    int index = 1;
    bool second = false;
    modal::onNext([&](QWidget *w) {
        second = item(w, 1)->isChecked();
        press(w, "BitBtn1");
    });
    EXPECT_TRUE(SelectOption(u("ก"), u("ข"), u("ค"), index));
    EXPECT_TRUE(second);
    EXPECT_EQ(index, 1);
}

TEST(SelFrm, ButtonsStayAtTheRightOfTheStrip)
{
    TSelFrm form;
    form.resize(500, 127);
    form.show();
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    auto *cancel = form.findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    // Buttons are 80 wide with gaps of 4, counted from the right edge: cancel at 416, ok at 416 -
    // 80 - 4 = 332.
    EXPECT_EQ(cancel->x(), 500 - 80 - 4);
    EXPECT_EQ(ok->x(), cancel->x() - 80 - 4);
}

} // namespace
