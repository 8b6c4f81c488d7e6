#pragma once

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TKsrFrm;
}
class AtpCalculation;
class Currency;
class QFileDialog;
struct AtpEntries;
class TDatFrm;

// The month's net-pay transfer to Bank of Ayudhya as an ".ATP" file, a fee per
// transfer taken off each person's net pay.  Works on the persons the print
// window's send command left in SalTbl; created by the print window for each
// use and run with Execute.
class TKsrFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TKsrFrm(QWidget *parent = nullptr);
    ~TKsrFrm() override;

    // Fills the window from the settings sector Krungsri and today's date and
    // shows it modally.
    void Execute();

    // The last calculation.
    int TransferCount() const;
    Currency TransferTotal() const;

    QFileDialog *Sdd() const { return m_sdd; }

    // The entries read by their boxes' declarations (the codes in Arabic
    // digits); nothing after a refusal naming the box, told as one that
    // stops deed.
    std::optional<AtpEntries> Entries(const QString &deed);

    // Shared by the five boxes and the date: Enter moves on to the next
    // control (true: the key is used up).
    bool Edit1KeyPress(int key);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    TDatFrm &data() const;

    Ui::TKsrFrm *ui;
    std::unique_ptr<AtpCalculation> m_last;
    QFileDialog *m_sdd = nullptr;
};
