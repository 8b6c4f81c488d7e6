#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class TSigFrm;
}
class QFileDialog;
class TConfig;

// The signer of slips and certificates: name, position lines, date and the
// signature picture, kept in the settings sector Signal.  Created at start
// and kept for the run; Execute fills it from the settings each time, and only
// "บันทึก" writes them back.
class TSigFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSigFrm(QWidget *parent = nullptr);
    ~TSigFrm() override;

    // Fills the dialog from the settings and shows it modally.  Callers go on
    // whatever it returns: true when saved.
    bool Execute();

    // The picture path being edited.
    QString PictureFile() const { return m_pictureFile; }
    QFileDialog *ODD() const { return m_odd; }

    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();

private:
    void FormCreate();
    void ShowPicture(const QString &path);
    TConfig &config() const;

    Ui::TSigFrm *ui;
    QFileDialog *m_odd = nullptr;
    QString m_pictureFile;
};

// The window while the program runs; null before and after.
extern TSigFrm *SigFrm;
