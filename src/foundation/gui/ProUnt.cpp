/*
 * Paints a progress gauge and runs the modal window that holds it, on the same thread as the work
 * being counted. SetMax starts a count and StepIt moves it on; the gauge's setters only ask for a
 * repaint, which is drawn when StepIt lets pending events run. A click on the cancel button
 * arrives in that same call, so OnCancel can run before StepIt returns to the loop that called it.
 */
#include "foundation/gui/ProUnt.h"

#include "foundation/ProgressText.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

TExGauge::TExGauge(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so paintEvent must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TExGauge::SetMaxValue(int value)
{
    if (value == m_maxValue)
        return;
    m_maxValue = value;
    m_progress = 0;
    update();
}

void TExGauge::SetProgress(int value)
{
    if (value == m_progress)
        return;
    m_progress = value;
    update();
}

void TExGauge::setPercent(bool on)
{
    if (on == m_percent)
        return;
    m_percent = on;
    update();
}

QString TExGauge::text() const
{
    return GaugeText(m_progress, m_maxValue, m_percent);
}

void TExGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Window));
    painter.setPen(QPen(m_barColour, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: for a gauge of 287
    // by 20, the rectangle of 286 by 19 puts the frame on the outermost pixels.
    painter.drawRect(client.adjusted(0, 0, -1, -1));

    const QRect inner = client.adjusted(1, 1, -1, -1);
    const int right = GaugeBarRight(m_progress, m_maxValue, inner.left(), inner.width());
    if (right > inner.left()) {
        const QRect bar(inner.left(), inner.top(), right - inner.left(), inner.height());
        // QRect::right() is the last pixel inside the bar, so 1 is added to end the gradient at
        // the bar's real edge.
        QLinearGradient gradient(bar.left(), 0, bar.right() + 1, 0);
        gradient.setColorAt(0, m_barColour);
        gradient.setColorAt(1, BlendColour(m_barColour, 60));
        painter.fillRect(bar, gradient);
    }

    const QString caption = text();
    const QFontMetrics metrics(font());
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int x = client.width() / 2 - metrics.horizontalAdvance(caption) / 2;
    const int y = client.height() / 2 - metrics.height() / 2;
    // drawText takes the baseline, not the top of the text, hence the ascent added to y.
    painter.drawText(x, y + metrics.ascent(), caption);
}

TProFrm::TProFrm(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProFrm"));
    setWindowTitle(QStringLiteral("Please wait . . ."));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(305, 94);

    Panel2 = CreateButtonStrip(this, QStringLiteral("Panel2"));
    BitBtn1 = CreateStripButton(Panel2, QStringLiteral("BitBtn1"), QStringLiteral("ยกเลิก"),
                                Panel2->width() - 80 - 4);
    BitBtn1->setCursor(Qt::ForbiddenCursor);
    SetButtonGlyph(BitBtn1, GlyphRemove);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    Panel1 = new HeadingPanel(QStringLiteral("รอสักครู่ .-"), 1, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Takes the height the button strip leaves, so the strip has to exist first.
    Panel1->setGeometry(0, 0, width(), height() - Panel2->height());

    m_gauge = new TExGauge(Panel1);
    m_gauge->setObjectName(QStringLiteral("ExGauge"));
    m_gauge->setGeometry(10, 30, 287, 20);

    SetRoundedCorners(this);
}

TProFrm::~TProFrm() = default;

void TProFrm::SetTitle(const QString &text)
{
    Panel1->setCaption(text + QStringLiteral(" .-"));
}

QString TProFrm::title() const
{
    return Panel1->caption();
}

void TProFrm::SetMax(int count)
{
    m_gauge->SetMaxValue(count);
    // Needed when count equals the old maximum, since SetMaxValue then returns early and keeps the
    // progress of the previous run.
    m_gauge->SetProgress(0);
}

void TProFrm::StepIt()
{
    int next = m_gauge->progress() + 1;
    if (next > m_gauge->maxValue())
        next = m_gauge->maxValue();
    m_gauge->SetProgress(next);
    QCoreApplication::processEvents();
}

void TProFrm::BitBtn1Click()
{
    // Calling an empty std::function would throw, and a run that cannot be cancelled leaves it
    // empty.
    if (OnCancel)
        OnCancel(this);
}

void TProFrm::closeEvent(QCloseEvent *event)
{
    // Only the program ends a run; a window-manager close would leave the
    // batch running behind a vanished window.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TProFrm::showEvent(QShowEvent *event)
{
    // Has an effect only with an owner: CentreOnScreen passes over a window that is neither a
    // dialog nor has a parent.
    CentreOnScreen(this);
    QWidget::showEvent(event);
}
