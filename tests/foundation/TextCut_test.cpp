// Text cut to a column's length or a field's bytes: the column counts code
// points, the reader sees letters, and the cut falls only between letters.

#include "foundation/ConvertError.h"
#include "foundation/TextCut.h"
#include "foundation/ThaiText.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A name that fills the column up to just before its last places.
QString filler(int characters)
{
    return QString(characters, QChar(0x0E01)); // ก
}

TEST(TextCut, CharactersAreCodePoints)
{
    EXPECT_EQ(CharacterCount(u("a\xF0\x9F\x98\x80" "b")), 3);
    EXPECT_EQ(CharacterCount(u("คำ")), 2);
    EXPECT_EQ(CharacterCount(u("🇹🇭")), 2);
    EXPECT_EQ(CharacterCount(QString()), 0);
}

TEST(TextCut, ACutKeepsWholeLettersAtTheBoundary)
{
    const QString face = QString::fromUcs4(U"a\U0001F600b");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 5 code points
    const QString thumb = QString::fromUcs4(U"\U0001F44D\U0001F3FD");                         // with a skin tone
    const QString flag = u("🇹🇭");
    const struct
    {
        const char *what;
        QString text;
        qsizetype count;
        QString cut;
    } cases[] = {
        {"fits", u("สมชาย"), 10, u("สมชาย")},
        {"fits exactly", u("สมชาย"), 5, u("สมชาย")},
        {"between plain letters", u("สมชาย"), 3, u("สมช")},
        {"nothing asked", u("abc"), 0, QString()},
        {"less than nothing", u("abc"), -1, QString()},
        {"empty", QString(), 4, QString()},
        {"a surrogate pair kept whole", face, 2, QString::fromUcs4(U"a\U0001F600")},
        {"a surrogate pair left out", face, 1, u("a")},
        // "คำ" at the 80th place: the consonant goes with its vowel.
        {"sara am at 80", filler(79) + u("คำ"), 80, filler(79)},
        {"sara am fits at 81", filler(79) + u("คำ"), 81, filler(79) + u("คำ")},
        // "กิ้" needs three places: with two left the letter goes whole.
        {"vowel and tone mark at 80", filler(78) + u("กิ้"), 80, filler(78)},
        {"vowel and tone mark fit", filler(77) + u("กิ้"), 80, filler(77) + u("กิ้")},
        {"a preposed vowel is a letter of its own", filler(78) + u("เก่า"), 80, filler(78) + u("เ")},
        {"tone mark over a vowel below", u("นายปู่ ใจดี"), 5, u("นาย")},
        {"water", u("น้ำใจ"), 2, QString()},
        {"water fits", u("น้ำใจ"), 3, u("น้ำ")},
        {"a flag stays whole", u("ab") + flag, 3, u("ab")},
        {"a flag fits", u("ab") + flag, 4, u("ab") + flag},
        {"a joined emoji goes whole", u("a") + family + u("b"), 5, u("a")},
        {"a joined emoji fits", u("a") + family + u("b"), 6, u("a") + family},
        {"a skin tone stays with its hand", u("a") + thumb, 2, u("a")},
        {"an emoji after Thai stays whole", u("ก") + face.mid(1, 2) + u("ข"), 2, u("ก") + face.mid(1, 2)},
        {"a flag after Thai stays whole", u("ก") + flag, 2, u("ก")},
        {"a joined emoji after Thai goes whole", u("กา") + family, 6, u("กา")},
        {"a keycap", u("ก1\uFE0F\u20E3"), 3, u("ก")},
        {"CR LF is one", u("a\r\nb"), 2, u("a")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LeftCharacters(c.text, c.count), c.cut) << c.what;
        EXPECT_LE(CharacterCount(LeftCharacters(c.text, c.count)), std::max<qsizetype>(c.count, 0)) << c.what;
    }
}

TEST(TextCut, TheCodePageCutKeepsWholeLettersToo)
{
    // One byte a character in Windows-874 and in TIS-620 alike.
    for (const bool windows874 : {true, false}) {
        CfgConvertUTF8 = windows874;
        EXPECT_EQ(LeftAnsiBytes(u("สมชาย ใจดี"), 20), Utf8ToAnsi(u("สมชาย ใจดี")));
        EXPECT_EQ(LeftAnsiBytes(u("ชื่อเจ้าหนี้"), 7), Utf8ToAnsi(u("ชื่อเจ้")));
        EXPECT_EQ(LeftAnsiBytes(u("ชื่อเจ้าหนี้"), 6), Utf8ToAnsi(u("ชื่อเ")));
        EXPECT_EQ(LeftAnsiBytes(u("นายคำ"), 4), Utf8ToAnsi(u("นาย")));
        EXPECT_EQ(LeftAnsiBytes(u("a🇹🇭"), 2), QByteArray("a"));
        // What the code page cannot hold is refused, never written as "?";
        // what the cut leaves out is not looked at.
        EXPECT_THROW(LeftAnsiBytes(u("a🇹🇭"), 3), ConvertError);
    }
    CfgConvertUTF8 = true;
}

} // namespace
