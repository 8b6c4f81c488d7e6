#pragma once

#include "foundation/db/DatasetState.h"
#include "foundation/db/DbTypes.h"
#include "foundation/db/Field.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

namespace db {

class Connection;
class DataSource;
struct DatasetData;

// A row not stored, nor left, because a control bound to it holds a text its
// reader refuses: the refusal in the control's words, and the control, for
// the window to give back to the officer.
class EditRefusedError : public DbError
{
public:
    EditRefusedError(const QString &text, QObject *control);
    QObject *control() const { return m_control; }

private:
    QPointer<QObject> m_control;
};


// The rows of one query held in memory, with a current row, fields, editing that is
// written back to one table by its ID, calculated fields, events, client-side sort and
// filter, and notices to data sources.
//
// Writing back: post() sends INSERT / UPDATE / DELETE for the table named after FROM
// (or setUpdateTable), keyed on the column ID. An insert leaves ID to the table's
// trigger unless the row sets it, and takes the issued ID (and every stored column)
// back from the engine; an update sends only the columns that changed. A failed post
// leaves the database row as it was, keeps the dataset in Edit or Insert with the
// values typed, and rethrows DbError.
//
// Moving to another row, refresh, sort and locate post a pending change first, as a
// form would (or drop an insert nothing was typed into).
class Dataset
{
public:
    using Handler = std::function<void(Dataset &)>;
    using Filter = std::function<bool(const Dataset &)>;

    explicit Dataset(Connection *connection = nullptr);
    ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    void setConnection(Connection *connection);
    Connection *connection() const;

    // Setting the statement closes the dataset.
    void setSql(const QString &sql);
    QString sql() const;
    // Values for the statement's "?" parameters, used by the next open() or refresh().
    void setParams(const Params &params);
    const Params &params() const;
    // The table post() writes to; by default the one after the statement's FROM.
    void setUpdateTable(const QString &table);
    QString updateTable() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    void open();
    void close();
    bool isOpen() const;
    // Reads the rows again and returns to the row with the same ID (else the same position).
    void refresh();
    DatasetState state() const;
    bool isEditing() const;   // Edit or Insert

    // Navigation. eof() is true after next() on the last row, bof() after prior() on the
    // first or after first(); both are true on an empty dataset.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    // 1-based position of the current row; 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo);
    // Moves to the first row (in the current order) whose field equals the value;
    // false, and the current row kept, when there is none. Text compares exactly.
    bool locate(const QString &field, const Value &value);
    bool locate(const QStringList &fields, const Params &values);

    // Fields. A name the dataset lacks raises DbError(Usage).
    int fieldCount() const;
    QStringList fieldNames() const;
    Field &field(const QString &name);
    const Field &field(const QString &name) const;
    Field &field(int index);
    const Field &field(int index) const;
    Field *findField(const QString &name);
    // The fields with these indexes of the current row read as Field::asCurrency
    // reads them, into out[0..n): in one call, for routines that read many amounts
    // of every row (the pay calculation, registers).
    void currencies(std::span<const int> fields, Currency *out) const;
    // A struct of field handles made by T's constructor from this dataset the first
    // time it is asked for after the fields were made (open, refresh, a calculated
    // field declared), and kept until they are made again: a routine that reads many
    // fields of every row resolves their names once instead of at every row.
    template <typename T>
    const T &handles();
    template <typename T>
    const T &handles() const;
    // A calculated field, filled by onCalcFields; declared while the dataset is closed.
    // An amount shows the given decimals in asString().
    void addCalcField(const QString &name, FieldType type, int decimals = 2);
    void setDisplayFormat(const QString &field, const QString &pattern);
    QString displayFormat(const QString &field) const;

    // Values of any row (0-based, in the current order) without moving, for grids.
    // A calculated field is computed for that row when it has not been yet.
    Value valueAt(int row, int fieldIndex);
    QString displayTextAt(int row, int fieldIndex);

    // Editing. edit() on an empty dataset inserts, as forms expect.
    void edit();
    void insert();   // a new row before the current one
    void append();   // a new row at the end
    void post();
    // The controls' typing put into the row before it is stored or left: a
    // text a control's reader refuses is thrown as a ColumnValueError-like
    // Conversion error in that control's words, and the row stays in edit.
    void updateRecord();
    void cancel();
    void remove();
    bool isModified() const;
    // Posts a pending change (or drops an empty insert).
    void checkBrowseMode();

    // Client-side order: "PID asc, ST_DATE asc", "DCODE;SCODE", "ID desc". Stable; empty
    // cells first. The current row stays current.
    void setSortedFields(const QString &fields);
    QString sortedFields() const;
    void setIndexFieldNames(const QString &fields) { setSortedFields(fields); }
    // Rows for which the predicate is false are hidden until the filter is cleared.
    // A posted row stays visible until the next open or refresh.
    void setFilter(Filter filter);
    void clearFilter();
    bool isFiltered() const;

    // Nested: while disabled no data source hears of changes; enabling the last level
    // sends one notice that everything changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // Events. An exception from a before-event stops the operation.
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, onNewRecord, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete;
    Handler beforeScroll, afterScroll, beforeRefresh, afterRefresh;
    Handler onCalcFields;

private:
    friend class Field;
    friend class DataSource;

    void requireOpen() const;
    void *findHandles(const std::type_info &type) const;
    void *keepHandles(const std::type_info &type, std::shared_ptr<void> handles) const;
    void rebuildView(int keepRow);
    void sortView();
    std::vector<std::pair<int, bool>> sortKeysOf(const QString &fields);
    void moveTo(int pos, bool notify);
    void moveToEnd(bool last);
    void calculateActive();
    void rememberCalc(int rowIndex, const std::vector<Value> &calc);
    void notifyData(const QString &field);
    void notifyState();
    void setState(DatasetState state);
    void beginEditing(DatasetState state, int insertAt);
    void startNewRow(bool atEnd);
    void fetch(int expectedRows);
    bool refreshChangedRows();
    int viewPosOfId(std::int64_t id) const;

    std::unique_ptr<DatasetData> d;
};

template <typename T>
const T &Dataset::handles()
{
    if (void *kept = findHandles(typeid(T)))
        return *static_cast<const T *>(kept);
    return *static_cast<const T *>(keepHandles(typeid(T), std::make_shared<T>(*this)));
}

template <typename T>
const T &Dataset::handles() const
{
    if (void *kept = findHandles(typeid(T)))
        return *static_cast<const T *>(kept);
    return *static_cast<const T *>(keepHandles(typeid(T), std::make_shared<T>(*this)));
}

} // namespace db
