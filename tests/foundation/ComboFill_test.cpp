/*
 * Checks that filling a combo box from a query replaces whatever the box held: each row becomes
 * one item, its named columns joined by "..", and the first item is selected. A query that finds
 * no row leaves the box with no items and no text.
 */
#include "foundation/db/Connection.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/schema/SchemaRoutines.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

TEST(ComboFill, FillsFromRowsOrLeavesEmpty)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("t.fdb"));
    db::Connection::create(path);
    db::Connection conn;
    conn.open(path);
    // The inserts below leave out the NOT NULL ID, so they succeed only if the table supplies it
    // by itself.
    schema::CreateTable(conn, QStringLiteral("TB_P"), QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, PCODE VARCHAR(3), NAME VARCHAR(20)"));
    conn.execute(QStringLiteral("INSERT INTO TB_P (PCODE, NAME) VALUES ('001', ?)"), {QStringLiteral("ครู")});
    conn.execute(QStringLiteral("INSERT INTO TB_P (PCODE, NAME) VALUES ('002', ?)"), {QStringLiteral("ผู้อำนวยการ")});

    QComboBox combo;
    combo.setEditable(true);
    // A leftover item or leftover typed text would show up in the count and text checks below.
    combo.addItem(QStringLiteral("old"));
    combo.setEditText(QStringLiteral("typed"));

    FillComboFromSql(conn, QStringLiteral("SELECT * FROM TB_P ORDER BY PCODE"), &combo,
                     {QStringLiteral("PCODE"), QStringLiteral("NAME")});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("002..ผู้อำนวยการ"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("001..ครู"));

    FillComboFromSql(conn, QStringLiteral("SELECT * FROM TB_P WHERE PCODE = '999'"), &combo, {QStringLiteral("NAME")});
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.currentText().isEmpty());
}

} // namespace
