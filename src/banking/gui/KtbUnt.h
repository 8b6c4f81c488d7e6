#pragma once

#include "banking/KtbControlReport.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TKtbFrm;
}
class QFileDialog;
class Currency;
class KtbCalculation;
class QMenu;
class TDatFrm;

// The month's net-pay transfer to Krung Thai Bank from the persons the print
// window's send command left in SalTbl: the calculation of what is
// transferred, the POST.TRF file (refused unless its sum equals the
// calculated total) and the Excel list.  The print window creates it for each
// use and shows it modally.
class TKtbFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TKtbFrm(QWidget *parent = nullptr);
    ~TKtbFrm() override;

    // True after creation and after every close: the next showing resets dates,
    // results and buttons.
    bool FirstActivation = true;
    // The last calculation; a zero CheckTotal means none for the file writer.
    int TransferCount() const;
    Currency CheckTotal() const;

    QMenu *KPop() const { return m_kpop; }
    QFileDialog *SDD() const { return m_sdd; }

    // The transfer control sheet behind "พิมพ์"; until one is set the button
    // stays disabled.
    using PrintHandler = std::function<void(TKtbFrm &)>;
    static void SetPrintHandler(PrintHandler handler);
    // What the control sheet prints, as the window shows it now (the office's
    // name aside).
    KtbControlSheet ControlSheet() const;

    void FormActivate();
    void FormCloseQuery();
    void MComboChange();
    void Date1Change();
    void Date2Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void BitBtn4Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void EnableSaving(bool on);
    TDatFrm &data() const;

    Ui::TKtbFrm *ui;
    std::unique_ptr<KtbCalculation> m_last;
    QMenu *m_kpop = nullptr;
    QFileDialog *m_sdd = nullptr;
};
