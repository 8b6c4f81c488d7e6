/*
 * Takes amounts from a pension workbook and either imports them into one pay column or checks them
 * against the program's own amounts and prints the result. Execute fills the lists and loads the
 * last kind's settings, then runs the window modally with its controls disabled until a workbook
 * is open. Both runs go the same way: TypedLayout reads the boxes, PensionRunRefusal may turn the
 * layout down, and sheetOf converts it for the reading code. The open workbook in m_excel is the
 * state the handlers share, and it is released when the window closes, together with the check's
 * table.
 */
#include "dataexchange/gui/ITaxUnt.h"

#include "banking/gui/WalkProgress.h"
#include "dataexchange/PensionImport.h"
#include "dataexchange/PensionSettings.h"
#include "foundation/Config.h"
#include "foundation/reading/CountRules.h"
#include "foundation/DatUnt.h"
#include "foundation/gui/AmountBox.h"
#include "foundation/gui/BoxDeclaration.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/HeadingPanel.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/workbook/Excel.h"
#include "payrecords/gui/BatchProgressWindow.h"
#include "registers/gui/PrnUnt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Headings of both lists stand centred in the office's green on white.
class PensionListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A line is a heading when its first character after leading blanks is an asterisk, so "
    // *Loans" is drawn here and "Loans *" by the base class. Headings get the same white ground
    // even when selected or under the mouse, because the option's state is not looked at.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        if (!text.trimmed().startsWith(QLatin1Char('*'))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The painter is shared with the items drawn after this one; without save and restore the
        // heading's pen colour would carry over to them.
        painter->save();
        painter->fillRect(option.rect, Qt::white);
        // 3114029 as the office's colour value: blue 0x2F, green 0x84, red 0x2D.
        painter->setPen(QColor(0x2D, 0x84, 0x2F));
        painter->drawText(option.rect, Qt::AlignCenter, text.trimmed());
        painter->restore();
    }
};

QLineEdit *newEdit(QWidget *parent, const char *name, const QString &hint = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(70);
    edit->setToolTip(hint);
    return edit;
}

QComboBox *newList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setMinimumWidth(300);
    return list;
}

} // namespace

// PrnFrm is looked up when a report is asked for, not when this window is built, so the print
// window may be created later; while there is none, the call does nothing.
TITaxFrm::TITaxFrm(QWidget *parent)
    : QDialog(parent)
    , PrintByCode([](int code) {
        if (PrnFrm)
            PrnFrm->PrintByCode(code);
    })
{
    setObjectName(QStringLiteral("ITaxFrm"));
    setWindowTitle(QStringLiteral("นำเข้าข้อมูลจากบำนาญระบบใหม่"));
    FormCreate();
}

// Defined here because unique_ptr needs the complete TExcel to delete it, and the header only
// declares that class.
TITaxFrm::~TITaxFrm() = default;

// The one way the window reaches the data module. A missing module is treated as a programming
// error and thrown, not shown to the officer as a message.
TDatFrm &TITaxFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the pension import window needs the data module");
    return *DatFrm;
}

void TITaxFrm::FormCreate()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new HeadingPanel(QStringLiteral("นำเข้าข้อมูลจากบำนาญระบบใหม่"), 1, this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 36, 16, 12);
    outer->addWidget(panel);

    // Qt's default tab order follows creation, not the place in the grid, and focusNextChild uses
    // it for Enter. Reordering these lines therefore changes where Enter goes.
    ComboBox3 = newList(panel, "ComboBox3");
    ComboBox2 = newList(panel, "ComboBox2");
    ComboBox1 = newList(panel, "ComboBox1");
    // These two lists mix headings with real choices; ComboBox1 holds sheet names and keeps the
    // ordinary drawing.
    for (QComboBox *list : {ComboBox2, ComboBox3})
        list->setItemDelegate(new PensionListDelegate(list));
    Label2 = new QLabel(QStringLiteral("<none>"), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::StyledPanel);
    SpeedButton1 = new QPushButton(QStringLiteral("เปิด Excel"), panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    Edit1 = newEdit(panel, "Edit1");
    Edit2 = newEdit(panel, "Edit2");
    Edit3 = newEdit(panel, "Edit3", QStringLiteral("(รายได้=0, รายจ่าย=1)"));
    Edit4 = newEdit(panel, "Edit4", QStringLiteral("(เช่น A, B, C,.... หรือ a, b, c,....)"));
    Edit5 = newEdit(panel, "Edit5");
    Edit6 = newEdit(panel, "Edit6");
    DeclareCountBox(Edit1, SheetRowRule());
    DeclareCountBox(Edit2, SheetRowRule());
    {
        // TypedLayout builds the same rule again when it reads Edit3, so a change to the limit has
        // to be made in both places.
        CountRule spacing;
        spacing.most = 1;
        spacing.noun = QStringLiteral("ระยะบรรทัด");
        DeclareCountBox(Edit3, spacing, QStringLiteral("ระยะบรรทัด"));
    }
    DeclareTextBoxes({Edit4, Edit5, Edit6});
    CheckBox1 = new QCheckBox(QStringLiteral("ยกเลิกข้อมูลก่อนการนำเข้าด้วย"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    // The row number advances in the last addWidget of a row, so a new control must go in before
    // the call that carries r++.
    int r = 0;
    const auto label = [panel](const QString &text) { return new QLabel(text, panel); };
    grid->addWidget(SpeedButton1, r, 0);
    grid->addWidget(Label2, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("เลือกชีท")), r, 0);
    grid->addWidget(ComboBox1, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("เลือกประเภทข้อมูล")), r, 0);
    grid->addWidget(ComboBox3, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("นำเข้าในช่อง")), r, 0);
    grid->addWidget(ComboBox2, r++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("คนแรกตั้งแต่บรรทัด")), r, 0);
    grid->addWidget(Edit1, r, 1);
    grid->addWidget(label(QStringLiteral("คนสุดท้ายบรรทัดที่")), r, 2);
    grid->addWidget(Edit2, r++, 3);
    grid->addWidget(label(QStringLiteral("ระยะบรรทัด")), r, 0);
    grid->addWidget(Edit3, r, 1);
    grid->addWidget(label(QStringLiteral("(รายได้=0, รายจ่าย=1)")), r++, 2, 1, 2);
    grid->addWidget(label(QStringLiteral("อ่านข้อมูลจากคอลัมน์")), r, 0);
    grid->addWidget(Edit4, r, 1);
    grid->addWidget(label(QStringLiteral("(เช่น A, B, C,.... หรือ a, b, c,....)")), r++, 2, 1, 2);
    grid->addWidget(label(QStringLiteral("คอลัมน์ลำดับที่")), r, 0);
    grid->addWidget(Edit5, r, 1);
    grid->addWidget(label(QStringLiteral("คอลัมน์เลขประชาชน")), r, 2);
    grid->addWidget(Edit6, r++, 3);
    grid->addWidget(CheckBox1, r++, 0, 1, 4);

    Panel1 = CreateButtonStrip(this, QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);
    outer->addWidget(Panel1);
    SpeedButton4 = CreateStripButton(Panel1, QStringLiteral("SpeedButton4"), QStringLiteral("ตรวจสอบยอดเงิน"), 8);
    SpeedButton4->setFixedWidth(120);
    SpeedButton2 = CreateStripButton(Panel1, QStringLiteral("SpeedButton2"), QStringLiteral("เริ่มนำเข้า"), 0);
    SpeedButton3 = CreateStripButton(Panel1, QStringLiteral("SpeedButton3"), QStringLiteral("ยกเลิก"), 0);
    SetButtonGlyph(SpeedButton2, GlyphAccept);
    SetButtonGlyph(SpeedButton3, GlyphRemove);
    SetButtonGlyph(SpeedButton4, GlyphPrinter);
    SetButtonGlyph(SpeedButton1, GlyphFolder);
    // The strip's buttons are placed by hand, not by a layout, so its resize events are caught to
    // keep two of them at the right edge.
    Panel1->installEventFilter(this);

    m_od = new QFileDialog(this, QStringLiteral("Open MS Excel file"));
    m_od->setObjectName(QStringLiteral("OpenDialog1"));
    m_od->setAcceptMode(QFileDialog::AcceptOpen);
    m_od->setFileMode(QFileDialog::ExistingFile);
    m_od->setNameFilters({QStringLiteral("MS Excel(s). (*.xls *.xlsx)"), QStringLiteral("All File(s). (*)")});

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    // currentIndexChanged also fires when code changes the list, which is why OpenWorkbook blocks
    // signals while filling it. The other two lists use activated, which Qt sends for the user's
    // own choice alone.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    // The filter lets Enter move on from these boxes instead of reaching the dialog, where it
    // would press the default button.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, ComboBox3, Edit1, Edit2, Edit3, Edit4,
                                                       Edit5, Edit6})
        w->installEventFilter(this);
    resize(520, sizeHint().height());
}

// The order matters: the targets are filled before LoadKind, which checks the stored position
// against their count, and the kinds before the last one is looked up among them. exec returns
// when the window closes, and only then are the workbook and the check's table released, so a
// report can still read the table while the window is up.
void TITaxFrm::Execute()
{
    FillTargets();
    {
        const QSignalBlocker quiet(ComboBox3);
        ComboBox3->clear();
        ComboBox3->addItems(PensionKindLines());
    }
    // A stored number outside the list, or one that now falls on a heading, is replaced by kind 1.
    // A stored 0, for example, fails the first test and becomes 1.
    int kind = LastPensionKind(data().Config());
    if (kind < 1 || kind >= PensionKindCount || IsPensionKindHeading(ComboBox3->itemText(kind)))
        kind = 1;
    {
        const QSignalBlocker quiet(ComboBox3);
        ComboBox3->setCurrentIndex(kind);
    }
    LoadKind(kind);
    // Starts the window in its closed state: everything that needs a workbook is disabled until
    // OpenWorkbook succeeds.
    SetWorkbookOpen(false);
    CheckBox1->setChecked(true);
    CentreOnScreen(this);
    exec();
    m_excel.reset();
    data().ChkTbl.close();
}

void TITaxFrm::FillTargets()
{
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->clear();
    ComboBox2->addItems(PensionTargetLines(data().Config()));
}

// Replaces whatever is typed in the boxes with the stored settings of this kind; edits not yet
// stored by an import are lost. Needs ComboBox2 filled, since the stored target is a position in
// that list.
void TITaxFrm::LoadKind(int kind)
{
    m_kind = kind;
    const PensionLayout layout = ReadPensionLayout(data().Config(), kind);
    Edit1->setText(QString::number(layout.firstRow));
    Edit2->setText(QString::number(layout.lastRow));
    Edit3->setText(QString::number(layout.detail));
    Edit4->setText(layout.amountColumn);
    Edit5->setText(layout.orderColumn);
    Edit6->setText(layout.idColumn);
    // A position the list no longer has (fewer LOAN items since) falls back to the first column.
    const int target = layout.targetPosition >= 0 && layout.targetPosition < ComboBox2->count() ? layout.targetPosition : 1;
    // With five lines in the list, a stored position 4 is kept, while 5 or -1 has become 1.
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->setCurrentIndex(target);
}

// Reads rows first, then spacing, and stops at the first refusal, so the officer is told of one
// problem at a time. The deed is the wording of the action for those messages.
std::optional<PensionLayout> TITaxFrm::TypedLayout(const QString &deed)
{
    const std::optional<CountRange> rows = ReadCountRange(Edit1, QStringLiteral("คนแรกตั้งแต่บรรทัด"), Edit2,
                                                          QStringLiteral("คนสุดท้ายบรรทัดที่"), deed, SheetRowRule());
    if (!rows)
        return std::nullopt;
    // How many rows below a person his amount lies: 0 or 1, as the settings keep it.
    CountRule spacing;
    spacing.most = 1;
    spacing.noun = QStringLiteral("ระยะบรรทัด");
    const std::optional<std::int64_t> detail = ReadCountBox(Edit3, spacing, QStringLiteral("ระยะบรรทัด"), {}, deed);
    if (!detail)
        return std::nullopt;
    // The columns stay as typed letters, because this same layout goes to StorePensionLayout;
    // sheetOf turns them into indexes for the run.
    PensionLayout layout;
    layout.firstRow = rows->first;
    layout.lastRow = rows->last;
    layout.detail = int(*detail);
    layout.amountColumn = Edit4->text();
    layout.orderColumn = Edit5->text();
    layout.idColumn = Edit6->text();
    layout.targetPosition = ComboBox2->currentIndex();
    return layout;
}

QString TITaxFrm::TargetLine() const
{
    return ComboBox2->currentText();
}

// Without a workbook the result is a default Currency, not an error. The order and ID columns come
// from the boxes at the moment of the call, so typing in them changes where the search stops.
Currency TITaxFrm::ReadAmount(int detailColumn, int amountColumn, int detail, int row)
{
    // The next person's row, where the search stops, is the next with an
    // order number, or a citizen ID, in the columns the window shows.
    return m_excel ? ReadPensionAmount(*m_excel, detailColumn, ColumnIndex(Edit5->text()), ColumnIndex(Edit6->text()),
                                       amountColumn, detail, row)
                   : Currency();
}

void TITaxFrm::SetWorkbookOpen(bool open)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, ComboBox3, Edit1, Edit2, Edit3, Edit4,
                                                       Edit5, Edit6, SpeedButton2, SpeedButton4})
        w->setEnabled(open);
    SpeedButton1->setText(open ? QStringLiteral("ปิด Excel") : QStringLiteral("เปิด Excel"));
    SetButtonGlyph(SpeedButton1, open ? GlyphRemove : GlyphFolder);
    Label2->setText(open && m_excel ? m_excel->FileName() : QStringLiteral("<none>"));
}

// The strip's resize is acted on but still passed along, while a handled Enter returns true and
// goes no further. Other keys reach the box as usual.
bool TITaxFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    else if (event->type() == QEvent::KeyPress && ComboBox1KeyPress(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TITaxFrm::Panel1Resize()
{
    // SpeedButton2 is placed from SpeedButton3's new position, so SpeedButton3 must move first.
    // With a strip 520 wide they land at 426 and 332.
    SpeedButton3->move(Panel1->width() - 94, SpeedButton3->y());
    SpeedButton2->move(SpeedButton3->x() - 94, SpeedButton2->y());
}

// Takes both the main Enter key and the one on the number pad, which Qt reports as different keys.
bool TITaxFrm::ComboBox1KeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

void TITaxFrm::SpeedButton1Click()
{
    // One button both opens and closes: with a workbook held, this click lets it go and asks for
    // no file.
    if (m_excel) {
        SetWorkbookOpen(false);
        m_excel.reset();
        // Clearing the list fires ComboBox1Change, which finds neither a workbook nor a valid
        // index and does nothing.
        ComboBox1->clear();
        return;
    }
    if (m_od->exec() != QDialog::Accepted || m_od->selectedFiles().isEmpty())
        return;
    OpenWorkbook(m_od->selectedFiles().constFirst());
}

void TITaxFrm::OpenWorkbook(const QString &fileName)
{
    // The workbook is opened in a local pointer and handed to m_excel only on success. A file that
    // cannot be opened is reported and leaves the window as it was.
    auto excel = std::make_unique<TExcel>();
    excel->Connect(true);
    if (!RunShowingErrors(this, [&] { excel->Open(fileName); }))
        return;
    m_excel = std::move(excel);
    {
        // Without the block, the index change caused by filling the list would call SelectSheet
        // halfway through.
        const QSignalBlocker quiet(ComboBox1);
        m_excel->FillSheetList(ComboBox1);
    }
    SetWorkbookOpen(true);
}

void TITaxFrm::ComboBox1Change()
{
    // List positions count from 0 and sheets from 1, so the first line selects sheet 1. The index
    // is -1 when the list is empty.
    if (m_excel && ComboBox1->currentIndex() >= 0)
        m_excel->SelectSheet(ComboBox1->currentIndex() + 1);
}

void TITaxFrm::ComboBox2Change()
{
    const QString line = TargetLine();
    // The officer is told at once but the selection is left alone; the chosen line is passed to
    // PensionRunRefusal again before a run.
    if (IsPensionTargetHeading(line))
        ErrorBox(this, PensionHeadingTargetText(line));
}

void TITaxFrm::ComboBox3Change()
{
    const int kind = ComboBox3->currentIndex();
    if (kind < 0)
        return;
    if (IsPensionKindHeading(ComboBox3->currentText())) {
        ErrorBox(this, QStringLiteral("เป็นหัวข้อรายการไม่สามารถเลือกได้"));
        const QSignalBlocker quiet(ComboBox3);
        ComboBox3->setCurrentIndex(std::min(kind + 1, ComboBox3->count() - 1));
        m_kind = ComboBox3->currentIndex();
        return;
    }
    // The position in ComboBox3 is itself the kind's number, used for loading here and for storing
    // after an import. The list's order must therefore match the stored settings.
    LoadKind(kind);
}

namespace {

// Converts the typed column letters to indexes for the reading code. The target position is left
// behind, because the import and the check receive their target as a separate argument.
PensionSheet sheetOf(const PensionLayout &layout)
{
    PensionSheet sheet;
    sheet.firstRow = layout.firstRow;
    sheet.lastRow = layout.lastRow;
    sheet.detail = layout.detail;
    sheet.amountColumn = ColumnIndex(layout.amountColumn);
    sheet.orderColumn = ColumnIndex(layout.orderColumn);
    sheet.idColumn = ColumnIndex(layout.idColumn);
    return sheet;
}

} // namespace

// Each step can end the run before anything is written: no workbook, a refused box, the officer's
// no, a refused layout. The rows are written in ImportPensionAmounts, and what follows it happens
// only when it did not fail.
void TITaxFrm::SpeedButton2Click()
{
    if (!m_excel)
        return;
    // The boxes are read before the question: nothing runs on a row nobody typed.
    const std::optional<PensionLayout> typed = TypedLayout(QStringLiteral("นำเข้าข้อมูล"));
    if (!typed)
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันนำเข้าข้อมูลใช่หรือไม่ ?")))
        return;
    const PensionLayout &layout = *typed;
    // The last argument is true for the import and false in the check, the one difference between
    // the two calls.
    const QString refusal = PensionRunRefusal(layout, TargetLine(), true);
    if (!refusal.isEmpty()) {
        ErrorBox(this, refusal);
        // The refusal is plain text and does not name its box, so the layout is looked at again to
        // place the focus. Rows 5 and 5, for instance, send it to Edit2; when no row or spacing
        // test matches, it goes to the target list.
        if (layout.firstRow == layout.lastRow)
            Edit2->setFocus();
        else if (layout.detail != 0 && layout.detail != 1)
            Edit3->setFocus();
        else
            ComboBox2->setFocus();
        return;
    }
    const QString column = PensionTargetColumn(PensionTargetCode(TargetLine()));
    TDatFrm &dm = data();
    // Declared outside the lambda so that the import's lines outlive the progress window and can
    // be shown at the end.
    QStringList lines;
    const bool ok = RunShowingErrors(this, [&] {
        BatchProgressWindow window(this);
        const BatchProgress progress = window.progress();
        progress.title(QStringLiteral("กำลังอ่านข้อมูล"));
        lines = ImportPensionAmounts(dm.ZConnect, *m_excel, sheetOf(layout), column, CheckBox1->isChecked(), progress);
    });
    if (!ok)
        return;
    // Caught separately from the import: by now the amounts have been imported, so a failed
    // refresh is reported without holding back the closing message or the storing of the settings.
    RunShowingErrors(this, [&] { dm.RefreshSalTbl(); });
    TellDone(this, QStringLiteral("นำเข้าข้อมูลเสร็จแล้ว"), lines);
    // The settings are remembered after a successful import, under the kind selected in ComboBox3.
    // A check stores nothing.
    RunShowingErrors(this, [&] { StorePensionLayout(dm.Config(), ComboBox3->currentIndex(), layout); });
}

// Compares instead of importing, so it asks for no confirmation. The comparison is filled first,
// then ChkTbl is opened on it, and the report is printed last because it reads its rows from
// there.
void TITaxFrm::SpeedButton4Click()
{
    if (!m_excel)
        return;
    const std::optional<PensionLayout> typed = TypedLayout(QStringLiteral("ตรวจสอบ"));
    if (!typed)
        return;
    const PensionLayout &layout = *typed;
    const QString refusal = PensionRunRefusal(layout, TargetLine(), false);
    if (!refusal.isEmpty()) {
        ErrorBox(this, refusal);
        return;
    }
    TDatFrm &dm = data();
    const bool ok = RunShowingErrors(this, [&] {
        // Looked up inside the guarded part, so an error in finding the target is shown to the
        // officer like one from the check itself.
        const PensionCheckTarget target = CheckTargetOf(dm.Config(), PensionTargetCode(TargetLine()));
        {
            // The inner block closes the progress window before the table is opened and the report
            // begins.
            BatchProgressWindow window(this);
            FillPensionCheck(dm.ZConnect, *m_excel, sheetOf(layout), target, window.progress());
        }
        // An earlier check in the same session leaves the table open, so it is closed before it
        // gets its statement and is opened afresh, showing the new rows and not the old ones.
        dm.ChkTbl.close();
        dm.ChkTbl.setSql(QStringLiteral("select * from TB_CHECKTB order by SALPID"));
        dm.ChkTbl.open();
    });
    // A failed check prints nothing, since the table may be closed or hold an incomplete result.
    if (ok && PrintByCode)
        PrintByCode(28);
}

void TITaxFrm::SpeedButton3Click()
{
    // Ends the exec call in Execute, which then releases the workbook and closes the table;
    // nothing needs cleaning up here.
    close();
}
