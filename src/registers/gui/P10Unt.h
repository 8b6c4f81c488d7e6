#pragma once

#include "foundation/ThaiDate.h"
#include "registers/ReportScope.h"

#include <QDialog>
#include <QStringList>

#include <functional>

namespace Ui {
class TP10Frm;
}
class QFileDialog;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// The custom register designer: the officer picks, in order, the entries that
// become the columns of his table, then prints it (report code 10) or sends
// the same table to an Excel workbook from here.  Created by the dispatcher
// for one run of code 10 and freed after Execute.
class TP10Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TP10Frm(QWidget *parent = nullptr);
    ~TP10Frm() override;

    // Fills the lists and shows the dialog modally; items gets the chosen
    // lines in order however it closes.  True only when closed with "พิมพ์".
    bool Execute(QStringList &items);

    // The scope the Excel send covers: the print window's unless set.
    void SetScope(std::function<ReportScope()> scope) { m_scope = std::move(scope); }
    // Today, whose month the month prompt starts from.
    std::function<TDateTime()> Today = CurrentDate;

    QFileDialog *SDD() const { return m_sdd; }

    // Handlers.
    void List1DrawItem(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void SetActionsEnabled(bool enabled);

private:
    enum class Choice { None, Print, Cancel };

    void FormCreate();
    bool AskMonth(int &month);
    QStringList ChosenLines() const;
    void ShowWidth();

    Ui::TP10Frm *ui;
    QFileDialog *m_sdd = nullptr;
    std::function<ReportScope()> m_scope;
    Choice m_choice = Choice::None;
    // The chosen columns' width in hundredths of an inch, kept exact.
    int m_width = 0;
};
