/*
 * Converts Thai text between Unicode and the single-byte pages TIS-620 and Windows-874, and maps
 * locale names to language numbers. Small per-character functions answer -1 or Invalid for what a
 * page lacks, and the shared loops decide what that becomes: the encoders write "?", decodeText
 * drops the byte, and decodeMarked puts in a replacement character and notes the first place.
 * AgencyFileBytes checks before it encodes and throws rather than let "?" stand for a lost
 * character.
 */
#include "foundation/ThaiText.h"

#include "foundation/reading/AmountText.h"
#include "foundation/ConvertError.h"

#include <QLocale>

// True selects Windows-874 and false TIS-620 in the functions with Ansi in their names, and
// through Utf8ToAnsi in the agency file functions. Windows874ToQString and DecodeWindows874 do not
// look at it.
bool CfgConvertUTF8 = true;

namespace {

// Lies above U+10FFFF, the last code point, so it cannot be mistaken for a decoded character.
constexpr char32_t Invalid = 0xFFFFFFFF;

// One character of UTF-8 from `pos`, which moves past it.  A broken sequence gives
// Invalid and moves past its lead byte and the continuation bytes that fit it, never
// beyond the end of the text.
char32_t nextCodePoint(QByteArrayView in, qsizetype &pos)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(in.at(i)); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the first continuation byte
    // 0xC0 and 0xC1 are left out because they could only begin a two-byte form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            lo = 0xA0; // overlong
        if (lead == 0xED)
            hi = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07;
        // Below 0x90 the result would be under U+10000, which a shorter sequence already encodes.
        if (lead == 0xF0)
            lo = 0x90;
        // Above 0x8F the result would pass U+10FFFF.
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        return Invalid;
    }
    for (int k = 0; k < more; ++k) {
        if (pos >= in.size())
            return Invalid;
        const unsigned char c = byte(pos);
        // The byte that does not fit is not consumed, so it is read next as a lead byte of its
        // own: E0 B8 41 gives one Invalid and then "A". Only the first continuation byte has the
        // narrowed range.
        if (c < (k == 0 ? lo : 0x80) || c > (k == 0 ? hi : 0xBF))
            return Invalid;
        // Each continuation byte adds six bits: E0 B8 81 gives 0, then 0x38, then 0x0E01.
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

int thaiByte(char32_t cp)
{
    // TIS-620 is the Thai block moved down by 0x0D60, less the four code
    // points between the vowel mark U+0E3A and the baht sign U+0E3F that
    // Unicode leaves unassigned: their bytes 0xDB..0xDE are not in the page.
    if ((cp >= 0x0E01 && cp <= 0x0E3A) || (cp >= 0x0E3F && cp <= 0x0E5B))
        return static_cast<int>(cp - 0x0D60);
    return -1;
}

// Code points 0x80 to 0xFF have no byte here; U+00A0, for one, gets its byte only in
// windows874Byte.
int tis620Byte(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    return thaiByte(cp);
}

// A pair used in both directions, by windows874Byte and windows874Char, so that encoding and
// decoding cannot drift apart.
struct Extra
{
    unsigned char byte;
    char16_t code;
};

// What Windows-874 has beyond TIS-620.
constexpr Extra windowsExtras[] = {
    {0x80, 0x20AC}, {0x85, 0x2026}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
    {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0xA0, 0x00A0},
};

int windows874Byte(char32_t cp)
{
    // ASCII and Thai are settled here, so the table is searched only for the few other characters:
    // U+20AC gives 0x80 here but -1 from tis620Byte.
    const int b = tis620Byte(cp);
    if (b >= 0)
        return b;
    for (const Extra &e : windowsExtras) {
        if (e.code == cp)
            return e.byte;
    }
    return -1;
}

char32_t tis620Char(unsigned char b)
{
    if (b < 0x80)
        return b;
    // The reverse of thaiByte with the same gap: 0xA1 gives U+0E01, 0xDA gives U+0E3A and 0xDF
    // gives U+0E3F.
    if ((b >= 0xA1 && b <= 0xDA) || (b >= 0xDF && b <= 0xFB))
        return 0x0E00 + (b - 0xA0);
    return Invalid;
}

char32_t windows874Char(unsigned char b)
{
    const char32_t c = tis620Char(b);
    if (c != Invalid)
        return c;
    for (const Extra &e : windowsExtras) {
        if (e.byte == b)
            return e.code;
    }
    return Invalid;
}

template <typename Map>
QByteArray encodeUtf8(const QByteArray &utf8, Map map)
{
    QByteArray out;
    // Each pass reads at least one byte and writes exactly one, so the result never outgrows the
    // input.
    out.reserve(utf8.size());
    qsizetype pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, pos);
        const int b = cp == Invalid ? -1 : map(cp);
        // A broken sequence gives a single "?", however many of its bytes were skipped.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

// One byte per character, straight from the UTF-16 text: a file of 20,000 persons
// converts close to a million fields, nearly all of them digits and codes.  A
// character beyond the basic plane, or a lone surrogate, has no byte: "?".
template <typename Map>
QByteArray encodeText(const QString &text, Map map)
{
    // Room for one byte per UTF-16 unit is the most the loop can write. The buffer starts
    // uninitialized, so the truncate at the end is needed to cut off what surrogate pairs left
    // unwritten.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    const auto *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            *to++ = static_cast<char>(u);
        } else if (QChar::isSurrogate(u)) {
            // The second half is skipped so that a pair gives one "?", not two. The test against
            // end comes before the read of the next unit.
            if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p))
                ++p;
            *to++ = '?';
        } else {
            const int b = map(u);
            *to++ = b < 0 ? '?' : static_cast<char>(b);
        }
    }
    out.truncate(to - out.data());
    return out;
}

template <typename Map>
QString decodeText(const QByteArray &bytes, Map map)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const char32_t cp = map(static_cast<unsigned char>(c));
        // A byte the page does not define is dropped without a mark, so the text can be shorter
        // than the bytes. The codes of both pages fit one UTF-16 unit, which the cast relies on.
        if (cp != Invalid)
            out += QChar(static_cast<char16_t>(cp));
    }
    return out;
}

// Covers the whole span, the unassigned code points U+0E3B to U+0E3E included; it is used only to
// note that a text holds Thai.
bool thaiLetter(char32_t cp)
{
    return cp >= 0x0E01 && cp <= 0x0E5B;
}

// One decoder for both encodings: next reads a character from pos and moves
// past what it read.
template <typename Next>
DecodedBytes decodeMarked(QByteArrayView bytes, Next next)
{
    DecodedBytes out;
    out.text.reserve(bytes.size());
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        // Kept before next moves pos, so that badByte names where the broken sequence begins, not
        // where it was given up.
        const qsizetype at = pos;
        const char32_t cp = next(bytes, pos);
        if (cp == Invalid) {
            // Only the first failure is recorded. badByte counts in the input, badChar in UTF-16
            // units of the text, where it is the place of the replacement character added below.
            if (out.badByte < 0) {
                out.badByte = at;
                out.badChar = out.text.size();
            }
            out.text += QChar(QChar::ReplacementCharacter);
            continue;
        }
        out.thai = out.thai || thaiLetter(cp);
        if (cp < 0x10000)
            out.text += QChar(static_cast<char16_t>(cp));
        else
            out.text += QChar::fromUcs4(cp);
    }
    return out;
}

QString localeFromEnvironment()
{
    // The first variable that is not empty wins, so LC_ALL outranks LANG. Qt's own idea of the
    // locale is asked only when all three are empty or unset.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QLocale::system().name();
}

} // namespace

QByteArray Utf8ToTis620(const QByteArray &utf8)
{
    return encodeUtf8(utf8, tis620Byte);
}

QByteArray Utf8ToTis620(const QString &text)
{
    return encodeText(text, tis620Byte);
}

QByteArray Tis620ToUtf8(const QByteArray &tis620)
{
    // Goes through QString, so bytes outside the page are missing from the UTF-8 as well.
    return Tis620ToQString(tis620).toUtf8();
}

QString Tis620ToQString(const QByteArray &tis620)
{
    return decodeText(tis620, tis620Char);
}

QByteArray Utf8ToAnsi(const QByteArray &utf8)
{
    return CfgConvertUTF8 ? encodeUtf8(utf8, windows874Byte) : Utf8ToTis620(utf8);
}

QByteArray Utf8ToAnsi(const QString &text)
{
    return CfgConvertUTF8 ? encodeText(text, windows874Byte) : Utf8ToTis620(text);
}

QString AgencyFileRefusal(const QString &text)
{
    // Nearly every field is held whole: only one whose conversion gained a "?"
    // is looked at character by character.
    const QByteArray bytes = Utf8ToAnsi(text);
    // A "?" already in the text stays a "?", so equal counts mean that no character was lost.
    if (bytes.count('?') == text.count(QLatin1Char('?')))
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, units);
        // Converted one by one, a character is at fault when it gives "?" without being one. A
        // surrogate pair is tested whole, and the step below then passes over its second half.
        if (character == QLatin1String("?") || Utf8ToAnsi(character) != "?") {
            i += units - 1;
            continue;
        }
        const char32_t code = units == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        // A character that can be seen is quoted with its code, such as é with (U+00E9). Blanks,
        // control characters and lone surrogates would show as nothing between the quotes, so
        // InvisibleCharName describes them instead.
        const bool seen = units == 2 || (text.at(i).isPrint() && !text.at(i).isSpace() && !text.at(i).isSurrogate());
        const QString named = seen ? QStringLiteral("ตัวอักษร \"") + character + QStringLiteral("\" (U+%1)")
                                                                        .arg(unsigned(code), 4, 16, QLatin1Char('0'))
                                                                        .toUpper()
                                   : InvisibleCharName(text.at(i).unicode());
        return QStringLiteral("ข้อความ \"") + text + QStringLiteral("\" มี") + named
            + QStringLiteral(" ซึ่งรหัสภาษาไทยของแฟ้มไม่มี ไม่สามารถสร้างแฟ้มได้ กรุณาแก้ไขข้อความนี้แล้วสร้างแฟ้มอีกครั้ง");
    }
    return QString();
}

QByteArray AgencyFileBytes(const QString &text)
{
    // The test must come before the conversion: Utf8ToAnsi itself reports nothing and would put
    // "?" into the file.
    const QString refusal = AgencyFileRefusal(text);
    if (!refusal.isEmpty())
        throw ConvertError(refusal);
    return Utf8ToAnsi(text);
}

QByteArray AnsiToUtf8(const QByteArray &ansi)
{
    return AnsiToQString(ansi).toUtf8();
}

QString AnsiToQString(const QByteArray &ansi)
{
    return CfgConvertUTF8 ? decodeText(ansi, windows874Char) : Tis620ToQString(ansi);
}

QString Windows874ToQString(const QByteArray &bytes)
{
    // Uses Windows-874 whatever CfgConvertUTF8 says, for bytes whose page is already known.
    return decodeText(bytes, windows874Char);
}

DecodedBytes DecodeUtf8(QByteArrayView bytes)
{
    return decodeMarked(bytes, nextCodePoint);
}

DecodedBytes DecodeWindows874(QByteArrayView bytes)
{
    return decodeMarked(bytes, [](QByteArrayView in, qsizetype &pos) {
        // pos has to move on for every byte, a bad one included, or the loop in decodeMarked would
        // not end.
        return windows874Char(static_cast<unsigned char>(in[pos++]));
    });
}

int LanguageIdOfLocale(const QString &localeName)
{
    // "th_TH.UTF-8@modifier" and "th-TH" name the same locale.
    QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    struct Entry
    {
        const char *name;
        int id;
    };
    static constexpr Entry exact[] = {
        {"en_US", 1033}, {"en_GB", 2057}, {"de_DE", 1031}, {"fr_FR", 1036},
        {"ja_JP", 1041}, {"zh_CN", 2052},
    };
    static constexpr Entry language[] = {
        {"th", 1054}, {"en", 1033}, {"de", 1031}, {"fr", 1036}, {"ja", 1041}, {"zh", 2052},
    };
    // Full names are tried before the bare language; otherwise en_GB would get the 1033 of "en"
    // instead of 2057.
    for (const Entry &e : exact) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.id;
    }
    // Catches regions not in the first table: th_TH is found as "th" and gives 1054, and en_AU
    // gives 1033.
    const QString lang = name.section(QLatin1Char('_'), 0, 0);
    for (const Entry &e : language) {
        if (lang.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.id;
    }
    // Names that match neither table, such as "C", count as US English, so ThaiLocaleWarning gives
    // its warning for them.
    return 1033;
}

int SystemLanguageId()
{
    return LanguageIdOfLocale(localeFromEnvironment());
}

QString ThaiLocaleWarning(int languageId)
{
    // An empty text means that there is nothing to warn about.
    if (languageId == 1054)
        return {};
    return QStringLiteral("ข้อความเตือน รหัสภาษาของระบบปฏิบัติการ (") + QString::number(languageId)
        + QStringLiteral(") ของท่านไม่ตรงกับรหัสภาษาไทย (1054) การส่งข้อมูลภาษาไทยอาจได้ผลลัพธ์ไม่ตรงกับความต้องการ ควรตั้งค่า Administative Langauge Settingsให้ถูกต้อง");
}

QString ThaiLocaleWarning()
{
    return ThaiLocaleWarning(SystemLanguageId());
}
