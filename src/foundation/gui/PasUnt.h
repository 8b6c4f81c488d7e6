#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TConfig;

// Sets, changes or removes the start-up password.  cfgPassword is the loaded
// System/"Password" value; it gets the stored value after a save.
class TPasFrm : public QDialog
{
    Q_OBJECT

public:
    TPasFrm(TConfig &config, QString &cfgPassword, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void BitBtn1Click();
    void save();

    TConfig &m_config;
    QString &m_cfgPassword;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
