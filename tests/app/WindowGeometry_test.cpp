// Every window of the program opens whole on an office laptop's screen: run
// with a Thai desktop on a screen of 1366 x 768 (ctest gives the offscreen
// platform that screen; a second run gives 1280 x 720 to the main and the
// print window), each window is opened through its own command or Execute on
// a small office, and its frame and every button it shows must lie inside the
// screen's free area, the window centred when it fits.  The windows' prompts
// on the way (log-in, month, chooser, questions) are answered and checked too.
//
// The windows are those of the program's window tour (tools/WindowTour.h):
// a new window is one more line of its table.

#include "foundation/DatUnt.h"
#include "foundation/PanelColours.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/ScreenFit.h"
#include "foundation/gui/ThaiInterface.h"
#include "tools/WindowTour.h"

#include "payrecords/MainTestSupport.h"
#include "registers/ReportTestSupport.h"

#include "TourOffice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace {

using windowtour::Opening;
using windowtour::WindowLine;
using windowtour::open;
using windowtour::rectText;
using windowtour::windowTable;

class WindowGeometry : public TourOffice
{
protected:
    static bool smallScreen() { return QGuiApplication::primaryScreen()->size().height() < 768; }
};

TEST_F(WindowGeometry, TheScreenIsTheOfficeLaptops)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_TRUE(screen == QSize(1366, 768) || screen == QSize(1280, 720))
        << "run under ctest, which gives the screen: " << screen.width() << "x" << screen.height();
    EXPECT_EQ(QLocale().language(), QLocale::Thai) << "run with LANG=th_TH.UTF-8";
}

// The main window and the commands of its bottom bar inside the screen's free area.
void expectMainWindowWhole()
{
    const QRect area = MainFrm->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(MainFrm->frameGeometry()))
        << rectText(MainFrm->frameGeometry()).toStdString() << " on " << rectText(area).toStdString();
    for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn18", "BitBtn8", "BitBtn7",
                             "BitBtn6"}) {
        auto *b = MainFrm->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(area.contains(r)) << name << " at " << rectText(r).toStdString();
    }
}

TEST_F(WindowGeometry, TheMainWindowShowsEveryCommand)
{
    EXPECT_TRUE(MainFrm->isMaximized());
    expectMainWindowWhole();
}

// A desktop without a window manager maximises nothing: the window is as the
// program sized it before it asked to be maximised, and still whole.
TEST_F(WindowGeometry, TheMainWindowOpensWholeWhereNothingMaximisesIt)
{
    MainFrm->setWindowState(MainFrm->windowState() & ~Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_FALSE(MainFrm->isMaximized());
    expectMainWindowWhole();
    // Its layout fits: nothing of the window needs more than the screen.
    const QSize room = MainFrm->screen()->availableGeometry().size();
    EXPECT_LE(MainFrm->minimumSizeHint().height(), room.height());
    EXPECT_LE(MainFrm->minimumSizeHint().width(), room.width());
}

TEST_F(WindowGeometry, ThePrintWindowOpensWhole)
{
    const auto &table = windowTable();
    const auto line = std::find_if(table.begin(), table.end(),
                                   [](const WindowLine &l) { return l.window == std::string_view("TPrnFrm"); });
    ASSERT_NE(line, table.end());
    const Opening opening = open(*line);
    EXPECT_TRUE(opening.seen);
    EXPECT_TRUE(opening.misfits.isEmpty()) << opening.misfits.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowGeometry, EveryWindowOpensWholeAndCentred)
{
    if (smallScreen())
        GTEST_SKIP() << "the table is for 1366 x 768";
    for (const WindowLine &line : windowTable()) {
        const Opening opening = open(line);
        EXPECT_TRUE(opening.seen) << line.window << " did not open";
        EXPECT_TRUE(opening.misfits.isEmpty())
            << line.window << ":\n" << opening.misfits.join(QLatin1Char('\n')).toStdString();
    }
}

// What of a window's heading panels an officer would see: each shown
// panel's caption, and whether its caption tab is painted in its tag's colour.
QStringList shownHeadings(QWidget *window)
{
    QStringList found;
    for (HeadingPanel *panel : window->findChildren<HeadingPanel *>()) {
        if (!panel->isVisible() || panel->width() < 20 || panel->height() < 20)
            continue;
        // Below the caption's text, inside the tab's square lower corner.
        const QImage picture = panel->grab().toImage();
        const QPoint inTab(4, QFontMetrics(panel->font()).height() + 1);
        const bool painted = picture.pixelColor(inTab) == PanelColour(panel->tag(), panel->isEnabled());
        found << panel->caption() + (painted ? QString() : QStringLiteral(" (not painted)"));
    }
    return found;
}

// Every window paints the headings the tour names for it, each on a heading
// panel of its own in its colour.  Only the windows drawn without one (the
// registers' grids, the password and PDF range windows) and the arrears
// posting, whose panel has no caption, name none.
TEST_F(WindowGeometry, WindowsPaintTheirHeadingPanels)
{
    QStringList without;
    for (const WindowLine &line : windowTable()) {
        if (line.headings.empty()) {
            without << QLatin1String(line.window);
            continue;
        }
        QStringList shown;
        const Opening opening = open(line, [&](QWidget *w) {
            if (windowtour::classOf(w) == QLatin1String(line.window))
                shown = shownHeadings(w);
        });
        ASSERT_TRUE(opening.seen) << line.window << " did not open";
        for (const char *heading : line.headings)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(heading)))
                << line.window << " lacks \"" << heading << "\"; it shows: "
                << shown.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_EQ(without, (QStringList{QStringLiteral("TUntFrm"), QStringLiteral("TPasFrm"), QStringLiteral("TSenFrm"),
                                    QStringLiteral("TPDFOpt"), QStringLiteral("TPreview")}));
}

} // namespace
