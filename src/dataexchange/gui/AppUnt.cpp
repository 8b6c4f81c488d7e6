/*
 * Builds the window that adds new persons to the pay office's records from an Excel sheet and runs
 * the import. Execute fills the unit, sub-unit and plan lists from the database, clears the rest
 * and shows the window modally. Opening a workbook sets m_excel and enables the sheet list and the
 * read button. SpeedButton2Click then has TypedLayout turn the boxes into a sheet layout and, once
 * confirmed, passes it to AddRecords, which adds the place chosen in the lists, calls
 * AddStaffFromSheet and reloads the person list.
 */
#include "dataexchange/gui/AppUnt.h"

#include "banking/gui/WalkProgress.h"
#include "dataexchange/StaffImport.h"
#include "dataexchange/gui/SheetWindowParts.h"
#include "foundation/reading/AmountText.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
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

namespace {

// Turns a null data module into an exception with a clear message, so the callers can use the
// reference without a check of their own. The global is looked up on each call and not kept.
TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the new staff window needs the data module");
    return *DatFrm;
}

// The minimum width leaves room for a code and a name together in one item.
QComboBox *newList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumWidth(280);
    return list;
}

} // namespace

TAppFrm::TAppFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AppFrm"));
    setWindowTitle(QStringLiteral("เพิ่มข้อมูลใหม่จาก Excel"));
    FormCreate();
}

// Kept in this file, where TExcel is a complete type, because destroying the window also destroys
// the workbook it may still hold.
TAppFrm::~TAppFrm() = default;

// Creates and connects the widgets once. The database lists stay empty here, so building the
// window needs no data module; Execute fills them on each showing.
void TAppFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new HeadingPanel(QStringLiteral("เพิ่มข้อมูลจาก MS Excel .-"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(panel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);

    SpeedButton1 = new QPushButton(QStringLiteral("เปิดแฟ้ม"), panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SetButtonGlyph(SpeedButton1, GlyphFolder);
    Label1 = NewFileLabel(panel, "Label1", QStringLiteral("<not open>"));
    ComboBox1 = newList(panel, "ComboBox1");
    ComboBox2 = newList(panel, "ComboBox2");
    ComboBox3 = newList(panel, "ComboBox3");
    ComboBox4 = newList(panel, "ComboBox4");
    ComboBox5 = newList(panel, "ComboBox5");
    // These items are fixed, so they are added once here. There is no item for all types, since
    // the chosen type is given to the persons being added.
    ComboBox5->addItems(StaffTypeItems());
    Edit1 = NewSettingBox(panel, "Edit1");
    Edit2 = NewSettingBox(panel, "Edit2");
    Edit3 = NewSettingBox(panel, "Edit3");
    Edit4 = NewSettingBox(panel, "Edit4");
    Edit5 = NewSettingBox(panel, "Edit5");
    Edit6 = NewSettingBox(panel, "Edit6");
    DeclareTextBoxes({Edit1, Edit2, Edit3, Edit4});
    DeclareCountBox(Edit5, SheetRowRule());
    DeclareCountBox(Edit6, SheetRowRule());
    CheckBox1 = new QCheckBox(QStringLiteral("กรณีเลขประชาชนมีอยู่แล้วไม่ต้องนำเข้า"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    SettingRows rows(grid);
    rows.file(QStringLiteral("ไฟล์ Excel"), SpeedButton1, Label1);
    rows.line(QStringLiteral("เลือกชีท"), ComboBox1);
    rows.line(QStringLiteral("เลือกหน่วย"), ComboBox2);
    rows.line(QStringLiteral("เลือกหน่วยย่อย"), ComboBox3);
    rows.line(QStringLiteral("เลือกแผน"), ComboBox4);
    rows.line(QStringLiteral("ใส่คอลัมน์เลขประชาชน"), Edit1);
    rows.line(QStringLiteral("ใส่คอลัมน์คำนำหน้า"), Edit2);
    rows.line(QStringLiteral("ใส่คอลัมน์ชื่อ-นามสกุล"), Edit3);
    rows.line(QStringLiteral("กรณีแยก นามสกุลอยู่ในคอลัมน์"), Edit4);
    rows.line(QStringLiteral("เริ่มอ่านตั้งแต่บรรทัด"), Edit5, QStringLiteral("ถึงบรรทัด"), Edit6);
    rows.wide(CheckBox1);
    rows.line(QStringLiteral("ประเภทข้อมูล"), ComboBox5);
    rows.wide(new QLabel(QStringLiteral("(กรณีบำนาญให้ใช้ \"1..ข้าราชการ\", "
                                        "บำเหน็จรายเดือนใช้ \"3..ลูกจ้างประจำ\")"),
                         panel),
              1);
    auto *note = new QLabel(QStringLiteral("หมายเหตุ : โปรแกรมจะเพิ่มให้เฉพาะเลขประชาชน คำนำหน้า "
                                           "ชื่อ-นามสกุล และประเภทข้อมูล "
                                           "ส่วนจำนวนเงินให้นำเข้าภายหลังด้วย \"นำเข้าข้อมูลโดยตรง\" "
                                           "และผู้ที่อยู่หน่วยอื่นให้ย้ายหน่วยภายหลัง"),
                            panel);
    note->setObjectName(QStringLiteral("Label2"));
    note->setWordWrap(true);
    rows.wide(note);

    const auto strip = AddButtonStrip(this, outer,
                                      {{"SpeedButton2", QStringLiteral("อ่านข้อมูล"), GlyphAccept},
                                       {"SpeedButton3", QStringLiteral("ยกเลิก"), GlyphRemove}});
    // Follows the order of the list above: index 0 reads the data, index 1 cancels.
    SpeedButton2 = strip[0];
    SpeedButton3 = strip[1];
    m_od = NewExcelOpenDialog(this);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // activated fires for the officer's own choice and not when code fills the list, so filling
    // ComboBox2 does not query the sub-units. That is why Execute has to call ComboBox2Change
    // itself.
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    // ComboBox1KeyPress: Enter in a list or box moves on.
    new EnterMovesOn(this,
                     {ComboBox1, ComboBox2, ComboBox3, ComboBox4, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, ComboBox5},
                     [this] { focusNextChild(); });
    resize(560, sizeHint().height());
}

// Sets up a fresh run. The lists are read again each time, so units or plans changed since the
// last showing are seen. The data module is fetched before anything is shown, so without one this
// throws and no window opens.
void TAppFrm::Execute()
{
    m_excel.reset();
    TDatFrm &dm = dataModule();
    FillComboFromSql(dm.ZConnect, QStringLiteral("select DCODE, NAME from TB_DISTRICT order by DCODE"), ComboBox2,
                     {QStringLiteral("DCODE"), QStringLiteral("NAME")});
    FillComboFromSql(dm.ZConnect, QStringLiteral("select LCODE, NAME from TB_PLAN order by LCODE"), ComboBox4,
                     {QStringLiteral("LCODE"), QStringLiteral("NAME")});
    // Must come after ComboBox2 is filled, because the sub-units are looked up by the unit now
    // selected in it.
    ComboBox2Change();
    {
        // Keeps ComboBox1Change from running while the list is emptied, as no workbook is held at
        // this point.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
    }
    ComboBox1->setEnabled(false);
    SpeedButton2->setEnabled(false);
    Label1->setText(QStringLiteral("<not open>"));
    for (QLineEdit *box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        box->clear();
    ComboBox5->setCurrentIndex(0);
    // Starts ticked, so a person whose citizen ID is already stored is left out unless the officer
    // decides otherwise.
    CheckBox1->setChecked(true);
    CentreOnScreen(this);
    exec();
    m_excel.reset();
}

void TAppFrm::SpeedButton1Click()
{
    const QString file = ChosenFile(m_od);
    if (!file.isEmpty())
        OpenWorkbook(file);
}

void TAppFrm::OpenWorkbook(const QString &fileName)
{
    // The old workbook is let go before the next is opened, so two are not held at once and the
    // sheet list is not refilled while m_excel still points to the old file.
    m_excel.reset();
    m_excel = OpenSheetFile(this, fileName, ComboBox1);
    if (!m_excel)
        return;
    // A workbook that gives no sheet names leaves both the list and the read button disabled, as
    // there is nothing to read from.
    ComboBox1->setEnabled(ComboBox1->count() > 0);
    SpeedButton2->setEnabled(ComboBox1->isEnabled());
    Label1->setText(fileName);
}

void TAppFrm::ComboBox1Change()
{
    SelectChosenSheet(m_excel.get(), ComboBox1);
}

// Refills the sub-units for the unit selected in ComboBox2. The unit's code is cut from the item's
// text and bound to the "?" of the query, so it needs no quoting. An earlier sub-unit choice is
// lost, since it belonged to the previous unit.
void TAppFrm::ComboBox2Change()
{
    FillComboFromSql(dataModule().ZConnect,
                     QStringLiteral("select SCODE, NAME from TB_SCHOOL where DCODE = ? order by SCODE"), ComboBox3,
                     {QStringLiteral("SCODE"), QStringLiteral("NAME")}, {ItemCode(ComboBox2->currentText())});
}

void TAppFrm::SpeedButton2Click()
{
    // The settings are read and checked before the question: nothing runs on a
    // row nobody typed.
    std::optional<StaffSheet> layout;
    // With no workbook the layout stays empty and the boxes are not checked; the test after the
    // question then ends the run.
    if (m_excel) {
        layout = TypedLayout();
        if (!layout)
            return;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะเพิ่มข้อมูลใช่หรือไม่ ?")))
        return;
    if (!m_excel) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เปิดแฟ้ม Excel"));
        return;
    }
    // layout holds a value here: it is left empty only when m_excel is empty, and that case has
    // returned above.
    AddRecords(*layout);
}

// Reads the boxes into a layout, or shows what is wrong and gives nullopt, so the caller just
// stops. Columns count from 1, and a result below 1 is treated as not given.
std::optional<StaffSheet> TAppFrm::TypedLayout()
{
    StaffSheet layout;
    layout.idColumn = ColumnIndex(Edit1->text());
    layout.titleColumn = ColumnIndex(Edit2->text());
    layout.nameColumn = ColumnIndex(Edit3->text());
    layout.surnameColumn = ColumnIndex(Edit4->text());
    // The surname column is not tested, because it is filled in only when the surname stands apart
    // from the name. Blank row boxes are caught here, before ReadCountRange, so they share the
    // message about missing settings.
    if (layout.idColumn < 1 || layout.titleColumn < 1 || layout.nameColumn < 1
        || BoxIsBlank(Edit5) || BoxIsBlank(Edit6)) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้กำหนดคอลัมน์เลขประชาชน หรือบรรทัดข้อมูล"));
        return std::nullopt;
    }
    const std::optional<CountRange> rows = ReadCountRange(Edit5, QStringLiteral("เริ่มอ่านตั้งแต่บรรทัด"), Edit6,
                                                          QStringLiteral("ถึงบรรทัด"), QStringLiteral("เพิ่มข้อมูล"),
                                                          SheetRowRule());
    if (!rows)
        return std::nullopt;
    layout.firstRow = rows->first;
    layout.lastRow = rows->last;
    return layout;
}

// Needs m_excel to be set. The unit, sub-unit and plan go on as codes, but the staff type goes on
// as the item's whole text.
void TAppFrm::AddRecords(const StaffSheet &layout)
{
    StaffPlace place;
    place.unit = ItemCode(ComboBox2->currentText());
    place.subUnit = ItemCode(ComboBox3->currentText());
    place.plan = ItemCode(ComboBox4->currentText());
    place.staffType = ComboBox5->currentText();
    TDatFrm &dm = dataModule();
    QStringList lines;
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("เพิ่มข้อมูลจาก Excel"));
        lines = AddStaffFromSheet(dm, *m_excel, layout, place, CheckBox1->isChecked(), progress);
    });
    // The person list shows the office as it now stands, after a failure too.
    RunShowingErrors(this, [&] { dm.RefreshSalTbl(); });
    if (!ok)
        return;
    ShowMissList(this, lines);
    InfoBox(this, QStringLiteral("ดำเนินการเสร็จแล้ว"));
    // Closing ends exec in Execute, which then drops the workbook. After a failure this line is
    // not reached, so the window stays open with the settings for another try.
    close();
}

void TAppFrm::SpeedButton3Click()
{
    close();
}
