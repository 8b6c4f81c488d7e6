#pragma once

// The engine's floor of a writing batch: the very row changes the batch makes,
// sent by a program written straight against fbclient in the engine's best
// order, with the same reads first.  The changes are learnt before the clock:
// the batch runs on a copy of the office, and every table it touched is
// compared row by row with the office as it stands.  The floor then inserts
// the new rows in the order of their IDs (the tables' generators give them
// the same IDs again), deletes the rows that went, and sets only the changed
// columns of each changed row, the rows of a table taken every k-th in ID
// order, one pass after another; each statement is prepared once.  Which
// order is the engine's best depends on where the rows' earlier versions lie
// (see docs/architecture.md, "The order of a batch's updates"), so a floor
// runs in each order of Orders, a side of its own each ("<floor>" every 11th
// row, "<floor>-by-id", "<floor>-97", "<floor>-211"), and the order that wrote
// the fewest pages in a round is that round's floor.

#include "foundation/db/WriteOrder.h"

#include "PlainClient.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace enginefloor {

// An order the floor sends a table's updates in: every stride-th row of the ID
// order, pass after pass (1: by ID), as the side named floor + suffix.
struct Order
{
    std::size_t stride;
    const char *suffix;
    const char *title;
};

// Every order a floor is run in; the first is the plain floor side's.
inline constexpr Order Orders[] = {{11, "", "every 11th row"},
                                   {1, "-by-id", "by ID"},
                                   {97, "-97", "every 97th row"},
                                   {211, "-211", "every 211th row"}};

// What a batch did to one table.
struct TableChanges
{
    std::string table;
    std::vector<plainclient::Statement::Column> columns;   // of "select * from table"
    std::size_t idColumn = 0;
    struct Update
    {
        std::int64_t id = 0;
        std::vector<int> changed;    // indexes into columns
        plainclient::Row row;        // the row as the batch left it
    };
    std::vector<Update> updates;               // by ID
    std::vector<plainclient::Row> inserts;     // by ID
    std::vector<std::int64_t> deletes;
};

// What the floor does, learnt once before the clock.
struct Floor
{
    std::vector<std::string> reads;            // the selects the batch reads its rows with, run first
    std::vector<TableChanges> tables;
    std::size_t changes() const
    {
        std::size_t n = 0;
        for (const TableChanges &t : tables)
            n += t.updates.size() + t.inserts.size() + t.deletes.size();
        return n;
    }
};

namespace detail {

inline std::int64_t idOf(const plainclient::Row &row, const plainclient::Statement::Column &c)
{
    switch (c.type) {
    case SQL_SHORT: {
        std::int16_t v;
        std::memcpy(&v, row.data.data() + c.offset, sizeof v);
        return v;
    }
    case SQL_LONG: {
        std::int32_t v;
        std::memcpy(&v, row.data.data() + c.offset, sizeof v);
        return v;
    }
    default: {
        std::int64_t v;
        std::memcpy(&v, row.data.data() + c.offset, sizeof v);
        return v;
    }
    }
}

inline bool sameValue(const plainclient::Row &a, const plainclient::Row &b, std::size_t index,
                      const plainclient::Statement::Column &c)
{
    const bool nullA = a.nulls[index] != 0;
    const bool nullB = b.nulls[index] != 0;
    if (nullA || nullB)
        return nullA == nullB;
    std::size_t size = c.size();
    if (c.type == SQL_VARYING) {
        std::uint16_t lengthA, lengthB;
        std::memcpy(&lengthA, a.data.data() + c.offset, 2);
        std::memcpy(&lengthB, b.data.data() + c.offset, 2);
        if (lengthA != lengthB)
            return false;
        size = 2u + lengthA;
    }
    return std::memcmp(a.data.data() + c.offset, b.data.data() + c.offset, size) == 0;
}

// Every row of the table, by ID, with the columns' layout.
inline std::map<std::int64_t, plainclient::Row> rowsOf(plainclient::Session &session, const std::string &table,
                                                       std::vector<plainclient::Statement::Column> &columns,
                                                       std::size_t &idColumn)
{
    plainclient::Statement select(session, ("select * from " + table).c_str());
    columns.clear();
    for (int i = 0; i < select.columnCount(); ++i) {
        columns.push_back(select.column(i));
        if (columns.back().type == SQL_BLOB || columns.back().type == SQL_ARRAY) {
            std::fprintf(stderr, "the floor cannot copy the blob column %s of %s\n", columns.back().name.c_str(),
                         table.c_str());
            std::exit(1);
        }
        if (columns.back().name == "ID")
            idColumn = static_cast<std::size_t>(i);
    }
    if (columns.empty() || columns[idColumn].name != "ID") {
        std::fprintf(stderr, "the floor finds the rows of %s by their ID, which it lacks\n", table.c_str());
        std::exit(1);
    }
    std::map<std::int64_t, plainclient::Row> rows;
    select.execute();
    while (select.fetch())
        rows.emplace(idOf(select.columns(), columns[idColumn]), select.columns());
    return rows;
}

} // namespace detail

// Compares the tables of the office (as the batch found it) and of the copy the
// batch ran on.
inline std::vector<TableChanges> compare(const QString &office, const QString &changed,
                                         const std::vector<std::string> &tables)
{
    plainclient::Session before(office);
    plainclient::Session after(changed);
    before.begin(false);
    after.begin(false);
    std::vector<TableChanges> all;
    for (const std::string &table : tables) {
        TableChanges t;
        t.table = table;
        std::vector<plainclient::Statement::Column> columnsBefore;
        std::size_t idBefore = 0;
        const auto was = detail::rowsOf(before, table, columnsBefore, idBefore);
        const auto is = detail::rowsOf(after, table, t.columns, t.idColumn);
        for (const auto &[id, row] : is) {
            const auto old = was.find(id);
            if (old == was.end()) {
                t.inserts.push_back(row);
                continue;
            }
            TableChanges::Update update{id, {}, row};
            for (std::size_t c = 0; c < t.columns.size(); ++c)
                if (!detail::sameValue(old->second, row, c, t.columns[c]))
                    update.changed.push_back(static_cast<int>(c));
            if (!update.changed.empty())
                t.updates.push_back(std::move(update));
        }
        for (const auto &[id, row] : was)
            if (!is.count(id))
                t.deletes.push_back(id);
        all.push_back(std::move(t));
    }
    before.commit();
    after.commit();
    return all;
}

// Learns the floor before the clock: the batch run on a copy of the office
// database beside it, the tables compared, the copy removed.
inline Floor learn(const QString &office, const std::vector<std::string> &reads, const std::vector<std::string> &tables,
                   const std::function<void(const QString &copy)> &batch)
{
    const QString copy = office + QStringLiteral(".floor");
    QFile::remove(copy);
    if (!QFile::copy(office, copy)) {
        std::fprintf(stderr, "cannot copy the office for the floor\n");
        std::exit(1);
    }
    batch(copy);
    Floor floor;
    floor.reads = reads;
    floor.tables = compare(office, copy, tables);
    QFile::remove(copy);
    return floor;
}

// The order a floor side of that name uses: the one whose suffix ends it,
// every 11th row when none does.
inline Order orderOf(const std::string &side)
{
    for (const Order &order : Orders) {
        const std::size_t n = std::strlen(order.suffix);
        if (n > 0 && side.size() > n && side.compare(side.size() - n, n, order.suffix) == 0)
            return order;
    }
    return Orders[0];
}

// The positions 0..count-1, every stride-th, pass after pass.
inline std::vector<std::size_t> spread(std::size_t count, std::size_t stride = Orders[0].stride)
{
    return db::SpreadPositions(count, static_cast<int>(stride));
}

// The floor's work in one transaction on the session: the reads, the inserts,
// the deletes, the updates in the order given; returns the rows the reads gave and the
// changes made, so that nothing is left out.
inline std::int64_t run(plainclient::Session &session, const Floor &floor, Order order = Orders[0])
{
    session.begin(true);
    std::int64_t done = 0;
    for (const std::string &read : floor.reads)
        done += static_cast<std::int64_t>(session.rows(read.c_str()).size());
    for (const TableChanges &t : floor.tables) {
        if (!t.inserts.empty()) {
            std::string names, marks;
            std::vector<int> columns;
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                if (c == t.idColumn)
                    continue;
                names += (names.empty() ? "" : ", ") + t.columns[c].name;
                marks += marks.empty() ? "?" : ", ?";
                columns.push_back(static_cast<int>(c));
            }
            plainclient::Statement insert(session,
                                          ("insert into " + t.table + " (" + names + ") values (" + marks + ")").c_str());
            for (const plainclient::Row &row : t.inserts) {
                for (std::size_t p = 0; p < columns.size(); ++p)
                    insert.setParameter(static_cast<int>(p), row, columns[p], t.columns[static_cast<std::size_t>(columns[p])]);
                insert.execute();
            }
        }
        if (!t.deletes.empty()) {
            const std::string sql = "delete from " + t.table + " where ID = ";
            for (std::int64_t id : t.deletes)
                session.execute((sql + std::to_string(id)).c_str());
        }
        std::map<std::vector<int>, std::unique_ptr<plainclient::Statement>> statements;
        const std::vector<std::size_t> sequence = spread(t.updates.size(), order.stride);
        for (const std::size_t u : sequence) {
            const TableChanges::Update &update = t.updates[u];
            auto &statement = statements[update.changed];
            if (!statement) {
                std::string sets;
                for (int c : update.changed)
                    sets += (sets.empty() ? "" : ", ") + t.columns[static_cast<std::size_t>(c)].name + " = ?";
                statement = std::make_unique<plainclient::Statement>(
                    session, ("update " + t.table + " set " + sets + " where ID = ?").c_str());
            }
            int p = 0;
            for (int c : update.changed)
                statement->setParameter(p++, update.row, c, t.columns[static_cast<std::size_t>(c)]);
            statement->setParameter(p, update.row, static_cast<int>(t.idColumn), t.columns[t.idColumn]);
            statement->execute();
        }
        done += static_cast<std::int64_t>(t.inserts.size() + t.deletes.size() + t.updates.size());
    }
    session.commit();
    return done;
}

} // namespace enginefloor
