/*
 * Gathers debt lines from an Excel sheet into the stored table, shows them in a grid and runs the
 * commands that work on them: checking against net pay, posting to an expense column, exporting
 * and printing. The open workbook is held in m_excel, and m_reload tells the next show to restore
 * the default inputs. Commands that use the lines first store a pending grid edit through
 * PostGridEdit and stop if it is refused, except clearing, which drops the edit. Database and
 * workbook work mostly runs inside runShowingErrors, so a failure becomes a message and the
 * command can tell whether to go on.
 */
#include "deductions/gui/OsmUnt.h"
#include "foundation/gui/BoxDeclaration.h"

#include "deductions/DebtLists.h"
#include "deductions/DebtWorkbooks.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/TextCut.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/TypedPrompt.h"
#include "foundation/gui/Utility.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/PaySettings.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

TDatFrm &debtData()
{
    // A missing data module is reported as an exception instead of a null dereference; inside
    // runShowingErrors it reaches the user as a message.
    if (!DatFrm)
        throw std::logic_error("the debt lists need the data module");
    return *DatFrm;
}

// Every grid column but the deductible amount is read-only.
class NoEditor : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // A Qt view opens no editor when the delegate returns null, so the cell can still be
        // selected but not typed in.
        return nullptr;
    }
};

// A batch's progress window, shown while the object lives.
class Progress
{
public:
    // The window is shown on construction and goes with the object, also when the batch throws, so
    // callers need no closing step.
    explicit Progress(QWidget *owner)
        : m_window(owner)
    {
        m_window.show();
    }
    BatchProgress batch()
    {
        // The callbacks hold this object's address, so the returned BatchProgress must not be used
        // after the Progress is gone.
        return BatchProgress{[this](const QString &t) { m_window.SetTitle(t); },
                             [this](int n) { m_window.SetMax(n); }, [this] { m_window.StepIt(); }};
    }

private:
    TProFrm m_window;
};

// Runs work; a failure is shown and false returned.
bool runShowingErrors(QWidget *window, const std::function<void()> &work)
{
    // Whatever the work creates, a progress window included, is destroyed before the error box
    // opens. Only exceptions derived from std::exception are caught; others pass through.
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        ErrorBox(window, PaymoraApplication::errorText(e));
        return false;
    }
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *edit(const QString &name, QWidget *parent, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(width);
    return e;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without this, Enter in a dialog field could press one of the buttons, since Qt makes them
    // auto-default inside a dialog.
    b->setAutoDefault(false);
    return b;
}

QAction *action(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

} // namespace

// Builds the window from top to bottom: reading panel, action panel, grid, then the bottom row
// with its popup menu. FormCreate comes last because it needs the widgets made here.
TOsmFrm::TOsmFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OsmFrm"));
    setWindowTitle(QStringLiteral("รวมรายจ่ายก่อนนำเข้า . . ."));
    auto *layout = new QVBoxLayout(this);

    Panel1 = new HeadingPanel(QStringLiteral("ใส่รายละเอียดการอ่านข้อมูล .-"), 13, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *read = new QGridLayout(Panel1);
    read->setContentsMargins(10, 34, 10, 10);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    read->addWidget(SpeedButton1, 0, 0);
    Label1 = new QLabel(QStringLiteral("None."), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    read->addWidget(Label1, 0, 1, 1, 5);
    read->addWidget(label(QStringLiteral("แผ่นงาน"), Panel1), 1, 0);
    ESheet = new QComboBox(Panel1);
    ESheet->setObjectName(QStringLiteral("ESheet"));
    ESheet->setMinimumWidth(180);
    read->addWidget(ESheet, 1, 1);
    read->addWidget(label(QStringLiteral("ประเภท"), Panel1), 1, 2);
    Edit1 = edit(QStringLiteral("Edit1"), Panel1, 260);
    read->addWidget(Edit1, 1, 3, 1, 3);
    Edit2 = edit(QStringLiteral("Edit2"), Panel1, 50);
    Edit3 = edit(QStringLiteral("Edit3"), Panel1, 50);
    Edit4 = edit(QStringLiteral("Edit4"), Panel1, 50);
    Edit5 = edit(QStringLiteral("Edit5"), Panel1, 70);
    Edit6 = edit(QStringLiteral("Edit6"), Panel1, 70);
    // The sheet columns are typed as letters, so their boxes take text. The two row boxes are
    // declared with SheetRowRule, the same rule BitBtn3Click passes when it reads them, and the
    // two places must agree.
    DeclareTextBoxes({Edit1, Edit2, Edit3, Edit4});
    DeclareCountBox(Edit5, SheetRowRule());
    DeclareCountBox(Edit6, SheetRowRule());
    read->addWidget(label(QStringLiteral("คอลัมน์เลขประชาชน"), Panel1), 2, 0);
    read->addWidget(Edit2, 2, 1);
    read->addWidget(label(QStringLiteral("คอลัมเลขบัญชี"), Panel1), 2, 2);
    read->addWidget(Edit3, 2, 3);
    read->addWidget(label(QStringLiteral("คอลัมน์ยอดหนี้"), Panel1), 2, 4);
    read->addWidget(Edit4, 2, 5);
    read->addWidget(label(QStringLiteral("เริ่มจากบรรทัด"), Panel1), 3, 0);
    read->addWidget(Edit5, 3, 1);
    read->addWidget(label(QStringLiteral("ถึงบรรทัด"), Panel1), 3, 2);
    read->addWidget(Edit6, 3, 3);

    Panel2 = new HeadingPanel(QStringLiteral("ดำเนินการ .-"), 13, this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *actions = new QVBoxLayout(Panel2);
    actions->setContentsMargins(10, 34, 10, 10);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("ล้างข้อมูล"), Panel2);
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("อ่านข้อมูล"), Panel2);
    actions->addWidget(BitBtn2);
    actions->addWidget(BitBtn3);
    actions->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(Panel1, 1);
    top->addWidget(Panel2);
    layout->addLayout(top);

    Panel3 = new HeadingPanel(QStringLiteral("ข้อมูลที่อ่านไว้แล้ว .-"), 13, this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *lines = new QVBoxLayout(Panel3);
    lines->setContentsMargins(6, 34, 6, 6);
    DBGrid1 = new TDBGrid(Panel3);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lines->addWidget(DBGrid1);
    layout->addWidget(Panel3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("ระบุช่องรายจ่ายสำหรับการส่งยอดหักได้"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(240);
    ComboBox1->setMaxVisibleItems(20);
    bottom->addWidget(ComboBox1);
    bottom->addStretch();
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("รายงาน"), this);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("ยกเลิก"), this);
    bottom->addWidget(BitBtn5);
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(action(PopupMenu1, QStringLiteral("MenuItem1"), QStringLiteral("ตรวจสอบเพื่อหักหนี้")), &QAction::triggered,
            this, [this] { MenuItem1Click(); });
    connect(action(PopupMenu1, QStringLiteral("MenuItem2"), QStringLiteral("ส่งยอดหักได้เข้ารายจ่าย")),
            &QAction::triggered, this, [this] { MenuItem2Click(); });
    PopupMenu1->addSeparator();
    connect(action(PopupMenu1, QStringLiteral("MenuItem4"), QStringLiteral("ส่งข้อมูลการหักเงินไป MS Excel")),
            &QAction::triggered, this, [this] { MenuItem4Click(); });
    connect(action(PopupMenu1, QStringLiteral("MenuItem5"), QStringLiteral("ส่งสรุปการหักเงินไป MS Excel")),
            &QAction::triggered, this, [this] { MenuItem5Click(); });
    PopupMenu1->addSeparator();
    QMenu *reports = PopupMenu1->addMenu(QStringLiteral("พิมพ์รายงานข้อมูล"));
    reports->menuAction()->setObjectName(QStringLiteral("MenuItem6"));
    // Each pair holds an action's object name and the code that MenuItem7Click passes on. The
    // captions are matched by position, so both arrays must keep the same order.
    const std::pair<const char *, int> printed[] = {{"MenuItem7", 9}, {"MenuItem8", 10}};
    const QString captions[] = {QStringLiteral("บัญชีสรุปการหักเงินรวมแต่ละประเภท"),
                                QStringLiteral("บัญชีสรุปรายตัวตามประเภทรายการ")};
    for (int i = 0; i < 2; ++i) {
        QAction *a = action(reports, QLatin1String(printed[i].first), captions[i]);
        a->setProperty("Tag", printed[i].second);
        // The code is captured by value because the array is local to the constructor and no
        // longer exists when the action fires.
        connect(a, &QAction::triggered, this, [this, tag = printed[i].second] { MenuItem7Click(tag); });
    }

    // An empty string means the officer cancelled, and both Excel exports stop on it. The default
    // suffix turns a typed name such as "debts" into "debts.xls".
    ChooseSaveName = [this] {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("xls"));
        dialog.setNameFilters({QStringLiteral("MS Excel(s). (*.xls)"), QStringLiteral("All File(s). (*.*)")});
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
    AskBankCode = [this](QString &code) {
        // The first three digits of the accounts; blank is every bank.
        const std::optional<TypedValue> read =
            AskTypedText(this, QStringLiteral("ส่งรายจ่ายไป MS Excel"),
                         QStringLiteral("ระบุรหัสธนาคาร (3 ตัวแรก) (หากไม่ระบุหมายถึงทั้งหมด)"), QString(), BoxKind::Code,
                         CodeBoxRule(DigitCode(QStringLiteral("รหัสธนาคาร"), 1, 3)));
        code = read ? read->text : QString();
        return true;
    };
    FormCreate();
}

TOsmFrm::~TOsmFrm() = default;

void TOsmFrm::FormCreate()
{
    SetGlyph(2, SpeedButton1);
    SetGlyph(12, BitBtn2);
    SetGlyph(10, BitBtn3);
    SetGlyph(8, BitBtn5);
    SetGlyph(29, BitBtn1);
    SpeedButton1->setToolTip(QStringLiteral("เปิดแฟ้ม Excel"));
    ESheet->setEnabled(false);
    Edit1->setEnabled(false);
    Edit1->clear();
    // Makes the first show fill in the default inputs; FormCloseQuery sets it again for later
    // ones.
    m_reload = true;
    // The grid is bound only when the data module exists, so the window can still be built without
    // it.
    if (DatFrm) {
        DBGrid1->SetDataSource(&DatFrm->SavSrc);
        DBGrid1->SetColumns({{QStringLiteral("PID"), QStringLiteral("เลขประชาชน"), Qt::AlignCenter, 110},
                             {QStringLiteral("PNAME"), QStringLiteral("ชื่อ - นามสกุล"), Qt::AlignLeft | Qt::AlignVCenter, 200},
                             {QStringLiteral("BID"), QStringLiteral("เลขบัญชี"), Qt::AlignCenter, 110},
                             {QStringLiteral("TID"), QStringLiteral("ชื่อรายการ"), Qt::AlignLeft | Qt::AlignVCenter, 140},
                             {QStringLiteral("PRICE"), QStringLiteral("ยอดแจ้งหนี้"), Qt::AlignRight | Qt::AlignVCenter, 100},
                             {QStringLiteral("PAY"), QStringLiteral("ยอดหักได้"), Qt::AlignRight | Qt::AlignVCenter, 100},
                             {QStringLiteral("P_BALANCE"), QStringLiteral("หนี้ค้างจ่าย"), Qt::AlignRight | Qt::AlignVCenter, 100}});
        DBGrid1->SetEditable(true);
        auto *readOnly = new NoEditor(DBGrid1);
        // Columns 0 to 6 match the list above, and 5 is PAY, the one left editable. Adding or
        // moving a column means changing both numbers here.
        for (int c = 0; c < 7; ++c)
            if (c != 5)
                DBGrid1->setItemDelegateForColumn(c, readOnly);
    }
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ESheet, &QComboBox::currentIndexChanged, this, [this] { ESheetChange(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // These widgets send their key presses through eventFilter. Edit1, the type box, is not among
    // them, so Enter there does not go through that filter.
    for (QWidget *w : std::initializer_list<QWidget *>{ESheet, Edit2, Edit3, Edit4, Edit5, Edit6})
        w->installEventFilter(this);
    resize(900, 600);
}

void TOsmFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows asked for by the program count; a restore from the window system must not trigger
    // the set-up.
    if (!event->spontaneous())
        FormActivate();
}

void TOsmFrm::FormActivate()
{
    // The defaults are restored only after a close has set m_reload, so a window that is merely
    // hidden and shown again keeps its inputs.
    if (!m_reload)
        return;
    m_reload = false;
    Edit5->setText(QStringLiteral("1"));
    Edit6->setText(QStringLiteral("2"));
    Edit2->setText(QStringLiteral("A"));
    Edit3->setText(QStringLiteral("B"));
    Edit4->setText(QStringLiteral("C"));
    ComboBox1->clear();
    ComboBox1->addItems(DebtColumnItems());
    // No expense column is preselected, so MenuItem2Click refuses to post until the officer has
    // picked one.
    ComboBox1->setCurrentIndex(-1);
    CentreOnScreen(this);
}

// Enter in a column or row edit or in the sheet list moves on.
bool TOsmFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main key as Key_Return and the keypad key as Key_Enter, so both are
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true ends the event here, so neither the widget nor the dialog sees the
            // Enter key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// For a visible dialog, QDialog's own handler calls reject(), which reaches done() and the
// clean-up there. If done() refuses, the window stays visible and Qt ignores the close. A hidden
// dialog never gets to done(), so it is cleaned up here.
void TOsmFrm::closeEvent(QCloseEvent *event)
{
    // A window on the screen closes through done().
    if (!isVisible())
        FormCloseQuery();
    QDialog::closeEvent(event);
}

void TOsmFrm::done(int result)
{
    // A deductible amount the engine refuses keeps the window open.
    if (!PostGridEdit())
        return;
    // The clean-up comes after the edit is accepted; done earlier, a refused amount would leave
    // the window open with its workbook already closed.
    FormCloseQuery();
    QDialog::done(result);
}

void TOsmFrm::FormCloseQuery()
{
    m_reload = true;
    CloseWorkbook();
}

// Returns the reading panel to its state without a workbook. It can also run when none is open, as
// happens when the window closes without a file having been read.
void TOsmFrm::CloseWorkbook()
{
    m_excel.reset();
    Label1->setText(QStringLiteral("None"));
    Edit1->clear();
    Edit1->setEnabled(false);
    // Emptying the list changes its current index, which would otherwise call ESheetChange in the
    // middle of the reset.
    const QSignalBlocker quiet(ESheet);
    ESheet->clear();
    ESheet->setCurrentIndex(-1);
    ESheet->setEnabled(false);
    SpeedButton1->setToolTip(QStringLiteral("เปิดแฟ้ม Excel"));
}

void TOsmFrm::SpeedButton1Click()
{
    // The one button both opens and closes: with a workbook open it only offers to close it, so a
    // second file needs a second click.
    if (m_excel) {
        if (ConfirmBox(this, QStringLiteral("ยืนยันจะปิดแฟ้มข้อมูล Excel ใช่หรือไม่ ?")))
            CloseWorkbook();
        return;
    }
    QFileDialog dialog(this, QStringLiteral("เปิดแฟ้ม MS Excel"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("MS Excel(s). (*.xls, *.xlsx) (*.xls *.xlsx)"),
                           QStringLiteral("All File(s). (*.*) (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenWorkbook(dialog.selectedFiles().first());
}

void TOsmFrm::OpenWorkbook(const QString &fileName)
{
    // The workbook is opened in a local object and moved to m_excel only on success, so a file
    // that fails to open leaves m_excel and the panel as they were.
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    excel->SetSaveWhenClose(false);
    if (!runShowingErrors(this, [&] { excel->Open(fileName); }))
        return;
    m_excel = std::move(excel);
    Label1->setText(QFileInfo(fileName).fileName());
    {
        // Filling the list would trigger ESheetChange and set the type text before Edit1 has its
        // length limit. The name is proposed once, further down.
        const QSignalBlocker quiet(ESheet);
        m_excel->FillSheetList(ESheet);
    }
    // The type box holds no more than the column it is stored in.
    const int typeLength = StoredTextLength(debtData().ZConnect, QStringLiteral("TB_SAVING"), QStringLiteral("TID"));
    // The limit must be set before setTypeText, which cuts to it. A stored length of 20 allows 20
    // characters; zero or less falls back to 32767, QLineEdit's own default.
    Edit1->setMaxLength(typeLength > 0 ? typeLength : 32767);
    Edit1->setEnabled(true);
    setTypeText(ESheet->currentText());
    SpeedButton1->setToolTip(QStringLiteral("ปิดแฟ้ม Excel"));
}

void TOsmFrm::ESheetChange()
{
    // The index is -1 when the list has no current item, and no sheet can be selected then.
    if (!m_excel || ESheet->currentIndex() < 0)
        return;
    // The list counts from 0 and the workbook's sheets from 1, so the first item selects sheet 1.
    // The layout built in BitBtn3Click names no sheet, so this selection has to be kept up to
    // date.
    m_excel->SelectSheet(ESheet->currentIndex() + 1);
    setTypeText(m_excel->SheetName(ESheet->currentIndex() + 1));
}

// A sheet's name proposed as the type, cut between whole letters to what the box holds.
void TOsmFrm::setTypeText(const QString &name)
{
    // QLineEdit would also cut a long text, but by code units, which can part a Thai consonant
    // from its vowel or tone mark.
    Edit1->setText(LeftCharacters(name, Edit1->maxLength()));
}

void TOsmFrm::RefreshLines()
{
    db::Dataset &lines = debtData().SavTbl;
    // The first use opens the dataset; later ones reload it, so rows written by the batches appear
    // in the grid.
    if (lines.isOpen())
        lines.refresh();
    else
        lines.open();
}

// A deductible amount typed in the grid is stored before any command reads
// the lines.
bool TOsmFrm::PostGridEdit()
{
    // False means the amount was refused, and callers must then stop, or they would work on lines
    // that lack the typed value.
    return DBGrid1->StorePending();
}

// Reads the chosen rows and stores them under the type in Edit1. Whatever can be refused comes
// first: the open workbook, the row range, the confirmation and a pending grid edit.
void TOsmFrm::BitBtn3Click()
{
    if (!m_excel) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เปิดแฟ้มข้อมูล MS Excel ไม่สามารถอ่านข้อมูลได้"));
        return;
    }
    // The rows are read before the question: nothing runs on a row nobody typed.
    const std::optional<CountRange> rows =
        ReadCountRange(Edit5, QStringLiteral("เริ่มจากบรรทัด"), Edit6, QStringLiteral("ถึงบรรทัด"),
                       QStringLiteral("อ่านข้อมูล"), SheetRowRule());
    if (!rows)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะอ่านข้อมูลเข้าจากไฟล์ MS Excel ใช่หรือไม่ ?")))
        return;
    DebtSheetLayout layout;
    layout.firstRow = rows->first;
    layout.lastRow = rows->last;
    layout.idColumn = ColumnIndex(Edit2->text());
    layout.accountColumn = ColumnIndex(Edit3->text());
    layout.amountColumn = ColumnIndex(Edit4->text());
    QStringList problems;
    if (!PostGridEdit())
        return;
    const bool stored = runShowingErrors(this, [&] {
        // All rows are read into memory before any is stored, so a failure while reading leaves
        // the table untouched. This name hides the row range of the same name outside the lambda,
        // which the layout has already taken over.
        const std::vector<DebtSheetRow> rows = ReadDebtSheet(*m_excel, layout);
        Progress progress(this);
        problems = StoreDebtRows(debtData().ZConnect, Edit1->text(), rows, progress.batch());
    });
    if (!stored)
        return;
    TMesFrm list(this);
    list.ShowList(problems);
    RefreshLines();
    InfoBox(this, QStringLiteral("อ่านข้อมูลเสร็จแล้ว"));
}

void TOsmFrm::BitBtn2Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะล้างข้อมูลในระบบรวมจ่ายใช่หรือไม่ ?")))
        return;
    db::Dataset &lines = debtData().SavTbl;
    // A pending edit is dropped, not stored, because its row is about to be deleted.
    if (lines.isEditing())
        lines.cancel();
    lines.close();
    runShowingErrors(this, [] { ClearDebts(debtData().ZConnect); });
    // The dataset was closed for the deletion and is opened again even when that failed, so the
    // grid does not stay empty.
    lines.open();
}

void TOsmFrm::MenuItem1Click()
{
    // The question comes first in the condition, so answering no leaves the pending edit alone.
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะตรวจสอบยอดแจ้งหนี้กับเงินคงเหลือใช่หรือไม่ ?")) || !PostGridEdit())
        return;
    runShowingErrors(this, [this] {
        Progress progress(this);
        AllocateDebts(debtData().ZConnect, PaySettings::FromGlobals(debtData().PayMonth), progress.batch());
    });
    // Runs after a failure too, so the grid shows what the table really holds.
    RefreshLines();
}

void TOsmFrm::MenuItem2Click()
{
    // Column 0 stands for no choice, either because nothing is selected or because
    // DebtColumnOfItem gives 0 for the item's text.
    const int column = ComboBox1->currentIndex() < 0 ? 0 : DebtColumnOfItem(ComboBox1->currentText());
    if (column == 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้ระบุช่องรายจ่าย"));
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ส่งยอดหักได้เข้ารายจ่ายช่องที่ ") + ComboBox1->currentText() +
                              QStringLiteral(" ใช่หรือไม่ ?")) ||
        !PostGridEdit())
        return;
    QStringList shared;
    const bool posted = runShowingErrors(this, [this, column, &shared] {
        Progress progress(this);
        shared = PostDebts(debtData().ZConnect, column, progress.batch());
    });
    if (!posted)
        return;
    // Reloads the salary table after the amounts have been posted to an expense column; a failed
    // posting returns before this.
    debtData().RefreshSalTbl();
    // Two lines or fewer are treated as nothing to report, so the list opens only from three lines
    // on.
    if (shared.size() > 2) {
        TMesFrm list(this);
        list.ShowList(shared);
    }
}

void TOsmFrm::BitBtn5Click()
{
    // The call returns at once; the chosen action arrives later through the connections made in
    // the constructor.
    PopupMenu1->popup(QCursor::pos());
}

void TOsmFrm::BitBtn1Click()
{
    // This goes through done(), so even the cancel button first stores a pending amount and stays
    // open if it is refused.
    reject();
}

// Collects the bank code, file name and sort order before reading any line, so cancelling the name
// or the order leaves no file behind.
void TOsmFrm::MenuItem4Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะส่งรายการหักไป MS Excel ใช่หรือไม่ ?")) || !PostGridEdit())
        return;
    DebtTypeExport choice;
    if (!AskBankCode(choice.bankCode))
        return;
    const QString chosen = ChooseSaveName();
    if (chosen.isEmpty())
        return;
    choice.company = CfgCompany;
    choice.monthText = DebtMonthText(CurrentDate());
    int order = 0;
    if (!SelectOption(QStringLiteral("การเรียงข้อมูล"), QStringLiteral("เรียงตามเลขบัญชีธนาคาร"),
                      QStringLiteral("เรียงตามลำดับการนำเข้า"), order, this))
        return;
    // Option 0 sorts by bank account and option 1 by order of entry. The same flag also picks the
    // order in which the lines are read below, so the workbook builder and its input agree.
    choice.accountOrder = order == 0;
    // Worked out once, so the closing message names the very file that was written.
    const QString path = DebtWorkbookPath(chosen);
    bool empty = false;
    const bool written = runShowingErrors(this, [&] {
        const std::vector<DebtLine> lines = ReadDebtLines(
            debtData().ZConnect, choice.accountOrder ? DebtOrder::TypeAccount : DebtOrder::TypeEntry);
        Progress progress(this);
        const std::optional<workbook::Workbook> book = DebtTypeWorkbook(lines, choice, progress.batch());
        // No workbook means there was nothing to export. It is remembered apart from failure, so
        // the officer is told there is no data and no file is saved.
        empty = !book;
        if (book)
            workbook::SaveXls(*book, path);
    });
    if (!written)
        return;
    if (empty)
        InfoBox(this, QStringLiteral("ไม่มีข้อมูลรายการหักเงิน"));
    else
        InfoBox(this, QStringLiteral("บันทึก \"") + path + QStringLiteral("\" เสร็จแล้ว"));
}

void TOsmFrm::MenuItem5Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะส่งสรุปการหักเงินรายคนใช่หรือไม่ ?")) || !PostGridEdit())
        return;
    const QString chosen = ChooseSaveName();
    if (chosen.isEmpty())
        return;
    // Unlike the export by type, this one has no separate case for missing lines: the workbook
    // that comes back is saved as it is.
    const bool written = runShowingErrors(this, [&] {
        const std::vector<DebtLine> lines = ReadDebtLines(debtData().ZConnect, DebtOrder::PersonType);
        Progress progress(this);
        workbook::SaveXls(DebtPersonWorkbook(lines, CfgCompany, DebtMonthText(CurrentDate()), progress.batch()),
                          DebtWorkbookPath(chosen));
    });
    if (written)
        InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
}

void TOsmFrm::MenuItem7Click(int tag)
{
    // PrintByCode is tested first, so when no printing function is set the menu does nothing and
    // the pending edit is left as it is.
    if (PrintByCode && PostGridEdit())
        PrintByCode(tag);
}
