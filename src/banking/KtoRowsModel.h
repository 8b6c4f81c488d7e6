#pragma once

#include "banking/KtoRow.h"
#include "foundation/EditableTableModel.h"

// The KTB Online list as the window's grid shows it: one fixed title row, the
// ten columns with their titles and alignments, every cell editable but the
// shaded CODE.  The rows live here in one vector, so that twenty thousand of
// them cost a vector of texts and no widget each.
class KtoRowsModel : public EditableTableModel
{
    Q_OBJECT

public:
    explicit KtoRowsModel(QObject *parent = nullptr);

    const TransferRows &rows() const { return m_rows; }
    // Replaces every row, or adds rows at the end.
    void setRows(TransferRows rows);
    void append(TransferRows rows);
    void removeAt(int row);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // What a cell holds (KtoCellDeclaration, by the row's bank).
    BoxDeclaration cellDeclaration(const QModelIndex &cell) const override;
    // Reads what was typed by the cell's declaration and keeps the value read
    // (KtoCellText); refuses (refused is emitted with the reason) a text
    // holding "|", a text the declaration refuses and the CODE column; an
    // accepted edit emits edited.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void edited(int row, int column);

private:
    TransferRows m_rows;
};
