#pragma once

// moc cannot read the C++20 library headers behind the data module; it needs none of them.
#ifndef Q_MOC_RUN
#include "foundation/DatUnt.h"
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
    // start sequence calls it before the data module opens the database, and it
    // copies only a database that opens and reads.
    void CopyDatabaseToBackup();

    // The first-activation sequence (once; later calls do nothing).
    void FormActivate();
    void LoadDistrictCombo();
    void DComboChange();
    void SComboChange();
    void LoadPositionAndPlanLists();
    void ApplyItemCaptions();
    // Reopens the scope's list and goes to person id; -1 keeps the current person.
    void ReloadPersonList(std::int64_t id);
    void Page1Change();
    // After the column captions dialog: the captions and the reduction order list.
    void ItemCaptionsChanged();
    // Writes what the user is still typing into the current record's field.
    bool UpdateFocusedControl();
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

    // Office settings, master registers, column captions and fixed amounts
    // (MainSettings.cpp): each window is opened modally and gone when the
    // command ends; only after it returns normally is the window brought up to
    // date.
    void MenuItem1Click();   // TOptFrm, then the person list again
    void MenuItem2Click();   // TUntFrm, then the position, plan and unit lists
    void MenuItem3Click();   // TPayFrm, then the captions and the reduction order
    void BitBtn11Click();    // TMonFrm, then the person rows again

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
    void WireCommands();
    void BindDataControls(TDatFrm &dm);
    void SetUpGrids(TDatFrm &dm);
    void FillFixedLists();
    void ApplySalaryCardCaptions();
    void RunTaxMonthStep(int persons);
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

    Ui::TMainFrm *ui;
    QString m_appDir;
    bool m_firstActivation = true;
    bool m_activationQueued = false;
    bool m_loggedIn = false;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, std::function<void()>> m_commands;
    ReportPrinter m_reportPrinter;
};

// The main window while it lives.
extern TMainFrm *MainFrm;
