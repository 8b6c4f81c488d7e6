#pragma once

#include <QDialog>

#include <functional>

class BackupHost;
class HeadingPanel;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Backup and restore of the live database or of a yearly tax copy.  The main
// window creates it over the data module's BackupHost, shows it modally and
// deletes it.
class TBacFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TBacFrm(BackupHost &host, QWidget *parent = nullptr);

    // The file dialogs: given the proposed path, they give the chosen one, or
    // "" when the user cancels.  Replaceable, so the window runs without them.
    std::function<QString(const QString &proposed)> chooseOpenFile;
    std::function<QString(const QString &proposed)> chooseSaveFile;

private:
    void FormCreate();
    void SelectedClick();
    void CheckBox1Click();
    void BitBtn1Click();

    BackupHost &m_host;
    HeadingPanel *Panel2 = nullptr;
    QGroupBox *Selected = nullptr;
    QRadioButton *m_items[2] = {nullptr, nullptr};
    QButtonGroup *m_group = nullptr;
    QFrame *Panel1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
