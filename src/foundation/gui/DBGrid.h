#pragma once

#include "foundation/EditableTableModel.h"
#include "foundation/db/DataSource.h"

#include <QPointer>
#include <QTableView>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

class Currency;

namespace db {
class Dataset;
class Field;
} // namespace db

// The rows of a data source's dataset as a table: one column per chosen field,
// texts in the fields' display formats.  It reads the rows where they are, so a
// list of thousands of persons costs nothing until a row is painted.
class DatasetTableModel : public EditableTableModel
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
    // A number the column cannot hold (not a number, more decimals than it
    // keeps, beyond what it holds as declared) is refused, naming the cell and
    // what the column takes, before the row goes into Edit; a text longer than
    // its column is the engine's to refuse as the row is stored.
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }
    // The grid row of the row being inserted, -1 without one; the dataset's row
    // (0-based) shown on any other grid row.
    int insertingRow() const { return m_insertRow; }
    int datasetRow(int gridRow) const;
    // The grid row of the dataset's current row; -1 without one.
    int currentGridRow() const;

    // The Thai text of an error raised while a typed cell was taken (the row
    // could not be left, say); the grid names the window's box or cell.
    std::function<QString(const std::exception &)> describeError;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A code or a year its column holds (StoredColumnKind), an amount of a
    // number column, else free text.
    BoxDeclaration cellDeclaration(const QModelIndex &cell) const override;

signals:
    // The dataset's current row moved (0-based; -1 without one).
    void currentRowChanged(int row);

private:
    void sourceChanged(const QString &field);
    void rebuild();
    int insertRow() const;
    // Why the typed text cannot go into the cell's field; empty when it can.
    QString cellRefusal(const QModelIndex &index, const db::Field &field, const QString &text,
                        std::optional<Currency> &amount) const;
    bool writeCell(const QModelIndex &index, const QString &text);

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
    // wherever its editor is, then the row is stored and the rows read again.
    // True when it was stored or nothing was pending.  A cell the grid refuses
    // stays open as typed; a row the engine refuses stays as typed, in edit.
    // Either way the refusal is told in Thai over the grid's window with the
    // grid's page in front (a tab the window was leaving comes back first),
    // and the focus goes back to the grid.
    bool StorePending();
    // StorePending under way: a refusal it tells holds it.
    bool Storing() const { return m_storing; }

signals:
    void rowDoubleClicked();
    void rightClicked(const QPoint &globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void followDataset(int row);
    void rowChosen(const QModelIndex &current);
    void tellRefusal(const QString &reason);
    void tell(const QString &reason);

    DatasetTableModel *m_model;
    bool m_following = false;
    // A cell refused while the grid's page was being left, told once the
    // window has its page in front again.
    QString m_untold;
    // A box being shown moves the focus off the open cell, which offers it
    // again: one refusal is told once.
    bool m_telling = false;
    // StorePending under way (a refusal it tells holds it open).
    bool m_storing = false;
};

// The editor open in one of view's cells, wherever the view's current index
// has gone since it opened; null when no cell is being edited.
QWidget *OpenCellEditor(const QAbstractItemView *view);

// Takes what is typed into the cell of view still open in its editor, as
// leaving the cell would, and closes the editor.  False when the view's model
// (an EditableTableModel) refused the value, now or as the focus left the cell:
// the cell is then open as typed, with the focus, for the officer to correct,
// and whatever asked waits.  False too, touching nothing, while the model is
// telling a refusal: a close asked under that box waits for the answer.
bool TakeOpenCell(QAbstractItemView *view);

// Opens again, as typed, the cell view's model refused last, when its editor
// closed without it; true when a refused cell is open.
bool ReopenRefusedCell(QAbstractItemView *view);

// Closes the cell of view still open in its editor as a window's cancel
// leaves it: what the model takes goes into its row, as leaving the cell
// would; a text it refuses is dropped without a word, and a refusal waiting
// to open the cell again is forgotten, so that no cell holds the officer in.
// False, touching nothing, while the model is telling a refusal (the cell
// was being left when the close came): the close waits for the answer.
bool LeaveOpenCell(QAbstractItemView *view);

// From now on a cell view's model refuses is open again as typed once the
// refusal has been told, however its editor closed; a close asked of the
// view's window while a refusal is told waits for it (HoldClosesWhileTelling).
void KeepRefusedCellsOpen(QAbstractItemView *view);

// Brings the pages that hold widget to the front of their tab controls, as
// they were left: the tab controls' change handlers do not run.
void ShowPageOf(QWidget *widget);

// StorePending on every grid of window that edits in place, in the order they
// were made; false at the first refusal.
bool StorePendingRows(QWidget *window);

// The Thai text telling the officer why a row was not stored.
QString RefusalText(QWidget *window, const std::exception &error);
