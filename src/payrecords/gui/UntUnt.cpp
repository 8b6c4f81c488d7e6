/*
 * Edits six master registers, one per tab, each through a grid bound to a data module dataset. Tab
 * numbers 0 to 5 tie together the page index, the grid names, TabDataset, the grid setups and
 * RegisterTab, so a change of order must be made in all of them. Actions first store the row being
 * typed through StoreShownTab and stop if the grid refuses it. Jobs that work through the
 * connection are followed by a refresh of the datasets they touch. All closing goes through done,
 * which may keep the window open.
 */
#include "payrecords/gui/UntUnt.h"

#include "ui_UntUnt.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Dataset.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/ProUnt.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/Utility.h"
#include "payrecords/MasterRegisters.h"
#include "payrecords/RegisterFiles.h"
#include "payrecords/gui/GroupedHeader.h"
#include "payrecords/gui/PickListDelegate.h"
#include "payrecords/gui/SettingsDialogParts.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QShowEvent>
#include <QSignalBlocker>

#include <stdexcept>

namespace {

// The tabs from this one on have register files, so the comparisons with BandsTab below depend on
// these three staying last.
constexpr int BandsTab = 3;
constexpr int PositionsTab = 4;
constexpr int RatesTab = 5;

const QString TextFilter = QStringLiteral("Text File(s). (*.txt)");
const QString AllFilter = QStringLiteral("All File(s). (*.*)");

using Column = DatasetTableModel::Column;

Column text(const char *field, const QString &title, int width)
{
    return Column{QLatin1String(field), title, Qt::AlignLeft | Qt::AlignVCenter, width};
}

Column number(const char *field, const QString &title, int width = 80)
{
    return Column{QLatin1String(field), title, Qt::AlignRight | Qt::AlignVCenter, width};
}

// Any tab other than the first two named here counts as the rates tab, so callers must make sure
// that the tab has a register file.
RegisterKind fileKindOf(int tab)
{
    return tab == BandsTab ? RegisterKind::Bands : tab == PositionsTab ? RegisterKind::Positions : RegisterKind::Rates;
}

// The progress window of a register job, made when the job starts its first
// stage and gone with this object, however the job ends.
class ProgressWindow
{
public:
    explicit ProgressWindow(QWidget *owner)
        : m_owner(owner)
    {
    }
    ~ProgressWindow() { delete m_window.data(); }
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    // The returned callbacks hold a pointer to this object and must not be called after it is
    // gone. A step reported before the first stage does nothing, because no window exists yet.
    RegisterProgress progress()
    {
        RegisterProgress p;
        p.stage = [this](const QString &title, int steps) {
            if (!m_window) {
                m_window = new TProFrm(m_owner);
                m_window->show();
            }
            m_window->SetTitle(title);
            m_window->SetMax(steps);
        };
        p.step = [this] {
            if (m_window)
                m_window->StepIt();
        };
        return p;
    }

private:
    QWidget *m_owner;
    // A QPointer turns null if the owner deletes the window first, so the destructor cannot delete
    // it twice.
    QPointer<TProFrm> m_window;
};

// Disables a dataset's controls for the life of this object.
class ControlsOff
{
public:
    explicit ControlsOff(db::Dataset &dataset)
        : m_dataset(dataset)
    {
        m_dataset.disableControls();
    }
    ~ControlsOff() { m_dataset.enableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    db::Dataset &m_dataset;
};

} // namespace

TUntFrm::TUntFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TUntFrm)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("UntFrm"));
    FormCreate();
}

TUntFrm::~TUntFrm()
{
    delete ui;
}

TDatFrm &TUntFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the master registers need the data module");
    return *DatFrm;
}

int TUntFrm::tab() const
{
    return ui->Page->currentIndex();
}

// Grid names count from 1 while tabs count from 0: tab 3 is DBGrid4.
TDBGrid *TUntFrm::Grid(int tab) const
{
    return findChild<TDBGrid *>(QStringLiteral("DBGrid%1").arg(tab + 1));
}

db::Dataset &TUntFrm::TabDataset(int tab) const
{
    TDatFrm &dm = data();
    db::Dataset *const datasets[] = {&dm.DisTbl, &dm.SchTbl, &dm.PlaTbl, &dm.PatTbl, &dm.PosTbl, &dm.RatTbl};
    // Out-of-range tabs are clamped, so -1, the index of an empty tab widget, gives the units and
    // 9 would give the rates.
    return *datasets[std::clamp(tab, 0, 5)];
}

void TUntFrm::FormCreate()
{
    SetGlyph(1, ui->BitBtn1);
    SetGlyph(11, ui->BitBtn2);
    SetGlyph(29, ui->BitBtn3);
    SetGlyph(14, ui->BitBtn4);
    SetGlyph(28, ui->BitBtn5);
    StyleButtonStrip(ui->Panel1);

    m_oDialog = new QFileDialog(this, QStringLiteral("เปิดแฟ้มข้อมูล"));
    m_oDialog->setObjectName(QStringLiteral("ODialog"));
    m_oDialog->setFileMode(QFileDialog::ExistingFile);
    m_oDialog->setDefaultSuffix(QStringLiteral("txt"));
    m_oDialog->setNameFilters({TextFilter, AllFilter});
    m_sDialog = new QFileDialog(this);
    m_sDialog->setObjectName(QStringLiteral("SDialog"));
    m_sDialog->setAcceptMode(QFileDialog::AcceptSave);
    // The window asks itself, in Thai, before a file is replaced.
    m_sDialog->setOption(QFileDialog::DontConfirmOverwrite);
    m_sDialog->setNameFilters({TextFilter, AllFilter});

    m_comparisonMenu = new QMenu(this);
    m_comparisonMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *each = m_comparisonMenu->addAction(QStringLiteral("เทียบบัญชีเงินเดือนแต่ละคน"));
    each->setObjectName(QStringLiteral("MenuItem2"));
    QAction *current = m_comparisonMenu->addAction(QStringLiteral("ย้ายบัญชีเทียบไปบัญชีปัจจุบัน"));
    current->setObjectName(QStringLiteral("MenuItem1"));
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *write = m_gridMenu->addAction(QStringLiteral("สร้างไฟล์อัพข้อมูล"));
    write->setObjectName(QStringLiteral("MenuItem3"));
    connect(each, &QAction::triggered, this, [this] { MenuItem2Click(); });
    connect(current, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(write, &QAction::triggered, this, [this] { MenuItem3Click(); });

    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(ui->Page, &QTabWidget::currentChanged, this, [this] { PageChange(); });
    // The activated signal comes only from the user's choice, not from filling the list in code;
    // that is why PageChange calls UComboChange itself.
    connect(ui->UCombo, &QComboBox::activated, this, [this] { UComboChange(); });
    // The requested position is relative to the grid's viewport, not its frame, so the viewport
    // does the mapping to screen coordinates.
    for (int t : {BandsTab, PositionsTab, RatesTab})
        connect(Grid(t), &QWidget::customContextMenuRequested, this,
                [this, t](const QPoint &at) { m_gridMenu->popup(Grid(t)->viewport()->mapToGlobal(at)); });

    SetUpGrids(data());
    m_fresh = true;
}

void TUntFrm::SetUpGrids(TDatFrm &dm)
{
    // One entry per tab, in tab order. A group gives its first column, the number of columns under
    // it and its heading: {5, 3} spans columns 5 to 7 of the bands grid.
    struct Setup
    {
        db::DataSource *source;
        std::vector<Column> columns;
        std::vector<GroupedHeader::Group> groups;
    };
    const Setup setups[] = {
        {&dm.DisSrc, {text("DCODE", QStringLiteral("รหัสหน่วย"), 90), text("NAME", QStringLiteral("ชื่อหน่วย"), 400)}, {}},
        {&dm.SchSrc,
         {text("SCODE", QStringLiteral("รหัสหน่วยย่อย"), 110), text("NAME", QStringLiteral("ชื่อหน่วยย่อย"), 400)},
         {}},
        {&dm.PlaSrc,
         {text("LCODE", QStringLiteral("รหัสแผนงาน"), 100), text("NAME", QStringLiteral("ชื่อแผนงาน"), 400)},
         {}},
        {&dm.PatSrc,
         {text("RCODE", QStringLiteral("รหัส"), 50), text("NAME", QStringLiteral("ชื่อค่ากลาง"), 150),
          number("R1START", QStringLiteral("ตั้งแต่")), number("R1END", QStringLiteral("ถึง")),
          number("R1MIDDLE", QStringLiteral("ค่ากลาง")), number("R2START", QStringLiteral("ตั้งแต่")),
          number("R2END", QStringLiteral("ถึง")), number("R2MIDDLE", QStringLiteral("ค่ากลาง"))},
         {{2, 3, QStringLiteral("ขั้นต่ำ")}, {5, 3, QStringLiteral("ขั้นสูง")}}},
        {&dm.PosSrc,
         {text("PCODE", QStringLiteral("รหัสตำแหน่ง"), 100), text("NAME", QStringLiteral("ชื่อตำแหน่ง"), 300),
          text("RCODE", QStringLiteral("รหัสค่ากลาง"), 260)},
         {}},
        {&dm.RatSrc,
         {text("PATH1", QStringLiteral("ระดับ"), 110), number("RATE1", QStringLiteral("อัตรา"), 110),
          text("PATH2", QStringLiteral("ระดับ"), 110), number("RATE2", QStringLiteral("อัตรา"), 110)},
         {{0, 2, QStringLiteral("บัญชีเงินเดือนปัจจุบัน")}, {2, 2, QStringLiteral("ใช้ในกรณีเทียบบัญชี")}}},
    };
    for (int t = 0; t < 6; ++t) {
        const Setup &s = setups[t];
        TDBGrid *grid = Grid(t);
        // Only the bands and rates grids have two-level headings; the others keep their ordinary
        // header.
        if (!s.groups.empty()) {
            auto *header = new GroupedHeader(grid);
            header->setObjectName(QStringLiteral("GroupedHeader"));
            header->setGroups(s.groups);
            header->setStretchLastSection(true);
            grid->setHorizontalHeader(header);
        }
        grid->SetDataSource(s.source);
        grid->SetColumns(s.columns);
        grid->SetEditable(true);
    }
    // Column 2 of the positions grid is RCODE, so moving that column means changing this index.
    // The view does not own the delegate; the window does, as its parent. PageChange fills its
    // items.
    m_bandList = new PickListDelegate(this);
    Grid(PositionsTab)->setItemDelegateForColumn(2, m_bandList);
}

// m_fresh limits the reset to the first show after construction or after a completed close. Hiding
// and showing the window in between keeps the tab and any pending row.
void TUntFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && m_fresh)
        FormActivate();
    QDialog::showEvent(event);
}

void TUntFrm::FormActivate()
{
    m_fresh = false;
    // With no shown tab there is nothing to store, so the PageChange that follows cannot be
    // refused.
    m_shownTab = -1;
    ui->Page->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when tab 0 is already current. If it
    // did emit, this second run finds the tab unchanged and merely repeats the setup.
    PageChange();
}

// Returns true when no tab has been shown yet or the grid has stored its pending row. On false the
// caller must give up its action, as the row is still being edited.
bool TUntFrm::StoreShownTab()
{
    return m_shownTab < 0 || Grid(m_shownTab)->StorePending();
}

// By the time this runs the page has already changed, so m_shownTab still names the tab being
// left. Its row is stored first, and a refusal puts the old page back.
void TUntFrm::PageChange()
{
    const int t = tab();
    if (t != m_shownTab && !StoreShownTab()) {
        // The row typed on the tab left stays in front of the officer, the
        // focus where the grid gave it (a refused cell open as typed).
        const QSignalBlocker quiet(ui->Page);
        ui->Page->setCurrentIndex(m_shownTab);
        return;
    }
    m_shownTab = t;
    ui->BitBtn4->setVisible(t >= BandsTab);
    ui->BitBtn5->setVisible(t == RatesTab);
    TDatFrm &dm = data();
    if (t == 1) {
        // The units may have been edited on tab 0, so the list is read again on each visit, and
        // the sub-units are then filtered by the chosen unit.
        FillComboFromSql(dm.ZConnect, QStringLiteral("select * from TB_DISTRICT order by DCODE asc"), ui->UCombo,
                         {QStringLiteral("DCODE"), QStringLiteral("NAME")});
        UComboChange();
    } else if (t == PositionsTab) {
        // Rebuilt on each visit so that bands just added on their own tab can be picked. Code 01
        // with name A becomes the item "01..A".
        QStringList bands;
        for (const auto &row : dm.ZConnect.fetchAll(QStringLiteral("select RCODE, NAME from TB_PATHRATE order by RCODE asc")))
            bands << db::valueToString(row.at(0)) + QStringLiteral("..") + db::valueToString(row.at(1));
        m_bandList->setItems(bands);
    }
}

void TUntFrm::UComboChange()
{
    ScopeDCode = ItemCode(ui->UCombo->currentText());
    if (ScopeDCode.isEmpty())
        return;
    // The filter captures a copy of the code, so a later change to the global ScopeDCode does not
    // alter a filter already set.
    const QString unit = ScopeDCode;
    data().SchTbl.setFilter(
        [unit](const db::Dataset &ds) { return ds.field(QStringLiteral("DCODE")).asString() == unit; });
}

void TUntFrm::BitBtn1Click()
{
    if (!StoreShownTab())
        return;
    // A new sub-unit is stored under the chosen unit: the data module gives a
    // sub-unit without a unit the current unit code, which the unit list sets.
    db::Dataset &ds = TabDataset(tab());
    ds.append();
    Grid(tab())->setFocus();
}

// Deletes the current row, alone or with the persons under it. The second choice is offered only
// if persons use the row, and it has a special effect only for units and sub-units.
void TUntFrm::BitBtn2Click()
{
    const int t = tab();
    const auto registerTab = static_cast<RegisterTab>(t);
    TDatFrm &dm = data();
    db::Dataset &ds = TabDataset(t);
    // The row typed is stored first, so the question and the persons it
    // counts are those of the row the officer sees.
    if (!StoreShownTab())
        return;
    // A dataset still in Insert state after storing holds a new row that is not in the table. It
    // has no usable ID and no persons to count, so remove() alone deals with it.
    const bool stored = ds.state() != db::DatasetState::Insert;
    if (stored && ds.isEmpty())
        return;
    const QString label = RegisterRowLabel(registerTab, ds);
    int option = 0;
    if (stored && PersonsUsingRow(dm.ZConnect, registerTab, ds) > 0) {
        int index = 0;
        if (!SelectOption(QStringLiteral("ลบหน่วย/หน่วยย่อย"), QStringLiteral("ลบเฉพาะ ") + label,
                          QStringLiteral("ลบข้อมูลที่เกี่ยวข้องด้วย"), index, this))
            return;
        // Index 1 is the second choice, deleting the related data as well; option stays 0 when the
        // question was not asked.
        option = index;
    }
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะลบ\n") + label + QStringLiteral("\nใช่หรือไม่ ?")))
        return;

    const auto field = [&ds](const char *name) { return ds.field(QLatin1String(name)).asString(); };
    // Read before anything is deleted, while the row is still current. The -1 never reaches the
    // delete functions below, since option 1 requires a stored row.
    const std::int64_t id = stored ? ds.field(QStringLiteral("ID")).asInteger() : -1;
    if (option == 1 && registerTab == RegisterTab::Units) {
        DeleteUnitWithPersons(dm, field("DCODE"), id);
        // The unit's sub-units and persons are shown from other datasets, which have to be read
        // again too.
        dm.SchTbl.refresh();
        dm.RefreshSalTbl();
    } else if (option == 1 && registerTab == RegisterTab::SubUnits) {
        DeleteSubUnitWithPersons(dm, field("DCODE"), field("SCODE"), id);
        dm.RefreshSalTbl();
    } else {
        // A plan goes alone whichever the answer: its persons keep their plan code.
        ds.remove();
    }
    ds.refresh();
}

void TUntFrm::BitBtn3Click()
{
    close();
}

// Imports a register file into the current tab. The whole file is read and checked before the
// table is touched, so a bad line stops the import with nothing written.
void TUntFrm::BitBtn4Click()
{
    if (!StoreShownTab())
        return;
    const RegisterKind kind = fileKindOf(tab());
    if (m_oDialog->exec() != QDialog::Accepted || m_oDialog->selectedFiles().isEmpty())
        return;
    int index = -1;
    if (!SelectOption(QStringLiteral("เลือกวิธีนำเข้าข้อมูล"), QStringLiteral("ยกเลิกข้อมูลทั้งหมดก่อนนำเข้า"),
                      QStringLiteral("นำข้อมูลเข้าต่อท้ายข้อมูลเดิม"), index, this))
        return;
    const QString path = m_oDialog->selectedFiles().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((path + QStringLiteral(": ") + file.errorString()).toStdString());
    const RegisterFileRead read = ReadRegisterFile(kind, file.readAll());
    // Two kinds of failure: error is a single message about the file, while the check after it
    // covers bad lines, which are also listed in a window of their own.
    if (!read.error.isEmpty()) {
        ErrorBox(this, read.error);
        return;
    }
    if (!read.ok()) {
        ErrorBox(this, BadRegisterFileText(read));
        TMesFrm list(this);
        list.ShowList(BadRegisterLinesList(read));
        return;
    }
    db::Dataset &ds = TabDataset(tab());
    // Ends any edit on the dataset before the import changes the table through the connection.
    ds.checkBrowseMode();
    {
        ProgressWindow window(this);
        // Index 0 is the choice to clear the existing data first; index 1 appends to it.
        ImportRegisterRows(data().ZConnect, kind, read.rows, index == 0, window.progress());
    }
    ds.refresh();
}

void TUntFrm::BitBtn5Click()
{
    m_comparisonMenu->popup(QCursor::pos());
}

void TUntFrm::MenuItem1Click()
{
    if (!StoreShownTab())
        return;
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะย้ายข้อมูลจากบัญชีเทียบมาเป็นบัญชีปัจจุบันใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = data();
    // MakeComparisonCurrent gets only the connection, so a rate edit still held in the dataset has
    // to be stored first.
    PostAndRefresh(dm.RatTbl);
    if (!MakeComparisonCurrent(dm.ZConnect)) {
        ErrorBox(this, NoComparisonTableText());
        return;
    }
    InfoBox(this, QStringLiteral("ดำเนินการเสร็จแล้ว"));
    dm.RatTbl.refresh();
}

// Moves the persons of the person list onto the new salary table, using the comparison columns of
// the rates tab. Those who cannot be matched come back in problems for the user to correct by
// hand.
void TUntFrm::MenuItem2Click()
{
    if (!StoreShownTab())
        return;
    if (!ConfirmBox(this, QStringLiteral("การเทียบบัญชีเงินเดือนแต่ละคน ผู้ใช้ต้องทำตารางเทียบ\n"
                                         "ในหน้าต่างนี้ กรณีผู้ใดไม่สามารถเทียบเปลี่ยนบัญชีได้\n"
                                         "โปรแกรมจะแสดงรายชื่อนั้นให้ผู้ใช้แก้ไขเอง\n"
                                         "ยืนยันจะเทียบเปลี่ยนบัญชีเงินเดือนใช่หรือไม่ ?")))
        return;
    TDatFrm &dm = data();
    PostAndRefresh(dm.RatTbl);
    // A person row still being edited is stored first, so the move works from what the table
    // holds.
    dm.PostIfEditing(dm.SalTbl);
    QStringList problems;
    {
        ProgressWindow window(this);
        // Declared after the progress window and so destroyed before it: the person list's
        // controls are on again when the window goes, even after an exception.
        const ControlsOff quiet(dm.SalTbl);
        problems = MoveOntoNewTable(dm.ZConnect, PersonIdsOf(dm.SalTbl), window.progress());
    }
    TMesFrm mesFrm(this);
    mesFrm.ShowList(problems);
    dm.RefreshSalTbl();
    InfoBox(this, QStringLiteral("ดำเนินการเทียบเปลี่ยนบัญชีเสร็จแล้ว\n"
                                 "ผู้ใช้ควรคลิกแท๊ปภาษีรายเดือน -> ตรวจสอบยอดเงิน เพื่อปรับปรุงยอดเงินเพื่อรับรองภาษีสิ้นปี"));
}

// Writes the tab's rows to a text file. The rows come from the dataset, which is why a pending
// edit is posted and read back before RegisterRowsOf collects them.
void TUntFrm::MenuItem3Click()
{
    const int t = tab();
    if (t < BandsTab || !StoreShownTab())
        return;
    const RegisterKind kind = fileKindOf(t);
    m_sDialog->selectFile(RegisterFile(kind).defaultName);
    if (m_sDialog->exec() != QDialog::Accepted || m_sDialog->selectedFiles().isEmpty())
        return;
    const QString path = m_sDialog->selectedFiles().constFirst();
    if (QFileInfo::exists(path) && !ConfirmBox(this, QStringLiteral("ต้องการเขียนทับไฟล์เดิมใช่หรือไม่ ?")))
        return;
    db::Dataset &ds = TabDataset(t);
    PostAndRefresh(ds);
    SaveRegisterFile(path, kind, RegisterRowsOf(ds, kind));
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
}

// Does nothing for a closed dataset or one that is not being edited, so it can be called on all
// registers alike.
void TUntFrm::PostAndRefresh(db::Dataset &dataset)
{
    if (!dataset.isOpen() || !dataset.isEditing())
        return;
    dataset.checkBrowseMode();
    dataset.refresh();
}

// Decides whether the window may close. The grids' pending rows go first, since they can be
// refused; only then are all six datasets posted and the window's state reset.
bool TUntFrm::FormCloseQuery()
{
    // A row the engine refuses keeps the window open, the refusal told.
    if (!StorePendingRows(this))
        return false;
    TDatFrm &dm = data();
    for (db::Dataset *ds : {&dm.DisTbl, &dm.SchTbl, &dm.PlaTbl, &dm.PatTbl, &dm.PosTbl, &dm.RatTbl})
        PostAndRefresh(*ds);
    // The dataset belongs to the data module, so the unit filter would otherwise outlive this
    // window.
    dm.SchTbl.clearFilter();
    // Makes the next show start again at the first tab.
    m_fresh = true;
    return true;
}

void TUntFrm::done(int result)
{
    // Every way of closing comes here (the button, Esc, the title bar); a
    // register that refuses its pending edit keeps the window open.
    if (FormCloseQuery())
        QDialog::done(result);
}

// QDialog's handler calls reject and so reaches done; if the dialog is still visible afterwards,
// it ignores the event. An exception skips that step, so the event is ignored here before the
// exception goes on.
void TUntFrm::closeEvent(QCloseEvent *event)
{
    try {
        QDialog::closeEvent(event);
    } catch (...) {
        event->ignore();
        throw;
    }
}
