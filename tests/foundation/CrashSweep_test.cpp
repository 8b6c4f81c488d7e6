// The open sequence killed at a spread of the engine's own page writes, on a
// first start and on the upgrade of an older database with 200 persons; after
// every kill a normal start (the leftovers removed, the database opened) must
// find the whole schema, every table numbering its rows, and every person.
//
// PAYMORA_CRASH_POINTS sets the number of kills per case (12 by default); a
// number of 0 kills at every page write.

#include "FaultChild.h"
#include "SchemaTestSupport.h"

#include "foundation/LeftoverFiles.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Transaction.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/schema/SchemaRoutines.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace schematest;

namespace {

constexpr int Persons = 200;

QString live(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("KORVANE.FDB"));
}

// What a folder holds after a normal start: the schema, the key objects and
// the persons.
struct Snapshot
{
    TableColumns schema;
    QStringList generators;
    QStringList triggers;
    int persons = 0;
};

Snapshot takeSnapshot(db::Connection &conn)
{
    return {readSchema(conn), generators(conn), triggers(conn),
            number(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM TB_SALARY")))};
}

// An installation of an older program version: the script's tables only (the
// bank account still 13 characters, no program table, no added column), the
// settings table, and the persons.
void makeOlderDatabase(const QString &folder)
{
    db::Connection::create(live(folder));
    db::Connection conn;
    conn.open(live(folder));
    conn.execute(QStringLiteral("CREATE TABLE TB_CONFIG (SECTOR VARCHAR(50), ITEMS VARCHAR(50), VALS VARCHAR(150))"));
    schema::CreateTablesFromScript(conn, folder, QStringLiteral("KORVANE"));
    db::Transaction work(conn);
    for (int i = 1; i <= Persons; ++i)
        conn.execute(QStringLiteral("INSERT INTO TB_SALARY (ITEMNUM, PID, BID, NAME) VALUES (?, ?, ?, ?)"),
                     {Currency::baht(i), QStringLiteral("31001000%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("12345%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("บุคคล %1").arg(i)});
    work.commit();
}

// Every table with an ID gets one from its trigger.
void expectInsertsNumbered(db::Connection &conn)
{
    for (const QString &table : readSchema(conn).keys()) {
        if (table == u"TB_CONFIG")
            continue;
        db::Transaction work(conn);
        try {
            conn.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
        } catch (const db::DbError &e) {
            ADD_FAILURE() << table.toStdString() << ": " << e.message().toStdString();
        }
    }
}

QList<long> crashPoints(long writes)
{
    const int wanted = qEnvironmentVariableIsSet("PAYMORA_CRASH_POINTS")
                           ? qEnvironmentVariableIntValue("PAYMORA_CRASH_POINTS")
                           : 12;
    std::set<long> points;
    if (wanted <= 0 || wanted >= writes) {
        for (long n = 1; n <= writes; ++n)
            points.insert(n);
    } else {
        for (int k = 1; k <= wanted; ++k)
            points.insert(std::max(1L, writes * k / (wanted + 1)));
    }
    return QList<long>(points.begin(), points.end());
}

class CrashSweep : public ::testing::Test
{
protected:
    // A fresh copy of the case's folder.
    void prepare(const testsupport::TempFolder &folder, bool older)
    {
        copyProgramFiles(folder.path());
        if (older) {
            ASSERT_TRUE(QFile::copy(m_older.file(QStringLiteral("KORVANE.FDB")), live(folder.path())));
        }
    }

    void sweep(bool older)
    {
        if (older) {
            copyProgramFiles(m_older.path());
            makeOlderDatabase(m_older.path());
        }
        // A start that is never interrupted: how many page writes it makes, and
        // what it leaves.
        Snapshot reference;
        long writes = 0;
        {
            testsupport::TempFolder folder;
            prepare(folder, older);
            const faultchild::Outcome whole = faultchild::openIn(folder.path(), {lockFolder()});
            ASSERT_TRUE(whole.opened) << whole.messages.toStdString();
            writes = whole.writes;
            db::Connection conn;
            conn.open(live(folder.path()));
            reference = takeSnapshot(conn);
        }
        ASSERT_GT(writes, 20);
        ASSERT_EQ(reference.persons, older ? Persons : 0);

        // The kills of a group run side by side, then their next starts: each
        // start is mostly the engine waiting for its page writes to reach the
        // disk, so the waits overlap instead of adding up.  A next start is the
        // open sequence as the program runs it, in a child like the one killed.
        const QList<long> points = crashPoints(writes);
        for (qsizetype first = 0; first < points.size() && !HasFailure(); first += GroupSize) {
            struct Kill
            {
                long point = 0;
                testsupport::TempFolder folder;
                std::unique_ptr<faultchild::Opening> child;
            };
            std::vector<std::unique_ptr<Kill>> group;
            for (qsizetype i = first; i < std::min(first + GroupSize, points.size()); ++i) {
                auto kill = std::make_unique<Kill>();
                kill->point = points[i];
                prepare(kill->folder, older);
                kill->child = std::make_unique<faultchild::Opening>(
                    kill->folder.path(),
                    QStringList{lockFolder(), QStringLiteral("PAYMORA_KILL_AT_WRITE=%1").arg(kill->point)});
                group.push_back(std::move(kill));
            }
            for (auto &kill : group) {
                SCOPED_TRACE(QStringLiteral("killed at page write %1 of %2").arg(kill->point).arg(writes).toStdString());
                const faultchild::Outcome killed = kill->child->finish();
                EXPECT_TRUE(killed.killed) << killed.messages.toStdString();
                // The next start: the leftovers removed, the database opened.
                RemoveLeftoverFiles(kill->folder.path());
                kill->child = std::make_unique<faultchild::Opening>(kill->folder.path(), QStringList{lockFolder()});
            }
            for (auto &kill : group) {
                SCOPED_TRACE(QStringLiteral("killed at page write %1 of %2").arg(kill->point).arg(writes).toStdString());
                const faultchild::Outcome started = kill->child->finish();
                if (!started.opened) {
                    ADD_FAILURE() << "the start after the kill failed: " << started.messages.toStdString();
                    continue;
                }
                db::Connection conn;
                conn.open(live(kill->folder.path()));
                const Snapshot after = takeSnapshot(conn);
                EXPECT_EQ(after.schema, reference.schema);
                EXPECT_EQ(after.generators, reference.generators);
                EXPECT_EQ(after.triggers, reference.triggers);
                EXPECT_EQ(after.persons, reference.persons);
                expectInsertsNumbered(conn);
                conn.close();
                EXPECT_EQ(folderEntries(kill->folder.path()),
                          (QStringList{QStringLiteral("KORVANE.FDB"), QStringLiteral("KORVANE.FD_"),
                                       QStringLiteral("KORVANE.inc")}));
            }
        }
    }

    // How many kills run at once.
    static constexpr qsizetype GroupSize = 8;

    // The children keep the engine's lock files to themselves, apart from
    // every other program of this user that runs meanwhile; each database has
    // its own lock files in there.
    QString lockFolder() const { return QStringLiteral("FIREBIRD_LOCK=") + m_locks.path(); }

    testsupport::TempFolder m_older;
    testsupport::TempFolder m_locks;
};

TEST_F(CrashSweep, FirstStart)
{
    sweep(false);
}

TEST_F(CrashSweep, UpgradeOfAnOlderDatabase)
{
    sweep(true);
}

} // namespace
