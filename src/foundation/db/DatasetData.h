#pragma once

// A dataset's state, shared by Dataset and Field.

#include "foundation/db/Connection.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/RowStore.h"

#include <QHash>

#include <memory>
#include <vector>

namespace db {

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
    int idCol = -1;
    std::vector<std::unique_ptr<Field>> fields;   // one per column, same order
    QHash<QString, int> byName;                   // upper-case name to index
    QHash<QString, QString> formats;              // upper-case name to display format

    std::vector<detail::Row> rows;   // in the order the engine sent them
    std::vector<int> view;           // rows shown, after filter and sort
    int pos = -1;                    // index into view
    bool bof = true;
    bool eof = true;
    detail::Row *active = nullptr;   // the row fields read and write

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
};

} // namespace db
