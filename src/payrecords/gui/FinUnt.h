#pragma once

#include "foundation/db/DataSource.h"

#include <QDialog>
#include <QString>

#include <cstdint>

namespace Ui {
class TFinFrm;
}
class QButtonGroup;
class QMenu;

// The search over every person of the database by name, citizen ID or bank
// account; it gives back the chosen person's place and ID, and can delete the
// person found.  The main window's search and windows of other subsystems
// create it for one run and free it after.  While it is shown its list runs on
// the data module's scratch query, which it closes when it returns.
class TFinFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TFinFrm(QWidget *parent = nullptr);
    ~TFinFrm() override;

    // Shows the search.  On return the four values are those of the row current
    // in the list (empty and 0 when the list is empty); true only when the user
    // chose "เลือก" (button or menu), false on "ยกเลิก" or the close box.
    bool Execute(QString &dCode, QString &sCode, QString &lCode, std::int64_t &id);

    // True after "เลือก", false after "ยกเลิก"; false on creation.
    bool Chosen() const { return m_chosen; }
    QMenu *XPop() const { return m_xpop; }

    void FRadioClick();
    void Edit1Change();
    void CheckBox1Click();
    void DBGrid1DblClick();
    void MenuItem3Click();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();
    void BuildSearchSql();
    int kind() const;

    Ui::TFinFrm *ui;
    QButtonGroup *m_kinds = nullptr;
    QMenu *m_xpop = nullptr;
    db::DataSource m_source;
    bool m_chosen = false;
};
