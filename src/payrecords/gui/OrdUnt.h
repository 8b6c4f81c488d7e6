#pragma once

#include <QDialog>

namespace Ui {
class TOrdFrm;
}

// The order dialog: writes an order number, its date and a remark into every
// salary-card front row of a staff type and level range whose order is not
// settled, for all persons at once.
class TOrdFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TOrdFrm(QWidget *owner);
    ~TOrdFrm() override;

    // Starts from empty boxes and today's dates and shows the dialog modally.
    int Execute();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();

    Ui::TOrdFrm *ui;
};
