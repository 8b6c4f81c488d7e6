#include "payrecords/gui/MainUnt.h"
#include "foundation/reading/CodeRules.h"
#include "foundation/reading/CountRules.h"
#include "foundation/gui/BoxDeclaration.h"

#include "ui_MainUnt.h"

#include "foundation/BackupRestore.h"
#include "foundation/Config.h"
#include "foundation/ConvertError.h"
#include "foundation/DesktopShortcut.h"
#include "foundation/Globals.h"
#include "foundation/Internet.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ValueConvert.h"
#include "foundation/gui/BacUnt.h"
#include "foundation/gui/ComboFill.h"
#include "foundation/gui/DBControls.h"
#include "foundation/gui/DBGrid.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/LogUnt.h"
#include "foundation/gui/PasUnt.h"
#include "foundation/gui/PaymoraApplication.h"
#include "foundation/gui/RefusedBoxGuard.h"
#include "foundation/gui/SaveFault.h"
#include "foundation/gui/ScreenFit.h"
#include "foundation/gui/ThaiLocaleCheck.h"
#include "foundation/gui/UiUtil.h"
#include "foundation/gui/UpdUnt.h"
#include "foundation/gui/Utility.h"
#include "foundation/gui/datepicker/DBPlioDateTimePicker.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/MainStart.h"
#include "payrecords/PersonPay.h"
#include "payrecords/PersonLists.h"
#include "payrecords/PersonScope.h"
#include "payrecords/UnreadSettingsNotice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include <stdexcept>

TMainFrm *MainFrm = nullptr;

namespace {

TDatFrm &dataModule()
{
    if (!DatFrm)
        throw std::runtime_error("the data module does not exist");
    return *DatFrm;
}

// The picture of each button, by its number in the shared list.
const std::pair<const char *, int> ButtonGlyphs[] = {
    {"BitBtn1", 1},       {"BitBtn2", 11},       {"BitBtn3", 28},       {"BitBtn4", 37},      {"BitBtn5", 40},
    {"BitBtn6", 32},      {"BitBtn7", 35},       {"BitBtn8", 24},       {"BitBtn10", 24},     {"BitBtn11", 23},
    {"BitBtn12", 36},     {"BitBtn14", 8},       {"BitBtn16", 21},      {"BitBtn18", 30},     {"BitBtn20", 1},
    {"BitBtn21", 11},     {"BitBtn22", 22},      {"BitBtn23", 24},      {"BitBtn24", 1},      {"BitBtn25", 11},
    {"BitBtn26", 2},      {"BitBtn27", 1},       {"BitBtn28", 11},      {"BitBtn29", 30},     {"BitBtn30", 25},
    {"BitBtn31", 24},     {"BitBtn32", 20},      {"BitBtn33", 33},      {"BitBtn35", 21},     {"BitBtn36", 28},
    {"BitBtn37", 7},      {"BitBtn38", 36},      {"BitBtn39", 28},      {"BitBtn40", 40},     {"BitBtn41", 27},
    {"SpeedButton1", 22}, {"SpeedButton2", 37},  {"SpeedButton4", 27},  {"SpeedButton5", 24}, {"SpeedButton6", 14},
    {"SpeedButton7", 31}, {"SpeedButton8", 27},  {"SpeedButton9", 7},   {"SpeedButton10", 24},
    {"SpeedButton11", 7}, {"SpeedButton12", 30},
};

// The expense page's command buttons show picture and caption from the left.
const char *const ExpenseButtons[] = {"BitBtn10", "BitBtn11", "BitBtn12",    "BitBtn16",
                                      "BitBtn17", "BitBtn30", "BitBtn41", "SpeedButton1"};

struct MenuEntry
{
    const char *name;
    const char *caption;
};

struct PopupDef
{
    const char *menu;
    std::vector<MenuEntry> items;
};

// The popup menus and their items; a command of a later subsystem enables its item.
const std::vector<PopupDef> &popupDefs()
{
    static const std::vector<PopupDef> defs = {
        {"PMenu",
         {{"MenuItem1", "ตั้งค่าหน่วยงาน"},
          {"MenuItem2", "รายชื่อทะเบียนข้อมูล"},
          {"MenuItem3", "รายการบัญชีรับ/จ่าย"},
          {"-", ""},
          {"MenuItem10", "สำรอง/เรียกข้อมูลปัจจุบัน"},
          {"MenuItem6", "กำหนดรหัสผ่าน"},
          {"MenuItem41", "ตรวจสอบเลขประชาชน"},
          {"-", ""},
          {"MenuItem64", "อัพเดรทโปรแกรม"},
          {"MenuItem72", "ดาวน์โหลด \"Payroll.dat\""},
          {"MenuItem130", "ดาวน์โหลดไฟล์ประกอบ สลจ.6"}}},
        {"PPop",
         {{"MenuItem23", "สลิ๊ปเงินเดือน"},
          {"MenuItem24", "หนังสือรับรองเงินเดือน"},
          {"MenuItem71", "หนังสือนำส่งแบบ 5110"},
          {"MenuItem70", "หนังสือตัดโอนอัตรา แบบ 5110"},
          {"-", ""},
          {"MenuItem63", "เปิดรายการรับ/จ่ายย้อนหลัง"},
          {"MenuItem65", "สำรองรายการรับ/จ่ายย้อนหลัง"}}},
        {"YPop",
         {{"MenuItem26", "นำเข้าข้อมูลโดยตรง"},
          {"MenuItem27", "รวมรายจ่ายก่อนการนำเข้า"},
          {"MenuItem128", "นำเข้าข้อมูลกรณีบำนาญระบบใหม่"},
          {"MenuItem139", "จัดการคอลัมน์รายรับ/รายจ่ายในเอ็กเซล"},
          {"MenuItem67", "เพิ่มข้อมูลใหม่จาก Excel"},
          {"MenuItem74", "จัดการภาษีที่มาจากกรมบัญชีกลาง"}}},
        {"IPop",
         {{"MenuItem12", "เพิ่มเลขสัญญาใหม่"},
          {"MenuItem13", "แก้ไขเลขสัญญาที่เลือก"},
          {"MenuItem14", "ลบเลขสัญญาที่เลือก"}}},
        {"DPop", {{"MenuItem37", "เพิ่มคนที่เลือกลงในบัตรเงินเดือน"}, {"MenuItem38", "เพิ่มทุกคนโดยกำหนดเงื่อนไข"}}},
        {"CPop", {{"MenuItem15", "ลบรายการหน้าบัตรที่เลือก"}, {"MenuItem16", "ลบรายการหลังบัตรที่เลือก"}}},
        {"SPop",
         {{"MenuItem19", "บันทึกข้อมูลลงบัตรเงินเดือน"},
          {"MenuItem43", "ส่งอัตราใหม่เข้าเงินเดือนปัจจุบัน"},
          {"-", ""},
          {"MenuItem21", "ส่งข้อมูลเข้าบัญชีรับ - จ่าย"}}},
        {"APop", {{"MenuItem17", "ลบ"}, {"MenuItem18", "ลบทั้งหมดทุกรายการ"}}},
        {"P4111",
         {{"MenuItem50", "ทั้งหมดทุกรายการ"},
          {"MenuItem51", "เฉพาะข้าราชการ"},
          {"MenuItem52", "เฉพาะพนักงานราชการ"},
          {"MenuItem53", "เฉพาะลูกจ้างประจำ"},
          {"MenuItem54", "เฉพาะลูกจ้างชั่วคราว"}}},
        {"OPop",
         {{"MenuItem55", "เพิ่มระเบียนสหกรณ์"},
          {"MenuItem56", "ลบระเบียนที่เลือก"},
          {"MenuItem58", "อ่านข้อมูลจาก Excel"},
          {"MenuItem60", "สร้างไฟล์ส่งกรมบัญชีกลาง"}}},
        {"TaxPop", {{"MenuItem137", "สร้างไฟล์หนังสือรับรองภาษี"}, {"MenuItem138", "พิมพ์หนังสือรับรองภาษีจ้างเหมา"}}},
        {"XPop",
         {{"MenuItem39", "เพิ่มรายการ"},
          {"MenuItem40", "เพิ่มทุกคนโดยกำหนดเงื่อนไข"},
          {"MenuItem8", "เพิ่มรายการตกเบิกจาก MS Excel"}}},
        {"TPop",
         {{"MenuItem32", "กำหนดผู้นี้ให้เบิกจ่ายตามปกติ"},
          {"MenuItem33", "กำหนดให้ผู้นี้งดเบิกจ่าย"},
          {"-", ""},
          {"MenuItem35", "กำหนดสถานะเบิกจ่ายให้กับทุกคน"}}},
        {"RPop", {{"MenuItem42", "เพิ่มใหม่"}, {"MenuItem45", "ลบ"}}},
        {"PUPop",
         {{"MenuItem140", "สร้างรหัสให้กับผู้นี้คนเดียว"},
          {"MenuItem141", "สร้างรหัสให้กับทุกคน"},
          {"MenuItem144", "ยกเลิกรหัสให้กับทุกคน"},
          {"-", ""},
          {"MenuItem143", "พิมพ์บัญชีรหัสผ่านทั้งหมด"}}},
        {"MPop", {{"MenuItem68", "ลบ"}, {"MenuItem69", "ลบหมดทุกคนในหน่วยย่อยนี้"}}},
        {"ChPop",
         {{"MenuItem78", "ตรวจสอบเพื่อปรับลดรายจ่ายตามที่กำหนด"},
          {"MenuItem79", "ตรวจสอบเงินโอนติดลบและศูนย์อย่างเดียว"},
          {"-", ""},
          {"MenuItem82", "ยกเลิกปรับลดของ"},
          {"MenuItem81", "ยกเลิกการปรับลดรายจ่ายทั้งหมด"}}},
        {"ZPop", {{"MenuItem4", "ทำเครื่องหมายไม่คำนวณให้กับทุกคน"}, {"MenuItem135", "ยกเลิกเครื่องหมายไม่คำนวณให้ทุกคน"}}},
    };
    return defs;
}

// Buttons that open a popup menu at the mouse and do nothing else.
const std::pair<const char *, const char *> PopupOpeners[] = {
    {"BitBtn7", "PMenu"},  {"BitBtn10", "PPop"},  {"BitBtn16", "YPop"}, {"BitBtn17", "IPop"},
    {"BitBtn24", "DPop"},  {"BitBtn25", "CPop"},  {"BitBtn29", "SPop"}, {"BitBtn31", "P4111"},
    {"BitBtn41", "OPop"},  {"SpeedButton12", "TaxPop"},
    {"SpeedButton4", "ChPop"}, {"SpeedButton5", "DisPop"}, {"SpeedButton11", "ZPop"},
};

QString withSeparator(const QString &folder)
{
    QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// True when the menu offers something to choose: an enabled item of its own or
// of one of its sub-menus.
bool hasEnabledItem(const QMenu *menu)
{
    if (!menu)
        return false;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isEnabled())
            continue;
        if (!a->menu() || hasEnabledItem(a->menu()))
            return true;
    }
    return false;
}

bool isCommandControlName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^(BitBtn|SpeedButton)\\d+$"));
    return pattern.match(name).hasMatch();
}

} // namespace

TMainFrm::TMainFrm(const QString &appDir, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TMainFrm)
{
    MainFrm = this;
    SetProgramTitle(ApplicationTitleAtStart());
    ui->setupUi(this);
    setObjectName(QStringLiteral("MainFrm"));
    // The data boxes hold what their fields' columns hold; the boxes of the
    // pages' tools say it here.
    DeclareYearBox(ui->EBud, false, QStringLiteral("ปีงบประมาณ"));
    {
        // A percent of the income or the least amount left to transfer, as the
        // choice beside it says; the floor a blank box leaves at none.
        AmountRule threshold;
        threshold.kind = AmountKind::Percent;
        DeclareAmountBox(ui->Edit1, threshold, ui->RadioButton1->text());
        AmountRule floor;
        floor.blankAllowed = true;
        DeclareAmountBox(ui->Edit8, floor);
    }
    DeclareCountBox(ui->Edit2, SheetRowRule(), QStringLiteral("ตั้งแต่บรรทัด"));
    DeclareCountBox(ui->Edit3, SheetRowRule(), QStringLiteral("ถึงบรรทัด"));
    DeclareTextBoxes({ui->Edit4, ui->Edit5, ui->Edit6, ui->Edit7});
    {
        // The person's numbers an agency reads: written as the Arabic digits
        // read, a citizen or tax number without the dashes typed between them,
        // an account as the bank writes it.
        DeclareCodeBox(ui->DBEdit12, CitizenIdRule());
        DeclareCodeBox(ui->DBEdit13, PersonTaxIdRule());
        DeclareCodeBox(ui->DBEdit25, PostcodeRule());
        DeclareCodeBox(ui->DBEdit28, BankAccountRule());
        // The bank by its clearing code, chosen from the list or typed ("๐๐๖"
        // chooses "006 - KTB - …"); the transfer files read its first three
        // characters.
        DeclareCodeBox(ui->DBComboBox5, BankCodeRule());
        // The back-pay panel's citizen ID shows the card's form whole, as the
        // person's own box does.
        ui->DBEdit231->setMinimumWidth(ui->DBEdit231->fontMetrics().horizontalAdvance(QStringLiteral("3-1005-00123-45-6"))
                                       + 16);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    m_appDir = withSeparator(appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir);
    FormCreate();
}

TMainFrm::~TMainFrm()
{
    if (DatFrm && DatFrm->MainWindow() == this)
        DatFrm->SetMainWindow(nullptr);
    // The controls let go of the data module's sources before they go.
    for (auto *e : findChildren<TDBEdit *>())
        e->SetDataSource(nullptr);
    delete ui;
    if (MainFrm == this)
        MainFrm = nullptr;
}

// ---------------------------------------------------------------- creation

void TMainFrm::FormCreate()
{
    SetProgramTitle(ApplicationTitle());
    m_firstActivation = true;

    for (const auto &[name, glyph] : ButtonGlyphs)
        if (QWidget *w = control(QLatin1String(name)))
            SetGlyph(glyph, w);
    for (const char *name : ExpenseButtons)
        if (QWidget *w = control(QLatin1String(name)))
            w->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
    ui->BitBtn35->hide();
    ui->BitBtn36->hide();

    ui->Page1->setCurrentIndex(0);
    ui->Page2->setCurrentIndex(0);
    ui->Page3->setCurrentIndex(0);
    // An office laptop's screen: the pages scroll before the commands of the
    // bottom bar leave the screen.
    FitHeadingPanels(this);
    MakePagesScrollable(ui->Page1);
    MakePagesScrollable(ui->Page2);

    CreateMenus();
    FillFixedLists();
    WireCommands();

    try {
        MakeBackupFolder(m_appDir);
    } catch (const std::exception &e) {
        ErrorBox(this, QString::fromUtf8(e.what()));
    }
}

void TMainFrm::CopyDatabaseToBackup()
{
    try {
        ::CopyDatabaseToBackup(m_appDir);
    } catch (const std::exception &e) {
        ErrorBox(this, QString::fromUtf8(e.what()));
    }
}

void TMainFrm::CreateMenus()
{
    for (const PopupDef &def : popupDefs()) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(def.menu));
        for (const MenuEntry &item : def.items) {
            if (QLatin1String(item.name) == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            QAction *a = menu->addAction(QString::fromUtf8(item.caption));
            a->setObjectName(QLatin1String(item.name));
        }
        m_menus.insert(menu->objectName(), menu);
    }
    // "สำรองข้อมูลภาษี" of the options menu: the yearly tax copies.
    QMenu *pmenu = m_menus.value(QStringLiteral("PMenu"));
    QMenu *tax = new QMenu(QStringLiteral("สำรองข้อมูลภาษี"), pmenu);
    tax->setObjectName(QStringLiteral("TaxBackupMenu"));
    const MenuEntry taxItems[] = {{"MenuItem29", "สำรองไว้ทำภาษีย้อนหลัง"},
                                  {"MenuItem30", "เปิดแฟ้มสำรองภาษี"},
                                  {"MenuItem31", "ยกเลิกกลับไปใช้ข้อมูลปกติ"}};
    for (const MenuEntry &item : taxItems)
        tax->addAction(QString::fromUtf8(item.caption))->setObjectName(QLatin1String(item.name));
    pmenu->insertMenu(action(QStringLiteral("MenuItem6")), tax);
    CreateReductionMenus();
    CreateConsolidatedMenus();
    CreateBackPayMenus();
}

void TMainFrm::FillFixedLists()
{
    ui->DBComboBox2->addItems(StaffTypeItems());
    ui->DBComboBox3->addItems(PensionTypeItems());
    ui->DBComboBox4->addItems(PromotionItems());
    ui->DBComboBox5->addItems(BankItems());
    // The staff type, the pension type and the promotion are one of their
    // items: reports and files select persons by the item's code.
    for (TDBComboBox *combo : {ui->DBComboBox2, ui->DBComboBox3, ui->DBComboBox4})
        combo->SetItemsOnly(true);
    for (auto *combo : {ui->LCombo, ui->DCombo, ui->SCombo})
        combo->setEditable(false);
}

void TMainFrm::WireCommands()
{
    // Every command button and menu item runs what SetCommand gave it.
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        const QString name = b->objectName();
        if (!isCommandControlName(name))
            continue;
        connect(b, &QAbstractButton::clicked, this, [this, name] { RunCommand(name); });
        b->setEnabled(false);
    }
    for (QMenu *menu : std::as_const(m_menus)) {
        for (QAction *a : menu->findChildren<QAction *>()) {
            const QString name = a->objectName();
            if (name.isEmpty())
                continue;
            connect(a, &QAction::triggered, this, [this, name] { RunCommand(name); });
            connect(a, &QAction::changed, this, &TMainFrm::UpdatePopupOpeners);
            a->setEnabled(false);
        }
    }

    for (const auto &[button, menu] : PopupOpeners) {
        const QString menuName = QLatin1String(menu);
        SetCommand(QLatin1String(button), [this, menuName] { popup(menuName); });
    }
    SetCommand(QStringLiteral("BitBtn6"), [this] { BitBtn6Click(); });
    // A click on "เลิกงาน" leaves the keyboard in the box typed into, so that a
    // refused amount there keeps the window open on it (FormClose).
    ui->BitBtn6->setFocusPolicy(Qt::TabFocus);
    SetCommand(QStringLiteral("BitBtn18"), [this] { BitBtn18Click(); });
    SetCommand(QStringLiteral("MenuItem6"), [this] { MenuItem6Click(); });
    SetCommand(QStringLiteral("MenuItem10"), [this] { MenuItem10Click(); });
    SetCommand(QStringLiteral("MenuItem64"), [this] { MenuItem64Click(); });
    SetCommand(QStringLiteral("MenuItem72"), [this] { MenuItem72Click(); });
    SetCommand(QStringLiteral("MenuItem130"), [this] { MenuItem130Click(); });

    connect(ui->Page1, &QTabWidget::currentChanged, this, [this] { Page1Change(); });
    connect(ui->DCombo, &QComboBox::activated, this, [this] { DComboChange(); });
    connect(ui->SCombo, &QComboBox::activated, this, [this] { SComboChange(); });
    connect(ui->LCombo, &QComboBox::activated, this, [this] { SComboChange(); });
    connect(ui->CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(ui->DBText11, &TDBText::doubleClicked, this, [this] { popup(QStringLiteral("TPop")); });
    ui->DBText11->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->DBText11, &QWidget::customContextMenuRequested, this, [this] { popup(QStringLiteral("TPop")); });
    connect(ui->DBGrid8, &TDBGrid::rightClicked, this, [this] { popup(QStringLiteral("RPop")); });
    connect(ui->DBGrid8, &TDBGrid::rowDoubleClicked, this, [this] { RunCommand(QStringLiteral("DBGrid8")); });
    connect(ui->DBGrid3, &TDBGrid::rowDoubleClicked, this, [this] { RunCommand(QStringLiteral("DBGrid3")); });
    connect(ui->DBGrid7, &TDBGrid::rowDoubleClicked, this, [this] { RunCommand(QStringLiteral("DBGrid7")); });
    connect(ui->DBGrid2, &TDBGrid::rowDoubleClicked, this, [this] { RunCommand(QStringLiteral("MenuItem14")); });
    // DBEdit1KeyPress: the edits, combo boxes and check boxes of the pages move on
    // with Enter; the reduction threshold box and the scope lists keep it, and the
    // date picker uses it itself.
    for (QWidget *w : ui->Page1->findChildren<QWidget *>()) {
        bool inPicker = false;
        for (QWidget *p = w; p && p != ui->Page1 && !inPicker; p = p->parentWidget())
            inPicker = qobject_cast<TDBPlioDateTimePicker *>(p) != nullptr;
        if (w == ui->Edit1 || inPicker)
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w))
            w->installEventFilter(this);
    }
    ui->Label15->installEventFilter(this);
    ui->Label15->setCursor(Qt::PointingHandCursor);
    ui->Label261->installEventFilter(this);
}

QAction *TMainFrm::action(const QString &name) const
{
    for (QMenu *menu : m_menus)
        if (QAction *a = menu->findChild<QAction *>(name))
            return a;
    return nullptr;
}

QWidget *TMainFrm::control(const QString &name) const
{
    return findChild<QWidget *>(name);
}

void TMainFrm::SetCommand(const QString &controlName, std::function<void()> command)
{
    const bool enabled = static_cast<bool>(command);
    // The print window comes with the print button's own steps around it.
    if (controlName == QLatin1String("PrnFrm"))
        SetCommand(QStringLiteral("BitBtn8"), enabled ? std::function<void()>([this] { BitBtn8Click(); }) : nullptr);
    if (enabled)
        m_commands.insert(controlName, std::move(command));
    else
        m_commands.remove(controlName);
    // A control of the live data stays off while a yearly tax copy is open.
    const bool usable = enabled && LiveEditingAllows(controlName);
    if (QAction *a = action(controlName))
        a->setEnabled(usable);
    else if (auto *b = findChild<QAbstractButton *>(controlName))
        b->setEnabled(usable);
    UpdatePopupOpeners();
}

void TMainFrm::UpdatePopupOpeners()
{
    // A button that would open a menu of nothing but disabled items is disabled
    // itself, until one of the items gets its command.
    for (const auto &[button, menu] : PopupOpeners)
        if (auto *b = findChild<QAbstractButton *>(QLatin1String(button)))
            b->setEnabled(HasCommand(QLatin1String(button)) && hasEnabledItem(m_menus.value(QLatin1String(menu))));
}

void TMainFrm::SetReportPrinter(ReportPrinter printer, ReportAvailable available)
{
    m_reportPrinter = std::move(printer);
    const auto on = [this, &available](int code) {
        return static_cast<bool>(m_reportPrinter) && (!available || available(code));
    };
    // The current person's slip, salary certificate, form 5110 letters and
    // salary card, and the list of web-slip log-ins.
    const std::pair<const char *, int> reports[] = {{"MenuItem23", 1}, {"MenuItem24", 2}, {"MenuItem71", 16},
                                                    {"MenuItem70", 3}, {"BitBtn23", 5},   {"MenuItem143", 32}};
    for (const auto &[name, code] : reports) {
        const int c = code;
        SetCommand(QLatin1String(name), on(c) ? std::function<void()>([this, c] { m_reportPrinter(c, 0); }) : nullptr);
    }
    for (int staffType = 0; staffType <= 4; ++staffType)
        SetCommand(QStringLiteral("MenuItem%1").arg(50 + staffType),
                   on(4) ? std::function<void()>([this, staffType] { MenuItem50Click(staffType); }) : nullptr);
}

bool TMainFrm::HasCommand(const QString &controlName) const
{
    return m_commands.contains(controlName);
}

bool TMainFrm::RunCommand(const QString &controlName)
{
    const auto it = m_commands.constFind(controlName);
    if (it == m_commands.constEnd())
        return false;
    // A copy: the command may replace itself.
    const std::function<void()> command = it.value();
    command();
    return true;
}

void TMainFrm::popup(const QString &menuName)
{
    QMenu *menu = m_menus.value(menuName);
    if (hasEnabledItem(menu))
        menu->popup(QCursor::pos());
}

// ---------------------------------------------------------------- data controls

void TMainFrm::BindDataControls(TDatFrm &dm)
{
    dm.SetMainWindow(this);
    db::DataSource *source = &dm.SalSrc;
    // The pay fields take no amount the month's pay row could not carry on,
    // nor a negative one, as the imports and the grids hold them.
    for (auto *e : findChildren<TDBEdit *>()) {
        e->SetDataSource(source);
        e->SetAmountLimit(paycolumns::IsPayRowAmount(e->DataField()) ? std::optional(PayRowAmountLimit()) : std::nullopt);
        e->SetRefuseNegative(paycolumns::RefusesNegative(e->DataField()));
    }
    for (auto *t : findChildren<TDBText *>())
        t->SetDataSource(source);
    for (auto *c : findChildren<TDBComboBox *>())
        c->SetDataSource(source);
    for (auto *c : findChildren<TDBCheckBox *>())
        c->SetDataSource(source);
    for (auto *p : findChildren<TDBPlioDateTimePicker *>())
        p->SetDataSource(source);
    // The back-pay tab's detail panel edits the current entry, not the person.
    for (auto *e : ui->Panel30->findChildren<TDBEdit *>())
        e->SetDataSource(&dm.BacSrc);
    for (auto *t : ui->Panel30->findChildren<TDBText *>())
        t->SetDataSource(&dm.BacSrc);
    for (auto *p : ui->Panel30->findChildren<TDBPlioDateTimePicker *>())
        p->SetDataSource(&dm.BacSrc);
    SetUpGrids(dm);
}

void TMainFrm::SetUpGrids(TDatFrm &dm)
{
    using C = DatasetTableModel::Column;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    ui->DBGrid1->SetDataSource(&dm.SalSrc);
    ui->DBGrid1->SetColumns({C{QStringLiteral("ITEMNUM"), QStringLiteral("ที่"), centre, 44},
                             C{QStringLiteral("FullName"), QStringLiteral("ชื่อ - นามสกุล"), left, 200}});

    ui->DBGrid2->SetDataSource(&dm.InsSrc);
    ui->DBGrid2->SetColumns({C{QStringLiteral("PayName"), QStringLiteral("รายการจ่าย"), left, 160},
                             C{QStringLiteral("INSURENO"), QStringLiteral("เลขที่สัญญา"), left, 120}});
    ui->DBGrid7->SetDataSource(&dm.CopSrc);
    ui->DBGrid7->SetColumns({C{QStringLiteral("PAYNAME"), QStringLiteral("รายการ"), left, 160},
                             C{QStringLiteral("BALANCE"), QStringLiteral("ยอดเงิน"), right, 100}});
    ui->DBGrid8->SetDataSource(&dm.RmkSrc);
    ui->DBGrid8->SetColumns({C{QStringLiteral("XNAME"), QStringLiteral("วันที่"), left, 80},
                             C{QStringLiteral("COMMENT"), QStringLiteral("บันทึก"), left, 200}});
    ui->DBGrid6->SetDataSource(&dm.SumSrc);
    ui->DBGrid6->SetColumns({C{QStringLiteral("PID"), QStringLiteral("เลขประชาชน"), centre, 110},
                             C{QStringLiteral("NAME"), QStringLiteral("ชื่อ - นามสกุล"), left, 180},
                             C{QStringLiteral("BID"), QStringLiteral("เลขบัญชี"), centre, 110},
                             C{QStringLiteral("PRICE"), QStringLiteral("ส่งหัก"), right, 90},
                             C{QStringLiteral("TOTAL"), QStringLiteral("ปรับลด"), right, 90},
                             C{QStringLiteral("BALANCE"), QStringLiteral("หักได้"), right, 90}});

    ui->DBGrid3->SetDataSource(&dm.C1cSrc);
    ui->DBGrid3->SetColumns({C{QStringLiteral("ORDSTR"), QStringLiteral("คำสั่ง"), left, 90},
                             C{QStringLiteral("ORDNAME"), QStringLiteral("วดป."), centre, 70},
                             C{QStringLiteral("POSIT"), QStringLiteral("ตำแหน่ง"), left, 160},
                             C{QStringLiteral("PATH1"), QStringLiteral("ระดับ"), centre, 50},
                             C{QStringLiteral("RATE1"), QStringLiteral("อัตรา"), right, 70},
                             C{QStringLiteral("ADDIT1"), QStringLiteral("เงินเพิ่ม 1"), right, 70},
                             C{QStringLiteral("ADDIT2"), QStringLiteral("เงินเพิ่ม 2"), right, 70},
                             C{QStringLiteral("ADDIT3"), QStringLiteral("เงินเพิ่ม 3"), right, 70},
                             C{QStringLiteral("ADDIT4"), QStringLiteral("เงินเพิ่ม 4"), right, 70},
                             C{QStringLiteral("Total"), QStringLiteral("รับสุทธิ"), right, 80},
                             C{QStringLiteral("COMMENT"), QStringLiteral("หมายเหตุ"), left, 120}});

    std::vector<C> back{C{QStringLiteral("CYEAR"), QStringLiteral("ปีงบ"), centre, 50},
                        C{QStringLiteral("CARDTYPE"), QStringLiteral("ประเภท"), centre, 50}};
    for (int m = 1; m <= 12; ++m)
        back.push_back(C{QStringLiteral("RATE%1").arg(m), ThaiMonthName(m, true), right, 70});
    back.push_back(C{QStringLiteral("COMMENT"), QStringLiteral("หมายเหตุ"), left, 120});
    ui->DBGrid4->SetDataSource(&dm.C2cSrc);
    ui->DBGrid4->SetColumns(back);

    SetUpBackPayGrid(dm);
}

bool TMainFrm::UpdateFocusedControl()
{
    auto *edit = qobject_cast<TDBEdit *>(QApplication::focusWidget());
    if (!edit || edit->window() != this)
        return true;
    return edit->UpdateRecord();
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Label15 && (event->type() == QEvent::MouseButtonRelease
                                   || event->type() == QEvent::MouseButtonDblClick)) {
        popup(QStringLiteral("PUPop"));
        return true;
    }
    if (watched == ui->Label261 && event->type() == QEvent::MouseButtonDblClick) {
        RunCommand(QStringLiteral("BitBtn22"));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // DBEdit1KeyPress: Enter takes the user to the next box.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- first activation

void TMainFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstActivation && !m_activationQueued) {
        m_activationQueued = true;
        // Once the window is on screen, as an activation handler runs.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void TMainFrm::FormActivate()
{
    if (!m_firstActivation)
        return;
    TDatFrm &dm = dataModule();
    TConfig &config = dm.Config();
    const bool connected = dm.ZConnect.isConnected();
    setWindowTitle(MainWindowCaption(connected ? MakerContactText(config) : QString()));
    m_firstActivation = false;

    ui->Panel1->hide();
    ui->Panel2->hide();
    ui->Page1->hide();
    BindDataControls(dm);

    if (!connected && dm.DatabaseFile().FailureCauseTold()) {
        // The start has told why the database could not be opened and what to do
        // about it; with no password to check, the log-in would only add advice of
        // its own, which for a file that is sound but cannot be written (or is
        // held, or of another engine) lays an older backup over it.
        m_loggedIn = false;
    } else {
        TLogFrm logFrm(config, this);
        m_loggedIn = logFrm.Execute(CfgPassword);
    }
    try {
        CreateDesktopShortcut(m_appDir, QStringLiteral("paymora"), QStringLiteral("Paymora"));
    } catch (const std::exception &) {
        // A launcher that cannot be written is no reason to keep the office out.
    }
    if (!m_loggedIn) {
        QCoreApplication::quit();
        return;
    }

    // Fails when the database could not be opened; the panels then stay hidden.
    const std::int64_t persons =
        db::valueToInteger(dm.ZConnect.scalar(QStringLiteral("select count(*) from TB_SALARY")));

    // Sites a restored database names are taken only once the officer agrees.
    ConfirmUpdateSites(this);
    QueryAnnouncedVersion();
    const QString emblem = m_appDir + QStringLiteral("krut.jpg");
    // Without a download site there is nothing to fetch the emblem from.
    if (!QFileInfo::exists(emblem) && !CfgDownloadSite.isEmpty())
        DownloadFile(QStringLiteral("krut.jpg"), emblem, 0, this);
    dm.LoadSettings();

    ui->Panel1->show();
    ui->Panel2->show();
    ui->Page1->show();

    LoadPositionAndPlanLists();
    LoadDistrictCombo();
    ApplyItemCaptions();
    ItemCaptionsChanged();
    ApplySalaryCardCaptions();

    // Every setting the start reads is read by now, the working tax month
    // included: one box tells those whose stored text is no number and were
    // read as their defaults, before anything is done with them.
    const int taxMonth = config.ReadInteger(QStringLiteral("System"), QStringLiteral("Tax Month"), 0);
    const QString unread = UnreadSettingsNotice(config.TakeUntoldSettings());
    if (!unread.isEmpty())
        ErrorBox(this, unread);

    RunTaxMonthStep(static_cast<int>(persons), taxMonth);
    RunTaxReserveCarryOver();

    FillMonthCombo(ui->MCombo, dm.PayMonth);
    const TDateTime today = Today();
    if (YearlyCopyOffered(today, m_appDir) && HasCommand(QStringLiteral("MenuItem29"))
        && ConfirmBox(this, QStringLiteral("ขณะนี้อยู่ในเดือนธันวาคมแล้ว และยังไม่มีการสำรองข้อมูลไว้ทำภาษีย้อนหลัง "
                                           "ควรสำรองข้อมูลปัจจุบันขณะนี้ไว้ทำภาษี เพื่อให้ง่ายต่อการจัดการข้อมูล โดย "
                                           "คลิกปุ่มตัวเลือก->สำรองข้อมูลภาษี->สำรองไว้ทำภาษีย้อนหลัง\n"
                                           "ต้องการดำเนินการเดี๋ยวนี้หรือไม่ ?")))
        RunCommand(QStringLiteral("MenuItem29"));
    CheckThaiLocale(this);
    ui->EBud->setText(QString::number(BudgetYear(today)));
    if (UpdateOffered(AnnouncedVersion)
        && ConfirmBox(this, UpdateOfferText(AnnouncedVersion, MakerWebAddress(config))))
        MenuItem64Click();

    ui->CheckBox2->setChecked(CfgUseUsername);
    CheckBox2Click();
}

void TMainFrm::RunTaxMonthStep(int persons, int taxMonth)
{
    TDatFrm &dm = dataModule();
    TConfig &config = dm.Config();
    const TaxMonthStep step = DecideTaxMonthStep(taxMonth, dm.PayMonth, persons);
    // The update itself is the monthly tax page's command; without it there is
    // nothing to offer.
    if (step.askUpdate && HasCommand(QStringLiteral("BitBtn14"))
        && ConfirmBox(this, QStringLiteral("โปรแกรมเปลี่ยนเดือนการทำงาน ต้องการปรับปรุงรายการสำรองภาษีรายเดือนหรือไม่ ?")))
        RunCommand(QStringLiteral("BitBtn14"));
    if (step.recordPayMonth)
        config.WriteInteger(QStringLiteral("System"), QStringLiteral("Tax Month"), dm.PayMonth);
}

void TMainFrm::RunTaxReserveCarryOver()
{
    TDatFrm &dm = dataModule();
    if (!TaxReserveCarryOverDue(CfgTaxReserv, dm.PayMonth))
        return;
    InfoBox(this, TaxReserveCarryOverMessage());
    try {
        CarryOverTaxReserve(dm.ZConnect, dm.Config(), dm.PayMonth);
    } catch (const ConvertError &e) {
        // Nothing was carried over: the reserve waits for the next start.
        ErrorBox(this, e.message());
        return;
    }
    dm.RefreshSalTbl();
}

void TMainFrm::ApplySalaryCardCaptions()
{
    const QStringList captions = SalaryCardAdditionCaptions();
    std::vector<DatasetTableModel::Column> columns = ui->DBGrid3->Model()->columns();
    for (auto &c : columns)
        for (int k = 1; k <= 4; ++k)
            if (c.field == QStringLiteral("ADDIT%1").arg(k))
                c.title = captions.value(k - 1);
    ui->DBGrid3->SetColumns(columns);
}

// ---------------------------------------------------------------- scope and person list

void TMainFrm::LoadDistrictCombo()
{
    TDatFrm &dm = dataModule();
    const QStringList items = DistrictItems(dm.ZConnect);
    ui->DCombo->clear();
    if (!items.isEmpty()) {
        ui->DCombo->addItems(items);
        ui->DCombo->setCurrentIndex(1);
    }
    DComboChange();
}

void TMainFrm::FillSubUnits()
{
    TDatFrm &dm = dataModule();
    const db::Rows rows = dm.ZConnect.fetchAll(
        QStringLiteral("select SCODE, NAME from TB_SCHOOL where DCODE = ? order by SCODE asc"), {ScopeDCode});
    ui->SCombo->clear();
    for (const auto &row : rows)
        ui->SCombo->addItem(db::valueToString(row.at(0)) + QStringLiteral("..") + db::valueToString(row.at(1)));
    if (!rows.empty())
        ui->SCombo->setCurrentIndex(0);
}

void TMainFrm::ShowScopeOfList()
{
    const auto select = [](QComboBox *combo, const QString &code) {
        for (int i = 0; i < combo->count(); ++i)
            if (ItemCode(combo->itemText(i)) == code) {
                combo->setCurrentIndex(i);
                return;
            }
    };
    select(ui->DCombo, ScopeDCode);
    select(ui->SCombo, ScopeSCode);
    select(ui->LCombo, ScopeLCode);
}

void TMainFrm::DComboChange()
{
    TDatFrm &dm = dataModule();
    // A person whose typing a box refuses stays, and so does the scope.
    if (!PostShowingFault(dm.SalTbl)) {
        ShowScopeOfList();
        return;
    }
    ScopeDCode = ItemCode(ui->DCombo->currentText());
    const bool allUnits = ScopeDCode == AllUnitsCode();
    if (!allUnits)
        FillSubUnits();
    SComboChange();
    ui->SCombo->setEnabled(!allUnits);
}

void TMainFrm::SComboChange()
{
    TDatFrm &dm = dataModule();
    if (!PostShowingFault(dm.SalTbl)) {
        ShowScopeOfList();
        return;
    }
    ScopeSCode = ItemCode(ui->SCombo->currentText());
    ScopeLCode = ItemCode(ui->LCombo->currentText());
    const ScopeStatement statement = PersonListStatement(ScopeDCode, ScopeSCode, ScopeLCode);
    dm.SalTbl.close();
    dm.SalTbl.setSql(statement.sql);
    dm.SalTbl.setParams(statement.params);
    dm.SalTbl.open();
}

void TMainFrm::LoadPositionAndPlanLists()
{
    TDatFrm &dm = dataModule();
    FillComboFromSql(dm.ZConnect, QStringLiteral("select PCODE, NAME from TB_POSITION order by PCODE asc"),
                     ui->DBComboBox1, {QStringLiteral("PCODE"), QStringLiteral("NAME")});
    ui->DBComboBox1->Refresh();
    FillComboFromSql(dm.ZConnect, QStringLiteral("select LCODE, NAME from TB_PLAN order by LCODE asc"), ui->LCombo,
                     {QStringLiteral("LCODE"), QStringLiteral("NAME")});
}

void TMainFrm::ReloadPersonList(std::int64_t id)
{
    TDatFrm &dm = dataModule();
    db::Dataset &sal = dm.SalTbl;
    if (id == -1 && sal.isOpen() && !sal.isEmpty())
        id = sal.field(QStringLiteral("ID")).asInteger();
    SComboChange();
    if (!sal.locate(QStringLiteral("ID"), id))
        sal.first();
    if (sal.controlsDisabled())
        sal.enableControls();
}

void TMainFrm::Page1Change()
{
    if (m_firstActivation)
        return;
    // A refused box keeps its page in front (ShowSaveFault).
    TDatFrm &dm = dataModule();
    if (!PostShowingFault(dm.SalTbl))
        return;
    const int page = ui->Page1->currentIndex();
    if (page == 1 || page == 3 || page == 4)
        dm.SalSrcDataChange(QString());
    for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}) {
        const QString n = QLatin1String(name);
        control(n)->setEnabled(page != 4 && HasCommand(n));
    }
}

// ---------------------------------------------------------------- captions

void TMainFrm::ApplyItemCaptions()
{
    const auto setLabel = [this](int number, const QString &text) {
        if (auto *l = findChild<QLabel *>(QStringLiteral("Label%1").arg(number)))
            l->setText(text);
    };
    for (int n = 1; n <= 10; ++n)
        setLabel(38 + n, IncomeColumns[n].Caption);
    setLabel(119, IncomeColumns[11].Caption);
    for (int n = 1; n <= 34; ++n)
        setLabel(50 + n, ExpenseCaptions[n]);
    for (int n = 6; n <= 34; ++n)
        setLabel(205 + n, ExpenseCaptions[n]);
    setLabel(89, ExpenseCaptions[2]);
    for (int n = 6; n <= 34; ++n)
        if (QAction *a = findChild<QAction *>(QStringLiteral("MenuItem%1").arg(93 + n)))
            a->setText(ExpenseCaptions[n]);
    ui->BitBtn37->setText(QStringLiteral("คำนวณ") + ExpenseCaptions[2] + QStringLiteral("ใหม่"));
    ui->Label243->setText(PlainMoneyText(CfgDiscountRate) + QStringLiteral("% ของรายรับ"));
    if (CfgDiscountCheck == 1)
        ui->RadioButton1->setChecked(true);
    else if (CfgDiscountCheck == 2)
        ui->RadioButton2->setChecked(true);
    RunCommand(QStringLiteral("RadioButton1Click"));
}

void TMainFrm::ItemCaptionsChanged()
{
    ApplyItemCaptions();
    FillReductionOrderList();
}

// ---------------------------------------------------------------- commands

void TMainFrm::BitBtn6Click()
{
    close();
}

void TMainFrm::BitBtn8Click()
{
    TDatFrm &dm = dataModule();
    if (!PostShowingFault(dm.SalTbl))
        return;
    RunCommand(QStringLiteral("PrnFrm"));
    // The print window walks and filters the person list; the scope is read again.
    while (dm.SalTbl.controlsDisabled())
        dm.SalTbl.enableControls();
    DComboChange();
}

void TMainFrm::BitBtn18Click()
{
    TDatFrm &dm = dataModule();
    UpdateFocusedControl();
    db::Dataset &ds = ui->Page1->currentIndex() == 4 ? dm.BacTbl : dm.SalTbl;
    if (!PostShowingFault(ds))
        return;
    if (ds.isOpen()) {
        const std::int64_t id = ds.isEmpty() ? -1 : ds.field(QStringLiteral("ID")).asInteger();
        ds.refresh();
        if (id != -1)
            ds.locate(QStringLiteral("ID"), id);
    }
    InfoBox(this, QStringLiteral("บันทึกข้อมูลเสร็จแล้ว"));
}

void TMainFrm::MenuItem6Click()
{
    TPasFrm pasFrm(dataModule().Config(), CfgPassword, this);
    pasFrm.exec();
}

void TMainFrm::MenuItem10Click()
{
    TDatFrm &dm = dataModule();
    DatabaseFileBackupHost host(
        dm.DatabaseFile(), [&dm] { return dm.TaxYearCopyOpen; },
        [this] {
            LoadPositionAndPlanLists();
            LoadDistrictCombo();
            ApplyItemCaptions();
        });
    TBacFrm bacFrm(host, this);
    bacFrm.exec();
}

void TMainFrm::MenuItem64Click()
{
    TUpdFrm updFrm(this);
    updFrm.Execute(QStringLiteral("Pyx32B.mz"), m_appDir, AnnouncedVersion);
}

void TMainFrm::MenuItem72Click()
{
    const QString name = QStringLiteral("Payroll.dat");
    const QString path = m_appDir + name;
    if (QFileInfo::exists(path)) {
        if (!ConfirmBox(this, QStringLiteral("ตรวจพบมีไฟล์ \"Payroll.dat\" อยูู่แล้วต้องการดาวน์โหลดใหม่ใช่หรือไม่ ?")))
            return;
        if (!QFile::remove(path)) {
            ErrorBox(this, QStringLiteral("ไม่สามารถดาวน์โหลด \"Payroll.dat\" ได้ในขณะนี้ ควรปิดแล้วเปิดเครื่องใหม่ก่อน"));
            return;
        }
    }
    if (DownloadFile(name, path, 0, this))
        InfoBox(this, QStringLiteral("ปรับปรุงไฟล์ \"Payroll.dat\" เสร็จเรียบร้อยแล้ว"));
}

void TMainFrm::MenuItem130Click()
{
    // The list of paying units changes from year to year, so a newer one replaces
    // the file, but only once it has arrived whole.
    if (DownloadFile(QStringLiteral("slj6.dat"), m_appDir + QStringLiteral("slj6.dat"), 0, this,
                     ExistingFile::ReplaceWhenComplete))
        InfoBox(this, QStringLiteral("ปรับปรุงไฟล์ \"slj6.dat\" เสร็จเรียบร้อยแล้ว"));
}

void TMainFrm::MenuItem50Click(int staffType)
{
    db::Dataset &backPay = dataModule().BacTbl;
    if (!backPay.isOpen() || backPay.isEmpty()) {
        ErrorBox(this, QStringLiteral("ยังไม่มีรายการตกเบิก"));
        return;
    }
    if (m_reportPrinter)
        m_reportPrinter(4, staffType);
}

void TMainFrm::CheckBox2Click()
{
    const bool on = ui->CheckBox2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->LabelUsername, ui->LabelPassword, ui->DBEdit2, ui->DBEdit3})
        w->setEnabled(on);
    CfgUseUsername = on;
    dataModule().Config().WriteBool(QStringLiteral("System"), QStringLiteral("UseUsername"), on);
}

// ---------------------------------------------------------------- closing

void TMainFrm::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

QWidget *TMainFrm::RefusedBox() const
{
    for (QWidget *box : findChildren<QWidget *>())
        if (auto *refusable = dynamic_cast<RefusableBox *>(box); refusable && !refusable->PendingRefusal().isEmpty())
            return box;
    return nullptr;
}

bool TMainFrm::FormClose()
{
    if (!DatFrm || !DatFrm->SalTbl.isOpen())
        return true;
    db::Dataset &sal = DatFrm->SalTbl;
    db::Dataset &backPay = DatFrm->BacTbl;
    // A box whose text is refused keeps the window open on it, with what was
    // typed, for the officer to correct: closing would drop the typing.
    if (QWidget *box = RefusedBox()) {
        ShowPageOf(box);
        ErrorBox(this, RefusedBoxGuard::WithEscapeHint(dynamic_cast<RefusableBox *>(box)->PendingRefusal()));
        box->setFocus();
        return false;
    }
    UpdateFocusedControl();
    // The person's pages and the back-pay panel both edit a row of their own;
    // closing would lose either.
    const bool personEdited = sal.isEditing();
    const bool backPayEdited = backPay.isOpen() && backPay.isEditing();
    if (!personEdited && !backPayEdited)
        return true;
    switch (SaveOrStayBox(this, QStringLiteral("มีการแก้ไขข้อมูลยังไม่ได้บันทึก ต้องการบันทึกก่อนหรือไม่ ?"))) {
    case SaveAnswer::Stay:
        return false;
    case SaveAnswer::Discard:
        if (personEdited)
            sal.cancel();
        if (backPayEdited)
            backPay.cancel();
        return true;
    case SaveAnswer::Save:
        break;
    }
    // A refused edit stays on screen rather than being lost with the window.
    return PostShowingFault(sal) && PostShowingFault(backPay);
}

bool TMainFrm::PostShowingFault(db::Dataset &dataset)
{
    try {
        dataModule().PostIfEditing(dataset);
    } catch (const std::exception &e) {
        // The row stays in edit with what was typed, for the user to correct.
        SaveFault fault = DescribeSaveFault(this, e);
        if (fault.text.isEmpty())
            fault.text = PaymoraApplication::errorText(e);
        ShowSaveFault(this, fault);
        return false;
    }
    return true;
}

void TMainFrm::SettleEditWithoutQuestion()
{
    if (!DatFrm || !DatFrm->SalTbl.isOpen())
        return;
    // Nobody is there to correct a refused box: its typing goes, and the
    // field keeps what it held, while the boxes typed right are stored.
    for (QWidget *box : findChildren<QWidget *>())
        if (auto *refusable = dynamic_cast<RefusableBox *>(box); refusable && !refusable->PendingRefusal().isEmpty())
            refusable->GiveBackStored();
    UpdateFocusedControl();
    for (db::Dataset *row : {&DatFrm->SalTbl, &DatFrm->BacTbl}) {
        try {
            if (row->isOpen() && row->isEditing())
                row->post();
        } catch (const std::exception &) {
            // A row the engine refuses is dropped, never half kept.
            row->cancel();
        }
    }
}

// ---------------------------------------------------------------- DatFrmMainWindow

void TMainFrm::SetNoReductionCheck(bool checked)
{
    const QSignalBlocker block(ui->CheckBox1);
    ui->CheckBox1->setChecked(checked);
}

void TMainFrm::SetReductionTextRed(bool red)
{
    const QString style = red ? QStringLiteral("color: red;") : QStringLiteral("color: green;");
    ui->DBTextDisTranfer->setStyleSheet(style);
    ui->DBTextDisText->setStyleSheet(style);
}

bool TMainFrm::AccountsPageShowing() const
{
    return ui->Page1->currentIndex() == 1;
}

bool TMainFrm::SalaryCardPageShowing() const
{
    return ui->Page1->currentIndex() == 3;
}

bool TMainFrm::DirectPayPageShowing() const
{
    return ui->Page2->currentIndex() == 3;
}

void TMainFrm::ComboBox2Change()
{
    RunCommand(QStringLiteral("ComboBox2Change"));
}

void TMainFrm::SetScopeCaption(const QString &caption)
{
    ui->Panel1->setCaption(caption);
}
