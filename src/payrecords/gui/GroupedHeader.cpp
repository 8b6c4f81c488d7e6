/*
 * Draws a horizontal header in two halves over grouped sections, with the shared title above and
 * the section's own title below. groupOf ties a section to its group, sizeHint doubles the height
 * once there are groups, and paintSection draws one section's part of the shared cell. Groups go
 * by logical index, so their columns must stay side by side in that order.
 */
#include "payrecords/gui/GroupedHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

GroupedHeader::GroupedHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GroupedHeader::setGroups(std::vector<Group> groups)
{
    m_groups = std::move(groups);
    // The height hint depends on whether there are groups, so the layout has to ask for it again.
    updateGeometry();
    viewport()->update();
}

const GroupedHeader::Group *GroupedHeader::groupOf(int section) const
{
    // A group with first 2 and count 2 covers sections 2 and 3. If groups overlap, the earlier one
    // wins.
    for (const Group &g : m_groups)
        if (section >= g.first && section < g.first + g.count)
            return &g;
    return nullptr;
}

QString GroupedHeader::groupTitle(int section) const
{
    const Group *g = groupOf(section);
    return g ? g->title : QString();
}

QSize GroupedHeader::sizeHint() const
{
    QSize hint = QHeaderView::sizeHint();
    if (!m_groups.empty())
        hint.setHeight(hint.height() * 2);
    return hint;
}

void GroupedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const Group *g = groupOf(logicalIndex);
    if (!g) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // An odd height leaves the extra pixel below: 25 gives 12 above and 13 for the section's own
    // title.
    const int half = rect.height() / 2;
    QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), logicalIndex);

    // Each section paints its own slice of the group's cell, so that the cell
    // reads as one across them however the columns are sized or scrolled.
    const int last = g->first + g->count - 1;
    // The whole group's cell is measured, not this section's. With sections of 50 and 75 starting
    // at 290, left is 290 and right is 340 + 75 = 415, so the title is centred over 125 pixels.
    const int left = sectionViewportPosition(g->first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(left, rect.top(), right - left, half);
    option.section = logicalIndex;
    option.text = g->title;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    painter->save();
    // Limits the drawing to this section's columns of the upper half; restore lifts the limit
    // before the next section is painted.
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}
