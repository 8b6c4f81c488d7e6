#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QWidget;

// The three lists both Excel windows share: the merge-field catalogue, the
// columns A to GR and the pairing lines, with the pair command and the
// removal of a line by double click.
class PairingLists
{
public:
    PairingLists(QWidget *owner, const char *items, const char *columns, const char *pairs, const QColor &heading,
                 const QString &pairsHint);

    QListWidget *Items = nullptr;
    QListWidget *Columns = nullptr;
    QListWidget *Pairs = nullptr;

    // The catalogue as loaded now, the 200 columns, no pairing line.
    void Fill();
    // One pairing line of the chosen item and column, with its refusals and
    // the month prompt of a past-month item; true when a line was added.
    bool PairChosen();
    // "ต้องการลบ "<line>" ใช่หรือไม่ ?" and the line removed on Yes.
    void RemoveCurrent();
    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    QStringList Catalogue() const;
    // The three lists side by side, each on a heading panel of its own
    // ("Panel2" to "Panel4"), with the pair button between the columns and
    // the pairing lines.
    QHBoxLayout *Panels(QPushButton *pair) const;

    // The month of a past-month item ("กำหนดเดือน"); false when cancelled.
    std::function<bool(int &month)> AskMonth;

private:
    QWidget *m_owner;
};

// A button of either window, named for the tests and the program's look-ups.
QPushButton *NewWindowButton(QWidget *owner, const char *name, const QString &caption);

// The file dialog of either window: a new ".xls" to save, or an .xls or .xlsx
// workbook to open; "" when cancelled.
QString AskExcelFile(QWidget *owner, bool save);
