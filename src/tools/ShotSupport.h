#pragma once

// What the picture tools share: the program started on a program folder under
// a real display, its start's questions answered, and the tool's pictures
// taken once the main window has finished its first start.

#include "app/StartSequence.h"
#include "foundation/gui/PaymoraApplication.h"
#include "payrecords/gui/MainUnt.h"

#include <QAbstractButton>
#include <QDir>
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
        say(QLatin1String(tool) + QStringLiteral(": gave up waiting"));
        QCoreApplication::exit(3);
    });
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, &answerModal);
    answers.start(50);

    ProgramWindows windows(folder);
    TMainFrm &main = windows.Main();
    int result = 0;
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (main.FirstActivation() || QApplication::activeModalWidget())
            return;
        ready.stop();
        // From here on the windows on screen are the tool's own pictures.
        answers.stop();
        result = pictures(main, out);
        main.close();
    });
    ready.start(100);
    // Maximised as an office runs it; without a window manager to do that, the
    // window takes the screen's free area itself.
    main.setGeometry(main.screen()->availableGeometry());
    main.showMaximized();
    const int loop = QApplication::exec();
    return loop != 0 ? loop : result;
}

} // namespace shot
