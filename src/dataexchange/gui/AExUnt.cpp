/*
 * Builds the window that makes back-pay entries from an Excel sheet and drives one run of it.
 * Execute puts the settings back to their start and shows the window modally; opening a workbook
 * fills m_excel, and SetFileOpen then unlocks the settings and the start button. From there
 * control runs through SpeedButton3Click, which reads the row range and asks for confirmation, to
 * BuildEntries, which gathers the boxes into a layout and a set of choices and hands them with the
 * workbook to BuildBackPayEntries. m_excel is the state the handlers share: empty means no file is
 * open.
 */
#include "dataexchange/gui/AExUnt.h"

#include "banking/gui/WalkProgress.h"
#include "dataexchange/BackPayImport.h"
#include "dataexchange/gui/SheetWindowParts.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/datepicker/PlioDateTimePicker.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/PersonLists.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "payrecords/gui/EnterKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TAExFrm::TAExFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AExFrm"));
    setWindowTitle(QStringLiteral("สร้างรายการตกเบิกจาก Excel"));
    FormCreate();
}

// Defined here and not in the header because m_excel is a unique_ptr to TExcel, which the header
// only declares; deleting it needs the full type that this file includes.
TAExFrm::~TAExFrm() = default;

// Creates the widgets once, lays them out and connects them. No starting values are set here, as
// Execute sets them before each showing. The object names repeat the member names, so a widget can
// be found by name from outside.
void TAExFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new HeadingPanel(QStringLiteral("สร้างรายการตกเบิกจาก Excel"), 1, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(Panel1);
    auto *grid = new QGridLayout(Panel1);
    grid->setContentsMargins(16, 36, 16, 12);

    SpeedButton1 = new QPushButton(QStringLiteral("เปิดแฟ้ม"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    Label1 = NewFileLabel(Panel1, "Label1", QStringLiteral("<none>"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit1 = NewSettingBox(Panel1, "Edit1");
    Edit2 = NewSettingBox(Panel1, "Edit2");
    Edit3 = NewSettingBox(Panel1, "Edit3");
    Edit4 = NewSettingBox(Panel1, "Edit4");
    Edit5 = NewSettingBox(Panel1, "Edit5");
    Edit6 = NewSettingBox(Panel1, "Edit6");
    Edit7 = NewSettingBox(Panel1, "Edit7");
    Edit8 = NewSettingBox(Panel1, "Edit8");
    Edit9 = NewSettingBox(Panel1, "Edit9");
    DeclareCountBox(Edit1, SheetRowRule());
    DeclareCountBox(Edit2, SheetRowRule());
    DeclareTextBoxes({Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9});
    Edit10 = NewSettingBox(Panel1, "Edit10", 200);
    // The order's number, printed as written.
    DeclareTextBox(Edit10);
    FDate1 = new TPlioDateTimePicker(Panel1);
    FDate1->setObjectName(QStringLiteral("FDate1"));
    FDate1->setMinimumWidth(150);
    // The box belongs to Panel1 from the start, so Qt deletes it with the window; the name has to
    // be Latin-1 text.
    const auto option = [this](const char *name, const QString &text) {
        auto *box = new QCheckBox(text, Panel1);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    CheckBox1 = option("CheckBox1", QStringLiteral("วันที่เริ่มต้นกับถึงวันที่ ถ้าคาบเกี่ยว 1  เม.ย. ให้สร้างรายการใหม่ด้วย"));
    CheckBox2 = option("CheckBox2", QStringLiteral("วันที่เริ่มต้นกับถึงวันที่ ถ้าคาบเกี่ยว 1  ต.ค. ให้สร้างรายการใหม่ด้วย"));
    Label2 = new QLabel(QStringLiteral("(ตัวเลือกนี้ใช้ได้กับจำนวนเงินที่เท่ากันเท่านั้น "
                                       "มิฉะนั้นต้องไปแก้ไขจำนวนเงินในรายการที่สร้างขึ้นในแท๊ป \"ตกเบิก\")"),
                        Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    CheckBox3 = option("CheckBox3", QStringLiteral("ให้ยกเลิกข้อมูลที่ถูกสร้างไว้ก่อนหน้านี้ก่อนสร้างรายการใหม่ด้วย"));
    CheckBox4 = option("CheckBox4", QStringLiteral("ให้คำนวณหักเงินสะสม (กบข. กสจ. ประกันสังคม) ด้วย"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The "0.." item goes ahead of the staff types, so index 0, which Execute selects, stands for
    // all types and the types themselves start at index 1. BuildEntries takes the code from the
    // item's text, not from its index, so the shift does no harm there.
    ComboBox2->addItems(QStringList{QStringLiteral("0..ทุกประเภท")} + StaffTypeItems());

    SettingRows rows(grid);
    rows.file(QStringLiteral("1. แฟ้มข้อมูล Excel"), SpeedButton1, Label1);
    rows.line(QStringLiteral("2. เลือก Sheet"), ComboBox1);
    rows.line(QStringLiteral("3. เริ่มอ่านข้อมูลจากบรรทัดที่"), Edit1, QStringLiteral("ถึงบรรทัดที่"), Edit2);
    rows.line(QStringLiteral("4. ระบุคอลัมน์เลขประชาชน"), Edit3);
    rows.line(QStringLiteral("5. ระบุคอลัมน์ระดับเดิม"), Edit4);
    rows.line(QStringLiteral("6. ระบุคอลัมน์อัตราเดิม"), Edit5);
    rows.line(QStringLiteral("7. ระบุคอลัมน์ระดับใหม่"), Edit6);
    rows.line(QStringLiteral("8. ระบุคอลัมน์อัตราใหม่"), Edit7);
    rows.line(QStringLiteral("9. ระบุคอลัมน์วันที่เริ่มต้น"), Edit8);
    rows.line(QStringLiteral("10. ระบุคอลัมน์ถึงวันที่"), Edit9);
    rows.line(QStringLiteral("11. ระบุเลขที่คำสั่ง"), Edit10);
    rows.line(QStringLiteral("12. คำสั่งลงวันที่"), FDate1);
    rows.wide(new QLabel(QStringLiteral("13. กำหนดเงื่อนไขเพิ่มเติม ดังนี้"), Panel1));
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, CheckBox2, Label2, CheckBox3, CheckBox4})
        rows.wide(w);
    rows.line(QStringLiteral("14. ประเภทข้อมูลสร้างรายการ"), ComboBox2);

    const auto strip = AddButtonStrip(this, outer,
                                      {{"SpeedButton3", QStringLiteral("เริ่มนำเข้า"), GlyphAccept},
                                       {"SpeedButton2", QStringLiteral("ยกเลิก"), GlyphRemove}});
    // The strip gives the buttons back in the order they were listed above, so index 0 is the
    // start button SpeedButton3 and index 1 the cancel button SpeedButton2. Reordering the list
    // means changing these two lines as well.
    SpeedButton3 = strip[0];
    SpeedButton2 = strip[1];
    m_od = NewExcelOpenDialog(this);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    // currentIndexChanged also fires when code changes the list, not just when the officer picks a
    // sheet. Code that empties or refills ComboBox1 must allow for the handler running, as Execute
    // does with a signal blocker.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // ComboBox1KeyPress: Enter in any setting box moves on.
    new EnterMovesOn(
        this, {ComboBox1, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, FDate1, ComboBox2},
        [this] { focusNextChild(); });
    // The height is asked for last, when the rows and the button strip are all in the layout;
    // taken earlier it would come out too small.
    resize(620, sizeHint().height());
}

// The window object can be shown many times, so whatever an earlier run left is cleared before
// exec. exec returns when the window closes, and the workbook is dropped then, so it is not held
// while the window is hidden.
void TAExFrm::Execute()
{
    m_excel.reset();
    for (QLineEdit *box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10})
        box->clear();
    FDate1->SetDate(CurrentDate());
    {
        // Clearing a filled list changes its index to -1 and would run ComboBox1Change at a moment
        // when m_excel is already empty.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
    }
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        box->setChecked(false);
    SetFileOpen(false);
    ComboBox2->setCurrentIndex(0);
    CentreOnScreen(this);
    exec();
    m_excel.reset();
}

// Switches the window between its two states. SpeedButton1 and SpeedButton2 are left out of the
// list on purpose: with no file open the officer must still be able to open one or leave. It does
// not touch m_excel, so the caller has to set or reset that itself to keep the two in step.
void TAExFrm::SetFileOpen(bool open)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6,
                                                       Edit7, Edit8, Edit9, Edit10, FDate1, CheckBox1, CheckBox2,
                                                       Label2, CheckBox3, CheckBox4, SpeedButton3})
        w->setEnabled(open);
    SpeedButton1->setText(open ? QStringLiteral("ปิดแฟ้ม") : QStringLiteral("เปิดแฟ้ม"));
    SetButtonGlyph(SpeedButton1, open ? GlyphRemove : GlyphFolder);
    if (!open)
        Label1->setText(QStringLiteral("<none>"));
}

// One button does both jobs, and m_excel decides which: with a workbook held the click closes it
// and returns, so choosing another file takes a second click. A cancelled file dialog gives an
// empty name and changes nothing.
void TAExFrm::SpeedButton1Click()
{
    if (m_excel) {
        m_excel.reset();
        SetFileOpen(false);
        return;
    }
    const QString file = ChosenFile(m_od);
    if (!file.isEmpty())
        OpenWorkbook(file);
}

void TAExFrm::OpenWorkbook(const QString &fileName)
{
    // An empty result means the file was not opened; the label and the locked settings are then
    // left as they were.
    m_excel = OpenSheetFile(this, fileName, ComboBox1);
    if (!m_excel)
        return;
    Label1->setText(fileName);
    SetFileOpen(true);
}

void TAExFrm::ComboBox1Change()
{
    SelectChosenSheet(m_excel.get(), ComboBox1);
}

// Each check returns before the next one starts, so BuildEntries is reached with a workbook open,
// a range that could be read and a confirmed question.
void TAExFrm::SpeedButton3Click()
{
    if (!m_excel) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เปิดแฟ้ม Excel"));
        return;
    }
    // The rows are read before the question: nothing runs on a row nobody typed.
    const std::optional<CountRange> rows =
        ReadCountRange(Edit1, QStringLiteral("เริ่มอ่านข้อมูลจากบรรทัดที่"), Edit2, QStringLiteral("ถึงบรรทัดที่"),
                       QStringLiteral("สร้างรายการ"), SheetRowRule());
    if (!rows)
        return;
    // The last row must lie below the first: 5 to 6 goes on, while 5 to 5 is refused just as 6 to
    // 5 is. The cursor goes back to the first row box.
    if (rows->first >= rows->last) {
        ErrorBox(this, QStringLiteral("การระบุบรรทัดข้อมูลไม่ถูกต้อง ระบุใหม่"));
        Edit1->setFocus();
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะสร้างรายการตกเบิกตามที่กำหนดใช่หรือไม่ ?")))
        return;
    BuildEntries(rows->first, rows->last);
}

// Expects m_excel to be set and the rows checked, as SpeedButton3Click leaves them. The window
// stays open with its settings after a run, so another sheet or range can follow at once.
void TAExFrm::BuildEntries(int firstRow, int lastRow)
{
    // The order number may stay empty; a column left out gives an empty level or a rate of 0, which the
    // officer may mean.
    for (QLineEdit *box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9})
        if (BoxIsBlank(box)) {
            if (!ConfirmBox(this, QStringLiteral("กำหนดข้อมูลไม่ครบทุกรายการ ยืนยันจะสร้างรายการต่อไปหรือไม่ ?")))
                return;
            // One question covers all the blank boxes; without the break it would come up again
            // for every further one.
            break;
        }
    BackPaySheet layout;
    layout.firstRow = firstRow;
    layout.lastRow = lastRow;
    layout.idColumn = ColumnIndex(Edit3->text());
    layout.oldLevelColumn = ColumnIndex(Edit4->text());
    layout.oldRateColumn = ColumnIndex(Edit5->text());
    layout.newLevelColumn = ColumnIndex(Edit6->text());
    layout.newRateColumn = ColumnIndex(Edit7->text());
    layout.startColumn = ColumnIndex(Edit8->text());
    layout.endColumn = ColumnIndex(Edit9->text());
    BackPayChoices choices;
    choices.orderNumber = Edit10->text();
    choices.orderDate = FDate1->Date();
    choices.staffType = ItemCode(ComboBox2->currentText());
    choices.cutAtApril = CheckBox1->isChecked();
    choices.cutAtOctober = CheckBox2->isChecked();
    choices.deleteFirst = CheckBox3->isChecked();
    choices.withFund = CheckBox4->isChecked();
    // Checked outside RunShowingErrors, so a missing data module is thrown on to the caller and
    // not shown as a failed run.
    if (!DatFrm)
        throw std::logic_error("the back-pay list needs the data module");
    QStringList lines;
    // The progress window lives inside the lambda, so it is gone before the message list or the
    // closing message appears. lines is declared outside because it is needed after that; on a
    // failure ok is false and neither message is shown.
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("สร้างรายการตกเบิก"));
        lines = BuildBackPayEntries(*DatFrm, *m_excel, layout, choices, progress);
    });
    if (!ok)
        return;
    ShowMissList(this, lines);
    InfoBox(this, QStringLiteral("สร้างรายการเสร็จแล้ว"));
}

void TAExFrm::SpeedButton2Click()
{
    close();
}
