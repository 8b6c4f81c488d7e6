/*
 * Collects the engine's own counters by two routes. ReadEngineFigures runs three queries over the
 * MON$ tables within one transaction and fills an EngineFigures, whose table() then looks up one
 * table. ReadPageCounts needs no query: it asks the client library for four counts and parses the
 * reply byte by byte. Both give running totals, so the cost of a piece of work comes from reading
 * before and after it and subtracting the two with the operators here; the text functions put a
 * result on one line.
 */
#include "foundation/db/EngineFigures.h"

#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionImpl.h"
#include "foundation/db/FbStatus.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

namespace db {

namespace {

// A null counter is read as 0, so the figures can be subtracted and printed without a null check.
std::int64_t number(const Statement &row, int index)
{
    return row.isNull(index) ? 0 : row.integerValue(index);
}

} // namespace

// Looks up with find, since operator[] would add an entry. The match is case sensitive, against
// the trimmed name the engine reported.
TableFigures EngineFigures::table(const QString &name) const
{
    const auto it = tables.find(name);
    return it == tables.end() ? TableFigures{} : it->second;
}

EngineFigures ReadEngineFigures(Connection &connection)
{
    // usage() throws, so a refused call has started no transaction and run no query.
    if (connection.inTransaction())
        detail::usage(QStringLiteral("The engine's figures are read between batches, not inside one"));
    EngineFigures figures;
    // One transaction serves all three queries, so marks, pages and tables come from the same
    // monitoring snapshot. Each Statement sits in a block of its own and is destroyed before the
    // commit below.
    Transaction transaction(connection);
    {
        Statement marks(connection, QStringLiteral("select MON$OLDEST_TRANSACTION, MON$OLDEST_ACTIVE, "
                                                   "MON$OLDEST_SNAPSHOT, MON$NEXT_TRANSACTION from MON$DATABASE"));
        marks.execute();
        // The four columns fill the struct by position: the select list and the field order must
        // change together. Without a row the zeros stay.
        if (marks.next())
            figures.marks = {number(marks, 0), number(marks, 1), number(marks, 2), number(marks, 3)};
    }
    {
        // The statistics are joined through the attachment's MON$STAT_ID and limited to
        // CURRENT_CONNECTION, so other connections' pages are not counted here.
        Statement pages(connection, QStringLiteral("select i.MON$PAGE_READS, i.MON$PAGE_WRITES, i.MON$PAGE_FETCHES, "
                                                   "i.MON$PAGE_MARKS from MON$ATTACHMENTS a "
                                                   "join MON$IO_STATS i on i.MON$STAT_ID = a.MON$STAT_ID "
                                                   "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        pages.execute();
        if (pages.next())
            figures.pages = {number(pages, 0), number(pages, 1), number(pages, 2), number(pages, 3)};
    }
    {
        // Two joins are needed: the attachment leads to its tables, and each table leads to its
        // record counters through MON$RECORD_STAT_ID. trim() removes the padding of the name, with
        // which table() would find nothing.
        Statement tables(connection,
                         QStringLiteral("select trim(t.MON$TABLE_NAME), r.MON$RECORD_SEQ_READS, r.MON$RECORD_IDX_READS, "
                                        "r.MON$RECORD_UPDATES, r.MON$RECORD_INSERTS, r.MON$RECORD_DELETES, "
                                        "r.MON$BACKVERSION_READS, r.MON$FRAGMENT_READS, r.MON$RECORD_PURGES, "
                                        "r.MON$RECORD_EXPUNGES from MON$ATTACHMENTS a "
                                        "join MON$TABLE_STATS t on t.MON$STAT_ID = a.MON$STAT_ID "
                                        "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                                        "where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        tables.execute();
        while (tables.next()) {
            const std::string_view name = tables.textValue(0);
            // The view carries its own length, so that is passed along, and the bytes are copied
            // into the key. A name met twice would overwrite the earlier figures, not add to them.
            TableFigures &t = figures.tables[QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))];
            t.sequentialReads = number(tables, 1);
            t.indexedReads = number(tables, 2);
            t.updates = number(tables, 3);
            t.inserts = number(tables, 4);
            t.deletes = number(tables, 5);
            t.backVersionReads = number(tables, 6);
            t.fragmentReads = number(tables, 7);
            t.purges = number(tables, 8);
            t.expunges = number(tables, 9);
        }
    }
    transaction.commit();
    return figures;
}

PageFigures ReadPageCounts(Connection &connection)
{
    Connection::Impl &impl = connection.impl();
    impl.requireOpen();
    // The request is a list of item codes closed by isc_info_end; the reply is read by code, so
    // the order here does not matter.
    const char items[] = {isc_info_reads, isc_info_writes, isc_info_fetches, isc_info_marks, isc_info_end};
    char buffer[128] = {};
    ISC_STATUS_ARRAY st;
    isc_database_info(st, &impl.db, sizeof items, items, sizeof buffer, buffer);
    detail::check(st);
    PageFigures figures;
    // Each entry of the reply is a code byte, a two-byte length with the low byte first, and the
    // value. With length 4 the pointer moves 1 + 2 + 4 = 7 bytes to the next code. Stopping 3
    // bytes before the end leaves room for a whole code and length.
    for (const char *p = buffer; p < buffer + sizeof buffer - 3 && *p != isc_info_end;) {
        const char item = *p++;
        const short length = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const std::int64_t value = isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(p), length);
        p += length;
        switch (item) {
        case isc_info_reads: figures.reads = value; break;
        case isc_info_writes: figures.writes = value; break;
        case isc_info_fetches: figures.fetches = value; break;
        case isc_info_marks: figures.marks = value; break;
        default: break;
        }
    }
    return figures;
}

// The initialisers go by position and must follow the order of the fields in TableFigures. Updates
// of 130 after and 100 before give 30; swapped arguments give negative figures.
TableFigures operator-(const TableFigures &a, const TableFigures &b)
{
    return {a.sequentialReads - b.sequentialReads, a.indexedReads - b.indexedReads, a.updates - b.updates,
            a.inserts - b.inserts,                 a.deletes - b.deletes,           a.backVersionReads - b.backVersionReads,
            a.fragmentReads - b.fragmentReads,     a.purges - b.purges,             a.expunges - b.expunges};
}

PageFigures operator-(const PageFigures &a, const PageFigures &b)
{
    return {a.reads - b.reads, a.writes - b.writes, a.fetches - b.fetches, a.marks - b.marks};
}

// Each arg() replaces the lowest marker left, so the calls must keep this order. "reads 12+40 idx"
// means 12 sequential and 40 indexed reads.
QString TableFiguresText(const TableFigures &t)
{
    return QStringLiteral("reads %1+%2 idx, updates %3, inserts %4, deletes %5, back-version reads %6, "
                          "fragment reads %7, purges %8, expunges %9")
        .arg(t.sequentialReads)
        .arg(t.indexedReads)
        .arg(t.updates)
        .arg(t.inserts)
        .arg(t.deletes)
        .arg(t.backVersionReads)
        .arg(t.fragmentReads)
        .arg(t.purges)
        .arg(t.expunges);
}

QString PageFiguresText(const PageFigures &p)
{
    return QStringLiteral("pages read %1, written %2, fetched %3, marked %4")
        .arg(p.reads)
        .arg(p.writes)
        .arg(p.fetches)
        .arg(p.marks);
}

} // namespace db
