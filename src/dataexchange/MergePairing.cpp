/*
 * Writes and parses the text lines that pair a catalogue item with a sheet column, and reads typed
 * number texts as amounts. PairingLine and ParsePairingLine are the two ends of one format: the
 * arrow, the " $" before a month and the blank before the column letters are what the parser
 * searches for, so a change to one needs the same change to the other. PairEveryItem builds such
 * lines for a whole catalogue in consecutive columns. TypedNumber and TypedMoney stand apart from
 * the pairing: the first starts from text, the second from an amount.
 */
#include "dataexchange/MergePairing.h"

#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"
#include "foundation/workbook/Excel.h"

#include <QRegularExpression>

namespace {

const QString Arrow = QStringLiteral(" > ");

// The token ":<kind><number>:" of the item part of a line.
struct Token
{
    QChar kind;
    int number = 0;
};

// The last token wins, as every match overwrites the one before; a similar sequence earlier in the
// text does no harm.
std::optional<Token> tokenOf(const QString &itemPart)
{
    static const QRegularExpression token(QStringLiteral(":([#@&%^$])(\\d{1,4}):"));
    std::optional<Token> found;
    for (auto it = token.globalMatch(itemPart); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found = Token{m.capturedView(1).front(), m.capturedView(2).toInt()};
    }
    return found;
}

bool pastMonthNumber(const Token &t)
{
    return t.kind == u'#' && t.number >= 21 && t.number <= 25;
}

// Each kind has its own range of codes. A past-month item makes its code from item and month: item
// 21 in month 3 gives (21 - 20) * 100 + 3 = 103, item 25 in month 12 gives 512. Kind '$' with
// number 5 gives 705.
int codeOf(const Token &t, int month)
{
    switch (t.kind.unicode()) {
    case u'#': return pastMonthNumber(t) ? (t.number - 20) * 100 + month : t.number;
    case u'$': return 700 + t.number;
    case u'@': return 800 + t.number;
    case u'&': return 900 + t.number;
    case u'%': return 2200 + t.number;
    case u'^': return 2300 + t.number;
    default: return 0;
    }
}

} // namespace

QString SheetColumnLine(int column)
{
    return QStringLiteral("คอลัมน์ ") + ColumnLetters(column);
}

QStringList SheetColumnLines()
{
    QStringList lines;
    for (int i = 1; i <= PairingColumnCount; ++i)
        lines << SheetColumnLine(i);
    return lines;
}

bool IsHeadingLine(const QString &itemLine)
{
    return itemLine.trimmed().startsWith(u'*');
}

bool IsPastMonthItem(const QString &itemLine)
{
    const std::optional<Token> t = tokenOf(itemLine);
    return t && pastMonthNumber(*t);
}

QString PairingLine(const QString &itemLine, int month, const QString &columnLine)
{
    QString line = itemLine;
    // Any other month adds nothing, which is how ordinary items are written, with 0. Item "X:#21:"
    // with month 3 and column 2 gives "X:#21: $3 > คอลัมน์ B".
    if (month >= 1 && month <= 12)
        line += QStringLiteral(" $") + QString::number(month);
    return line + Arrow + columnLine;
}

PairedColumn ParsePairingLine(const QString &line)
{
    PairedColumn out;
    // The last arrow is the separator, so an item text may contain " > " itself.
    const qsizetype arrow = line.lastIndexOf(Arrow);
    const QString itemPart = arrow < 0 ? line : line.left(arrow);
    // The column letters follow the last blank. Without a blank the index is -1 and the whole line
    // is tried as a column.
    const qsizetype blank = line.lastIndexOf(u' ');
    out.column = ColumnIndex(line.mid(blank + 1));
    // The title ends at the first colon; without one, left(-1) returns the whole line.
    out.title = line.left(line.indexOf(u':')).trimmed();

    const std::optional<Token> t = tokenOf(itemPart);
    // Without a token the code stays 0, but title and column are already filled.
    if (!t)
        return out;
    int month = 0;
    if (pastMonthNumber(*t)) {
        // The blank belongs to the search: in a token such as ":$5:" the dollar follows a colon,
        // so it is not taken for a month.
        const qsizetype dollar = itemPart.lastIndexOf(QStringLiteral(" $"));
        month = dollar < 0 ? 0 : itemPart.mid(dollar + 2).trimmed().toInt();
        // The twelve columns of one item share the text before the colon; the month name tells
        // their titles apart.
        out.title += u' ' + ThaiMonthName(month, true);
    }
    out.code = codeOf(*t, month);
    return out;
}

int ExportColumnWidth(int code)
{
    switch (code) {
    case 1: return 14;
    case 2:
    case 18:
    case 20: return 29;
    case 3:
    case 4:
    case 32: return 24;
    case 10:
    case 11: return 19;
    default: return 12;
    }
}

// The listed codes are 4 characters narrower than in ExportColumnWidth; code 32 has a width of its
// own only there and gets the default here.
int MergeColumnWidth(int code)
{
    switch (code) {
    case 1: return 10;
    case 2:
    case 18:
    case 20: return 25;
    case 3:
    case 4: return 20;
    case 10:
    case 11: return 15;
    default: return 12;
    }
}

AllPairings PairEveryItem(const QStringList &catalogue)
{
    AllPairings out;
    int column = 1; // column A stays empty
    for (const QString &item : catalogue) {
        // Skipped lines use up no column. The colon test must come first, as the text before the
        // colon is taken from its position.
        if (!item.contains(u':') || item.left(item.indexOf(u':')).isEmpty() || IsHeadingLine(item))
            continue;
        QString prefix;
        if (item.contains(u'&'))
            prefix = QStringLiteral("รายจ่าย-");
        else if (item.contains(u'%'))
            prefix = QStringLiteral("ปรับลด-");
        else if (item.contains(u'^'))
            prefix = QStringLiteral("ส่งหัก-");
        const int months = IsPastMonthItem(item) ? 12 : 1;
        // The months of an item are kept together. column is the last one used: from 188, twelve
        // more end exactly at 200; from 190 they would reach 202, so the pairing stops there, even
        // if a later single-column item would still fit.
        if (column + months > PairingColumnCount) {
            out.cut = true;
            break;
        }
        for (int m = 1; m <= months; ++m)
            out.lines << PairingLine(prefix + item, months == 12 ? m : 0, SheetColumnLine(++column));
    }
    return out;
}

QString PairingsCutText()
{
    return QStringLiteral("รายการข้อมูลเกิน 200 คอลัมน์ ส่งได้ถึงคอลัมน์ GR เท่านั้น");
}

bool IsPastMonthCode(int code)
{
    const int month = code % 100;
    // Both conditions are needed: 113 lies within the range but its last two digits are no month,
    // and neither are those of 200.
    return code >= 101 && code <= 512 && month >= 1 && month <= 12;
}

namespace {

// QChar::isDigit would also accept Thai and other digits, which numberShape must refuse.
bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether t reads as [+-]?(\d{1,3}(,\d{3})+|\d+)?(\.\d+)? with ASCII digits:
// a sign, the whole part plain or grouped by thousands, a fraction.
bool numberShape(QStringView t)
{
    qsizetype at = 0;
    const qsizetype size = t.size();
    const auto digitsFrom = [&](qsizetype from) {
        qsizetype end = from;
        while (end < size && asciiDigit(t[end]))
            ++end;
        return end - from;
    };
    if (at < size && (t[at] == u'+' || t[at] == u'-'))
        ++at;
    const qsizetype lead = digitsFrom(at);
    at += lead;
    if (at < size && t[at] == u',') {
        // Grouping needs one to three digits before the first comma and exactly three after each:
        // "1,234,567" passes, "1234,567" and "1,23" do not. Each step of 4 passes a comma and its
        // group.
        if (lead < 1 || lead > 3)
            return false;
        while (at < size && t[at] == u',') {
            if (digitsFrom(at + 1) != 3)
                return false;
            at += 4;
        }
    }
    if (at < size && t[at] == u'.') {
        const qsizetype fraction = digitsFrom(at + 1);
        if (fraction == 0)
            return false;
        at += 1 + fraction;
    }
    // Anything left over, such as a letter or a second point, refuses the text. ".5" passes, as
    // the whole part may be missing.
    return at == size;
}

} // namespace

std::optional<Currency> TypedNumber(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.size() > 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        t = t.mid(1, t.size() - 2).trimmed();
        negative = true;
    }
    // Empty text and a bare sign satisfy numberShape, whose parts are all optional, so they are
    // refused here.
    if (t.isEmpty() || t == u"+" || t == u"-" || t == u"." || !numberShape(t))
        return std::nullopt;
    // Brackets already mean minus, so a sign inside them, as in "(-5)", is not read as a number.
    if (negative && (t.startsWith(u'-') || t.startsWith(u'+')))
        return std::nullopt;
    QString digits = t;
    digits.remove(u',');
    const Currency amount = ProgramTextMoney(digits);
    return negative ? -amount : amount;
}

std::optional<Currency> TypedMoney(Currency amount)
{
    constexpr std::int64_t Limit = 100'000'000'000'000'000; // in ten-thousandths
    if (amount.raw() > Limit || amount.raw() < -Limit)
        return std::nullopt;
    return amount.rounded(2);
}
