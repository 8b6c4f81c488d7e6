#include "foundation/OutsideLines.h"

#include "foundation/ThaiText.h"

#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The lines of a text or of bytes: CR LF, LF and CR alone each end a line,
// and a break at the very end opens none.  CR and LF are never part of a
// longer UTF-8 sequence nor letters of the Thai code page, so bytes of either
// are cut before they are read.
template <typename Text, typename Part>
std::vector<Part> splitLines(const Text &all)
{
    std::vector<Part> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != u'\n' && all[i] != u'\r')
            continue;
        lines.push_back(all.sliced(begin, i - begin));
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < all.size())
        lines.push_back(all.sliced(begin));
    return lines;
}

bool beyondAscii(QByteArrayView line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

QString badByteText(const QByteArrayView line, const DecodedBytes &read)
{
    return u("มีไบต์ 0x%1 ที่ตัวที่ %2 ของบรรทัด")
        .arg(QString::number(static_cast<unsigned char>(line[read.badByte]), 16).toUpper().rightJustified(2, u'0'))
        .arg(read.badChar + 1);
}

OutsideLine utf8Line(QByteArrayView line)
{
    const DecodedBytes read = DecodeUtf8(line);
    if (read.ok())
        return {read.text, {}};
    return {read.text, badByteText(line, read) + u(" ซึ่งอ่านเป็น UTF-8 ไม่ได้ (แฟ้มนี้เข้ารหัสแบบ UTF-8)")};
}

OutsideLine windows874Line(QByteArrayView line)
{
    // Thai in UTF-8 reads here as other Thai letters ("สม" as "เธชเธก") or
    // as bytes the code page leaves unassigned: a line saved apart from the
    // rest of the file is told as such and shown as it was written.
    if (beyondAscii(line)) {
        const DecodedBytes utf8 = DecodeUtf8(line);
        if (utf8.ok() && utf8.thai)
            return {utf8.text, u("เป็นข้อความแบบ UTF-8 ขณะที่แฟ้มนี้เป็นรหัสภาษาไทย (Windows-874)")};
    }
    const DecodedBytes read = DecodeWindows874(line);
    if (!read.ok())
        return {read.text, badByteText(line, read) + u(" ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874)")};
    return {read.text, {}};
}

// The offset of the first code unit of UTF-16 or UTF-32 (after the mark) that
// is no character, -1 for none: a lone surrogate, a value beyond U+10FFFF, or
// bytes left over after the last whole unit.
qsizetype firstBadUnit(QByteArrayView bytes, qsizetype unit, bool littleEndian)
{
    const auto value = [&](qsizetype at) {
        char32_t v = 0;
        for (qsizetype k = 0; k < unit; ++k) {
            const auto b = static_cast<unsigned char>(bytes[at + (littleEndian ? unit - 1 - k : k)]);
            v = (v << 8) | b;
        }
        return v;
    };
    const auto high = [](char32_t v) { return v >= 0xD800 && v <= 0xDBFF; };
    const auto low = [](char32_t v) { return v >= 0xDC00 && v <= 0xDFFF; };
    qsizetype at = 0;
    for (; at + unit <= bytes.size(); at += unit) {
        const char32_t v = value(at);
        if (unit == 4) {
            if (v > 0x10FFFF || high(v) || low(v))
                return at;
        } else if (low(v)) {
            return at;
        } else if (high(v)) {
            if (at + 2 * unit > bytes.size() || !low(value(at + unit)))
                return at;
            at += unit;
        }
    }
    return at < bytes.size() ? at : -1;
}

// The line (from 1) that holds the text's end.
int lineAtEnd(QStringView text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        ++line;
    }
    return line;
}

} // namespace

OutsideLines ReadOutsideLines(const QByteArray &bytes)
{
    // UTF-32's marks first: little-endian UTF-32 opens with UTF-16's.
    static const struct
    {
        QByteArrayView mark;
        QStringConverter::Encoding encoding;
        const char *name;
        qsizetype unit; // bytes per code unit
        bool littleEndian;
    } marked[] = {
        {QByteArrayView("\xFF\xFE\0\0", 4), QStringConverter::Utf32LE, "UTF-32", 4, true},
        {QByteArrayView("\0\0\xFE\xFF", 4), QStringConverter::Utf32BE, "UTF-32", 4, false},
        {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE, "UTF-16", 2, true},
        {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE, "UTF-16", 2, false},
    };
    OutsideLines file;
    for (const auto &m : marked) {
        if (!bytes.startsWith(m.mark))
            continue;
        const QByteArrayView body = QByteArrayView(bytes).sliced(m.mark.size());
        QStringDecoder decoder(m.encoding, QStringDecoder::Flag::Stateless);
        if (const qsizetype bad = firstBadUnit(body, m.unit, m.littleEndian); bad >= 0) {
            QStringDecoder before(m.encoding, QStringDecoder::Flag::Stateless);
            const QString read = before.decode(body.first(bad));
            throw std::runtime_error(u("เข้ารหัสแบบ %1 แต่บรรทัดที่ %2 มีอักขระที่อ่านไม่ได้ ไม่สามารถนำเข้าได้")
                                         .arg(QLatin1String(m.name))
                                         .arg(lineAtEnd(read))
                                         .toStdString());
        }
        file.encoding = QLatin1String(m.name);
        const QString text = decoder.decode(body);
        for (const QStringView line : splitLines<QStringView, QStringView>(text))
            file.lines.push_back({line.toString(), {}});
        return file;
    }

    // UTF-8's mark says UTF-8 whatever the lines hold.
    const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    const std::vector<QByteArrayView> raw =
        splitLines<QByteArrayView, QByteArrayView>(QByteArrayView(bytes).sliced(utf8Mark ? 3 : 0));
    bool utf8 = utf8Mark;
    if (!utf8) {
        // Lines of ASCII alone read alike in both, and a line that neither
        // reads (a stray byte) says nothing of the rest: the others vote.
        qsizetype asUtf8 = 0, asWindows874 = 0;
        for (const QByteArrayView line : raw) {
            if (!beyondAscii(line))
                continue;
            if (DecodeUtf8(line).ok())
                ++asUtf8;
            else if (DecodeWindows874(line).ok())
                ++asWindows874;
        }
        utf8 = asUtf8 > asWindows874;
    }
    file.encoding = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-874");
    file.lines.reserve(raw.size());
    for (const QByteArrayView line : raw)
        file.lines.push_back(utf8 ? utf8Line(line) : windows874Line(line));
    return file;
}

int FirstUnreadableLine(const OutsideLines &file)
{
    for (std::size_t i = 0; i < file.lines.size(); ++i)
        if (!file.lines[i].problem.isEmpty())
            return static_cast<int>(i) + 1;
    return 0;
}
