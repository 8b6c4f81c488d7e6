// Developer tool: starts the program on a program folder like shotmain, then
// pictures the reduction tab of the accounts page, its run menu, the
// never-drop window and the negative net-pay window, each opened the way the
// officer opens it and closed without saving.
//
//   shotreduction <program folder> <output folder>
//
// Run it on a real display: SHOT=shotreduction scripts/screenshot-main.

#include "deductions/gui/CelUnt.h"

#include "ShotSupport.h"

#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>

namespace {

using shot::say;

void save(const QPixmap &picture, const QString &out, const QString &name)
{
    const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
    picture.save(file);
    say(QStringLiteral("picture: %1 (%2x%3)").arg(file).arg(picture.width()).arg(picture.height()));
}

// Pictures the next modal dialog and closes it.
void pictureNextDialog(const QString &out)
{
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, out] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        shot::settle();
        save(dialog->grab(), out, dialog->objectName());
        dialog->reject();
    });
    poll->start();
}

} // namespace

int main(int argc, char *argv[])
{
    return shot::RunStartedProgram(argc, argv, "shotreduction", [](TMainFrm &main, const QString &out) {
        main.findChild<QTabWidget *>(QStringLiteral("Page1"))->setCurrentIndex(1);
        main.findChild<QTabWidget *>(QStringLiteral("Page2"))->setCurrentIndex(2);
        shot::settle();
        save(main.screen()->grabWindow(0), out, QStringLiteral("reduction-tab"));

        // The run menu where the button is.
        auto *button = main.findChild<QWidget *>(QStringLiteral("SpeedButton4"));
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        main.RunCommand(QStringLiteral("SpeedButton4"));
        shot::settle();
        save(main.screen()->grabWindow(0), out, QStringLiteral("reduction-run-menu"));
        main.PopupMenu(QStringLiteral("ChPop"))->close();

        pictureNextDialog(out);
        main.RunCommand(QStringLiteral("MenuItem79"));
        pictureNextDialog(out);
        TCelFrm neverDrop(&main);
        neverDrop.Execute();
        return 0;
    });
}
