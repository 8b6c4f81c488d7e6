/*
 * Tests the data-aware date picker widget on a real database made anew for each test. The dataset
 * starts on the first of three rows: a readable date, a null, and a date that does not exist. Keys
 * go to the focused picker, its changes pass through the data source into the dataset's row, and
 * posting carries them to the table. Checks therefore read the dataset's field for the pending row
 * and stored() for what was saved. Moving the focus to the second control confirms a change, so
 * the window has to be active.
 */
#include "foundation/datepicker/DateFieldText.h"
#include "foundation/db/Connection.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/gui/datepicker/DBPlioDateTimePicker.h"

#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

TDateTime dateOf(int y, int m, int d)
{
    return DateTimeOf(QDate(y, m, d));
}

// A person table with a contract date, shown on a window by a data-aware picker.
class DBPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = tmp.file(QStringLiteral("picker.fdb"));
        db::Connection::create(path);
        conn.open(path);
        conn.execute(QStringLiteral("create table TB_SALARY (ID integer not null primary key,"
                                    " FULLNAME varchar(40), EMPDATE varchar(8))"));
        // A nullptr date is inserted as an SQL null. The last one, 31 April, fits the column but
        // is no date.
        const char *rows[][2] = {{"สมชาย", "25670715"}, {"สมหญิง", nullptr}, {"สมศรี", "25670431"}};
        int id = 0;
        for (const auto &row : rows)
            conn.execute(QStringLiteral("insert into TB_SALARY (ID, FULLNAME, EMPDATE) values (?, ?, ?)"),
                         {std::int64_t(++id), QString::fromUtf8(row[0]),
                          row[1] ? db::Value(QString::fromLatin1(row[1])) : db::Value()});
        ds.setConnection(&conn);
        // The order is part of the tests: next() from the start reaches the null date and last()
        // the unreadable one.
        ds.setSql(QStringLiteral("select * from TB_SALARY order by ID"));
        ds.open();
        source.setDataset(&ds);

        window.resize(240, 80);
        picker = new TDBPlioDateTimePicker(&window);
        picker->setObjectName(QStringLiteral("EMPDATE"));
        // Set before the binding, so the expected texts do not depend on the machine's locale.
        picker->Model().SetLocale(
            {QStringLiteral("d/M/yyyy"), QString(), QStringLiteral("/"), QStringLiteral(":")});
        picker->SetDataSource(&source);
        picker->SetDataField(QStringLiteral("EMPDATE"));
        picker->move(10, 10);
        other = new QLineEdit(&window);
        other->move(10, 45);
        window.show();
        window.activateWindow();
        // Focus changes and key presses need an active window; a failed assertion here keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::EventWaitMs));
    }

    db::Value stored(int id)
    {
        // Asks the table and not the dataset, so an edit that has not been posted does not show
        // here.
        return conn.scalar(QStringLiteral("select EMPDATE from TB_SALARY where ID = ?"), {std::int64_t(id)});
    }

    // Members are destroyed from the last to the first: the window goes with its picker and line
    // edit, then the source, dataset and connection, and the folder with the database file last.
    TempFolder tmp;
    db::Connection conn;
    db::Dataset ds;
    db::DataSource source;
    QWidget window;
    TDBPlioDateTimePicker *picker = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST_F(DBPickerTest, ShowsTheFieldAndSavesTheEdit)
{
    EXPECT_EQ(picker->DataField(), QStringLiteral("EMPDATE"));
    EXPECT_EQ(picker->DataSource(), &source);
    EXPECT_EQ(picker->DateTime(), dateOf(2024, 7, 15));
    EXPECT_EQ(picker->DisplayText(), QStringLiteral("15/07/2567"));
    EXPECT_FALSE(picker->Model().EffectiveReadOnly());

    picker->setFocus();
    // Typing the day already puts the row in the edit state. The field is checked after the focus
    // has moved, and the table after the post: day 15 becomes 20.
    QTest::keyClicks(picker, QStringLiteral("20"));
    EXPECT_TRUE(ds.isEditing());
    other->setFocus();
    EXPECT_EQ(ds.field(QStringLiteral("EMPDATE")).asString(), QStringLiteral("25670720"));
    ds.post();
    EXPECT_EQ(stored(1), db::Value(QStringLiteral("25670720")));
}

TEST_F(DBPickerTest, AChangeReachesTheRowEvenWhenSavedWithoutLeavingThePicker)
{
    picker->setFocus();
    // The focus never leaves the picker, so the 16th can reach the row only if the post asks the
    // picker for its pending change.
    QTest::keyClick(picker, Qt::Key_Up);
    // A save from a shortcut or a toolbar button leaves the focus where it is.
    ds.post();
    EXPECT_EQ(stored(1), db::Value(QStringLiteral("25670716")));

    QTest::keyClick(picker, Qt::Key_Up);
    ds.next();  // moving on posts the pending row
    EXPECT_EQ(stored(1), db::Value(QStringLiteral("25670717")));
    EXPECT_TRUE(picker->HasNullDate());
}

TEST_F(DBPickerTest, EscapeShowsAndKeepsTheStoredDate)
{
    picker->setFocus();
    QTest::keyClicks(picker, QStringLiteral("20"));
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(picker->DateTime(), dateOf(2024, 7, 15));
    EXPECT_EQ(ds.field(QStringLiteral("EMPDATE")).asString(), QStringLiteral("25670715"));

    // N empties, Escape brings the date back.
    QTest::keyClick(picker, Qt::Key_N);
    // N empties the field at once, while the picker still has the focus.
    EXPECT_TRUE(ds.field(QStringLiteral("EMPDATE")).isNull());
    QTest::keyClick(picker, Qt::Key_Escape);
    // The field was already null in the pending row, so Escape has to put the stored text back
    // into it; the post then saves the date unchanged.
    EXPECT_EQ(ds.field(QStringLiteral("EMPDATE")).asString(), QStringLiteral("25670715"));
    ds.post();
    EXPECT_EQ(stored(1), db::Value(QStringLiteral("25670715")));
}

TEST_F(DBPickerTest, NullFieldStaysNullUntilEdited)
{
    other->setFocus();
    ds.next();
    EXPECT_TRUE(picker->HasNullDate());
    EXPECT_EQ(picker->DisplayText(), QStringLiteral("NULL"));
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Escape);
    QTest::keyClick(picker, Qt::Key_N);
    other->setFocus();
    // Emptying what is already empty must not start an edit, or passing through the row would lead
    // to a needless save.
    EXPECT_FALSE(ds.isEditing());
    EXPECT_TRUE(ds.field(QStringLiteral("EMPDATE")).isNull());

    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Up);  // today
    other->setFocus();
    ds.post();
    EXPECT_EQ(stored(2), db::Value(DateToStrYYYYMMDD(CurrentDate())));
}

TEST_F(DBPickerTest, UnreadableStoredDateShowsNoDateAndIsKept)
{
    QString reported;
    // Connected before the move, because the report comes while the row is being shown.
    QObject::connect(picker, &TDBPlioDateTimePicker::FieldUnreadable, [&](const QString &m) { reported = m; });
    ds.last();
    EXPECT_TRUE(picker->HasNullDate());  // not the previous person's date
    EXPECT_FALSE(reported.isEmpty());
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Escape);
    other->setFocus();
    EXPECT_FALSE(ds.isEditing());
    EXPECT_EQ(stored(3), db::Value(QStringLiteral("25670431")));
}

TEST_F(DBPickerTest, ReadOnlyAndUnboundPickers)
{
    picker->SetReadOnly(true);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Up);
    // The key is refused before the dataset is asked for the edit state.
    EXPECT_FALSE(ds.isEditing());
    picker->SetReadOnly(false);

    ds.close();
    EXPECT_TRUE(picker->HasNullDate());
    EXPECT_TRUE(picker->Model().EffectiveReadOnly());
    // Changed while the dataset is closed; the picker takes the new state over when it opens
    // again.
    ds.setReadOnly(true);
    ds.open();
    EXPECT_EQ(picker->DateTime(), dateOf(2024, 7, 15));
    EXPECT_TRUE(picker->Model().EffectiveReadOnly());
    ds.close();
    ds.setReadOnly(false);
    ds.open();
    EXPECT_FALSE(picker->Model().EffectiveReadOnly());

    // The dataset is open and writable at this point, so the read-only state can come only from
    // the missing source.
    picker->SetDataSource(nullptr);
    EXPECT_TRUE(picker->HasNullDate());
    EXPECT_TRUE(picker->Model().EffectiveReadOnly());
}
