#include "dataexchange/TextImport.h"

#include "dataexchange/ColumnImportRun.h"
#include "dataexchange/ImportLayouts.h"
#include "foundation/DelimitedFields.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/SheetAmount.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"
#include "payrecords/CitizenIds.h"

#include <QFile>

#include <algorithm>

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

// Bytes of UTF-16 written without a byte-order mark: in a file of IDs and
// amounts one byte of each pair is NUL for most characters (digits, Latin
// letters and separators; Thai letters have 0x0E), the other seldom.
bool looksLikeUtf16(const QByteArray &bytes)
{
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? even : odd);
    const qsizetype pairs = bytes.size() / 2;
    return pairs > 0 && (std::max(even, odd) * 4 >= pairs && std::min(even, odd) * 4 < std::max(even, odd));
}

// The digit a character shows, Arabic or Thai; -1 for any other.
int digitOf(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c.unicode() >= 0x0E50 && c.unicode() <= 0x0E59)
        return c.unicode() - 0x0E50;
    return -1;
}

// Without the blanks and control characters around it, as TrimBlanks.
QStringView trimmedView(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 0x20)
        text = text.mid(1);
    while (!text.isEmpty() && text.back().unicode() <= 0x20)
        text.chop(1);
    return text;
}

qsizetype leadingDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && digitOf(text[n]) >= 0)
        ++n;
    return n;
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && leadingDigits(text) == text.size();
}

bool opening(QChar c)
{
    return c == u'"' || c == u'(' || c == u'-' || c == u'+';
}

bool closing(QChar c)
{
    return c == u'"' || c == u')' || c == u'-' || c == u'+';
}

// The field that may open an amount cut at its thousands commas: one to three
// digits, not led by a zero, after blanks, a sign, an opening parenthesis or
// the stray quote of a field quoted after a blank.  However long its blanks.
bool headGroup(QStringView field)
{
    QStringView t = trimmedView(field);
    while (!t.isEmpty() && opening(t.front()))
        t = trimmedView(t.mid(1));
    return !t.isEmpty() && t.size() <= 3 && digitOf(t.front()) != 0 && allDigits(t);
}

// A field after the head.  Whole: three digits alone, the amount may go on.
// Short: two digits alone ("1,23,456.00"), which go on only into a group
// that ends or continues the amount.  Closing: three digits followed by
// anything but a fourth ("234.50", "234.", "234.50 บาท", "000 THB"), a group of
// another size followed by anything ("2345.00", "34.00"), or digits followed
// by a sign, a closing parenthesis or a stray quote.
enum class Group { None, Whole, Short, Closing };

Group nextGroup(QStringView field)
{
    QStringView t = trimmedView(field);
    bool closed = false;
    while (!t.isEmpty() && closing(t.back())) {
        t = trimmedView(t.chopped(1));
        closed = true;
    }
    const qsizetype digits = leadingDigits(t);
    if (digits == 0)
        return Group::None;
    if (digits < t.size() || closed)
        return Group::Closing;
    if (digits == 3)
        return Group::Whole;
    // Two-digit groups ("1,23,456.00") go on; one digit beside an amount is
    // a number of its own ("5,1,234.50").
    return digits == 2 ? Group::Short : Group::None;
}

// The amount a cut shows as one amount in Arabic digits, its sign in front
// ("1,234.50-" and "(1,234.50)" are "-1,234.50", "1,234." is "1,234"); empty
// when it does not read as one ("1,2345.00", "1,234.50 บาท").
QString advisedAmount(const QString &shown)
{
    const QString t = ArabicDigits(shown);
    const auto edge = [](QChar c) { return c.unicode() <= 0x20 || opening(c) || closing(c); };
    bool negative = false;
    qsizetype begin = 0;
    qsizetype end = t.size();
    for (; begin < end && edge(t[begin]); ++begin)
        negative = negative || t[begin] == u'-' || t[begin] == u'(';
    for (; end > begin && edge(t[end - 1]); --end)
        negative = negative || t[end - 1] == u'-' || t[end - 1] == u')';
    QString amount = t.mid(begin, end - begin);
    if (amount.endsWith(u'.'))
        amount.chop(1);
    if (!ReadAmountText(amount).number())
        return {};
    return negative ? u'-' + amount : amount;
}

QString columnsText(const SplitAmount &amount)
{
    return ColumnLetters(amount.first) + u(" ถึง ") + ColumnLetters(amount.last);
}

const char *const QuoteAdvice = "(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด หรือไม่ใส่เครื่องหมายคั่นหลักพัน)";
const char *const DecimalPointAdvice = "(ให้ใช้เครื่องหมายจุดเป็นจุดทศนิยม และไม่ใส่เครื่องหมายคั่นหลักพัน)";

// How an amount in satang is written; example: its digits, or empty.
QString satangAdvice(const QString &example)
{
    return u("(ให้เขียนจำนวนเงินเป็นสตางค์ ไม่ใส่เครื่องหมายคั่นหลักพันและจุดทศนิยม")
           + (example.isEmpty() ? QString() : u(" เช่น ") + example) + u')';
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

// Whether text reads as a number, its decimals aside.
bool readsAsNumber(const QString &text)
{
    const AmountText::Kind kind = ReadAmountText(text).kind;
    return kind == AmountText::Kind::Number || kind == AmountText::Kind::TooManyDecimals;
}

// The field with its commas and points trading places: how a file of decimal
// commas writes the number ("1.234,50" for 1,234.50).
QString tradedMarks(const QString &field)
{
    QString traded = field;
    for (QChar &c : traded)
        if (c == u',')
            c = u'.';
        else if (c == u'.')
            c = u',';
    return traded;
}

// A number written with a decimal comma, its thousands (if any) grouped by
// points: "1234,50", "1.234,50", "0,5".  "1,500" reads as one thousand five
// hundred as well, and is none.
bool decimalCommaField(const QString &field)
{
    return field.contains(u',') && !readsAsNumber(field) && readsAsNumber(tradedMarks(field));
}

// A field that reads as one number and, in a file of decimal commas, as
// another: "1,500" (1.5 there), "1.500" (1,500 there).  "250.00" and
// "1,234.50" read one way only.
bool twoMarkedReadings(const QString &field)
{
    return (field.contains(u',') || field.contains(u'.')) && readsAsNumber(field) && readsAsNumber(tradedMarks(field));
}

// The field in the citizen-ID column holds digits alone, dashes and blanks aside.
bool holdsId(const TextLineShape &shape, int idColumn)
{
    return idColumn >= 1 && idColumn <= shape.values.size() && allDigits(CleanCitizenId(shape.values[idColumn - 1]));
}

// What an "N" field shows in the grid: the baht it holds, 0.00 for a blank
// field, the field itself when it holds no amount in satang.
QString satangText(const AmountText &read, const QString &field)
{
    if (read.kind == AmountText::Kind::Blank)
        return QStringLiteral("0.00");
    return read.number() ? QString::fromStdString(read.amount.toString(2)) : field;
}

} // namespace

std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted)
{
    const auto plain = [&](qsizetype k) { return !quoted.value(k); };
    std::vector<SplitAmount> found;
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
        if (!plain(k) || !headGroup(fields[k]))
            continue;
        // The last group that ends or continues the amount; short groups
        // alone end none.
        qsizetype last = -1;
        for (qsizetype j = k + 1; j < fields.size() && plain(j); ++j) {
            const Group group = nextGroup(fields[j]);
            if (group == Group::None)
                break;
            if (group != Group::Short)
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
        found.push_back({static_cast<int>(k) + 1, static_cast<int>(last) + 1, shown.join(u',')});
        k = last;
    }
    return found;
}

QString SplitAmountAdvice(const QString &amount, const QString &columnType)
{
    const QString whole = advisedAmount(amount);
    if (columnType == QStringLiteral("N")) {
        // A whole number may already be satang: only decimals tell the baht.
        if (!whole.contains(u'.'))
            return satangAdvice({});
        return satangAdvice(QString::number(ReadAmountText(whole).amount.raw() / (Currency::Scale / 100)));
    }
    if (whole.isEmpty())
        return u(QuoteAdvice);
    QString plain = whole;
    plain.remove(u',');
    return u("(ให้เขียนจำนวนเงินในเครื่องหมายคำพูด เช่น \"%1\" หรือไม่ใส่เครื่องหมายคั่นหลักพัน เช่น %2)").arg(whole, plain);
}

int TextLineChecks::fewestFields(int idColumn, int reach) const
{
    const auto key = std::make_pair(idColumn, reach);
    if (const auto known = m_fewest.find(key); known != m_fewest.end())
        return known->second;
    int fewest = 0;
    for (const auto &[row, shape] : lines)
        if (shape.rawFields >= reach && (fewest == 0 || shape.fields < fewest) && holdsId(shape, idColumn))
            fewest = shape.fields;
    m_fewest.emplace(key, fewest);
    return fewest;
}

bool TextLineChecks::readTwoWays(const TextLineShape &shape, const SplitAmount &amount, int idColumn, int reach) const
{
    for (const QString &part : amount.text.split(u','))
        if (!ReadAmountText(part).number())
            return false;
    const int fewest = fewestFields(idColumn, std::max(reach, amount.first));
    return fewest == 0 || shape.fields <= fewest;
}

QString TextLineChecks::lineProblem(const TextLineShape &shape, const ColumnsRead &read, bool everyColumn) const
{
    const auto typeOf = [&](int column) { return types.value(column - 1, QStringLiteral("C")); };
    const auto amountColumn = [&](int column) { return everyColumn || read.amountColumns.contains(column); };
    const QString line = QString::number(shape.line);
    if (layoutColumns > 0 && (shape.fields > layoutColumns || shape.rawFields < layoutColumns)) {
        QString text = u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ตรงกับ %3 คอลัมน์ ไม่นำเข้า")
                           .arg(shape.line)
                           .arg(shape.fields)
                           .arg(layoutColumns);
        if (shape.fields > layoutColumns && !shape.splitAmounts.empty()) {
            // Named only when that one amount's cut makes all the fields too many.
            const SplitAmount &amount = shape.splitAmounts.front();
            if (shape.splitAmounts.size() == 1 && amount.last - amount.first == shape.fields - layoutColumns)
                text += u' ' + SplitAmountAdvice(amount.text, typeOf(amount.first));
            else
                text += u' ' + u(QuoteAdvice);
        }
        return text;
    }
    for (const RefusedField &field : shape.refused)
        if (amountColumn(field.column))
            return u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีข้อความ \"%3\" ไม่ใช่จำนวนเงินเป็นสตางค์ ไม่นำเข้า ")
                       .arg(line, ColumnLetters(field.column), field.text)
                   + satangAdvice({});
    for (const SplitAmount &amount : shape.splitAmounts) {
        if (layoutColumns > 0 || (!everyColumn && amount.first > read.lastColumn))
            continue;
        if (readTwoWays(shape, amount, read.idColumn, everyColumn ? 0 : read.lastColumn))
            return twoWaysText(shape.line, amount);
        return u("บรรทัดที่ %1 ของแฟ้ม จำนวนเงิน %2 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ %3 "
                 "ไม่นำเข้า ")
                   .arg(line, amount.text, columnsText(amount))
               + SplitAmountAdvice(amount.text, typeOf(amount.first));
    }
    if (decimalComma.line > 0) {
        for (int column = 1; column <= shape.values.size(); ++column) {
            const QString &value = shape.values[column - 1];
            if (!amountColumn(column) || (!decimalCommaField(value) && !twoMarkedReadings(value)))
                continue;
            const QString advice = typeOf(column) == QStringLiteral("N") ? satangAdvice({}) : u(DecimalPointAdvice);
            const QString shown = TrimBlanks(value);
            if (decimalCommaField(value))
                return u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีจำนวน \"%3\" ที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม ไม่นำเข้า ")
                           .arg(line, ColumnLetters(column), shown)
                       + advice;
            return u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีจำนวน \"%3\" อ่านได้สองแบบ เพราะแฟ้มนี้ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม "
                     "(เช่น \"%4\" ในบรรทัดที่ %5) ไม่นำเข้า ")
                       .arg(line, ColumnLetters(column), shown, decimalComma.text, QString::number(decimalComma.line))
                   + advice;
        }
    }
    if (!everyColumn && shape.rawFields < read.lastColumn)
        return u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ถึงคอลัมน์ %3 ที่ต้องอ่าน ไม่นำเข้า")
            .arg(line, QString::number(shape.fields), ColumnLetters(read.lastColumn));
    return {};
}

QString TextLineChecks::problem(int row, const ColumnsRead &read) const
{
    const auto found = lines.find(row);
    return found == lines.end() ? QString() : lineProblem(found->second, read, false);
}

QString TextLineChecks::workbookProblem(int row, int idColumn) const
{
    const auto found = lines.find(row);
    return found == lines.end() ? QString() : lineProblem(found->second, ColumnsRead{idColumn, 0, {}}, true);
}

QStringList LoadTextLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(u("ไม่สามารถอ่านแฟ้ม \"") + path + u("\" ได้"));
    if (file.size() > MaxTextFileBytes)
        refuse(u("แฟ้ม \"") + path + u("\" มีขนาดใหญ่เกินไป"));
    const QByteArray bytes = file.readAll();
    QString text;
    try {
        text = OutsideText(bytes);
    } catch (const std::runtime_error &e) {
        refuse(u("แฟ้ม \"") + path + u("\" ") + QString::fromStdString(e.what()));
    }
    // No text of the Thai code page or UTF-8 holds a NUL: every other byte
    // of one is UTF-16 written without its mark.
    if (text.contains(QChar(0))) {
        if (looksLikeUtf16(bytes))
            refuse(u("แฟ้ม \"") + path
                   + u("\" เข้ารหัสแบบ UTF-16 โดยไม่มีเครื่องหมายลำดับไบต์ (BOM) อ่านไม่ได้ "
                       "กรุณาบันทึกเป็น UTF-8 หรือ UTF-16 ที่มี BOM แล้วเปิดใหม่"));
        refuse(u("แฟ้ม \"") + path + u("\" มีอักขระ NUL ไม่ใช่แฟ้มข้อความที่นำเข้าได้"));
    }
    // CR LF, LF and CR alone each end a line.
    QStringList lines;
    const QStringView all(text);
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != u'\n' && all[i] != u'\r')
            continue;
        const QStringView line = all.mid(begin, i - begin);
        if (line.size() > MaxLineLength)
            refuse(u("แฟ้ม \"") + path + u("\" มีบรรทัดที่ยาวเกินไป ไม่ใช่แฟ้มข้อความที่นำเข้าได้"));
        lines << line.trimmed().toString();
        if (i + 1 < all.size() && all[i] == u'\r' && all[i + 1] == u'\n')
            ++i;
        begin = i + 1;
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
    if (type == QStringLiteral("N"))
        return satangText(ReadSatangField(field, last), field);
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

    if (layout) {
        grid.checks.layoutColumns = layouts.columns(grid.layout);
        grid.checks.types = grid.types;
    }
    // Only the comma separator cuts an amount at its thousands commas.
    const bool commas = separator == u',';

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
        shape.text = line;
        shape.values = fields;
        if (commas)
            shape.splitAmounts = SplitAmounts(fields, quoted);
        for (qsizetype k = 0; k < fields.size() && grid.checks.decimalComma.line == 0; ++k)
            if (fields[k].contains(u',') && decimalCommaField(fields[k]))
                grid.checks.decimalComma = {shape.line, static_cast<int>(k) + 1, TrimBlanks(fields[k])};
        // Only the text after the line's last separator counts as its last field.
        for (int k = 1; k <= std::min(count, n); ++k) {
            const QString &field = fields[k - 1];
            QString value = field;
            if (layout && grid.types[k - 1] == QStringLiteral("N")) {
                const AmountText read = ReadSatangField(field, k == raw);
                value = satangText(read, field);
                // "-" is no value to the run; a number too large it refuses itself.
                const bool refused = read.kind == AmountText::Kind::NotNumber || read.kind == AmountText::Kind::TooManyDecimals;
                if (refused && TrimBlanks(field) != QStringLiteral("-"))
                    shape.refused.push_back({k, TrimBlanks(field)});
            } else if (layout) {
                value = ConvertTextField(field, grid.types[k - 1], k == raw);
            }
            if (!value.isEmpty())
                row[k] = value;
        }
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
    const int reasonColumn = rows.empty() ? 1 : std::max(1, static_cast<int>(rows.front().size()) - 1);
    progress.title(u("สร้างไฟล์ Excel"));
    progress.max(static_cast<int>(rows.size()) - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        progress.stepIt();
        const int sheetRow = static_cast<int>(r) - 1;
        if (const QString problem = checks.workbookProblem(static_cast<int>(r), idColumn); !problem.isEmpty()) {
            textCell(sheetRow, 0, checks.lines.at(static_cast<int>(r)).text);
            textCell(sheetRow, reasonColumn, problem);
            continue;
        }
        for (qsizetype c = 1; c < rows[r].size(); ++c) {
            const QString t = rows[r][c].trimmed();
            if (t.isEmpty())
                continue;
            const QString type = types.value(c - 1);
            const SheetAmount read = ReadSheetAmount(t);
            if (!t.startsWith(QStringLiteral("---")) && t.size() < 10 && read.kind == SheetAmount::Kind::Number
                && (types.isEmpty() || type == QStringLiteral("N"))) {
                workbook::Cell &cell = sheet.cellAt(sheetRow, static_cast<int>(c) - 1);
                cell.type = workbook::CellType::Number;
                cell.number = read.amount.toDouble();
                cell.style = moneyStyle;
            } else {
                textCell(sheetRow, static_cast<int>(c) - 1, t);
            }
        }
    }
    workbook::SaveXls(book, path);
}
