#pragma once

#include "banking/DirectPayChoices.h"
#include "banking/DirectPayPrompts.h"
#include "banking/DirectPaySettings.h"
#include "registers/PersonOrder.h"
#include "foundation/ThaiDate.h"
#include "registers/ReportScope.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TSljFrm;
}
class DirectPayDialogs;
class QAction;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QListWidget;
class QMenu;
class QTableWidget;
class TConfig;
class TDatFrm;

// The direct-pay exchange with the Comptroller General's Department for the
// persons of the print window's scope: the LOAN items and their codes, the
// combined channels, the reward rows, the creditor debt rows, the paying unit
// and province, and the files made from them.  Created at start and kept for
// the whole run; Execute fills every list and box from the settings each time.
// The LOAN items, the channels and the paying unit are stored as they are
// edited, the reward rows when the window closes.
class TSljFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSljFrm(QWidget *parent = nullptr);
    ~TSljFrm() override;

    // The run method, for the staff type's text and the scope whose persons
    // the print window's send command has just opened.
    void Execute(const QString &staffTypeName, const ReportScope &scope = ReportScope());

    // The officer's side of the window's commands: its own dialogs unless a
    // test gives a script (null: the dialogs again).
    void SetPrompts(DirectPayPrompts *prompts);
    // Prints report code 200 + n through the print window ("พิมพ์ DEBT": 12);
    // without one the print command does nothing.
    void SetPrintByCode(std::function<void(int)> print);
    // Today's date for the month and year boxes.
    std::function<TDateTime()> Today = CurrentDate;

    // The person list reordered for an export (0 NAME, 1 PID, 2 DCODE) and put back.
    void SortSalaryQuery(int mode);
    void RestoreSalaryQuery();

    // The LOAN items and channels (settings sector SLJ6).
    bool FindColumnUse(const QString &columnText, QString &where);
    void SaveLoanItems();
    void FillColumnLists();
    void ShowChannelItems(int channel);
    // The LOAN items as JList holds them, in order.
    QList<LoanItem> LoanItems() const;
    // What the LOAN page and the ticked debt rows show, for the workbooks and
    // the printed direct-pay reports; the year as ReadBuddhistYear reads it
    // (DirectPayChoices::year).
    DirectPayChoices Choices() const;

    // The debt page: the list or the edit page, and the grid's last row emptied.
    void ShowDebtList(bool listMode);
    void ClearLastDebtRow();

    // The paying units and provinces of slj6.dat into ComboBox5 and ComboBox6.
    void LoadSlj6Lists();

    // Handlers.
    void MComboKeyPress(QWidget *control);
    void PageControl1Change();
    void PageControl3Change();
    void ComboBox5Change();
    void BitBtn5Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn6Click();
    void SpeedButton12Click(int tag);
    void SpeedButton1Click();
    void JListDblClick();
    void MenuItem5Click();
    void MenuItem17Click(int tag);
    void Edit7Change();
    void SpeedButton2Click();
    void ComboBox1Change();
    void SpeedButton3Click();
    void ListBox1Click();
    void ListBox1DblClick();
    void MenuItem3Click();
    void ListBox2DblClick();
    void MenuItem4Click();
    void MenuItem1Click();
    void MenuItem2Click();
    // The control register of the staff type shown (TTotFrm).
    void MenuItem14Click();
    // The workbooks SLJ.6, SRJ.7 and the LOAN layout.
    void MenuItem10Click();
    void MenuItem15Click();
    void MenuItem11Click();
    // The print menu's reports by their Tag: 14, 7 or 13.
    void MenuItem6Click(int tag);

    // The reward rows and their file (page TabSheet7, editor TabSheet8).
    void SpeedButton7Click();
    void BGridDblClick();
    void BitBtn3Click();
    void BitBtn7Click();
    void SpeedButton8Click();
    void BGridCheckboxToggled(int row);
    void SpeedButton11Click();

    // The creditor debt rows and the DEBT files (page TabSheet3).
    void SpeedButton5Click();
    void DebtGridDblClick();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton10Click();
    void MenuItem8Click(int tag);

    QFileDialog *SDD() const { return m_sdd; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // box's text read by its declaration; problem is the bare reason, for the
    // caller to name the box.
    static TypedValue DeclaredValue(const QWidget *box, const QString &text);
    // The value typed into box read by its declaration, or nothing after its
    // refusal naming the box (as one that stops deed), the focus back on it.
    std::optional<TypedValue> ReadBox(QWidget *box, const QString &deed);
    // The entry of the paying-unit or province box ("code#name") with its
    // code read by the box's declaration (ReadSlj6Entry).
    static TypedValue EntryOfBox(const QComboBox *box);
    // The LOAN page's year (Edit1) read as a Buddhist-era year, or nothing
    // after its refusal naming the box: the files carry the year read, in
    // Arabic digits.
    std::optional<int> LoanYear();
    void FormCreate();
    void CreateMenus();
    void ConnectHandlers();
    void ShowLoanItems(const QList<LoanItem> &items);
    void ShowLoanItemCount();
    void FillDebtColumns(const QList<DirectPayChannel> &channels);
    void LoadRewardRows();
    void StoreRewardRows();
    void ShowRewardEditor(bool editing);
    void AppendRewardRow();
    void LoadDebtRows(const DirectPaySettings &settings);
    void AppendDebtRow();
    // A row of a grid with a check column first: unticked, its text cells
    // read-only, one of them centred.
    static void AppendCheckRow(QTableWidget *grid, int centredColumn);
    // The grid's rows as stored, and with their ticks.
    QList<DebtRow> DebtRows() const;
    QList<DebtGridRow> DebtGridRows() const;
    void StoreDebtList();
    QString Slj6Path() const;
    DirectPayPrompts &prompts() { return *m_prompts; }
    TDatFrm &data() const;
    TConfig &config() const;

    Ui::TSljFrm *ui;
    ReportScope m_scope;
    std::unique_ptr<DirectPayDialogs> m_dialogs;
    DirectPayPrompts *m_prompts = nullptr;
    std::function<void(int)> m_printByCode;
    // Ticking a reward row unticks the others without coming back here.
    bool m_tickingRewards = false;
    // The SList lines the JList lines are drawn from.
    QStringList m_itemLines;
    QFileDialog *m_sdd = nullptr;

    QMenu *Pop = nullptr;
    QMenu *EPop = nullptr;
    QMenu *PPop = nullptr;
    QMenu *DPop = nullptr;
    QMenu *L1Pop = nullptr;
    QMenu *L2Pop = nullptr;
    QMenu *DebtPop = nullptr;

    // The reward editor appends a new row on save.
    bool BonusAddMode = false;
    // The DebtGrid row being edited, -1 for none.
    int DebtEditRow = -1;
    // SalTbl's statement and client-side sort while an export has it reordered;
    // m_savedQuery keeps them with the bound values and the current person.
    QString SavedSalarySql;
    QString SavedSalarySort;
    SavedPersonQuery m_savedQuery;
};

// The window while the program runs; null before and after.
extern TSljFrm *SljFrm;
