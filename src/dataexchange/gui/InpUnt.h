#pragma once

#include "dataexchange/ImportLayouts.h"
#include "dataexchange/TextImport.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TExcel;
struct ColumnImportSource;
namespace Ui {
class TInpFrm;
}

// The column import: values of a sheet or a delimited text file written into
// the persons' pay rows, each paired program item from its source column, the
// persons found by citizen ID.  The window gathers the pairs and the range; the
// run, the check and the text grid live in the core (ColumnImportRun, TextImport).
class TInpFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TInpFrm(QWidget *parent = nullptr);
    ~TInpFrm() override;

    // Fills the window for the mode (1: incomes, expenses and reductions too) and
    // shows it modally.
    void Execute(int mode);
    // The filling alone.
    void Fill(int mode);

    void SpeedButton1Click();
    void PListDblClick();
    void BitBtn5Click();
    void BitBtn1Click();
    void ESheetChange();
    // Enter moves on to the next control (true: used up).
    bool R1EditKeyPress(int key);
    void BitBtn2Click();
    void BitBtn7Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void Edit1Change();
    void ComboBox1Change();
    bool FormCloseQuery();
    void CloseSources();
    void SplitTextFile();
    int CountColumns() const;

    // What the open buttons do once a file is chosen; false leaves no source open.
    bool OpenWorkbook(const QString &fileName);
    bool OpenTextFile(const QString &fileName);

    // The dialogs a test answers in place of the user.  Empty text: cancelled.
    std::function<QString(const QString &filter)> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;
    // The month of a backward amount, "01" to "12"; empty when cancelled.
    std::function<QString()> AskMonth;
    // The two-option chooser of the run: 0 or 1, −1 when cancelled.
    std::function<int()> AskReservedOption;
    std::function<void(const QStringList &lines)> ShowList;
    // The main window's tax-certification re-check.
    std::function<void()> TaxRecheck;

    QStringList Pairs() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void SetTextOpen(bool open);
    void SetWorkbookControls(bool open);
    void ShowBothPages();
    // The sheet's rows of the Excel page, each cell trimmed.
    // The sheet's rows from the row boxes, each read once as a count of rows;
    // nothing when a box is refused (told, the focus back on it).
    std::optional<ColumnImportSource> ExcelSource(const QString &deed);
    QString AppDir() const;

    Ui::TInpFrm *ui;
    std::unique_ptr<TExcel> m_excel;
    QStringList m_lines;
    std::map<int, QString> m_unreadable; // lines whose bytes cannot be read, by line, with why
    bool m_filled = false;
    bool m_layoutReacts = false;
    QStringList m_types;
    TextLineChecks m_lineChecks; // what the run asks of each grid row's line before writing it
    ImportLayouts m_layouts;
};
