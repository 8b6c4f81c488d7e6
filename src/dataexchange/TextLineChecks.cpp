#include "dataexchange/TextLineChecks.h"

#include "dataexchange/ColumnImportRun.h"
#include "foundation/AmountText.h"
#include "foundation/StrUtil.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/SheetAmount.h"
#include "payrecords/CitizenIds.h"

#include <algorithm>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

qsizetype leadingDigits(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && DigitValue(text[n]) >= 0)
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

// The field without the blanks, signs, parentheses and stray quotes before it.
QStringView afterOpening(QStringView field)
{
    QStringView t = TrimNumberView(field);
    while (!t.isEmpty() && opening(t.front()))
        t = TrimNumberView(t.mid(1));
    return t;
}

// The field that may open an amount cut at its thousands commas: digits alone,
// however many and whatever the first, after blanks, a sign, an opening
// parenthesis or the stray quote of a field quoted after a blank.  A
// fixed-width export pads its amounts with zeros ("000,001,234.50"), and an
// officer may group only the last thousands ("1234,567.00").
bool headGroup(QStringView field)
{
    return allDigits(afterOpening(field));
}

// A head of one to three digits not led by 0, as thousands are grouped: a
// group of another size after it is a mistyped group ("1,2345.00",
// "12,34.00").  After any other head only a group of three digits tells a cut.
bool groupedHead(QStringView field)
{
    const QStringView t = afterOpening(field);
    return t.size() <= 3 && DigitValue(t.front()) != 0;
}

bool threeDigitsFirst(QStringView field)
{
    return leadingDigits(TrimNumberView(field)) == 3;
}

// The field that may open an amount written with thousands points and a
// decimal comma, which the comma separator cut ("1.500,00"): digits, then one
// or more groups of a point and three digits.
bool pointedHead(QStringView field)
{
    QStringView t = afterOpening(field);
    qsizetype digits = leadingDigits(t);
    if (digits == 0 || digits == t.size())
        return false;
    t = t.mid(digits);
    while (!t.isEmpty()) {
        if (t.front() != u'.' || leadingDigits(t.mid(1)) != 3)
            return false;
        t = t.mid(4);
    }
    return true;
}

// The decimals after a decimal comma: two digits and no third, whatever
// follows them ("00", "50)", "00 บาท").
bool decimalCents(QStringView field)
{
    const QStringView t = TrimNumberView(field);
    return leadingDigits(t) == 2;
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
    QStringView t = TrimNumberView(field);
    bool closed = false;
    while (!t.isEmpty() && closing(t.back())) {
        t = TrimNumberView(t.chopped(1));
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

// The fields first to last (from 0) as the line shows them, joined by their
// commas, without the blanks and invisible characters around them; a quote
// after a blank does not quote the field and is shown without.
QString shownText(const QStringList &fields, qsizetype first, qsizetype last)
{
    QStringList shown;
    for (qsizetype j = first; j <= last; ++j)
        shown << TrimNumberText(fields[j]);
    if (shown.front().startsWith(u'"'))
        shown.front() = TrimNumberText(QStringView(shown.front()).mid(1));
    if (shown.back().endsWith(u'"'))
        shown.back() = TrimNumberText(QStringView(shown.back()).chopped(1));
    return shown.join(u',');
}

// The last field (from 0) of an amount its thousands commas cut, headed by
// field k; -1 for none.  Short groups alone end none.
qsizetype thousandsEnd(const QStringList &fields, const QList<bool> &quoted, qsizetype k)
{
    qsizetype last = -1;
    for (qsizetype j = k + 1; j < fields.size() && !quoted.value(j); ++j) {
        const Group group = nextGroup(fields[j]);
        if (group == Group::None)
            break;
        if (group != Group::Short)
            last = j;
        if (group == Group::Closing)
            break;
    }
    return last;
}

// How the officer writes the amount so that its column reads it whole.
QString cutAdvice(const SplitAmount &amount, const QString &columnType)
{
    if (!amount.decimalComma)
        return SplitAmountAdvice(amount.text, columnType);
    return columnType == QStringLiteral("N") ? satangAdvice({}) : u(DecimalPointAdvice);
}

} // namespace

std::vector<SplitAmount> SplitAmounts(const QStringList &fields, const QList<bool> &quoted, int notHead)
{
    std::vector<SplitAmount> found;
    for (qsizetype k = 0; k + 1 < fields.size(); ++k) {
        if (quoted.value(k) || k + 1 == notHead)
            continue;
        const bool decimalComma = !quoted.value(k + 1) && pointedHead(fields[k]) && decimalCents(fields[k + 1]);
        const bool head = headGroup(fields[k]) && (groupedHead(fields[k]) || threeDigitsFirst(fields[k + 1]));
        const qsizetype last = decimalComma ? k + 1 : head ? thousandsEnd(fields, quoted, k) : -1;
        if (last < 0)
            continue;
        found.push_back({static_cast<int>(k) + 1, static_cast<int>(last) + 1, shownText(fields, k, last), decimalComma});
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

void TextLineChecks::add(int row, TextLineShape shape)
{
    for (qsizetype k = 0; k < shape.values.size() && decimalComma.line == 0; ++k)
        if (shape.values[k].contains(u',') && decimalCommaField(shape.values[k]))
            decimalComma = {shape.line, static_cast<int>(k) + 1, TrimBlanks(shape.values[k])};
    lines.insert_or_assign(row, std::move(shape));
    m_fewest.clear();
    m_widest.clear();
}

std::vector<SplitAmount> TextLineChecks::cuts(const TextLineShape &shape, int idColumn) const
{
    return commaSeparated ? SplitAmounts(shape.values, shape.quoted, idColumn) : std::vector<SplitAmount>{};
}

int TextLineChecks::fewestFields(int idColumn, int reach) const
{
    const auto key = std::make_pair(idColumn, reach);
    if (const auto known = m_fewest.find(key); known != m_fewest.end())
        return known->second;
    // A line that may hold a cut shows nothing of how many fields the others
    // were written with.
    int fewest = 0;
    for (const auto &[row, shape] : lines)
        if (shape.rawFields >= reach && (fewest == 0 || shape.fields < fewest) && holdsId(shape, idColumn)
            && cuts(shape, idColumn).empty())
            fewest = shape.fields;
    m_fewest.emplace(key, fewest);
    return fewest;
}

int TextLineChecks::widestFields(int idColumn) const
{
    if (const auto known = m_widest.find(idColumn); known != m_widest.end())
        return known->second;
    int widest = 0;
    for (const auto &[row, shape] : lines)
        if (shape.rawFields > widest && holdsId(shape, idColumn) && cuts(shape, idColumn).empty())
            widest = shape.rawFields;
    m_widest.emplace(idColumn, widest);
    return widest;
}

bool TextLineChecks::twoWays(const TextLineShape &shape, const std::vector<SplitAmount> &found, const SplitAmount &amount,
                             int idColumn, int reach) const
{
    for (const QString &part : amount.text.split(u','))
        if (!ReadAmountText(part).number())
            return false;
    if (!holdsId(shape, idColumn))
        return true;
    const int fewest = fewestFields(idColumn, std::max(reach, amount.first));
    int added = 0;
    for (const SplitAmount &cut : found)
        added += cut.last - cut.first;
    return fewest == 0 || shape.fields - fewest != added;
}

bool TextLineChecks::readTwoWays(const TextLineShape &shape, const SplitAmount &amount, int idColumn, int reach) const
{
    return twoWays(shape, cuts(shape, idColumn), amount, idColumn, reach);
}

LineProblem TextLineChecks::cutProblem(const TextLineShape &shape, const std::vector<SplitAmount> &found,
                                       const SplitAmount &amount, int idColumn, int reach) const
{
    const QString line = QString::number(shape.line);
    LineProblem problem{{}, amount.first, LineProblem::ToTheEnd, false};
    if (amount.decimalComma)
        problem.text = u("บรรทัดที่ %1 ของแฟ้ม จำนวน %2 อาจเป็นจำนวนเงินที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม "
                         "จึงถูกแยกเป็นคอลัมน์ %3 ไม่นำเข้า ")
                           .arg(line, amount.text, columnsText(amount))
                       + cutAdvice(amount, QStringLiteral("C"));
    else if (twoWays(shape, found, amount, idColumn, reach))
        problem.text = twoWaysText(shape.line, amount);
    else
        problem.text = u("บรรทัดที่ %1 ของแฟ้ม จำนวนเงิน %2 ไม่อยู่ในเครื่องหมายคำพูด จึงถูกแยกที่เครื่องหมายคั่นหลักพันเป็นคอลัมน์ %3 "
                         "ไม่นำเข้า ")
                           .arg(line, amount.text, columnsText(amount))
                       + cutAdvice(amount, QStringLiteral("C"));
    return problem;
}

std::vector<LineProblem> TextLineChecks::lineProblems(const TextLineShape &shape, const ColumnsRead &read, bool send) const
{
    const auto typeOf = [&](int column) { return types.value(column - 1, QStringLiteral("C")); };
    const auto amountRead = [&](int column) { return send || read.amountColumns.contains(column); };
    const QString line = QString::number(shape.line);
    std::vector<LineProblem> found;
    // The run needs the first reason only; the send every one.
    const auto told = [&](LineProblem problem) {
        found.push_back(std::move(problem));
        return !send;
    };
    if (!shape.unreadable.isEmpty())
        return {{u("บรรทัดที่ %1 ของแฟ้ม %2 ไม่นำเข้า").arg(line, shape.unreadable), 1, LineProblem::ToTheEnd, false}};
    if (layoutColumns > 0 && (shape.fields > layoutColumns || shape.rawFields < layoutColumns)) {
        // No field stands in its column: every column tells it.
        QString text = u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ตรงกับ %3 คอลัมน์ ไม่นำเข้า")
                           .arg(shape.line)
                           .arg(shape.fields)
                           .arg(layoutColumns);
        const std::vector<SplitAmount> cut = shape.fields > layoutColumns ? cuts(shape, read.idColumn)
                                                                          : std::vector<SplitAmount>{};
        if (!cut.empty()) {
            // Named only when that one amount's cut makes all the fields too many.
            const SplitAmount &amount = cut.front();
            if (cut.size() == 1 && amount.last - amount.first == shape.fields - layoutColumns)
                text += u' ' + cutAdvice(amount, typeOf(amount.first));
            else
                text += u' ' + u(QuoteAdvice);
        }
        return {{text, 1, LineProblem::ToTheEnd, false}};
    }
    for (const RefusedField &field : shape.refused)
        if (amountRead(field.column)
            && told({u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีข้อความ \"%3\" ไม่ใช่จำนวนเงินเป็นสตางค์ ไม่นำเข้า ")
                             .arg(line, ColumnLetters(field.column), field.text)
                         + satangAdvice({}),
                     field.column, field.column, true}))
            return found;
    if (layoutColumns == 0) {
        const std::vector<SplitAmount> cut = cuts(shape, read.idColumn);
        for (const SplitAmount &amount : cut)
            if ((send || amount.first <= read.lastColumn)
                && told(cutProblem(shape, cut, amount, read.idColumn, send ? 0 : read.lastColumn)))
                return found;
    }
    if (decimalComma.line > 0) {
        for (int column = 1; column <= shape.values.size(); ++column) {
            const QString &value = shape.values[column - 1];
            if (!amountRead(column))
                continue;
            const bool comma = decimalCommaField(value);
            if (!comma && !twoMarkedReadings(value))
                continue;
            const QString advice = typeOf(column) == QStringLiteral("N") ? satangAdvice({}) : u(DecimalPointAdvice);
            const QString shown = TrimBlanks(value);
            const QString text =
                comma
                    ? u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีจำนวน \"%3\" ที่ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม ไม่นำเข้า ")
                          .arg(line, ColumnLetters(column), shown)
                    : u("บรรทัดที่ %1 ของแฟ้ม คอลัมน์ %2 มีจำนวน \"%3\" อ่านได้สองแบบ เพราะแฟ้มนี้ใช้เครื่องหมายจุลภาคเป็นจุดทศนิยม "
                        "(เช่น \"%4\" ในบรรทัดที่ %5) ไม่นำเข้า ")
                          .arg(line, ColumnLetters(column), shown, decimalComma.text, QString::number(decimalComma.line));
            if (told({text + advice, column, column, true}))
                return found;
        }
    }
    if (!send && shape.rawFields < read.lastColumn)
        told({u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ถึงคอลัมน์ %3 ที่ต้องอ่าน ไม่นำเข้า")
                  .arg(line, QString::number(shape.fields), ColumnLetters(read.lastColumn)),
              shape.rawFields + 1, LineProblem::ToTheEnd, false});
    else if (send && layoutColumns == 0 && shape.fields > 1 && shape.rawFields < widestFields(read.idColumn))
        told({u("บรรทัดที่ %1 ของแฟ้มมี %2 ช่องข้อมูล ไม่ถึงคอลัมน์ %3 ไม่นำเข้า")
                  .arg(line, QString::number(shape.fields), ColumnLetters(shape.rawFields + 1)),
              shape.rawFields + 1, LineProblem::ToTheEnd, false});
    return found;
}

QString TextLineChecks::problem(int row, const ColumnsRead &read) const
{
    const auto found = lines.find(row);
    if (found == lines.end())
        return {};
    const std::vector<LineProblem> problems = lineProblems(found->second, read, false);
    return problems.empty() ? QString() : problems.front().text;
}

std::vector<LineProblem> TextLineChecks::workbookProblems(int row, int idColumn) const
{
    const auto found = lines.find(row);
    return found == lines.end() ? std::vector<LineProblem>{} : lineProblems(found->second, ColumnsRead{idColumn, 0, {}}, true);
}
