/*
 * Runs the direct-pay window: it builds menus and dialogs, wires the controls to their handlers,
 * loads the settings into the pages and starts the file exports. Execute fills everything, shows
 * the window modally and stores the reward rows once it closes, whereas debts, LOAN items and
 * channels are stored as they are edited. The handlers reach settings and data through data(),
 * which needs DatFrm to be set. Messages and questions go through m_prompts, the window's own
 * dialogs unless SetPrompts gives others. Box values are read by the declarations made in the
 * constructor.
 */
#include "banking/gui/SljUnt.h"

#include "ui_SljUnt.h"

#include "banking/DataTxt.h"
#include "banking/DirectPayEdits.h"
#include "banking/LoanTxt.h"
#include "banking/Slj6File.h"
#include "foundation/reading/CodeRules.h"
#include "banking/gui/DirectPayDialogs.h"
#include "banking/gui/Slj6Download.h"
#include "banking/gui/TotUnt.h"
#include "foundation/Config.h"
#include "foundation/reading/CountRules.h"
#include "foundation/ValueRefusal.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/Utility.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include <stdexcept>

TSljFrm *SljFrm = nullptr;

namespace {

// The object name lets ConnectHandlers find the action with findChild, and the "Tag" property
// carries the number its handler gets. The menu owns the action.
QAction *menuItem(QMenu *menu, const char *name, const QString &text, int tag = 0)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setProperty("Tag", tag);
    return a;
}

} // namespace

TSljFrm::TSljFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TSljFrm)
{
    // Creates the boxes, so it comes before the declarations. Those in turn must be made before
    // any box is read, since DeclaredValue and EntryOfBox throw for a box without one.
    ui->setupUi(this);
    DeclareYearBox(ui->Edit1, false, QStringLiteral("ปี"));
    DeclareYearBox(ui->Edit11, false, QStringLiteral("ปี พ.ศ. ที่จ่าย"));
    DeclareTextBoxes({ui->Edit4, ui->Edit5, ui->Edit14, ui->Edit15, ui->Edit12, ui->Edit7, ui->Edit9, ui->Edit10});
    // The paying unit and the province are picked or typed as "code#name":
    // the box holds the code, read from the text before "#" (ReadSlj6Entry),
    // and the name goes with it as typed.
    DeclareCodeBox(ui->ComboBox5, Slj6CodeRule(Slj6Kind::PayingUnit, true),
                   QStringLiteral("ผู้เบิก"));
    DeclareCodeBox(ui->ComboBox6, Slj6CodeRule(Slj6Kind::Province, true),
                   QStringLiteral("จังหวัด"));
    // The Comptroller General's codes of digits: an income's code, a debt's (a
    // creditor's code may hold letters).  The income code's box reads a blank
    // as none, which its "บันทึก" tells as a row not filled in.
    DeclareCodeBox(ui->Edit13, DirectPayCodeRule(QStringLiteral("รหัสรายได้"), true));
    // Declared without the extra argument given for Edit13, so the two code boxes do not share one
    // rule.
    DeclareCodeBox(ui->Edit8, DirectPayCodeRule(QStringLiteral("รหัสหนี้")));
    setObjectName(QStringLiteral("SljFrm"));
    FormCreate();
}

TSljFrm::~TSljFrm()
{
    delete ui;
}

// The order matters: the menus must exist before ConnectHandlers looks up their actions, and m_sdd
// before the dialogs that are given it.
void TSljFrm::FormCreate()
{
    // The heading panels paint themselves with the shared painter (HeadingPanel).
    const std::pair<int, QObject *> glyphs[] = {
        {15, ui->BitBtn4},       {30, ui->BitBtn5},       {24, ui->BitBtn2},      {29, ui->BitBtn6},
        {1, ui->SpeedButton12},  {1, ui->SpeedButton13},  {21, ui->SpeedButton1}, {1, ui->SpeedButton2},
        {1, ui->SpeedButton3},   {30, ui->SpeedButton11}, {1, ui->SpeedButton7},  {11, ui->SpeedButton8},
        {30, ui->BitBtn3},       {29, ui->BitBtn7},       {3, ui->SpeedButton9},  {30, ui->SpeedButton6},
        {1, ui->SpeedButton5},   {24, ui->SpeedButton10}, {11, ui->SpeedButton4},
    };
    for (const auto &[index, control] : glyphs)
        SetGlyph(index, control);
    CreateMenus();

    m_sdd = new QFileDialog(this);
    m_sdd->setObjectName(QStringLiteral("SDD"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);
    // m_dialogs owns the standard dialogs; m_prompts only points at the ones in use and may be
    // turned to others by SetPrompts.
    m_dialogs = std::make_unique<DirectPayDialogs>(this, m_sdd);
    m_prompts = m_dialogs.get();

    for (QTableWidget *grid : {ui->BGrid, ui->DebtGrid}) {
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    ui->BGrid->setColumnWidth(0, 30);
    ui->BGrid->setColumnWidth(1, 180);
    ui->BGrid->setColumnWidth(2, 190);
    ui->BGrid->setColumnWidth(3, 80);
    ui->DebtGrid->setColumnWidth(0, 50);
    ui->DebtGrid->setColumnWidth(1, 200);
    ui->DebtGrid->setColumnWidth(2, 80);
    ui->DebtGrid->setColumnWidth(3, 100);

    // Enter in a box never presses a button of the window.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Needs the menus of CreateMenus, because it takes their actions by name or position.
    ConnectHandlers();
    // These boxes send their key presses through eventFilter, where Enter moves on to the next
    // control.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->MCombo, ui->Edit1, ui->Edit4, ui->Edit5, ui->ComboBox5,
                                                       ui->ComboBox6, ui->ComboBox2, ui->Edit8, ui->Edit9, ui->Edit10})
        w->installEventFilter(this);
}

void TSljFrm::CreateMenus()
{
    // Makes a menu as a child of the window, which deletes it, and stores it in the member passed
    // by reference.
    const auto menu = [this](QMenu *&m, const char *name) {
        m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
    };
    menu(Pop, "Pop");
    // ConnectHandlers takes the two items of this menu by position, so their order here must match
    // the order there.
    menuItem(Pop, "MenuItem1", QStringLiteral("ข้อมูลตั้งฐานรายได้ (DATA.TXT)"));
    menuItem(Pop, "MenuItem2", QStringLiteral("ข้อมูลหนี้รายเดือน (LOAN.TXT)"));
    menu(EPop, "EPop");
    menuItem(EPop, "MenuItem10", QStringLiteral("ตามแบบ สลจ.6"));
    menuItem(EPop, "MenuItem15", QStringLiteral("ตามแบบ สลจ.7"));
    menuItem(EPop, "MenuItem11", QStringLiteral("ตามแบบไฟล์ LOAN"));
    EPop->addSeparator();
    menuItem(EPop, "MenuItem14", QStringLiteral("ทะเบียนคุมเบิกเงินเดือน..."));
    menu(PPop, "PPop");
    // The tags 14, 7 and 13 are the numbers MenuItem6Click is called with; all three items share
    // that handler.
    menuItem(PPop, "MenuItem12", QStringLiteral("พิมพ์สรุปยอดจ่ายตรง LOAN + DEBT"), 14);
    menuItem(PPop, "MenuItem6", QStringLiteral("พิมพ์รายละเอียดจ่ายตรงเฉพาะ LOAN"), 7);
    menuItem(PPop, "MenuItem7", QStringLiteral("พิมพ์รายละเอียดการรวมรายจ่าย"), 13);
    menu(DPop, "DPop");
    // The texts of this menu stay empty until JListDblClick writes them for the line chosen.
    SetGlyph(11, menuItem(DPop, "MenuItem5", QString()));
    DPop->addSeparator();
    // The tags -1 and 1 are the steps by which MenuItem17Click moves the line, up and down.
    SetGlyph(37, menuItem(DPop, "MenuItem17", QString(), -1));
    menuItem(DPop, "MenuItem18", QString(), 1);
    menu(L1Pop, "L1Pop");
    SetGlyph(11, menuItem(L1Pop, "MenuItem3", QString()));
    menu(L2Pop, "L2Pop");
    SetGlyph(11, menuItem(L2Pop, "MenuItem4", QString()));
    menu(DebtPop, "DebtPop");
    // MenuItem8Click tells the two outputs apart by the tag, 0 or 1.
    menuItem(DebtPop, "MenuItem8", QStringLiteral("สร้างไฟล์ DEBT.txt"), 0);
    menuItem(DebtPop, "MenuItem9", QStringLiteral("ส่งไป MS Excel"), 1);
}

void TSljFrm::ConnectHandlers()
{
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(ui->PageControl3, &QTabWidget::currentChanged, this, [this] { PageControl3Change(); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    // A second button for the same closing handler, so both leave an open debt editor before they
    // close the window.
    connect(ui->SpeedButton9, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    // Only what the officer picks or types is the office's choice; filling the
    // boxes writes nothing.
    for (QComboBox *box : {ui->ComboBox5, ui->ComboBox6}) {
        connect(box, &QComboBox::activated, this, [this] { ComboBox5Change(); });
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox5Change(); });
    }
    // Two buttons, one handler: 0 stands for the paying unit and 1 for the province.
    connect(ui->SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton12Click(0); });
    connect(ui->SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton12Click(1); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->JList, &QListWidget::itemDoubleClicked, this, [this] { JListDblClick(); });
    connect(DPop->findChild<QAction *>(QStringLiteral("MenuItem5")), &QAction::triggered, this,
            [this] { MenuItem5Click(); });
    for (const char *name : {"MenuItem17", "MenuItem18"}) {
        // The action is captured by value in the handler below, which reads its tag when
        // triggered.
        QAction *a = DPop->findChild<QAction *>(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, a] { MenuItem17Click(a->property("Tag").toInt()); });
    }
    connect(ui->Edit7, &QLineEdit::textChanged, this, [this] { Edit7Change(); });
    connect(ui->SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ui->SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(ui->ListBox2, &QListWidget::itemDoubleClicked, this, [this] { ListBox2DblClick(); });
    // The menu has one action, so position 0 is its delete item; a new item put before it would be
    // wired in its place.
    connect(L1Pop->actions().at(0), &QAction::triggered, this, [this] { MenuItem3Click(); });
    connect(L2Pop->actions().at(0), &QAction::triggered, this, [this] { MenuItem4Click(); });
    connect(Pop->actions().at(0), &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(Pop->actions().at(1), &QAction::triggered, this, [this] { MenuItem2Click(); });
    // Looked up by name, since the separator of EPop is an action as well and would shift
    // positions.
    connect(EPop->findChild<QAction *>(QStringLiteral("MenuItem14")), &QAction::triggered, this,
            [this] { MenuItem14Click(); });
    connect(EPop->findChild<QAction *>(QStringLiteral("MenuItem10")), &QAction::triggered, this,
            [this] { MenuItem10Click(); });
    connect(EPop->findChild<QAction *>(QStringLiteral("MenuItem15")), &QAction::triggered, this,
            [this] { MenuItem15Click(); });
    connect(EPop->findChild<QAction *>(QStringLiteral("MenuItem11")), &QAction::triggered, this,
            [this] { MenuItem11Click(); });
    // Every action of PPop is wired to the print handler, so an item added there needs a tag that
    // handler knows.
    for (QAction *action : PPop->actions())
        connect(action, &QAction::triggered, this, [this, action] { MenuItem6Click(action->property("Tag").toInt()); });

    connect(ui->SpeedButton7, &QPushButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(ui->BGrid, &QTableWidget::cellDoubleClicked, this, [this] { BGridDblClick(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui->BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(ui->SpeedButton8, &QPushButton::clicked, this, [this] { SpeedButton8Click(); });
    // The signal comes for a change in any cell; only column 0 holds the tick, and text written to
    // the others must not clear ticks.
    connect(ui->BGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0)
            BGridCheckboxToggled(item->row());
    });
    connect(ui->SpeedButton11, &QPushButton::clicked, this, [this] { SpeedButton11Click(); });

    connect(ui->SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(ui->DebtGrid, &QTableWidget::cellDoubleClicked, this, [this] { DebtGridDblClick(); });
    connect(ui->SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(ui->SpeedButton6, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(ui->SpeedButton10, &QPushButton::clicked, this, [this] { SpeedButton10Click(); });
    for (QAction *a : DebtPop->actions())
        connect(a, &QAction::triggered, this, [this, a] { MenuItem8Click(a->property("Tag").toInt()); });
}

// Every access to the data module passes here, so a window used without one stops with an
// exception instead of following a null pointer.
TDatFrm &TSljFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the direct-pay window needs the data module");
    return *DatFrm;
}

TConfig &TSljFrm::config() const
{
    return data().Config();
}

QString TSljFrm::Slj6Path() const
{
    return QDir(data().AppDir()).filePath(Slj6FileName());
}

// Null brings back the window's own dialogs. Prompts passed in are not owned and must live as long
// as the window may use them.
void TSljFrm::SetPrompts(DirectPayPrompts *prompts)
{
    m_prompts = prompts ? prompts : m_dialogs.get();
}

// Gives the callback for printing by number; SpeedButton10Click checks that one is set before it
// calls.
void TSljFrm::SetPrintByCode(std::function<void(int)> print)
{
    m_printByCode = std::move(print);
}

// ---------------------------------------------------------------- opening and closing

void TSljFrm::Execute(const QString &staffTypeName, const ReportScope &scope)
{
    // Kept for the whole run, as the exports, the sorting and the register window take their scope
    // from it later.
    m_scope = scope;
    ui->Label25->setText(staffTypeName);
    // Downloads only when there is no list yet. The result is not looked at: the window opens
    // after a failed or refused download too, with what LoadSlj6Lists can read.
    if (!QFileInfo::exists(Slj6Path()))
        FetchSlj6File(Slj6Path(), this);
    LoadSlj6Lists();
    ui->PageControl1->setCurrentWidget(ui->TabSheet1);
    // Called directly because setCurrentWidget sends no signal when the page is already the
    // current one.
    PageControl1Change();

    std::uint16_t year = 0, month = 0, day = 0;
    // Today is a function held by the window, so the date follows whatever supplies it. The month
    // and year decoded preset both the LOAN page and the reward page.
    DecodeThaiDate(Today(), year, month, day);
    FillMonthCombo(ui->MCombo, month);
    FillMonthCombo(ui->ComboBox3, month);
    ui->Edit1->setText(QString::number(year));
    ui->Edit11->setText(QString::number(year));

    ui->Edit4->setText(CfgDepartmentName);
    ui->Edit5->setText(CfgMinistry);
    ui->Edit7->clear();
    ui->Edit14->setText(CfgDepartmentName);
    ui->Edit15->setText(CfgCompany);

    // The reward columns are 2 to 11, shown as the number, two dots and the caption. BGridDblClick
    // finds a stored row's column again by this whole text, so a changed caption leaves the
    // pick-list empty.
    ui->ComboBox4->clear();
    for (int n = 2; n <= 11; ++n)
        ui->ComboBox4->addItem(QString::number(n) + QStringLiteral("..") + IncomeColumns[n].Caption);
    ui->ComboBox4->setCurrentIndex(-1);
    LoadRewardRows();

    const DirectPaySettings settings = DirectPaySettings::Read(config());
    // Has to run before ShowLoanItems, which drops every item it cannot find in m_itemLines.
    FillColumnLists();
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(ColumnLines());
    ui->ComboBox1->setCurrentIndex(-1);
    FillDebtColumns(settings.channels);
    ShowLoanItems(settings.loanItems);
    LoadDebtRows(settings);

    ShowDebtList(true);
    DebtEditRow = -1;
    // Both add buttons start disabled; Edit7Change and ComboBox1Change enable them once there is
    // something to add.
    ui->SpeedButton2->setEnabled(false);
    ui->SpeedButton3->setEnabled(false);
    ui->Label13->setText(ui->Label25->text());
    ui->Label15->setText(ui->Label25->text());
    // The reward list page is available and its editor hidden, whatever state the last run left
    // them in.
    ui->PageControl3->setTabVisible(ui->PageControl3->indexOf(ui->TabSheet7), true);
    ui->PageControl3->setTabVisible(ui->PageControl3->indexOf(ui->TabSheet8), false);
    ui->PageControl3->setCurrentWidget(ui->TabSheet6);
    // Called directly for the same reason as PageControl1Change, so Panel5 fits the page even when
    // no signal came.
    PageControl3Change();
    BonusAddMode = false;

    // Returns only when the window is closed, so the store below takes the rows as the officer
    // left them.
    exec();
    // However the window was closed.
    StoreRewardRows();
}

void TSljFrm::LoadRewardRows()
{
    QTableWidget *grid = ui->BGrid;
    // Filling the grid must not reach BGridCheckboxToggled; the blocker lifts itself when the
    // method ends.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    for (const BonusRow &row : ReadBonusRows(config())) {
        // Rows are appended unticked and ticks are not stored, so a reward has to be ticked anew
        // each time the window opens.
        AppendRewardRow();
        for (int c = 1; c <= 3; ++c)
            grid->item(grid->rowCount() - 1, c)->setText(row[static_cast<std::size_t>(c - 1)]);
    }
}

// The counterpart of LoadRewardRows: grid column c goes to element c - 1, so columns 1 to 3 fill
// elements 0 to 2. A cell without an item leaves its element as a new BonusRow has it.
void TSljFrm::StoreRewardRows()
{
    QList<BonusRow> rows;
    for (int r = 0; r < ui->BGrid->rowCount(); ++r) {
        BonusRow row;
        for (int c = 1; c <= 3; ++c)
            if (const QTableWidgetItem *cell = ui->BGrid->item(r, c))
                row[static_cast<std::size_t>(c - 1)] = cell->text();
        rows.append(row);
    }
    StoreBonusRows(data(), rows);
}

void TSljFrm::LoadDebtRows(const DirectPaySettings &settings)
{
    QTableWidget *grid = ui->DebtGrid;
    grid->setRowCount(0);
    // Starts with one free row, which the first debt fills; each later debt finds the last row
    // taken and adds one. Two debts give two rows, and none leaves the free row that
    // SpeedButton5Click counts on.
    AppendDebtRow();
    for (const DebtRow &debt : settings.debtRows) {
        const int last = grid->rowCount() - 1;
        if (!grid->item(last, 1)->text().isEmpty())
            AppendDebtRow();
        const int row = grid->rowCount() - 1;
        // A single debt row is the one the office sends, so it opens ticked.
        grid->item(row, 0)->setCheckState(settings.debtRows.size() == 1 ? Qt::Checked : Qt::Unchecked);
        // The same order as DebtRows reads back: column, debt code, creditor code, creditor name.
        const QString cells[] = {debt.column, debt.debtCode, debt.creditorCode, debt.creditorName};
        for (int c = 1; c <= 4; ++c)
            grid->item(row, c)->setText(cells[c - 1]);
    }
}

// Gives every cell of the new row an item, which is why other methods use item() on these grids
// without a null check. A row added any other way would break them.
void TSljFrm::AppendCheckRow(QTableWidget *grid, int centredColumn)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto *check = new QTableWidgetItem;
    // Neither this cell nor the others are editable in place: the tick can be changed, while the
    // texts change only through the editor pages.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    check->setCheckState(Qt::Unchecked);
    grid->setItem(row, 0, check);
    for (int c = 1; c < grid->columnCount(); ++c) {
        auto *cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c == centredColumn)
            cell->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, c, cell);
    }
}

void TSljFrm::AppendDebtRow()
{
    AppendCheckRow(ui->DebtGrid, 2);
    ClearLastDebtRow();
}

// Empties the last row, tick included, and does nothing on an empty grid.
void TSljFrm::ClearLastDebtRow()
{
    QTableWidget *grid = ui->DebtGrid;
    const int last = grid->rowCount() - 1;
    if (last < 0)
        return;
    grid->item(last, 0)->setCheckState(Qt::Unchecked);
    for (int c = 1; c <= 4; ++c)
        grid->item(last, c)->setText(QString());
}

// Switches between the list (TabSheet4) and the editor (TabSheet5), keeping just one of them
// visible. The delete, file and print buttons belong to the list only.
void TSljFrm::ShowDebtList(bool listMode)
{
    QTabWidget *pages = ui->PageControl2;
    pages->setTabVisible(pages->indexOf(ui->TabSheet4), listMode);
    pages->setTabVisible(pages->indexOf(ui->TabSheet5), !listMode);
    pages->setCurrentWidget(listMode ? ui->TabSheet4 : ui->TabSheet5);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->SpeedButton4, ui->SpeedButton6, ui->SpeedButton10})
        w->setVisible(listMode);
    // The caption follows the page, as SpeedButton5Click does: it adds from the list and stores
    // from the editor.
    ui->SpeedButton5->setText(listMode ? QStringLiteral("เพิ่ม") : QStringLiteral("บันทึก"));
    SetGlyph(listMode ? 1 : 30, ui->SpeedButton5);
}

// ---------------------------------------------------------------- pages and buttons

void TSljFrm::PageControl1Change()
{
    QWidget *page = ui->PageControl1->currentWidget();
    // The print, export and file buttons work on the first page only.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->BitBtn2, ui->BitBtn4, ui->BitBtn5})
        w->setEnabled(page == ui->TabSheet1);
    if (page == ui->TabSheet2) {
        // The settings are read again when the page opens, so its lists match changes made
        // elsewhere in the window.
        FillColumnLists();
        if (ui->ListBox1->count() > 0) {
            ui->ListBox1->setCurrentRow(0);
            ShowChannelItems(1);
        } else {
            ui->ListBox2->clear();
        }
    } else if (page == ui->TabSheet3) {
        // Channels may have been added or deleted on the other page, and the debt columns are
        // built from them.
        FillDebtColumns(DirectPaySettings::Read(config()).channels);
    }
    // Any change of page returns the debts to their list; an entry open in the editor is dropped
    // without being stored.
    ShowDebtList(true);
}

void TSljFrm::PageControl3Change()
{
    // Panel5 belongs to TabSheet6 and is hidden on the other reward pages.
    ui->Panel5->setVisible(ui->PageControl3->currentWidget() == ui->TabSheet6);
}

void TSljFrm::BitBtn5Click()
{
    Pop->popup(QCursor::pos());
}

void TSljFrm::BitBtn4Click()
{
    EPop->popup(QCursor::pos());
}

void TSljFrm::BitBtn2Click()
{
    PPop->popup(QCursor::pos());
}

void TSljFrm::BitBtn6Click()
{
    // With the debt editor open, the button goes back to the list and stores nothing; a second
    // click then closes the window.
    if (ui->PageControl1->currentWidget() == ui->TabSheet3 && ui->PageControl2->currentWidget() == ui->TabSheet5) {
        ShowDebtList(true);
        return;
    }
    close();
}

void TSljFrm::MComboKeyPress(QWidget *control)
{
    // focusNextChild moves on from the control that has the focus, so the box must have it first.
    control->setFocus();
    focusNextChild();
}

bool TSljFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The box's own Enter would close the dialog by its default button.
            MComboKeyPress(static_cast<QWidget *>(watched));
            // The event ends here; other keys and other events go on to the dialog as usual.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the person order of an export

void TSljFrm::SortSalaryQuery(int mode)
{
    // An earlier sort is undone first. Otherwise the query saved next would be the sorted one, and
    // the original could not be brought back.
    RestoreSalaryQuery();
    m_savedQuery = SortPersonQuery(data().SalTbl, SortedScopeStatement(m_scope, mode));
    // SavedSalarySql and SavedSalarySort mirror the saved query and are emptied again by
    // RestoreSalaryQuery.
    SavedSalarySql = m_savedQuery.sql;
    SavedSalarySort = m_savedQuery.sort;
}

void TSljFrm::RestoreSalaryQuery()
{
    // Must follow every sort once the export is done, or the person table keeps the order of the
    // export.
    RestorePersonQuery(data().SalTbl, m_savedQuery);
    SavedSalarySql.clear();
    SavedSalarySort.clear();
}

// ---------------------------------------------------------------- the files

TypedValue TSljFrm::DeclaredValue(const QWidget *box, const QString &text)
{
    // A missing declaration is a mistake in the program, not in what was typed, so it throws
    // instead of showing a message.
    const std::optional<BoxDeclaration> declared = DeclarationOf(box);
    if (!declared)
        throw std::logic_error("a box of the direct-pay window is read without its declaration");
    return ReadTypedText(declared->kind, declared->rule, text);
}

// Reads a "code#name" box by its code rule and reports nothing: the caller checks taken() itself,
// which lets ComboBox5Change stay silent while typing is under way.
TypedValue TSljFrm::EntryOfBox(const QComboBox *box)
{
    const std::optional<BoxDeclaration> declared = DeclarationOf(box);
    if (!declared)
        throw std::logic_error("a box of the direct-pay window is read without its declaration");
    return ReadSlj6Entry(TypedTextOf(box), declared->rule.code);
}

// Reads a box by its declaration. An empty result means the officer has already seen the reason,
// so callers simply return.
std::optional<TypedValue> TSljFrm::ReadBox(QWidget *box, const QString &deed)
{
    const TypedValue read = ReadDeclaredText(box, TypedTextOf(box), {}, deed);
    if (read.taken())
        return read;
    prompts().showError(read.problem);
    // Puts the officer back in the refused box with its text selected, so typing replaces it.
    box->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    return std::nullopt;
}

// Empty after a refused year, whose message ReadBox has already shown.
std::optional<int> TSljFrm::LoanYear()
{
    const std::optional<TypedValue> year = ReadBox(ui->Edit1, QStringLiteral("สร้างไฟล์"));
    if (!year)
        return std::nullopt;
    return static_cast<int>(year->number);
}

void TSljFrm::MenuItem1Click()
{
    // The month box counts from 0, hence the 1 added. The year is passed on as digits made from
    // the number read, not as the text typed.
    if (const std::optional<int> year = LoanYear())
        MakeDataTxt(data(), m_scope, QString::number(*year), ui->MCombo->currentIndex() + 1, prompts());
}

void TSljFrm::MenuItem2Click()
{
    // The items come from the list on show, in its order, and not from the settings.
    MakeLoanTxt(data(), m_scope, ui->Label25->text(), LoanItems(), prompts());
}

void TSljFrm::MenuItem14Click()
{
    TTotFrm register_(this);
    // Set before Execute, so the register works with the same source for the date as this window.
    register_.Today = Today;
    register_.Execute(ui->Label25->text(), m_scope);
}
