#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/ContractorFile.h"

#include <QDialog>

#include <functional>

namespace Ui {
class TVEmFrm;
}
class QAction;
class QFileDialog;
class QMenu;
class TConfig;
class TDatFrm;

// The contractors' withholding window: the payment type, the claim document
// and the staff types, then either the ".vpd" file of the web certificate
// service (mode 0) or the form 4235 certificates (mode 1).  Created at start
// and kept for the run; Execute fills every control again, so each use
// starts afresh.
class TVEmFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TVEmFrm(QWidget *parent = nullptr);
    ~TVEmFrm() override;

    // Mode 0 writes the file, mode 1 prints; shows the window modally.
    void Execute(int mode);
    int Mode() const { return m_mode; }

    // What the window holds, for the certificates and the file.
    ContractorDetails Details() const;

    QFileDialog *SaveD() const { return m_saveD; }
    QFileDialog *OpenD() const { return m_openD; }
    QMenu *XPop() const { return m_xPop; }

    // Handlers.
    void SpeedButton1Click();
    // Both print items: 0 the current person, 1 everybody the boxes select.
    void MenuItem1Click(int tag);
    void SpeedButton2Click();

    // Today's date; tests set it.
    std::function<TDateTime()> Today = CurrentDate;
    // Prints a report of another window (PrintByCode); the print window's by default.
    std::function<void(int code)> PrintByCode;

private:
    void FormCreate();
    void WriteFile();
    TDatFrm &data() const;
    TConfig &config() const;

    Ui::TVEmFrm *ui;
    QFileDialog *m_saveD = nullptr;
    QFileDialog *m_openD = nullptr;
    QMenu *m_xPop = nullptr;
    QAction *m_menuItem1 = nullptr;
    int m_mode = 0;
};

// The window while the program runs; null before and after.
extern TVEmFrm *VEmFrm;
