#pragma once

#include "foundation/ThaiDate.h"
#include "taxdocs/WithholdingData.h"

#include <QDialog>

#include <functional>
#include <optional>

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
    // The years to keep, read when the box is left or the window closed (never
    // at each keystroke, which would store "1" on the way to "10"), and
    // stored when they differ from those stored.  Years that cannot be read
    // are refused in words naming the box, and the box gets the focus: false.
    bool Edit3Change();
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

    // Closing leaves the years box too: years typed that cannot be read keep
    // the window open on them.
    void reject() override;

private:
    void FormCreate();
    void ShowListState();
    // Asks before deleting the years older than those kept; deletes nothing
    // when the stored number cannot be read or the officer says no.
    void DeleteOldYears(int taxYear, const StoredYears &stored);
    TDatFrm &data() const;

    Ui::TVatFrm *ui;
    QMenu *m_menu = nullptr;
    QAction *m_menuItem1 = nullptr;
    QAction *m_menuItem3 = nullptr;
    QAction *m_menuItem5 = nullptr;
    QAction *m_menuItem6 = nullptr;
    // The years box as the window last showed it, and the years stored (none
    // when the stored text is no number of years).
    QString m_yearsShown;
    std::optional<int> m_yearsStored;
    // While the refusal of the years is on screen: its box takes the keyboard,
    // which leaves the years box once more.
    bool m_tellingYears = false;
    // The tax year the list is open on; none while it is closed.
    std::optional<int> m_listYear;
};
