#pragma once

// What the picture tools share: the program started on a program folder under
// a real display, its start's questions answered, and the tool's pictures
// taken once the main window has finished its first start.

#include "app/StartSequence.h"
#include "foundation/gui/PaymoraApplication.h"
#include "payrecords/gui/MainUnt.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace shot {

inline void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Lets the window paint before it is pictured.
inline void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// The screen as the officer sees it with window in front: pictured again,
// after a little more time to paint, until the screen shows what the window
// draws (at least nine in ten of a grid of points agree), at most for ten
// seconds.  A screen that never shows the window (not mapped, covered, another
// display's screen) comes back as it is, with showing false.
inline QPixmap grabScreenShowing(QWidget *window, bool *showing = nullptr)
{
    QScreen *screen = window->screen();
    QPixmap picture;
    for (int attempt = 0; attempt < 50; ++attempt) {
        settle();
        picture = screen->grabWindow(0);
        const QImage shown = picture.toImage();
        const QImage drawn = window->grab().toImage();
        const QPoint origin = window->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
        int points = 0;
        int same = 0;
        for (int y = 8; y < drawn.height(); y += 16)
            for (int x = 8; x < drawn.width(); x += 16) {
                const QPoint at = origin + QPoint(x, y);
                if (!shown.rect().contains(at))
                    continue;
                ++points;
                if (shown.pixel(at) == drawn.pixel(x, y))
                    ++same;
            }
        if (points > 0 && same * 10 >= points * 9) {
            if (showing)
                *showing = true;
            return picture;
        }
    }
    if (showing)
        *showing = false;
    return picture;
}

// Answers what the start puts in front of the user: the log-in with an empty
// password, the month and year prompts with what they propose, any message
// with its default button.
inline void answerModal()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    if (w->objectName() == QLatin1String("LogFrm") || w->objectName() == QLatin1String("DayFrm")) {
        if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1")))
            ok->click();
    } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
        say(QStringLiteral("prompt: ") + input->labelText() + QStringLiteral(" ") + input->textValue());
        input->accept();
    } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
        say(QStringLiteral("message: ") + box->text());
        QAbstractButton *b = box->defaultButton();
        if (!b)
            b = box->buttons().value(0);
        if (b)
            b->click();
    }
}

// `tool <program folder> <output folder>`: starts the program, and once its
// main window has started runs pictures(main window, output folder), closes the
// program and ends with what pictures returned.  Whatever happens, it ends
// within 90 seconds.
inline int RunStartedProgram(int argc, char **argv, const char *tool,
                             const std::function<int(TMainFrm &, const QString &)> &pictures)
{
    PaymoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Paymora"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <output folder>\n", tool);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    QTimer::singleShot(90000, &app, [tool] {
        // Name what holds the run, so that a window left asking can be found.
        QString holding;
        if (QWidget *w = QApplication::activeModalWidget()) {
            holding = QStringLiteral(" on ") + QLatin1String(w->metaObject()->className()) + QLatin1Char(' ')
                + w->objectName();
            if (auto *box = qobject_cast<QMessageBox *>(w))
                holding += QStringLiteral(": ") + box->text();
        }
        say(QLatin1String(tool) + QStringLiteral(": gave up waiting") + holding);
        QCoreApplication::exit(3);
    });
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, &answerModal);
    answers.start(50);

    // The pictures are of the screen the run asked for, or of none.
    const QString asked = qEnvironmentVariable("PAYMORA_SHOT_SCREEN");
    const QSize size = QGuiApplication::primaryScreen()->size();
    if (!asked.isEmpty() && asked != QStringLiteral("%1x%2").arg(size.width()).arg(size.height())) {
        say(QStringLiteral("%1: the display's screen is %2x%3, not %4").arg(QLatin1String(tool)).arg(size.width())
                .arg(size.height()).arg(asked));
        return 4;
    }
    ProgramWindows windows(folder);
    TMainFrm &main = windows.Main();
    int result = 0;
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        // The start's steps run inside the boxes they ask with: until the last
        // has returned, only the main loop may take the pictures, or the steps
        // left would go on under them and after the close.
        if (main.FirstActivation() || QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1)
            return;
        ready.stop();
        // From here on the windows on screen are the tool's own pictures.
        answers.stop();
        result = pictures(main, out);
        main.close();
    });
    ready.start(100);
    // Shown as the program shows it: the pictures and the fit check are of the
    // window as the program sizes it, with or without a window manager.
    main.show();
    const int loop = QApplication::exec();
    return loop != 0 ? loop : result;
}

} // namespace shot
