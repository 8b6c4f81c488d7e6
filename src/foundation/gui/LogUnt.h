#pragma once

#include <QDialog>

class HeadingPanel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TConfig;

// The start-up log-in.  The caller creates it, calls Execute with the loaded
// password setting and ends the program when it returns false.
class TLogFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TLogFrm(TConfig &config, QWidget *parent = nullptr);

    // password: the stored System/"Password" value.  True when the entry was
    // accepted.  An accepted password kept in the old plain form is stored
    // again in the one-way form, and password then holds the new value.  When
    // the stored password cannot be read (StoredPasswordToCheck) the log-in
    // says so and refuses without asking.
    bool Execute(QString &password);

private:
    void BitBtn1Click();
    void BitBtn2Click();

    TConfig &m_config;
    HeadingPanel *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QString m_stored;
    bool m_accepted = false;
};
