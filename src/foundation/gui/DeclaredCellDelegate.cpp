/*
 * Makes the cell's editor as the base delegate would, then declares it from what the table model
 * says of the cell.
 */
#include "foundation/gui/DeclaredCellDelegate.h"

#include "foundation/EditableTableModel.h"
#include "foundation/gui/BoxDeclaration.h"

QWidget *DeclaredCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // With another model class, or no editor, the base's result goes back undeclared.
    if (const auto *model = qobject_cast<const EditableTableModel *>(index.model()); model && editor) {
        BoxDeclaration declared = model->cellDeclaration(index);
        // The column's heading stands in.
        if (declared.caption.isEmpty())
            declared.caption = model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
        DeclareBox(editor, declared.kind, declared.rule, declared.caption);
    }
    return editor;
}
