#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// A grid column whose cell is chosen from a list (LCL's pick list): editing it
// drops down the items; the text can also be typed.
class PickListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PickListDelegate(QObject *parent = nullptr);

    void setItems(const QStringList &items) { m_items = items; }
    const QStringList &items() const { return m_items; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_items;
};
