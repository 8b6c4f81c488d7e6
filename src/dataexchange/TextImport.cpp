/*
 * Turns a delimited text file into the grid the column import works from, and can write that grid
 * out as a workbook. LoadTextFile decodes the bytes into lines, and SplitTextLines cuts them into
 * rows, converts fields by the layout's column types and records the shape of each non-blank line
 * in the grid's checks. WriteTextGridWorkbook looks those checks up by grid row number, so rows
 * and checks must come from the same split. Trimming goes through TrimLine wherever the separator
 * matters, because a tab is both a blank and a separator.
 */
#include "dataexchange/TextImport.h"

#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "foundation/reading/AmountText.h"
#include "foundation/DelimitedFields.h"
#include "foundation/OutsideLines.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QFile>

#include <algorithm>

#include <stdexcept>

namespace {

constexpr qint64 MaxTextFileBytes = 256LL * 1024 * 1024;
// Counted in UTF-16 units of the decoded line, not in bytes of the file: 65536 of them.
constexpr qsizetype MaxLineLength = 64 * 1024;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The text travels as UTF-8 inside the exception, so whoever catches it has to read what() as
// UTF-8 to get the Thai back.
[[noreturn]] void refuse(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

namespace {

// Bytes of UTF-16 written without a byte-order mark: in a file of IDs and
// amounts one byte of each pair is NUL for most characters (digits, Latin
// letters and separators; Thai letters have 0x0E), the other seldom.
bool looksLikeUtf16(const QByteArray &bytes)
{
    // NULs are counted apart for even and odd offsets. "12" in little-endian UTF-16 is 31 00 32
    // 00: even 0, odd 2, pairs 2, so 2 * 4 >= 2 and 0 * 4 < 2 * 4 hold and the answer is true.
    // NULs spread evenly over both offsets fail the second test, as in other binary data.
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? even : odd);
    const qsizetype pairs = bytes.size() / 2;
    return pairs > 0 && (std::max(even, odd) * 4 >= pairs && std::min(even, odd) * 4 < std::max(even, odd));
}

// What an "N" field that is not blank shows in the grid: the baht it holds,
// the field itself when it holds no amount in satang.
QString satangText(const AmountText &read, const QString &field)
{
    return read.number() ? QString::fromStdString(read.amount.toString(2)) : field;
}

} // namespace

TextFileLines LoadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(u("ไม่สามารถอ่านแฟ้ม \"") + path + u("\" ได้"));
    // Tested before readAll, so an oversized file is refused without being loaded into memory.
    if (file.size() > MaxTextFileBytes)
        refuse(u("แฟ้ม \"") + path + u("\" มีขนาดใหญ่เกินไป"));
    const QByteArray bytes = file.readAll();
    OutsideLines read;
    try {
        read = ReadOutsideLines(bytes);
    } catch (const std::runtime_error &e) {
        // The decoder's reason is thrown again with the file's path in front, so the user sees
        // which file it concerns.
        refuse(u("แฟ้ม \"") + path + u("\" ") + QString::fromStdString(e.what()));
    }
    TextFileLines out;
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        const OutsideLine &line = read.lines[i];
        // No text of the Thai code page or UTF-8 holds a NUL: every other
        // byte of one is UTF-16 written without its mark.
        if (line.text.contains(QChar(0))) {
            if (looksLikeUtf16(bytes))
                refuse(u("แฟ้ม \"") + path
                       + u("\" เข้ารหัสแบบ UTF-16 โดยไม่มีเครื่องหมายลำดับไบต์ (BOM) อ่านไม่ได้ "
                           "กรุณาบันทึกเป็น UTF-8 หรือ UTF-16 ที่มี BOM แล้วเปิดใหม่"));
            refuse(u("แฟ้ม \"") + path + u("\" มีอักขระ NUL ไม่ใช่แฟ้มข้อความที่นำเข้าได้"));
        }
        if (line.text.size() > MaxLineLength)
            refuse(u("แฟ้ม \"") + path + u("\" มีบรรทัดที่ยาวเกินไป ไม่ใช่แฟ้มข้อความที่นำเข้าได้"));
        // Trimmed only once the separator is known: a tab file's empty last
        // cell is a field.
        out.lines << line.text;
        // Keyed by the line's number from 1, which is how SplitTextLines looks it up. The line
        // itself stays in the list, so later lines keep their numbers.
        if (!line.problem.isEmpty())
            out.unreadable.emplace(static_cast<int>(i) + 1, line.problem);
    }
    // Only blank lines at the end go; a blank line in the middle stays and keeps its number. A
    // last line of nothing but tabs counts as blank here too.
    while (!out.lines.isEmpty() && out.lines.last().trimmed().isEmpty())
        out.lines.removeLast();
    if (out.lines.isEmpty())
        refuse(u("แฟ้ม \"") + path + u("\" ไม่มีข้อมูล"));
    return out;
}

QStringList LoadTextLines(const QString &path)
{
    TextFileLines file = LoadTextFile(path);
    if (!file.unreadable.empty()) {
        // The map is ordered by line number, so its first entry is the earliest unreadable line.
        const auto &[line, problem] = *file.unreadable.begin();
        refuse(u("แฟ้ม \"") + path + u("\" บรรทัดที่ %1 ").arg(line) + problem + u(" ไม่สามารถนำเข้าได้"));
    }
    // Lines read whole, no separator to keep: each trimmed.
    for (QString &line : file.lines)
        line = line.trimmed();
    return std::move(file.lines);
}

// With a tab as separator "12", tab, blank becomes "12" and the tab; with a comma the tab is
// trimmed as well. A null separator protects no blank character.
QString TrimLine(const QString &line, QChar separator)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin].isSpace() && line[begin] != separator)
        ++begin;
    while (end > begin && line[end - 1].isSpace() && line[end - 1] != separator)
        --end;
    return line.mid(begin, end - begin);
}

QChar GuessSeparator(const QString &firstLine)
{
    // A tab before the comma: a sheet saved with tabs keeps its amounts'
    // thousands commas inside the fields.
    const QString line = TrimLine(firstLine, u'\t');
    // The order of this list decides, not the position in the line: "1,5|2" gives "|" although the
    // comma comes first.
    for (const QChar c : {u'$', u';', u'|', u'\t', u','})
        if (line.contains(c))
            return c;
    return QChar();
}

int CountFields(const QString &line, QChar separator)
{
    const QString trimmed = TrimLine(line, separator);
    if (trimmed.isEmpty())
        return 0;
    const QStringList fields = SplitDelimitedFields(trimmed, separator);
    // "1|2|" splits into three fields and counts as 2; "1|2||" splits into four and counts as 3,
    // since just one closing separator is forgiven. A line ending in a quoted empty field does not
    // end with the separator, so that field still counts.
    const bool closing = fields.size() > 1 && fields.last().isEmpty() && trimmed.endsWith(separator);
    return static_cast<int>(fields.size()) - (closing ? 1 : 0);
}

// The widest line sets the grid's width; shorter lines leave their remaining cells empty.
// SplitTextLines turns the -1 for no lines into 0 columns.
int CountColumns(const QStringList &lines, QChar separator)
{
    if (lines.isEmpty())
        return -1;
    int largest = 0;
    for (const QString &line : lines)
        largest = std::max(largest, CountFields(line, separator));
    return largest;
}

QString ConvertTextField(const QString &field, const QString &type, bool last)
{
    if (TrimNumberText(field).isEmpty())
        return {};
    if (type == QStringLiteral("N"))
        return satangText(ReadSatangField(field, last), field);
    if (type == QStringLiteral("D")) {
        QString date = field;
        // A date that lost its leading zero gets it back: "1022567" becomes "01022567" and then
        // "01/02/2567". One zero at most is added, and a text that already has a slash is not cut
        // up again.
        if (date.size() < 8)
            date.prepend(u'0');
        if (!date.contains(u'/'))
            date = date.mid(0, 2) + u'/' + date.mid(2, 2) + u'/' + date.mid(4, 4);
        return date;
    }
    return field;
}

TextGrid SplitTextLines(const QStringList &lines, QChar separator, const ImportLayouts &layouts, int chosenLayout,
                        const BatchProgress &progress, const std::map<int, QString> &unreadable)
{
    TextGrid grid;
    const int n = std::max(0, CountColumns(lines, separator));
    if (n > MaxImportColumns)
        refuse(u("แฟ้มมีข้อมูล ") + QString::number(n) + u(" คอลัมน์ เกิน 200 คอลัมน์ ไม่สามารถนำเข้าได้"));
    grid.columns = n;
    // Layouts count from 1 and 0 means none, so a choice outside the list is pulled to its nearest
    // end before it is used as an index.
    grid.layout = std::clamp(chosenLayout, 0, layouts.count());

    if (layouts.present() && layouts.columns(grid.layout) != n) {
        const QStringList texts = layouts.listTexts();
        const int before = grid.layout;
        // The first layout with exactly n columns wins. Its captions will take grid row 1, so the
        // data starts at row 2, which is what firstLine says. The ID column is set only if the
        // layout names one.
        for (int i = 1; i <= layouts.count(); ++i) {
            if (layouts.columns(i) != n)
                continue;
            grid.layout = i;
            grid.firstLine = QStringLiteral("2");
            if (layouts.pidColumn(i) != 0)
                grid.idColumn = ColumnLetters(layouts.pidColumn(i));
            break;
        }
        grid.message = u("จำนวนคอลัมน์ข้อมูลไม่ตรงกับ \"") + texts.value(before) + u("\" ที่เลือก\nโปรแกรมจะเลือกเป็น \"")
                       + texts.value(grid.layout) + u'"';
    }

    QStringList head{u("บรรทัดที่")};
    for (int j = 1; j <= n; ++j)
        head << ColumnLetters(j);
    grid.rows.push_back(head);
    // Every column starts as plain text; the types below replace this only when a layout is in
    // use.
    for (int j = 0; j < n; ++j)
        grid.types << QStringLiteral("C");
    const bool layout = grid.layout > 0 && layouts.present();
    if (layout) {
        QStringList captions{QStringLiteral("1")};
        for (int j = 1; j <= n; ++j) {
            grid.types[j - 1] = layouts.columnType(grid.layout, j);
            captions << layouts.columnCaption(grid.layout, j);
        }
        grid.rows.push_back(captions);
    }

    if (layout) {
        grid.checks.layoutColumns = layouts.columns(grid.layout);
        // Handed over only with a layout, after its types have replaced the "C" defaults.
        grid.checks.types = grid.types;
    }
    grid.checks.commaSeparated = separator == u',';

    progress.title(u("แยกคอลัมน์"));
    progress.max(static_cast<int>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        progress.stepIt();
        QStringList row(n + 1);
        row[0] = QString::number(grid.rows.size());
        const QString line = TrimLine(lines[i], separator);
        // A blank line keeps an empty row so that the rows after it stay in step with the file,
        // but it gets no entry in the checks.
        if (line.isEmpty()) {
            grid.rows.push_back(row);
            continue;
        }
        TextLineShape shape;
        shape.line = static_cast<int>(i) + 1;
        shape.text = line;
        shape.values = SplitDelimitedFields(line, separator, &shape.quoted);
        // Both counts are kept because they differ after a closing separator: "1|2|" has fields 2
        // and rawFields 3. The loop below then stops at field 2, which is not taken for the line's
        // last.
        shape.fields = CountFields(line, separator);
        shape.rawFields = static_cast<int>(shape.values.size());
        if (const auto bad = unreadable.find(shape.line); bad != unreadable.end())
            shape.unreadable = bad->second;
        // Only the text after the line's last separator counts as its last field.
        for (int k = 1; k <= std::min(shape.fields, n); ++k) {
            const QString &field = shape.values[k - 1];
            // A blank field holds no value wherever it stands, in a column of
            // any type: the run leaves its column as it is.
            if (TrimNumberText(field).isEmpty())
                continue;
            QString value = field;
            if (layout && grid.types[k - 1] == QStringLiteral("N")) {
                // Read here rather than through ConvertTextField, because the kind of failure is
                // needed to list the field and the converted text no longer shows it.
                const AmountText read = ReadSatangField(field, k == shape.rawFields);
                value = satangText(read, field);
                // "-" is no value to the run; a number too large it refuses itself.
                const bool refused = read.kind == AmountText::Kind::NotNumber || read.kind == AmountText::Kind::TooManyDecimals;
                if (refused && TrimBlanks(field) != QStringLiteral("-"))
                    shape.refused.push_back({k, TrimBlanks(field)});
            } else if (layout) {
                value = ConvertTextField(field, grid.types[k - 1], k == shape.rawFields);
            }
            row[k] = value;
        }
        // Must come before the push_back: the size is then the index the row is about to take, and
        // the workbook writer finds the line by that index.
        grid.checks.add(static_cast<int>(grid.rows.size()), std::move(shape));
        grid.rows.push_back(row);
    }
    return grid;
}

void WriteTextGridWorkbook(const QString &path, const std::vector<QStringList> &rows, const QStringList &types,
                           const TextLineChecks &checks, int idColumn, const BatchProgress &progress)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    workbook::CellStyle money;
    money.numberFormat = QStringLiteral("###,###,###,##0.00");
    const std::uint32_t moneyStyle = book.styleIndex(money);
    const auto textCell = [&](int row, int column, const QString &text) {
        workbook::Cell &cell = sheet.cellAt(row, column);
        cell.type = workbook::CellType::Text;
        cell.text = text;
    };
    // A listed line's reason stands after the grid's columns, beside the line.
    const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size()) - 1;
    // Sheet columns count from 0 here, so three data columns fill 0 to 2 and the reasons go to 3.
    const int reasonColumn = std::max(1, columns);
    progress.title(u("สร้างไฟล์ Excel"));
    progress.max(static_cast<int>(rows.size()) - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        progress.stepIt();
        // Row 0, the column letters, is not written, so grid row 1 becomes the sheet's first row
        // and row numbers shown in the grid match those in Excel.
        const int sheetRow = static_cast<int>(r) - 1;
        const std::vector<LineProblem> problems = checks.workbookProblems(static_cast<int>(r), idColumn);
        // A problem covers the columns first to last, both included, numbered from 1 like the
        // grid's.
        const auto marked = [&](int column) {
            return std::any_of(problems.cbegin(), problems.cend(),
                               [column](const LineProblem &p) { return column >= p.first && column <= p.last; });
        };
        for (int c = 1; c <= columns; ++c) {
            if (marked(c)) {
                // What the file wrote there, never read as an amount or an ID.
                const QString field = TrimBlanks(checks.lines.at(static_cast<int>(r)).values.value(c - 1));
                textCell(sheetRow, c - 1, field.isEmpty() ? NotImportedMark() : field + u' ' + NotImportedMark());
                continue;
            }
            const QString t = rows[r].value(c).trimmed();
            if (t.isEmpty())
                continue;
            const QString type = types.value(c - 1);
            const SheetAmount read = ReadSheetAmount(t);
            // Ten or more characters stay text, so long digit strings such as a 13-digit citizen
            // ID are not turned into numbers: "123456.00" has nine and becomes a number,
            // "1234567.00" has ten and is written as text. With a layout, just the "N" columns
            // give numbers.
            if (!t.startsWith(QStringLiteral("---")) && t.size() < 10 && read.kind == SheetAmount::Kind::Number
                && (types.isEmpty() || type == QStringLiteral("N"))) {
                workbook::Cell &cell = sheet.cellAt(sheetRow, c - 1);
                cell.type = workbook::CellType::Number;
                cell.number = read.amount.toDouble();
                cell.style = moneyStyle;
            } else {
                textCell(sheetRow, c - 1, t);
            }
        }
        // A line can have several problems; their texts are joined into the one reason cell.
        if (!problems.empty()) {
            QStringList reasons;
            for (const LineProblem &p : problems)
                reasons << p.text;
            textCell(sheetRow, reasonColumn, reasons.join(u' '));
        }
    }
    // Saved once, after the whole grid is built, so an exception while filling the sheet leaves
    // nothing written at path.
    workbook::SaveXls(book, path);
}
