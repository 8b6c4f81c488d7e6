/*
 * Imports the cooperative records of one chosen expense column from an Excel sheet. FormCreate
 * builds the window once, and Execute empties it and runs it modally. Opening a file puts a
 * workbook in m_excel, which the sheet list and the read button then work on. The read button
 * checks the input, has the rows read into memory, hands them to the import with the two tick
 * boxes as options, and refreshes the data module's tables. The window stays open after an import,
 * so another column can be read from the same workbook.
 */
#include "deductions/gui/CoeUnt.h"

#include "deductions/CooperativeImport.h"
#include "deductions/CooperativeRecords.h"
#include "deductions/gui/WindowProgress.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/workbook/Excel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// These two captions double as the button's state: SpeedButton1Click compares the button's text
// with CloseText to decide between closing and opening. Code that opens or closes the workbook
// therefore has to set the caption as well.
const QString OpenText = QStringLiteral("เปิด Excel");
const QString CloseText = QStringLiteral("ปิด Excel");
const QString NotOpen = QStringLiteral("Not open!");

// The parent owns the box at first; when FormCreate adds it to a group box's layout, the group box
// becomes its parent and owner. The name goes through QLatin1String, so it has to stay within
// Latin-1.
QLineEdit *newEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(60);
    return edit;
}

} // namespace

TCoeFrm::TCoeFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CoeFrm"));
    setWindowTitle(QStringLiteral("อ่านระเบียนสหกรณ์จาก Excel"));
    FormCreate();
}

// Defined here, where Excel.h is included: the header only forward-declares TExcel, and the
// unique_ptr needs the complete type to delete it.
TCoeFrm::~TCoeFrm() = default;

// Runs once, from the constructor. The signals are connected only after the widgets exist, so no
// handler can meet a null member.
void TCoeFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *panel = new HeadingPanel(QStringLiteral("อ่านระเบียนสหกรณ์จาก Excel"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);
    outer->addWidget(panel);

    EFile = new QLabel(NotOpen, panel);
    EFile->setObjectName(QStringLiteral("EFile"));
    EFile->setFrameShape(QFrame::StyledPanel);
    EFile->setMinimumWidth(300);
    SpeedButton1 = new QPushButton(OpenText, panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    ESheet = new QComboBox(panel);
    ESheet->setObjectName(QStringLiteral("ESheet"));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMaxVisibleItems(20);
    Edit1 = newEdit(panel, "Edit1");
    Edit2 = newEdit(panel, "Edit2");
    Edit3 = newEdit(panel, "Edit3");
    Edit4 = newEdit(panel, "Edit4");
    Edit5 = newEdit(panel, "Edit5");
    Edit6 = newEdit(panel, "Edit6");
    Edit7 = newEdit(panel, "Edit7");
    Edit8 = newEdit(panel, "Edit8");
    // The columns by their letters; the rows as counts.
    DeclareTextBoxes({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6});
    DeclareCountBox(Edit7, SheetRowRule());
    DeclareCountBox(Edit8, SheetRowRule());
    CheckBox1 = new QCheckBox(QStringLiteral("ปรับปรุงจำนวนเงินในรายจ่ายหลักด้วย"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("ให้เพิ่มข้อมูลกรณีไม่มีในระเบียน"), panel);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));

    // The next free grid row. It is advanced by the last widget placed in a row, so the label and
    // the box before it still land on the same row.
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("ไฟล์ Excel"), panel), r, 0);
    grid->addWidget(EFile, r, 1, 1, 2);
    grid->addWidget(SpeedButton1, r++, 3);
    grid->addWidget(new QLabel(QStringLiteral("เลือก Sheet"), panel), r, 0);
    grid->addWidget(ESheet, r++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ชื่อช่องรายจ่าย"), panel), r, 0);
    grid->addWidget(ComboBox1, r++, 1, 1, 3);

    auto *columns = new QGroupBox(QStringLiteral("ระบุคอลัมน์"), panel);
    auto *cg = new QGridLayout(columns);
    const QString captions[] = {QStringLiteral("เลขประชาชน"),  QStringLiteral("เลขสมาชิก"),
                                QStringLiteral("ทุนเรือนหุ้น"),   QStringLiteral("หนี้รายเดือน"),
                                QStringLiteral("เงินฝากรายเดือน"), QStringLiteral("ค่าธรรมเนียม")};
    // Same order as the captions: index i pairs a caption with its box. SpeedButton2Click reads
    // Edit1 to Edit6 with these same meanings, so a change of order has to be made in both places.
    QLineEdit *edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    for (int i = 0; i < 6; ++i) {
        auto *caption = new QLabel(captions[i], columns);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two pairs of caption and box to a row: i = 3 gives row 3 / 2 = 1, the caption in column
        // (3 % 2) * 2 = 2 and its box in column 3.
        cg->addWidget(caption, i / 2, (i % 2) * 2);
        cg->addWidget(edits[i], i / 2, (i % 2) * 2 + 1);
    }
    grid->addWidget(columns, r++, 0, 1, 4);
    auto *rows = new QGroupBox(QStringLiteral("ระบุบรรทัด"), panel);
    auto *rg = new QGridLayout(rows);
    rg->addWidget(new QLabel(QStringLiteral("จากบรรทัดที่"), rows), 0, 0);
    rg->addWidget(Edit7, 0, 1);
    rg->addWidget(new QLabel(QStringLiteral("ถึงบรรทัดที่"), rows), 0, 2);
    rg->addWidget(Edit8, 0, 3);
    grid->addWidget(rows, r++, 0, 1, 4);
    grid->addWidget(CheckBox1, r++, 0, 1, 4);
    grid->addWidget(CheckBox2, r++, 0, 1, 4);

    QFrame *strip = CreateButtonStrip(this, QStringLiteral("Panel2"));
    strip->setFixedHeight(34);
    outer->addWidget(strip);
    SpeedButton2 = CreateStripButton(strip, QStringLiteral("SpeedButton2"), QStringLiteral("อ่าน"), 230);
    SpeedButton3 = CreateStripButton(strip, QStringLiteral("SpeedButton3"), QStringLiteral("ยกเลิก"), 320);
    SetButtonGlyph(SpeedButton1, GlyphFolder);
    SetButtonGlyph(SpeedButton2, GlyphAccept);
    SetButtonGlyph(SpeedButton3, GlyphRemove);
    // Push buttons in a dialog are auto-default, so Enter in a box could press one. Enter is used
    // here to move between the boxes, so that is switched off.
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setAutoDefault(false);

    m_od = new QFileDialog(this, QStringLiteral("Open MS Excel file"));
    m_od->setObjectName(QStringLiteral("OpenDialog1"));
    m_od->setAcceptMode(QFileDialog::AcceptOpen);
    m_od->setFileMode(QFileDialog::ExistingFile);
    m_od->setDefaultSuffix(QStringLiteral("xls"));
    m_od->setNameFilters({QStringLiteral("MS Excel(s). (*.xls *.xlsx)"), QStringLiteral("All File(s). (*)")});

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    // The signal also comes when code changes the list, which is why OpenWorkbook and
    // CloseWorkbook block it while they fill or empty the list.
    connect(ESheet, &QComboBox::currentIndexChanged, this, [this] { ESheetChange(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    // Enter moves on from these controls through eventFilter. The sheet list and the buttons are
    // not watched and keep their own key handling.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7,
                                                       Edit8, CheckBox1, CheckBox2})
        w->installEventFilter(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TCoeFrm::Execute()
{
    ComboBox1->clear();
    ComboBox1->addItems(CooperativeColumnLines());
    // No column is preselected: SpeedButton2Click refuses to read until the user has picked one,
    // so an import cannot land in a column merely because it was first in the list.
    ComboBox1->setCurrentIndex(-1);
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        edit->clear();
    CloseWorkbook();
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(true);
    CentreOnScreen(this);
    exec();
    // The form object may live on after exec returns, so the workbook is released here rather than
    // in the destructor, whichever way the window was closed.
    m_excel.reset();
}

// One button for both directions. With the close caption showing it only closes; otherwise it asks
// for a file, and a cancelled dialog changes nothing.
void TCoeFrm::SpeedButton1Click()
{
    if (SpeedButton1->text() == CloseText) {
        CloseWorkbook();
        return;
    }
    if (m_od->exec() != QDialog::Accepted || m_od->selectedFiles().isEmpty())
        return;
    OpenWorkbook(m_od->selectedFiles().constFirst());
}

// The new workbook is opened in a local pointer and moved into m_excel only after Open succeeded.
// A failed open thus leaves m_excel empty, and SpeedButton2Click then refuses to read. Any earlier
// workbook is released before the new one is connected.
void TCoeFrm::OpenWorkbook(const QString &fileName)
{
    m_excel.reset();
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    try {
        excel->Open(fileName);
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    m_excel = std::move(excel);
    EFile->setText(fileName);
    {
        // Filling the list would otherwise run ESheetChange for the index changes it causes; with
        // the signal blocked, only later changes select a sheet through it.
        const QSignalBlocker quiet(ESheet);
        m_excel->FillSheetList(ESheet);
    }
    SpeedButton1->setText(CloseText);
    SetButtonGlyph(SpeedButton1, GlyphRemove);
    QApplication::processEvents();
}

// Execute uses this as a reset too, so it must also work with no workbook open; resetting an empty
// m_excel does nothing.
void TCoeFrm::CloseWorkbook()
{
    {
        const QSignalBlocker quiet(ESheet);
        ESheet->setCurrentIndex(-1);
        ESheet->clear();
    }
    ESheet->setEnabled(false);
    SpeedButton1->setText(OpenText);
    m_excel.reset();
    EFile->setText(NotOpen);
    SetButtonGlyph(SpeedButton1, GlyphFolder);
}

void TCoeFrm::ESheetChange()
{
    // The list counts from 0 and SelectSheet is given a number from 1: the first entry, index 0,
    // selects sheet 1. Index -1 means no entry is chosen and selects nothing.
    if (m_excel && ESheet->currentIndex() >= 0)
        m_excel->SelectSheet(ESheet->currentIndex() + 1);
}

// Each check returns before anything is read or written, and the confirmation comes last, once the
// input is complete. Reading, importing and refreshing then follow in that order.
void TCoeFrm::SpeedButton2Click()
{
    if (!m_excel) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เปิดแฟ้มข้อมูลเอ็กเซล"));
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกช่องรายจ่าย"));
        return;
    }
    // Of the six column boxes only this one must be filled; the others are passed on to
    // ColumnIndex even when blank.
    if (Edit1->text().trimmed().isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้ระบุคอลัมน์เลขประชาชน ไม่สามารถนำเข้าได้"));
        return;
    }
    // The rows are read before the question: nothing runs on a row nobody typed.
    const std::optional<CountRange> rows =
        ReadCountRange(Edit7, QStringLiteral("จากบรรทัดที่"), Edit8, QStringLiteral("ถึงบรรทัดที่"),
                       QStringLiteral("นำเข้าข้อมูล"), SheetRowRule());
    if (!rows)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะนำข้อมูลเข้าระเบียนสหกรณ์ใช่หรือไม่ ?")))
        return;
    if (!DatFrm)
        throw std::logic_error("the cooperative import needs the data module");
    TDatFrm &dm = *DatFrm;
    CooperativeImportOptions options;
    // A line of the list carries both the column's code and its caption; ItemCode and ItemText
    // take them apart, so the number does not depend on the line's position.
    options.column = ProgramTextInt(ItemCode(ComboBox1->currentText()));
    options.columnCaption = ItemText(ComboBox1->currentText());
    options.setExpense = CheckBox1->isChecked();
    options.addMissing = CheckBox2->isChecked();
    CooperativeSheetLayout layout;
    layout.idColumn = ColumnIndex(Edit1->text());
    layout.memberColumn = ColumnIndex(Edit2->text());
    // The position in this list carries the meaning: capital, debt, deposit, fee, as in the
    // captions over Edit3 to Edit6.
    layout.amountColumns = {ColumnIndex(Edit3->text().trimmed()), ColumnIndex(Edit4->text().trimmed()),
                            ColumnIndex(Edit5->text().trimmed()), ColumnIndex(Edit6->text().trimmed())};
    layout.firstRow = rows->first;
    layout.lastRow = rows->last;

    QStringList lines;
    try {
        // The sheet is read in full before the import starts, so a failure while reading reaches
        // the catch with nothing imported. This rows hides the typed range, whose limits are
        // already in layout.
        const std::vector<CooperativeSheetRow> rows = ReadCooperativeSheet(*m_excel, layout);
        // Lives only inside the try block, so the progress window is gone before an error box or
        // the result list appears.
        TProFrm progress(this);
        progress.show();
        lines = ImportCooperativeRows(dm.ZConnect, rows, options, WindowProgress(progress));
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    // One or two lines open no list; it is shown from three lines on.
    if (lines.size() > 2) {
        TMesFrm list(this);
        list.ShowList(lines);
    }
    // A try of its own: the import has finished by now, so an error here concerns only the
    // reloading of the tables on screen.
    try {
        if (dm.CopTbl.isOpen())
            dm.CopTbl.refresh();
        dm.RefreshSalTbl();
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
    }
}

void TCoeFrm::SpeedButton3Click()
{
    reject();
}

// Returning true stops the key from reaching the control. The event is cast only after its type is
// known to be a key press.
bool TCoeFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && ComboBox1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Despite its name it serves all the watched controls. Key_Return is the main key and Key_Enter
// the one on the keypad; any other key returns false and is handled as usual.
bool TCoeFrm::ComboBox1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}
