#pragma once

#include <QDialog>

class HeadingPanel;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// "กำหนดยอดหนี้ไม่ให้ยกหนี้ออก": the expense columns that are never dropped
// when a reduction run drops the deductions of a person below the threshold
// (settings Cancel/6 .. Cancel/34).  Made by the run's questions and gone
// after Execute.
class TCelFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TCelFrm(QWidget *parent = nullptr);

    // Lists the 29 columns ticked from their settings and shows the window
    // modally; true only when it was closed with "บันทึก", which stored the ticks.
    bool Execute();

    QListWidget *list() const { return CList; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void CListClickCheck();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Panel2Resize();

    HeadingPanel *Panel1 = nullptr;
    QListWidget *CList = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    bool m_saved = false;
};
