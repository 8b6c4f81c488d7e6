#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"

#include "DatFrmTestSupport.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class DBControlsTest : public datfrmtest::DatFrmTest
{
protected:
    void SetUp() override
    {
        DatFrmTest::SetUp();
        first = addPerson(u("01"), u("01"), u("01"), 1, u("หนึ่ง"));
        second = addPerson(u("01"), u("01"), u("01"), 2, u("สอง"));
        conn().execute(u("update TB_SALARY set SALARY1 = 15000, DIS_CHECK = 1, PTYPE = '2..พนักงานราชการ' where ID = ?"),
                       {first});
        module->SalTbl.close();
        module->SalTbl.setSql(u("select * from TB_SALARY order by ITEMNUM"));
        module->SalTbl.open();
    }

    db::Dataset &sal() { return module->SalTbl; }
    std::int64_t first = 0, second = 0;
};

TEST_F(DBControlsTest, EditShowsTheFormattedValueAndWritesWhatIsTyped)
{
    TDBEdit edit;
    edit.SetDataSource(&module->SalSrc);
    edit.SetDataField(u("SALARY1"));
    EXPECT_EQ(edit.text(), u("15,000.00"));
    EXPECT_FALSE(edit.isReadOnly());

    typeInto(&edit, u("16,250.5"));
    EXPECT_TRUE(sal().isEditing());
    EXPECT_EQ(sal().field(u("SALARY1")).asCurrency(), *Currency::parse("16250.50"));
    sal().post();
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select SALARY1 from TB_SALARY where ID = ?"), {first})),
              *Currency::parse("16250.50"));

    // Moving to another person shows that person's value.
    sal().next();
    EXPECT_EQ(edit.text(), QString());
    sal().first();
    EXPECT_EQ(edit.text(), u("16,250.50"));
}

TEST_F(DBControlsTest, EditOfAFieldThatCannotBeWrittenIsReadOnly)
{
    TDBEdit unknown;
    unknown.SetDataSource(&module->SalSrc);
    unknown.SetDataField(u("NO_SUCH_FIELD"));
    EXPECT_TRUE(unknown.isReadOnly());

    TDBEdit own;
    own.SetFieldReadOnly(true);
    own.SetDataSource(&module->SalSrc);
    own.SetDataField(u("NAME"));
    EXPECT_TRUE(own.isReadOnly());
    EXPECT_EQ(own.text(), u("หนึ่ง"));

    module->SalTbl.close();
    EXPECT_TRUE(own.text().isEmpty());
}

TEST_F(DBControlsTest, TextComboAndCheckBoxFollowTheRow)
{
    TDBText text;
    text.SetDataSource(&module->SalSrc);
    text.SetDataField(u("NAME"));
    TDBComboBox combo;
    combo.addItems({u("1..ข้าราชการ"), u("2..พนักงานราชการ")});
    combo.SetDataSource(&module->SalSrc);
    combo.SetDataField(u("PTYPE"));
    TDBCheckBox check;
    check.SetDataSource(&module->SalSrc);
    check.SetDataField(u("DIS_CHECK"));

    EXPECT_EQ(text.text(), u("หนึ่ง"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(check.isChecked());

    // Choosing an item and unticking write into the row.
    combo.setCurrentIndex(0);
    emit combo.textActivated(combo.currentText());
    check.click();
    EXPECT_EQ(sal().field(u("PTYPE")).asString(), u("1..ข้าราชการ"));
    EXPECT_EQ(sal().field(u("DIS_CHECK")).asInteger(), 0);
    sal().post();

    sal().next();
    EXPECT_EQ(text.text(), u("สอง"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_FALSE(check.isChecked());
}

TEST_F(DBControlsTest, GridAndDatasetFollowEachOther)
{
    TDBGrid grid;
    grid.SetDataSource(&module->SalSrc);
    grid.SetColumns({{u("ITEMNUM"), u("ที่"), Qt::AlignCenter, 40}, {u("NAME"), u("ชื่อ"), Qt::AlignLeft, 100}});
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), u("1"));
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), u("สอง"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), u("ชื่อ"));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // The dataset moves: the grid follows.
    sal().last();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // The user picks a row: the dataset follows.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(sal().recNo(), 1);

    // A third person after a reopen: the grid grows.
    addPerson(u("01"), u("01"), u("01"), 3, u("สาม"));
    sal().close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    sal().open();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->index(2, 1).data().toString(), u("สาม"));

    // A field the dataset lacks shows nothing.
    grid.SetColumns({{u("NO_SUCH_FIELD"), u("?"), Qt::AlignLeft, 40}});
    EXPECT_FALSE(grid.model()->index(0, 0).data().isValid());
}

} // namespace
