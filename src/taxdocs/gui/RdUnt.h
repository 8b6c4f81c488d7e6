#pragma once

#include "foundation/ThaiDate.h"

#include <QDialog>

#include <functional>
#include <optional>

namespace Ui {
class TRdFrm;
}
class QMenu;
class TDatFrm;

// The Revenue Department's PND 1 files from the staff records ("ส่งข้อมูล
// ภาษีไปสรรพากร . . ."): "PND1.TXT" and "PND1.xls" of every person of the
// person list as the print window's send command filtered it.  Created for
// one use by the print window.
class TRdFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TRdFrm(QWidget *parent = nullptr);
    ~TRdFrm() override;

    QMenu *PopupMenu1() const { return m_menu; }

    // Handlers.
    // The tax year of today, one less before June, each time the window
    // becomes active, unless the officer has typed a year.
    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void MenuItem1Click();
    void MenuItem2Click();

    // Today's date; tests set it.
    std::function<TDateTime()> Today = CurrentDate;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    TDatFrm &data() const;
    // The year box read as a Buddhist-era year, or nothing after its refusal.
    std::optional<int> TaxYearOfBox();

    Ui::TRdFrm *ui;
    QMenu *m_menu = nullptr;
};
