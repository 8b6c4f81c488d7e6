/*
 * Keeps a caption and a tag and leaves the drawing of both to PaintPanel on each paint event.
 */
#include "foundation/gui/HeadingPanel.h"

#include "foundation/gui/UiUtil.h"

#include <QPainter>

HeadingPanel::HeadingPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

HeadingPanel::HeadingPanel(const QString &caption, int tag, QWidget *parent)
    : HeadingPanel(parent)
{
    // Set directly, as a panel under construction has nothing to repaint.
    m_caption = caption;
    m_tag = tag;
}

void HeadingPanel::setTag(int tag)
{
    // An unchanged value costs no repaint.
    if (m_tag == tag)
        return;
    m_tag = tag;
    update();
}

void HeadingPanel::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void HeadingPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintPanel(this, painter);
}
