/*
 * Sets contract numbers for one expense column, either typed in for a single record or read for
 * many persons from a workbook's rows. Execute resets the window, loads an existing contract when
 * given an id, and holds the modal loop; the save button then takes the typed or the workbook path
 * according to CheckBox1. The two check boxes are kept opposite to each other, and UpdateControls
 * enables the inputs to match. A workbook is held in m_excel while it is open and is released
 * again when the modal loop ends. The data module must exist, as data() throws without it.
 */
#include "dataexchange/gui/InsUnt.h"

#include "dataexchange/ContractImport.h"
#include "banking/gui/WalkProgress.h"
#include "foundation/DatUnt.h"
#include "foundation/reading/CountRules.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The parent owns the box; the object name makes it findable by findChild and in style sheets.
QLineEdit *newEdit(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(width);
    return edit;
}

// These captions are also the button's state: BitBtn3Click compares the text with CloseText to
// decide between closing and opening, so the button must be given no other wording.
const QString OpenText = QStringLiteral("เปิดแฟ้ม");
const QString CloseText = QStringLiteral("ปิดแฟ้ม");

} // namespace

TInsFrm::TInsFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InsFrm"));
    setWindowTitle(QStringLiteral("จัดการสัญญารายจ่าย . . ."));
    FormCreate();
}

TInsFrm::~TInsFrm() = default;

// Turns a missing data module into an exception with a clear message instead of a null dereference
// in the caller.
TDatFrm &TInsFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the contract window needs the data module");
    return *DatFrm;
}

void TInsFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new HeadingPanel(QStringLiteral("จัดการสัญญารายจ่าย . . ."), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);
    outer->addWidget(panel);

    CheckBox1 = new QCheckBox(QStringLiteral("กำหนดเองเฉพาะคนที่เลือก"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("อ่านจาก MS Excel"), panel);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Edit1 = newEdit(panel, "Edit1", 200);
    BitBtn3 = new QPushButton(OpenText, panel);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    EFile = new QLabel(QStringLiteral("Not open!"), panel);
    EFile->setObjectName(QStringLiteral("EFile"));
    EFile->setFrameShape(QFrame::StyledPanel);
    EFile->setMinimumWidth(260);
    ESheet = new QComboBox(panel);
    ESheet->setObjectName(QStringLiteral("ESheet"));
    Edit2 = newEdit(panel, "Edit2", 60);
    Edit3 = newEdit(panel, "Edit3", 60);
    Edit4 = newEdit(panel, "Edit4", 60);
    Edit5 = newEdit(panel, "Edit5", 60);
    Edit6 = newEdit(panel, "Edit6", 60);
    // The contract's text; the rows as counts; the columns by their letters.
    DeclareTextBoxes({Edit1, Edit4, Edit5, Edit6});
    DeclareCountBox(Edit2, SheetRowRule());
    DeclareCountBox(Edit3, SheetRowRule());
    CheckBox3 = new QCheckBox(QStringLiteral("ยกเลิกก่อนนำเข้า"), panel);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    PCombo = new QComboBox(panel);
    PCombo->setObjectName(QStringLiteral("PCombo"));
    PCombo->setMinimumWidth(260);

    // r is the grid row being filled. It moves on with the last widget of a row, so widgets that
    // share a row pass r and the final one r++.
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("กำหนดให้รายจ่าย"), panel), r, 0);
    grid->addWidget(PCombo, r++, 1, 1, 3);
    grid->addWidget(CheckBox1, r++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("เลขสัญญา"), panel), r, 0);
    grid->addWidget(Edit1, r++, 1, 1, 3);
    grid->addWidget(CheckBox2, r++, 0, 1, 4);
    grid->addWidget(BitBtn3, r, 0);
    grid->addWidget(EFile, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("เลือก Sheet"), panel), r, 0);
    grid->addWidget(ESheet, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("อ่านจากบรรทัด"), panel), r, 0);
    grid->addWidget(Edit2, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("ถึงบรรทัด"), panel), r, 2);
    grid->addWidget(Edit3, r++, 3);
    grid->addWidget(new QLabel(QStringLiteral("กำหนดคอลัมน์ .-"), panel), r++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("เลขประชาชน"), panel), r, 0);
    grid->addWidget(Edit4, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("เลขสัญญา"), panel), r, 2);
    grid->addWidget(Edit5, r++, 3);
    grid->addWidget(new QLabel(QStringLiteral("จำนวนเงิน"), panel), r, 0);
    grid->addWidget(Edit6, r++, 1);
    grid->addWidget(CheckBox3, r++, 0, 1, 4);

    QFrame *strip = CreateButtonStrip(this, QStringLiteral("Panel2"));
    strip->setFixedHeight(34);
    outer->addWidget(strip);
    BitBtn1 = CreateStripButton(strip, QStringLiteral("BitBtn1"), QStringLiteral("บันทึก"), 200);
    BitBtn2 = CreateStripButton(strip, QStringLiteral("BitBtn2"), QStringLiteral("ยกเลิก"), 290);
    SetButtonGlyph(BitBtn1, GlyphSave);
    SetButtonGlyph(BitBtn2, GlyphRemove);
    SetButtonGlyph(BitBtn3, GlyphFolder);

    m_od = new QFileDialog(this);
    m_od->setObjectName(QStringLiteral("OpenDialog1"));
    m_od->setAcceptMode(QFileDialog::AcceptOpen);
    m_od->setFileMode(QFileDialog::ExistingFile);
    m_od->setNameFilters({QStringLiteral("MS Excel (*.xls *.xlsx)"), QStringLiteral("All File(s). (*)")});

    // clicked is sent for the user's clicks and not for setChecked. That lets each handler set the
    // other box without the two calling one another in turn.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Change(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Change(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ESheet, &QComboBox::currentIndexChanged, this, [this] { ESheetChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        edit->installEventFilter(this);
    // Ties the window to its layout's size hint, so it cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Resets the window and shows it modally. An id of -1, or one not found in InsTbl, leaves column
// and contract number blank for a new entry.
void TInsFrm::Execute(std::int64_t id)
{
    m_id = id;
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    ESheet->clear();
    ESheet->setEnabled(false);
    BitBtn3->setText(OpenText);
    SetButtonGlyph(BitBtn3, GlyphFolder);
    EFile->setText(QStringLiteral("Not open!"));
    for (QLineEdit *edit : {Edit2, Edit3, Edit4, Edit5, Edit6})
        edit->clear();
    UpdateControls();
    PCombo->clear();
    PCombo->addItems(ContractColumnLines());
    // No column is preselected, so saving without a deliberate choice is refused in BitBtn1Click.
    PCombo->setCurrentIndex(-1);
    Edit1->clear();
    db::Dataset &contracts = data().InsTbl;
    if (id != -1 && contracts.isOpen() && contracts.locate(QStringLiteral("ID"), db::Value(id))) {
        // PAYNO holds the column number, while the combo counts from 0: a PAYNO of
        // FirstContractColumn + 2 selects index 2. BitBtn1Click adds the same constant back, so
        // the two must stay in step.
        PCombo->setCurrentIndex(static_cast<int>(contracts.field(QStringLiteral("PAYNO")).asInteger()) - FirstContractColumn);
        Edit1->setText(contracts.field(QStringLiteral("INSURENO")).asString());
    }
    m_excel.reset();
    CentreOnScreen(this);
    exec();
    // The dialog object outlives the modal loop, so the workbook is let go here and not left open
    // behind a hidden window.
    m_excel.reset();
}

// Derives what is enabled from the two check boxes. The sheet list additionally needs an open
// workbook and at least one entry.
void TInsFrm::UpdateControls()
{
    const bool typed = CheckBox1->isChecked();
    const bool sheet = CheckBox2->isChecked();
    Edit1->setEnabled(typed);
    BitBtn3->setEnabled(sheet);
    ESheet->setEnabled(sheet && m_excel && ESheet->count() > 0);
    for (QLineEdit *edit : {Edit2, Edit3, Edit4, Edit5, Edit6})
        edit->setEnabled(sheet);
    CheckBox3->setEnabled(sheet);
}

// Keeps exactly one mode active: clearing this box ticks the other, and ticking it clears the
// other. CheckBox2Change does the same from its side.
void TInsFrm::CheckBox1Change()
{
    CheckBox2->setChecked(!CheckBox1->isChecked());
    UpdateControls();
}

void TInsFrm::CheckBox2Change()
{
    CheckBox1->setChecked(!CheckBox2->isChecked());
    UpdateControls();
}

// Serves both directions, told apart by the caption. A cancelled file dialog changes nothing.
void TInsFrm::BitBtn3Click()
{
    if (BitBtn3->text() == CloseText) {
        CloseWorkbook();
        return;
    }
    if (m_od->exec() != QDialog::Accepted || m_od->selectedFiles().isEmpty())
        return;
    OpenWorkbook(m_od->selectedFiles().constFirst());
}

// The workbook is opened in a local object first; if that fails, the error is shown and m_excel,
// label and button stay as they were.
void TInsFrm::OpenWorkbook(const QString &fileName)
{
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    if (!RunShowingErrors(this, [&] { excel->Open(fileName); }))
        return;
    m_excel = std::move(excel);
    EFile->setText(fileName);
    // m_excel is already set here, so an index change during filling would call SelectSheet
    // through ESheetChange. The blocker lasts until the method returns.
    const QSignalBlocker quiet(ESheet);
    m_excel->FillSheetList(ESheet);
    raise();
    activateWindow();
    BitBtn3->setText(CloseText);
    SetButtonGlyph(BitBtn3, GlyphRemove);
    // While a workbook is open, the box for typed entry is locked; CloseWorkbook unlocks it.
    CheckBox1->setEnabled(false);
}

void TInsFrm::CloseWorkbook()
{
    CheckBox1->setEnabled(true);
    // m_excel is still set when this fires ESheetChange, but a cleared combo reports index -1,
    // which is ignored there.
    ESheet->clear();
    ESheet->setEnabled(false);
    m_excel.reset();
    BitBtn3->setText(OpenText);
    SetButtonGlyph(BitBtn3, GlyphFolder);
    EFile->setText(QStringLiteral("Not open!"));
}

void TInsFrm::ESheetChange()
{
    // Combo index 0 is sheet 1 of the workbook, hence the added one.
    if (m_excel && ESheet->currentIndex() >= 0)
        m_excel->SelectSheet(ESheet->currentIndex() + 1);
}

// Hands key presses of the watched edit boxes to Edit1KeyPress. An Enter it uses up stops here, so
// it does not reach the dialog and press a default button.
bool TInsFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && Edit1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TInsFrm::Edit1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

// Checks the column, reads the sheet's rows if a workbook is in use, asks for confirmation and
// then saves. In workbook mode without an open file the layout stays empty, and SaveFromWorkbook
// turns that into its own message.
void TInsFrm::BitBtn1Click()
{
    if (PCombo->currentIndex() < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกช่องรายจ่าย"));
        return;
    }
    // A sheet's rows are read before the question: nothing runs on a row nobody typed.
    std::optional<ContractSheet> layout;
    if (!CheckBox1->isChecked() && m_excel) {
        layout = TypedSheet();
        if (!layout)
            return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะบันทึกข้อมูลใช่หรือไม่ ?")))
        return;
    const int column = PCombo->currentIndex() + FirstContractColumn;
    if (CheckBox1->isChecked())
        SaveTyped(column);
    else
        SaveFromWorkbook(column, layout);
}

// Collects the sheet's range and columns from the boxes. Nothing is returned when the row range is
// refused; the column letters are converted without a check at this point.
std::optional<ContractSheet> TInsFrm::TypedSheet()
{
    const std::optional<CountRange> rows =
        ReadCountRange(Edit2, QStringLiteral("อ่านจากบรรทัด"), Edit3, QStringLiteral("ถึงบรรทัด"),
                       QStringLiteral("นำเข้าข้อมูล"), SheetRowRule());
    if (!rows)
        return std::nullopt;
    ContractSheet layout;
    layout.firstRow = rows->first;
    layout.lastRow = rows->last;
    layout.idColumn = ColumnIndex(Edit4->text());
    layout.contractColumn = ColumnIndex(Edit5->text());
    layout.amountColumn = ColumnIndex(Edit6->text());
    return layout;
}

// Saves the typed number under m_id, the id given to Execute. An exception is shown and leaves the
// window open for another try, whereas a false result is reported and closes it, as success does.
void TInsFrm::SaveTyped(int column)
{
    TDatFrm &dm = data();
    bool saved = false;
    if (!RunShowingErrors(this, [&] { saved = SaveTypedContract(dm.InsTbl, dm.SalTbl, m_id, Edit1->text(), column); }))
        return;
    if (!saved) {
        ErrorBox(this, QStringLiteral("มีข้อผิดพลาดในการบันทึกข้อมูล ให้ทดลองกับมาแก้ไขใหม่"));
        close();
        return;
    }
    InfoBox(this, QStringLiteral("บันทึกเสร็จแล้ว"));
    close();
}

void TInsFrm::SaveFromWorkbook(int column, const std::optional<ContractSheet> &layout)
{
    // Without a sheet nothing could be read, and the column must not be zeroed for nothing.
    if (!m_excel || !layout) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เปิดแฟ้ม Excel"));
        return;
    }
    TDatFrm &dm = data();
    QStringList lines;
    // The progress window lives inside the lambda, so it is gone before the result list opens, and
    // an exception removes it on the way out.
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("นำเข้าเลขประกันสัญญา"));
        lines = ImportContracts(dm.ZConnect, *m_excel, *layout, column, CheckBox3->isChecked(), progress);
    });
    if (!ok)
        return;
    TMesFrm list(this);
    list.ShowList(lines);
    // The import has finished by now, so the refresh runs under its own error handling: a failure
    // here is shown separately, and the closing message still follows. The window itself stays
    // open for a further import.
    RunShowingErrors(this, [&] {
        dm.RefreshSalTbl();
        if (dm.InsTbl.isOpen())
            dm.InsTbl.refresh();
    });
    InfoBox(this, QStringLiteral("อ่านข้อมูลเสร็จเรียบร้อยแล้ว"));
}

// Closing ends exec(), after which Execute releases the workbook; nothing typed is saved.
void TInsFrm::BitBtn2Click()
{
    close();
}
