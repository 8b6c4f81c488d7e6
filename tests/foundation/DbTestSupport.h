#pragma once

// A database of the test's own in a temporary folder, for the tests of the
// database layer.

#include "foundation/db/Connection.h"

#include "support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

namespace dbtest {

class FreshDbTest : public ::testing::Test
{
protected:
    void createDatabase(const QString &fileName)
    {
        path = tmp.file(fileName);
        db::Connection::create(path);
        conn.open(path);
    }

    // The table's ID comes from the generator when an insert brings none, as
    // in the program's own tables.
    void createTableWithId(const QString &table, const QString &columns, const QString &generator,
                           const QString &trigger)
    {
        conn.execute(QStringLiteral("create table %1 (%2)").arg(table, columns));
        conn.execute(QStringLiteral("create generator %1").arg(generator));
        conn.execute(QStringLiteral("create trigger %1 for %2 active before insert position 0 as"
                                    " begin if (new.ID is null) then new.ID = gen_id(%3, 1); end")
                         .arg(trigger, table, generator));
    }

    testsupport::TempFolder tmp;
    QString path;
    db::Connection conn;
};

} // namespace dbtest
