/*
 * Gives the import and export windows a cell-by-cell view of a workbook held in memory. Connect
 * must come first, then Open or NewWorkbook supplies the book and SelectSheet sets the working
 * sheet that cell calls use. Reads pass through CellText, whose text the integer, money and date
 * readers then interpret; writes obtain their cell from writableCell and change its look by
 * pointing it at another style index. Positions count from 1 for callers and from 0 in the
 * workbook. SaveAs picks the writer and extension from m_fileFormat, while m_formatNumber records
 * what the held workbook was read from or last saved as.
 */
#include "foundation/workbook/Excel.h"

#include "foundation/workbook/SheetAmount.h"

#include "foundation/ConvertError.h"
#include "foundation/StrUtil.h"
#include "foundation/ThaiText.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsxReader.h"

#include <charconv>
#include <limits>

using namespace workbook;

namespace {

// The format numbers Excel gives its file formats.
struct FormatEntry
{
    TFileFormat format;
    int number;
};
// Searched in both directions, so each format and each number may appear only once. ftNotSupport
// has no row and falls through to 51 in ExcelFormatNumber.
constexpr FormatEntry FormatNumbers[] = {
    {ftDefault, 51},     {ftCSV, 6},          {ftCSVMac, 22},          {ftCSVMSDOS, 24},
    {ftCSVWindows, 23},  {ftExcel95, 39},     {ftExcel972003, 56},     {ftExcel9795, 43},
};

QString noWorkbook()
{
    return QStringLiteral("ยังไม่ได้เปิดหรือสร้างสมุดงาน Excel");
}

// A text that typing into a cell would turn into a number without losing anything:
// plain decimal digits with an optional sign and point, no leading zeros that would
// drop, at most 15 significant digits.
bool asNumber(QStringView text, double &value)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    const QStringView t = text.sliced(b, e - b);
    // The limit of 40 characters keeps the copy below inside ascii, since each character adds at
    // most one byte.
    if (t.isEmpty() || t.size() > 40)
        return false;
    char ascii[48];
    qsizetype n = 0;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        // Only a minus is copied, because std::from_chars does not accept a leading plus.
        if (t[0] == u'-')
            ascii[n++] = '-';
        ++i;
    }
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype intStart = i;
    while (i < t.size() && isDigit(t[i]))
        ascii[n++] = static_cast<char>(t[i++].unicode());
    const qsizetype intDigits = i - intStart;
    qsizetype fracDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        ascii[n++] = '.';
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ascii[n++] = static_cast<char>(t[i++].unicode());
            ++fracDigits;
        }
        // A point needs a digit after it: "5." stays text, while ".5" is a number.
        if (fracDigits == 0)
            return false;
    }
    if (i != t.size() || intDigits + fracDigits == 0)
        return false;
    if (intDigits > 1 && t[intStart] == u'0')
        return false; // "0012" keeps its zeros as text
    // Significant digits: from the first non-zero digit to the last non-zero one.
    qsizetype first = -1, last = -1, position = 0;
    // Positions count digits only, skipping the point. "1200.50" has its first non-zero digit at 0
    // and its last at 4, so it counts as 5 significant digits. Beyond 15 a double might not give
    // the same digits back, so the text is kept.
    for (qsizetype k = intStart; k < t.size(); ++k) {
        if (!isDigit(t[k]))
            continue;
        if (t[k] != u'0') {
            if (first < 0)
                first = position;
            last = position;
        }
        ++position;
    }
    if (first >= 0 && last - first + 1 > 15)
        return false;
    const auto res = std::from_chars(ascii, ascii + n, value);
    return res.ec == std::errc();
}

bool isBlank(QStringView text)
{
    // An empty text counts as blank too.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

bool parseInt32(const QString &text, int &value)
{
    // Characters outside Latin-1 are either dropped or turned into "?". The length check catches
    // the first case, and the check that parsing reached the end catches the second.
    const QByteArray ascii = text.toLatin1();
    if (text.isEmpty() || ascii.size() != text.size())
        return false;
    const char *begin = ascii.constData();
    const char *end = begin + ascii.size();
    // std::from_chars refuses a plus, so one is skipped here. "+-5" keeps its plus and therefore
    // fails instead of being read as -5.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    const auto res = std::from_chars(begin, end, value);
    return res.ec == std::errc() && res.ptr == end;
}

// Whole-number parts of a date text; anything else is the conversion error of the
// date as a whole.
int datePart(const QString &part, const QString &whole)
{
    qsizetype lead = 0;
    while (lead < part.size() && part.at(lead) == u' ')
        ++lead; // leading blanks are allowed in a number, as in "15/ 7/2567"
    int value = 0;
    // Only leading blanks were skipped; an empty part or one with anything after the digits
    // throws. The message quotes the whole date, not the part.
    if (!parseInt32(part.mid(lead), value))
        throw ConvertError(QStringLiteral("\"%1\" ไม่ใช่วันที่ที่ถูกต้อง").arg(whole));
    return value;
}

TDateTime encodeDate(int year, int month, int day)
{
    const QDate d(year, month, day);
    // QDate accepts years before 1, so they are refused separately.
    if (year < 1 || !d.isValid())
        throw ConvertError(QStringLiteral("ไม่มีวันที่ %1/%2/%3 ในปฏิทิน").arg(day).arg(month).arg(year));
    return DateTimeOf(d);
}

// FileName without its extension; a name without one stays whole.
QString baseName(const QString &fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    // A point counts as the start of an extension only after the last slash, so "a.b/list" stays
    // whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    QString base = dot > slash ? fileName.left(dot) : fileName;
    // The added point shields blanks at the end of the name from TrimBlanks and is taken off again
    // below.
    base = TrimBlanks(base + QStringLiteral(".  "));
    if (base.endsWith(u'.'))
        base.chop(1);
    return base;
}

} // namespace

int ExcelFormatNumber(TFileFormat format)
{
    for (const auto &e : FormatNumbers)
        if (e.format == format)
            return e.number;
    return 51;
}

TFileFormat FileFormatOfNumber(int number)
{
    for (const auto &e : FormatNumbers)
        if (e.number == number)
            return e.format;
    return ftNotSupport;
}

QString SaveAsExtension(TFileFormat format)
{
    switch (format) {
    case ftCSV:
    case ftCSVMac:
    case ftCSVMSDOS:
    case ftCSVWindows:
        return QStringLiteral(".csv");
    case ftExcel95:
    case ftExcel972003:
    case ftExcel9795:
        return QStringLiteral(".xls");
    case ftDefault:
    case ftNotSupport:
        break;
    }
    return QStringLiteral(".xlsx");
}

TExcel::TExcel(QObject *owner) : QObject(owner) {}

TExcel::~TExcel() = default;

void TExcel::Connect(bool visible)
{
    m_connected = true;
    m_visible = visible;
    // The workbook layer writes every format of Excel 2007 and later.
    m_version = QStringLiteral("16.0");
}

void TExcel::SetCellFont(const TExcelFont &font)
{
    // Font() hands out a reference to m_font, so a caller may pass that very object back.
    if (&font != &m_font)
        m_font = font;
}

Workbook &TExcel::requireBook()
{
    if (!m_connected || !m_book)
        throw WorkbookError(noWorkbook());
    return *m_book;
}

Sheet *TExcel::workingSheet()
{
    // m_working is -1 between loading a file and selecting a sheet, and stays so if the workbook
    // has no sheets; the range check turns that into null.
    if (!m_connected || !m_book || m_working < 0 || m_working >= m_book->sheetCount())
        return nullptr;
    return &m_book->sheet(m_working);
}

Sheet &TExcel::requireWorkingSheet()
{
    Sheet *sheet = workingSheet();
    if (!sheet)
        throw WorkbookError(noWorkbook());
    return *sheet;
}

TFileFormat TExcel::FileFormat()
{
    requireBook();
    // Asking for the format also sets it as the one SaveAs will write. After opening an .xls, this
    // call makes the next SaveAs write .xls; without it, SaveAs keeps whatever m_fileFormat held
    // before.
    m_fileFormat = FileFormatOfNumber(m_formatNumber);
    return m_fileFormat;
}

void TExcel::NewWorkbook()
{
    if (!m_connected)
        throw WorkbookError(noWorkbook());
    auto book = std::make_unique<Workbook>();
    book->addSheet(QStringLiteral("Sheet1"));
    m_book = std::move(book);
    // The sheet reader belongs to the file opened before, and the remembered format changes hold
    // style indexes of the old workbook. Both must go whenever m_book is replaced.
    m_sheets.reset();
    m_formatChanges.clear();
    m_formatNumber = 51;
    m_working = 0;
}

void TExcel::Open(const QString &fileName)
{
    if (!m_connected)
        return;
    FileKind kind = FileKind::Unknown;
    // Everything is loaded into locals first, so an exception leaves the current workbook, its
    // reader and its name untouched.
    Workbook book;
    std::unique_ptr<XlsxSheets> sheets;
    try {
        book = OpenWorkbook(fileName, &kind, sheets);
    } catch (const WorkbookError &e) {
        throw WorkbookError(QStringLiteral("Open from file : (%1) error.").arg(fileName) + QLatin1Char('\n')
                            + e.message());
    }
    m_book = std::make_unique<Workbook>(std::move(book));
    m_sheets = std::move(sheets);
    m_formatChanges.clear();
    m_formatNumber = kind == FileKind::Xls ? 56 : 51;
    // Drops the old selection before SelectSheet(1), which also brings the first sheet's cells
    // into the workbook.
    m_working = -1;
    m_fileName = fileName;
    SelectSheet(1);
}

const Workbook *TExcel::CurrentWorkbook() const
{
    // Sheets that were never selected may not have their cells in the workbook yet, so they are
    // brought in before anyone sees it whole. This changes the workbook although the method is
    // const, and SaveAs depends on it to write every sheet.
    if (m_sheets && m_book)
        m_sheets->keepAll(*m_book);
    return m_book.get();
}

void TExcel::SaveAs(const QString &fileName)
{
    if (!m_connected)
        return;
    requireBook();
    const Workbook &book = *CurrentWorkbook();
    const QString base = baseName(fileName);
    TFileFormat format = m_fileFormat;
    if (m_version.toDouble() < 12)
        format = ftExcel972003;
    // The extension follows the format, not the name given: "report.xls" saved as ftDefault
    // becomes "report.xlsx".
    const QString name = base + SaveAsExtension(format);
    // Stands for all three .xls formats, so a later FileFormat() reports ftExcel972003 even when
    // ftExcel95 was asked for.
    int written = 56;
    switch (format) {
    case ftExcel95:
    case ftExcel972003:
    case ftExcel9795:
        // Excel 5 and 95 files are not written; Excel 97-2003 reads in every version.
        SaveXls(book, name);
        break;
    case ftCSV:
    case ftCSVMac:
    case ftCSVMSDOS:
    case ftCSVWindows: {
        CsvDocument::Options options;
        options.encoding = CsvDocument::Encoding::Ansi;
        if (format == ftCSVMac)
            options.lineEnd = "\r";
        SaveCsv(book, name, options);
        written = ExcelFormatNumber(format);
        break;
    }
    case ftDefault:
    case ftNotSupport:
        SaveXlsx(book, name);
        written = 51;
        break;
    }
    // Recorded only after the writer has returned, so a save that throws leaves the old format
    // number and file name in place.
    m_formatNumber = written;
    m_fileName = name;
}

int TExcel::SheetCount() const
{
    // Giving 0 without a workbook makes the range checks in SheetName and SelectSheet refuse every
    // index, so neither needs its own test for a missing book.
    return m_connected && m_book ? m_book->sheetCount() : 0;
}

QString TExcel::SheetName(int index) const
{
    if (index < 1 || index > SheetCount())
        return QString();
    return m_book->sheet(index - 1).name();
}

void TExcel::SelectSheet(int index)
{
    if (index < 1 || index > SheetCount())
        return;
    // The cells are brought in before the sheet becomes the working one, so cell calls never see
    // it half loaded. An index out of range has already returned, leaving the selection as it was.
    if (m_sheets)
        m_sheets->keep(index - 1, *m_book);
    m_working = index - 1;
    m_book->setActiveSheet(index - 1);
}

Sheet *TExcel::ActiveSheet()
{
    Workbook &book = requireBook();
    // Uses the workbook's own active index, not m_working, and checks it because it may lie
    // outside the sheets.
    if (book.activeSheet() < 0 || book.activeSheet() >= book.sheetCount())
        throw WorkbookError(noWorkbook());
    return &book.sheet(book.activeSheet());
}

QString TExcel::ActiveSheetName()
{
    return ActiveSheet()->name();
}

int TExcel::RowCount()
{
    const Sheet &sheet = requireWorkingSheet();
    int first = 0, last = 0;
    // An empty sheet's used range is its first cell.
    if (!sheet.usedRows(first, last))
        return 1;
    // This is a count, not the last row's number: values in rows 3 to 10 give 8, so a loop from
    // row 1 to RowCount() would stop before row 10.
    return last - first + 1;
}

void TExcel::focus(int col, int row)
{
    if (m_focusCell)
        if (Sheet *sheet = workingSheet())
            sheet->setActiveCell(row - 1, col - 1);
}

QString TExcel::CellText(int col, int row)
{
    if (col < 1 || row < 1)
        return QString();
    const Sheet *sheet = workingSheet();
    if (!sheet)
        return QString();
    const Cell *cell = sheet->cell(row - 1, col - 1);
    // Only a text can hold blanks; the texts of values have none.
    const QString text = !cell                         ? QString()
        : cell->type == CellType::Text ? TrimBlanks(cell->text)
                                       : CellValueText(*cell);
    // Reading moves the active cell as well when FocusCell is on, even if the cell is empty.
    focus(col, row);
    return text;
}

int TExcel::CellInteger(int col, int row)
{
    // Thousands separators go first, then everything from the point on, so "1,250.75" gives 1250:
    // cut off, not rounded.
    QString text = StripChar(CellText(col, row), u',');
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text.truncate(point);
    return CellTextToInt(text);
}

Currency TExcel::CellMoney(int col, int row)
{
    return CellTextToMoney(CellText(col, row));
}

TDateTime TExcel::CellDate(int col, int row)
{
    const QString t = CellText(col, row);
    int day, month, year;
    // An empty text is sent this way on purpose of the result: datePart throws on it, whereas the
    // branch below would pad it to "00000000" and return 0.
    if (t.contains(u'/') || t.isEmpty()) {
        const qsizetype first = t.indexOf(u'/');
        const qsizetype second = first < 0 ? -1 : t.indexOf(u'/', first + 1);
        day = datePart(first < 0 ? t : t.left(first), t);
        if (second < 0)
            throw ConvertError(QStringLiteral("\"%1\" ไม่ใช่วันที่ที่ถูกต้อง").arg(t));
        month = datePart(t.mid(first + 1, second - first - 1), t);
        year = datePart(t.mid(second + 1), t);
    } else {
        // A date held as a number loses its leading zero, so it is padded back to ddmmyyyy:
        // "1072567" becomes "01072567", day 1, month 7, year 2567.
        const QString padded = t.size() < 8 ? QString(8 - t.size(), u'0') + t : t;
        day = datePart(padded.mid(0, 2), t);
        month = datePart(padded.mid(2, 2), t);
        year = datePart(padded.mid(4, 4), t);
        // Years above 2400 are taken as Buddhist era, so 2567 becomes 2024. What is still below
        // 1899 afterwards gives the zero date instead of an error.
        if (year > 2400)
            year -= 543;
        if (year < 1899)
            return 0; // 30 December 1899
    }
    // In the form with slashes, 2567 becomes 2024 and 2451 becomes 1908, while 2450 is left as it
    // stands.
    if (year >= 2451)
        year -= 543;
    return encodeDate(year, month, day);
}

Cell *TExcel::writableCell(int col, int row)
{
    // Null tells the writers to do nothing, which covers a missing connection and positions below
    // 1. A missing workbook or a position past the sheet's limits throws instead.
    if (!m_connected || col < 1 || row < 1)
        return nullptr;
    Sheet &sheet = requireWorkingSheet();
    if (row > XlsxMaxRows || col > XlsxMaxColumns)
        throw WorkbookError(QStringLiteral("เซลล์ %1%2 อยู่นอกขอบเขตของแผ่นงาน").arg(ColumnLetters(col)).arg(row));
    return &sheet.cellAt(row - 1, col - 1);
}

void TExcel::setCellFormat(Cell &cell, const QString &format)
{
    // Export loops give cell after cell the same format: the last changes are kept.
    for (const FormatChange &c : m_formatChanges)
        if (c.from == cell.style && c.format == format) {
            cell.style = c.to;
            return;
        }
    // Cells refer to styles by index, so the style is copied, changed and looked up again; other
    // cells with the old index keep their look.
    CellStyle style = m_book->style(cell.style);
    style.numberFormat = format;
    const std::uint32_t to = m_book->styleIndex(style);
    if (m_formatChanges.size() >= 16)
        m_formatChanges.erase(m_formatChanges.begin());
    // Must come before cell.style is changed, since the entry needs the old index as its key. The
    // list holds at most 16 entries and drops the oldest.
    m_formatChanges.push_back({cell.style, format, to});
    cell.style = to;
}

void TExcel::applyFont(Cell &cell)
{
    if (!m_useFont)
        return;
    CellStyle style = m_book->style(cell.style);
    style.font.name = m_font.name;
    if (m_font.size > 0)
        style.font.size = m_font.size;
    if (m_font.colour.isValid())
        style.font.colour = m_font.colour;
    // The flags only add: a bold cell stays bold when m_font.bold is false. The font name, in
    // contrast, is always replaced.
    style.font.bold = style.font.bold || m_font.bold;
    style.font.italic = style.font.italic || m_font.italic;
    style.font.underline = style.font.underline || m_font.underline;
    style.font.strikeOut = style.font.strikeOut || m_font.strikeOut;
    cell.style = m_book->styleIndex(style);
}

void TExcel::SetCellText(int col, int row, const QString &text)
{
    // A blank text leaves the cell as it is; it does not clear an earlier value.
    if (isBlank(text))
        return;
    Cell *cell = writableCell(col, row);
    if (!cell)
        return;
    // Only texts with non-ASCII characters are trimmed here; an ASCII text that stays text keeps
    // its outer blanks.
    const QString value = HasNonAsciiText(text) ? TrimBlanks(text) : text;
    if (value.size() > MaxTextLength)
        throw WorkbookError(QStringLiteral("ข้อความสำหรับเซลล์ %1%2 ยาวเกิน 32767 ตัวอักษร").arg(ColumnLetters(col)).arg(row));
    applyFont(*cell);
    double number = 0;
    // A cell formatted "@" keeps digits as text. Elsewhere "123" is stored as a number and "0012"
    // as text.
    if (m_book->style(cell->style).numberFormat != u"@" && asNumber(value, number)) {
        cell->type = CellType::Number;
        cell->number = number;
        cell->text.clear();
    } else {
        cell->type = CellType::Text;
        cell->number = 0;
        cell->text = value;
    }
    focus(col, row);
}

void TExcel::WriteText(int col, int row, const QString &text)
{
    if (Cell *cell = writableCell(col, row))
        setCellFormat(*cell, QStringLiteral("@"));
    SetCellText(col, row, text);
}

void TExcel::WriteMoney(int col, int row, Currency amount)
{
    // Zero writes nothing, so the cell keeps its former value and format.
    if (amount.isZero())
        return;
    Cell *cell = writableCell(col, row);
    if (!cell)
        return;
    setCellFormat(*cell, QStringLiteral("###,###,###,##0.00"));
    // What SetCellText makes of the amount's text, without the text: the nearest
    // double to an amount of four decimals is the same either way.
    applyFont(*cell);
    cell->type = CellType::Number;
    cell->number = amount.toDouble();
    cell->text.clear();
    focus(col, row);
}

void TExcel::SetNumberFormat(int col, int row, const QString &format)
{
    if (format.isEmpty())
        return;
    if (Cell *cell = writableCell(col, row))
        setCellFormat(*cell, format);
}

void TExcel::SetColumnWidth(int col, int width)
{
    if (col < 1 || !m_connected)
        return;
    requireWorkingSheet().setColumnWidth(col - 1, width);
}

int ColumnIndex(const QString &letters)
{
    const QString t = TrimBlanks(letters).toUpper();
    qint64 n = 0;
    for (const QChar c : t) {
        if (c < u'A' || c > u'Z')
            return 0;
        // Letters count from 1, so "AB" is 1 * 26 + 2 = 28. The 64-bit total is checked after each
        // letter, before it could overflow itself.
        n = n * 26 + (c.unicode() - u'A' + 1);
        if (n > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(n);
}

QString ColumnLetters(int index)
{
    QString out;
    // There is no letter for zero, hence the n - 1: 28 gives "B" and leaves 1, which gives "A" in
    // front, so "AB". 26 gives "Z" and leaves 0, which ends the loop.
    for (qint64 n = index; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
    return out;
}

QString StripChar(const QString &text, QChar ch)
{
    QString out = text;
    out.remove(ch);
    return out;
}

bool IsAmountText(const QString &text)
{
    const QString t = TrimBlanks(text);
    if (t == QStringLiteral(".") || t == QStringLiteral(",") || t == QStringLiteral("-") || t == QStringLiteral("+"))
        return false;
    // This tests characters only, not their order, so "1-2" passes. A comma fails, so "1,000"
    // passes only once its separators are removed.
    for (const QChar c : t)
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'))
            return false;
    return true;
}

Currency CellTextToMoney(const QString &text)
{
    // A text such as "1-2" passes the character test but is no number: it gives 0
    // rather than stopping an import half-way.  Every decimal an amount keeps is
    // read; a fifth is no amount, never rounded away.
    return ReadSheetAmount(text, 4).amount;
}

int CellTextToInt(const QString &text)
{
    const AmountText read = ReadAmountText(text, 0);
    // The range is checked before the cast, since a larger amount would not fit an int:
    // "2147483648" gives 0.
    if (!read.number() || AmountBeyond(read.amount, Currency::baht(std::numeric_limits<std::int32_t>::max())))
        return 0;
    return static_cast<int>(read.amount.wholeBaht());
}

bool HasNonAsciiText(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

bool HasNonAsciiText(const QByteArray &text)
{
    // char may be signed, in which case bytes above 0x7F would compare as negative; the cast
    // prevents that.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

QByteArray ThaiUtf8ToAnsi(const QByteArray &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text.at(i));
        const auto next = static_cast<unsigned char>(text.at(i + 1));
        // UTF-8 writes the Thai block, U+0E00 to U+0E7F, as E0 B8 or E0 B9 plus a third byte. The
        // first such pair is enough to convert the whole text.
        if (b == 0xE0 && (next == 0xB8 || next == 0xB9))
            return Utf8ToAnsi(text);
    }
    return text;
}
