// Developer tool: starts the program on a program folder like shotmain, then
// opens the office settings, the column captions, the fixed amounts and the
// master registers from the main window's own commands and takes a picture of
// each window (of every tab of the registers), closing each without saving.
//
//   shotsettings <program folder> <output folder>
//
// Run it on a real display: SHOT=shotsettings scripts/screenshot-main.

#include "app/StartSequence.h"
#include "foundation/gui/PaymoraApplication.h"
#include "payrecords/gui/MainUnt.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

void shoot(QWidget *window, const QString &out, const QString &name)
{
    settle();
    const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
    window->grab().save(file);
    say(QStringLiteral("picture: %1 (%2x%3)").arg(file).arg(window->width()).arg(window->height()));
}

// Runs the main window's command and, once its window is up, pictures it and
// closes it; then goes on with next.
void runAndShoot(TMainFrm &main, const QString &command, const QString &out, std::function<void()> next)
{
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, command, out] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("Page"))) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                shoot(dialog, out, QStringLiteral("%1-tab%2").arg(dialog->objectName()).arg(i));
            }
            pages->setCurrentIndex(0);
        } else {
            shoot(dialog, out, dialog->objectName());
        }
        dialog->reject();
    });
    poll->start();
    QTimer::singleShot(0, &main, [&main, command, next] {
        main.RunCommand(command);
        next();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    PaymoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Paymora"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: shotsettings <program folder> <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    QTimer::singleShot(90000, &app, [] {
        say(QStringLiteral("shotsettings: gave up waiting"));
        QCoreApplication::exit(3);
    });

    // The log-in with an empty password and the start's questions answered.
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w->objectName() == QLatin1String("LogFrm")) {
            if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1")))
                ok->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            QAbstractButton *b = box->defaultButton();
            if (!b)
                b = box->buttons().value(0);
            if (b)
                b->click();
        }
    });
    answers.start(50);

    ProgramWindows windows(folder);
    TMainFrm &main = windows.Main();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (main.FirstActivation() || QApplication::activeModalWidget())
            return;
        ready.stop();
        answers.stop();
        const QStringList commands{QStringLiteral("MenuItem1"), QStringLiteral("MenuItem3"),
                                   QStringLiteral("BitBtn11"), QStringLiteral("MenuItem2")};
        auto step = std::make_shared<std::function<void(int)>>();
        *step = [&main, &out, commands, step](int i) {
            if (i >= commands.size()) {
                main.close();
                return;
            }
            runAndShoot(main, commands[i], out, [step, i] { (*step)(i + 1); });
        };
        (*step)(0);
    });
    ready.start(100);
    main.setGeometry(main.screen()->availableGeometry());
    main.showMaximized();
    return QApplication::exec();
}
