// Developer tool: starts the program on a program folder, lets the user in when
// no password is set, and once the main window has finished its first start
// takes a picture of the screen for every record page.  It then says whether
// the window and its bottom-bar commands fit the screen, closes the program and
// ends by itself (also when something hangs).
//
//   shotmain <program folder> <output folder>
//
// Run it on a real display (Xvfb with QT_QPA_PLATFORM=xcb) to see the fonts and
// the window as an office sees them; scripts/screenshot-main does that.

#include "foundation/gui/DialogParts.h"

#include "ShotSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

using shot::say;
using shot::settle;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

class Shooter
{
public:
    Shooter(TMainFrm &main, const QString &out)
        : m_main(main)
        , m_out(out)
    {
    }

    // Every page, then the check of the window against the screen.
    int run()
    {
        auto *page1 = m_main.findChild<QTabWidget *>(QStringLiteral("Page1"));
        auto *page2 = m_main.findChild<QTabWidget *>(QStringLiteral("Page2"));
        const char *const pages[] = {"general", "accounts", "monthly-tax", "salary-card", "back-pay"};
        for (int i = 0; i < 5; ++i) {
            page1->setCurrentIndex(i);
            shoot(QString::fromLatin1(pages[i]));
        }
        page1->setCurrentIndex(1);
        const char *const inner[] = {"incomes", "expenses", "reduction", "import"};
        for (int i = 0; i < 4; ++i) {
            page2->setCurrentIndex(i);
            shoot(QStringLiteral("accounts-") + QString::fromLatin1(inner[i]));
        }
        page2->setCurrentIndex(0);
        page1->setCurrentIndex(0);
        shootTaxYearCopy();
        shootDialogs();
        return check();
    }

private:
    // Qt's own dialogs as the program shows them: a question and the open-file dialog.
    // The monthly tax page while a yearly tax copy is open: the copy of this tax
    // year made and opened from the options menu, then the live database again.
    void shootTaxYearCopy()
    {
        QTimer answers;
        QObject::connect(&answers, &QTimer::timeout, &shot::answerModal);
        answers.start(50);
        m_main.RunCommand(QStringLiteral("MenuItem29"));
        m_main.RunCommand(QStringLiteral("MenuItem30"));
        answers.stop();
        shoot(QStringLiteral("monthly-tax-copy"));
        answers.start(50);
        m_main.RunCommand(QStringLiteral("MenuItem31"));
        answers.stop();
    }

    void shootDialogs()
    {
        QMessageBox box(QMessageBox::Question, ProgramTitle(),
                        QStringLiteral("มีการแก้ไขข้อมูลยังไม่ได้บันทึก ต้องการบันทึกก่อนหรือไม่ ?"),
                        QMessageBox::Yes | QMessageBox::No, &m_main);
        box.show();
        shoot(QStringLiteral("dialog-question"), &box);
        box.close();
        QFileDialog files(&m_main, QString(), m_main.AppDir());
        files.setAcceptMode(QFileDialog::AcceptOpen);
        files.setFileMode(QFileDialog::ExistingFile);
        files.setViewMode(QFileDialog::Detail);
        files.show();
        shoot(QStringLiteral("dialog-open-file"), &files);
        files.close();
    }

    // The screen with front (the main window unless given) on it; a picture
    // that does not show it makes the run fail, as the officer would not see it.
    void shoot(const QString &name, QWidget *front = nullptr)
    {
        bool showing = false;
        const QPixmap picture = shot::grabScreenShowing(front ? front : &m_main, &showing);
        const QString file = QDir(m_out).filePath(QStringLiteral("main-%1.png").arg(name));
        picture.save(file);
        say(QStringLiteral("picture: ") + file + (showing ? QString() : QStringLiteral(" DOES NOT SHOW THE WINDOW")));
        m_allShown = m_allShown && showing;
    }

    int check()
    {
        const QRect available = m_main.screen()->availableGeometry();
        const QSize minimum = m_main.minimumSizeHint();
        bool fits = minimum.width() <= available.width() && minimum.height() <= available.height();
        say(QStringLiteral("screen %1, window %2, minimum %3x%4")
                .arg(rectText(available), rectText(m_main.geometry()))
                .arg(minimum.width())
                .arg(minimum.height()));
        for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn18", "BitBtn8",
                                 "BitBtn7", "BitBtn6"}) {
            auto *b = m_main.findChild<QAbstractButton *>(QLatin1String(name));
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            const bool inside = b->isVisible() && available.contains(r);
            fits = fits && inside;
            say(QStringLiteral("%1 \"%2\" %3 %4")
                    .arg(QLatin1String(name), b->text(), rectText(r),
                         inside ? QStringLiteral("inside") : QStringLiteral("OUTSIDE")));
        }
        say(fits ? QStringLiteral("the window fits the screen") : QStringLiteral("THE WINDOW DOES NOT FIT"));
        if (!m_allShown)
            say(QStringLiteral("A PICTURE DOES NOT SHOW ITS WINDOW"));
        return fits && m_allShown ? 0 : 1;
    }

    TMainFrm &m_main;
    QString m_out;
    bool m_allShown = true;
};

} // namespace

int main(int argc, char *argv[])
{
    return shot::RunStartedProgram(argc, argv, "shotmain", [](TMainFrm &main, const QString &out) {
        Shooter shooter(main, out);
        return shooter.run();
    });
}
