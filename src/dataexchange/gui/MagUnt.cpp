/*
 * Runs the window as a short pipeline: a chosen file becomes m_excel, the typed columns and rows
 * become a PivotLayout, PivotItems turns the two into m_table, and ShowTable draws m_table in the
 * grid. Saving takes m_table alone, so a result can still be sent after its workbook is closed.
 * SetFileOpen switches the controls between the open and closed states, while a property on
 * SpeedButton1 decides what its next click does. Opening another workbook empties m_table, so the
 * previous result goes with it.
 */
#include "dataexchange/gui/MagUnt.h"

#include "banking/gui/WalkProgress.h"
#include "dataexchange/gui/SheetWindowParts.h"
#include "foundation/reading/CountRules.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "payrecords/gui/EnterKey.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The file button holds the open state, as the window always has.
constexpr const char *OpenTag = "tag";

} // namespace

TMagFrm::TMagFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MagFrm"));
    setWindowTitle(QStringLiteral("จัดระเบียบช่องรายรับ/รายจ่ายในเอ็กเซล"));
    FormCreate();
}

// Defined here because the header only forward-declares TExcel, and the unique_ptr needs the
// complete type to delete it.
TMagFrm::~TMagFrm() = default;

void TMagFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new HeadingPanel(QStringLiteral("กำหนดรายละเอียดข้อมูล .-"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(panel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);

    SpeedButton1 = new QPushButton(QStringLiteral("เปิดไฟล์เอ็กเซล"), panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // 0 means the next click opens a file, 1 that it closes the open one; SpeedButton1Click and
    // OpenWorkbook keep it in step with m_excel.
    SpeedButton1->setProperty(OpenTag, 0);
    Label1 = NewFileLabel(panel, "Label1", QStringLiteral("Not open."));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    Edit1 = NewSettingBox(panel, "Edit1");
    Edit2 = NewSettingBox(panel, "Edit2");
    Edit3 = NewSettingBox(panel, "Edit3");
    Edit4 = NewSettingBox(panel, "Edit4");
    Edit5 = NewSettingBox(panel, "Edit5");
    DeclareTextBoxes({Edit1, Edit4, Edit5});
    // SpeedButton2Click reads these two boxes under the same SheetRowRule, so a change of rule has
    // to be made in both places.
    DeclareCountBox(Edit2, SheetRowRule());
    DeclareCountBox(Edit3, SheetRowRule());
    CheckBox1 = new QCheckBox(QStringLiteral("มีคอลัมน์ตกเบิกด้วย"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    SettingRows rows(grid);
    rows.file(QString(), SpeedButton1, Label1);
    rows.line(QStringLiteral("เลือกชีท"), ComboBox1);
    rows.line(QStringLiteral("คอลัมน์เลขประชาชน"), Edit1);
    rows.line(QStringLiteral("จากบรรทัด"), Edit2, QStringLiteral("ถึงบรรทัด"), Edit3);
    rows.line(QStringLiteral("เริ่มตรวจจากคอลัมน์"), Edit4, QStringLiteral("ถึงคอลัมน์"), Edit5);
    rows.wide(CheckBox1);
    auto *note = new QLabel(QStringLiteral("(การกำหนดคอลัมน์คำนวณ เริ่มจากคอลัมน์ชื่อช่องรายจ่ายช่องแรก "
                                           "และถึงคอลัมน์จำนวนเงินของคอลัมน์สุดท้าย)"),
                            panel);
    note->setObjectName(QStringLiteral("Label2"));
    note->setWordWrap(true);
    rows.wide(note);

    XGrid = new QTableWidget(this);
    XGrid->setObjectName(QStringLiteral("XGrid"));
    XGrid->verticalHeader()->hide();
    XGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XGrid->setMinimumHeight(240);
    outer->addWidget(XGrid, 1);

    const auto strip = AddButtonStrip(this, outer,
                                      {{"SpeedButton2", QStringLiteral("เริ่มตรวจสอบ"), GlyphAccept, 104},
                                       {"SpeedButton3", QStringLiteral("ส่งไปเอ็กเซล"), GlyphSave, 104}});
    // The strip returns its buttons by position, so these indexes follow the order of the entries
    // above.
    SpeedButton2 = strip[0];
    SpeedButton3 = strip[1];

    m_od = NewOpenDialog(this, QStringLiteral("Open SpreadSheet file"),
                         {QStringLiteral("Excel 2003 (*.xls)"), QStringLiteral("Excel 2007+ (*.xlsx)")});
    m_sd = new QFileDialog(this);
    m_sd->setObjectName(QStringLiteral("SaveDialog1"));
    m_sd->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "items" is saved as "items.xls".
    m_sd->setDefaultSuffix(QStringLiteral("xls"));
    m_sd->setNameFilters({QStringLiteral("SpreadSheet File(s). (*.xls)")});

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    // currentIndexChanged also fires for changes made in code, which is why SetFileOpen blocks the
    // box's signals while it clears it.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { SelectChosenSheet(m_excel.get(), ComboBox1); });
    // Edit1KeyPress: Enter moves on to the next box.
    new EnterMovesOn(this, {Edit1, Edit2, Edit3, Edit4, Edit5}, [this] { focusNextChild(); });
    resize(760, 560);
}

void TMagFrm::Execute()
{
    SetFileOpen(false);
    CentreOnScreen(this);
    exec();
    // Lets the workbook go however the window was left; a second call after closeEvent does no
    // harm, as resetting an empty pointer does nothing.
    FormClose();
}

// Opening only enables the controls and changes the button's caption, so OpenWorkbook can fill the
// boxes before calling it. Closing also empties the boxes, the tick and the sheet list. Neither
// direction touches m_excel, m_table or the grid; the callers see to those.
void TMagFrm::SetFileOpen(bool open)
{
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, ComboBox1, Edit1, Edit2, Edit3, Edit4, Edit5,
                                                       SpeedButton2, SpeedButton3})
        w->setEnabled(open);
    if (open) {
        SpeedButton1->setText(QStringLiteral("ปิดแฟ้มเอ็กเซล"));
        return;
    }
    for (QLineEdit *box : {Edit1, Edit2, Edit3, Edit4, Edit5})
        box->clear();
    CheckBox1->setChecked(false);
    {
        // Clearing changes the current index, and without the blocker that would run the sheet
        // selection for a list that is going away.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
    }
    SpeedButton1->setText(QStringLiteral("เปิดแฟ้มเอ็กเซล"));
    Label1->setText(QStringLiteral("Not open."));
}

void TMagFrm::SpeedButton1Click()
{
    if (SpeedButton1->property(OpenTag).toInt() == 1) {
        m_excel.reset();
        // This disables SpeedButton3 along with the rest, so the test of the grid's rows has to
        // come after it.
        SetFileOpen(false);
        SpeedButton1->setProperty(OpenTag, 0);
        // A table already made can still be sent.
        SpeedButton3->setEnabled(XGrid->rowCount() > 0);
        return;
    }
    const QString file = ChosenFile(m_od);
    if (!file.isEmpty())
        OpenWorkbook(file);
}

void TMagFrm::OpenWorkbook(const QString &fileName)
{
    // On failure m_excel is null and the method ends before the boxes, the caption and the open
    // property change.
    m_excel = OpenSheetFile(this, fileName, ComboBox1);
    if (!m_excel)
        return;
    Label1->setText(QFileInfo(fileName).fileName());
    Edit1->setText(QStringLiteral("C"));
    Edit2->setText(QStringLiteral("2"));
    // Together with the 2 above, this proposes the sheet from its second row to its end: a
    // RowCount of 120 gives rows 2 to 120. The user can narrow the range before starting.
    Edit3->setText(QString::number(m_excel->RowCount()));
    CheckBox1->setChecked(false);
    raise();
    activateWindow();
    SetFileOpen(true);
    SpeedButton1->setProperty(OpenTag, 1);
    // SetFileOpen(true) has just enabled this button; it goes off again because the table is
    // emptied below and there is nothing to send yet.
    SpeedButton3->setEnabled(false);
    m_table = PivotTable();
    ShowTable();
}

// Checks the input in two steps, the row range first and then the columns, and each refusal ends
// the run with m_table unchanged. Only a layout that passes both reaches PivotItems.
void TMagFrm::SpeedButton2Click()
{
    if (!m_excel)
        return;
    const std::optional<CountRange> rows = ReadCountRange(Edit2, QStringLiteral("จากบรรทัด"), Edit3,
                                                          QStringLiteral("ถึงบรรทัด"), QStringLiteral("จัดคอลัมน์"),
                                                          SheetRowRule());
    if (!rows)
        return;
    PivotLayout layout;
    // PivotLayoutRefusal does two jobs: it fills layout from the five values and returns the
    // reason when they cannot be used. An empty text means layout is ready; the back pay choice is
    // not among the five and is added afterwards.
    const QString refusal =
        PivotLayoutRefusal({Edit1->text(), rows->first, rows->last, Edit4->text(), Edit5->text()}, layout);
    if (!refusal.isEmpty()) {
        ErrorBox(this, refusal);
        return;
    }
    layout.backPay = CheckBox1->isChecked();
    // The cells are read through the callback, so PivotItems needs no knowledge of TExcel. If it
    // throws, the assignment never happens and m_table keeps the earlier table, which ShowTable
    // then draws again. The progress window ends with the lambda, before any message appears.
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        m_table = PivotItems([this](int column, int row) { return m_excel->CellText(column, row); }, layout,
                             window.progress());
    });
    ShowTable();
    if (!ok)
        return;
    // A run that finds no rows leaves nothing to send, yet the unread list and the closing message
    // still follow.
    SpeedButton3->setEnabled(!m_table.rows.empty());
    ShowMissList(this, PivotUnreadList(m_table));
    InfoBox(this, PivotDoneText(m_table));
}

// Rebuilds the whole grid from m_table. The row count set here is also what SpeedButton1Click
// tests to decide whether the table can still be sent, so an emptied table must be drawn as well.
void TMagFrm::ShowTable()
{
    XGrid->clear();
    XGrid->setColumnCount(static_cast<int>(m_table.titles.size()));
    XGrid->setRowCount(static_cast<int>(m_table.rows.size()));
    XGrid->setHorizontalHeaderLabels(m_table.titles);
    for (int c = 0; c < XGrid->columnCount(); ++c)
        XGrid->setColumnWidth(c, 80);
    int r = 0;
    for (const QStringList &row : m_table.rows) {
        // Empty cells get no item; the grid shows them blank anyway. The first column is centred
        // and the others are right-aligned.
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row[c].isEmpty())
                continue;
            auto *item = new QTableWidgetItem(row[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            // The grid takes ownership of the item and deletes it on the next clear.
            XGrid->setItem(r, static_cast<int>(c), item);
        }
        ++r;
    }
}

// Needs only m_table, not an open workbook.
void TMagFrm::SpeedButton3Click()
{
    // Said before the file is named, since nothing could be written.
    const QString refusal = PivotWidthRefusal(m_table);
    if (!refusal.isEmpty()) {
        ErrorBox(this, refusal);
        return;
    }
    const QString file = ChosenFile(m_sd);
    if (!file.isEmpty())
        SaveWorkbook(file);
}

// The message appears only when the save ran without an error. m_table stays as it is, so the same
// table can be sent again under another name.
void TMagFrm::SaveWorkbook(const QString &fileName)
{
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        SavePivotWorkbook(m_table, fileName, window.progress());
    });
    if (ok)
        InfoBox(this, QStringLiteral("บันทึก \"") + fileName + QStringLiteral("\" เสร็จแล้ว"));
}

void TMagFrm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Drops the workbook only; m_table and the grid keep their contents.
void TMagFrm::FormClose()
{
    m_excel.reset();
}
