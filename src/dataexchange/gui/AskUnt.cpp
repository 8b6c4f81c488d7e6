/*
 * Lists one pay column of the persons under a condition and a sort, totals it, and lets the
 * officer write a new amount to one listed person or to everybody listed. The choices on the query
 * page lead to RunQuery, which turns them into a statement and opens m_query; the dataset's
 * after-open hook then titles the grid and adds up the total. A double click turns to the edit
 * page, whose save checks, counts, asks, writes and rereads the list. ColumnName ties the two
 * pages together, so it must be set by a query before a save can do anything. While the window
 * runs, the global CurrentInquiryList points at its dataset.
 */
#include "dataexchange/gui/AskUnt.h"
#include "foundation/gui/BoxDeclaration.h"

#include "banking/KtoRowsModel.h"
#include "banking/gui/KtoUnt.h"
#include "dataexchange/ColumnInquiry.h"
#include "dataexchange/InquiryList.h"
#include "deductions/gui/WindowProgress.h"
#include "foundation/ConvertError.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/ValueRefusal.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/TypedPrompt.h"
#include "foundation/gui/UiUtil.h"
#include "payrecords/BatchCounts.h"
#include "payrecords/gui/BatchQuestions.h"
#include "payrecords/gui/EnterKey.h"
#include "registers/gui/PrnUnt.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");

// A heading is told by its first character after blanks: "--- รายรับ ---" is one, "R1.." is not. A
// blank text is no heading, which is why RunQuery tests for a blank choice separately.
bool IsHeadingLine(const QString &text)
{
    const QString trimmed = TrimBlanks(text);
    return !trimmed.isEmpty() && trimmed.at(0) == u'-';
}

// Lets the window paint the item list's lines.
class ItemLineDelegate : public QStyledItemDelegate
{
public:
    // The window is only pointed at, not owned. The delegate belongs to the item box, which in
    // turn belongs to that window.
    ItemLineDelegate(const TAskFrm *window, QObject *parent) : QStyledItemDelegate(parent), m_window(window) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Heading lines go to the window's own painting; the items that can be chosen keep the
        // style's look, with selection and hover.
        if (IsHeadingLine(index.data().toString()))
            m_window->ComboBox1DrawItem(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    const TAskFrm *m_window;
};

QPushButton *CreateButton(QWidget *parent, const char *name, const QString &text, int glyph)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    SetButtonGlyph(button, glyph);
    return button;
}

} // namespace

// m_source takes the address of m_query, so m_query must stay declared before it in the class.
TAskFrm::TAskFrm(QWidget *owner) : QDialog(owner), m_source(&m_query)
{
    FormCreate();
}

// Prepare called without Execute leaves the global list pointing at m_query, which dies with the
// window. The pointer is compared first so that a list set by somebody else is left alone.
TAskFrm::~TAskFrm()
{
    if (CurrentInquiryList.rows == &m_query)
        CurrentInquiryList = {};
}

// Builds the pages before connecting anything, because the connections below use the boxes,
// buttons and grid that the two page builders create.
void TAskFrm::FormCreate()
{
    setObjectName(QStringLiteral("TAskFrm"));
    setWindowTitle(QStringLiteral("สอบถามข้อมูล"));
    // The list is for reading only; new amounts are written through SetInquiryAmount and come back
    // into it by a refresh.
    m_query.setReadOnly(true);
    m_query.addCalcField(QStringLiteral("FNAME"), db::FieldType::Text);
    m_query.onCalcFields = [this](db::Dataset &rows) { ZQuery1CalcFields(rows); };
    m_query.afterOpen = [this](db::Dataset &) { ZQuery1AfterOpen(); };
    // A refresh runs the same hook as an open, so the total and the count also follow a save,
    // which refreshes the list without reopening it.
    m_query.afterRefresh = [this](db::Dataset &) { ZQuery1AfterOpen(); };

    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(CreateQueryPage(), QStringLiteral("สอบถามข้อมูล"));
    m_pages->addTab(CreateEditPage(), QStringLiteral("แก้ไขข้อมูล"));
    layout->addWidget(m_pages);

    auto *buttons = new QHBoxLayout;
    m_findName = CreateButton(this, "SpeedButton4", QStringLiteral("ค้นหาชื่อ"), GlyphFolder);
    m_report = CreateButton(this, "SpeedButton5", QStringLiteral("รายงาน"), GlyphPrinter);
    m_reread = CreateButton(this, "SpeedButton2", QStringLiteral("อ่านใหม่"), GlyphAccept);
    m_save = CreateButton(this, "SpeedButton3", QStringLiteral("บันทึก"), GlyphSave);
    m_cancel = CreateButton(this, "SpeedButton1", QStringLiteral("ยกเลิก"), GlyphRemove);
    buttons->addWidget(m_findName);
    buttons->addWidget(m_report);
    buttons->addStretch();
    buttons->addWidget(m_reread);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *ktb = m_menu->addAction(QStringLiteral("สร้างไฟล์ KTB Online"));
    ktb->setObjectName(QStringLiteral("MenuItem1"));
    QAction *print = m_menu->addAction(QStringLiteral("พิมพ์รายละเอียด"));
    print->setObjectName(QStringLiteral("MenuItem2"));

    // The activated signal comes from the user's choice and not from setCurrentIndex. Prepare can
    // therefore set the boxes, and ComboBox1Change can step back from a heading, without starting
    // a query.
    connect(m_item, &QComboBox::activated, this, &TAskFrm::ComboBox1Change);
    connect(m_condition, &QComboBox::activated, this, &TAskFrm::SpeedButton2Click);
    connect(m_direction, &QComboBox::activated, this, &TAskFrm::SpeedButton2Click);
    connect(m_sort, &QComboBox::activated, this, &TAskFrm::ComboBox3Change);
    new EnterMovesOn(this, {m_value}, [this] { Edit1KeyPress(); });
    connect(m_grid, &TDBGrid::rowDoubleClicked, this, &TAskFrm::DBGrid1DblClick);
    // The clicked signal is not sent by setChecked, so DBGrid1DblClick has to call
    // RadioButton1Click itself after choosing the first button.
    connect(m_one, &QRadioButton::clicked, this, &TAskFrm::RadioButton1Click);
    connect(m_every, &QRadioButton::clicked, this, &TAskFrm::RadioButton1Click);
    connect(m_reread, &QPushButton::clicked, this, &TAskFrm::SpeedButton2Click);
    connect(m_save, &QPushButton::clicked, this, &TAskFrm::SpeedButton3Click);
    connect(m_cancel, &QPushButton::clicked, this, &TAskFrm::SpeedButton1Click);
    connect(m_findName, &QPushButton::clicked, this, &TAskFrm::SpeedButton4Click);
    connect(m_report, &QPushButton::clicked, this, &TAskFrm::SpeedButton5Click);
    connect(ktb, &QAction::triggered, this, &TAskFrm::MenuItem1Click);
    connect(print, &QAction::triggered, this, &TAskFrm::MenuItem2Click);

    // A cancelled prompt gives an empty text, the same as no starting name: the search then lists
    // from the beginning.
    AskName = [this] {
        const std::optional<TypedValue> name =
            AskTypedText(this, QStringLiteral("ค้นหาชื่อ"),
                         QStringLiteral("ใส่ชื่อที่ต้องการค้นหา (ต้องเรียงข้อมูลตามชื่อ-นามสกุลด้วย)"), QString(), BoxKind::Text);
        return name ? name->text : QString();
    };
    HandOver = [](TransferRows rows) {
        KtoFrm->Rows().setRows(std::move(rows));
        KtoFrm->Execute(9);
    };
    PrintList = [] { PrnFrm->PrintByCode(30); };
    resize(720, 560);
}

// Builds the page without a parent; addTab takes it over. The order of the texts in the condition,
// sort and direction boxes matters, because RunQuery hands on their indexes and not their texts.
QWidget *TAskFrm::CreateQueryPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *panel = new HeadingPanel(QStringLiteral("เงื่อนไขการสอบถาม"), 1, page);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 28, 12, 10);
    grid->addWidget(new QLabel(QStringLiteral("รายการ"), panel), 0, 0);
    m_item = new QComboBox(panel);
    m_item->setObjectName(QStringLiteral("ComboBox1"));
    m_item->setMaxVisibleItems(20);
    m_item->setItemDelegate(new ItemLineDelegate(this, m_item));
    grid->addWidget(m_item, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("เงื่อนไข"), panel), 1, 0);
    m_condition = new QComboBox(panel);
    m_condition->setObjectName(QStringLiteral("ComboBox2"));
    m_condition->addItems(InquiryConditionTexts());
    grid->addWidget(m_condition, 1, 1);
    m_value = new QLineEdit(panel);
    m_value->setObjectName(QStringLiteral("Edit1"));
    m_value->setAlignment(Qt::AlignRight);
    // Compared with the chosen column's amounts: declared by the column chosen.
    DeclareAmountBox(m_value, InquiryConditionRule(QString()));
    grid->addWidget(m_value, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("เรียงตาม"), panel), 2, 0);
    m_sort = new QComboBox(panel);
    m_sort->setObjectName(QStringLiteral("ComboBox3"));
    m_sort->addItems(InquirySortTexts());
    grid->addWidget(m_sort, 2, 1);
    m_direction = new QComboBox(panel);
    m_direction->setObjectName(QStringLiteral("ComboBox4"));
    // Index 0 is smallest first and index 1 largest first; RunQuery tests for index 1.
    m_direction->addItems({QStringLiteral("น้อยไปมาก"), QStringLiteral("มากไปน้อย")});
    grid->addWidget(m_direction, 2, 2);
    grid->setColumnStretch(3, 1);
    layout->addWidget(panel);

    m_grid = new TDBGrid(page);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->SetDataSource(&m_source);
    // MONEY must stay the fourth column: ZQuery1AfterOpen puts the chosen item's text over the
    // column at index 3.
    m_grid->SetColumns({
        {QStringLiteral("PID"), QStringLiteral("เลขประชาชน"), Qt::AlignCenter, 110},
        {QStringLiteral("FNAME"), QStringLiteral("ชื่อ - นามสกุล"), Qt::AlignLeft | Qt::AlignVCenter, 200},
        {QStringLiteral("SNAME"), QStringLiteral("หน่วยย่อย"), Qt::AlignLeft | Qt::AlignVCenter, 146},
        {QStringLiteral("MONEY"), QStringLiteral("จำนวนเงิน"), Qt::AlignRight | Qt::AlignVCenter, 100},
    });
    layout->addWidget(m_grid, 1);

    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("รวม"), page));
    m_total = new QLabel(page);
    m_total->setObjectName(QStringLiteral("Label5"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(180);
    totalRow->addWidget(m_total);
    layout->addLayout(totalRow);
    return page;
}

// The two radio buttons share one parent, so checking one clears the other, and the handlers need
// to look at m_one alone.
QWidget *TAskFrm::CreateEditPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *panel = new HeadingPanel(QStringLiteral("แก้ไขข้อมูล"), 2, page);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 28, 12, 10);
    m_column = new QLabel(panel);
    m_column->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(m_column, 0, 0, 1, 3);
    m_person = new QLabel(panel);
    m_person->setObjectName(QStringLiteral("DBText1"));
    grid->addWidget(m_person, 1, 0, 1, 3);
    m_one = new QRadioButton(QStringLiteral("แก้ไขข้อมูลของคนที่เลือก"), panel);
    m_one->setObjectName(QStringLiteral("RadioButton1"));
    grid->addWidget(m_one, 2, 0);
    m_oneAmount = new QLineEdit(panel);
    m_oneAmount->setObjectName(QStringLiteral("Edit2"));
    m_oneAmount->setAlignment(Qt::AlignRight);
    // Both amount boxes start with a default rule; declareAmountBoxes replaces it with the
    // column's own rule at the next query.
    DeclareAmountBox(m_oneAmount, AmountRule{}, QStringLiteral("แก้ไขข้อมูลของคนที่เลือก"));
    grid->addWidget(m_oneAmount, 2, 1);
    // Left without a text here, since its label is the name of the column, filled in when the page
    // is opened.
    m_every = new QRadioButton(panel);
    m_every->setObjectName(QStringLiteral("RadioButton2"));
    grid->addWidget(m_every, 3, 0);
    m_everyAmount = new QLineEdit(panel);
    m_everyAmount->setObjectName(QStringLiteral("Edit3"));
    m_everyAmount->setAlignment(Qt::AlignRight);
    DeclareAmountBox(m_everyAmount, AmountRule{}, QStringLiteral("แก้ไขข้อมูลทุกคน"));
    grid->addWidget(m_everyAmount, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("จำนวนรายการ"), panel), 4, 0);
    m_count = new QLabel(panel);
    m_count->setObjectName(QStringLiteral("Label8"));
    grid->addWidget(m_count, 4, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(panel);
    layout->addStretch();
    return page;
}

// Puts the window back to its starting state, so that nothing from an earlier run is left. The
// list stays closed until an item is chosen.
void TAskFrm::Prepare()
{
    ShowQueryPage(true);
    m_query.close();
    m_query.setConnection(&DatFrm->ZConnect);
    m_item->clear();
    m_item->addItem(QStringLiteral("--- รายรับ ---"));
    // Both caption tables are read from index 1. The letter in front matters later: ColumnLabel
    // tells income from expense by the R.
    for (int n = 1; n <= 11; ++n)
        m_item->addItem(QStringLiteral("R%1..").arg(n) + IncomeColumns[n].Caption);
    m_item->addItem(QStringLiteral("--- รายจ่าย ---"));
    for (int n = 1; n <= 34; ++n)
        m_item->addItem(QStringLiteral("P%1..").arg(n) + ExpenseCaptions[n]);
    // An empty combo box selects the first line added to it, which here is a heading. Index -1
    // leaves nothing chosen, and RunQuery then asks for an item.
    m_item->setCurrentIndex(-1);
    m_listedItem = -1;
    m_condition->setCurrentIndex(1);
    m_sort->setCurrentIndex(InquirySortByName);
    m_direction->setCurrentIndex(0);
    m_findName->setEnabled(true);
    m_value->setText(QStringLiteral("0"));
    m_total->setText(QStringLiteral("0.00/0"));
    ColumnName.clear();
    NameStart.clear();
    CurrentInquiryList = {&m_query, QString()};
}

// The dataset is closed and the global list emptied as soon as the window ends. RefreshSalTbl runs
// whether or not anything was saved.
void TAskFrm::Execute()
{
    Prepare();
    exec();
    m_query.close();
    CurrentInquiryList = {};
    DatFrm->RefreshSalTbl();
}

// Just one tab is visible at a time, so the officer cannot change pages by the tabs. The reread
// and report buttons stay on both pages, so the list may be reopened while an amount is being
// edited.
void TAskFrm::ShowQueryPage(bool Query)
{
    m_pages->setTabVisible(0, Query);
    m_pages->setTabVisible(1, !Query);
    m_pages->setCurrentIndex(Query ? 0 : 1);
    m_save->setVisible(!Query);
    m_findName->setVisible(Query);
}

// Opens the list from the present choices. A blank item or a heading returns before anything is
// touched, so the list shown until then stays.
void TAskFrm::RunQuery()
{
    const QString item = m_item->currentText();
    if (TrimBlanks(item).isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกรายการข้อมูล โปรดเลือก"));
        m_item->setFocus();
        return;
    }
    if (IsHeadingLine(item))
        return;
    // A starting name has a meaning only in a list sorted by name. It is dropped here, so going
    // back to the name sort starts from the top again.
    if (m_sort->currentIndex() != InquirySortByName)
        NameStart.clear();
    ColumnName = InquiryColumnOfItem(item);
    // From here on, a return leaves the list closed, and a double click on the grid then does
    // nothing. Rows of the former column are never left under the new ColumnName.
    m_query.close();
    if (ColumnName.isEmpty())
        return;
    // Must come after ColumnName is set and before the box is read, so that the value is judged by
    // the rule of the new column.
    declareAmountBoxes();
    // The value the condition compares with, read once as an amount of the
    // column; a text that is none is told, never searched without its
    // condition.  What the box takes the statement reads as a number.
    const std::optional<TypedValue> value = ReadTypedBox(m_value, {}, QStringLiteral("ค้นหา"));
    if (!value)
        return;
    const InquiryStatement statement = BuildInquiryStatement({ColumnName, m_condition->currentIndex(), value->text,
                                                              NameStart, m_sort->currentIndex(),
                                                              m_direction->currentIndex() == 1});
    m_query.setSql(statement.sql);
    m_query.setParams(statement.params);
    m_query.setDisplayFormat(QStringLiteral("MONEY"), MoneyPattern);
    CurrentInquiryList = {&m_query, ItemText(item)};
    m_query.open();
}

void TAskFrm::ZQuery1AfterOpen()
{
    auto columns = m_grid->Model()->columns();
    columns[3].title = ItemText(m_item->currentText());
    m_grid->SetColumns(columns);
    Currency sum;
    // Without this, the grid would follow the cursor through every row of the walk. It must be
    // paired with enableControls below.
    m_query.disableControls();
    // The field is fetched once and read again for each row, giving the value of the row the
    // cursor stands on.
    const db::Field &money = m_query.field(QStringLiteral("MONEY"));
    for (m_query.first(); !m_query.eof(); m_query.next())
        sum += money.asCurrency();
    m_query.first();
    m_query.enableControls();
    m_total->setText(InquiryTotalText(sum, m_query.recordCount()));
}

// Puts the surname in brackets after the name, with two blanks between: NAME "A" and SUR "B" give
// "A  (B)".
void TAskFrm::ZQuery1CalcFields(db::Dataset &rows)
{
    rows.field(QStringLiteral("FNAME"))
        .setString(rows.field(QStringLiteral("NAME")).asString() + QStringLiteral("  (")
                   + rows.field(QStringLiteral("SUR")).asString() + QLatin1Char(')'));
}

// Reads ColumnName, so a change of column has to be stored first. The condition's value has a rule
// of its own, apart from the one for the two amounts that can be saved.
void TAskFrm::declareAmountBoxes()
{
    DeclareAmountBox(m_value, InquiryConditionRule(ColumnName));
    DeclareAmountBox(m_oneAmount, InquiryAmountRule(ColumnName), QStringLiteral("แก้ไขข้อมูลของคนที่เลือก"));
    DeclareAmountBox(m_everyAmount, InquiryAmountRule(ColumnName), QStringLiteral("แก้ไขข้อมูลทุกคน"));
}

// Before the first valid choice m_listedItem is -1, so a heading chosen then leaves the box empty.
void TAskFrm::ComboBox1Change()
{
    if (m_item->currentText().startsWith(QStringLiteral("--"))) {
        ErrorBox(this, QStringLiteral("เนื่องจากเป็นหัวข้อรายการไม่สามารถเลือกได้ ควรหลีกเลี่ยง"));
        // Back to the item listed, so that the labels and the report keep naming its column.
        m_item->setCurrentIndex(m_listedItem);
        return;
    }
    // Kept before the query runs, so it holds even when the typed value is refused; by then
    // ColumnName has moved to the same item.
    m_listedItem = m_item->currentIndex();
    RunQuery();
}

// Fills the whole line white before writing, so a heading shows no selection colour even under the
// mouse. Save and restore keep the teal pen from reaching the lines painted next.
void TAskFrm::ComboBox1DrawItem(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    // $8C8724 is blue 8C, green 87, red 24: the teal of the program's headings.
    painter->setPen(QColor(0x24, 0x87, 0x8C));
    painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    painter->restore();
}

void TAskFrm::SpeedButton2Click()
{
    RunQuery();
}

void TAskFrm::Edit1KeyPress()
{
    RunQuery();
}

// The name search is offered only while the list is sorted by name, the one sort in which RunQuery
// keeps NameStart.
void TAskFrm::ComboBox3Change()
{
    m_findName->setEnabled(m_sort->currentIndex() == InquirySortByName);
    RunQuery();
}

// The name stays in force for later queries until another search, another sort or Prepare replaces
// it.
void TAskFrm::SpeedButton4Click()
{
    NameStart = AskName();
    RunQuery();
}

// Whatever does not begin with R counts as expense, a blank text included, so it is meant for use
// once an item is chosen.
QString TAskFrm::ColumnLabel() const
{
    const QString item = m_item->currentText();
    return ItemText(item)
           + (TrimBlanks(item).startsWith(u'R') ? QStringLiteral("   (รายรับ)") : QStringLiteral("   (รายจ่าย)"));
}

// Opens the edit page for the row under the cursor. A closed list is passed over silently, an
// empty one is told.
void TAskFrm::DBGrid1DblClick()
{
    if (!m_query.isOpen())
        return;
    if (m_query.recordCount() == 0) {
        InfoBox(this, InquiryNothingListedText());
        return;
    }
    ShowQueryPage(false);
    m_one->setChecked(true);
    m_column->setText(ColumnLabel());
    m_every->setText(ColumnLabel());
    // The count goes through the money formatter to get its thousands separators, hence the change
    // into baht: 1234 rows show as 1,234.
    m_count->setText(FormatMoneyAs(QStringLiteral("###,##0"), Currency::baht(m_query.recordCount())));
    // One person's box starts from the amount held now. The box for everybody starts empty, as the
    // listed persons may hold different amounts.
    m_oneAmount->setText(QString::fromStdString(m_query.field(QStringLiteral("MONEY")).asCurrency().toString(2)));
    m_everyAmount->clear();
    m_person->setText(PersonNameText(PersonOfListRow(m_query)));
    RadioButton1Click();
}

// The chosen box is enabled before it gets the focus, since a disabled box cannot take it.
void TAskFrm::RadioButton1Click()
{
    const bool one = m_one->isChecked();
    m_oneAmount->setEnabled(one);
    m_everyAmount->setEnabled(!one);
    (one ? m_oneAmount : m_everyAmount)->setFocus();
}

// Saves in a fixed order: read the amount, check it for all persons concerned, count, ask, write,
// reread. Each return before the write leaves the database as it was.
void TAskFrm::SpeedButton3Click()
{
    if (ColumnName.isEmpty())
        return;
    // A list emptied since the page opened ("อ่านใหม่") leaves nobody to change.
    if (!m_query.isOpen() || m_query.recordCount() == 0) {
        InfoBox(this, InquiryNothingListedText());
        ShowQueryPage(true);
        return;
    }
    const bool one = m_one->isChecked();
    QLineEdit *box = one ? m_oneAmount : m_everyAmount;
    // The refusal names the person the page shows, or the first of the list,
    // whom the save of everybody would name.
    if (!one)
        m_query.first();
    const RefusedPerson person = PersonOfListRow(m_query);
    const BoxAmount typed = InquiryTypedAmount(ColumnName, TypedTextOf(box), person);
    if (!typed.problem.isEmpty()) {
        RefuseBoxValue(box, typed.problem);
        return;
    }
    const Currency amount = typed.amount;
    std::vector<std::int64_t> ids;
    if (one) {
        // The ID comes from the same row as the person named above; the cursor must not move
        // between the two.
        ids.push_back(m_query.field(QStringLiteral("ID")).asInteger());
    } else {
        for (const InquiryListRow &row : ReadInquiryRows(m_query))
            ids.push_back(row.id);
    }
    // Every person's contribution is checked before anything is asked: a
    // question answered Yes is never followed by a refusal.
    try {
        CheckInquiryAmount(DatFrm->ZConnect, ColumnName, ids, amount);
    } catch (const ConvertError &e) {
        RefuseBoxValue(box, e.message());
        return;
    }
    // As every batch over persons: the question names those it would change,
    // not those listed, and nobody to change is told in its place.
    const std::int64_t toChange = one ? 1 : InquiryPersonsToChange(DatFrm->ZConnect, ColumnName, ids, amount);
    if (TellNobodyToChange(this, toChange, InquiryAmountHeldText(ItemText(m_item->currentText()), amount))) {
        ShowQueryPage(true);
        return;
    }
    // An amount of 0 is asked about on its own first, so writing it takes two answers of Yes.
    if (amount.isZero()
        && !ConfirmBox(this, QStringLiteral("จำนวนเงินที่ใช้ปรับปรุงคือ \"0\" บาท ยืนยันจะปรับปรุงใช่หรือไม่")))
        return;
    const QString who = one ? PersonNameText(person) : QStringLiteral("ของทุกคน ") + PersonsCountText(toChange);
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะปรับปรุงข้อมูล ") + ColumnLabel() + QLatin1Char('\n') + who
                              + QLatin1Char('\n') + QStringLiteral("ใช่หรือไม่ ?")))
        return;
    if (one) {
        SetInquiryAmount(DatFrm->ZConnect, ColumnName, ids, amount);
        m_query.refresh();
        // The refresh has put the cursor on the first row through ZQuery1AfterOpen, so the person
        // just changed is looked up again.
        m_query.locate(QStringLiteral("ID"), ids.front());
        ShowQueryPage(true);
        return;
    }
    std::int64_t changed = 0;
    {
        // The block ends the progress window before the list is reread and the result is told. Its
        // range is the number of persons listed, not the smaller number named in the question.
        TProFrm progress(this);
        progress.SetTitle(QStringLiteral("ปรับปรุงทุกคน"));
        progress.SetMax(static_cast<int>(ids.size()));
        progress.show();
        changed = SetInquiryAmount(DatFrm->ZConnect, ColumnName, ids, amount, WindowProgress(progress));
    }
    m_query.refresh();
    m_query.first();
    ShowQueryPage(true);
    // Tells the number returned by the write itself, not the one counted before the question.
    InfoBox(this, InquiryChangedText(ItemText(m_item->currentText()), amount, changed));
}

// On the edit page it only goes back to the list and drops the typed amount; on the query page it
// closes the window.
void TAskFrm::SpeedButton1Click()
{
    if (m_pages->currentIndex() == 0)
        reject();
    else
        ShowQueryPage(true);
}

void TAskFrm::SpeedButton5Click()
{
    // popup returns at once; the chosen line arrives later through its triggered signal.
    m_menu->popup(QCursor::pos());
}

// A list never opened and a list without rows are told apart: the first sends the officer to the
// item box, the second only says that there is nothing to transfer.
void TAskFrm::MenuItem1Click()
{
    if (!m_query.isOpen()) {
        ErrorBox(this, InquiryListMissingText());
        m_item->setFocus();
        return;
    }
    if (m_query.recordCount() == 0) {
        ErrorBox(this, QStringLiteral("ไม่มีรายการสำหรับโอน KTB Online"));
        return;
    }
    const std::vector<InquiryListRow> rows = ReadInquiryRows(m_query);
    TransferRows transfers;
    {
        // The progress window must be gone before HandOver, which by default opens another window.
        TProFrm progress(this);
        progress.SetTitle(QStringLiteral("กำลังสร้างรายการ"));
        progress.SetMax(static_cast<int>(rows.size()));
        progress.show();
        transfers = InquiryTransferRows(rows, WindowProgress(progress));
    }
    HandOver(std::move(transfers));
}

// Only a closed list is refused here; an open list without rows still goes on to the print.
void TAskFrm::MenuItem2Click()
{
    if (!m_query.isOpen()) {
        ErrorBox(this, InquiryListMissingText());
        m_item->setFocus();
        return;
    }
    PrintList();
}
