#pragma once

#include <QDialog>

class HeadingPanel;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The two-option chooser behind SelectOption.
class TSelFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelFrm(QWidget *parent = nullptr);

    // Shows the two options under caption with option index checked (-1, or
    // anything outside -1..1: none) and returns whether the user confirmed.
    // index comes back as the checked option (-1: none), also after cancel.
    bool Execute(const QString &caption, const QString &option1, const QString &option2, int &index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void Panel2Resize();
    int checkedIndex() const;

    HeadingPanel *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *m_items[2] = {nullptr, nullptr};
    QButtonGroup *m_group = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    bool m_confirmed = false;
};

// Asks the user to choose one of two options.  True when confirmed; index is
// the chosen option (0 or 1), or -1 when none is checked.
bool SelectOption(const QString &caption, const QString &option1, const QString &option2, int &index,
                  QWidget *parent = nullptr);
