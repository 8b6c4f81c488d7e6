#pragma once

#include "banking/KtbDetailReport.h"
#include "banking/KtoContacts.h"
#include "banking/KtoRows.h"
#include "registers/PersonOrder.h"
#include "foundation/ThaiDate.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

namespace Ui {
class TKtoFrm;
}
class KtoRowsModel;
class QAction;
class QFileDialog;
class QMenu;
class QTableView;
class TDatFrm;
enum class KtoFile;

// The KTB Online transfer list: rows added from the pay records one person or
// everybody at once, edited, deleted, kept in a list file and written as the
// bank's KTB Online text file, POST.TRF or an Excel list, and printed as
// Krung Thai Bank's detail report.  Created at start and kept for the whole
// run, so its rows live from one opening to the next unless the caller asks
// for an empty list.  E-mail and mobile edited in the list go back to the
// pay records with the exports.
class TKtoFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TKtoFrm(QWidget *parent = nullptr);
    ~TKtoFrm() override;

    // KeepRows 0 empties the list first.  The person list is put aside while
    // the window runs its own queries on it and given back as it was (its
    // statement, bound values, sort and current person) when the window closes.
    void Execute(int keepRows);

    KtoRowsModel &Rows() const { return *m_rows; }
    QTableView *SGrid() const;
    QMenu *APop() const { return m_apop; }
    QMenu *DPop() const { return m_dpop; }
    QMenu *SPop() const { return m_spop; }
    QFileDialog *SDD() const { return m_sdd; }
    QFileDialog *Open() const { return m_open; }

    // A cell was edited since the last export that writes contacts back.
    bool ContactsEdited = false;

    // What report 218 prints: the rows, the transfer date, the kind and the
    // total as the window shows them.
    KtbOnlineReportInput OnlineReport() const;
    // Report 218 behind "พิมพ์"; until one is set the button stays disabled.
    using PrintHandler = std::function<void(TKtoFrm &)>;
    static void SetPrintHandler(PrintHandler handler);

    // The person search (TFinFrm.Execute unless a test gives another): true
    // with the chosen person's ID.
    std::function<bool(std::int64_t &id)> SearchPerson;
    // The chooser "เพิ่มข้อมูลทุกคน" (SelectOption unless a test gives another):
    // true with the option 0 or 1.
    std::function<bool(int &choice)> ChooseAddEverybody;
    std::function<TDateTime()> Today = CurrentDate;

    // Handlers.
    void SGridEditingDone();
    void AddTransferRow();
    void UpdateTransferTotals();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem9Click();
    void MenuItem8Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem10Click();

    // Takes the cell still open first; one the list refuses keeps the window open.
    void done(int result) override;

private:
    void FormCreate();
    void CreateMenus();
    void ResetControls();
    TDatFrm &data() const;
    int CurrentRow() const;
    void SelectRow(int row);
    // The save dialog set up as the command asks; the chosen file or empty.
    QString AskSaveFile(const QString &title, const QString &suffix, const QString &filter, const QString &name);
    // Runs write with the contacts written back when a cell was edited; no
    // outcome after an error was shown.
    std::optional<ContactWriteBack> ExportWritingContacts(const std::function<void()> &write);
    // The done message of an export naming, in the same message, the rows
    // whose contacts were left alone and the rows the file left out of a
    // field (unsent, rows of the same message list).
    void ExportDone(const QString &message, const ContactWriteBack &outcome, const QStringList &unsent = {});
    void Refuse(int row, const QString &message);
    // Before a file asks anything: the rows whose codes the file carries and
    // that do not read, named at once (ListCodesRefusal); true when refused.
    bool RefuseUnreadCodes(KtoFile file);
    // "โอนจากบัญชีเลขที่" read by its declaration; nothing after its refusal.
    std::optional<QString> OwnAccount();

    Ui::TKtoFrm *ui;
    KtoRowsModel *m_rows = nullptr;
    QMenu *m_apop = nullptr;
    QMenu *m_dpop = nullptr;
    QMenu *m_spop = nullptr;
    QAction *m_menuItem3 = nullptr;
    QFileDialog *m_sdd = nullptr;
    QFileDialog *m_open = nullptr;
    SavedPersonQuery m_savedSalary;
};

// The window while the program runs; null before and after.
extern TKtoFrm *KtoFrm;
