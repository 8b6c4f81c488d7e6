/*
 * Turns typed or imported text into exact amounts and counts without floating point.
 * ReadAmountText holds the grammar: it trims the edges, takes the sign, checks the whole and
 * decimal digits, and only then builds the raw value in integers. ReadCountText and
 * ReadSatangField call it and narrow its answer, so a change to the grammar reaches them too. The
 * result's kind says whether its amount may be used. The remaining functions classify characters,
 * convert Thai digits and word the note about an unseen character.
 */
#include "foundation/reading/AmountText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The whole baht that leave room for any four decimals.
constexpr std::int64_t Largest = (std::numeric_limits<std::int64_t>::max() - Currency::Scale) / Currency::Scale;

// Wider than IsInvisibleChar, which leaves out the plain blank and the controls below it; trimming
// has to drop both sorts.
bool blank(QChar c)
{
    return c.unicode() <= 0x20 || IsInvisibleChar(c);
}

} // namespace

int DigitValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - u'0';
    if (c.unicode() >= 0x0E50 && c.unicode() <= 0x0E59)
        return c.unicode() - 0x0E50;
    return -1;
}

// The result points into the caller's text, so that text must outlive it. Text made only of blanks
// gives an empty view.
QStringView TrimNumberView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

// The whole part's digits, its commas checked: only between whole groups of
// three after a head of one to three digits not led by 0.  False when a comma
// or a character is out of place.
bool wholeDigits(QStringView part, QString &digits)
{
    const bool grouped = part.contains(QLatin1Char(','));
    qsizetype group = 0;
    qsizetype groups = 0;
    for (qsizetype i = 0; i <= part.size(); ++i) {
        // The pass at i == part.size() closes the last group as a comma would, so "1,23" fails on
        // its final group of two. An empty part without commas passes, which lets ".5" through;
        // the caller refuses text with no digit at all.
        if (i == part.size() || part[i] == QLatin1Char(',')) {
            if (grouped) {
                const bool sized = groups == 0 ? group >= 1 && group <= 3 : group == 3;
                if (!sized)
                    return false;
            }
            ++groups;
            group = 0;
            continue;
        }
        const int d = DigitValue(part[i]);
        if (d < 0)
            return false;
        // "0,500" is more likely a decimal comma than five hundred.
        if (grouped && groups == 0 && group == 0 && d == 0)
            return false;
        // Digits are stored as Arabic whichever script they came in, so the caller can subtract
        // '0' directly.
        digits += QChar(u'0' + d);
        ++group;
    }
    return true;
}

} // namespace

AmountText ReadAmountText(QStringView text, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    QStringView rest = TrimNumberView(text);
    AmountText out;
    if (rest.isEmpty())
        return out;
    out.kind = AmountText::Kind::NotNumber;
    // Searched before the grammar is checked, so that the refusal can name the unseen character.
    // The edges are already trimmed, so a hit lies inside the text.
    for (const QChar c : rest) {
        if (IsInvisibleChar(c)) {
            out.invisible = c.unicode();
            return out;
        }
    }
    // One sign is taken. A second one, as in "--5", stays in the text and fails as a digit.
    if (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+')) {
        out.negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    QString whole;
    if (!wholeDigits(point < 0 ? rest : rest.left(point), whole))
        return out;
    QString fraction;
    if (point >= 0) {
        for (const QChar c : rest.mid(point + 1)) {
            const int d = DigitValue(c);
            if (d < 0)
                return out;
            fraction += QChar(u'0' + d);
        }
    }
    // Refuses a lone sign or a lone point, while "5." and ".5" each have a digit and pass.
    if (whole.isEmpty() && fraction.isEmpty())
        return out;

    std::int64_t raw = 0;
    for (const QChar c : whole) {
        const int d = c.unicode() - u'0';
        // Tests raw * 10 + d > Largest without computing it, since the product could overflow.
        // With a limit of 125, raw 12 may take a 5 (12 > 120 / 10 is false) but not a 6 (12 > 119
        // / 10 is true).
        if (raw > (Largest - d) / 10) {
            out.kind = AmountText::Kind::TooLarge;
            return out;
        }
        raw = raw * 10 + d;
    }
    raw *= Currency::Scale;
    std::int64_t unit = Currency::Scale;
    bool beyond = false;
    for (qsizetype k = 0; k < fraction.size(); ++k) {
        const int d = fraction[k].unicode() - u'0';
        if (k >= decimals) {
            // Decimals past the limit are only checked for being other than zero: with two
            // allowed, "1.500" stays a Number and "1.005" does not.
            beyond = beyond || d != 0;
            continue;
        }
        unit /= 10;
        raw += d * unit;
    }
    out.kind = beyond ? AmountText::Kind::TooManyDecimals : AmountText::Kind::Number;
    // Cut toward the smaller number: a negative amount with more decimals lies
    // below the one its allowed decimals show.
    std::int64_t step = Currency::Scale;
    for (int k = 0; k < decimals; ++k)
        step /= 10;
    // With two decimals "-1.005" has raw at 1.00 here; adding a step of 0.01 gives -1.01, while
    // "1.005" stays 1.00. The addition cannot overflow, because Largest keeps one whole Scale free
    // and the kept decimals plus one step never exceed it.
    if (beyond && out.negative)
        raw += step;
    out.amount = Currency::fromRaw(out.negative ? -raw : raw);
    return out;
}

CountText ReadCountText(QStringView text)
{
    // Reads with the full four decimals so that a fraction is seen rather than cut: "2.5" arrives
    // as a Number and fails the remainder test below, "2.00001" arrives as TooManyDecimals.
    const AmountText read = ReadAmountText(text, 4);
    CountText out;
    out.negative = read.negative;
    out.invisible = read.invisible;
    switch (read.kind) {
    case AmountText::Kind::Blank: return out;
    case AmountText::Kind::NotNumber: out.kind = CountText::Kind::NotNumber; return out;
    case AmountText::Kind::TooLarge: out.kind = CountText::Kind::TooLarge; return out;
    case AmountText::Kind::TooManyDecimals: out.kind = CountText::Kind::Fraction; return out;
    case AmountText::Kind::Number: break;
    }
    if (read.amount.raw() % Currency::Scale != 0) {
        out.kind = CountText::Kind::Fraction;
        return out;
    }
    const std::int64_t value = read.amount.raw() / Currency::Scale;
    // The range is symmetric, so the lowest 32-bit value, -2,147,483,648, is also too large.
    if (value > std::numeric_limits<std::int32_t>::max() || value < -std::int64_t(std::numeric_limits<std::int32_t>::max())) {
        out.kind = CountText::Kind::TooLarge;
        return out;
    }
    out.kind = CountText::Kind::Number;
    out.value = value;
    return out;
}

Currency SatangFieldLimit()
{
    // Largest is the highest whole number the reader takes. Counted as satang, each unit is a
    // hundredth of Scale.
    return Currency::fromRaw(Largest * (Currency::Scale / 100));
}

AmountText ReadSatangField(QStringView field, bool last)
{
    QStringView amount = TrimNumberView(field);
    if (!last) {
        // Zeros padding a fixed width before the sign.
        const qsizetype dash = amount.indexOf(u'-');
        // Everything before the dash must be a zero or a blank, so "000-500" becomes "-500", while
        // "12-500" is left whole and refused as no number.
        if (dash > 0 && std::all_of(amount.cbegin(), amount.cbegin() + dash,
                                    [](QChar c) { return DigitValue(c) == 0 || blank(c); }))
            amount = amount.mid(dash);
    }
    AmountText read = ReadAmountText(amount, 0);
    // No agency groups satang: "1,234" read as 1234 would be 12.34 baht of a
    // field whose writer may have meant 1,234 baht.
    if (read.kind != AmountText::Kind::Blank && read.kind != AmountText::Kind::NotNumber && amount.contains(u',')) {
        read.kind = AmountText::Kind::NotNumber;
        read.amount = Currency();
        return read;
    }
    // "500." and "500.00" read as whole numbers with no decimals allowed, so the point has to be
    // looked for in the text itself.
    if (read.kind == AmountText::Kind::Number && amount.contains(u'.'))
        read.kind = AmountText::Kind::TooManyDecimals;
    // The digits were read as if they were baht: "1234550" came back as 1,234,550 and is divided
    // here to 12,345.50.
    if (read.kind == AmountText::Kind::Number)
        read.amount = Currency::fromRaw(read.amount.raw() / 100);
    return read;
}

bool IsInvisibleChar(QChar c)
{
    const char16_t u = c.unicode();
    // Printable ASCII and the Thai block hold nothing unseen: every digit of a
    // number is answered here, without the character tables.
    if (u < 0x7F || (u >= 0x0E00 && u <= 0x0E7F))
        return false;
    // DEL and the C1 controls show nothing either.
    if (u <= 0x9F)
        return true;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format: return true;
    default: break;
    }
    return false;
}

QString TrimNumberText(QStringView text)
{
    return TrimNumberView(text).toString();
}

QString InvisibleCharName(char16_t c)
{
    QString name;
    switch (c) {
    case 0x00A0: name = QStringLiteral("ช่องว่างไม่ตัดบรรทัด"); break;
    case 0x202F: name = QStringLiteral("ช่องว่างแคบไม่ตัดบรรทัด"); break;
    case 0x2009: name = QStringLiteral("ช่องว่างบาง"); break;
    case 0x200A: name = QStringLiteral("ช่องว่างบางมาก"); break;
    case 0x3000: name = QStringLiteral("ช่องว่างเต็มความกว้าง"); break;
    case 0x200B: name = QStringLiteral("ช่องว่างความกว้างศูนย์"); break;
    case 0x200C: name = QStringLiteral("ตัวไม่เชื่อมความกว้างศูนย์"); break;
    case 0x200D: name = QStringLiteral("ตัวเชื่อมความกว้างศูนย์"); break;
    case 0x2060: name = QStringLiteral("ตัวเชื่อมคำ"); break;
    case 0xFEFF: name = QStringLiteral("เครื่องหมายลำดับไบต์ (BOM)"); break;
    case 0x00AD: name = QStringLiteral("ยัติภังค์ซ่อน"); break;
    default:
        // A character not listed above is still told apart as a space or as something else unseen.
        name = QChar(c).category() == QChar::Separator_Space ? QStringLiteral("ช่องว่างพิเศษ")
                                                              : QStringLiteral("อักขระที่มองไม่เห็น");
        break;
    }
    // toUpper applies to the code alone, not to the name: arg writes hex in small letters, and
    // 0x00A0 should show as U+00A0.
    return name + QStringLiteral(" (U+%1)").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString InvisibleCharNote(char16_t invisible)
{
    // Callers can add the note to any refusal without a test, since 0 adds nothing.
    if (invisible == 0)
        return {};
    return QStringLiteral(" เพราะมี") + InvisibleCharName(invisible) + QStringLiteral(" ซึ่งมองไม่เห็นอยู่ในตัวเลข");
}

QString ArabicDigits(const QString &text)
{
    QString out = text;
    // Characters are replaced one for one, so the length and all other characters stay as they
    // were.
    for (QChar &c : out)
        if (c.unicode() >= 0x0E50 && c.unicode() <= 0x0E59)
            c = QChar(u'0' + (c.unicode() - 0x0E50));
    return out;
}
