#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class TP13Frm;
}

// The choice of up to four pay items for the summary by sub-unit (report
// code 13): the income and expense columns under their headings on the left,
// the chosen ones on the right.  Created at start and kept for the whole run.
class TP13Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TP13Frm(QWidget *parent = nullptr);
    ~TP13Frm() override;

    // Lists the columns with their captions, empties the choice and shows the
    // window modally; true when closed with "พิมพ์", the chosen lines then in
    // items.
    bool Execute(QStringList &items);
    // The chosen lines as the report reads them.
    QStringList ChosenLines() const;

    // Handlers.
    void SButtonClick();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void FormCreate();

    Ui::TP13Frm *ui;
    bool m_print = false;
};

// The window while the program runs; null before and after.
extern TP13Frm *P13Frm;
