/*
 * Presents the transfer rows to a Qt table view and lets the officer edit them in place. Rows
 * enter and leave through setRows, append and removeAt, which wrap each change in Qt's begin and
 * end calls so that attached views stay in step. Edits come in through setData, which reads the
 * typed text by the cell's declaration and stores the value read, or reports a refusal and leaves
 * the row alone. The CODE column is shown but cannot be edited.
 */
#include "banking/KtoRowsModel.h"

#include "banking/KtoRows.h"
#include "foundation/ColumnCatalogue.h"

#include <QBrush>
#include <QColor>

KtoRowsModel::KtoRowsModel(QObject *parent)
    : EditableTableModel(parent)
{
}

void KtoRowsModel::setRows(TransferRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void KtoRowsModel::append(TransferRows rows)
{
    if (rows.empty())
        return;
    // Qt wants the first and last new index, both inclusive: 2 rows added to 3 give 3 and 4. With
    // no rows the last would fall before the first, hence the early return.
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void KtoRowsModel::removeAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void KtoRowsModel::clear()
{
    setRows({});
}

int KtoRowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int KtoRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : KtoColumnCount;
}

QVariant KtoRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    case Qt::TextAlignmentRole: {
        const int alignment = KtoColumnLookOf(index.column()).alignment;
        const Qt::Alignment horizontal = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (index.column() == KtoCode)
            return QBrush(QColor(0xE0, 0xE0, 0xE0));
        return {};
    default:
        return {};
    }
}

QVariant KtoRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers go to Qt's own class, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= KtoColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(KtoColumnLookOf(section).title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags KtoRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == KtoCode ? flags : flags | Qt::ItemIsEditable;
}

BoxDeclaration KtoRowsModel::cellDeclaration(const QModelIndex &cell) const
{
    const int row = cell.row();
    // The account's rule depends on the bank of its own row; a cell outside the rows gets an empty
    // bank, which KtoCellDeclaration treats as Krung Thai.
    const QString bank = row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)][KtoBank] : QString();
    return KtoCellDeclaration(cell.column(), bank);
}

bool KtoRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() == KtoCode)
        return false;
    const QString typed = value.toString();
    // Tested on the raw text before any reading, so the bar is refused in free-text columns too.
    if (!CellTextAllowed(typed)) {
        refuse(index, typed, BarCellRefusal(index.row(), index.column()));
        return false;
    }
    TransferRow &row = m_rows[static_cast<std::size_t>(index.row())];
    const TypedValue read = ReadKtoCell(index.column(), row[KtoBank], typed);
    if (!read.taken()) {
        refuse(index, typed,
               RefusedValueText(QString::fromUtf8(KtoColumnLookOf(index.column()).title), index.row() + 1, read.problem));
        return false;
    }
    QString &cell = row[static_cast<std::size_t>(index.column())];
    const QString text = KtoCellText(index.column(), read);
    // Compared after formatting: an entry that comes out as the text already held needs no
    // repaint, yet edited is still emitted because the entry was accepted.
    if (cell != text) {
        cell = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    emit edited(index.row(), index.column());
    return true;
}
