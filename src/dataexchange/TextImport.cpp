#include "dataexchange/TextImport.h"

#include "dataexchange/ImportLayouts.h"
#include "foundation/DelimitedFields.h"
#include "foundation/MoneyText.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QFile>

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

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A field as a part of an amount is judged: Thai digits read as digits,
// without the blanks around it.
QString judged(const QString &field)
{
    return TrimBlanks(ArabicDigits(field));
}

// The field that may open an amount cut at its thousands commas: one to three
// digits, not led by a zero, after blanks, a sign, an opening parenthesis or
// the stray quote of a field quoted after a blank.
bool headGroup(const QString &field)
{
    // Names, IDs and amounts are turned away before anything is copied.
    if (field.size() > 16)
        return false;
    QString t = judged(field);
    for (const QChar lead : {u'"', u'(', u'-', u'+'})
        if (t.startsWith(lead))
            t = TrimBlanks(t.mid(1));
    return !t.isEmpty() && t.size() <= 3 && t[0] != u'0' && allDigits(t);
}

enum class Group { None, Whole, Closing };

// A field after the head: three digits go on; three digits with decimals, or
// followed by a sign, a closing parenthesis or a stray quote, end the amount.
Group nextGroup(const QString &field)
{
    if (field.size() > 32)
        return Group::None;
    QString t = judged(field);
    bool closing = false;
    for (const QChar trail : {u'"', u')', u'-', u'+'})
        if (t.endsWith(trail)) {
            t = TrimBlanks(t.chopped(1));
            closing = true;
        }
    if (t.size() < 3 || !allDigits(QStringView(t).left(3)))
        return Group::None;
    if (t.size() == 3)
        return closing ? Group::Closing : Group::Whole;
    return t[3] == u'.' && t.size() > 4 && allDigits(QStringView(t).mid(4)) ? Group::Closing : Group::None;
}

// The amount a cut shows, read whole: its sign in front, digits, commas and
// the decimal point alone ("1,234.50-" and "(1,234.50)" are -1,234.50).
QString wholeAmount(const QString &shown)
{
    const QString t = ArabicDigits(shown);
    QString amount = t.contains(u'-') || t.contains(u'(') ? QStringLiteral("-") : QString();
    for (const QChar c : t)
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.')
            amount += c;
    return amount;
}

QString columnsText(const SplitAmount &amount)
{
    return ColumnLetters(amount.first) + u(" ถึง ") + ColumnLetters(amount.last);
}

// The line's fields are numbers of their own as well as an amount: both
// readings, and how to write either so that it reads one way.
QString twoWaysText(int line, const SplitAmount &amount)
{
    const QStringList parts = amount.text.split(u',');
    QString own;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            own += i + 1 == parts.size() ? u(" และ ") : u(", ");
        own += parts[i] + u(" ในคอลัมน์ ") + ColumnLetters(amount.first + static_cast<int>(i));
    }
    return u("บรรทัดที่ %1 ของแฟ้ม อ่านได้สองแบบ คือ %2 หรือจำนวนเงินเดียวที่เครื่องหมายคั่นหลักพันแยกเป็นคอลัมน์ %3 ไม่นำเข้า "
             "(ถ้าเป็นคนละคอลัมน์ ให้เขียนแต่ละค่าในเครื่องหมายคำพูด หรือคั่นคอลัมน์ด้วยเครื่องหมายอื่น เช่น ; "
             "ส่วนถ้าเป็นจำนวนเงินเดียว ให้เขียนในเครื่องหมายคำพูด หรือไม่ใส่เครื่องหมายคั่นหลักพัน)")
        .arg(QString::number(line), own, columnsText(amount));
}

// The fewest fields a line of the file holds; 0 without lines.
int fewestFields(const QStringList &lines, QChar separator)
{
    int fewest = 0;
    for (const QString &line : lines)
        if (const int count = CountFields(line, separator); count > 0 && (fewest == 0 || count < fewest))
            fewest = count;
    return fewest;
}

} // namespace

std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted)
{
    const auto plain = [&](qsizetype k) { return !quoted.value(k); };
    std::vector<SplitAmount> found;
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
        if (!plain(k) || !headGroup(fields[k]))
            continue;
        qsizetype last = -1;
        for (qsizetype j = k + 1; j < fields.size() && plain(j); ++j) {
            const Group group = nextGroup(fields[j]);
            if (group == Group::None)
                break;
            last = j;
            if (group == Group::Closing)
                break;
        }
        if (last < 0)
            continue;
        // A quote after a blank does not quote the field: shown without it.
        QStringList shown;
        for (qsizetype j = k; j <= last; ++j)
            shown << TrimBlanks(fields[j]);
        if (shown.front().startsWith(u'"'))
            shown.front() = TrimBlanks(shown.front().mid(1));
        if (shown.back().endsWith(u'"'))
            shown.back() = TrimBlanks(shown.back().chopped(1));
        found.push_back({static_cast<int>(k) + 1, static_cast<int>(last) + 1, shown.join(u','), false});
        k = last;
    }
    return found;
}

QString SplitAmountAdvice(const QString &amount)
{
    const QString whole = wholeAmount(amount);
    QString plain = whole;
    plain.remove(u',');
    return u("(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"%1\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น %2)").arg(whole, plain);
}

QString TextLineChecks::problem(int row, int lastColumn) const
{
    const auto found = lines.find(row);
    if (found == lines.end())
        return {};
    const TextLineShape &shape = found->second;
    if (layoutColumns > 0) {
        if (shape.fields <= layoutColumns && shape.rawFields >= layoutColumns)
            return {};
        QString text = u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ตรงกับ %3 คอลัมน์ ไม่นำเข้า")
                           .arg(shape.line)
                           .arg(shape.fields)
                           .arg(layoutColumns);
        if (shape.fields > layoutColumns && !shape.splitAmounts.empty()) {
            // Named only when that one amount's cut makes all the fields too many.
            const SplitAmount &amount = shape.splitAmounts.front();
            if (shape.splitAmounts.size() == 1 && amount.last - amount.first == shape.fields - layoutColumns)
                text += u' ' + SplitAmountAdvice(amount.text);
            else
                text += u(" (ให้เขียนจำนวนเงินในเครื่องหมายคำพูด หรือไม่ใส่เครื่องหมายคั่นหลักพัน)");
        }
        return text;
    }
    for (const SplitAmount &amount : shape.splitAmounts) {
        if (amount.first > lastColumn)
            continue;
        if (amount.twoWays)
            return twoWaysText(shape.line, amount);
        return u("บรรทัดที่ %1 ของแฟ้ม จำนวนเงิน %2 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ %3 "
                 "ไม่นำเข้า ")
                   .arg(QString::number(shape.line), amount.text, columnsText(amount))
               + SplitAmountAdvice(amount.text);
    }
    if (shape.rawFields < lastColumn)
        return u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ถึงคอลัมน์ %3 ที่ต้องอ่าน ไม่นำเข้า")
            .arg(QString::number(shape.line), QString::number(shape.fields), ColumnLetters(lastColumn));
    return {};
}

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

    if (layout)
        grid.checks.layoutColumns = layouts.columns(grid.layout);
    // Only the comma separator cuts an amount at its thousands commas.
    const bool commas = separator == u',';
    const int fewest = commas ? fewestFields(lines, separator) : 0;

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
        QList<bool> quoted;
        const QStringList fields = SplitDelimitedFields(line, separator, &quoted);
        const int count = CountFields(line, separator);
        const int raw = static_cast<int>(fields.size());
        TextLineShape &shape = grid.checks.lines[static_cast<int>(grid.rows.size())];
        shape.line = static_cast<int>(i) + 1;
        shape.fields = count;
        shape.rawFields = raw;
        if (commas) {
            // Only more fields than another line of the file show a cut.
            shape.splitAmounts = SplitAmounts(fields, quoted);
            for (SplitAmount &amount : shape.splitAmounts)
                amount.twoWays = count <= fewest;
        }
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
