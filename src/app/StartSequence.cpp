#include "app/StartSequence.h"

#include "banking/gui/BankingReports.h"
#include "banking/gui/KsrUnt.h"
#include "banking/gui/KtbUnt.h"
#include "banking/Slj6File.h"
#include "banking/gui/KtoUnt.h"
#include "banking/gui/Slj6Download.h"
#include "banking/gui/SljUnt.h"
#include "dataexchange/gui/AExUnt.h"
#include "dataexchange/gui/AskUnt.h"
#include "dataexchange/gui/AppUnt.h"
#include "dataexchange/gui/DataExchangeReports.h"
#include "deductions/gui/DebtListReports.h"
#include "deductions/gui/OsmUnt.h"
#include "deductions/gui/ReductionReports.h"
#include "dataexchange/gui/ExcUnt.h"
#include "dataexchange/gui/SPT2Unt.h"
#include "dataexchange/gui/MagUnt.h"
#include "dataexchange/gui/ITaxUnt.h"
#include "dataexchange/gui/InsUnt.h"
#include "dataexchange/gui/InpUnt.h"
#include "dataexchange/gui/CanUnt.h"
#include "dataexchange/gui/ChgUnt.h"
#include "dataexchange/gui/RmkUnt.h"
#include "dataexchange/gui/SalUnt.h"
#include "dataexchange/gui/StaUnt.h"
#include "foundation/DatUnt.h"
#include "foundation/LeftoverFiles.h"
#include "foundation/ProgramLock.h"
#include "foundation/TerminationSignals.h"
#include "foundation/gui/DayUnt.h"
#include "foundation/gui/DialogParts.h"
#include "foundation/gui/MesUnt.h"
#include "foundation/gui/ProUnt.h"
#include "payrecords/MainStart.h"
#include "payrecords/PayInstall.h"
#include "payrecords/gui/MainUnt.h"
#include "printengine/PageStore.h"
#include "registers/gui/P13Unt.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/gui/PrnUnt.h"
#include "registers/gui/RegistersReports.h"
#include "registers/gui/SigUnt.h"
#include "taxdocs/gui/P202Unt.h"
#include "taxdocs/gui/P203Unt.h"
#include "taxdocs/gui/P216Unt.h"
#include "taxdocs/gui/RdUnt.h"
#include "taxdocs/gui/SocUnt.h"
#include "taxdocs/gui/TaxdocsReports.h"
#include "taxdocs/gui/VEmUnt.h"
#include "taxdocs/gui/VatUnt.h"
#include "taxdocs/gui/CalUnt.h"
#include "taxdocs/gui/ComUnt.h"
#include "taxdocs/gui/RecUnt.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <thread>
#include <utility>

namespace {

// The progress of the table script while a new database is made.
schema::Progress creationProgress()
{
    auto window = std::make_shared<QPointer<TProFrm>>();
    return [window](int step, int max) {
        // Step 0 ends the run, whether the tables were all made or one failed.
        if (step == 0) {
            delete window->data();
            return;
        }
        if (!*window) {
            *window = new TProFrm(MainFrm);
            (*window)->SetTitle(QStringLiteral("Create Table"));
            (*window)->SetMax(max);
            (*window)->show();
        }
        (*window)->StepIt();
    };
}

// The print window behind the main window's print button, its report commands
// and the message list's print button; each report command is on while its
// code is provided, so the wiring is redone whenever a code becomes available.
void WirePrintWindow()
{
    ReportCodes &codes = PrnFrm->Codes();
    MainFrm->SetCommand(QStringLiteral("PrnFrm"), [] { PrnFrm->exec(); });
    const auto wire = [&codes] {
        MainFrm->SetReportPrinter(
            [](int code, int reportOption) {
                ReportOption = reportOption;
                PrnFrm->PrintByCode(code);
            },
            [&codes](int code) { return codes.available(code + 200); });
        TMesFrm::setPrintHandler(codes.available(206) ? TMesFrm::PrintHandler([](TMesFrm &window) {
            PrnFrm->PrintMessageList(window.list());
        })
                                                      : TMesFrm::PrintHandler());
    };
    wire();
    QObject::connect(&codes, &ReportCodes::changed, MainFrm, wire);
}

using MainCommand = std::pair<const char *, void (TMainFrm::*)()>;

// Gives each named control of the main window its handler.
void SetMainCommands(std::initializer_list<MainCommand> commands)
{
    TMainFrm *main = MainFrm;
    for (const auto &[name, command] : commands)
        main->SetCommand(QLatin1String(name), [main, command] { (main->*command)(); });
}

// The main window's commands on person records: adding, deleting, finding,
// moving and ordering persons, pay status, first-half salary, the ID check,
// the rows of the record's lists and the web-slip log-ins.
void WirePersonCommands()
{
    TMainFrm *main = MainFrm;
    SetMainCommands({
        {"BitBtn1", &TMainFrm::BitBtn1Click},         {"BitBtn2", &TMainFrm::BitBtn2Click},
        {"MenuItem68", &TMainFrm::MenuItem68Click},   {"MenuItem69", &TMainFrm::MenuItem69Click},
        {"BitBtn3", &TMainFrm::BitBtn3Click},         {"BitBtn4", &TMainFrm::BitBtn4Click},
        {"BitBtn5", &TMainFrm::BitBtn5Click},         {"SpeedButton9", &TMainFrm::SpeedButton9Click},
        {"MenuItem41", &TMainFrm::MenuItem41Click},   {"MenuItem14", &TMainFrm::MenuItem14Click},
        {"MenuItem45", &TMainFrm::MenuItem45Click},   {"MenuItem56", &TMainFrm::MenuItem56Click},
        {"MenuItem140", &TMainFrm::MenuItem140Click}, {"MenuItem141", &TMainFrm::MenuItem141Click},
        {"MenuItem144", &TMainFrm::MenuItem144Click},
    });
    main->SetCommand(QStringLiteral("MenuItem32"), [main] { main->MenuItem32Click(0); });
    main->SetCommand(QStringLiteral("MenuItem33"), [main] { main->MenuItem32Click(1); });
}

// The monthly tax page, the pay history of a month and the yearly tax databases.
void WireMonthTaxCommands()
{
    SetMainCommands({
        {"BitBtn14", &TMainFrm::BitBtn14Click},     {"BitBtn19", &TMainFrm::BitBtn19Click},
        {"BitBtn20", &TMainFrm::BitBtn20Click},     {"BitBtn21", &TMainFrm::BitBtn21Click},
        {"MenuItem65", &TMainFrm::MenuItem65Click}, {"MenuItem29", &TMainFrm::MenuItem29Click},
        {"MenuItem30", &TMainFrm::MenuItem30Click}, {"MenuItem31", &TMainFrm::MenuItem31Click},
    });
}

// The bank menu of the print window: each transfer window is made for its use
// and shown over the print window, which has filtered the persons first.
void WireBankingCommands()
{
    PrnFrm->SetCommand(QStringLiteral("MenuItem1"), [] {
        TKtbFrm window(PrnFrm);
        window.exec();
    });
    PrnFrm->SetCommand(QStringLiteral("MenuItem2"), [] {
        TKsrFrm window(PrnFrm);
        window.Execute();
    });
}

// The office's settings, master registers, column captions and fixed amounts.
void WireSettingsCommands()
{
    MainFrm->SetCommand(QStringLiteral("MenuItem1"), [] { MainFrm->MenuItem1Click(); });
    MainFrm->SetCommand(QStringLiteral("MenuItem2"), [] { MainFrm->MenuItem2Click(); });
    MainFrm->SetCommand(QStringLiteral("MenuItem3"), [] { MainFrm->MenuItem3Click(); });
    MainFrm->SetCommand(QStringLiteral("BitBtn11"), [] { MainFrm->BitBtn11Click(); });
}

// The main window's salary-step promotion and salary-card commands.  The
// card entry for everybody ("MenuItem38") waits for the conditions dialog,
// which calls TMainFrm::MenuItem38Run.
void WireCardCommands()
{
    TMainFrm *main = MainFrm;
    SetMainCommands({
        {"BitBtn33", &TMainFrm::BitBtn33Click},     {"BitBtn38", &TMainFrm::BitBtn38Click},
        {"BitBtn39", &TMainFrm::BitBtn39Click},     {"MenuItem37", &TMainFrm::MenuItem37Click},
        {"MenuItem15", &TMainFrm::MenuItem15Click}, {"MenuItem16", &TMainFrm::MenuItem16Click},
        {"BitBtn26", &TMainFrm::BitBtn26Click},     {"DBGrid3", &TMainFrm::DBGrid3DblClick},
    });
    main->WirePromotionPanel();
}

// The back-pay tab: adding, deleting and finding entries, the salary cards,
// the current rates, the form 4111 workbook and the arrears posting; and the
// card entry for everybody, which shares the back-pay tab's conditions dialog.
void WireBackPayCommands()
{
    TMainFrm *main = MainFrm;
    SetMainCommands({
        {"BitBtn27", &TMainFrm::BitBtn27Click},     {"MenuItem39", &TMainFrm::MenuItem39Click},
        {"MenuItem40", &TMainFrm::MenuItem40Click}, {"BitBtn28", &TMainFrm::BitBtn28Click},
        {"MenuItem17", &TMainFrm::MenuItem17Click}, {"MenuItem18", &TMainFrm::MenuItem18Click},
        {"MenuItem19", &TMainFrm::MenuItem19Click}, {"MenuItem43", &TMainFrm::MenuItem43Click},
        {"MenuItem21", &TMainFrm::MenuItem21Click}, {"BitBtn40", &TMainFrm::BitBtn40Click},
        {"MenuItem38", &TMainFrm::MenuItem38Click},
    });
    for (int tag = 0; tag <= 4; ++tag)
        main->SetCommand(tag == 0 ? QStringLiteral("MenuItem22") : QStringLiteral("MenuItem22Tag%1").arg(tag),
                         [main, tag] { main->MenuItem22Click(tag); });
}

// The print window's slip files: the web slip file and the Excel slips behind
// "สร้างไฟล์สลิ๊ปบนเว็บ", the web tax file, and the pay history the web slip
// file keeps through the main window.
void WireSlipFileCommands()
{
    PrnFrm->SetCommand(QStringLiteral("MenuItem3"), [] { PrnFrm->WebExportFile(4); });
    PrnFrm->SetCommand(QStringLiteral("MenuItem4"), [] { PrnFrm->ExcelSlipExport(); });
    PrnFrm->SetCommand(QStringLiteral("RadioButton10"), [] { PrnFrm->WebExportFile(5); });
    PrnFrm->SetPayHistorySaver([](int month, int year) { MainFrm->BackupPayMonth(month, year); });
}

// The tax documents' windows: the social-security file of the print window's
// send command, and the contractors' window of the main window's tax menu,
// 0 for the ".vpd" file and 1 for the certificates.
void WireTaxdocsCommands()
{
    PrnFrm->SetCommand(QStringLiteral("RadioButton11"), [] {
        TSocFrm window(PrnFrm);
        window.Execute();
    });
    const std::pair<const char *, int> contractors[] = {{"MenuItem137", 0}, {"MenuItem138", 1}};
    for (const auto &[name, mode] : contractors)
        MainFrm->SetCommand(QLatin1String(name), [mode] {
            DatFrm->PostIfEditing(DatFrm->SalTbl);
            VEmFrm->Execute(mode);
        });
}

// The withholding data of the Comptroller General's Department behind the
// main window's "จัดการภาษีที่มาจากกรมบัญชีกลาง", and the PND 1 files of the
// print window's send target "กรมสรรพากรฯ"; both windows are made for one use.
void WireWithholdingCommands()
{
    MainFrm->SetCommand(QStringLiteral("MenuItem74"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TVatFrm window(MainFrm);
        window.Execute();
    });
    PrnFrm->SetCommand(QStringLiteral("RadioButton6"), [] {
        TRdFrm window(PrnFrm);
        window.exec();
    });
}

// The tax-year records of the main window: the copy of monthly tax amounts
// between months ("เทียบข้อมูลระหว่างเดือน"), the recomputation of a month's
// contributions and the pay history by month; each window is made for one use.
void WireTaxYearCommands()
{
    MainFrm->SetCommand(QStringLiteral("BitBtn36"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TComFrm window(MainFrm);
        window.Execute();
    });
    MainFrm->SetCommand(QStringLiteral("BitBtn37"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TCalFrm window(MainFrm);
        window.Execute();
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem63"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TRecFrm window(MainFrm);
        window.Execute();
    });
}

// The direct-pay window behind the print window's send target
// "จ่ายตรงกรมบัญชีกลาง", for the staff type and scope chosen there; and the
// main window's refresh of slj6.dat, which keeps the list in use unless a
// real list arrived.
void WireDirectPayCommands()
{
    PrnFrm->SetCommand(QStringLiteral("RadioButton8"), [] { SljFrm->Execute(PrnFrm->StaffTypeName(), PrnFrm->Scope()); });
    MainFrm->SetCommand(QStringLiteral("MenuItem130"), [] {
        if (FetchSlj6File(QDir(MainFrm->AppDir()).filePath(Slj6FileName()), MainFrm))
            InfoBox(MainFrm, QStringLiteral("ปรับปรุงไฟล์ \"slj6.dat\" เสร็จเรียบร้อยแล้ว"));
    });
}

// The print window's "เตรียมไฟล์ KTB": the KTB Online list, emptied first.
void WireKtbOnlineCommands()
{
    PrnFrm->SetCommand(QStringLiteral("SpeedButton1"), [] { KtoFrm->Execute(0); });
}

// The debt page's "พิมพ์ DEBT" prints through the print window's dispatcher
// (report code 212 once it is provided).
void WireDebtFileCommands()
{
    SljFrm->SetPrintByCode([](int n) { PrnFrm->PrintByCode(n); });
}

// The reduction tab: threshold, priority order and never-lower marks, the
// reduction run and its cancels, and the negative net-pay check, which the
// expense tab's "ตรวจติดลบ" opens too.
void WireDeductionCommands()
{
    TMainFrm *main = MainFrm;
    main->WireReductionTab();
    SetMainCommands({
        {"RadioButton1Click", &TMainFrm::RadioButton1Click}, {"SpeedButton4", &TMainFrm::SpeedButton4Click},
        {"SpeedButton5", &TMainFrm::SpeedButton5Click},      {"SpeedButton11", &TMainFrm::SpeedButton11Click},
        {"MenuItem78", &TMainFrm::MenuItem78Click},          {"MenuItem79", &TMainFrm::MenuItem79Click},
        {"MenuItem81", &TMainFrm::MenuItem81Click},          {"MenuItem82", &TMainFrm::MenuItem82Click},
        {"BitBtn30", &TMainFrm::MenuItem79Click},
    });
    const std::pair<const char *, int> tagged[] = {{"SpeedButton2", 0}, {"SpeedButton3", 1}};
    for (const auto &[name, tag] : tagged)
        main->SetCommand(QLatin1String(name), [main, tag] { main->SpeedButton2Click(tag); });
    const std::pair<const char *, int> marks[] = {{"MenuItem4", 1}, {"MenuItem135", 0}};
    for (const auto &[name, tag] : marks)
        main->SetCommand(QLatin1String(name), [main, tag] { main->MenuItem4Click(tag); });
}

// The reduction tab's report menu DisPop and the import tab's print submenu:
// codes 219 to 226 through the print window, and the two reduction workbooks.
void WireReductionReportCommands()
{
    RegisterReductionReports(PrnFrm->Codes());
    TMainFrm *main = MainFrm;
    const std::pair<const char *, int> entries[] = {{"MenuItem77", 19}, {"MenuItem88", 20}, {"MenuItem9", 21},
                                                    {"MenuItem85", 22}, {"MenuItem36", 23}, {"MenuItem96", 24},
                                                    {"MenuItem94", 25}, {"MenuItem95", 26}};
    for (const auto &[name, tag] : entries)
        main->SetCommand(QLatin1String(name), [main, t = tag] { main->MenuItem9Click(t); });
    SetMainCommands({{"MenuItem86", &TMainFrm::MenuItem86Click}, {"MenuItem136", &TMainFrm::MenuItem136Click}});
}

// The creditors' debt lists of "รวมรายจ่ายก่อนการนำเข้า" and their printed
// lists 209 and 210; the window lives for its command.
void WireDebtListCommands()
{
    RegisterDebtListReports(PrnFrm->Codes());
    MainFrm->SetCommand(QStringLiteral("MenuItem27"), [] {
        TOsmFrm window(MainFrm);
        window.PrintByCode = [](int n) { PrnFrm->PrintByCode(n); };
        window.exec();
    });
}

// The import tab of consolidated deductions: the workbook read into an
// expense column, the rows' upkeep and the creditors' workbooks, and the
// reduction menu's workbooks by expense column.
void WireConsolidatedCommands()
{
    TMainFrm *main = MainFrm;
    main->WireConsolidatedTab();
    SetMainCommands({
        {"ComboBox2Change", &TMainFrm::ShowConsolidatedRows}, {"SpeedButton6", &TMainFrm::SpeedButton6Click},
        {"SpeedButton7", &TMainFrm::SpeedButton7Click},       {"SpeedButton8", &TMainFrm::SpeedButton8Click},
        {"SpeedButton10", &TMainFrm::SpeedButton10Click},     {"MenuItem132", &TMainFrm::MenuItem132Click},
        {"MenuItem134", &TMainFrm::MenuItem134Click},         {"MenuItem92", &TMainFrm::MenuItem92Click},
        {"MenuItem93", &TMainFrm::MenuItem93Click},
    });
    for (const auto &[name, tag] : {std::pair{"MenuItem75", 1}, std::pair{"MenuItem129", 2}})
        main->SetCommand(QLatin1String(name), [main, t = tag] { main->MenuItem75Click(t); });
    main->SetCommand(QStringLiteral("MenuItem98"), [main] { main->MenuItem90Click(0); });
    for (int n = 6; n <= 34; ++n)
        main->SetCommand(QStringLiteral("MenuItem%1").arg(93 + n), [main, n] { main->MenuItem90Click(n); });
    main->EnableImportControls(false);
}

// The contract numbers of the record's contract list and the pension-system
// workbook import of the import menu; each window lives for its command.
void WireDataExchangeCommands()
{
    MainFrm->SetCommand(QStringLiteral("MenuItem12"), [] {
        TInsFrm window(MainFrm);
        window.Execute(-1);
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem13"), [] {
        db::Dataset &contracts = DatFrm->InsTbl;
        if (!contracts.isOpen() || contracts.isEmpty())
            return;
        TInsFrm window(MainFrm);
        window.Execute(contracts.field(QStringLiteral("ID")).asInteger());
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem128"), [] {
        TITaxFrm window(MainFrm);
        window.Execute();
    });
}

// The cooperative register's commands of the menu OPop and its grid.
void WireCooperativeCommands()
{
    SetMainCommands({
        {"MenuItem55", &TMainFrm::MenuItem55Click},
        {"DBGrid7", &TMainFrm::DBGrid7DblClick},
        {"MenuItem58", &TMainFrm::MenuItem58Click},
        {"MenuItem60", &TMainFrm::MenuItem60Click},
    });
}

// The print window's send targets "MS Excel กำหนดเอง" and "ส่งข้อมูลไปรวมกับ
// Excel", on the person list as the print window narrowed it.
void WireExcelSendCommands()
{
    PrnFrm->SetCommand(QStringLiteral("RadioButton7"), [] {
        TExcFrm window(PrnFrm);
        window.exec();
    });
    PrnFrm->SetCommand(QStringLiteral("RadioButton12"), [] {
        TSPT2Frm window(PrnFrm);
        window.Execute();
    });
}

// The workbook lists of the back-pay menu and the import menu: back-pay entries,
// new staff and the item pivot; each window lives for its command.
void WireWorkbookListCommands()
{
    MainFrm->SetCommand(QStringLiteral("MenuItem8"), [] {
        TAExFrm window(MainFrm);
        window.Execute();
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem67"), [] {
        TAppFrm window(MainFrm);
        window.Execute();
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem139"), [] {
        TMagFrm window(MainFrm);
        window.Execute();
    });
}

// The column import of the import menu (mode 1) and of the hidden back-pay
// button (mode 0); the window lives for its command.
void WireColumnImportCommands()
{
    for (const auto &[name, mode] : {std::pair{"MenuItem26", 1}, std::pair{"BitBtn35", 0}})
        MainFrm->SetCommand(QLatin1String(name), [m = mode] {
            TInpFrm window(MainFrm);
            window.TaxRecheck = [] { MainFrm->BitBtn14Click(); };
            window.Execute(m);
        });
}

// The bulk column tools and the memo note of the main window: zeroing columns,
// the pay status by position or plan, the promotion remark, the fund rate for
// all, and a note added or edited; each window lives for its command.
void WireBulkToolCommands()
{
    MainFrm->SetCommand(QStringLiteral("BitBtn12"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TCanFrm window(MainFrm);
        window.Execute();
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem35"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        const bool any = DatFrm->SalTbl.isOpen() && DatFrm->SalTbl.recordCount() > 0;
        const std::int64_t current = any ? DatFrm->SalTbl.field(QStringLiteral("ID")).asInteger() : -1;
        TStaFrm window(MainFrm);
        window.Execute();
        if (window.result() == QDialog::Accepted)
            MainFrm->ReloadPersonList(current);
    });
    MainFrm->SetCommand(QStringLiteral("BitBtn32"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TSalFrm window(MainFrm);
        window.exec();
    });
    MainFrm->SetCommand(QStringLiteral("BitBtn22"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        int category = -1;
        Currency rate;
        TChgFrm window(MainFrm);
        if (window.Execute(category, rate))
            MainFrm->ChangeFundRateForAll(category, rate);
    });
    MainFrm->SetCommand(QStringLiteral("MenuItem42"), [] {
        if (!DatFrm->SalTbl.isOpen() || DatFrm->SalTbl.recordCount() == 0)
            return;
        TRmkFrm window(MainFrm);
        window.Execute(-1);
    });
    MainFrm->SetCommand(QStringLiteral("DBGrid8"), [] {
        db::Dataset &notes = DatFrm->RmkTbl;
        if (!notes.isOpen() || notes.recordCount() == 0)
            return;
        TRmkFrm window(MainFrm);
        window.Execute(notes.field(QStringLiteral("ID")).asInteger());
    });
    MainFrm->SetCommand(QStringLiteral("SpeedButton1"), [] {
        DatFrm->PostIfEditing(DatFrm->SalTbl);
        TAskFrm window(MainFrm);
        window.Execute();
    });
}

template <typename T>
void release(T *&global)
{
    delete global;
    global = nullptr;
}

} // namespace

ProgramWindows::ProgramWindows(const QString &appDir)
{
    MainFrm = new TMainFrm(appDir);
    DatFrmHooks hooks;
    // Copied only once the data module's own attachment holds the file it
    // found: a file it then refuses (read-only, held by another program), or
    // one another program may be writing, never replaces the last good copy.
    hooks.foundFileHeld = [](const QString &) { MainFrm->CopyDatabaseToBackup(); };
    hooks.showError = [](const QString &message) { ErrorBox(MainFrm, message); };
    hooks.progress = creationProgress();
    hooks.beforeOpen = [](TDatFrm &module) { InstallPayCalculation(module); };
    // The main window reads the person list for its scope as it first shows.
    hooks.personListOpenedByWindow = true;
    DatFrm = new TDatFrm(MainFrm->AppDir(), hooks);
    DayFrm = new TDayFrm;
    PrnFrm = new TPrnFrm;
    SljFrm = new TSljFrm;
    SigFrm = new TSigFrm;
    P202Frm = new TP202Frm;
    P203Frm = new TP203Frm;
    P216Frm = new TP216Frm;
    KtoFrm = new TKtoFrm;
    P13Frm = new TP13Frm;
    VEmFrm = new TVEmFrm;
    RegisterRegistersReports(PrnFrm->Codes());
    RegisterTaxdocsReports(PrnFrm->Codes());
    RegisterBankingReports(PrnFrm->Codes());
    RegisterDataExchangeReports(PrnFrm->Codes());
    WirePrintWindow();
    WirePersonCommands();
    WireMonthTaxCommands();
    WireBankingCommands();
    WireSettingsCommands();
    WireCardCommands();
    WireBackPayCommands();
    WireSlipFileCommands();
    WireTaxdocsCommands();
    WireDirectPayCommands();
    WireKtbOnlineCommands();
    WireDebtFileCommands();
    WireWithholdingCommands();
    WireTaxYearCommands();
    WireDeductionCommands();
    WireConsolidatedCommands();
    WireReductionReportCommands();
    WireDataExchangeCommands();
    WireCooperativeCommands();
    WireDebtListCommands();
    WireExcelSendCommands();
    WireWorkbookListCommands();
    WireColumnImportCommands();
    WireBulkToolCommands();
}

ProgramWindows::~ProgramWindows()
{
    release(VEmFrm);
    release(P13Frm);
    release(KtoFrm);
    release(P216Frm);
    release(P203Frm);
    release(P202Frm);
    release(SigFrm);
    release(SljFrm);
    TMesFrm::setPrintHandler({});
    TKtbFrm::SetPrintHandler({});
    TKtoFrm::SetPrintHandler({});
    release(PrnFrm);
    release(DayFrm);
    // The main window's controls hold the data module's data sources.
    release(MainFrm);
    release(DatFrm);
}

TMainFrm &ProgramWindows::Main() const
{
    return *MainFrm;
}

namespace {

// Every window off the screen, the boxes with them: a box whose loop ends
// stays up until its command lets it go, and a window going now lets its
// controls give up what they hold while the database is still there.
void HideEveryWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
}

void CloseDatabaseAtTheEnd()
{
    if (DatFrm) {
        DatFrm->UpgradeSchema(false);
        DatFrm->Disconnect();
    }
}

// Keeps off the screen every window a command opens once the end has begun:
// its loop returns at once, and a box nobody can answer would only flash up.
class WindowsKeptOffScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                widget->setAttribute(Qt::WA_DontShowOnScreen);
        }
        return false;
    }
};

} // namespace

void EndOnTerminationSignal(std::chrono::milliseconds grace)
{
    if (MainFrm)
        MainFrm->SettleEditWithoutQuestion();
    HideEveryWindow();
    // A command whose box was up goes on once the box's loop ends (the first
    // activation's steps, a reload after a dialog) and still reads and writes:
    // the database closes once every loop has returned, not under it.
    if (QThread::currentThread()->loopLevel() == 0) {
        CloseDatabaseAtTheEnd();
    } else {
        auto *offScreen = new WindowsKeptOffScreen(qApp);
        qApp->installEventFilter(offScreen);
        QObject::connect(
            qApp, &QCoreApplication::aboutToQuit, offScreen,
            [offScreen] {
                qApp->removeEventFilter(offScreen);
                offScreen->deleteLater();
                CloseDatabaseAtTheEnd();
            },
            Qt::SingleShotConnection);
    }
    // Leaves every event loop, the modal windows' included (a box opened after
    // this returns at once); a command that goes on for long after its loop
    // ends could still hold the end up, so once the person's edit is safe a
    // deadline ends the process regardless.
    if (grace.count() > 0) {
        std::thread([grace] {
            std::this_thread::sleep_for(grace);
            std::_Exit(0);
        }).detach();
    }
    QCoreApplication::exit(0);
}

int RunProgram(const QString &appDir)
{
    SetProgramTitle(ApplicationTitleAtStart());
    const QString folder = appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir;
    const ProgramLock lock(folder);
    if (!lock.acquired()) {
        ErrorBox(nullptr, ProgramLock::heldText());
        return 1;
    }
    // What an earlier run left half written; only now, with the folder ours.
    RemoveLeftoverFiles(folder);
    // Files written elsewhere are recorded here, and a long print run keeps its pages here.
    SetPendingRecordFolder(folder);
    TPageStore::setSpillFolder(folder);
    auto ending = std::make_shared<bool>(false);
    QObject::connect(&TerminationSignals::Install(), &TerminationSignals::requested, qApp, [ending] {
        if (std::exchange(*ending, true))
            return;
        EndOnTerminationSignal(std::chrono::seconds(5));
    });
    ProgramWindows windows(appDir);
    windows.Main().show();
    return QApplication::exec();
}
