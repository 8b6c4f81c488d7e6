/*
 * Collects the scope and paper of a report, hands them to m_dispatcher for printing, and runs the
 * commands that send data out. The dispatcher gets the window itself as the side that answers its
 * questions, through the overrides at the end. Reports appear as PItem buttons according to
 * m_codes, and send targets are enabled by the control names found in m_commands. Showing the
 * window fills the combos and holds back the person list's controls; closing it by any route
 * passes through done, which puts that list back. NeedsRefresh marks which half of that pair is
 * due next.
 */
#include "registers/gui/PrnUnt.h"

#include "ui_PrnUnt.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/StrUtil.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/SelUnt.h"
#include "foundation/gui/TypedPrompt.h"
#include "foundation/gui/Utility.h"
#include "registers/gui/SigUnt.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QScopeGuard>

#include <stdexcept>

TPrnFrm *PrnFrm = nullptr;

namespace {

// Each entry joins a code and a name with "..", and StaffTypeName takes its text through ItemText.
// Entry 0, all types, is the one chosen at start.
const char *const StaffTypes[] = {"0..ทั้งหมดทุกประเภท", "1..ข้าราชการ", "2..พนักงานราชการ", "3..ลูกจ้างประจำ",
                                  "4..ลูกจ้างชั่วคราว"};

// The targets run by their own command, in the order the send button tries them.
const char *const CommandTargets[] = {"RadioButton6", "RadioButton7", "RadioButton8",
                                      "RadioButton10", "RadioButton11", "RadioButton12"};

} // namespace

TPrnFrm::TPrnFrm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TPrnFrm)
    , m_dispatcher(m_codes, *this)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("PrnFrm"));
    m_dispatcher.Owner = this;
    FormCreate();
}

TPrnFrm::~TPrnFrm()
{
    delete ui;
}

void TPrnFrm::FormCreate()
{
    for (const char *type : StaffTypes)
        ui->TCombo->addItem(QString::fromUtf8(type));
    ui->TCombo->setCurrentIndex(0);
    ui->PCombo->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    ui->PCombo->setCurrentIndex(0);
    // The officer cannot change the paper here; the box shows what FormActivate reads from the
    // configuration.
    ui->PCombo->setEnabled(false);
    SetGlyph(24, ui->BitBtn1);
    SetGlyph(30, ui->BitBtn2);
    SetGlyph(29, ui->BitBtn3);
    SetGlyph(39, ui->SpeedButton1);
    CreateMenus();

    // Both dialogs are made once and belong to the window. The save dialog's filters and suffix
    // are set by each export just before it is shown.
    m_sdd = new QFileDialog(this);
    m_sdd->setObjectName(QStringLiteral("SDD"));
    m_sdd->setAcceptMode(QFileDialog::AcceptSave);
    m_sdd->setFileMode(QFileDialog::AnyFile);
    m_sld = new QFileDialog(this);
    m_sld->setObjectName(QStringLiteral("SLD"));
    m_sld->setFileMode(QFileDialog::Directory);
    m_sld->setOption(QFileDialog::ShowDirsOnly);

    connect(ui->RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(ui->RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(ui->DCheck, &QCheckBox::clicked, this, [this] { DCheckClick(); });
    connect(ui->SCheck, &QCheckBox::clicked, this, [this] { SCheckClick(); });
    connect(ui->LCheck, &QCheckBox::clicked, this, [this] { LCheckClick(); });
    // activated fires only when the user picks an entry, so code that refills DCombo has to call
    // DComboChange itself.
    connect(ui->DCombo, &QComboBox::activated, this, [this] { DComboChange(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Codes may be provided after the window is built; each change shows or hides the report
    // buttons again.
    connect(&m_codes, &ReportCodes::changed, this, [this] { ShowAvailableItems(); });

    ApplyScopeEnabling();
    ShowAvailableItems();
    UpdateTargets();
    // Makes the first showing fill the combos, which needs the data module; the constructor does
    // without it.
    NeedsRefresh = true;
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TPrnFrm::CreateMenus()
{
    BPop = new QMenu(this);
    BPop->setObjectName(QStringLiteral("BPop"));
    SPop = new QMenu(this);
    SPop->setObjectName(QStringLiteral("SPop"));
    const struct
    {
        QMenu *menu;
        const char *name;
        const char *text;
    } items[] = {{BPop, "MenuItem1", "ธนาคารกรุงไทย จำกัด"},
                 {BPop, "MenuItem2", "ธนาคารกรุงศรีอยุธยา จำกัด"},
                 {SPop, "MenuItem3", "สร้างไฟล์อัพโหลดสลิ๊ปบนเว็บ"},
                 {SPop, "MenuItem4", "สร้างไฟล์สลิ๊ปเป็น Excel แยกหน่วย"}};
    // The object name is also the key under which a command is looked up. The actions start
    // disabled and UpdateTargets enables those that have one.
    for (const auto &i : items) {
        QAction *a = i.menu->addAction(QString::fromUtf8(i.text));
        a->setObjectName(QLatin1String(i.name));
        a->setEnabled(false);
    }
    // The actions are found by position, so these connections depend on the order of the rows
    // above: the first row of each menu is at(0), the second at(1).
    connect(BPop->actions().at(0), &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(BPop->actions().at(1), &QAction::triggered, this, [this] { MenuItem2Click(); });
    connect(SPop->actions().at(0), &QAction::triggered, this, [this] { MenuItem3Click(0); });
    connect(SPop->actions().at(1), &QAction::triggered, this, [this] { MenuItem3Click(1); });
}

TDatFrm &TPrnFrm::data() const
{
    if (!DatFrm)
        throw std::logic_error("the print window needs the data module");
    return *DatFrm;
}

// ---------------------------------------------------------------- report list

QRadioButton *TPrnFrm::item(int code) const
{
    // The result is null when the form has no such button. The loops over codes 0 to 14 use it
    // unchecked, so the form must hold PItem0 to PItem14.
    return findChild<QRadioButton *>(QStringLiteral("PItem%1").arg(code));
}

int TPrnFrm::ItemIndex() const
{
    // A button hidden by ShowAvailableItems may still be checked and must not count. isHidden is
    // used because isVisible would also be false for every button while the window itself is not
    // showing.
    for (int code = 0; code <= 14; ++code)
        if (item(code)->isChecked() && !item(code)->isHidden())
            return code;
    return -1;
}

void TPrnFrm::ShowAvailableItems()
{
    for (int code = 0; code <= 14; ++code)
        item(code)->setVisible(m_codes.available(code));
}

// ---------------------------------------------------------------- scope

ReportScope TPrnFrm::Scope() const
{
    // Values are read whether or not their controls are enabled, so the boxes and the selected
    // flag decide what applies. The combos give their whole text, code and name together.
    ReportScope s;
    s.selected = ui->RadioButton2->isChecked();
    s.unit = ui->DCombo->currentText();
    s.allUnits = ui->DCheck->isChecked();
    s.subUnit = ui->SCombo->currentText();
    s.allSubUnits = ui->SCheck->isChecked();
    s.plan = ui->LCombo->currentText();
    s.allPlans = ui->LCheck->isChecked();
    s.staffType = ui->TCombo->currentText();
    return s;
}

PrintWindowChoice TPrnFrm::Choice() const
{
    return PrintWindowChoice{Scope(), ui->RadioButton3->isChecked(), ui->PCombo->currentText()};
}

QString TPrnFrm::ScopeHeaderText() const
{
    // The leading :: reaches the free function; without it the member of the same name would be
    // found and the call would not compile.
    return ::ScopeHeaderText(Scope(), data().ZConnect);
}

QString TPrnFrm::StaffTypeName() const
{
    return ItemText(ui->TCombo->currentText());
}

void TPrnFrm::ApplyScopeEnabling()
{
    // The rules are worked out from the scope alone, so each click handler simply applies them
    // again. Values in disabled controls are kept and return when these are enabled.
    const ScopeEnabling e = ScopeEnabledState(Scope());
    ui->DCombo->setEnabled(e.unit);
    ui->SCombo->setEnabled(e.subUnit);
    ui->LCombo->setEnabled(e.plan);
    ui->DCheck->setEnabled(e.boxes);
    ui->SCheck->setEnabled(e.subUnitBox);
    ui->LCheck->setEnabled(e.boxes);
    for (QWidget *label : {static_cast<QWidget *>(ui->Label1), static_cast<QWidget *>(ui->Label2),
                           static_cast<QWidget *>(ui->Label3)})
        label->setEnabled(e.boxes);
}

void TPrnFrm::RadioButton1Click()
{
    ApplyScopeEnabling();
}

void TPrnFrm::DCheckClick()
{
    ApplyScopeEnabling();
}

void TPrnFrm::SCheckClick()
{
    ApplyScopeEnabling();
}

void TPrnFrm::LCheckClick()
{
    ApplyScopeEnabling();
}

void TPrnFrm::DComboChange()
{
    // Lists only the sub-units of the chosen unit. The unit's code is cut from the combo text and
    // bound as a parameter.
    FillComboFromSql(data().ZConnect, QStringLiteral("select * from TB_SCHOOL where DCODE=? order by SCODE asc"),
                     ui->SCombo, {QStringLiteral("SCODE"), QStringLiteral("NAME")},
                     {ItemCode(ui->DCombo->currentText())});
}

void TPrnFrm::BuildReportFilter()
{
    // The filter goes on the shared person table, so it outlasts the call; closing the window
    // restores the list.
    ApplyReportFilter(data().SalTbl, Scope());
}

// ---------------------------------------------------------------- showing and closing

void TPrnFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    FormActivate();
}

void TPrnFrm::FormActivate()
{
    ShowAvailableItems();
    // A window can be shown more than once in one opening, for instance after being minimised. The
    // flag then keeps the officer's choices and stops the controls from being disabled a second
    // time.
    if (!NeedsRefresh)
        return;
    TDatFrm &dm = data();
    FillComboFromSql(dm.ZConnect, QStringLiteral("select * from TB_PLAN order by LCODE asc"), ui->LCombo,
                     {QStringLiteral("LCODE"), QStringLiteral("NAME")});
    FillComboFromSql(dm.ZConnect, QStringLiteral("select * from TB_DISTRICT order by DCODE asc"), ui->DCombo,
                     {QStringLiteral("DCODE"), QStringLiteral("NAME")});
    // Must follow the filling of DCombo, because the sub-units are read for the unit now current
    // there.
    DComboChange();
    ApplyScopeEnabling();
    NeedsRefresh = false;
    // The main window's grid does not follow the report loops while the window is open.
    dm.SalTbl.disableControls();
    const QString paper = dm.Config().ReadString(QStringLiteral("Printer"), QStringLiteral("Paper"), QStringLiteral("A4"));
    // setCurrentText picks only an existing entry in a box that cannot be edited, so a configured
    // paper other than A4 or Letter is added first.
    if (ui->PCombo->findText(paper) < 0)
        ui->PCombo->addItem(paper);
    ui->PCombo->setCurrentText(paper);
}

void TPrnFrm::FormCloseQuery()
{
    RestorePersonList(data().SalTbl);
    // Tells done that the list is already restored and makes the next showing read the combos
    // afresh.
    NeedsRefresh = true;
}

void TPrnFrm::done(int result)
{
    // Every way of closing (the cancel button, the title bar, Escape) puts the person list back.
    if (isVisible() && !NeedsRefresh)
        FormCloseQuery();
    // Comes last because it hides the window, and the visibility test above would then fail and
    // skip the restoring.
    QDialog::done(result);
}

void TPrnFrm::BitBtn3Click()
{
    // QDialog answers close() with reject(), which ends in done, so this button needs no restoring
    // of its own.
    close();
}

// ---------------------------------------------------------------- printing

void TPrnFrm::PrintReport(int code)
{
    m_dispatcher.PrintReport(code, Choice());
}

void TPrnFrm::PrintByCode(int code)
{
    m_dispatcher.PrintByCode(code, Choice());
}

void TPrnFrm::PrintMessageList(const MessageList &list)
{
    // The dispatcher only borrows the list for this run. The guard drops the pointer even when
    // printing throws, so it cannot outlive the caller's list.
    m_dispatcher.MessageListSource = &list;
    const auto forget = qScopeGuard([this] { m_dispatcher.MessageListSource = nullptr; });
    PrintByCode(6);
}

void TPrnFrm::BitBtn1Click()
{
    // The code is -1 when no visible report is checked. While a yearly tax copy is open that is
    // refused below like other codes; otherwise it is passed on to the dispatcher.
    const int code = ItemIndex();
    // A yearly tax copy holds only what the tax reports need.
    if (data().TaxYearCopyOpen && code != 5 && code != 6) {
        ErrorBox(this, QStringLiteral("ขณะนี้เปิดใช้แฟ้มข้อมูลสำรองภาษี ไม่สามารถรายงานข้อมูลอื่นได้ "
                                      "ยกเว้นข้อมูลเกี่ยวกับภาษี"));
        return;
    }
    PrintReport(code);
}

// ---------------------------------------------------------------- send-data targets

void TPrnFrm::SetCommand(const QString &controlName, std::function<void()> action)
{
    // An empty function removes the command, and the refresh below then disables its control.
    if (action)
        m_commands.insert(controlName, std::move(action));
    else
        m_commands.remove(controlName);
    UpdateTargets();
}

bool TPrnFrm::HasCommand(const QString &controlName) const
{
    return m_commands.contains(controlName);
}

bool TPrnFrm::RunCommand(const QString &controlName)
{
    const auto it = m_commands.constFind(controlName);
    if (it == m_commands.constEnd())
        return false;
    // Run from a copy, because the action may itself call SetCommand, and replacing or removing
    // its entry would destroy the function while it runs.
    const std::function<void()> action = it.value();
    action();
    return true;
}

void TPrnFrm::UpdateTargets()
{
    for (QMenu *menu : {BPop, SPop})
        for (QAction *a : menu->actions())
            a->setEnabled(HasCommand(a->objectName()));
    // The names must match controls on the form, since the result of findChild is used unchecked.
    for (const char *name : CommandTargets)
        findChild<QWidget *>(QLatin1String(name))->setEnabled(HasCommand(QLatin1String(name)));
    // RadioButton5 and RadioButton9 only open a menu, so each is enabled as soon as one of its two
    // entries has a command.
    ui->RadioButton5->setEnabled(HasCommand(QStringLiteral("MenuItem1")) || HasCommand(QStringLiteral("MenuItem2")));
    ui->RadioButton9->setEnabled(HasCommand(QStringLiteral("MenuItem3")) || HasCommand(QStringLiteral("MenuItem4")));
    ui->SpeedButton1->setEnabled(HasCommand(QStringLiteral("SpeedButton1")));
}

void TPrnFrm::BitBtn2Click()
{
    // Taken before the question is asked, since answering it moves the mouse and the menu should
    // open where the button was pressed.
    const QPoint at = QCursor::pos();
    db::Dataset &persons = data().SalTbl;
    persons.disableControls();
    // Covers every return below, including a refusal and an action that throws.
    const auto enable = qScopeGuard([&persons] { persons.enableControls(); });
    BuildReportFilter();
    if (!ConfirmBox(this, QStringLiteral("ยืนยันจะส่งข้อมูลใช่หรือไม่ ?")))
        return;
    if (ui->RadioButton5->isChecked()) {
        // popup returns at once, so the chosen entry runs after this handler has ended and the
        // controls are enabled again; the filter set above is still in place then.
        BPop->popup(at);
        return;
    }
    if (ui->RadioButton9->isChecked()) {
        SPop->popup(at);
        return;
    }
    for (const char *name : CommandTargets)
        if (findChild<QRadioButton *>(QLatin1String(name))->isChecked()) {
            // Only the first checked target in the order of CommandTargets is run.
            RunCommand(QLatin1String(name));
            return;
        }
    ErrorBox(this, QStringLiteral("ยังไม่ได้เลือกรายการส่งข้อมูล"));
}

void TPrnFrm::MenuItem1Click()
{
    RunCommand(QStringLiteral("MenuItem1"));
}

void TPrnFrm::MenuItem2Click()
{
    RunCommand(QStringLiteral("MenuItem2"));
}

void TPrnFrm::MenuItem3Click(int tag)
{
    RunCommand(tag == 0 ? QStringLiteral("MenuItem3") : QStringLiteral("MenuItem4"));
}

void TPrnFrm::SpeedButton1Click()
{
    RunCommand(QStringLiteral("SpeedButton1"));
}

// ---------------------------------------------------------------- the dispatcher's questions

void TPrnFrm::showError(const QString &text)
{
    ErrorBox(this, text);
}

bool TPrnFrm::confirm(const QString &text)
{
    return ConfirmBox(this, text);
}

bool TPrnFrm::selectOption(const QString &caption, const QString &option1, const QString &option2, int &index)
{
    return SelectOption(caption, option1, option2, index, this);
}

std::optional<QString> TPrnFrm::typeText(const QString &caption, const QString &prompt, const QString &start,
                                         BoxKind kind, const BoxRule &rule)
{
    return TypeIntoPrompt(this, caption, prompt, start, kind, rule);
}

bool TPrnFrm::dayPrompt(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                        std::uint16_t &year)
{
    // The shared day window is used when it exists; otherwise a temporary one owned by this window
    // asks the same question.
    if (DayFrm)
        return DayFrm->Execute(caption, mode, day, month, year);
    TDayFrm prompt(this);
    return prompt.Execute(caption, mode, day, month, year);
}

bool TPrnFrm::runDialog(const QString &, const ReportDialog &dialog, QStringList &items)
{
    // The caption is not needed, as the dialog function brings its own window; its result and the
    // items go straight back to the dispatcher.
    return dialog(items);
}

void TPrnFrm::editSigner()
{
    // Without a signer window the request is passed over and the report goes on.
    if (SigFrm)
        SigFrm->Execute();
}

bool TPrnFrm::download(const QString &fileName, const QString &localPath)
{
    return DownloadFile(fileName, localPath, 0, this);
}

void TPrnFrm::SetHistorySlipPeriod(int month, int year)
{
    // The two values are replaced together and stay until the next call; closing the window does
    // not reset them.
    m_historySlipMonth = month;
    m_historySlipYear = year;
}
