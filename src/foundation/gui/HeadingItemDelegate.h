#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws list rows through DrawListItem: rows whose text starts with '*' are
// headings, filled with the delegate's colour and centred.
class HeadingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit HeadingItemDelegate(const QColor &colour, QObject *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour) { m_colour = colour; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QColor m_colour;
};
