#pragma once

#include "foundation/MessageList.h"

#include <QDialog>

#include <functional>

class HeadingPanel;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// The message list: problem rows or results of a batch as a table the user can
// copy or print.  The caller creates it, calls ShowList and deletes it.
class TMesFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TMesFrm(QWidget *parent = nullptr);

    // Fills the window from the message-list text (see MessageList.h) and
    // shows it modally.
    void ShowList(const QStringList &lines);
    // The same with message above the rows: what a finished command did,
    // told in the one window that lists what it did not do.
    void ShowList(const QStringList &lines, const QString &message);
    // The message shown above the rows; empty for a plain list.
    QString Message() const;
    // The filling alone, for a caller that prints without showing.
    void LoadList(const QStringList &lines);

    // What the message-list report prints from.
    const MessageList &list() const { return m_list; }
    int ColumnCount() const { return m_list.columnCount; }
    const QList<int> &ColumnWidths() const { return m_list.columnWidths; }
    const QStringList &ColumnTitles() const { return m_list.columnTitles; }
    QTableWidget *SGrid() const { return m_grid; }

    // The print button hands the window to this routine (the message-list
    // report of the print window); without one the button is disabled.
    using PrintHandler = std::function<void(TMesFrm &)>;
    static void setPrintHandler(PrintHandler handler);

private:
    void BitBtn1Click();
    void BitBtn2Click();

    HeadingPanel *Panel2 = nullptr;
    QFrame *Panel1 = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    MessageList m_list;
};

// The end of a command that may leave rows out: what it did and, in the same
// message, the rows it did not do.  With no row left out (leftOut holds no
// row past its two heading lines) an information box says done; otherwise the
// message list shows done above the rows, so that the officer never reads
// "done" in one box and learns of the rows left out only in the next.
void TellDone(QWidget *owner, const QString &done, const QStringList &leftOut);
