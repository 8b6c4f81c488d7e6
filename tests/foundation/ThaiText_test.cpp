#include "foundation/ConvertError.h"
#include "foundation/ThaiText.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out += static_cast<char>(b);
    return out;
}

// Puts the setting back whatever a test did with it.
class ConvertSetting
{
public:
    explicit ConvertSetting(bool on) : m_old(CfgConvertUTF8) { CfgConvertUTF8 = on; }
    ~ConvertSetting() { CfgConvertUTF8 = m_old; }

private:
    bool m_old;
};

} // namespace

TEST(ThaiText, Tis620RoundTripsAsciiAndThai)
{
    const QString texts[] = {
        QStringLiteral("นายสมชาย ใจดี 123/45 ถ.พหลโยธิน"),
        QStringLiteral("ฯ ๆ ฿ ๐๑๒๓๔๕๖๗๘๙ ๏ ๚ ๛ ฺ"),
        QStringLiteral("Tab\there, CR LF\r\n~"),
        QString(),
    };
    for (const QString &s : texts) {
        const QByteArray single = Utf8ToTis620(s.toUtf8());
        EXPECT_EQ(single, Utf8ToTis620(s));
        EXPECT_EQ(single.size(), s.toUcs4().size());
        EXPECT_EQ(Tis620ToUtf8(single), s.toUtf8());
        EXPECT_EQ(Tis620ToQString(single), s);
    }
    EXPECT_EQ(Utf8ToTis620(QStringLiteral("กฮ๛")), bytes({0xA1, 0xCE, 0xFB}));
}

TEST(ThaiText, Tis620WritesQuestionMarksForOtherCharacters)
{
    struct Case { QByteArray in; QByteArray out; };
    const Case cases[] = {
        {QStringLiteral("café").toUtf8(), "caf?"},
        {QStringLiteral("a—b").toUtf8(), "a?b"},          // E2 80 94 must not become a Thai letter
        {QStringLiteral("“ก”").toUtf8(), bytes({'?', 0xA1, '?'})},
        {QStringLiteral("€ 😀").toUtf8(), "? ?"},
        {QStringLiteral("\u0E00\u0E5C").toUtf8(), "??"},   // just outside the mapped block
        {bytes({'a', 0xE0}), "a?"},                        // cut off at the end
        {bytes({'a', 0xE0, 0xB8}), "a?"},
        {bytes({0xE0, 0xB8, 'x'}), "?x"},
        {bytes({0xB8, 0x81}), "??"},                       // continuation bytes without a lead
        {bytes({0xE0, 0x80, 0x81}), "???"},                // overlong
        {bytes({0xFF, 'z'}), "?z"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utf8ToTis620(c.in), c.out) << c.in.toHex().constData();
    EXPECT_EQ(Utf8ToTis620(QString(QChar(0xD800))), QByteArray("?"));
}

// A text is converted unit by unit through its UTF-16; it must give what the
// conversion of its UTF-8 bytes, code point by code point, gives: surrogate pairs
// and lone surrogates included, for both code pages.
TEST(ThaiText, TextConvertsAsItsUtf8Does)
{
    QString every;
    for (char16_t u = 1; u < 0x3000; ++u)
        if (!QChar::isSurrogate(u))
            every += QChar(u);
    const QString texts[] = {
        QStringLiteral("1234567890123"), QStringLiteral("นายสมชาย  ใจดี"), QStringLiteral("€…‘’“”•–— x"),
        QStringLiteral("a😀b"), QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("x") + QChar(0xDC00),
        QString(QChar(0xD83D)), every, QString(),
    };
    const bool was = CfgConvertUTF8;
    for (const bool windows : {true, false}) {
        CfgConvertUTF8 = windows;
        for (const QString &text : texts)
            EXPECT_EQ(Utf8ToAnsi(text), Utf8ToAnsi(text.toUtf8())) << windows << " " << text.left(12).toStdString();
    }
    CfgConvertUTF8 = was;
}

TEST(ThaiText, Tis620DropsBytesItDoesNotDefine)
{
    QByteArray all;
    for (int b = 0x80; b <= 0xFF; ++b)
        all += static_cast<char>(b);
    const QString text = Tis620ToQString(all);
    // 0xA1..0xDA and 0xDF..0xFB only: 58 + 29 characters.
    EXPECT_EQ(text.size(), 87);
    EXPECT_EQ(text.front(), QChar(0x0E01));
    EXPECT_EQ(text.back(), QChar(0x0E5B));
    EXPECT_EQ(Tis620ToUtf8(bytes({'A', 0x80, 0x91, 0x97, 0xA0, 0xDB, 0xFC, 0xA1})),
              QStringLiteral("Aก").toUtf8());
}

TEST(ThaiText, AnsiIsWindows874WhenConvertingAndTis620Otherwise)
{
    const QString text = QStringLiteral("€…‘’“”•–—\u00A0ก é");
    const QByteArray windows = bytes({0x80, 0x85, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0xA0, 0xA1, ' ', '?'});
    {
        ConvertSetting on(true);
        EXPECT_EQ(Utf8ToAnsi(text), windows);
        EXPECT_EQ(Utf8ToAnsi(text.toUtf8()), windows);
        EXPECT_EQ(AnsiToQString(windows), QStringLiteral("€…‘’“”•–—\u00A0ก ?"));
        EXPECT_EQ(AnsiToUtf8(windows), QStringLiteral("€…‘’“”•–—\u00A0ก ?").toUtf8());
        // Bytes Windows-874 leaves undefined are dropped.
        EXPECT_EQ(AnsiToQString(bytes({0x81, 0x8F, 0x98, 0x9F, 0xDB, 0xDE, 0xFC, 0xFF, 'x'})), QStringLiteral("x"));
    }
    {
        ConvertSetting off(false);
        EXPECT_EQ(Utf8ToAnsi(text), QByteArray("??????????") + bytes({0xA1, ' ', '?'}));
        EXPECT_EQ(AnsiToQString(windows), QStringLiteral("ก ?"));
        EXPECT_EQ(AnsiToUtf8(bytes({0xA1, 0x96})), QStringLiteral("ก").toUtf8());
    }
}

TEST(ThaiText, LanguageIdFromLocale)
{
    struct Case { const char *locale; int id; };
    const Case cases[] = {
        {"th_TH.UTF-8", 1054}, {"th_TH", 1054}, {"th", 1054},       {"th-TH", 1054},
        {"en_US.UTF-8", 1033}, {"en_GB", 2057}, {"en_AU", 1033},    {"de_DE.UTF-8@euro", 1031},
        {"fr_FR", 1036},       {"ja_JP.eucJP", 1041}, {"zh_CN.GB18030", 2052},
        {"C", 1033},           {"C.UTF-8", 1033}, {"POSIX", 1033}, {"xx_YY", 1033},
        {"", 1033},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LanguageIdOfLocale(QString::fromLatin1(c.locale)), c.id) << c.locale;
}

// A field of an agency's file holds nothing but the code page's bytes: what
// it cannot hold refuses the field naming the text and the character, under
// either setting; a "?" typed is a "?".
TEST(ThaiText, AnAgencyFieldRefusesWhatTheCodePageCannotHold)
{
    const QString tail = QStringLiteral(" ซึ่งรหัสภาษาไทยของแฟ้มไม่มี ไม่สามารถสร้างแฟ้มได้ กรุณาแก้ไขข้อความนี้แล้วสร้างแฟ้มอีกครั้ง");
    {
        ConvertSetting on(true);
        EXPECT_EQ(AgencyFileBytes(QStringLiteral("ก?…")), bytes({0xA1, '?', 0x85}));
        EXPECT_EQ(AgencyFileRefusal(QStringLiteral("ก?…")), QString());
        const struct
        {
            QString text;
            QString named;
        } cases[] = {
            {QStringLiteral("é"), QStringLiteral("ตัวอักษร \"é\" (U+00E9)")},
            {QStringLiteral("a😀"), QStringLiteral("ตัวอักษร \"😀\" (U+1F600)")},
            {QStringLiteral("ก\u200Bข"), QStringLiteral("ช่องว่างความกว้างศูนย์ (U+200B)")},
            {QStringLiteral("x") + QChar(0xD800), QStringLiteral("อักขระที่มองไม่เห็น (U+D800)")},
        };
        for (const auto &c : cases) {
            EXPECT_EQ(AgencyFileRefusal(c.text), QStringLiteral("ข้อความ \"") + c.text + QStringLiteral("\" มี") + c.named + tail);
            EXPECT_THROW(AgencyFileBytes(c.text), ConvertError);
        }
    }
    {
        // TIS-620 has no Windows punctuation.
        ConvertSetting off(false);
        EXPECT_EQ(AgencyFileRefusal(QStringLiteral("ก…")),
                  QStringLiteral("ข้อความ \"ก…\" มีตัวอักษร \"…\" (U+2026)") + tail);
    }
}

TEST(ThaiText, WarningNamesTheLanguageUnlessItIsThai)
{
    EXPECT_EQ(ThaiLocaleWarning(1054), QString());
    EXPECT_EQ(ThaiLocaleWarning(1033),
              QStringLiteral("ข้อความเตือน รหัสภาษาของระบบปฏิบัติการ (1033) ของท่านไม่ตรงกับรหัสภาษาไทย (1054) การส่งข้อมูลภาษาไทยอาจได้ผลลัพธ์ไม่ตรงกับความต้องการ ควรตั้งค่า Administative Langauge Settingsให้ถูกต้อง"));

    const QByteArray oldAll = qgetenv("LC_ALL");
    const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", "th_TH.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 1054);
    EXPECT_EQ(ThaiLocaleWarning(), QString());
    qputenv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(SystemLanguageId(), 1031);
    EXPECT_TRUE(ThaiLocaleWarning().contains(QStringLiteral("(1031)")));
    if (hadAll)
        qputenv("LC_ALL", oldAll);
    else
        qunsetenv("LC_ALL");
}

// Each code point of the Thai block is written as the byte that reads back as
// that code point, or as "?" when neither page has one: the unassigned code
// points between the vowel mark U+0E3A and the baht sign, and those after U+0E5B,
// never become bytes the page leaves undefined.  In both pages and from text
// as from UTF-8.
TEST(ThaiText, TheThaiBlocksUnassignedCodePointsBecomeQuestionMarks)
{
    const auto unassigned = [](char32_t cp) {
        return cp == 0x0E00 || (cp >= 0x0E3B && cp <= 0x0E3E) || cp >= 0x0E5C;
    };
    for (const bool windows : {true, false}) {
        SCOPED_TRACE(windows ? "Windows-874" : "TIS-620");
        ConvertSetting setting(windows);
        int written = 0;
        for (char32_t cp = 0x0E00; cp <= 0x0E7F; ++cp) {
            const QString text = QString(QChar(static_cast<char16_t>(cp)));
            const QByteArray byte = Utf8ToAnsi(text);
            ASSERT_EQ(byte.size(), 1) << std::hex << static_cast<unsigned>(cp);
            EXPECT_EQ(Utf8ToAnsi(text.toUtf8()), byte) << std::hex << static_cast<unsigned>(cp);
            EXPECT_EQ(Utf8ToTis620(text), byte) << std::hex << static_cast<unsigned>(cp);
            if (unassigned(cp)) {
                EXPECT_EQ(byte, QByteArray("?")) << std::hex << static_cast<unsigned>(cp);
            } else {
                EXPECT_EQ(AnsiToQString(byte), text) << std::hex << static_cast<unsigned>(cp);
                EXPECT_EQ(Windows874ToQString(byte), text) << std::hex << static_cast<unsigned>(cp);
                ++written;
            }
        }
        EXPECT_EQ(written, 87);
        // The bytes of those code points are read as nothing, in both pages.
        EXPECT_EQ(AnsiToQString(bytes({'a', 0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFF, 'b'})), QStringLiteral("ab"));
        EXPECT_EQ(Utf8ToAnsi(QStringLiteral("฿\u0E3Bก\u0E3E๛\u0E5C")), bytes({0xDF, '?', 0xA1, '?', 0xFB, '?'}));
    }
}
