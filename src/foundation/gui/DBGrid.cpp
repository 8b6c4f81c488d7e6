#include "foundation/gui/DBGrid.h"

#include "foundation/gui/DeclaredCellDelegate.h"

#include "foundation/ColumnCatalogue.h"
#include "foundation/reading/ColumnKinds.h"
#include "foundation/StrUtil.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/CloseWhileTelling.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/SaveFault.h"
#include "foundation/workbook/SheetAmount.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

#include <optional>

#include <utility>

// ---------------------------------------------------------------- DatasetTableModel

DatasetTableModel::DatasetTableModel(QObject *parent)
    : EditableTableModel(parent)
{
}

db::Dataset *DatasetTableModel::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

void DatasetTableModel::setDataSource(db::DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::dataChange, this, &DatasetTableModel::sourceChanged);
        connect(source, &QObject::destroyed, this, [this] { rebuild(); });
    }
    rebuild();
}

void DatasetTableModel::setColumns(const std::vector<Column> &columns)
{
    m_columns = columns;
    rebuild();
}

int DatasetTableModel::currentGridRow() const
{
    const db::Dataset *ds = dataset();
    if (!ds || !ds->isOpen())
        return -1;
    return ds->recNo() - 1;
}

int DatasetTableModel::insertRow() const
{
    const db::Dataset *ds = dataset();
    return ds && ds->isOpen() && ds->state() == db::DatasetState::Insert ? ds->recNo() - 1 : -1;
}

int DatasetTableModel::datasetRow(int gridRow) const
{
    return m_insertRow >= 0 && gridRow > m_insertRow ? gridRow - 1 : gridRow;
}

void DatasetTableModel::rebuild()
{
    beginResetModel();
    db::Dataset *ds = dataset();
    m_open = ds && ds->isOpen();
    m_insertRow = insertRow();
    m_rows = m_open ? ds->recordCount() + (m_insertRow >= 0 ? 1 : 0) : 0;
    m_fieldIndex.clear();
    for (const Column &c : m_columns) {
        const db::Field *f = m_open ? ds->findField(c.field) : nullptr;
        m_fieldIndex.push_back(f ? f->index() : -1);
    }
    endResetModel();
    emit currentRowChanged(currentGridRow());
}

void DatasetTableModel::sourceChanged(const QString &field)
{
    db::Dataset *ds = dataset();
    const bool open = ds && ds->isOpen();
    if (!field.isEmpty()) {
        // One field of the current row changed, and with it its calculated fields.
        const int row = currentGridRow();
        if (row >= 0 && row < m_rows && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    const int inserting = insertRow();
    bool same = open == m_open && inserting == m_insertRow
                && (!open || ds->recordCount() + (inserting >= 0 ? 1 : 0) == m_rows);
    for (std::size_t i = 0; same && open && i < m_columns.size(); ++i) {
        const db::Field *f = ds->findField(m_columns[i].field);
        same = (f ? f->index() : -1) == m_fieldIndex[i];
    }
    if (!same) {
        rebuild();
        return;
    }
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    emit currentRowChanged(currentGridRow());
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    const Column &c = m_columns[static_cast<std::size_t>(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    db::Dataset *ds = dataset();
    const int fieldIndex = m_fieldIndex[static_cast<std::size_t>(index.column())];
    if (!ds || !ds->isOpen() || fieldIndex < 0)
        return {};
    try {
        if (index.row() == m_insertRow && m_insertRow == insertRow()) {
            const db::Field &f = ds->field(fieldIndex);
            return role == Qt::EditRole ? f.asString() : f.displayText();
        }
        // A dataset changed while its controls were disabled may hold fewer rows than
        // the grid still shows; those cells stay empty until the notice comes.
        const int row = datasetRow(index.row());
        if (row >= ds->recordCount())
            return {};
        if (role == Qt::EditRole)
            return db::valueToString(ds->valueAt(row, fieldIndex), ds->field(fieldIndex).scale());
        return ds->displayTextAt(row, fieldIndex);
    } catch (const std::exception &) {
        return {};
    }
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!m_editable || !index.isValid() || index.column() >= columnCount())
        return flags;
    const db::Dataset *ds = dataset();
    const int fieldIndex = m_fieldIndex[static_cast<std::size_t>(index.column())];
    if (ds && ds->isOpen() && fieldIndex >= 0 && ds->field(fieldIndex).isWritable() && !ds->isReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        return writeCell(index, value.toString());
    } catch (const std::exception &error) {
        // Thrown through the view's commit, it would leave the view taking no
        // later cell: the refusal is told instead.
        refuse(index, value.toString(), describeError ? describeError(error) : RefusalText(nullptr, error));
        return false;
    }
}

QString DatasetTableModel::cellRefusal(const QModelIndex &index, const db::Field &field, const QString &text,
                                       std::optional<Currency> &amount) const
{
    if (field.type() == db::FieldType::Text || TrimBlanks(text).isEmpty())
        return {};
    std::optional<db::ColumnInfo> column = m_source ? CatalogueColumn(*m_source, field.name()) : std::nullopt;
    if (!column) {
        // A table the catalogue does not describe: the field's own kind.
        column = db::ColumnInfo{};
        column->typeName = field.type() == db::FieldType::Currency  ? QStringLiteral("NUMERIC")
                           : field.type() == db::FieldType::Integer ? QStringLiteral("BIGINT")
                                                                    : QStringLiteral("DOUBLE PRECISION");
        column->scale = field.scale();
    }
    amount = ColumnAmount(text, *column);
    if (amount)
        return {};
    return RefusedValueText(m_columns[static_cast<std::size_t>(index.column())].title, index.row() + 1,
                            NumberProblem(*column));
}

BoxDeclaration DatasetTableModel::cellDeclaration(const QModelIndex &cell) const
{
    const db::Dataset *ds = dataset();
    if (!ds || !ds->isOpen() || !cell.isValid() || cell.column() >= columnCount())
        return {};
    const Column &c = m_columns[static_cast<std::size_t>(cell.column())];
    const int fieldIndex = m_fieldIndex[static_cast<std::size_t>(cell.column())];
    if (fieldIndex < 0)
        return {};
    if (std::optional<BoxDeclaration> kind = StoredColumnKind(ds->updateTable(), c.field)) {
        kind->caption = c.title;
        return *kind;
    }
    const db::Field &f = ds->field(fieldIndex);
    if (f.type() == db::FieldType::Text)
        return {BoxKind::Text, {}, c.title};
    AmountRule rule;
    rule.blankAllowed = true;
    rule.whole = f.type() == db::FieldType::Integer;
    rule.kind = rule.whole ? AmountKind::Count : AmountKind::Amount;
    return {BoxKind::Amount, AmountBoxRule(rule), c.title};
}

bool DatasetTableModel::writeCell(const QModelIndex &index, const QString &typed)
{
    db::Dataset *ds = dataset();
    const int fieldIndex = m_fieldIndex[static_cast<std::size_t>(index.column())];
    // A code or a year its column holds is written as read (Arabic digits,
    // dashes as its rule keeps them), or refused naming the cell.
    QString text = typed;
    if (const BoxDeclaration kind = cellDeclaration(index);
        ds->field(fieldIndex).type() == db::FieldType::Text && kind.kind != BoxKind::Text) {
        const TypedValue read = ReadTypedText(kind.kind, kind.rule, typed);
        if (!read.taken()) {
            refuse(index, typed, RefusedValueText(kind.caption, index.row() + 1, read.problem));
            return false;
        }
        text = read.text;
    }
    std::optional<Currency> amount;
    const QString refusal = cellRefusal(index, ds->field(fieldIndex), text, amount);
    if (!refusal.isEmpty()) {
        refuse(index, typed, refusal);
        return false;
    }
    if (index.row() != m_insertRow) {
        const int row = datasetRow(index.row());
        if (row >= ds->recordCount())
            return false;
        if (ds->recNo() != row + 1)
            ds->setRecNo(row + 1);
    }
    if (!ds->isEditing())
        ds->edit();
    db::Field &f = ds->field(fieldIndex);
    if (f.type() == db::FieldType::Text) {
        f.setString(text);
        return true;
    }
    // Nothing typed leaves the number empty; else the amount cellRefusal
    // read, held to the column's decimals.
    if (!amount) {
        f.setNull();
        return true;
    }
    if (f.type() == db::FieldType::Integer)
        f.setInteger(amount->wholeBaht());
    else if (f.type() == db::FieldType::Currency)
        f.setCurrency(*amount);
    else
        f.setString(QString::fromStdString(amount->toString()));
    return true;
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const Column &c = m_columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return c.title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

// ---------------------------------------------------------------- TDBGrid

TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DatasetTableModel(this))
{
    setModel(m_model);
    setItemDelegate(new DeclaredCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    connect(m_model, &DatasetTableModel::currentRowChanged, this, &TDBGrid::followDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { rowChosen(current); });
    connect(m_model, &DatasetTableModel::refused, this, &TDBGrid::tellRefusal);
    KeepRefusedCellsOpen(this);
    m_model->describeError = [this](const std::exception &error) { return RefusalText(window(), error); };
}

void TDBGrid::SetEditable(bool editable)
{
    m_model->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void TDBGrid::tellRefusal(const QString &reason)
{
    // A cell taken as its page was being left (the focus moving off takes
    // it): told once the window has brought the page back.
    if (!isVisible()) {
        m_untold = reason;
        return;
    }
    tell(reason);
}

void TDBGrid::tell(const QString &reason)
{
    if (m_telling)
        return;
    const QScopedValueRollback telling(m_telling, true);
    ErrorBox(window(), reason);
}

bool TDBGrid::StorePending()
{
    // Asked again while the first is telling why it could not store (a close
    // asked while its box is up): the first goes on once the officer answers.
    if (m_storing)
        return false;
    const QScopedValueRollback storing(m_storing, true);
    try {
        const bool taken = m_untold.isEmpty() && TakeOpenCell(this);
        if (!m_untold.isEmpty()) {
            // Refused as its page was being left: told with the page in front,
            // the cell open again as typed.
            ShowPageOf(this);
            tell(std::exchange(m_untold, QString()));
            if (!ReopenRefusedCell(this))
                if (QWidget *editor = OpenCellEditor(this))
                    editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // A refused cell was told as it was taken and is open as typed.
        if (!taken)
            return false;
        db::Dataset *ds = m_model->dataset();
        if (!ds || !ds->isOpen() || !ds->isEditing())
            return true;
        ds->checkBrowseMode();
        ds->refresh();
    } catch (const std::exception &error) {
        SaveFault fault = DescribeSaveFault(window(), error);
        if (fault.text.isEmpty())
            fault.text = RefusalText(window(), error);
        if (!fault.box)
            fault.box = this;
        ShowPageOf(this);
        ShowSaveFault(window(), fault);
        return false;
    }
    return true;
}

QWidget *OpenCellEditor(const QAbstractItemView *view)
{
    if (QWidget *editor = view->indexWidget(view->currentIndex()))
        return editor;
    // The view's current index has moved off the cell (a row selected from
    // the data makes its first cell current): an editor is a child of the
    // viewport over its own cell, and these views put no other widget there.
    QList<QWidget *> laidElsewhere;
    for (QWidget *child : view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const QModelIndex cell = view->indexAt(child->geometry().center());
        if (cell.isValid() && view->indexWidget(cell) == child)
            return child;
        laidElsewhere << child;
    }
    if (laidElsewhere.isEmpty())
        return nullptr;
    // An editor not laid over its cell (a view that has not been shown): the
    // cells are looked through.
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            if (QWidget *editor = view->indexWidget(model->index(row, column, view->rootIndex()));
                editor && laidElsewhere.contains(editor))
                return editor;
    return nullptr;
}

bool ReopenRefusedCell(QAbstractItemView *view)
{
    auto *model = qobject_cast<EditableTableModel *>(view->model());
    const EditableTableModel::Refusal refusal = model ? model->takeRefusal() : EditableTableModel::Refusal{};
    if (!refusal.cell.isValid())
        return false;
    QWidget *editor = OpenCellEditor(view);
    if (!editor) {
        view->edit(refusal.cell);
        editor = view->indexWidget(refusal.cell);
        if (!editor)
            return false;
        const QMetaProperty typed = editor->metaObject()->userProperty();
        if (typed.isValid())
            typed.write(editor, refusal.typed);
    }
    if (editor->isVisible())
        editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool LeaveOpenCell(QAbstractItemView *view)
{
    auto *model = qobject_cast<EditableTableModel *>(view->model());
    // Under a refusal being told the commit is still under way below it.
    if (model && model->telling())
        return false;
    QWidget *editor = OpenCellEditor(view);
    if (editor) {
        if (model)
            model->setQuiet(true);
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        if (model)
            model->setQuiet(false);
    }
    if (model)
        model->takeRefusal();
    if (editor)
        QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return true;
}

void KeepRefusedCellsOpen(QAbstractItemView *view)
{
    auto *model = qobject_cast<EditableTableModel *>(view->model());
    if (!model)
        return;
    HoldClosesWhileTelling();
    // Queued: the refusal is told first, and the view closes the editor of a
    // commit that came from Enter or the focus moving off only after it.
    QObject::connect(
        model, &EditableTableModel::refused, view, [view] { ReopenRefusedCell(view); }, Qt::QueuedConnection);
}

bool TakeOpenCell(QAbstractItemView *view)
{
    auto *model = qobject_cast<EditableTableModel *>(view->model());
    // Asked again while a refusal is being told (a close while the box is up,
    // as a desktop ending its session asks): the view skips a commit of the
    // editor it is committing, so taking the cell now would close the editor
    // from under that commit and report it taken.  Whatever asked waits for
    // the officer's answer.
    if (model && model->telling())
        return false;
    QWidget *editor = OpenCellEditor(view);
    // A cell refused as the focus left it is opened again as typed, and
    // whatever asked waits for it.
    if (!editor)
        return !ReopenRefusedCell(view);
    bool refused = false;
    QMetaObject::Connection watch;
    if (model)
        watch = QObject::connect(model, &EditableTableModel::refused, view, [&refused] { refused = true; });
    // The view's own slots, as its delegate calls them when the editor loses
    // the focus.
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    QObject::disconnect(watch);
    if (refused) {
        ReopenRefusedCell(view);
        return false;
    }
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    return true;
}

void ShowPageOf(QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (page != widget && !page->isAncestorOf(widget))
                continue;
            if (tabs->currentIndex() != i) {
                const QSignalBlocker quiet(tabs);
                tabs->setCurrentIndex(i);
            }
            break;
        }
    }
}

bool StorePendingRows(QWidget *window)
{
    for (TDBGrid *grid : window->findChildren<TDBGrid *>()) {
        if (grid->Model()->editable() && !grid->StorePending())
            return false;
    }
    return true;
}

QString RefusalText(QWidget *window, const std::exception &error)
{
    const SaveFault fault = DescribeSaveFault(window, error);
    if (!fault.text.isEmpty())
        return fault.text;
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return dbError->userText();
    return PaymoraApplication::errorText(error);
}

void TDBGrid::SetDataSource(db::DataSource *source)
{
    m_model->setDataSource(source);
}

db::DataSource *TDBGrid::DataSource() const
{
    return m_model->dataSource();
}

void TDBGrid::SetColumns(const std::vector<DatasetTableModel::Column> &columns)
{
    m_model->setColumns(columns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(static_cast<int>(i), columns[i].width);
}

void TDBGrid::followDataset(int row)
{
    m_following = true;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        const QModelIndex current = currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        if (!current.isValid() || current.row() != row)
            setCurrentIndex(m_model->index(row, column));
        selectRow(row);
        // Selecting the row makes its first cell current: the cell the officer
        // chose stays current, so that typing or F2 edits the cell clicked.
        const QModelIndex chosen = m_model->index(row, column);
        if (currentIndex() != chosen)
            selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::NoUpdate);
        scrollTo(chosen);
    }
    m_following = false;
}

void TDBGrid::rowChosen(const QModelIndex &current)
{
    db::Dataset *ds = m_model->dataset();
    if (m_following || !current.isValid() || !ds || !ds->isOpen())
        return;
    if (ds->recNo() == current.row() + 1)
        return;
    // Whatever the move comes to, the row highlighted is the row shown: the
    // view selects the row clicked after it has told the move.
    // Only a highlight gone astray is put back: following the row moves the
    // current cell, which would close an editor opened meanwhile.
    QPointer<TDBGrid> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_model->dataset() || !self->m_model->dataset()->isOpen())
            return;
        const int row = self->m_model->currentGridRow();
        const QModelIndexList selected = self->selectionModel()->selectedRows();
        if (self->currentIndex().row() != row || selected.size() != 1 || selected.front().row() != row)
            self->followDataset(row);
    });
    try {
        if (m_model->insertingRow() >= 0) {
            // Leaving a row being inserted stores it; the rows below it move
            // once it takes its place in the order, so the row clicked is
            // found again by its key.
            std::optional<db::Value> clicked;
            if (const db::Field *key = ds->findField(QStringLiteral("ID")); key && current.row() != m_model->insertingRow()) {
                const int row = m_model->datasetRow(current.row());
                if (row >= 0 && row < ds->recordCount())
                    clicked = ds->valueAt(row, key->index());
            }
            ds->checkBrowseMode();
            if (clicked)
                ds->locate(QStringLiteral("ID"), *clicked);
        } else {
            ds->setRecNo(current.row() + 1);
        }
    } catch (...) {
        // The move was refused (a pending edit could not be stored): the grid
        // goes back to the row the dataset stayed on (above), and the error is
        // reported.
        throw;
    }
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

void TDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightClicked(event->globalPosition().toPoint());
}
