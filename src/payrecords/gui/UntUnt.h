#pragma once

#include <QDialog>

namespace Ui {
class TUntFrm;
}
namespace db {
class Dataset;
}
class PickListDelegate;
class QFileDialog;
class QMenu;
class TDatFrm;
class TDBGrid;

// The master registers, one tab each over the data module's datasets: units,
// sub-units of a chosen unit, plans, salary bands, positions and the salary
// table.  Rows are added, edited in the grids and deleted here; bands,
// positions and the salary table also go to and come from text files, and the
// salary table's comparison columns move every person of the main window's
// list onto a new table or become the current table.  The row typed on a tab
// is stored before anything else happens: another tab, a file read, a delete,
// a command of its menus, closing; a row the engine refuses stays in edit and
// the window stays where it is.
class TUntFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TUntFrm(QWidget *parent = nullptr);
    ~TUntFrm() override;

    // The grid of tab 0..5 and its dataset.
    TDBGrid *Grid(int tab) const;
    db::Dataset &TabDataset(int tab) const;
    QFileDialog *ODialog() const { return m_oDialog; }
    QFileDialog *SDialog() const { return m_sDialog; }
    // "ย้ายบัญชีเทียบ"'s menu (MenuItem2, MenuItem1) and the grids' menu (MenuItem3).
    QMenu *ComparisonMenu() const { return m_comparisonMenu; }
    QMenu *GridMenu() const { return m_gridMenu; }
    PickListDelegate *BandPickList() const { return m_bandList; }

    void FormActivate();
    // Stores the registers' pending edits; the window then closes.
    bool FormCloseQuery();
    void PageChange();
    void UComboChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();

    // Posts a dataset being edited or inserted (an insert nothing was typed
    // into is dropped) and reads it again; a browsing dataset is left alone.
    static void PostAndRefresh(db::Dataset &dataset);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void SetUpGrids(TDatFrm &data);
    TDatFrm &data() const;
    int tab() const;
    // Stores the row typed on the tab shown last; false when it was refused.
    bool StoreShownTab();

    Ui::TUntFrm *ui;
    QFileDialog *m_oDialog = nullptr;
    QFileDialog *m_sDialog = nullptr;
    QMenu *m_comparisonMenu = nullptr;
    QMenu *m_gridMenu = nullptr;
    PickListDelegate *m_bandList = nullptr;
    bool m_fresh = true;
    int m_shownTab = -1;
};
