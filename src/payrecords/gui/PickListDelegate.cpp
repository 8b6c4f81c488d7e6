/*
 * Gives a grid column an editable combo box filled from the delegate's item list. The view calls
 * createEditor, then setEditorData, and setModelData on commit; the casts rely on the editor being
 * that combo box.
 */
#include "payrecords/gui/PickListDelegate.h"

#include "foundation/gui/BoxDeclaration.h"
#include <QComboBox>

PickListDelegate::PickListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *PickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("PickList"));
    combo->setEditable(true);
    DeclareTextBox(combo);
    // Keeps typed text out of the drop-down list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(m_items);
    return combo;
}

void PickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString value = index.data(Qt::EditRole).toString();
    const int found = combo->findText(value);
    combo->setCurrentIndex(found);
    // Index -1 has just cleared the edit line, so a value outside the list must be put back
    // afterwards.
    if (found < 0)
        combo->setEditText(value);
}

void PickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
}
