// Developer tool: starts the program on a program folder like shotmain, then
// opens every window of the window tour (tools/WindowTour.h) as the officer
// opens it, takes a picture of the screen with the window on it, and says
// what of each window lies beyond the screen.  It ends with 1 when a window
// did not open or does not fit.
//
//   shotwindows <program folder> <output folder>
//
// Run it on a real display: SHOT=shotwindows scripts/screenshot-main.

#include "WindowTour.h"

#include "ShotSupport.h"

#include <QDir>
#include <QScreen>

int main(int argc, char *argv[])
{
    return shot::RunStartedProgram(argc, argv, "shotwindows", [](TMainFrm &, const QString &out) {
        int result = 0;
        for (const windowtour::WindowLine &line : windowtour::windowTable()) {
            const QString wanted = QLatin1String(line.window);
            const windowtour::Opening opening = windowtour::open(line, [&](QWidget *w) {
                if (windowtour::classOf(w) != wanted)
                    return;
                bool showing = false;
                const QPixmap picture = shot::grabScreenShowing(w, &showing);
                const QString file = QDir(out).filePath(QStringLiteral("window-%1.png").arg(wanted));
                picture.save(file);
                shot::say(QStringLiteral("picture: %1 (%2 at %3)%4")
                              .arg(file, wanted, windowtour::rectText(w->frameGeometry()),
                                   showing ? QString() : QStringLiteral(" DOES NOT SHOW THE WINDOW")));
                if (!showing)
                    result = 1;
            });
            if (!opening.seen) {
                shot::say(wanted + QStringLiteral(": DID NOT OPEN"));
                result = 1;
            }
            for (const QString &misfit : opening.misfits) {
                shot::say(QStringLiteral("OUTSIDE ") + misfit);
                result = 1;
            }
        }
        shot::say(result == 0 ? QStringLiteral("every window fits the screen")
                              : QStringLiteral("A WINDOW DOES NOT FIT"));
        return result;
    });
}
