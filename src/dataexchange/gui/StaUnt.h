#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;

// "ตั้งค่าสถานะเบิก/งดจ่าย": the pay status of every person of one position or one plan.
class TStaFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TStaFrm(QWidget *owner);

    // By position, "ให้เบิกจ่ายตามปกติ", shown modally.
    void Execute();

    void RadioGroup1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // Persons changed by the last run.
    int Changed() const { return m_changed; }

private:
    void FormCreate();

    QRadioButton *m_byPosition = nullptr;
    QRadioButton *m_byPlan = nullptr;
    QRadioButton *m_paid = nullptr;
    QRadioButton *m_suspended = nullptr;
    QLabel *m_label = nullptr;
    QComboBox *m_list = nullptr;
    QWidget *m_panel = nullptr;
    int m_changed = 0;
};
