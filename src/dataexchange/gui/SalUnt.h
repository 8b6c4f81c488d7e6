/*
 * Declares a dialog that clears its step list and percentage box on showing and, on saving, writes
 * one of the two for everybody.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// "กำหนดการเลื่อนขั้น . . .": the same promotion remark for every person.
class TSalFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSalFrm(QWidget *owner);

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    QComboBox *m_steps = nullptr;
    QLineEdit *m_percent = nullptr;
};
