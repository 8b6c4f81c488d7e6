// The lines of a file another system wrote: the encoding decided by the lines
// (or named by a byte-order mark), and every byte the encoding cannot read
// named with its line, never dropped.

#include "foundation/OutsideLines.h"
#include "foundation/ThaiText.h"

#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Turns a UTF-8 literal into Thai bytes, one per letter. The text passes through fromUtf8, which
// would replace a stray byte such as 0xFF, so the cases join such bytes on outside this call.
QByteArray w874(const char *text)
{
    return Utf8ToTis620(QString::fromUtf8(text));
}

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// Begins with a space because it is appended straight after the byte and its position in the
// expected message.
const char *const NotThai = " ซึ่งไม่ใช่ตัวอักษรในรหัสภาษาไทย (Windows-874)";
const char *const NotUtf8 = " ซึ่งอ่านเป็น UTF-8 ไม่ได้ (แฟ้มนี้เข้ารหัสแบบ UTF-8)";

struct Case
{
    const char *name;
    QByteArray bytes;
    const char *encoding;
    // One entry per line, without its break, so the list also fixes how many lines must be read.
    QStringList texts;
    QStringList problems; // per line, empty for none
};

TEST(OutsideLines, EachByteTheEncodingCannotReadListsItsLine)
{
    // One replacement character stands for each unreadable byte, so the characters after it keep
    // their positions: five Windows-874 letters in a UTF-8 file become five of these.
    const QString bad = QString(QChar(QChar::ReplacementCharacter));
    // Literals are split after an escape, as in "\xFF" "00.00", because a hex escape would
    // otherwise take the following digits into itself. Between them the cases break lines with \n,
    // \r\n and a lone \r. Where Thai lines disagree without a mark, the encoding that more of them
    // fit wins: two UTF-8 lines against one in Windows-874 give UTF-8. A mark outweighs the
    // content.
    const Case cases[] = {
        {"Windows-874, 0xFF inside an amount",
         w874("3100110000001,สมชาย,1200.00\r\n") + "3100110000002,x,6\xFF" "00.00\r\n",
         "Windows-874",
         {u("3100110000001,สมชาย,1200.00"), u("3100110000002,x,6") + bad + u("00.00")},
         {QString(), u("มีไบต์ 0xFF ที่ตัวที่ 18 ของบรรทัด") + u(NotThai)}},
        {"Windows-874, an unassigned byte inside an ID",
         w874("สมชาย\n") + "31001\xDB" "10000002,1\n",
         "Windows-874",
         {u("สมชาย"), u("31001") + bad + u("10000002,1")},
         {QString(), u("มีไบต์ 0xDB ที่ตัวที่ 6 ของบรรทัด") + u(NotThai)}},
        {"UTF-8 but for one line in Windows-874",
         utf8("3100110000001,สมชาย,1\n") + w874("3100110000002,สมศรี,2\n") + utf8("3100110000003,มานี,3\n"),
         "UTF-8",
         {u("3100110000001,สมชาย,1"), u("3100110000002,") + QString(5, QChar(QChar::ReplacementCharacter)) + u(",2"),
          u("3100110000003,มานี,3")},
         {QString(), u("มีไบต์ 0xCA ที่ตัวที่ 15 ของบรรทัด") + u(NotUtf8), QString()}},
        {"UTF-8 with a stray byte in a line of ASCII",
         utf8("สมชาย,1\r6\xFF" "00.00,2\r"),
         "UTF-8",
         {u("สมชาย,1"), u("6") + bad + u("00.00,2")},
         {QString(), u("มีไบต์ 0xFF ที่ตัวที่ 2 ของบรรทัด") + u(NotUtf8)}},
        {"Windows-874 but for one line of Thai in UTF-8",
         w874("สมชาย,1\nสมศรี,2\n") + utf8("สม,3\n"),
         "Windows-874",
         {u("สมชาย,1"), u("สมศรี,2"), u("สม,3")},
         {QString(), QString(), u("เป็นข้อความแบบ UTF-8 ขณะที่แฟ้มนี้เป็นรหัสภาษาไทย (Windows-874)")}},
        {"the code page's own punctuation and no-break space",
         QByteArray("a\x85\x91" "b\x92\xA0" "c\n"),
         "Windows-874",
         {u("a…‘b’\u00A0c")},
         {QString()}},
        {"UTF-8's mark before Windows-874",
         QByteArray("\xEF\xBB\xBF") + w874("ก,1\n") + "2,2\n",
         "UTF-8",
         {bad + u(",1"), u("2,2")},
         {u("มีไบต์ 0xA1 ที่ตัวที่ 1 ของบรรทัด") + u(NotUtf8), QString()}},
        {"ASCII alone, a break at the end opening no line",
         QByteArray("a\r\n\r\nb\r"),
         "Windows-874",
         {u("a"), QString(), u("b")},
         {QString(), QString(), QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OutsideLines read = ReadOutsideLines(c.bytes);
        EXPECT_EQ(read.encoding, QLatin1String(c.encoding));
        QStringList texts, problems;
        for (const OutsideLine &line : read.lines) {
            texts << line.text;
            problems << line.problem;
        }
        // Whole lists are compared, so a dropped, added or shifted line fails as well as a wrong
        // text.
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(problems, c.problems);
        // Works out the expected answer from the problems: line numbers count from 1, and 0 means
        // no problem. Problems of none, one, none give 2. A UTF-8 line in a Windows-874 file
        // counts too, although its text was read correctly.
        int first = 0;
        for (qsizetype i = 0; i < problems.size() && first == 0; ++i)
            if (!problems[i].isEmpty())
                first = static_cast<int>(i) + 1;
        EXPECT_EQ(FirstUnreadableLine(read), first);
    }
}

// Every byte Windows-874 leaves unassigned is named, alone in a line of ASCII
// in a file of Thai; every byte it has a letter for reads.
TEST(OutsideLines, EveryUnassignedByteOfTheCodePageIsNamed)
{
    // The counter is an int because an 8-bit one could never pass 0xFF and end the loop.
    for (int b = 0x80; b <= 0xFF; ++b) {
        // The two Thai lines settle the file as Windows-874, so the third line's lone byte is
        // judged by that code page. It stands between two digits, hence position 2 in the message.
        const QByteArray bytes = w874("สมชาย\nสมศรี\n") + "1" + QByteArray(1, static_cast<char>(b)) + "2\n";
        const OutsideLine line = ReadOutsideLines(bytes).lines.at(2);
        // What remains unassigned is 0x81-0x84, 0x86-0x90, 0x98-0x9F, 0xDB-0xDE and 0xFC-0xFF, 31
        // of the 128 values.
        const bool assigned = b == 0x80 || b == 0x85 || (b >= 0x91 && b <= 0x97) || (b >= 0xA0 && b <= 0xDA)
                              || (b >= 0xDF && b <= 0xFB);
        EXPECT_EQ(line.problem.isEmpty(), assigned) << std::hex << b;
        if (!assigned) {
            EXPECT_EQ(line.problem, u("มีไบต์ 0x%1 ที่ตัวที่ 2 ของบรรทัด").arg(QString::number(b, 16).toUpper()) + u(NotThai));
        }
        EXPECT_EQ(line.text.size(), 3) << "the byte keeps its place";
    }
}

// The lines of UTF-16 and UTF-32 with their mark; a byte that encoding cannot
// read refuses the file, naming the line.
TEST(OutsideLines, MarkedFilesReadInTheirEncodingOrNameTheLine)
{
    // Mixes \r\n with \n and ends without a break, so the last line must be kept as well.
    const QString text = u("ก,1\r\nข,2\nค,3");
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE,
                                QStringConverter::Utf32BE}) {
        // The encoder writes the byte-order mark only when given this flag, and the mark is what
        // names the encoding here.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        const OutsideLines read = ReadOutsideLines(bytes);
        // Stops the test on a wrong count, since the next check indexes the second line.
        ASSERT_EQ(read.lines.size(), 3u);
        EXPECT_EQ(read.lines[1].text, u("ข,2"));
        EXPECT_EQ(FirstUnreadableLine(read), 0);
    }
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray good = utf16.encode(text);
    const struct
    {
        const char *name;
        // Bytes holding zeros are built with an explicit length, as a plain literal would end at
        // the first zero. The UTF-32 mark begins with the UTF-16 one, FF FE, so the longer mark
        // has to be recognised first. The value after it is 0x110000, one past the last code
        // point.
        QByteArray bytes;
        const char *refusal;
    } refused[] = {
        {"cut in a character", good + 'x', "เข้ารหัสแบบ UTF-16 แต่บรรทัดที่ 3 มีอักขระที่อ่านไม่ได้ ไม่สามารถนำเข้าได้"},
        {"a lone surrogate in line 2", good.left(12) + QByteArray("\x00\xDC", 2) + good.mid(12),
         "เข้ารหัสแบบ UTF-16 แต่บรรทัดที่ 2 มีอักขระที่อ่านไม่ได้ ไม่สามารถนำเข้าได้"},
        {"UTF-32 beyond U+10FFFF", QByteArray("\xFF\xFE\0\0", 4) + QByteArray("\x00\x00\x11\x00", 4),
         "เข้ารหัสแบบ UTF-32 แต่บรรทัดที่ 1 มีอักขระที่อ่านไม่ได้ ไม่สามารถนำเข้าได้"},
    };
    for (const auto &c : refused) {
        try {
            ReadOutsideLines(c.bytes);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.name << " read";
        } catch (const std::runtime_error &e) {
            // The whole message is compared, so the encoding and line number it names must both be
            // right.
            EXPECT_EQ(QString::fromStdString(e.what()), u(c.refusal)) << c.name;
        }
    }
}

} // namespace
