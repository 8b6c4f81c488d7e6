/*
 * Keeps a query's rows in memory and lets callers walk, sort, filter and edit them, writing each
 * row back by its ID. open() fetches into d->rows; d->view then lists the row indexes that pass
 * the filter, in sort order, and d->pos is a place in that list. Fields read through d->active,
 * which points at the current row, the edit buffer or a row being calculated. Moving, sorting,
 * filtering and refreshing first call checkBrowseMode(), which posts or cancels an edit under way.
 * notifyState() and notifyData() then tell the registered sources.
 */
#include "foundation/db/Dataset.h"

#include "foundation/db/DataSource.h"
#include "foundation/db/DatasetData.h"
#include "foundation/db/FbStatus.h"
#include "foundation/db/RowCompare.h"
#include "foundation/db/RowVersions.h"
#include "foundation/db/Statement.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/MoneyText.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>

namespace db {

using detail::ColumnDef;
using detail::Row;
using detail::SortCell;
using detail::Wanted;

namespace {

// The table after the first FROM: unquoted names in upper case, quoted as written.
QString tableAfterFrom(const QString &sql)
{
    static const QRegularExpression from(
        QStringLiteral("\\bfrom\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql);
    if (!m.hasMatch())
        return {};
    // The quotes stay on: normalName() needs them to tell a name kept as written from one to put
    // in upper case.
    return m.captured(1);
}

// Gives a name the form in which it is compared with a column's relation: orders becomes ORDERS,
// while "Orders" loses its quotes and keeps its case.
QString normalName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t.toUpper();
}

// Doubles inner quotes, so A"B becomes "A""B" and stays one identifier. The name must already be
// in its normal form, because a quoted identifier is matched with its case.
QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Copies result column i into cell c. The two numbers differ in post(), whose returning list holds
// only the writable columns.
void loadCell(Row &row, const ColumnDef &col, int c, const Statement &s, int i)
{
    if (s.isNull(i)) {
        row.setNull(c);
        return;
    }
    // An amount is kept as its raw integer, which currencies() hands to Currency::fromRaw as it
    // stands.
    switch (col.type) {
    case FieldType::Integer:
    case FieldType::Currency:
        row.setInteger(c, s.integerValue(i));
        break;
    case FieldType::Float:
        row.setReal(c, s.floatValue(i));
        break;
    case FieldType::Text:
        row.setTextCopy(c, s.textValue(i));
        break;
    }
}

// Restores the row the fields read (and the state) when a callback ends, even by an exception.
struct ActiveGuard
{
    DatasetData &d;
    Row *active;
    DatasetState state;
    explicit ActiveGuard(DatasetData &data)
        : d(data)
        , active(data.active)
        , state(data.state)
    {
    }
    // Only the pointer and the state go back; calculated values written in the meantime stay in
    // their row.
    ~ActiveGuard()
    {
        d.active = active;
        d.state = state;
    }
};

// An exception from a handler passes through, so a "before" handler can stop the action that would
// follow it.
void fire(const Dataset::Handler &h, Dataset &ds)
{
    if (h)
        h(ds);
}

} // namespace

Dataset::Dataset(Connection *connection)
    : d(std::make_unique<DatasetData>())
{
    d->conn = connection;
}

Dataset::~Dataset()
{
    // Sources may outlive the dataset. With a null m_dataset their destructors no longer reach for
    // the list that goes away with d.
    for (DataSource *s : d->sources)
        s->m_dataset = nullptr;
}

void Dataset::setConnection(Connection *connection)
{
    // Closing first keeps rows read through one connection from being written back through
    // another.
    close();
    d->conn = connection;
}

Connection *Dataset::connection() const { return d->conn; }

void Dataset::setSql(const QString &sql)
{
    close();
    d->sql = sql;
}

QString Dataset::sql() const { return d->sql; }
// Takes effect at the next open() or refresh(); rows already held stay as they were read.
void Dataset::setParams(const Params &params) { d->params = params; }
const Params &Dataset::params() const { return d->params; }
void Dataset::setUpdateTable(const QString &table) { d->explicitUpdateTable = table; }

// A table set explicitly wins over the one found in the SQL, and both pass through normalName().
QString Dataset::updateTable() const
{
    return normalName(d->explicitUpdateTable.isEmpty() ? tableAfterFrom(d->sql) : d->explicitUpdateTable);
}

void Dataset::setReadOnly(bool readOnly) { d->readOnly = readOnly; }
bool Dataset::isReadOnly() const { return d->readOnly; }
bool Dataset::isOpen() const { return d->state != DatasetState::Inactive; }
DatasetState Dataset::state() const { return d->state; }

bool Dataset::isEditing() const
{
    return d->state == DatasetState::Edit || d->state == DatasetState::Insert;
}

void Dataset::requireOpen() const
{
    if (d->state == DatasetState::Inactive)
        detail::usage(QStringLiteral("The dataset is not open: ") + d->sql);
}

// ---------------------------------------------------------------- open and fetch

void Dataset::fetch(int expectedRows)
{
    // Columns and rows are built in locals and moved into d only after the reading has succeeded,
    // so a failing statement leaves the old columns and fields in place.
    if (!d->conn)
        detail::usage(QStringLiteral("The dataset has no connection"));
    // A dataset that is edited and read again notes each row's record version,
    // so that reading it again can leave the rows that did not change; read in a
    // batch's transaction, a version could still change before its commit.
    const std::optional<detail::SingleTableSelect> plain =
        !d->readOnly && !d->conn->inTransaction() ? detail::singleTableSelect(d->sql) : std::nullopt;
    std::optional<Statement> versioned;
    if (plain) {
        try {
            versioned.emplace(*d->conn, detail::versionedSelect(*plain));
        } catch (const DbError &) {
            // A view, say, has no record versions: read as written.
        }
    }
    Statement s = versioned ? std::move(*versioned) : Statement(*d->conn, d->sql);
    // Runs outside the try above: a fault in running the query goes to the caller and does not
    // lead to a second attempt.
    s.execute(d->params);
    const bool withVersions = versioned.has_value();

    d->writeTable = updateTable();
    // The versioned select has the record version as one extra last column, which must not become
    // a field: 6 result columns then give n = 5.
    const int n = s.columnCount() - (withVersions ? 1 : 0);
    std::vector<ColumnDef> cols;
    cols.reserve(static_cast<std::size_t>(n) + d->calcDecl.size());
    for (int i = 0; i < n; ++i) {
        const ResultColumn &rc = s.column(i);
        ColumnDef c;
        c.name = rc.name;
        c.type = rc.type;
        c.scale = rc.scale;
        // Only a column taken straight from the write table gets a source name. For a joined or
        // computed column it stays empty, and post() neither sends nor reads back such a column.
        if (!rc.sourceName.isEmpty() && rc.relation == d->writeTable)
            c.sourceName = rc.sourceName;
        cols.push_back(std::move(c));
    }
    // Calculated fields follow the stored ones, so index n is the first of them and its value is
    // calc[0]. Only stored names are compared here, since addCalcField() has already refused a
    // name declared twice.
    for (const ColumnDef &c : d->calcDecl) {
        if (std::any_of(cols.begin(), cols.begin() + n, [&](const ColumnDef &k) {
                return k.name.compare(c.name, Qt::CaseInsensitive) == 0;
            }))
            detail::usage(QStringLiteral("The calculated field %1 has the name of a column").arg(c.name));
        cols.push_back(c);
    }

    detail::RowStore rows;
    rows.setColumns(cols, n);
    rows.clear(expectedRows);
    std::vector<std::int64_t> versions;
    if (withVersions)
        versions.reserve(static_cast<std::size_t>(std::max(expectedRows, 0)));
    detail::fetchRows(s, rows, withVersions ? &versions : nullptr);

    // Handles point at fields, some of which are about to go.
    d->handles.clear();

    // Fields keep their identity by name across opens.
    QHash<QString, Field *> old;
    // A field whose name is missing from the new columns stays behind in keep and is destroyed
    // when this method returns, so a pointer to it must not be used after the open.
    std::vector<std::unique_ptr<Field>> keep = std::move(d->fields);
    for (auto &f : keep)
        old.insert(f->name().toUpper(), f.get());
    std::vector<std::unique_ptr<Field>> fields;
    detail::FieldNames byName;
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        const QString key = cols[i].name.toUpper();
        std::unique_ptr<Field> f;
        // take() removes the entry, so of two columns with one name the first gets the old field
        // and the second a new one.
        if (Field *prev = old.take(key)) {
            auto it = std::find_if(keep.begin(), keep.end(), [&](const auto &p) { return p.get() == prev; });
            f = std::move(*it);
        } else {
            f.reset(new Field(this, cols[i].name));
        }
        f->m_name = cols[i].name;
        f->m_type = cols[i].type;
        f->m_scale = cols[i].scale;
        f->m_index = i;
        f->m_calculated = cols[i].calculated;
        f->m_stored = !cols[i].calculated;
        byName.emplace(key, i); // the first column of a name keeps it
        fields.push_back(std::move(f));
    }

    d->cols = std::move(cols);
    d->storedCount = n;
    // Marks the stored amounts, so that currencies() can read their cells without going through a
    // Field.
    d->amountCols.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        d->amountCols[static_cast<std::size_t>(i)] = d->cols[static_cast<std::size_t>(i)].type == FieldType::Currency;
    d->fields = std::move(fields);
    d->byName = std::move(byName);
    d->idCol = -1;
    // The first column that comes from the write table's ID becomes the row key. An ID of a joined
    // table has no source name and cannot be mistaken for it. Without a key idCol stays -1, and
    // post() refuses to write.
    for (int i = 0; i < n; ++i)
        if (d->cols[i].sourceName == QLatin1String("ID")) {
            d->idCol = i;
            break;
        }
    d->rows = std::move(rows);
    d->versions = std::move(versions);
    // Without an ID to match rows by, refreshChangedRows() cannot use the versions, so they are
    // dropped.
    d->versionsKept = withVersions && d->idCol >= 0;
    if (!d->versionsKept)
        d->forgetVersions();
    // If the connection later reports another attachment, refreshChangedRows() declines and the
    // rows are read whole.
    d->versionsOf = d->conn->attachment();
    d->active = nullptr;
    d->rowsChanged();
    d->calcCache.clear();
    for (Row *r : {&d->current, &d->probe, &d->scan, &d->grid})
        r->reset(n);
}

// Reads again only the rows whose record version changed since they were read
// (RowVersions.h); false, with nothing changed, when it cannot tell or would not save.
bool Dataset::refreshChangedRows()
{
    // versions[i] belongs to row i, so the two lists must be equally long; post() and remove()
    // keep them in step.
    if (!d->versionsKept || d->readOnly || d->versionsOf != d->conn->attachment() || d->conn->inTransaction()
        || d->idCol < 0 || d->versions.size() != static_cast<std::size_t>(d->rows.size()) || d->rows.size() == 0)
        return false;
    const std::optional<detail::SingleTableSelect> plain = detail::singleTableSelect(d->sql);
    if (!plain)
        return false;
    const detail::HeldRows held{d->cols, d->storedCount, d->idCol, d->rows, d->versions};
    std::optional<detail::ReadAgain> again;
    try {
        again = detail::readChangedRows(*d->conn, *plain, d->params, held);
    } catch (const DbError &) {
        return false;   // read whole, which tells the fault as a whole read tells it
    }
    if (!again)
        return false;
    // Nothing in d has changed up to here, so after any earlier return refresh() can still read
    // everything anew.
    d->rows = std::move(again->rows);
    d->versions = std::move(again->versions);
    d->forgetView();
    // The scratch rows were filled from the replaced store, so they are emptied; refresh() then
    // rebuilds the view and moves to a row.
    for (Row *r : {&d->current, &d->probe, &d->scan, &d->grid})
        r->reset(d->storedCount);
    return true;
}

void Dataset::open()
{
    // Opening an open dataset does not read again; refresh() does that.
    if (isOpen())
        return;
    fire(beforeOpen, *this);
    fetch(0);
    d->state = DatasetState::Browse;
    // A sort text set while closed meets the columns for the first time here. If it or the filter
    // fails, the rows go and the state returns to Inactive. The sources have not been told of the
    // opening yet, so there is nothing to take back.
    try {
        d->sortKeys = sortKeysOf(d->sortText);
        rebuildView(-1);
    } catch (...) {
        d->rows.clear();
        d->forgetVersions();
        d->view.clear();
        d->state = DatasetState::Inactive;
        throw;
    }
    // The dataset starts at bof, and eof is set at once for an empty view, so a loop that runs
    // until eof() skips it.
    d->bof = true;
    d->eof = d->view.empty();
    // Moves without a notice: the sources hear once, below, when position, flags and state all
    // agree.
    if (!d->view.empty())
        moveTo(0, false);
    notifyState();
    notifyData({});
    fire(afterOpen, *this);
    fire(afterScroll, *this);
}

// Does not go through checkBrowseMode(): an edit under way is neither posted nor passed to the
// cancel handlers. A caller that wants it stored posts first.
void Dataset::close()
{
    if (!isOpen())
        return;
    fire(beforeClose, *this);
    d->dropRows();
    d->bof = d->eof = true;
    d->modified = false;
    d->state = DatasetState::Inactive;
    notifyState();
    notifyData({});
    fire(afterClose, *this);
}

// Keeps the place by the current row's ID if that row is still in the view, otherwise by position,
// held within the new length: from position 9 with 5 rows left it goes to position 4.
void Dataset::refresh()
{
    requireOpen();
    checkBrowseMode();
    fire(beforeRefresh, *this);
    const int oldPos = d->pos;
    std::optional<std::int64_t> id;
    // Must be read now, while d->active still points at the old row.
    if (d->idCol >= 0 && d->active && !d->active->isNull(d->idCol))
        id = d->active->integer(d->idCol);
    if (!refreshChangedRows()) {
        // The rows known now tell how many to expect; the old ones go first, so that
        // the two never take memory together.
        const int expected = d->rows.size();
        d->dropRows();
        try {
            fetch(expected);
        } catch (...) {
            // The old rows are already gone, so a failed read leaves a closed dataset, and the
            // sources are told before the exception goes on.
            d->state = DatasetState::Inactive;
            notifyState();
            notifyData({});
            throw;
        }
    }
    // Worked out from the text again, because a whole read may have put the columns in another
    // order.
    d->sortKeys = sortKeysOf(d->sortText);
    rebuildView(-1);
    d->bof = d->eof = d->view.empty();
    if (!d->view.empty()) {
        int pos = id ? viewPosOfId(*id) : -1;
        if (pos < 0)
            pos = std::clamp(oldPos, 0, static_cast<int>(d->view.size()) - 1);
        moveTo(pos, false);
    }
    notifyData({});
    fire(afterRefresh, *this);
}

// Walks the view, so a row held back by the filter gives -1. It reads into the scan row and only
// as far as the ID column, which leaves the current row alone.
int Dataset::viewPosOfId(std::int64_t id) const
{
    if (d->idCol < 0)
        return -1;
    for (int p = 0; p < static_cast<int>(d->view.size()); ++p) {
        d->rows.read(d->view[p], d->scan, d->idCol + 1);
        if (!d->scan.isNull(d->idCol) && d->scan.integer(d->idCol) == id)
            return p;
    }
    return -1;
}

// ---------------------------------------------------------------- view, sort, filter

void Dataset::rebuildView(int keepRow)
{
    // Built aside and moved in at the end, so a filter or calculation that throws leaves the old
    // view whole.
    std::vector<int> view;
    view.reserve(d->rows.size());
    if (d->filter) {
        ActiveGuard guard(*d);
        for (int i = 0; i < d->rows.size(); ++i) {
            d->rows.read(i, d->probe);
            d->probe.calc.clear();
            d->active = &d->probe;
            if (d->nCalc() > 0) {
                calculateActive();
                rememberCalc(i, d->probe.calc);
            }
            // Set again for each row, so that the filter reads the probe row in Browse state
            // whatever the calculation handler did.
            d->active = &d->probe;
            d->state = DatasetState::Browse;
            if (d->filter(*this))
                view.push_back(i);
        }
    } else {
        // With no filter the view holds each row in the order of the store: 4 rows give 0, 1, 2,
        // 3.
        view.resize(static_cast<std::size_t>(d->rows.size()));
        std::iota(view.begin(), view.end(), 0);
    }
    d->view = std::move(view);
    sortView();
    d->pos = -1;
    // keepRow is a row index, not a place in the view. If it is -1 or the filter hides that row,
    // d->pos stays -1 and the caller must choose a place.
    if (keepRow >= 0) {
        const auto it = std::find(d->view.begin(), d->view.end(), keepRow);
        if (it != d->view.end())
            d->pos = static_cast<int>(it - d->view.begin());
    }
}

// Reorders only the view. The rows stay where they are in the store and d->pos is not touched, so
// rebuildView() and post() look up the row's new place afterwards.
void Dataset::sortView()
{
    if (d->sortKeys.empty() || d->view.size() < 2)
        return;
    // The key cells are taken out of each row once, then the positions are sorted.
    const std::size_t keys = d->sortKeys.size();
    // Rows are read no further than the rightmost key: keys on columns 1 and 4 need the first 5
    // cells.
    int columns = 0;
    for (const auto &key : d->sortKeys)
        columns = std::max(columns, key.first + 1);
    // One flat array with a run of cells for each place in the view: with 2 keys, place 3 owns
    // cells 6 and 7.
    std::vector<SortCell> cells(d->view.size() * keys);
    for (std::size_t p = 0; p < d->view.size(); ++p) {
        d->rows.read(d->view[p], d->scan, columns);
        for (std::size_t k = 0; k < keys; ++k) {
            const int c = d->sortKeys[k].first;
            cells[p * keys + k] = sortCell(d->scan, d->cols[static_cast<std::size_t>(c)], c);
        }
    }
    std::vector<int> order(d->view.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts places, not rows, since the cells are found by the old place. Being stable, it keeps
    // rows that are equal in all keys in the order they had before.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < keys; ++k) {
            const auto &[c, desc] = d->sortKeys[k];
            const int r = compareCells(cells[static_cast<std::size_t>(a) * keys + k],
                                       cells[static_cast<std::size_t>(b) * keys + k],
                                       d->cols[static_cast<std::size_t>(c)].type);
            // The first key that differs decides. Descending turns the test round and does not
            // negate the answer, so equal rows compare as not less both ways, which the sort
            // requires.
            if (r != 0)
                return desc ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<int> sorted(d->view.size());
    // order holds old places: view 7, 2, 5 with order 1, 2, 0 becomes 2, 5, 7.
    for (std::size_t p = 0; p < order.size(); ++p)
        sorted[p] = d->view[static_cast<std::size_t>(order[p])];
    d->view = std::move(sorted);
}

// Turns the text into pairs of column index and descending flag: "NAME desc; AGE" gives NAME with
// true and AGE with false. An unknown field or direction is refused.
std::vector<std::pair<int, bool>> Dataset::sortKeysOf(const QString &fields)
{
    std::vector<std::pair<int, bool>> keys;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString &part : fields.split(separators, Qt::SkipEmptyParts)) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            if (words.isEmpty() || words[0].isEmpty())
                continue;
            bool desc = false;
            if (words.size() > 1) {
                const QString dir = words[1].toLower();
                if (dir == QLatin1String("desc") || dir == QLatin1String("descending"))
                    desc = true;
                else if (dir != QLatin1String("asc") && dir != QLatin1String("ascending"))
                    detail::usage(QStringLiteral("Not a sort direction: ") + part);
            }
            const Field &f = field(words[0]);
            // sortView() compares stored cells, and a calculated value is not among them.
            if (f.isCalculated())
                detail::usage(QStringLiteral("A calculated field cannot be a sort key: ") + f.name());
            keys.emplace_back(f.index(), desc);
    }
    return keys;
}

void Dataset::setSortedFields(const QString &fields)
{
    // While closed there may be no columns to check against, so the text is only kept and open()
    // checks it.
    if (!isOpen()) {
        d->sortText = fields;
        return;
    }
    // Worked out before anything else, so a wrong text leaves the present order and an edit under
    // way untouched.
    auto keys = sortKeysOf(fields);
    checkBrowseMode();
    d->sortText = fields;
    d->sortKeys = std::move(keys);
    // Taken after checkBrowseMode(), since posting or cancelling can change the view. The row
    // index is kept because the position loses its meaning in the new order.
    const int current = d->pos >= 0 ? d->view[d->pos] : -1;
    rebuildView(current);
    if (d->pos < 0 && !d->view.empty())
        d->pos = 0;
    if (d->pos >= 0)
        moveTo(d->pos, false);
    notifyData({});
}

QString Dataset::sortedFields() const { return d->sortText; }

void Dataset::setFilter(Filter filter)
{
    // An edit is settled while the old filter still holds.
    if (isOpen())
        checkBrowseMode();
    d->filter = std::move(filter);
    if (!isOpen())
        return;
    const int current = d->pos >= 0 ? d->view[d->pos] : -1;
    rebuildView(current);
    // If the new filter hides the current row, the first row left becomes current.
    if (d->pos < 0 && !d->view.empty())
        d->pos = 0;
    // With no row left, the fields must stop reading the row that was just filtered out.
    d->active = nullptr;
    if (d->pos >= 0)
        moveTo(d->pos, false);
    d->bof = true;
    d->eof = d->view.empty();
    notifyData({});
}

void Dataset::clearFilter() { setFilter(nullptr); }
bool Dataset::isFiltered() const { return static_cast<bool>(d->filter); }

// ---------------------------------------------------------------- navigation

void Dataset::moveTo(int pos, bool notify)
{
    // pos must be a valid place in the view; nothing here checks it. bof and eof are the caller's
    // to set.
    d->pos = pos;
    const int row = d->view[pos];
    d->rows.read(row, d->current);
    d->current.calc.clear();
    // Tells valueAt() which row d->current holds, so that it need not read that row again.
    d->currentRow = row;
    d->active = &d->current;
    if (d->nCalc() > 0) {
        {
            // onCalcFields may throw, and the guard then still puts the active row and the state
            // back.
            ActiveGuard guard(*d);
            calculateActive();
        }
        rememberCalc(row, d->current.calc);
    }
    // Callers that change more than the place pass false and send their own notice once everything
    // is settled.
    if (notify) {
        notifyData({});
        fire(afterScroll, *this);
    }
}

// An empty view stands at both ends at once, without scrolling.
void Dataset::moveToEnd(bool last)
{
    requireOpen();
    checkBrowseMode();
    if (d->view.empty()) {
        d->bof = d->eof = true;
        return;
    }
    fire(beforeScroll, *this);
    d->bof = !last;
    d->eof = last;
    moveTo(last ? static_cast<int>(d->view.size()) - 1 : 0, true);
}

void Dataset::first()
{
    moveToEnd(false);
}

void Dataset::last()
{
    moveToEnd(true);
}

// On the last row it stays there and only raises eof, without scroll handlers. With 3 rows,
// starting from the first, the third call sets eof while the position is still 2.
void Dataset::next()
{
    requireOpen();
    checkBrowseMode();
    if (d->pos < 0 || d->pos + 1 >= static_cast<int>(d->view.size())) {
        d->eof = true;
        return;
    }
    fire(beforeScroll, *this);
    d->bof = d->eof = false;
    moveTo(d->pos + 1, true);
}

void Dataset::prior()
{
    requireOpen();
    checkBrowseMode();
    // On the first row, or with none, only bof is raised and the place stays.
    if (d->pos <= 0) {
        d->bof = true;
        return;
    }
    fire(beforeScroll, *this);
    d->bof = d->eof = false;
    moveTo(d->pos - 1, true);
}

bool Dataset::eof() const { return d->eof; }
bool Dataset::bof() const { return d->bof; }
// A new row not yet posted counts here, although recordCount() leaves it out because it is not in
// the view.
bool Dataset::isEmpty() const { return d->view.empty() && d->state != DatasetState::Insert; }
int Dataset::recordCount() const { return static_cast<int>(d->view.size()); }

// Counts from 1, and gives 0 when there is no current row. During an insert it is the place the
// new row is to take: insertAt 2 gives 3.
int Dataset::recNo() const
{
    if (d->state == DatasetState::Insert)
        return d->insertAt + 1;
    return d->pos + 1;
}

void Dataset::setRecNo(int recNo)
{
    requireOpen();
    checkBrowseMode();
    if (d->view.empty())
        return;
    fire(beforeScroll, *this);
    d->bof = d->eof = false;
    // A number out of range goes to the nearest end: with 5 rows, 0 leads to the first and 9 to
    // the fifth.
    moveTo(std::clamp(recNo, 1, static_cast<int>(d->view.size())) - 1, true);
}

bool Dataset::locate(const QString &field, const Value &value)
{
    return locate(QStringList{field}, Params{value});
}

// Searches the view from its start, so the first match in sort order wins and filtered rows are
// not found. Without a match the place stays and no scroll handler runs, though an edit under way
// has been settled by then.
bool Dataset::locate(const QStringList &fields, const Params &values)
{
    requireOpen();
    if (fields.size() != static_cast<qsizetype>(values.size()))
        detail::usage(QStringLiteral("locate: %1 fields, %2 values").arg(fields.size()).arg(values.size()));
    std::vector<Wanted> wanted;
    int columns = 0;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const Field &f = field(fields[k]);
        if (f.isCalculated())
            detail::usage(QStringLiteral("locate on a calculated field: ") + f.name());
        wanted.emplace_back(d->cols[static_cast<std::size_t>(f.index())], f.index(), values[static_cast<std::size_t>(k)]);
        columns = std::max(columns, f.index() + 1);
    }
    // Comes after the checks on the arguments, so a wrong call does not post or cancel anything.
    checkBrowseMode();
    for (int p = 0; p < static_cast<int>(d->view.size()); ++p) {
        d->rows.read(d->view[p], d->scan, columns);
        bool match = true;
        for (std::size_t k = 0; k < wanted.size() && match; ++k)
            match = cellEquals(d->scan, d->cols[static_cast<std::size_t>(wanted[k].column)], wanted[k]);
        if (match) {
            fire(beforeScroll, *this);
            d->bof = d->eof = false;
            moveTo(p, true);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- fields

int Dataset::fieldCount() const { return static_cast<int>(d->fields.size()); }

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto &f : d->fields)
        names << f->name();
    return names;
}

Field *Dataset::findField(const QString &name)
{
    // fetch() files the names in upper case. A name given that way is found at once, and any other
    // on the second try.
    auto it = d->byName.find(name);
    if (it == d->byName.end())
        it = d->byName.find(name.toUpper());
    if (it != d->byName.end())
        return d->fields[it->second].get();
    if (!isOpen()) {   // before the first open only the calculated fields exist
        for (auto &f : d->fields)
            if (f->name().compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
    }
    return nullptr;
}

Field &Dataset::field(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    detail::usage(QStringLiteral("ไม่พบฟิลด์ %1 (field not found) in: %2").arg(name, d->sql));
}

const Field &Dataset::field(const QString &name) const
{
    return const_cast<Dataset *>(this)->field(name);
}

Field &Dataset::field(int index)
{
    if (index < 0 || index >= fieldCount())
        detail::usage(QStringLiteral("No field %1 in: %2").arg(index).arg(d->sql));
    return *d->fields[index];
}

const Field &Dataset::field(int index) const
{
    return const_cast<Dataset *>(this)->field(index);
}

void Dataset::currencies(std::span<const int> fields, Currency *out) const
{
    requireOpen();
    const Row *r = d->active;
    if (!r) {
        // With no active row each field answers for itself.
        for (std::size_t k = 0; k < fields.size(); ++k)
            out[k] = field(fields[k]).asCurrency();
        return;
    }
    const auto stored = static_cast<unsigned>(d->storedCount);
    const std::uint8_t *amount = d->amountCols.data();
    const std::int64_t *cells = r->cells();
    const std::uint8_t *presence = r->presence();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // As unsigned, a negative index becomes a huge number and fails the test against stored,
        // so field() gets to refuse it.
        const auto i = static_cast<unsigned>(fields[k]);
        // Presence has one bit per column: column 10 is bit 2 of byte 1, from 10 >> 3 and 10 & 7.
        // A null amount gives 0. Calculated fields and columns of other types take the longer way
        // through their Field.
        if (i < stored && amount[i])
            out[k] = Currency::fromRaw((presence[i >> 3] >> (i & 7)) & 1 ? cells[i] : 0);
        else
            out[k] = field(fields[k]).asCurrency();
    }
}

void *Dataset::findHandles(const std::type_info &type) const
{
    // Comparing addresses is the quick test. One type can have several type_info objects across
    // shared libraries, so equality is tried as well.
    for (const auto &[kept, handles] : d->handles)
        if (kept == &type || *kept == type)
            return handles.get();
    return nullptr;
}

// fetch() and addCalcField() clear the list, so the pointer returned must not be kept beyond
// either. An entry of the same type is not looked for here; findHandles() does that.
void *Dataset::keepHandles(const std::type_info &type, std::shared_ptr<void> handles) const
{
    d->handles.emplace_back(&type, std::move(handles));
    return d->handles.back().second.get();
}

void Dataset::addCalcField(const QString &name, FieldType type, int decimals)
{
    if (isOpen())
        detail::usage(QStringLiteral("Calculated fields are declared while the dataset is closed: ") + name);
    for (const ColumnDef &c : d->calcDecl)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            detail::usage(QStringLiteral("The calculated field exists already: ") + name);
    ColumnDef c;
    c.name = name;
    c.type = type;
    // The decimals count only for an amount; another type gets scale 0.
    c.scale = type == FieldType::Currency ? decimals : 0;
    c.calculated = true;
    d->calcDecl.push_back(c);
    d->handles.clear();
    // Usable (for onChange or a display format) before the first open.
    auto f = std::unique_ptr<Field>(new Field(this, name));
    f->m_type = type;
    f->m_scale = c.scale;
    f->m_calculated = true;
    // fetch() later finds this object by its name and gives it its index, so a pointer taken
    // before the open stays good.
    d->fields.push_back(std::move(f));
}

// Kept by name apart from the Field objects, so a format can be set before its column exists.
void Dataset::setDisplayFormat(const QString &field, const QString &pattern)
{
    d->formats.insert(field.toUpper(), pattern);
}

QString Dataset::displayFormat(const QString &field) const
{
    return d->formats.value(field.toUpper());
}

// Reads any cell of the view without moving the dataset: from the edit buffer for the row in Edit,
// from d->current for the current row, otherwise from the grid row.
Value Dataset::valueAt(int row, int fieldIndex)
{
    requireOpen();
    if (row < 0 || row >= static_cast<int>(d->view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        detail::usage(QStringLiteral("No cell %1, %2").arg(row).arg(fieldIndex));
    const int index = d->view[row];
    // Only Edit has a row in the view; a row being inserted has no place there until it is posted.
    const bool editing = d->state == DatasetState::Edit && index == d->editRow;
    Row *r = &d->current;
    if (editing) {
        r = &d->edit;
    } else if (index != d->currentRow) {
        r = &d->grid;
        // The grid row is kept between calls, so painting one row cell by cell reads it from the
        // store once.
        if (d->gridRow != index) {
            d->rows.read(index, d->grid);
            d->grid.calc.clear();
            d->gridRow = index;
        }
    }
    if (fieldIndex < d->storedCount)
        return detail::cellValue(*r, d->cols[fieldIndex], fieldIndex);
    if (r->calc.empty()) {
        // Calculated values come from the row itself, then, for the grid row, from the cache, and
        // only then from onCalcFields. Keeping them saves running the handler again when the grid
        // comes back to the row.
        const auto cached = r == &d->grid ? d->calcCache.find(index) : d->calcCache.end();
        if (cached != d->calcCache.end()) {
            r->calc = cached->second;
        } else {
            {
                ActiveGuard guard(*d);
                // In Edit the active row is the edit buffer already.
                if (!editing)
                    d->active = r;
                calculateActive();
            }
            if (r == &d->grid)
                d->calcCache[index] = r->calc;
        }
    }
    // calc starts at the first calculated field: with 5 stored columns, field 6 is calc[1].
    return r->calc.empty() ? Value{} : r->calc[fieldIndex - d->storedCount];
}

QString Dataset::displayTextAt(int row, int fieldIndex)
{
    const Value v = valueAt(row, fieldIndex);
    const Field &f = field(fieldIndex);
    if (isNull(v))
        return {};
    const QString pattern = f.displayFormat();
    // A pattern applies to numbers only. They all go through Currency first, a Float too, while
    // text and fields without a pattern are shown as the value itself with the field's scale.
    if (pattern.isEmpty() || f.type() == FieldType::Text)
        return valueToString(v, f.scale());
    return FormatFloat(pattern, valueToCurrency(v));
}

// ---------------------------------------------------------------- calculated fields

// A grid that asked for a row's calculated values sees them as the row was last calculated.
void Dataset::rememberCalc(int rowIndex, const std::vector<Value> &calc)
{
    // Refreshes entries but adds none, so walking through the rows does not fill the cache;
    // valueAt() does that.
    if (d->calcCache.empty())
        return;
    if (const auto it = d->calcCache.find(rowIndex); it != d->calcCache.end())
        it->second = calc;
}

// Fills the calculated fields of d->active; the caller restores active and state.
void Dataset::calculateActive()
{
    if (d->nCalc() == 0)
        return;
    Row &r = *d->active;
    // Values start empty on each run, so a field the handler leaves unset does not keep the value
    // of an earlier row.
    r.calc.assign(static_cast<std::size_t>(d->nCalc()), Value{});
    if (!onCalcFields)
        return;
    // Put back on both ways out, because startNewRow() calls this without a guard and goes on in
    // Insert state.
    const DatasetState saved = d->state;
    d->state = DatasetState::CalcFields;
    try {
        onCalcFields(*this);
    } catch (...) {
        d->state = saved;
        throw;
    }
    d->state = saved;
}

// ---------------------------------------------------------------- editing

void Dataset::beginEditing(DatasetState state, int insertAt)
{
    // One flag per stored column; post() sends only the columns whose flag is set by then.
    d->changed.assign(static_cast<std::size_t>(d->storedCount), 0);
    d->modified = false;
    if (state == DatasetState::Edit) {
        d->editRow = d->view[d->pos];
        // The edit buffer starts as a copy of d->current, which must therefore hold the very row
        // to be edited.
        if (d->currentRow != d->editRow)
            moveTo(d->pos, false);
        d->edit = d->current;
    } else {
        // No stored row stands behind a new one; insertAt is the place in the view that post()
        // will give it.
        d->editRow = -1;
        d->insertAt = insertAt;
        d->edit.reset(d->storedCount);
    }
    d->active = &d->edit;
    d->state = state;
}

void Dataset::edit()
{
    requireOpen();
    if (isEditing())
        return;
    if (d->readOnly)
        detail::usage(QStringLiteral("The dataset is read-only: ") + d->sql);
    // Called directly, edit() on an empty dataset starts an insert. DataLink::edit() turns that
    // case away beforehand, so typing into a control does not create a row.
    if (d->view.empty()) {
        insert();
        return;
    }
    fire(beforeEdit, *this);
    beginEditing(DatasetState::Edit, 0);
    // Only the state is announced, since the edit buffer still holds the values already shown.
    notifyState();
    fire(afterEdit, *this);
}

void Dataset::insert()
{
    startNewRow(false);
}

void Dataset::append()
{
    startNewRow(true);
}

void Dataset::startNewRow(bool atEnd)
{
    requireOpen();
    checkBrowseMode();
    if (d->readOnly)
        detail::usage(QStringLiteral("The dataset is read-only: ") + d->sql);
    fire(beforeInsert, *this);
    fire(beforeScroll, *this);
    // insert() places the row before the current one and append() after the last. In an empty view
    // the position is -1, which becomes 0.
    beginEditing(DatasetState::Insert, atEnd ? static_cast<int>(d->view.size()) : std::max(d->pos, 0));
    try {
        fire(onNewRecord, *this);
        calculateActive();
    } catch (...) {
        // A handler that fails would otherwise leave the dataset in Insert with a half-filled row.
        cancel();
        throw;
    }
    d->modified = false;   // defaults alone do not make a row worth posting
    notifyState();
    notifyData({});
    fire(afterInsert, *this);
    fire(afterScroll, *this);
}

// Has the controls write what they hold into their fields. A refusal becomes an exception, which
// stops post() or checkBrowseMode() with the edit still open.
void Dataset::updateRecord()
{
    // Controls a batch has set aside hold nothing of the rows it writes.
    if (!isEditing() || d->disabled > 0 || d->sources.empty())
        return;
    EditRefusal refusal;
    // Walks a guarded copy, because a handler may add, remove or destroy sources; a destroyed one
    // reads null and is passed over.
    std::vector<QPointer<DataSource>> sources(d->sources.begin(), d->sources.end());
    for (const auto &s : sources)
        if (s)
            emit s->updateData(refusal);
    if (refusal.text.isEmpty())
        return;
    throw EditRefusedError(refusal.text, refusal.control);
}

EditRefusedError::EditRefusedError(const QString &text, QObject *control)
    : DbError(ErrorCategory::Conversion, text)
    , m_control(control)
{
    setUserText(text);
}

// Sends the changed columns in one insert or update, then puts the row as the table returns it
// into the store, the view and the sort order. Until the statement has succeeded, rows, view and
// state stay as they are, so a failure leaves the edit open for another try.
void Dataset::post()
{
    requireOpen();
    if (!isEditing())
        return;
    // The controls go first, so that beforePost sees what was typed.
    updateRecord();
    fire(beforePost, *this);
    if (d->writeTable.isEmpty())
        detail::usage(QStringLiteral("No table to write to: ") + d->sql);
    if (d->idCol < 0)
        detail::usage(QStringLiteral("Rows are written back by their ID; the statement has no ID column: ") + d->sql);

    const bool inserting = d->state == DatasetState::Insert;
    // The ID passed the check above and so has a source name: this list, and the returning clause
    // made from it, cannot be empty.
    std::vector<int> writable;
    for (int c = 0; c < d->storedCount; ++c)
        if (!d->cols[c].sourceName.isEmpty())
            writable.push_back(c);
    std::vector<int> send;
    for (int c : writable) {
        if (!d->changed[c])
            continue;
        if (inserting && c == d->idCol && d->edit.isNull(c))
            continue;   // the trigger issues it
        send.push_back(c);
    }

    // Starts from the edit buffer, so columns the statement does not return, such as those of a
    // joined table, keep their values.
    Row fresh = d->edit;
    // An Edit in which no writable column was changed runs no statement and only returns to
    // Browse.
    if (inserting || !send.empty()) {
        QString returning;
        // Follows the order of writable, so result column k belongs to cell writable[k] when the
        // answer is loaded.
        for (int c : writable)
            returning += (returning.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(d->cols[c].sourceName);
        Params params;
        QString sql;
        if (inserting) {
            QString names;
            QString marks;
            for (int c : send) {
                names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(d->cols[c].sourceName);
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                params.push_back(detail::cellValue(d->edit, d->cols[c], c));
            }
            // With nothing to send, SQL needs "default values", as it allows no empty column list.
            // Two columns give: insert into "T" ("A", "B") values (?, ?) returning and the list.
            sql = names.isEmpty()
                      ? QStringLiteral("insert into %1 default values returning %2").arg(quoted(d->writeTable), returning)
                      : QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                            .arg(quoted(d->writeTable), names, marks, returning);
        } else {
            // The ID comes from the store, not from the edit buffer, so the update finds its row
            // even when the ID itself was edited.
            Row &original = d->scan;
            d->rows.read(d->editRow, original, d->idCol + 1);
            if (original.isNull(d->idCol))
                detail::usage(QStringLiteral("The row has no ID to be written back by"));
            QString sets;
            for (int c : send) {
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + quoted(d->cols[c].sourceName)
                        + QStringLiteral(" = ?");
                params.push_back(detail::cellValue(d->edit, d->cols[c], c));
            }
            // Goes last, because its mark in the where clause follows those of the set list.
            params.push_back(original.integer(d->idCol));
            sql = QStringLiteral("update %1 set %2 where %3 = ? returning %4")
                      .arg(quoted(d->writeTable), sets, quoted(d->cols[d->idCol].sourceName), returning);
        }
        Statement s(*d->conn, sql);
        s.execute(params);
        // No row has this ID any more. This is raised before anything held here changes.
        if (!inserting && s.rowsAffected() == 0)
            throw DbError(ErrorCategory::Conflict,
                          QStringLiteral("แถวนี้ถูกลบหรือเปลี่ยนไปแล้ว (the row is no longer in %1)").arg(d->writeTable));
        if (s.next()) {
            // What the table holds now: the issued ID, defaults and trigger changes included.
            for (int k = 0; k < static_cast<int>(writable.size()); ++k)
                loadCell(fresh, d->cols[writable[k]], writable[k], s, k);
        }
    }

    int rowIndex;
    if (inserting) {
        // Appended at the end of the store, so the row indexes in the view stay valid; only the
        // view gets the row at its chosen place.
        rowIndex = d->rows.append(fresh);
        if (d->versionsKept)
            d->versions.push_back(-1);
        d->view.insert(d->view.begin() + std::min<std::size_t>(d->insertAt, d->view.size()), rowIndex);
    } else {
        rowIndex = d->editRow;
        d->rows.replace(rowIndex, fresh);
        // The version noted at reading no longer fits the updated row, and -1 takes its place.
        if (d->versionsKept)
            d->versions[static_cast<std::size_t>(rowIndex)] = -1;
        d->calcCache.erase(rowIndex);
    }
    d->rowsChanged();
    d->state = DatasetState::Browse;
    d->modified = false;
    d->editRow = -1;
    sortView();   // the posted row takes its place in the order; the filter is not applied again
    // The row is found for certain: it was inserted above or edited in the view, and sortView()
    // only reorders.
    const auto it = std::find(d->view.begin(), d->view.end(), rowIndex);
    d->bof = d->eof = false;
    moveTo(static_cast<int>(it - d->view.begin()), false);
    notifyState();
    notifyData({});
    fire(afterPost, *this);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    fire(beforeCancel, *this);
    const bool wasEdit = d->state == DatasetState::Edit;
    d->state = DatasetState::Browse;
    d->modified = false;
    // The fields must leave the edit buffer. After cancelling an insert into an empty view there
    // is no row to move to, and this stays null.
    d->active = nullptr;
    if (wasEdit && d->editRow >= 0) {
        // Reading the row from the store again undoes the edit, since typed values reach the store
        // only through post().
        moveTo(d->pos, false);
    } else if (!d->view.empty()) {
        moveTo(std::clamp(d->pos, 0, static_cast<int>(d->view.size()) - 1), false);
    }
    d->editRow = -1;
    notifyState();
    notifyData({});
    fire(afterCancel, *this);
}

void Dataset::remove()
{
    requireOpen();
    if (d->readOnly)
        detail::usage(QStringLiteral("The dataset is read-only: ") + d->sql);
    // A row not yet posted is not in the table, so dropping it is enough.
    if (d->state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (d->state == DatasetState::Edit) {   // the typed values go with the row
        d->state = DatasetState::Browse;
        d->modified = false;
        d->editRow = -1;
        moveTo(d->pos, false);
    }
    if (d->view.empty())
        detail::usage(QStringLiteral("No row to delete: ") + d->sql);
    if (d->writeTable.isEmpty() || d->idCol < 0)
        detail::usage(QStringLiteral("Rows are deleted by their ID; the statement has no ID column: ") + d->sql);
    const int rowIndex = d->view[d->pos];
    d->rows.read(rowIndex, d->scan, d->idCol + 1);
    if (d->scan.isNull(d->idCol))
        detail::usage(QStringLiteral("The row has no ID to be deleted by"));
    const std::int64_t id = d->scan.integer(d->idCol);
    fire(beforeDelete, *this);
    fire(beforeScroll, *this);
    // The table comes first: if the delete fails, the row is still in the store and the view.
    d->conn->execute(QStringLiteral("delete from %1 where %2 = ?")
                         .arg(quoted(d->writeTable), quoted(d->cols[d->idCol].sourceName)),
                     {id});
    d->active = nullptr;
    d->rows.erase(rowIndex);
    if (d->versionsKept)
        d->versions.erase(d->versions.begin() + rowIndex);
    d->rowsChanged();
    d->calcCache.clear();   // the rows after it have moved up
    d->view.erase(d->view.begin() + d->pos);
    // Rows behind the erased one moved up, so their indexes drop by one: after erasing row 2, a
    // view of 4, 0, 3 becomes 3, 0, 2.
    for (int &v : d->view)
        if (v > rowIndex)
            --v;
    d->bof = d->eof = d->view.empty();
    // The next row has moved into the freed place and becomes current. After the last of 3 rows is
    // deleted, position 2 becomes 1.
    if (!d->view.empty())
        moveTo(std::min(d->pos, static_cast<int>(d->view.size()) - 1), false);
    else
        d->pos = -1;
    notifyData({});
    fire(afterDelete, *this);
    fire(afterScroll, *this);
}

bool Dataset::isModified() const { return d->modified; }

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // Typing still in a box is the officer's change even when the field
    // holds what it held: leaving the row must not drop it unread.
    updateRecord();
    // Read only after updateRecord(), whose controls may just have changed a field. A new row with
    // nothing but its defaults is not modified and is dropped.
    if (d->modified)
        post();
    else
        cancel();
}

// ---------------------------------------------------------------- controls

void Dataset::disableControls() { ++d->disabled; }

// Calls nest: only the one that brings the count back to 0 sends notices, and a surplus call does
// nothing.
void Dataset::enableControls()
{
    if (d->disabled == 0)
        return;
    if (--d->disabled > 0)
        return;
    // One notice stands for all the state changes held back.
    if (d->pendingState) {
        d->pendingState = false;
        notifyState();
    }
    // Sent without asking whether data changed, because notifyData() keeps no note of what it held
    // back.
    notifyData({});
}

bool Dataset::controlsDisabled() const { return d->disabled > 0; }

void Dataset::notifyData(const QString &field)
{
    if (d->disabled > 0 || d->sources.empty())
        return;
    // A guarded copy again, since a control may rebind or destroy a source while it is being told.
    std::vector<QPointer<DataSource>> sources(d->sources.begin(), d->sources.end());
    for (const auto &s : sources)
        if (s)
            emit s->dataChange(field);
}

void Dataset::notifyState()
{
    if (d->disabled > 0) {
        d->pendingState = true;
        return;
    }
    std::vector<QPointer<DataSource>> sources(d->sources.begin(), d->sources.end());
    for (const auto &s : sources)
        if (s)
            emit s->stateChange();
}

} // namespace db
