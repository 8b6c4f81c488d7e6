/*
 * Runs the program update from a modal window: the start button downloads the package and installs
 * it, and the memo serves as the log. Execute settles the update sites first, and Prepare then
 * stores the package name and folder that the start button's handler uses later. The whole update
 * runs inside that click handler, with the transfer's keepGoing callback processing events in
 * between. A cancel click therefore arrives as a nested call, which only sets m_cancelRequested
 * while m_running is true. The callback reads that flag and ends the transfer.
 */
#include "foundation/gui/UpdUnt.h"

#include "foundation/Internet.h"
#include "foundation/UpdateSource.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/Utility.h"

#include <QApplication>
#include <QFrame>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

namespace {

const int StripHeight = 30;
const QString Rule = QStringLiteral("==================================");

// The log window's memo as the update's log.
class MemoLog : public TextLog
{
public:
    explicit MemoLog(QPlainTextEdit *memo)
        : m_memo(memo)
    {
    }

    void Add(const QString &line) override { m_memo->appendPlainText(line); }

    // Overwrites the newest line, so that a changing line need not add a new one each time. The
    // selection runs from the start of the last block to its end and leaves out the paragraph
    // break, so the number of lines stays the same; in an empty memo the text becomes the first
    // line.
    void ReplaceLast(const QString &line) override
    {
        QTextCursor cursor(m_memo->document()->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(line);
    }

    // Paints at once, without waiting for the event loop, because the update keeps the click
    // handler busy.
    void Refresh() override { m_memo->repaint(); }

private:
    // Not owned: the memo belongs to the window, and the log lives only for one run of the start
    // button.
    QPlainTextEdit *m_memo;
};

// The button gets a size but no position here; Panel1Resize places it.
QToolButton *StripButton(QFrame *strip, const QString &name, const QString &text, int glyph)
{
    auto *button = new QToolButton(strip);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->resize(90, 26);
    SetGlyph(glyph, button);
    return button;
}

} // namespace

TUpdFrm::TUpdFrm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("UpdFrm"));
    resize(434, 302);

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"), StripHeight);
    SpeedButton1 = StripButton(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("เริ่มอัพเดรท"), 21);
    SpeedButton2 = StripButton(Panel1, QStringLiteral("SpeedButton2"), QStringLiteral("ยกเลิก"), 29);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });

    Panel2 = new HeadingPanel(QStringLiteral("อัพเดรทโปรแกรม .-"), 101, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QColor(253, 232, 250));
    Memo1->setPalette(palette);

    // setHooks replaces the whole set, including the quit hook put in below.
    m_hooks = DefaultUpdateHooks();
    // Ending the program means closing its windows, so that each ends as usual.
    m_hooks.quit = [this] {
        // accept is used because reject would only ask for a cancel while m_running is set.
        // Closing the windows is queued, so it happens once control is back in an event loop and
        // not in the middle of the running update.
        accept();
        QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
    };
    // A hidden window gets its resize event only when it is shown, so the first layout is made
    // here, after both panels and their contents exist.
    PlaceParts();
}

void TUpdFrm::Prepare(const QString &fileName, const QString &folder, const QString &version)
{
    m_fileName = fileName;
    m_folder = folder;
    Memo1->clear();
    // CfgDownloadSite is read at this moment, which is why Execute calls ConfirmUpdateSites before
    // Prepare.
    const QStringList lines{
        QStringLiteral("File update: ") + fileName,
        QStringLiteral("File path: ") + folder,
        QStringLiteral("Version: ") + version,
        QStringLiteral("Update from: ") + CfgDownloadSite,
        Rule,
        QStringLiteral("การอัพเดรทโปรแกรมเครื่องคอมพิวเตอร์ต้องเชื่อมต่อกับระบบอินเทอร์เน็ต"),
        QStringLiteral("โปรดตรวจสอบให้เรียกร้อยก่อนคลิก \"เริ่มอัพเดรท\""),
        Rule,
    };
    for (const QString &line : lines)
        Memo1->appendPlainText(line);
}

void ConfirmUpdateSites(QWidget *parent)
{
    const std::optional<UpdateSites> pending = PendingUpdateSites();
    if (!pending)
        return;
    // Yes and no both go through AnswerPendingUpdateSites, and the sites it returns take effect in
    // either case.
    const UpdateSites sites = AnswerPendingUpdateSites(ConfirmBox(parent, UpdateSitesQuestion(*pending)));
    CfgDownloadSite = sites.downloadSite;
    CfgUpdateService = sites.updateService;
}

void TUpdFrm::Execute(const QString &fileName, const QString &folder, const QString &version)
{
    ConfirmUpdateSites(parentWidget());
    Prepare(fileName, folder, version);
    CentreOnScreen(this);
    exec();
}

QStringList TUpdFrm::logLines() const
{
    // An empty memo gives a list with one empty string, not an empty list.
    return Memo1->toPlainText().split(QLatin1Char('\n'));
}

void TUpdFrm::SpeedButton1Click()
{
    if (!ConfirmBox(this, QStringLiteral("เริ่มดาวโหลดและอัพเดรทโปรแกรมใช่หรือไม่ ?")))
        return;
    // No second start while this one runs; the cancel button stays, and the
    // window takes its click while the package arrives.
    struct Running
    {
        // Ties the running state to the scope, so the start button comes back after a failed
        // download as well as after the installation. Clearing m_cancelRequested at the start
        // keeps an earlier cancel from stopping the new run.
        TUpdFrm &form;
        explicit Running(TUpdFrm &f) : form(f)
        {
            form.m_running = true;
            form.m_cancelRequested = false;
            form.SpeedButton1->setEnabled(false);
        }
        ~Running()
        {
            form.m_running = false;
            form.SpeedButton1->setEnabled(true);
        }
    } running(*this);
    // Works on a copy: if the callback were stored in m_limits, each further start would wrap the
    // one before it.
    UpdateLimits limits = m_limits;
    // Processing events here is what lets the cancel click in. The callback set through setLimits
    // is still asked, but only when no cancel was requested.
    limits.transfer.keepGoing = [this, outer = m_limits.transfer.keepGoing] {
        QCoreApplication::processEvents();
        return !m_cancelRequested && (!outer || outer());
    };
    MemoLog log(Memo1);
    if (!DownloadUpdateFile(m_fileName, m_folder, log, limits))
        return;
    InstallUpdate(m_fileName, m_folder, log, m_hooks, limits);
}

void TUpdFrm::SpeedButton2Click()
{
    close();
}

void TUpdFrm::reject()
{
    if (m_running) {
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

// Places the buttons from the right edge, the cancel button first because the start button is
// measured from it. In a strip of 434 by 30 with buttons of 90 by 26, top is 2, the cancel button
// is at x 340 and the start button at 246.
void TUpdFrm::Panel1Resize()
{
    const int top = (Panel1->height() - SpeedButton2->height()) / 2;
    SpeedButton2->move(Panel1->width() - SpeedButton2->width() - 4, top);
    SpeedButton1->move(SpeedButton2->x() - SpeedButton1->width() - 4, top);
}

void TUpdFrm::Panel2Resize()
{
    // The 24 pixels above the memo leave room for the panel's caption; 5 remain at each side and 4
    // below.
    Memo1->setGeometry(5, 24, Panel2->width() - 10, Panel2->height() - 28);
}

void TUpdFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlaceParts();
}

void TUpdFrm::PlaceParts()
{
    // The panels get their size first, since Panel1Resize and Panel2Resize read it. At 434 by 302
    // the heading panel is 272 high and the strip starts at y 272.
    Panel1->setGeometry(0, height() - StripHeight, width(), StripHeight);
    Panel2->setGeometry(0, 0, width(), height() - StripHeight);
    Panel1Resize();
    Panel2Resize();
    // Corners rounded with radius 10.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), 5, 5);
    // A mask does not follow the window's size, so it is built anew with every layout.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
