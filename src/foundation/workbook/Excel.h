#pragma once

#include "foundation/Currency.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;

namespace workbook {
class XlsxSheets;
}

enum TFileFormat {
    ftDefault,
    ftCSV,
    ftCSVMac,
    ftCSVMSDOS,
    ftCSVWindows,
    ftExcel95,
    ftExcel972003,
    ftExcel9795,
    ftNotSupport
};

enum TRangeSelectStyle {
    rssContinuous,
    rssDash,
    rssDashDot,
    rssDashDotDot,
    rssDot,
    rssDouble,
    rssSlantDashDot,
    rssLineStyleNone
};

enum THorizontalAlign {
    haCenter,
    haCenterAcrossSelection,
    haDistributed,
    haFill,
    haGeneral,
    haJustify,
    haLeft,
    haRight
};

enum TVerticalAlign { vaBottom, vaCenter, vaDistributed, vaJustify, vaTop };

// Excel's number for a file format ("FileFormat" of a workbook), and back; a number
// outside the table gives ftNotSupport.
int ExcelFormatNumber(TFileFormat format);
TFileFormat FileFormatOfNumber(int number);
// The extension SaveAs gives a file of the format (".xlsx", ".xls", ".csv").
QString SaveAsExtension(TFileFormat format);

// The font written cells get when UseFont is on.  Size 0 and an invalid colour leave
// the cell's own size and colour.
struct TExcelFont
{
    QString name = QStringLiteral("AngsanaUPC");
    int size = 0;
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Workbook access for the import and export windows: open or create a workbook, pick a
// sheet, read and write cells by column and row (both from 1), save.  The workbook is
// held in memory; there is no spreadsheet program behind it.  "Connected" only means
// the component is ready for a workbook: Connect sets it, and freeing the component
// drops the workbook and whatever was not saved with SaveAs.  Texts go in and come out
// as Unicode; no code page is involved.
class TExcel : public QObject
{
public:
    explicit TExcel(QObject *owner = nullptr);
    ~TExcel() override;

    // Visible is kept only: nothing is shown while a workbook is worked on.
    void Connect(bool visible);
    bool Connected() const { return m_connected; }
    bool Visible() const { return m_visible; }
    QString Version() const { return m_version; }

    bool SaveWhenClose() const { return m_saveWhenClose; }
    void SetSaveWhenClose(bool value) { m_saveWhenClose = value; }
    bool UseFont() const { return m_useFont; }
    void SetUseFont(bool value) { m_useFont = value; }
    bool FocusCell() const { return m_focusCell; }
    void SetFocusCell(bool value) { m_focusCell = value; }
    TExcelFont &Font() { return m_font; }
    void SetCellFont(const TExcelFont &font);
    TRangeSelectStyle RangeSelectStyle() const { return m_rangeSelectStyle; }
    void SetRangeSelectStyle(TRangeSelectStyle value) { m_rangeSelectStyle = value; }
    // Kept for callers that set them; they change no cell.
    void SetColAlign(THorizontalAlign value) { m_colAlign = value; }
    void SetRowAlign(TVerticalAlign value) { m_rowAlign = value; }

    // The format of the workbook as it was opened or last saved; throws WorkbookError
    // without a workbook.
    TFileFormat FileFormat();
    // The format SaveAs writes.
    void SetFileFormat(TFileFormat format) { m_fileFormat = format; }
    QString FileName() const { return m_fileName; }

    // A new workbook of one sheet; its sheet becomes the working sheet.  Throws
    // WorkbookError when not connected.
    void NewWorkbook();
    // Reads the workbook (.xls or .xlsx, told by its content) and selects its first
    // sheet.  A file that cannot be read raises "Open from file : (name) error."
    // followed by the reason (a damaged sheet named with its row), and the
    // workbook held before stays as it was.  Every sheet of an .xlsx is read and
    // checked here, but another sheet's cells are kept once it is selected.
    void Open(const QString &fileName);
    // Saves under FileName with the extension of the file format; see SaveAsExtension.
    void SaveAs(const QString &fileName);

    int SheetCount() const;
    QString SheetName(int index) const;
    void SelectSheet(int index);
    // The active sheet and its name; both throw WorkbookError without a workbook.
    workbook::Sheet *ActiveSheet();
    QString ActiveSheetName();
    // Fills the combo box with the sheet names and selects the first sheet.
    // Defined with the windows' code, as it needs a widget.
    void FillSheetList(QComboBox *combo);
    // Rows of the used range: from the first to the last row holding a value (1 for
    // an empty sheet).  Throws WorkbookError without a working sheet.
    int RowCount();

    QString CellText(int col, int row);
    QString ReadCell(int col, int row) { return CellText(col, row); }
    int CellInteger(int col, int row);
    Currency CellMoney(int col, int row);
    // Throws ConvertError for a text that is not a date (an empty cell included).
    TDateTime CellDate(int col, int row);

    void SetCellText(int col, int row, const QString &text);
    void WriteCell(int col, int row, const QString &text) { SetCellText(col, row, text); }
    void WriteText(int col, int row, const QString &text);
    void WriteMoney(int col, int row, Currency amount);
    void SetNumberFormat(int col, int row, const QString &format);
    void SetColumnWidth(int col, int width);

    // The workbook held, every sheet's cells in it, for callers that need more
    // than the cell routines.
    const workbook::Workbook *CurrentWorkbook() const;

private:
    workbook::Workbook &requireBook();
    workbook::Sheet *workingSheet();
    workbook::Sheet &requireWorkingSheet();
    workbook::Cell *writableCell(int col, int row);
    void setCellFormat(workbook::Cell &cell, const QString &format);
    void applyFont(workbook::Cell &cell);
    void focus(int col, int row);

    bool m_connected = false;
    bool m_saveWhenClose = true;
    bool m_useFont = false;
    bool m_visible = false;
    std::unique_ptr<workbook::Workbook> m_book;
    // What reads the cells of an opened .xlsx's sheet when it is first selected:
    // the officer works on one sheet, and a large other one costs its reading only.
    std::unique_ptr<workbook::XlsxSheets> m_sheets;
    int m_formatNumber = 51; // Excel's number for the format of the workbook held
    int m_working = -1;      // the working sheet, from 0
    TRangeSelectStyle m_rangeSelectStyle = rssDot;
    THorizontalAlign m_colAlign = haGeneral;
    TVerticalAlign m_rowAlign = vaBottom;
    bool m_focusCell = false;
    TExcelFont m_font;
    TFileFormat m_fileFormat = ftDefault;
    QString m_fileName;
    QString m_version;

    struct FormatChange
    {
        std::uint32_t from;
        QString format;
        std::uint32_t to;
    };
    std::vector<FormatChange> m_formatChanges;
};

// "A" 1, "Z" 26, "AA" 27, "ZZ" 702, "AAA" 703: letters read as a number in base 26,
// upper or lower case, blanks around ignored.  Empty text, or text with anything but
// letters, gives 0.
int ColumnIndex(const QString &letters);
// The letters of a column number: 1 "A", 27 "AA", 703 "AAA"; 0 and below give "".
QString ColumnLetters(int index);
QString StripChar(const QString &text, QChar ch);
// Digits, "+", "-" and "." only, and not a sign or point alone.  An empty text passes.
bool IsAmountText(const QString &text);
// The amount as every import reads one (ReadAmountText, four decimals); a text
// that is not a number ("1-2", "abc", "1,23") gives 0.
Currency CellTextToMoney(const QString &text);
int CellTextToInt(const QString &text);
bool HasNonAsciiText(const QString &text);
bool HasNonAsciiText(const QByteArray &text);
// A UTF-8 text holding Thai letters in the Thai single-byte code page; any other text
// as it is.
QByteArray ThaiUtf8ToAnsi(const QByteArray &text);
