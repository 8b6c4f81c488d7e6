#pragma once

#include "foundation/ThaiDate.h"
#include "registers/ReportScope.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

namespace Ui {
class TTotFrm;
}
class DirectPayDialogs;
class DirectPayPrompts;
class QComboBox;
class QFileDialog;
class TDatFrm;

// The salary disbursement control register: which income column each of the
// eleven kinds of allowance is paid from, and "บันทึก" writes the month's
// workbook for the persons of the print window's scope.  Made by the
// direct-pay window for each use; the choices are stored however it closes.
class TTotFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TTotFrm(QWidget *parent = nullptr);
    ~TTotFrm() override;

    // Fills the choices from the settings sector RECEIVE, shows the dialog
    // modally for the staff type's text and the print window's scope, and
    // stores the eleven choices when it closes.
    void Execute(const QString &staffTypeText, const ReportScope &scope = ReportScope());

    // Its own dialogs unless a test gives a script (null: the dialogs again).
    void SetPrompts(DirectPayPrompts *prompts);
    // Today, for the month prompt.
    std::function<TDateTime()> Today = CurrentDate;

    // ComboBox1 to ComboBox11, kind 1 first.
    const QList<QComboBox *> &Kinds() const { return m_kinds; }
    QFileDialog *Sdd() const { return m_sdd; }

    void SpeedButton1Click();
    void SpeedButton2Click();
    // Shared by the eleven boxes: Enter moves on to the next control (true:
    // the key is used up).
    bool ComboBox1KeyPress(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    QStringList Choices() const;
    TDatFrm &data() const;

    Ui::TTotFrm *ui;
    ReportScope m_scope;
    QList<QComboBox *> m_kinds;
    QFileDialog *m_sdd = nullptr;
    std::unique_ptr<DirectPayDialogs> m_dialogs;
    DirectPayPrompts *m_prompts = nullptr;
};
