#include "foundation/ColumnCatalogue.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/SaveFault.h"

#include "DatFrmTestSupport.h"
#include "ModalDriver.h"

#include "foundation/db/Dataset.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Keys as the user presses them, into whatever the box holds.
void press(QLineEdit *edit, const QString &keys)
{
    for (const QChar c : keys) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &key);
    }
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

    // The persons' names and salaries, edited in place.
    void editPersons(TDBGrid &grid)
    {
        grid.SetDataSource(&module->SalSrc);
        grid.SetColumns({{u("NAME"), u("ชื่อ"), Qt::AlignLeft, 100}, {u("SALARY1"), u("เงินเดือน"), Qt::AlignRight, 80}});
        grid.SetEditable(true);
    }

    // A control over a field of the person list.
    template <typename Control>
    void bind(Control &control, const char *field)
    {
        control.SetDataSource(&module->SalSrc);
        control.SetDataField(u(field));
    }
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
    EXPECT_EQ(sal().field(u("SALARY1")).asCurrency(), *Currency::fromProgramText("16250.50"));
    sal().post();
    EXPECT_EQ(std::get<Currency>(conn().scalar(u("select SALARY1 from TB_SALARY where ID = ?"), {first})),
              *Currency::fromProgramText("16250.50"));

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
    // The user picks a row: the dataset follows, and the cell chosen stays
    // current, so that typing goes into it.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    EXPECT_EQ(sal().recNo(), 1);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 1));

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

TEST_F(DBControlsTest, AnEditableGridWritesCellsAndShowsTheRowBeingAdded)
{
    TDBGrid grid;
    grid.SetDataSource(&module->SalSrc);
    grid.SetColumns({{u("NAME"), u("ชื่อ"), Qt::AlignLeft, 100}, {u("SALARY1"), u("เงินเดือน"), Qt::AlignRight, 80}});
    DatasetTableModel *model = grid.Model();
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable) << "grids are read-only unless told";
    grid.SetEditable(true);
    ASSERT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable);

    // A cell of another row: the dataset goes there and edits; an amount loses its commas.
    EXPECT_EQ(model->index(0, 1).data(Qt::EditRole).toString(), u("15000.00"));
    ASSERT_TRUE(model->setData(model->index(1, 1), u("16,250.5")));
    EXPECT_EQ(sal().recNo(), 2);
    EXPECT_TRUE(sal().isEditing());
    EXPECT_EQ(sal().field(u("SALARY1")).asCurrency(), *Currency::fromProgramText("16250.5"));
    EXPECT_EQ(model->index(1, 1).data().toString(), u("16,250.50"));
    // Nothing typed into an amount empties it.
    ASSERT_TRUE(model->setData(model->index(1, 1), u(" ")));
    EXPECT_TRUE(sal().field(u("SALARY1")).isNull());
    sal().cancel();

    // A row being added shows below the others with what is typed into it, and
    // choosing another row stores it.
    sal().append();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_TRUE(model->setData(model->index(2, 0), u("สาม")));
    EXPECT_EQ(model->index(2, 0).data().toString(), u("สาม"));
    EXPECT_EQ(model->index(1, 0).data().toString(), u("สอง"));
    grid.setCurrentIndex(model->index(0, 0));
    EXPECT_FALSE(sal().isEditing());
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where NAME = 'สาม'")), 1);
    EXPECT_EQ(model->rowCount(), 3);
}

// A number the column cannot hold is refused as it is typed, naming the cell
// and what the column takes, and the row is left alone; Thai digits and
// thousands commas are an amount like any other.
TEST_F(DBControlsTest, AGridRefusesANumberItsColumnCannotHold)
{
    TDBGrid grid;
    editPersons(grid);
    DatasetTableModel *model = grid.Model();
    QStringList refused;
    QObject::connect(model, &EditableTableModel::refused, [&refused](const QString &why) { refused << why; });
    // SALARY1 NUMERIC(15,2).
    const QString limit = u("ข้อมูลในช่อง \"เงินเดือน\" แถวที่ 2 ต้องเป็นตัวเลขไม่เกิน 9,999,999,999,999.99 "
                            "ทศนิยมไม่เกิน 2 ตำแหน่ง ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง");
    struct Case
    {
        const char *typed;
        const char *stored; // nullptr: refused
    };
    const Case cases[] = {
        {"12x", nullptr},
        {"1e5", nullptr},
        {"1.234", nullptr},
        {"10,000,000,000,000", nullptr},
        {"-10000000000000", nullptr},
        {"99999999999999999999999", nullptr},
        {"9,999,999,999,999.99", "9999999999999.99"},
        {"๑๕,๐๐๐.๕", "15000.5"},
        {" 16,250.50 ", "16250.5"},
        {"-25", "-25"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        refused.clear();
        const bool taken = model->setData(model->index(1, 1), u(c.typed));
        EXPECT_EQ(taken, c.stored != nullptr);
        if (!c.stored) {
            EXPECT_EQ(refused, QStringList{limit});
            EXPECT_FALSE(sal().isEditing()) << "a refused cell leaves the row alone";
            const EditableTableModel::Refusal kept = model->takeRefusal();
            EXPECT_EQ(QModelIndex(kept.cell), model->index(1, 1));
            EXPECT_EQ(kept.typed, u(c.typed));
            continue;
        }
        EXPECT_TRUE(refused.isEmpty());
        EXPECT_EQ(sal().field(u("SALARY1")).asCurrency(), *Currency::fromProgramText(c.stored));
        sal().cancel();
    }
}

// The editor of a cell is found wherever the grid's current index went since
// it opened, and a cell refused once does not leave the grid deaf: its
// correction goes in.
TEST_F(DBControlsTest, AnOpenCellIsTakenWhereverItIsAndAfterARefusal)
{
    TDBGrid grid;
    editPersons(grid);
    DatasetTableModel *model = grid.Model();
    const QModelIndex name = model->index(1, 0);
    const QModelIndex salary = model->index(1, 1);

    // A double-click on another row's cell: the row moves, with its first cell
    // current, and the editor opens in the cell clicked.
    grid.setCurrentIndex(name);
    grid.edit(salary);
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(salary));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(grid.currentIndex(), name);
    editor->setText(u("15,000x"));
    ASSERT_EQ(OpenCellEditor(&grid), editor);
    EXPECT_FALSE(TakeOpenCell(&grid));
    EXPECT_EQ(grid.indexWidget(salary), editor) << "the refused cell stays open as typed";
    EXPECT_EQ(editor->text(), u("15,000x"));
    EXPECT_FALSE(sal().isEditing());

    editor->setText(u("15,000"));
    EXPECT_TRUE(TakeOpenCell(&grid));
    EXPECT_EQ(grid.indexWidget(salary), nullptr);
    EXPECT_EQ(sal().field(u("SALARY1")).asCurrency(), Currency::baht(15000));

    // A cell whose editor closed without its refused value (the focus moved
    // off) is opened again as typed before anything goes on.
    ASSERT_FALSE(model->setData(name, QVariant()) && model->setData(salary, u("abc")));
    ASSERT_EQ(OpenCellEditor(&grid), nullptr);
    EXPECT_FALSE(TakeOpenCell(&grid));
    editor = qobject_cast<QLineEdit *>(grid.indexWidget(salary));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u("abc"));
    sal().cancel();
}

// A row the engine refuses as it is stored is told over the page of its grid,
// naming the cell and what its column holds; the row stays in edit as typed.
TEST_F(DBControlsTest, ARowTheEngineRefusesIsToldOverItsOwnPageNamingTheCell)
{
    QWidget window;
    auto *pages = new QTabWidget(&window);
    (new QVBoxLayout(&window))->addWidget(pages);
    auto *first = new QWidget;
    auto *grid = new TDBGrid(first);
    (new QVBoxLayout(first))->addWidget(grid);
    pages->addTab(first, u("รายชื่อ"));
    pages->addTab(new QWidget, u("อื่น ๆ"));
    editPersons(*grid);
    window.show();
    DatasetTableModel *model = grid->Model();
    const QString tooLong = u("ก").repeated(81);
    ASSERT_TRUE(model->setData(model->index(1, 0), tooLong)) << "a text is the engine's to refuse";

    // Its page was left; the tab control's own handler never runs.
    pages->setCurrentIndex(1);
    int changes = 0;
    QObject::connect(pages, &QTabWidget::currentChanged, [&changes] { ++changes; });
    QString told;
    int pageWhenTold = -1;
    modal::onNext(
        [&](QWidget *w) {
            told = qobject_cast<QMessageBox *>(w)->text();
            pageWhenTold = pages->currentIndex();
            qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
        },
        modal::isMessageBox);
    EXPECT_FALSE(grid->StorePending());
    EXPECT_EQ(told, u("ข้อมูลในช่อง \"ชื่อ\" แถวที่ 2 ยาวเกิน 80 ตัวอักษร ไม่สามารถบันทึกได้ "
                      "กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
    EXPECT_EQ(pageWhenTold, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(grid->currentIndex(), model->index(1, 0));
    EXPECT_TRUE(sal().isEditing());
    EXPECT_EQ(sal().field(u("NAME")).asString(), tooLong);
    EXPECT_EQ(count(u("select count(*) from TB_SALARY where NAME = 'สอง'")), 1) << "nothing stored";
    sal().cancel();
}

TEST_F(DBControlsTest, TextBoxesRefuseMoreThanTheirColumnHolds)
{
    TDBEdit surname;
    bind(surname, "SUR");
    TDBEdit salary;
    bind(salary, "SALARY1");
    TDBComboBox type;
    bind(type, "PTYPE");

    // The catalogue's lengths: SUR VARCHAR(20), PTYPE VARCHAR(30); no limit on amounts.
    EXPECT_EQ(surname.maxLength(), 20);
    EXPECT_EQ(type.lineEdit()->maxLength(), 30);
    EXPECT_EQ(salary.maxLength(), QLineEdit().maxLength());

    // Thai marks count as characters of their own, as the engine counts them.
    const QString typed = u("ผู้ช่วย").repeated(30);
    typeInto(&surname, typed);
    EXPECT_EQ(surname.text(), typed.left(20));
    EXPECT_EQ(sal().field(u("SUR")).asString(), typed.left(20));
    sal().post();
    EXPECT_EQ(std::get<QString>(conn().scalar(u("select SUR from TB_SALARY where ID = ?"), {first})), typed.left(20));
}

TEST_F(DBControlsTest, ANumberBoxKeepsTheKeyThatStartsTheEdit)
{
    TDBEdit salary;
    bind(salary, "SALARY1");
    salary.setFocus();
    salary.selectAll();
    // The first key replaces the selected value and puts the row into Edit.
    press(&salary, u("-"));
    EXPECT_TRUE(sal().isEditing());
    EXPECT_EQ(salary.text(), u("-"));
    EXPECT_TRUE(salary.HasPendingText());
    press(&salary, u("25"));
    EXPECT_EQ(salary.text(), u("-25"));
    EXPECT_EQ(sal().field(u("SALARY1")).asCurrency(), Currency::baht(-25));

    // The same for a text box.
    TDBEdit name;
    bind(name, "NAME");
    sal().cancel();
    name.selectAll();
    press(&name, u("ก"));
    EXPECT_EQ(name.text(), u("ก"));
    EXPECT_EQ(sal().field(u("NAME")).asString(), u("ก"));
}

TEST_F(DBControlsTest, WithNoRowTheControlsTakeNoTypingAndMakeNoRow)
{
    sal().close();
    sal().setSql(u("select * from TB_SALARY where DCODE = '99' order by ITEMNUM"));
    sal().open();
    ASSERT_TRUE(sal().isEmpty());
    TDBEdit salary;
    bind(salary, "SALARY1");
    TDBEdit name;
    bind(name, "NAME");
    TDBComboBox type;
    type.addItems({u("1..ข้าราชการ")});
    bind(type, "PTYPE");
    TDBCheckBox check;
    bind(check, "DIS_CHECK");

    EXPECT_TRUE(salary.isReadOnly());
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_TRUE(type.lineEdit()->isReadOnly());
    typeInto(&salary, u("15000"));
    press(&name, u("ใคร"));
    emit type.textActivated(u("1..ข้าราชการ"));
    check.click();
    EXPECT_FALSE(sal().isEditing());
    EXPECT_TRUE(sal().isEmpty());
    EXPECT_FALSE(check.isChecked());
    EXPECT_EQ(count(u("select count(*) from TB_SALARY")), 2);

    // A person in the list: the same boxes edit that person.
    sal().close();
    sal().setSql(u("select * from TB_SALARY order by ITEMNUM"));
    sal().open();
    EXPECT_FALSE(salary.isReadOnly());
    EXPECT_FALSE(type.lineEdit()->isReadOnly());
}

TEST_F(DBControlsTest, TheCatalogueSaysWhatAColumnHolds)
{
    db::DataSource &source = module->SalSrc;
    EXPECT_EQ(CatalogueTextLength(source, u("NAME")), 80);
    EXPECT_EQ(CatalogueTextLength(source, u("name")), 80);
    EXPECT_EQ(CatalogueTextLength(source, u("SALARY1")), 0);
    EXPECT_EQ(CatalogueTextLength(source, u("FullName")), 0);   // calculated
    EXPECT_EQ(CatalogueTextLength(source, u("NO_SUCH_FIELD")), 0);
    const auto salary = CatalogueColumn(source, u("SALARY1"));
    ASSERT_TRUE(salary.has_value());
    EXPECT_EQ(salary->precision, 15);
    EXPECT_EQ(salary->scale, 2);

    // What fits: NAME VARCHAR(80); an amount is kept in its storage type whatever
    // precision the column declares.
    const auto name = *CatalogueColumn(source, u("NAME"));
    struct Case
    {
        const char *field;
        QString value;
        bool fits;
    };
    const Case cases[] = {
        {"NAME", u("ก").repeated(80), true},
        {"NAME", u("ก").repeated(81), false},
        {"NAME", u("ผู้").repeated(27), false},   // 81 characters, 27 letters
        {"NAME", QString(), true},
        {"SALARY1", u("99999999999999"), true},
    };
    sal().edit();
    for (const Case &c : cases) {
        db::Field &field = sal().field(QLatin1String(c.field));
        field.setString(c.value);
        const auto column = *CatalogueColumn(source, QLatin1String(c.field));
        EXPECT_EQ(FitsColumn(field, column), c.fits) << c.field << " " << c.value.toStdString();
    }
    sal().cancel();
    EXPECT_EQ(name.length, 80);

    // What a number column takes, as a refusal tells it.
    const auto column = [](const char *type, int precision, int scale) {
        db::ColumnInfo c;
        c.typeName = QLatin1String(type);
        c.precision = precision;
        c.scale = scale;
        return c;
    };
    const db::ColumnInfo debt = column("DECIMAL", 10, 2);
    EXPECT_EQ(NumberProblem(debt), u("ต้องเป็นตัวเลขไม่เกิน 99,999,999.99 ทศนิยมไม่เกิน 2 ตำแหน่ง"));
    EXPECT_EQ(NumberProblem(column("INTEGER", 0, 0)), u("ต้องเป็นตัวเลขไม่เกิน 2,147,483,647 ไม่มีทศนิยม"));
    EXPECT_EQ(NumberProblem(column("DOUBLE PRECISION", 0, 0)), u("ต้องเป็นตัวเลข ทศนิยมไม่เกิน 4 ตำแหน่ง"));
    EXPECT_EQ(ColumnAmount(u("99,999,999.99"), debt), *Currency::fromProgramText("99999999.99"));
    EXPECT_EQ(ColumnAmount(u("-99999999.99"), debt), *Currency::fromProgramText("-99999999.99"));
    EXPECT_FALSE(ColumnAmount(u("100,000,000"), debt));
    EXPECT_FALSE(ColumnAmount(u("0.001"), debt));
    EXPECT_FALSE(ColumnAmount(u("1.5"), column("SMALLINT", 0, 0)));
    EXPECT_FALSE(ColumnAmount(u("32768"), column("SMALLINT", 0, 0)));
    EXPECT_EQ(RefusedValueText(u("นามสกุล"), 0, TextTooLongProblem(20)),
              u("ข้อมูลในช่อง \"นามสกุล\" ยาวเกิน 20 ตัวอักษร ไม่สามารถบันทึกได้ กรุณาแก้ไขแล้วบันทึกอีกครั้ง"));
}

} // namespace

// A text field's box declared a code: the field gets the Arabic digits read,
// and text that is no such code waits, refused on leaving, never written.
TEST_F(DBControlsTest, ACodeBoxWritesTheDigitsItRead)
{
    TDBEdit postcode;
    bind(postcode, "POSTCODE");
    // The column holds a postcode: its box holds one without a word of its own.
    ASSERT_EQ(DeclarationOf(&postcode)->kind, BoxKind::Code);
    DeclareCodeBox(&postcode, DigitCode(u("รหัสไปรษณีย์"), 5, 5));
    EXPECT_EQ(DeclarationOf(&postcode)->kind, BoxKind::Code);

    typeInto(&postcode, u("๑๐๒๐๐"));
    EXPECT_FALSE(postcode.HasPendingText());
    EXPECT_EQ(sal().field(u("POSTCODE")).asString(), u("10200"));
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&postcode, &leave);

    // Typed over what the box shows: every text on the way is no postcode, and
    // the field holds what it held before the typing.
    for (const char *typed : {"1020", "10,200", "10a00"}) {
        postcode.selectAll();
        press(&postcode, u(typed));
        EXPECT_TRUE(postcode.HasPendingText()) << typed;
        EXPECT_EQ(sal().field(u("POSTCODE")).asString(), u("10200")) << typed;
        EXPECT_TRUE(postcode.PendingRefusal().contains(u("รหัสไปรษณีย์"))) << postcode.PendingRefusal().toStdString();
        EXPECT_FALSE(postcode.UpdateRecord()) << typed;
    }
    typeInto(&postcode, QString());
    EXPECT_TRUE(postcode.UpdateRecord());
    EXPECT_EQ(sal().field(u("POSTCODE")).asString(), QString());
}

// While a box holds a text its reader refuses, its field keeps what it held
// before the typing (never "18" read from the "18" of "18,00", never a
// citizen ID one digit short emptied), and storing the row or leaving it is
// refused in the box's words, the row staying in edit with what was typed.
TEST_F(DBControlsTest, ARefusedTextKeepsTheFieldAndStopsEveryPostAndMove)
{
    conn().execute(u("update TB_SALARY set SALARY1 = 18000, PID = '3100100123456', BID = '123-4-56789-0' where ID = ?"),
                   {first});
    sal().refresh();
    ASSERT_EQ(sal().field(u("ID")).asInteger(), first);
    struct Case
    {
        const char *field;
        const char *typed;
        const char *held;
        const char *refusal;
    };
    const Case cases[] = {
        {"SALARY1", "18,00", "18000.00", "\"18,00\""},
        {"SALARY1", "1800O", "18000.00", "\"1800O\""},
        {"PID", "310010012345", "3100100123456", "ต้องมี 13 หลัก"},
        {"BID", "123-4-5678", "123-4-56789-0", "ต้องมี 10 ถึง 15 หลัก"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        TDBEdit box;
        bind(box, c.field);
        typeInto(&box, u(c.typed));
        EXPECT_TRUE(box.HasPendingText());
        EXPECT_EQ(sal().field(u(c.field)).asString(), u(c.held));
        EXPECT_TRUE(sal().isEditing());
        for (const auto &[what, leave] : std::initializer_list<std::pair<const char *, std::function<void()>>>{
                 {"post", [&] { sal().post(); }},
                 {"move", [&] { sal().next(); }},
                 {"refresh", [&] { sal().refresh(); }}}) {
            SCOPED_TRACE(what);
            try {
                leave();
                ADD_FAILURE() << "the row was left past the refused text";
            } catch (const db::EditRefusedError &e) {
                EXPECT_TRUE(e.userText().contains(u(c.refusal))) << e.userText().toStdString();
                EXPECT_EQ(e.control(), &box);
            }
            EXPECT_TRUE(sal().isEditing());
            EXPECT_EQ(sal().field(u("ID")).asInteger(), first);
            EXPECT_EQ(box.text(), u(c.typed));
        }
        // The window names the box and gives it back.
        try {
            sal().post();
        } catch (const std::exception &e) {
            const SaveFault fault = DescribeSaveFault(nullptr, e);
            EXPECT_TRUE(fault.text.contains(u(c.refusal)));
            EXPECT_EQ(fault.box, &box);
        }
        // Escape shows what the field holds; the row is stored as it was.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
        EXPECT_FALSE(box.HasPendingText());
        sal().post();
        sal().refresh();
        EXPECT_EQ(sal().field(u(c.field)).asString(), u(c.held));
    }
    // Typed whole, the citizen ID as the card prints it is stored as its digits.
    TDBEdit citizen;
    bind(citizen, "PID");
    typeInto(&citizen, u("3-1005-00123-45-6"));
    EXPECT_EQ(citizen.text(), u("3-1005-00123-45-6"));
    EXPECT_FALSE(citizen.HasPendingText());
    sal().post();
    EXPECT_EQ(sal().field(u("PID")).asString(), u("3100500123456"));
}

// A combo declared to hold a code takes an item by its code typed in Thai or
// Arabic digits; a text no code of that rule waits, refused, the field as it was.
TEST_F(DBControlsTest, ACodeComboChoosesTheItemOfTheCodeTyped)
{
    TDBComboBox bank;
    bank.addItems({QString(), u("002 - BBL - ธ.กรุงเทพ จก."), u("006 - KTB - ธ.กรุงไทย จก.")});
    bind(bank, "BANKCODE");
    DeclareCodeBox(&bank, DigitCode(u("รหัสธนาคาร"), 3, 3));
    typeInto(bank.lineEdit(), u("๐๐๖"));
    EXPECT_EQ(sal().field(u("BANKCODE")).asString(), u("006 - KTB - ธ.กรุงไทย จก."));
    EXPECT_TRUE(bank.PendingRefusal().isEmpty());
    sal().post();
    typeInto(bank.lineEdit(), u("06x"));
    EXPECT_EQ(sal().field(u("BANKCODE")).asString(), u("006 - KTB - ธ.กรุงไทย จก."));
    EXPECT_TRUE(bank.PendingRefusal().contains(u("รหัสธนาคาร"))) << bank.PendingRefusal().toStdString();
    EXPECT_THROW(sal().post(), db::EditRefusedError);
    // A code of no item of the list is kept as its digits.
    typeInto(bank.lineEdit(), u("๐๓๔"));
    sal().post();
    EXPECT_EQ(sal().field(u("BANKCODE")).asString(), u("034"));
}
