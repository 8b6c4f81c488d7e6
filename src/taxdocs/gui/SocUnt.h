#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/SocialSecurityFile.h"

#include <QDialog>

#include <functional>
#include <optional>

namespace Ui {
class TSocFrm;
}
class QFileDialog;
class TDatFrm;

// The Social Security Office's contribution file of a month: the employer's
// details, the period and the staff types, the totals of the chosen persons
// and the file of them.  The persons are those of the person list as the
// print window's send command filtered it.  Created for one use.
class TSocFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSocFrm(QWidget *parent = nullptr);
    ~TSocFrm() override;

    // Fills the window from the settings and today's date, computes the
    // totals and shows the window modally.
    void Execute();

    SocialSecurityChoice Choice() const;
    // The header of the file from the boxes, each read by its kind; nothing
    // after a refusal, which is told naming the box.
    std::optional<SocialSecurityHeader> Header();
    QFileDialog *Save() const { return m_save; }

    // Handlers.
    // The totals again; the click of all four boxes.
    void CheckBox1Click();
    // The period follows the pay date.
    void Date1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // Today's date; tests set it.
    std::function<TDateTime()> Today = CurrentDate;

private:
    void FormCreate();
    TDatFrm &data() const;

    Ui::TSocFrm *ui;
    QFileDialog *m_save = nullptr;
    // The wages of the last totals, which a file of nobody's wages would not carry.
    Currency m_wage;
};
