#pragma once

#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"
#include "registers/ReportPrompts.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

namespace Ui {
class TPrnFrm;
}
class QAction;
class QFileDialog;
class QMenu;
class QRadioButton;
class TDatFrm;
struct ExportWindows;
struct MessageList;

// The print and send-data window: the fifteen reports of its list, the scope
// they cover, preview or printer, and the send-data targets.  Every printed
// report of the program passes through its dispatcher (PrintReport,
// PrintByCode), which asks the officer with this window's dialogs.  Created at
// start and kept for the run.
class TPrnFrm : public QDialog, public ReportPrompts
{
    Q_OBJECT

public:
    explicit TPrnFrm(QWidget *parent = nullptr);
    ~TPrnFrm() override;

    // The report codes; each area provides its routines here at start.
    ReportCodes &Codes() { return m_codes; }

    // The dispatcher with what the controls say now.
    void PrintReport(int code);
    void PrintByCode(int code);
    // Report 206 on the rows of a message list.
    void PrintMessageList(const MessageList &list);

    // Plugs in the window of a send-data target or popup item of a later part
    // of the program: RadioButton6..RadioButton8, RadioButton10..RadioButton12,
    // MenuItem1..MenuItem4 (RadioButton5 and RadioButton9 open the bank and
    // slip menus while one of their items has one) and SpeedButton1.  A target
    // without one stays disabled; a null action disables it again.
    void SetCommand(const QString &controlName, std::function<void()> action);
    bool HasCommand(const QString &controlName) const;

    // The scope and the print method as the controls show them.
    ReportScope Scope() const;
    PrintWindowChoice Choice() const;
    // The heading of the scope for reports.
    QString ScopeHeaderText() const;
    // The text part of the staff type ("พนักงานราชการ"), for the direct-pay window.
    QString StaffTypeName() const;
    // The dialogs the web slip and Excel slip writers use.
    QFileDialog *SDD() const { return m_sdd; }
    QFileDialog *SLD() const { return m_sld; }

    // The slip files of the send-data targets (PrnSlipFiles.cpp): mode 4 the
    // web slip file, mode 5 the web tax file; the Excel slip workbooks, one per
    // unit and sub-unit.  The pay history of the web slip file's month is kept
    // by the saver (TMainFrm::BackupPayMonth in the program).
    void WebExportFile(int mode);
    void ExcelSlipExport();
    void SetPayHistorySaver(std::function<void(int month, int year)> saver);

    // The month and Buddhist-era year of the history slip (code 215), which
    // the pay history window sets before PrintByCode(15).
    void SetHistorySlipPeriod(int month, int year);
    int HistorySlipMonth() const { return m_historySlipMonth; }
    int HistorySlipYear() const { return m_historySlipYear; }

    TDateTime ReportDate() const { return m_dispatcher.ReportDate; }
    QString VoucherNumber() const { return m_dispatcher.VoucherNumber; }
    // True after creation and after every close: the next showing reads the lists again.
    bool NeedsRefresh = true;

    // Handlers.
    void FormActivate();
    void FormCloseQuery();
    void RadioButton1Click();
    void DCheckClick();
    void SCheckClick();
    void LCheckClick();
    void DComboChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click(int tag);
    void SpeedButton1Click();
    void BitBtn3Click();
    // The person list narrowed to the window's scope (codes below 200 and the send-data targets).
    void BuildReportFilter();

    // ReportPrompts, with the program's dialogs.
    void showError(const QString &text) override;
    bool confirm(const QString &text) override;
    bool selectOption(const QString &caption, const QString &option1, const QString &option2, int &index) override;
    std::optional<QString> typeText(const QString &caption, const QString &prompt, const QString &start, BoxKind kind,
                                    const BoxRule &rule) override;
    bool dayPrompt(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                   std::uint16_t &year) override;
    bool runDialog(const QString &dialogName, const ReportDialog &dialog, QStringList &items) override;
    void editSigner() override;
    bool download(const QString &fileName, const QString &localPath) override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void CreateMenus();
    void ShowAvailableItems();
    void ApplyScopeEnabling();
    void UpdateTargets();
    bool RunCommand(const QString &controlName);
    QRadioButton *item(int code) const;
    int ItemIndex() const;
    TDatFrm &data() const;
    ExportWindows SlipExportWindows();

    Ui::TPrnFrm *ui;
    ReportCodes m_codes;
    ReportDispatcher m_dispatcher;
    QMenu *BPop = nullptr;
    QMenu *SPop = nullptr;
    QFileDialog *m_sdd = nullptr;
    QFileDialog *m_sld = nullptr;
    QHash<QString, std::function<void()>> m_commands;
    std::function<void(int, int)> m_payHistorySaver;
    int m_historySlipMonth = 1;
    int m_historySlipYear = 0;
};

// The window while the program runs; null before and after.
extern TPrnFrm *PrnFrm;
