#pragma once

#include <QDialog>

#include <cstdint>

namespace Ui {
class TCarFrm;
}
class QLabel;
class QLineEdit;

// The card entry dialog: a new entry on the current person's salary card (a
// front row and the months on the back row of its fiscal year, optionally
// added to the tax-certificate amounts), or changes to a front row.  The
// caller sets EditId and shows it modally.
class TCarFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCarFrm(QWidget *owner);
    ~TCarFrm() override;

    // -1: a new entry for the current person; else the ID of the front row to change.
    std::int64_t EditId = -1;
    // The next activation fills the boxes afresh (after creation and each close).
    bool NeedsInit = true;

    void FormActivate();
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FillNewEntry();
    void FillFrontRow();
    void FillAdditions();
    QLineEdit *additionBox(int n) const;
    QLabel *additionLabel(int n) const;

    Ui::TCarFrm *ui;
};
