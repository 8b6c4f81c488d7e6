/*
 * Writes the cooperative records of one expense column to a file, either as text in one of two
 * formats or as an Excel workbook. The save button opens a menu with the two outputs; each menu
 * item checks the choices, asks for a path and passes it to its writer. The writers select the
 * rows through the data module, build the output under a progress window and then save it. Rows
 * listed as problems are reported after the saving. ChosenColumn and ChosenWidth return 0 for a
 * refused choice, which ends the action.
 */
#include "deductions/gui/CoxUnt.h"

#include "deductions/CooperativeFile.h"
#include "deductions/gui/WindowProgress.h"
#include "foundation/DatUnt.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Both writers call this inside their try block, so a missing data module ends in an error box
// rather than a null dereference.
TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::logic_error("the cooperative file needs the data module");
    return *DatFrm;
}

// The owner frees the dialog. AnyFile accepts a name that does not exist yet, and the suffix is
// added to a name typed without one: COOP becomes COOP.DAT in the text dialog.
QFileDialog *saveDialog(QWidget *owner, const char *name, const QString &title, const QString &suffix,
                        const QStringList &filters)
{
    auto *dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(suffix);
    dialog->setNameFilters(filters);
    return dialog;
}

// Runs the dialog with the name "COOP" proposed; empty when cancelled.
QString chosenFile(QFileDialog *dialog)
{
    dialog->selectFile(QStringLiteral("COOP"));
    // Cancelling and an empty selection both give an empty string, which is what the menu handlers
    // test before writing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

} // namespace

TCoxFrm::TCoxFrm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CoxFrm"));
    setWindowTitle(QStringLiteral("สร้างไฟล์ส่งกรมบัญชีกลาง"));
    FormCreate();
}

void TCoxFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *panel = new HeadingPanel(QStringLiteral("สร้างไฟล์ส่งกรมบัญชีกลาง"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);
    outer->addWidget(panel);

    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(260);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox2 = new QComboBox(panel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The order counts: writeTextFile takes index 0 as the comma format and any other index as the
    // fixed one.
    ComboBox2->addItems({QStringLiteral("แบบคอมม่าคั่น"), QStringLiteral("แบบ 110 ตัวอักษร")});
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(50);
    Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption is given here because the box stands in a row of its own layout, followed by its
    // unit.
    DeclareCountBox(Edit1, MemberNumberWidthRule(), QStringLiteral("รหัสสมาชิกสหกรณ์"));

    grid->addWidget(new QLabel(QStringLiteral("เลือกช่องสหกรณ์"), panel), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("เลือกรูปแบบข้อมูล"), panel), 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(Edit1);
    widthRow->addWidget(new QLabel(QStringLiteral("ตัวอักษร"), panel));
    widthRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("รหัสสมาชิกสหกรณ์"), panel), 2, 0);
    grid->addLayout(widthRow, 2, 1);

    QFrame *strip = CreateButtonStrip(this, QStringLiteral("Panel2"));
    strip->setFixedHeight(34);
    outer->addWidget(strip);
    SpeedButton1 = CreateStripButton(strip, QStringLiteral("SpeedButton1"), QStringLiteral("บันทึก"), 160);
    SpeedButton2 = CreateStripButton(strip, QStringLiteral("SpeedButton2"), QStringLiteral("ยกเลิก"), 250);
    SetButtonGlyph(SpeedButton1, GlyphSave);
    SetButtonGlyph(SpeedButton2, GlyphRemove);
    SpeedButton1->setAutoDefault(false);
    SpeedButton2->setAutoDefault(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("ส่งเป็นไฟล์เท็กซ์"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("ส่งเป็น MS Excel"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));

    // The two dialogs are made once and reused, so each output keeps its own suffix and filters.
    m_sdText = saveDialog(this, "SaveDialog1", QStringLiteral("Save as text file"), QStringLiteral("DAT"),
                          {QStringLiteral("Text file(s). (*.DAT *.dat)"), QStringLiteral("All file(s). (*)")});
    m_sdExcel = saveDialog(this, "SaveDialog2", QStringLiteral("Save as excel file"), QStringLiteral("xls"),
                           {QStringLiteral("Excel file(s). (*.xls *.xlsx)"), QStringLiteral("All file(s). (*)")});

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(MenuItem2, &QAction::triggered, this, [this] { MenuItem2Click(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Starts each showing from the same state: no column chosen, the comma format and a member number
// width of 6. The column has to be picked anew every time.
void TCoxFrm::Execute()
{
    ComboBox1->clear();
    ComboBox1->addItems(CooperativeColumnLines());
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(0);
    Edit1->setText(QStringLiteral("6"));
    CentreOnScreen(this);
    exec();
}

void TCoxFrm::SpeedButton1Click()
{
    // popup returns at once; the work starts later, when one of the two actions is triggered.
    // Closing the menu without a choice does nothing.
    PopupMenu1->popup(QCursor::pos());
}

// Shows the message itself, so a caller that gets 0 only has to return. Otherwise the result is
// the code at the head of the chosen line, not its position in the list.
int TCoxFrm::ChosenColumn()
{
    // Without a column there is nothing to select the records by.
    if (ComboBox1->currentIndex() < 0) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกช่องรายจ่าย"));
        return 0;
    }
    return ProgramTextInt(ItemCode(ComboBox1->currentText()));
}

// Follows the same convention as ChosenColumn: 0 means the box was refused and the caller stops.
// An accepted number still passes through MemberNumberWidth before it is used.
int TCoxFrm::ChosenWidth()
{
    const std::optional<TypedValue> read = ReadTypedBox(Edit1, {}, QStringLiteral("สร้างไฟล์"));
    if (!read)
        return 0;
    return MemberNumberWidth(read->number);
}

// Hands the values already read to writeTextFile rather than to WriteTextFile, which would read
// them again and could repeat their messages.
void TCoxFrm::MenuItem1Click()
{
    // Both read before the file is asked for, once.
    const int column = ChosenColumn();
    if (column == 0)
        return;
    const int width = ChosenWidth();
    if (width == 0)
        return;
    const QString path = chosenFile(m_sdText);
    if (!path.isEmpty())
        writeTextFile(path, column, width);
}

// The column is checked here so that no path is asked for in vain; WriteWorkbook then reads it
// again for itself. The width is not needed, because the workbook is filled without it.
void TCoxFrm::MenuItem2Click()
{
    if (ChosenColumn() == 0)
        return;
    const QString path = chosenFile(m_sdExcel);
    if (!path.isEmpty())
        WriteWorkbook(path);
}

// The way in for a caller that already has a path: it makes the same checks as the menu item, but
// opens no file dialog. It differs from the method that does the writing only in its first letter.
void TCoxFrm::WriteTextFile(const QString &path)
{
    const int column = ChosenColumn();
    if (column == 0)
        return;
    const int width = ChosenWidth();
    if (width == 0)
        return;
    writeTextFile(path, column, width);
}

// Expects a column and a width that have already been checked. The file's content is built
// completely in memory before the path is touched, so an error while selecting or formatting
// leaves an existing file as it was.
void TCoxFrm::writeTextFile(const QString &path, int column, int width)
{
    const CooperativeFormat format = ComboBox2->currentIndex() == 0 ? CooperativeFormat::Comma : CooperativeFormat::Fixed;
    // Declared outside the try because the list of problems is made from the rows after the
    // saving.
    std::vector<CooperativeFileRow> rows;
    try {
        rows = SelectCooperativeFileRows(dataModule().ZConnect, column);
        // With no records the user is told and no file is created.
        if (rows.empty()) {
            ErrorBox(this, QStringLiteral("ไม่มีข้อมูลระเบียนสหกรณ์ที่เลือก"));
            return;
        }
        QByteArray bytes;
        {
            // The inner block ends the progress window before the file is saved and before the
            // closing message appears.
            TProFrm progress(this);
            progress.show();
            progress.SetTitle(QStringLiteral("บันทึกแบบ") + ComboBox2->currentText());
            bytes = CooperativeFileBytes(rows, format, width, WindowProgress(progress));
        }
        workbook::SaveFileAtomically(path, bytes);
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    // Done and the rows not sent in one message.
    TellDone(this, SavedText(), CooperativeProblemList(rows));
}

// Shared by both outputs, so the text file and the workbook report success in the same words.
QString TCoxFrm::SavedText()
{
    return QStringLiteral("บันทึกข้อมูลเสร็จแล้ว");
}

// Runs in the same order as writeTextFile, with a workbook in place of the bytes. The path is used
// only in SaveAs, after the workbook has been filled, so an earlier error writes nothing there.
void TCoxFrm::WriteWorkbook(const QString &path)
{
    const int column = ChosenColumn();
    if (column == 0)
        return;
    std::vector<CooperativeFileRow> rows;
    try {
        rows = SelectCooperativeFileRows(dataModule().ZConnect, column);
        if (rows.empty()) {
            ErrorBox(this, QStringLiteral("ไม่มีข้อมูลในระเบียนสหกรณ์ที่เลือก"));
            return;
        }
        // Stands outside the progress block because it is still needed for saving once the
        // progress window has gone.
        TExcel excel;
        {
            TProFrm progress(this);
            progress.show();
            progress.SetTitle(QStringLiteral("สร้างไฟล์ Excel"));
            FillCooperativeWorkbook(excel, rows, WindowProgress(progress));
        }
        // Set before SaveAs, so that it applies to the file being written.
        excel.SetFileFormat(ftExcel972003);
        excel.SaveAs(path);
    } catch (const std::exception &e) {
        ErrorBox(this, PaymoraApplication::errorText(e));
        return;
    }
    // The workbook ends without a message of its own, unless rows were left
    // out: then the list says it is saved, above them.
    if (const QStringList list = CooperativeProblemList(rows); !list.isEmpty()) {
        TMesFrm listed(this);
        listed.ShowList(list, SavedText());
    }
}

// Ends exec without writing; a file saved earlier in the same showing stays, since saving does not
// close the window.
void TCoxFrm::SpeedButton2Click()
{
    reject();
}
