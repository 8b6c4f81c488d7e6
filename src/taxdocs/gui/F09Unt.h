#pragma once

#include <QDialog>

#include <array>

class HeadingPanel;
class QLineEdit;
class QPushButton;

// The remarks of form 4109 for the five step-raise codes, edited before each
// print of the form.  The dispatcher makes one for a run and frees it after.
class TF09Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TF09Frm(QWidget *parent = nullptr);

    // Shows the remarks as they stand; true when they were saved with "ตกลง".
    bool Execute();
    bool Accepted() const { return m_accepted; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    // Enter in any of the five edits goes on to the next control.
    bool Edit1KeyPress(QObject *edit, QEvent *event);
    void BitBtn1Click();
    void BitBtn2Click();

    HeadingPanel *Panel2 = nullptr;
    std::array<QLineEdit *, 5> m_edits{};
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    bool m_accepted = false;
};
