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

#include "app/StartSequence.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/PaymoraApplication.h"
#include "payrecords/gui/MainUnt.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Answers what the start puts in front of the user: the log-in with an empty
// password, the month and year prompts with what they propose, any message
// with its default button.
void answerModal()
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
    // The monthly tax page while a yearly tax copy is open: the copy of this tax
    // year made and opened from the options menu, then the live database again.
    void shootTaxYearCopy()
    {
        QTimer answers;
        QObject::connect(&answers, &QTimer::timeout, &answerModal);
        answers.start(50);
        m_main.RunCommand(QStringLiteral("MenuItem29"));
        m_main.RunCommand(QStringLiteral("MenuItem30"));
        answers.stop();
        shoot(QStringLiteral("monthly-tax-copy"));
        answers.start(50);
        m_main.RunCommand(QStringLiteral("MenuItem31"));
        answers.stop();
    }

    // Qt's own dialogs as the program shows them: a question and the open-file dialog.
    void shootDialogs()
    {
        QMessageBox box(QMessageBox::Question, ProgramTitle(),
                        QStringLiteral("มีการแก้ไขข้อมูลยังไม่ได้บันทึก ต้องการบันทึกก่อนหรือไม่ ?"),
                        QMessageBox::Yes | QMessageBox::No, &m_main);
        box.show();
        shoot(QStringLiteral("dialog-question"));
        box.close();
        QFileDialog files(&m_main, QString(), m_main.AppDir());
        files.setAcceptMode(QFileDialog::AcceptOpen);
        files.setFileMode(QFileDialog::ExistingFile);
        files.setViewMode(QFileDialog::Detail);
        files.show();
        shoot(QStringLiteral("dialog-open-file"));
        files.close();
    }

    void shoot(const QString &name)
    {
        settle();
        QScreen *screen = m_main.screen();
        const QString file = QDir(m_out).filePath(QStringLiteral("main-%1.png").arg(name));
        screen->grabWindow(0).save(file);
        say(QStringLiteral("picture: ") + file);
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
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
        return fits ? 0 : 1;
    }

    TMainFrm &m_main;
    QString m_out;
};

} // namespace

int main(int argc, char *argv[])
{
    PaymoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Paymora"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: shotmain <program folder> <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    // Whatever happens, the tool ends.
    QTimer::singleShot(90000, &app, [] {
        say(QStringLiteral("shotmain: gave up waiting"));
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
        // From here on the dialogs on screen are the tool's own pictures.
        answers.stop();
        Shooter shooter(main, out);
        result = shooter.run();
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
