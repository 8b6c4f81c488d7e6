#pragma once

#include "foundation/ThaiDate.h"

#include <QDialog>

#include <functional>

namespace Ui {
class TVatFrm;
}
class QAction;
class QMenu;
class TDatFrm;

// The withholding data of the Comptroller General's Department ("ภาษีจาก
// กรมบัญชีกลาง"): the rows of one tax year of TB_TAXTB in DatFrm.TaxTbl, read
// from the Department's file, searched, deleted by year, and sent on as
// certificates (report code 217), the web tax file and the PND 1 files.
// Created for one use by the main window.
class TVatFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TVatFrm(QWidget *parent = nullptr);
    ~TVatFrm() override;

    // Opens the list of the tax year, deletes the years not kept and shows
    // the window modally; the list is closed afterwards.
    void Execute();

    QMenu *PopupMenu1() const { return m_menu; }

    // Handlers.
    // The list again, for the tax year, the search text and kind.
    void Edit1Change();
    // The years to keep, stored when they differ from those read at opening.
    void Edit3Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void MenuItem1Click();
    void MenuItem3Click();
    void MenuItem5Click();
    void MenuItem6Click();

    // Today's date; tests set it.
    std::function<TDateTime()> Today = CurrentDate;
    // Prints a report of another window (PrintByCode); the print window's by default.
    std::function<void(int code)> PrintByCode;

private:
    void FormCreate();
    void ShowListState();
    TDatFrm &data() const;

    Ui::TVatFrm *ui;
    QMenu *m_menu = nullptr;
    QAction *m_menuItem1 = nullptr;
    QAction *m_menuItem3 = nullptr;
    QAction *m_menuItem5 = nullptr;
    QAction *m_menuItem6 = nullptr;
    int m_yearsRead = 0;
};
