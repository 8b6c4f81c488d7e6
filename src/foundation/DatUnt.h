#pragma once

#include "foundation/Currency.h"
#include "foundation/DirectPayChannels.h"
#include "foundation/db/Connection.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"
#include "foundation/schema/DatabaseFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TConfig;

// What the data module asks of the main window while the current person changes.
// The main window implements it and hands itself over with TDatFrm::SetMainWindow.
class DatFrmMainWindow
{
public:
    virtual ~DatFrmMainWindow() = default;
    // CheckBox1, "ไม่คำนวณปรับลดรายนี้".
    virtual void SetNoReductionCheck(bool checked) = 0;
    // The DIS_TRANFER and DIS_TEXT texts of the reduction page: red below zero, else green.
    virtual void SetReductionTextRed(bool red) = 0;
    // Which page is showing: the accounts page, the salary-card page, and on the
    // accounts page its inner page "นำเข้ารายจ่ายแบบรวมจ่าย".
    virtual bool AccountsPageShowing() const = 0;
    virtual bool SalaryCardPageShowing() const = 0;
    virtual bool DirectPayPageShowing() const = 0;
    // TMainFrm.ComboBox2Change: reloads the combined direct-pay list of the person.
    virtual void ComboBox2Change() = 0;
    // The caption of the scope panel.
    virtual void SetScopeCaption(const QString &caption) = 0;
    // The totals line of the back-pay tab, after the list was opened or changed.
    virtual void ShowBackPayTotals() {}
};

// What the data module needs before any window exists.
struct DatFrmHooks
{
    // An error box with an OK button ("ไม่สามารถเชื่อมต่อกับระบบฐานข้อมูลได้ !").
    std::function<void(const QString &message)> showError;
    // Progress of the table script while a new database is made.
    schema::Progress progress;
    // Runs once the datasets are set up and before the database opens: the
    // place to plug in calculated fields, so that the person list is read
    // once with them rather than read and read again.
    std::function<void(class TDatFrm &module)> beforeOpen = {};
    // Set when a main window opens the person list for its own scope every
    // time a database opens (at start, after a restore or a tax-year copy):
    // the module then opens the list empty rather than reading every person
    // only for the window to read its scope again.
    bool personListOpenedByWindow = false;
    // Runs when the open holds the database file it found, before the upgrade
    // steps change it (schema::OpenHooks::foundFileHeld): the start's backup copy.
    std::function<void(const QString &file)> foundFileHeld = {};
};

// The pay calculation of the person dataset, plugged in by its own unit.
struct PersonCalculation
{
    // Declares the calculated fields on SalTbl (addCalcField); SalTbl is closed then.
    std::function<void(db::Dataset &)> declareFields;
    // SalTbl's OnCalcFields and BeforePost (TDatFrm.SalTblCalcFields, SalTblBeforePost).
    db::Dataset::Handler calcFields;
    db::Dataset::Handler beforePost;
    // TDatFrm.ExpenseAmount: the deduction of expense column 0..34 of the current person.
    std::function<Currency(int column)> expenseAmount;
};

// The data module: the one database connection, its scratch query, the settings
// store and a dataset with its data source per table.  It has no widgets; what
// touches the main window goes through DatFrmMainWindow.
//
// Creation runs the whole open sequence of the database in appDir (found, or
// made from the template and the table script; connected; brought up to date;
// settings loaded; datasets opened).  A failed connection is reported through
// DatFrmHooks::showError and leaves the datasets closed.
class TDatFrm
{
public:
    explicit TDatFrm(const QString &appDir, DatFrmHooks hooks = {});
    ~TDatFrm();
    TDatFrm(const TDatFrm &) = delete;
    TDatFrm &operator=(const TDatFrm &) = delete;

    // The program's folder: the database, its template and the table script.
    QString AppDir() const { return m_appDir; }

    db::Connection ZConnect;
    // Scratch query: set its statement, open, read, close.  Shared by many
    // routines, so nobody keeps it open across a call into another routine.
    db::Dataset ZQuery{&ZConnect};

    // One dataset per table, each with its data source.
    db::Dataset DisTbl{&ZConnect}, SchTbl{&ZConnect}, PlaTbl{&ZConnect}, PosTbl{&ZConnect};
    db::Dataset SalTbl{&ZConnect};
    db::Dataset C1cTbl{&ZConnect}, C2cTbl{&ZConnect}, PatTbl{&ZConnect}, BacTbl{&ZConnect};
    db::Dataset RatTbl{&ZConnect}, InsTbl{&ZConnect}, DebTbl{&ZConnect}, SavTbl{&ZConnect};
    db::Dataset RmkTbl{&ZConnect}, CopTbl{&ZConnect}, PayTbl{&ZConnect}, TaxTbl{&ZConnect};
    db::Dataset SumTbl{&ZConnect}, GrpTbl{&ZConnect}, ChkTbl{&ZConnect};

    db::DataSource DisSrc{&DisTbl}, SchSrc{&SchTbl}, PlaSrc{&PlaTbl}, PosSrc{&PosTbl};
    db::DataSource SalSrc{&SalTbl};
    db::DataSource C1cSrc{&C1cTbl}, C2cSrc{&C2cTbl}, PatSrc{&PatTbl}, BacSrc{&BacTbl};
    db::DataSource RatSrc{&RatTbl}, InsSrc{&InsTbl}, DebSrc{&DebTbl}, SavSrc{&SavTbl};
    db::DataSource RmkSrc{&RmkTbl}, CopSrc{&CopTbl}, PaySrc{&PayTbl}, TaxSrc{&TaxTbl};
    db::DataSource SumSrc{&SumTbl}, GrpSrc{&GrpTbl}, ChkSrc{&ChkTbl};

    // The month (1..12) whose tax-certificate columns a posted person writes;
    // the current month at creation.
    int PayMonth = 1;
    // True while a yearly tax copy is open instead of the live database.
    bool TaxYearCopyOpen = false;

    // The settings store over TB_CONFIG.
    TConfig &Config() { return *m_config; }
    // The database file: its name, and the open sequence run again when another
    // file replaces the live one (restore, yearly tax copies).
    schema::DatabaseFile &DatabaseFile() { return *m_file; }

    void SetMainWindow(DatFrmMainWindow *mainWindow) { m_mainWindow = mainWindow; }
    DatFrmMainWindow *MainWindow() const { return m_mainWindow; }
    void SetHooks(DatFrmHooks hooks);

    // Connects when not connected; false, after the error message, when it cannot.
    bool Connect();
    void Disconnect();
    // The whole open sequence again (the database of AppDir).
    bool OpenDatabaseFile();
    // False: closes every dataset.  True: connects, upgrades and opens the datasets.
    bool UpgradeSchema(bool open);
    // Reads the start-up settings into the globals (StartupSettings.h).  The
    // store's list of settings read as their defaults starts again with them
    // (TConfig::UnreadSettings): the main window's first activation tells it.
    void LoadSettings();

    // Posts the dataset when it is being edited or inserted, then refreshes the
    // person list; a dataset in browse state is left alone.
    void PostIfEditing(db::Dataset &dataset);
    // Re-reads the person rows and goes back to the current person, or to the
    // person just inserted while RelocateMode is 3; RelocateMode becomes 2.
    void RefreshSalTbl();
    // ITEMNUM 1, 2, 3 … for the persons of one unit, sub-unit and plan, in their
    // ITEMNUM order; all of them or, after an error, none.
    void RenumberItems(const QString &dCode, const QString &sCode, const QString &lCode);
    // Deletes the person and its rows in TB_INSURE, TB_DEBT, TB_C1CARD, TB_C2CARD,
    // TB_REMARK and TB_SUMARYTB in one transaction: all of it or, after an error,
    // nothing.  TB_COPPER, TB_BACKPAY, TB_SAVING and TB_CHECKTB rows stay.
    void DeletePersonCascade(std::int64_t id);
    // The same for each person of ids, all in one transaction: every one of
    // them or, after an error, none.
    void DeletePersonsCascade(const std::vector<std::int64_t> &ids);
    // The current person is paid: neither reserved for tax certification
    // (BACKTAX = 1) nor suspended (FSTATUS = 1).
    bool IsPayable();
    // The same rule on the current row of any dataset over TB_SALARY.
    static bool IsPayable(const db::Dataset &persons);
    // The deduction of the current person for a direct-pay item: expense column
    // Item (1..34), or the sum of the member columns of combined item Item − 34
    // (settings sector SLJ6).  0 for Item 0 and below.  The channels are read
    // once and kept until ReloadDirectPayChannels or another database.
    Currency DirectPayAmount(int item);
    // The combined channels are read again at their next use: whoever writes the
    // settings sector SLJ6 calls it.
    void ReloadDirectPayChannels() { m_channels.reset(); }
    // The deduction of expense column 0..34 of the current person, as the pay
    // calculation gives it; without one, the stored PAY<n> (0 for columns 0 and 2).
    Currency ExpenseAmount(int column);

    // Plugs in the pay calculation of SalTbl (declared fields, OnCalcFields,
    // BeforePost, ExpenseAmount).  SalTbl is closed for the declaration and opened
    // again when it was open.
    void InstallPersonCalculation(PersonCalculation calculation);
    // A query of the routine's own over TB_SALARY (closed) gets SalTbl's
    // calculated fields, the pay calculation's when one is plugged in: a
    // routine that walks persons in an order of its own leaves the person list alone.
    void PreparePersonQuery(db::Dataset &dataset) const;
    // The same for a smaller table's calculated fields (CopTbl, InsTbl, RmkTbl,
    // SavTbl, SumTbl, TaxTbl and the others of the pay records).
    void InstallCalcFields(db::Dataset &dataset, const std::function<void(db::Dataset &)> &declareFields,
                           db::Dataset::Handler calcFields);

    // Runs whenever the current person or one of its fields changes: the main
    // window's reduction check box and colours, the person's detail lists of the
    // page showing, and the scope caption.
    void SalSrcDataChange(const QString &field);

    // Document merge fields of the current person.
    QStringList MergeFieldLines() const;
    QString MergeFieldValue(int code, bool plainMoney);

private:
    void SetUpDatasets();
    void CloseDatasets();
    void OpenDatasets();
    void Reopen(db::Dataset &dataset, const QString &sql, const db::Params &params);
    void NoteItemCount();

    QString m_appDir;
    DatFrmHooks m_hooks;
    DatFrmMainWindow *m_mainWindow = nullptr;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<schema::DatabaseFile> m_file;
    std::function<Currency(int)> m_expenseAmount;
    std::function<void(db::Dataset &)> m_declarePersonFields;
    db::Dataset::Handler m_personCalcFields;
    std::optional<DirectPayChannels> m_channels;
};

// The one data module while it lives; null before and after.
extern TDatFrm *DatFrm;

// The message shown when the working month was outside 1..12 and the current
// month is used instead.
QString PayMonthRepairedText(int wrong, int used);

// Prefix + value + one blank when value is not blank, else empty: the parts of a
// Thai address line.
QString PrefixIfFilled(const QString &prefix, const QString &value);
// Value + ", " when value is not empty (blanks count), else empty.
QString AppendCommaIfFilled(const QString &value);
