// Developer tool: starts the program on a program folder like shotmain, then
// opens the office settings, the column captions, the fixed amounts and the
// master registers from the main window's own commands and takes a picture of
// each window (of every tab of the registers), closing each without saving.
//
//   shotsettings <program folder> <output folder>
//
// Run it on a real display: SHOT=shotsettings scripts/screenshot-main.

#include "foundation/DatUnt.h"

#include "ShotSupport.h"

#include <QDialog>
#include <QTabWidget>

namespace {

using shot::say;

void picture(QWidget *window, const QString &out, const QString &name)
{
    shot::settle();
    const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
    window->grab().save(file);
    say(QStringLiteral("picture: %1 (%2x%3)").arg(file).arg(window->width()).arg(window->height()));
}

// Pictures the window the command opens, every tab of it, and closes it.
void pictureWindowOf(TMainFrm &main, const QString &command, const QString &out)
{
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&poll, &out] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        if (auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("Page"))) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                picture(dialog, out, QStringLiteral("%1-tab%2").arg(dialog->objectName()).arg(i));
            }
            pages->setCurrentIndex(0);
        } else {
            picture(dialog, out, dialog->objectName());
        }
        dialog->reject();
    });
    poll.start();
    main.RunCommand(command);
}

// A few bands, positions and steps, so that their grids show rows.
void addSampleRegisters()
{
    db::Connection &conn = DatFrm->ZConnect;
    conn.execute(QStringLiteral("insert into TB_PATHRATE (RCODE, NAME, R1START, R1END, R1MIDDLE, R2START, R2END, "
                                "R2MIDDLE) values ('001', 'ครูผู้ช่วย', 15050, 15800, 15440, 15800, 20000, 17900)"));
    conn.execute(QStringLiteral("insert into TB_PATHRATE (RCODE, NAME, R1START, R1END, R1MIDDLE, R2START, R2END, "
                                "R2MIDDLE) values ('002', 'คศ.1', 15050.5, 24000, 19525.25, 24000, 30000, 27000)"));
    conn.execute(QStringLiteral("update TB_POSITION set RCODE = '001..ครูผู้ช่วย'"));
    conn.execute(QStringLiteral("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('คศ.1', 15050, 'คศ.1', 15800)"));
    conn.execute(QStringLiteral("insert into TB_RATE (PATH1, RATE1, PATH2, RATE2) values ('คศ.1', 15800.5, '', 0)"));
    for (db::Dataset *ds : {&DatFrm->PatTbl, &DatFrm->PosTbl, &DatFrm->RatTbl})
        ds->refresh();
}

} // namespace

int main(int argc, char *argv[])
{
    return shot::RunStartedProgram(argc, argv, "shotsettings", [](TMainFrm &main, const QString &out) {
        for (const char *command : {"MenuItem1", "MenuItem3", "BitBtn11"})
            pictureWindowOf(main, QLatin1String(command), out);
        addSampleRegisters();
        pictureWindowOf(main, QStringLiteral("MenuItem2"), out);
        return 0;
    });
}
