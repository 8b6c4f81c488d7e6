#pragma once

#include <QDialog>

class HeadingPanel;
class QComboBox;
class QLabel;
class QRadioButton;

// "ตั้งค่าสถานะเบิก/งดจ่าย": the pay status of every person of one position or one plan.
// Its heading panel takes the colour of the choice, so that the officer sees at
// a glance whether the list holds positions or plans.
class TStaFrm : public QDialog
{
    Q_OBJECT

public:
    // The heading panel's colour tags: by position, by plan.
    static constexpr int PositionTag = 7;
    static constexpr int PlanTag = 8;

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
    HeadingPanel *m_panel = nullptr;
    int m_changed = 0;
};
