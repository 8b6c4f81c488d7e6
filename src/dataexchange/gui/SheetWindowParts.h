#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

class QBoxLayout;
class QComboBox;
class QFileDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TExcel;

// What the workbook windows of the data exchange share.

// A setting box for a column's letters or a row's number.
QLineEdit *NewSettingBox(QWidget *parent, const char *name, int width = 70);
// The framed label that names the open file.
QLabel *NewFileLabel(QWidget *parent, const char *name, const QString &text);
// The open dialog for a workbook: filters as Qt writes them ("Name (*.xls *.xlsx)").
QFileDialog *NewOpenDialog(QWidget *parent, const QString &title, const QStringList &filters);
// The open dialog of .xls and .xlsx files, or any file.
QFileDialog *NewExcelOpenDialog(QWidget *parent);
// The file chosen in the dialog; empty when the officer cancelled.
QString ChosenFile(QFileDialog *dialog);
// The workbook of the file with its sheet names in sheets (the first chosen), or null after its error was
// shown over window.
std::unique_ptr<TExcel> OpenSheetFile(QWidget *window, const QString &fileName, QComboBox *sheets);
// The sheet chosen in the list becomes the workbook's working sheet.
void SelectChosenSheet(TExcel *excel, const QComboBox *sheets);

// A button of the bottom strip: its name, caption and picture.
struct StripButton
{
    const char *name;
    QString text;
    int glyph;
    int width = 80;
};
// The bottom strip under outer with its buttons kept at the right end, the last one rightmost; the buttons in
// the order given.
std::vector<QPushButton *> AddButtonStrip(QWidget *window, QBoxLayout *outer, const std::vector<StripButton> &buttons);

// The rows of a settings panel: a caption and its box, or two pairs side by side, or one control over the
// whole width.
class SettingRows
{
public:
    explicit SettingRows(QGridLayout *grid)
        : m_grid(grid)
    {
    }
    void line(const QString &caption, QWidget *box);
    void line(const QString &caption, QWidget *box, const QString &secondCaption, QWidget *secondBox);
    void wide(QWidget *widget, int firstColumn = 0);
    // The file button and the label naming the file, after the caption when there is one.
    void file(const QString &caption, QWidget *button, QWidget *label);

private:
    QGridLayout *m_grid;
    int m_row = 0;
};
// The message list of a run, shown when it holds rows below its two head lines.
void ShowMissList(QWidget *window, const QStringList &lines);
