/*
 * Decodes the two kinds of text found in workbook records: counted bytes in a code page, and
 * Unicode strings that may run over several records. Both read through the caller's Cursor and
 * leave it after the characters, and running short throws by way of damaged().
 */
#include "foundation/workbook/BiffRecords.h"

#include "foundation/ThaiText.h"

namespace workbook::biff {

namespace {

QString decodeChars(QByteArrayView bytes, bool highByte)
{
    if (!highByte)
        return QString::fromLatin1(bytes); // the low bytes of UTF-16, not a code page
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.data(), text.size(), text.data());
    return text;
}

} // namespace

QString decode8Bit(QByteArrayView bytes, int codePage)
{
    if (codePage == 874)
        return AnsiToQString(bytes.toByteArray());
    return QString::fromLatin1(bytes);
}

QString readUnicodeString(const QByteArray &stream, Cursor &cur, qsizetype &next, int cchBytes)
{
    const int cch = cchBytes == 1 ? cur.u8() : cur.u16();
    std::uint8_t flags = cur.u8();
    // Formatting runs and phonetic data come after the characters and are not needed.
    if (flags & 0x08)
        cur.u16();
    if (flags & 0x04)
        cur.u32();
    QString text;
    int left = cch;
    Cursor part = cur;
    // Each part has its own character width. With 10 characters due and 12 bytes left at two bytes
    // each, 6 are read here; a CONTINUE record whose flags say one byte then gives the other 4.
    for (;;) {
        const bool high = flags & 0x01;
        const int fit = static_cast<int>(std::min<qsizetype>(left, part.left() / (high ? 2 : 1)));
        text += decodeChars(part.bytes(static_cast<qsizetype>(fit) * (high ? 2 : 1)), high);
        left -= fit;
        // Tested before the next record is fetched, so a string that ends exactly with its record
        // uses no CONTINUE.
        if (left == 0)
            break;
        Record rec;
        if (!recordAt(stream, next, rec) || rec.type != RecContinue)
            damaged();
        next = rec.next;
        part = Cursor(rec.data);
        flags = part.u8();
    }
    // The caller goes on in the record where the text ended, which may not be the one it started
    // in.
    cur = part;
    return text;
}

QString readByteString(Cursor &cur, int cchBytes, int codePage)
{
    const int cch = cchBytes == 1 ? cur.u8() : cur.u16();
    return decode8Bit(cur.bytes(cch), codePage);
}

} // namespace workbook::biff
