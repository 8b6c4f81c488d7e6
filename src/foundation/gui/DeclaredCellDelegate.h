#pragma once

#include <QStyledItemDelegate>

// The editor of a grid's cell declared to hold what the table model says the
// cell holds (EditableTableModel::cellDeclaration): the box's kind, caption and
// the longest text its kind takes, like any other box the officer types into.
class DeclaredCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
