#pragma once

#include "banking/KtoRow.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Dataset.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPainter;
class QPushButton;
class QRadioButton;
class QStyleOptionViewItem;
class QTabWidget;
class TDBGrid;

// "สอบถามข้อมูล": one pay column listed by a condition and a sort, with its total,
// edited for one person or for every listed person, handed to the KTB Online
// list or printed as report 230.  Made for one run and freed afterwards.
class TAskFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TAskFrm(QWidget *owner = nullptr);
    ~TAskFrm() override;

    void Execute();
    // Fills the lists and opens nothing: Execute without showing the window.
    void Prepare();
    void ShowQueryPage(bool Query);

    // The column of the chosen item; empty until a valid item is chosen.
    QString ColumnName;
    // The name the list starts from when sorted by name.
    QString NameStart;

    db::Dataset &ZQuery1() { return m_query; }

    // The name search's input box (QInputDialog unless a test gives another).
    std::function<QString()> AskName;
    // The hand-over to the KTB Online list (KtoFrm unless a test gives another).
    std::function<void(TransferRows rows)> HandOver;
    // Report 230 (the print window's dispatcher unless a test gives another).
    std::function<void()> PrintList;

    // Handlers.
    void ComboBox1Change();
    void ComboBox1DrawItem(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void SpeedButton2Click();
    void Edit1KeyPress();
    void ComboBox3Change();
    void SpeedButton4Click();
    void DBGrid1DblClick();
    void RadioButton1Click();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void SpeedButton5Click();
    void MenuItem1Click();
    void MenuItem2Click();

private:
    void FormCreate();
    QWidget *CreateQueryPage();
    QWidget *CreateEditPage();
    void RunQuery();
    // The value and amount boxes declared by the column chosen.
    void declareAmountBoxes();
    void ZQuery1AfterOpen();
    void ZQuery1CalcFields(db::Dataset &rows);
    QString ColumnLabel() const;

    db::Dataset m_query;
    db::DataSource m_source;
    QTabWidget *m_pages = nullptr;
    QComboBox *m_item = nullptr;
    QComboBox *m_condition = nullptr;
    QComboBox *m_sort = nullptr;
    QComboBox *m_direction = nullptr;
    QLineEdit *m_value = nullptr;
    QLabel *m_total = nullptr;
    TDBGrid *m_grid = nullptr;
    QRadioButton *m_one = nullptr;
    QRadioButton *m_every = nullptr;
    QLineEdit *m_oneAmount = nullptr;
    QLineEdit *m_everyAmount = nullptr;
    QLabel *m_column = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_person = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_reread = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_findName = nullptr;
    QPushButton *m_report = nullptr;
    QMenu *m_menu = nullptr;
    // The item line of the list shown; a heading chosen returns to it.
    int m_listedItem = -1;
};
