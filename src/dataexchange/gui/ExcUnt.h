#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class PairingLists;
class QCheckBox;
class QPushButton;

// The custom Excel export: the officer pairs merge fields with columns and
// the persons of the print window's scope are written one row each into a new
// Excel 97-2003 workbook.
class TExcFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TExcFrm(QWidget *parent = nullptr);
    ~TExcFrm() override;

    void FormCreate();
    void FormActivate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void MListDblClick();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();

    PairingLists &Lists() { return *m_lists; }
    // The save dialog; tests answer it with a file name ("" for Cancel).
    std::function<QString()> ChooseFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<PairingLists> m_lists;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
};
