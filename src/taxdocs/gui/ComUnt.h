#pragma once

#include <QDialog>

#include <array>

class HeadingPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// "เปรียบเทียบเพื่อโอนข้อมูล": copies monthly tax amounts of every person from
// one month into another, one line per kind of amount (salary, combined pay,
// tax, back pay, contribution).  Created for one use by the main window.
class TComFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TComFrm(QWidget *parent = nullptr);

    // Every line unticked with no month chosen, then shown modally.
    void Execute();

    // Handlers.
    // The five check boxes: the line of the sender's Tag follows its box.
    void CheckBox1Click(QCheckBox *sender);
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();

    HeadingPanel *Panel1 = nullptr;
    std::array<QCheckBox *, 5> m_checks{};
    // ComboBox1..ComboBox5 the source months, ComboBox6..ComboBox10 the targets.
    std::array<QComboBox *, 10> m_combos{};
    QLabel *m_note = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
