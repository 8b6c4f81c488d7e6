#pragma once

#include "foundation/reading/DayPrompt.h"

#include <QDialog>

#include <cstdint>

class HeadingPanel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The month prompt: asks for a day, a month and a Buddhist-era year, or the
// part of them the mode's bits name (DayPromptDay, DayPromptMonth,
// DayPromptYear; the callers use 2, 6 and 7).  One instance lives for the run.
class TDayFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TDayFrm(QWidget *parent = nullptr);

    // The boxes start from day, month and year, a 0 meaning today's.  On OK,
    // once the shown boxes hold good values, day, month and year get them
    // (hidden ones as they started) and the result is true.  On cancel they
    // are left as they were and the result is false.
    bool Execute(const QString &caption, int mode, std::uint16_t &day, std::uint16_t &month,
                 std::uint16_t &year);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    // Puts every control back where it was designed.
    void restoreLayout();

    HeadingPanel *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *DEdit = nullptr;
    QComboBox *MEdit = nullptr;
    QLineEdit *YEdit = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    int m_mode = 0;
    int m_resultCode = 2;
    DayPromptValues m_values;
};

// The month prompt of the run, third of the long-lived windows; null before and after.
extern TDayFrm *DayFrm;
