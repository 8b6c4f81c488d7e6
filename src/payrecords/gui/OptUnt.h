#pragma once

#include <QDialog>
#include <QString>

#include <array>

namespace Ui {
class TOptFrm;
}
class QFileDialog;
class QLineEdit;

// The office settings: the office's data that reports and agency files print,
// the contribution rules and some print and conversion options.  It shows the
// loaded settings each time it opens, and only "บันทึก" sets the globals and
// writes the settings; a logo chosen or removed meanwhile counts only then.
class TOptFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TOptFrm(QWidget *parent = nullptr);
    ~TOptFrm() override;

    // The logo picker (ODialog).
    QFileDialog *ODialog() const { return m_oDialog; }
    // The logo as the window holds it: a picture file's path, empty for none.
    QString LogoFile() const { return m_logoFile; }

    void FormActivate();
    void CheckBox12Click();
    void SButtonClick();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void ShowLogo();
    void SelectPrintFont();
    // The boxes of the contribution rates and amounts, in the order of their settings.
    std::array<QLineEdit *, 5> rateBoxes() const;
    // Edit4, Edit7, Edit8, Edit9, Edit10: the numbers the agencies gave the office.
    std::array<QLineEdit *, 5> codeBoxes() const;
    // Marks the code boxes whose stored number the start told as none.
    void MarkUnreadCodes();

    Ui::TOptFrm *ui;
    QFileDialog *m_oDialog = nullptr;
    QString m_logoFile;
};
