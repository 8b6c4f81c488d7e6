#include "dataexchange/TextImport.h"

#include "dataexchange/ImportLayouts.h"
#include "foundation/DelimitedFields.h"
#include "foundation/MoneyText.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QFile>

#include <map>
#include <stdexcept>

namespace {

constexpr qint64 MaxTextFileBytes = 256LL * 1024 * 1024;
constexpr qsizetype MaxLineLength = 64 * 1024;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

[[noreturn]] void refuse(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

namespace {

// The field count most lines of a file have (the larger on a tie); 0 without lines.
int usualFieldCount(const QStringList &lines, QChar separator)
{
    std::map<int, int> seen;
    for (const QString &line : lines)
        if (const int count = CountFields(line, separator); count > 0)
            ++seen[count];
    int usual = 0, times = 0;
    for (const auto &[count, n] : seen)
        if (n >= times) {
            usual = count;
            times = n;
        }
    return usual;
}

} // namespace

QStringList LoadTextLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(u("ไม่สามารถอ่านแฟ้ม \"") + path + u("\" ได้"));
    if (file.size() > MaxTextFileBytes)
        refuse(u("แฟ้ม \"") + path + u("\" มีขนาดใหญ่เกินไป"));
    const QString text = OutsideText(file.readAll());
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.size() > MaxLineLength)
            refuse(u("แฟ้ม \"") + path + u("\" มีบรรทัดที่ยาวเกินไป ไม่ใช่แฟ้มข้อความที่นำเข้าได้"));
        lines << line.trimmed().toString();
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        refuse(u("แฟ้ม \"") + path + u("\" ไม่มีข้อมูล"));
    return lines;
}

QChar GuessSeparator(const QString &firstLine)
{
    const QString line = firstLine.trimmed();
    for (const QChar c : {u'$', u';', u'|', u','})
        if (line.contains(c))
            return c;
    return QChar();
}

int CountFields(const QString &line, QChar separator)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const QStringList fields = SplitDelimitedFields(trimmed, separator);
    const bool closing = fields.size() > 1 && fields.last().isEmpty() && trimmed.endsWith(separator);
    return static_cast<int>(fields.size()) - (closing ? 1 : 0);
}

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
    if (type == QStringLiteral("N")) {
        QString amount = field;
        const qsizetype dash = amount.indexOf(u'-');
        if (!last && dash > 0)
            amount = amount.mid(dash);
        // Satang to baht: exact, the four decimals hold the two the file gives.
        return QString::fromStdString(Currency::fromRaw(StrToMoney(amount).raw() / 100).toString(2));
    }
    if (type == QStringLiteral("D")) {
        QString date = field;
        if (date.size() < 8)
            date.prepend(u'0');
        if (!date.contains(u'/'))
            date = date.mid(0, 2) + u'/' + date.mid(2, 2) + u'/' + date.mid(4, 4);
        return date;
    }
    return field;
}

TextGrid SplitTextLines(const QStringList &lines, QChar separator, const ImportLayouts &layouts, int chosenLayout,
                        const BatchProgress &progress)
{
    TextGrid grid;
    const int n = std::max(0, CountColumns(lines, separator));
    if (n > MaxImportColumns)
        refuse(u("แฟ้มมีข้อมูล ") + QString::number(n) + u(" คอลัมน์ เกิน 200 คอลัมน์ ไม่สามารถนำเข้าได้"));
    grid.columns = n;
    grid.layout = std::clamp(chosenLayout, 0, layouts.count());

    if (layouts.present() && layouts.columns(grid.layout) != n) {
        const QStringList texts = layouts.listTexts();
        const int before = grid.layout;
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

    // What a line should hold: its layout's columns; without one, what most
    // lines hold.  A line of more fields (an amount with unquoted thousands
    // commas) or fewer would put its values under other columns.
    const int expected = layout ? layouts.columns(grid.layout) : usualFieldCount(lines, separator);

    progress.title(u("แยกคอลัมน์"));
    progress.max(static_cast<int>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        progress.stepIt();
        QStringList row(n + 1);
        row[0] = QString::number(grid.rows.size());
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) {
            grid.rows.push_back(row);
            continue;
        }
        const QStringList fields = SplitDelimitedFields(line, separator);
        const int count = CountFields(line, separator);
        const int raw = static_cast<int>(fields.size());
        // A closing separator is no field too many, nor its empty field one too few.
        if (expected > 0 && (count > expected || raw < expected))
            grid.lineProblems[static_cast<int>(grid.rows.size())] =
                u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ตรงกับ %3 คอลัมน์ ไม่นำเข้า").arg(i + 1).arg(count).arg(expected);
        // Only the text after the line's last separator counts as its last field.
        for (int k = 1; k <= std::min(count, n); ++k) {
            const QString &field = fields[k - 1];
            const QString value = layout ? ConvertTextField(field, grid.types[k - 1], k == raw) : field;
            if (!value.isEmpty())
                row[k] = value;
        }
        grid.rows.push_back(row);
    }
    return grid;
}

void WriteTextGridWorkbook(const QString &path, const std::vector<QStringList> &rows, const QStringList &types,
                           const BatchProgress &progress)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    workbook::CellStyle money;
    money.numberFormat = QStringLiteral("###,###,###,##0.00");
    const std::uint32_t moneyStyle = book.styleIndex(money);
    progress.title(u("สร้างไฟล์ Excel"));
    progress.max(static_cast<int>(rows.size()) - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        progress.stepIt();
        for (qsizetype c = 1; c < rows[r].size(); ++c) {
            const QString t = rows[r][c].trimmed();
            if (t.isEmpty())
                continue;
            const QString type = types.value(c - 1);
            workbook::Cell &cell = sheet.cellAt(static_cast<int>(r) - 1, static_cast<int>(c) - 1);
            if (!t.startsWith(QStringLiteral("---")) && t.size() < 10 && IsNumeric(t)
                && (types.isEmpty() || type == QStringLiteral("N"))) {
                cell.type = workbook::CellType::Number;
                cell.number = StrToMoney(t).toDouble();
                cell.style = moneyStyle;
            } else {
                cell.type = workbook::CellType::Text;
                cell.text = t;
            }
        }
    }
    workbook::SaveXls(book, path);
}
