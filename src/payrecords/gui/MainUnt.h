#pragma once

// moc cannot read the C++20 library headers behind the data module; it needs none of them.
#ifndef Q_MOC_RUN
#include "foundation/DatUnt.h"
#include "foundation/ThaiDate.h"
#endif

#include <QHash>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace Ui {
class TMainFrm;
}
class QAction;
class QMenu;
class QComboBox;
struct CardConditions;
struct BackPayConditions;

// The main window: the scope of persons (plan, unit, sub-unit), the person list
// and the five pages of the current person's record, all over the data module's
// person dataset SalTbl.  It is created before the data module: its creation
// touches no database; the first activation logs in, loads the lists and asks the
// monthly questions.
class TMainFrm : public QWidget, public DatFrmMainWindow
{
    Q_OBJECT

public:
    // appDir: the program's folder; empty for the folder of the executable.
    explicit TMainFrm(const QString &appDir = QString(), QWidget *parent = nullptr);
    ~TMainFrm() override;

    // The program's folder with a trailing separator.
    QString AppDir() const { return m_appDir; }
    // True from creation until the first activation has run.
    bool FirstActivation() const { return m_firstActivation; }
    // False when the log-in of the first activation was refused.
    bool LoggedIn() const { return m_loggedIn; }

    // A command of a later subsystem for one of the window's buttons or menu items
    // (by object name): the control is enabled and runs it.  Until then the
    // control stays disabled.  A null command disables it again.
    void SetCommand(const QString &controlName, std::function<void()> command);
    bool HasCommand(const QString &controlName) const;
    // The print window's report dispatcher (TPrnFrm.PrintByCode): prints report
    // code + 200 with the report option (the staff type of form 4111, else 0).
    // Setting it enables the commands that print the current person's reports
    // and the list of web-slip log-ins, each while available(code) holds (all
    // of them without a test); set it again when the answer may have changed.
    using ReportPrinter = std::function<void(int code, int reportOption)>;
    using ReportAvailable = std::function<bool(int code)>;
    void SetReportPrinter(ReportPrinter printer, ReportAvailable available = {});
    // Runs the command of the control when it has one; false otherwise.
    bool RunCommand(const QString &controlName);

    // The copy of the database in the folder Backup that every start takes; the
    // start sequence calls it once the data module holds the database it found,
    // before any upgrade step, and it copies only a database that opens and reads.
    void CopyDatabaseToBackup();

    // The first-activation sequence (once; later calls do nothing).
    void FormActivate();
    void LoadDistrictCombo();
    void DComboChange();
    void SComboChange();
    // The scope lists show again the scope the person list holds.
    void ShowScopeOfList();
    void LoadPositionAndPlanLists();
    void ApplyItemCaptions();
    // Reopens the scope's list and goes to person id; -1 keeps the current person.
    void ReloadPersonList(std::int64_t id);
    void Page1Change();
    // After the column captions dialog: the captions and the reduction order list.
    void ItemCaptionsChanged();
    // Writes what the user is still typing into the current record's field.
    bool UpdateFocusedControl();
    // A box of the window that holds a text its reader refuses; null for none.
    QWidget *RefusedBox() const;
    // The end of the run without a question (the system asked the program to end):
    // a pending edit of the person is saved when the database takes it and
    // dropped when it does not.
    void SettleEditWithoutQuestion();

    // Commands of the main window whose windows exist.
    void BitBtn6Click();
    void BitBtn8Click();
    void BitBtn18Click();
    void MenuItem6Click();
    void MenuItem10Click();
    void MenuItem64Click();
    void MenuItem72Click();
    void MenuItem130Click();
    // Form 4111 of the back-pay list for everybody (0) or one staff type (1..4).
    void MenuItem50Click(int staffType);
    void CheckBox2Click();

    // ---- Person records: adding, deleting, finding, moving and ordering
    // persons, pay status, first-half salary, one fund rate for all, the ID
    // check, the rows of the record's lists and the web-slip log-ins
    // (MainPersons.cpp).
    void BitBtn1Click();
    void BitBtn2Click();
    void MenuItem68Click();
    void MenuItem69Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    // Pay status of the current person: 0 pays as usual (MenuItem32), 1 suspended (MenuItem33).
    void MenuItem32Click(int status);
    void SpeedButton9Click();
    // One fund rate for everyone who has one: every staff type (0) or one (1..4).
    void ChangeFundRateForAll(int category, Currency rate);
    void MenuItem41Click();
    void MenuItem14Click();
    void MenuItem45Click();
    void MenuItem56Click();
    void MenuItem140Click();
    void MenuItem141Click();
    void MenuItem144Click();
    // The texts of the plan, unit and sub-unit lists.
    QString LComboText() const;
    QString DComboText() const;
    QString SComboText() const;
    // Chooses in each list the first item that begins with the text (a code or
    // a whole item; an item not found leaves the list as it is), reading the
    // sub-units of the unit and then the person list again.
    void ShowScope(const QString &plan, const QString &unit, const QString &subUnit);
    // Saves what is being typed into the person's record; false, after telling
    // the user which box to correct, when it was refused.
    bool SavePendingPerson();
    // ---- end of person records
    // ---- Monthly tax amounts, the tax reserve, the pay history and the yearly
    // tax databases (MainMonthTax.cpp).
    void BitBtn14Click();
    void BitBtn19Click();
    void BitBtn20Click();
    void BitBtn21Click();
    void MenuItem65Click();
    // Saves the pay of month (1..12) of year (Buddhist era) into the pay history,
    // and shows the person list of the scope again, whatever happens.
    void BackupPayMonth(int month, int year);
    void MenuItem29Click();
    void MenuItem30Click();
    void MenuItem31Click();
    // True on the live database, false while a yearly tax copy is open: the
    // controls that must not be used on a copy, and the way back from one.  A
    // command control is on only while it also has a command.
    void EnableLiveEditing(bool Enable);
    // Today, for the month prompts, the tax year of the copies and the December
    // offer of the first activation.
    std::function<TDateTime()> Today = CurrentDate;
    // ---- end of the monthly tax block
    // Office settings, master registers, column captions and fixed amounts
    // (MainSettings.cpp): each window is opened modally and gone when the
    // command ends; only after it returns normally is the window brought up to
    // date.
    void MenuItem1Click();   // TOptFrm, then the person list again
    void MenuItem2Click();   // TUntFrm, then the position, plan and unit lists
    void MenuItem3Click();   // TPayFrm, then the captions and the reduction order
    void BitBtn11Click();    // TMonFrm, then the person rows again

    // ---- Salary-step promotion and salary cards: the promotion panel's
    // commands, the card tab's entries, deletes and orders (MainCards.cpp).
    void BitBtn33Click();
    void BitBtn38Click();
    void BitBtn39Click();
    void XCheckClick();
    // Connects XCheck to XCheckClick and sets MCombo and EBud by it.
    void WirePromotionPanel();
    void MenuItem37Click();
    void DBGrid3DblClick();
    void MenuItem15Click();
    void MenuItem16Click();
    void BitBtn26Click();
    // The rest of "เพิ่มทุกคนโดยกำหนดเงื่อนไข" once the conditions dialog has
    // given its conditions.
    void MenuItem38Run(const CardConditions &conditions);
    // ---- end of promotion and salary cards

    // ---- Back pay: the back-pay tab's list, its totals, adding and deleting
    // entries, posting them onto the salary cards and into the current rates,
    // the form 4111 workbook and the arrears posting (MainBackPay.cpp).
    void ShowBackPayTotals() override;
    void BitBtn27Click();
    void MenuItem39Click();
    // "เพิ่มทุกคนโดยกำหนดเงื่อนไข" of the back-pay tab, through the conditions dialog.
    void MenuItem40Click();
    void MenuItem40Run(const BackPayConditions &conditions);
    void BitBtn28Click();
    void MenuItem17Click();
    void MenuItem18Click();
    void MenuItem19Click();
    void MenuItem43Click();
    // The form 4111 workbook of every entry (0) or one staff type (1..4).
    void MenuItem22Click(int tag);
    void MenuItem21Click();
    void BitBtn40Click();
    // Puts the back-pay list on the entry with this ID.
    void BitBtn40Run(std::int64_t id);
    // The card entry for everybody, through the conditions dialog in card mode.
    void MenuItem38Click();
    // The save dialog of the form 4111 workbook; the tests answer it.
    std::function<QString()> AskForm4111File;
    // ---- end of back pay

    // ---- Deduction reduction: the reduction tab's threshold, priority order
    // and never-lower marks, the reduction run and its cancels, and the
    // negative net-pay check (MainReduction.cpp).  WireReductionTab connects
    // the tab's own controls; the buttons and menu items run by SetCommand.
    void WireReductionTab();
    void Page2Change();
    void FillReductionOrderList();
    void RadioButton1Click();
    void Edit1KeyPress();
    void CheckListBox1ClickCheck(int index);
    // Tag 0 moves the chosen column up, 1 down.
    void SpeedButton2Click(int tag);
    void CheckBox1Click();
    void SpeedButton11Click();
    // Tag 1 marks everybody never to be lowered (MenuItem4), 0 clears it (MenuItem135).
    void MenuItem4Click(int tag);
    void SpeedButton4Click();
    void SpeedButton5Click();
    void MenuItem78Click();
    void MenuItem79Click();
    void MenuItem81Click();
    void MenuItem82Click();
    // The label of expense column 6..34 on the reduction tab.
    void Label211DblClick(int column);
    // ---- end of deduction reduction
    // ---- Cooperative register: a record added or edited (TCopFrm), records
    // read from a sheet (TCoeFrm) and the deduction file (TCoxFrm), from the
    // menu OPop and the double-click on DBGrid7 (MainCooperative.cpp).
    void MenuItem55Click();
    void DBGrid7DblClick();
    void MenuItem58Click();
    void MenuItem60Click();
    // ---- end of cooperative register

    // ---- Consolidated deductions: the import tab's workbook, its read into
    // an expense column, the rows' upkeep and the creditors' workbooks
    // (MainConsolidated.cpp).  WireConsolidatedTab connects the tab's own
    // controls; the buttons and menu items run by SetCommand.
    void WireConsolidatedTab();
    void ImportPageShown();
    void CloseImportWorkbook();
    void EnableImportControls(bool enabled);
    void SpeedButton6Click();
    void ComboBox1Change();
    void ShowConsolidatedRows();
    void SpeedButton7Click();
    void SpeedButton10Click();
    void DBGrid4DblClick();
    // Tag 1 edits the amount sent for deduction (MenuItem75), 2 the amount deducted (MenuItem129).
    void MenuItem75Click(int tag);
    void SpeedButton8Click();
    void MenuItem131Click();
    void MenuItem132Click();
    void MenuItem134Click();
    // Tag 0 every column with a caption, else the one column.
    void MenuItem90Click(int tag);
    void MenuItem92Click();
    void MenuItem93Click();
    // The file dialogs of the tab: the workbook to read, and the name to save
    // under (the filter given); empty when cancelled.  Tests answer them.
    std::function<QString()> ChooseImportFile;
    std::function<QString(const QString &filter)> ChooseSaveFile;
    // ---- end of consolidated deductions
    // ---- reduction and consolidated reports (MainReductionReports.cpp)
    // The one handler of the print entries of DisPop and SuPop: report 200 + tag.
    void MenuItem9Click(int tag);
    // The deductible-limit workbook (MenuItem86) and the low-transfer workbook (MenuItem136).
    void MenuItem86Click();
    void MenuItem136Click();
    // ---- end of reduction and consolidated reports

    // DatFrmMainWindow
    void SetNoReductionCheck(bool checked) override;
    void SetReductionTextRed(bool red) override;
    bool AccountsPageShowing() const override;
    bool SalaryCardPageShowing() const override;
    bool DirectPayPageShowing() const override;
    void ComboBox2Change() override;
    void SetScopeCaption(const QString &caption) override;

    QMenu *PopupMenu(const QString &name) const { return m_menus.value(name); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void CreateMenus();
    // The report menu of the reduction tab with its sub-menus (MainReduction.cpp).
    void CreateReductionMenus();
    // The import tab's menus SuPop, ClPop and SmPop (MainConsolidated.cpp).
    void CreateConsolidatedMenus();
    // The expense column of ComboBox2 (the number before ".."), 0 without one.
    int ImportColumn() const;
    // The back-pay tab's form 4111 sub-menu, its grid and its first page (MainBackPay.cpp).
    void CreateBackPayMenus();
    void SetUpBackPayGrid(TDatFrm &dm);
    void WireCommands();
    void BindDataControls(TDatFrm &dm);
    void SetUpGrids(TDatFrm &dm);
    void FillFixedLists();
    void ApplySalaryCardCaptions();
    // taxMonth: System/"Tax Month" as the first activation read it.
    void RunTaxMonthStep(int persons, int taxMonth);
    void RunTaxReserveCarryOver();
    void FillSubUnits();
    QAction *action(const QString &name) const;
    QWidget *control(const QString &name) const;
    void popup(const QString &menuName);
    // FormClose: false when the user keeps the window open.
    bool FormClose();
    // Posts a pending edit of dataset; false, after telling the user in Thai
    // which box to correct, when it was refused.
    bool PostShowingFault(db::Dataset &dataset);
    void UpdatePopupOpeners();
    // Monthly tax block (MainMonthTax.cpp): whether the live or copy state lets
    // the control be enabled, and the way back to the live database.
    bool LiveEditingAllows(const QString &controlName) const;
    bool ReturnToLiveDatabase();

    Ui::TMainFrm *ui;
    QString m_appDir;
    bool m_firstActivation = true;
    bool m_activationQueued = false;
    bool m_loggedIn = false;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, std::function<void()>> m_commands;
    ReportPrinter m_reportPrinter;
    bool m_liveEditing = true;
    // The consolidated import's open workbook and its file name without folder.
    class TExcel *m_importWorkbook = nullptr;
    QString m_importFileName;
};

// The main window while it lives.
extern TMainFrm *MainFrm;
