#pragma once

#include "foundation/db/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include <exception>
#include <vector>

namespace db {
class Dataset;
}

// The rows of a data source's dataset as a table: one column per chosen field,
// texts in the fields' display formats.  It reads the rows where they are, so a
// list of thousands of persons costs nothing until a row is painted.
class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        int width = 80;
    };

    explicit DatasetTableModel(QObject *parent = nullptr);

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return m_source; }
    db::Dataset *dataset() const;

    void setColumns(const std::vector<Column> &columns);
    const std::vector<Column> &columns() const { return m_columns; }

    // Off by default.  On, the cells of stored fields are edited in place: the
    // dataset goes to that row and into Edit, and the typed text becomes the
    // field's value (an amount without its thousands commas; nothing typed into
    // a number leaves it empty).  A row being inserted shows as a row of its own.
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }
    // The grid row of the row being inserted, -1 without one; the dataset's row
    // (0-based) shown on any other grid row.
    int insertingRow() const { return m_insertRow; }
    int datasetRow(int gridRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The dataset's current row moved (0-based; -1 without one).
    void currentRowChanged(int row);

private:
    void sourceChanged(const QString &field);
    void rebuild();
    int currentRow() const;
    int insertRow() const;

    QPointer<db::DataSource> m_source;
    std::vector<Column> m_columns;
    // Field index per column, -1 for a field the dataset lacks.
    std::vector<int> m_fieldIndex;
    int m_rows = 0;
    // The grid row of the row being inserted; -1 while the dataset is not inserting.
    int m_insertRow = -1;
    bool m_open = false;
    bool m_editable = false;
};

// A grid over a data source (LCL's TDBGrid): choosing a row makes it the
// dataset's current row, and the dataset's moves select the row in the grid.
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *parent = nullptr);

    void SetDataSource(db::DataSource *source);
    db::DataSource *DataSource() const;
    void SetColumns(const std::vector<DatasetTableModel::Column> &columns);
    DatasetTableModel *Model() const { return m_model; }
    // Cells edited in place (see DatasetTableModel::setEditable); off by default.
    void SetEditable(bool editable);

    // What a window does with the row typed into this grid before it moves on
    // (another page, a command, a delete, closing): the open cell is taken,
    // then the row is stored and the rows read again.  True when it was stored
    // or nothing was pending.  A row the engine refuses stays as typed, in
    // edit, with the refusal told in Thai over the grid's window and the focus
    // back in the grid.
    bool StorePending();

signals:
    void rowDoubleClicked();
    void rightClicked(const QPoint &globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void followDataset(int row);
    void rowChosen(const QModelIndex &current);

    DatasetTableModel *m_model;
    bool m_following = false;
};

// Takes what is typed into the cell of view still open in its editor, as
// leaving the cell would, and closes the editor.
void TakeOpenCell(QAbstractItemView *view);

// StorePending on every grid of window that edits in place, in the order they
// were made; false at the first refusal.
bool StorePendingRows(QWidget *window);

// The Thai text telling the officer why a row was not stored.
QString RefusalText(QWidget *window, const std::exception &error);
