#pragma once

// A dataset's state, shared by Dataset and Field.

#include "foundation/TextHash.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/RowStore.h"

#include <QHash>

#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {

namespace detail {
using FieldNames = PlainTextMap<int>;
} // namespace detail

struct DatasetData
{
    Connection *conn = nullptr;
    QString sql;
    Params params;
    QString explicitUpdateTable;
    QString writeTable;   // resolved at open
    bool readOnly = false;
    DatasetState state = DatasetState::Inactive;

    std::vector<detail::ColumnDef> calcDecl;      // declared calculated fields
    std::vector<detail::ColumnDef> cols;          // stored columns, then calculated
    int storedCount = 0;
    std::vector<std::uint8_t> amountCols;         // by stored column: 1 for an amount
    int idCol = -1;
    std::vector<std::unique_ptr<Field>> fields;   // one per column, same order
    detail::FieldNames byName;                    // upper-case name to index
    QHash<QString, QString> formats;              // upper-case name to display format
    // Structs of field handles asked for since the fields were last made.
    std::vector<std::pair<const std::type_info *, std::shared_ptr<void>>> handles;

    detail::RowStore rows;   // in the order the engine sent them
    // Each stored row's record version as read, -1 for a row written here since;
    // kept only while `versionsKept`, for the attachment `versionsOf`.
    std::vector<std::int64_t> versions;
    bool versionsKept = false;
    std::uint64_t versionsOf = 0;
    std::vector<int> view;   // rows shown, after filter and sort
    int pos = -1;            // index into view
    bool bof = true;
    bool eof = true;
    detail::Row *active = nullptr;   // the row fields read and write

    // The row at pos opened out (currentRow is its index in rows, -1 for none), and
    // rows opened out for other readers, so that none of them disturbs another.
    detail::Row current;
    int currentRow = -1;
    detail::Row probe;   // a row calculated or filtered away from pos
    detail::Row scan;    // key columns read while sorting, locating and finding IDs
    detail::Row grid;    // the row a grid reads through valueAt
    int gridRow = -1;
    // Calculated values a grid has asked for, by rows index.
    std::unordered_map<int, std::vector<Value>> calcCache;

    detail::Row edit;                // the row being edited or inserted
    std::vector<char> changed;       // stored columns set while editing
    bool modified = false;
    int editRow = -1;                // rows index of the row in Edit
    int insertAt = 0;                // view position of the row in Insert

    QString sortText;
    std::vector<std::pair<int, bool>> sortKeys;   // column, descending
    Dataset::Filter filter;

    int disabled = 0;
    bool pendingState = false;
    std::vector<DataSource *> sources;

    int nCalc() const { return static_cast<int>(cols.size()) - storedCount; }
    void forgetVersions()
    {
        versions.clear();
        versionsKept = false;
    }
    // No row shown or opened out any more (the stored rows stay).
    void forgetView()
    {
        view.clear();
        active = nullptr;
        rowsChanged();
        calcCache.clear();
        pos = -1;
    }
    // Every row dropped.
    void dropRows()
    {
        rows.clear();
        forgetVersions();
        forgetView();
    }
    // The stored rows changed: rows opened out before may be out of date.
    void rowsChanged()
    {
        currentRow = -1;
        gridRow = -1;
    }
};

} // namespace db
