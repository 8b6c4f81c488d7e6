/*
 * Hands the painting of a list row to DrawListItem, together with the row's text and the
 * delegate's colour.
 */
#include "foundation/gui/HeadingItemDelegate.h"

#include "foundation/gui/UiUtil.h"

HeadingItemDelegate::HeadingItemDelegate(const QColor &colour, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_colour(colour)
{
}

void HeadingItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // initStyleOption writes to the option, hence the copy.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    DrawListItem(painter, opt, index.data(Qt::DisplayRole).toString(), m_colour);
}
