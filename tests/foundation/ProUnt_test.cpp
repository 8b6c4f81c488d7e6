/*
 * Checks the progress window from the arithmetic up to its hold on user input. The first tests
 * cover the text, the bar edge and the colour blend as plain functions; the later ones drive the
 * gauge and the form, where SetMax starts a run and StepIt advances it. The last test shows that
 * the form blocks the main window for as long as it exists.
 */
#include "support/TestSupport.h"

#include "foundation/ProgressText.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/ProUnt.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(ProgressText, GaugeTexts)
{
    struct Case
    {
        int progress, max;
        bool percent;
        const char *text;
    };
    // Percentages have two decimals and are rounded: 1 of 800 is 0.125, shown as 0.13%.
    const Case cases[] = {
        {12, 250, false, "12/250"}, {250, 250, false, "250/250"}, {1, 3, true, "33.33%"},
        {2, 3, true, "66.67%"},     {1, 800, true, "0.13%"},       {3, 3, true, "100.00%"},
        // an empty run: nothing to divide by
        {0, 0, false, "0/0"},       {0, 0, true, "0.00%"},         {5, 0, true, "0.00%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GaugeText(c.progress, c.max, c.percent), QString::fromLatin1(c.text))
            << c.progress << "/" << c.max;
}

TEST(ProgressText, BarRightEdgeStaysInsideTheFrame)
{
    // inner part of a 287-wide gauge: from 1, 285 wide
    EXPECT_EQ(GaugeBarRight(0, 100, 1, 285), 1);
    // Half of 285 is 142.5, cut to 142 and added to the left edge 1.
    EXPECT_EQ(GaugeBarRight(50, 100, 1, 285), 143);
    EXPECT_EQ(GaugeBarRight(100, 100, 1, 285), 286);
    EXPECT_EQ(GaugeBarRight(0, 0, 1, 285), 1);
    EXPECT_EQ(GaugeBarRight(7, 0, 1, 285), 1);
    // Counts beyond the maximum or below zero are held to the ends of the frame, so the bar cannot
    // paint outside it.
    EXPECT_EQ(GaugeBarRight(300, 100, 1, 285), 286);
    EXPECT_EQ(GaugeBarRight(-5, 100, 1, 285), 1);
}

TEST(ProgressText, BlendTowardWhite)
{
    // Each channel goes 60 percent of the way to 255: 0 becomes 153, and 128 becomes 128 + 127 *
    // 0.6 = 204.2, or 204.
    EXPECT_EQ(BlendColour(QColor(0, 128, 0), 60), QColor(153, 204, 153));
    EXPECT_EQ(BlendColour(QColor(0, 128, 0), 0), QColor(0, 128, 0));
    EXPECT_EQ(BlendColour(QColor(0, 128, 0), 100), QColor(255, 255, 255));
}

TEST(ExGauge, MaximumAndProgress)
{
    TExGauge gauge;
    EXPECT_EQ(gauge.maxValue(), 100);
    EXPECT_EQ(gauge.progress(), 0);
    EXPECT_FALSE(gauge.percent());
    gauge.SetProgress(40);
    gauge.SetMaxValue(100);
    EXPECT_EQ(gauge.progress(), 40) << "the same maximum keeps the count";
    gauge.SetMaxValue(120);
    EXPECT_EQ(gauge.progress(), 0) << "a new maximum starts again";
}

TEST(ProFrm, StepsStopAtTheMaximum)
{
    TProFrm form;
    form.SetTitle(u("กำลังคำนวณ"));
    EXPECT_EQ(form.title(), u("กำลังคำนวณ .-"));
    form.SetMax(250);
    form.show();
    // Ten steps more than the maximum, to show that the count stops at 250.
    for (int i = 0; i < 260; ++i)
        form.StepIt();
    EXPECT_EQ(form.gauge()->progress(), 250);
    EXPECT_EQ(form.gauge()->text(), u("250/250"));
    form.gauge()->setPercent(true);
    // The new maximum puts the count back to 0, so a single step makes 1 of 3.
    form.SetMax(3);
    form.StepIt();
    EXPECT_EQ(form.gauge()->text(), u("33.33%"));
    // The result of save is not checked, so a missing folder does not fail the test.
    form.grab().save(QStringLiteral("/tmp/paymora-shots/ProFrm.png"));
}

TEST(ProFrm, StartsWithItsHeadingAndPaintsAnEmptyRun)
{
    TProFrm form;
    // Found by object name, so renaming the panel breaks this test; the cancel button below is
    // found the same way.
    auto *heading = form.findChild<HeadingPanel *>(QStringLiteral("Panel1"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->caption(), u("รอสักครู่ .-"));
    EXPECT_EQ(form.size(), QSize(305, 94));
    form.SetMax(0);
    form.show();
    form.StepIt();
    EXPECT_EQ(form.gauge()->progress(), 0);
    // Grabbing forces a paint, which must cope with a maximum of 0.
    const QImage image = form.gauge()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(form.gauge()->text(), u("0/0"));
}

TEST(ProFrm, CancelButtonCallsOnlyAnAssignedHandler)
{
    TProFrm form;
    form.show();
    auto *cancel = form.findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), u("ยกเลิก"));
    cancel->click();
    EXPECT_TRUE(form.isVisible()) << "an ordinary run goes on";

    TProFrm *sender = nullptr;
    form.OnCancel = [&sender](TProFrm *s) { sender = s; };
    cancel->click();
    EXPECT_EQ(sender, &form);
}

TEST(ProFrm, OtherWindowsTakeNoInputWhileItIsShown)
{
    QWidget main;
    main.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("go"), &main);
    button->setGeometry(10, 10, 80, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, testsupport::EventWaitMs));
    // Sent to the window handle and not to the button, so that the click passes the point where Qt
    // holds back input for modal windows. This first click proves that the route works before the
    // run starts.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    ASSERT_EQ(clicks, 1) << "the click reaches the window when no run is going";

    {
        // The inner block ends the form's life, which gives the main window its input back.
        TProFrm form(&main);
        form.SetMax(3);
        form.show();
        form.StepIt();
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        form.StepIt();
        EXPECT_EQ(clicks, 1) << "no command during the run";
    }
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(clicks, 2) << "input comes back when the window is gone";
}

} // namespace
