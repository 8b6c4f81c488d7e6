/*
 * Sends program data into a workbook the user already has, guided by pairing lines that tie
 * catalogue items to sheet columns. The lists and their lines live in PairingLists; this window
 * adds the file, the sheet, the ID column and the row range. m_excel is the open state:
 * SpeedButton1 opens or closes by it, and sending is refused without it. SpeedButton3Click gathers
 * the settings into a MergeLayout and hands them with the lines to MergeIntoWorkbook. Execute
 * clears the window for each showing and lets the workbook go afterwards.
 */
#include "dataexchange/gui/SPT2Unt.h"

#include "banking/gui/WalkProgress.h"
#include "dataexchange/WorkbookMerge.h"
#include "dataexchange/gui/PairingLists.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/gui/BatchProgressWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *newEdit(QWidget *owner, const char *name)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(70);
    return edit;
}

} // namespace

TSPT2Frm::TSPT2Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SPT2Frm"));
    setWindowTitle(QStringLiteral("ส่งข้อมูลไปรวมใน Excel"));
    // Kept as a callable; SpeedButton1Click treats an empty one like a cancelled choice.
    ChooseFile = [this] { return AskExcelFile(this, false); };
    FormCreate();
}

TSPT2Frm::~TSPT2Frm() = default;

// m_lists has to be made first, because its Panels call further down places the three lists. The
// widgets start with the window as parent, and the layouts move them to their panels.
void TSPT2Frm::FormCreate()
{
    // 7874966 is blue 0x78, green 0x29, red 0x96.
    m_lists = std::make_unique<PairingLists>(this, "PList", "EList", "RList", QColor(0x96, 0x29, 0x78),
                                             QStringLiteral("ดับเบิ้ลคลิ๊กเมื่อต้องการลบ"));
    auto *note = new QLabel(QStringLiteral("ส่วนนี้ใช้ในกรณีที่มีข้อมูลใน MS Excel อยู่แล้ว และต้องการนำข้อมูลจากโปรแกรม"
                                           "ไปรวมเข้ากับข้อมูลใน MS Excel เท่านั้น"),
                            this);
    note->setWordWrap(true);
    SpeedButton1 = NewWindowButton(this, "SpeedButton1", QStringLiteral("เปิดแฟ้ม"));
    Label1 = new QLabel(QStringLiteral("None"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(200);
    Edit1 = newEdit(this, "Edit1");
    Edit2 = newEdit(this, "Edit2");
    Edit3 = newEdit(this, "Edit3");
    DeclareTextBox(Edit1);
    // The same rule is given to ReadCountRange when sending, so the boxes and the reading must
    // change together.
    DeclareCountBox(Edit2, SheetRowRule());
    DeclareCountBox(Edit3, SheetRowRule());
    SpeedButton2 = NewWindowButton(this, "SpeedButton2", QStringLiteral("→"));
    SpeedButton2->setToolTip(QStringLiteral("จับคู่"));
    SpeedButton5 = NewWindowButton(this, "SpeedButton5", QStringLiteral("ล้างรายการ"));
    SpeedButton3 = NewWindowButton(this, "SpeedButton3", QStringLiteral("ส่งข้อมูล"));
    SpeedButton4 = NewWindowButton(this, "SpeedButton4", QStringLiteral("ยกเลิก"));

    // The note and the four settings on the window's heading panel.
    auto *panel = new HeadingPanel(QStringLiteral("กำหนดรายละเอียดแฟ้ม MS Excel .-"), 1, this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *settings = new QGridLayout(panel);
    settings->setContentsMargins(10, 34, 10, 10);
    // r moves on only with the last widget of a row: the caption and SpeedButton1 stay on row 1,
    // and adding Label1 there takes r to 2.
    int r = 0;
    settings->addWidget(note, r++, 0, 1, 5);
    settings->addWidget(new QLabel(QStringLiteral("1. แฟ้มข้อมูล"), this), r, 0);
    settings->addWidget(SpeedButton1, r, 1);
    settings->addWidget(Label1, r++, 2, 1, 3);
    settings->addWidget(new QLabel(QStringLiteral("2. แผ่นงาน"), this), r, 0);
    settings->addWidget(ComboBox1, r++, 1, 1, 4);
    settings->addWidget(new QLabel(QStringLiteral("3. คอลัมน์เลขประชาชน เพื่อใช้ในการค้นหาข้อมูล"), this), r, 0);
    settings->addWidget(Edit1, r++, 1);
    settings->addWidget(new QLabel(QStringLiteral("4. ข้อมูลอยู่ระหว่างบรรทัด"), this), r, 0);
    settings->addWidget(Edit2, r, 1);
    settings->addWidget(new QLabel(QStringLiteral("ถึงบรรทัด"), this), r, 2);
    settings->addWidget(Edit3, r++, 3);

    // Puts SpeedButton2 between the columns and the pairing lines. The layout is unowned until
    // outer takes it below.
    QHBoxLayout *lists = m_lists->Panels(SpeedButton2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("(ต้องเปิด Excel จากโปรแกรมเท่านั้น)"), this));
    buttons->addStretch();
    buttons->addWidget(SpeedButton5);
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton4);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(panel);
    outer->addLayout(lists);
    outer->addLayout(buttons);

    // Enter in these four moves the focus on. Without the filter the key would reach QDialog,
    // which can press an auto-default button with it.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, Edit1, Edit2, Edit3})
        w->installEventFilter(this);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    // activated comes only from the user's choice, so filling the box in code does not run the
    // handler and OpenWorkbook has to select the first sheet itself.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
}

void TSPT2Frm::Execute()
{
    Label1->setText(QStringLiteral("None"));
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        e->clear();
    ComboBox1->clear();
    // Empties the pairing lines too, which is why SpeedButton5, the button that clears them,
    // starts disabled.
    m_lists->Fill();
    ComboBox1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    SpeedButton5->setEnabled(false);
    exec();
    // Lets go of a workbook still open when the window was left.
    m_excel.reset();
}

bool TSPT2Frm::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, since only a key press is a QKeyEvent. Returning true
    // stops the key from reaching the watched control.
    if (event->type() == QEvent::KeyPress && ComboBox1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Serves the three text boxes as well as the sheet box. Key_Return is the main Enter key and
// Key_Enter the one on the keypad; any other key is left to the control.
bool TSPT2Frm::ComboBox1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

// Resets what belongs to the file only. The pairing lines, the ID column and the row range stay,
// so they can be used with the next workbook.
void TSPT2Frm::CloseWorkbook()
{
    m_excel.reset();
    m_fileName.clear();
    SpeedButton1->setText(QStringLiteral("เปิดแฟ้ม"));
    ComboBox1->clear();
    ComboBox1->setEnabled(false);
    Label1->setText(QStringLiteral("None"));
    SpeedButton3->setEnabled(false);
}

void TSPT2Frm::SpeedButton1Click()
{
    if (m_excel) {
        CloseWorkbook();
        return;
    }
    const QString fileName = ChooseFile ? ChooseFile() : QString();
    if (!fileName.isEmpty())
        OpenWorkbook(fileName);
}

// Works on a local object until the file has opened. If Open fails, that object is dropped and
// m_excel, the file name and the controls keep their former state.
void TSPT2Frm::OpenWorkbook(const QString &fileName)
{
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    excel->SetSaveWhenClose(true);
    if (!RunShowingErrors(this, [&] { excel->Open(fileName); }))
        return;
    m_excel = std::move(excel);
    m_fileName = fileName;
    ComboBox1->clear();
    // Sheets are numbered from 1 and the box from 0, so entry 0 is sheet 1; ComboBox1Change relies
    // on this order.
    for (int i = 1; i <= m_excel->SheetCount(); ++i)
        ComboBox1->addItem(m_excel->SheetName(i));
    if (ComboBox1->count() > 0) {
        ComboBox1->setCurrentIndex(0);
        m_excel->SelectSheet(1);
        ComboBox1->setEnabled(true);
    }
    SpeedButton1->setText(QStringLiteral("ปิดแฟ้ม"));
    Label1->setText(fileName);
    SpeedButton3->setEnabled(true);
}

void TSPT2Frm::ComboBox1Change()
{
    // Adds the 1 back: the third entry has index 2 and selects sheet 3. An index of -1 means the
    // box has no choice, and nothing is selected.
    if (m_excel && ComboBox1->currentIndex() >= 0)
        m_excel->SelectSheet(ComboBox1->currentIndex() + 1);
}

void TSPT2Frm::SpeedButton2Click()
{
    // A refused or cancelled pairing adds no line and leaves the clear button as it was.
    if (m_lists->PairChosen())
        SpeedButton5->setEnabled(true);
}

void TSPT2Frm::RListDblClick()
{
    m_lists->RemoveCurrent();
}

// One question covers all the lines, unlike the double click, which asks about the single line it
// removes.
void TSPT2Frm::SpeedButton5Click()
{
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะล้างรายการที่เลือกไว้ใช่หรือไม่ ?")))
        return;
    m_lists->Pairs->clear();
    SpeedButton5->setEnabled(false);
}

// Checks the pairing lines, the workbook and the rows in that order, each with its own way out,
// and asks for confirmation last. Until the answer is Yes, nothing has been passed to the merge.
void TSPT2Frm::SpeedButton3Click()
{
    const QStringList lines = m_lists->Lines();
    if (lines.isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่มีรายการจับคู่ส่งข้อมูล"));
        return;
    }
    if (!m_excel) {
        ErrorBox(this, QStringLiteral("ยังไม่ได้เปิดแฟ้มข้อมูล MS Excel"));
        return;
    }
    // The rows are read before the question: nothing is sent on a row nobody typed.
    const std::optional<CountRange> rows = ReadCountRange(Edit2, QStringLiteral("ข้อมูลอยู่ระหว่างบรรทัด"), Edit3,
                                                          QStringLiteral("ถึงบรรทัด"), QStringLiteral("ส่งข้อมูล"),
                                                          SheetRowRule());
    if (!rows)
        return;
    // DatFrm is tested here because it is dereferenced in the merge call below.
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะส่งข้อมูลไป MS Excel ใช่หรือไม่ ?")) || !DatFrm)
        return;
    MergeLayout layout;
    // The path is the one remembered by OpenWorkbook, so it belongs to the same file as m_excel.
    layout.fileName = m_fileName;
    layout.idColumn = ColumnIndex(Edit1->text());
    layout.firstRow = rows->first;
    layout.lastRow = rows->last;
    MergeOutcome outcome;
    // outcome is declared outside the lambda so that it is still there once the progress window
    // has gone. The callback lets the merge put its replace question for a path to the user, and a
    // Yes comes back as true.
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        outcome = MergeIntoWorkbook(
            *DatFrm, *m_excel, layout, lines,
            [this](const QString &path) { return ConfirmBox(this, MergeReplaceQuestion(path)); }, progress);
    });
    // After an error, or when outcome.written is empty, no closing message is shown. The window
    // stays open in both cases, with the lines and settings kept for another try.
    if (!ok || outcome.written.isEmpty())
        return;
    TellDone(this, MergeDoneText(outcome), outcome.missLines);
}

void TSPT2Frm::SpeedButton4Click()
{
    // Ends the exec in Execute, which then releases the workbook.
    close();
}
