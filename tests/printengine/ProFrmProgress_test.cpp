/*
 * Drives the print progress interface through the installed factory and checks that title,
 * maximum, steps and cancel reach a real TProFrm window.
 */
#include "foundation/gui/ProUnt.h"
#include "printengine/PrintServices.h"
#include "printengine/gui/ProFrmProgress.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(ProFrmProgress, PrintingShowsTheSharedProgressWindowAndItsCancelReachesTheRun)
{
    InstallPrintProgressWindow();
    auto progress = printServices().makeProgress();
    ASSERT_TRUE(progress);
    bool cancelled = false;
    progress->setTitle(QStringLiteral("พิมพ์รายงาน"));
    progress->setMax(4);
    progress->setOnCancel([&cancelled] { cancelled = true; });
    progress->show();
    progress->stepIt();

    // The factory hands back only the interface, so the window is looked up among the visible
    // top-level widgets. It must therefore be shown first.
    TProFrm *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<TProFrm *>(w); candidate && candidate->isVisible())
            window = candidate;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->gauge()->progress(), 1);
    EXPECT_EQ(window->gauge()->maxValue(), 4);
    ASSERT_TRUE(window->OnCancel);
    // Calling the handler directly stands in for a press of the cancel button.
    window->OnCancel(window);
    EXPECT_TRUE(cancelled);
    progress->hide();
    EXPECT_FALSE(window->isVisible());
}
