#pragma once

#include <QByteArray>
#include <QString>

// System/"ConvertUTF8": on, files for outside agencies are written and read in
// Windows-874 (TIS-620 with the Windows punctuation); off, in plain TIS-620.
// On until the settings are loaded.
extern bool CfgConvertUTF8;

// UTF-8 (or text) to TIS-620: ASCII as it is, the Thai letters U+0E01..U+0E5B to
// 0xA1..0xFB, and "?" for every other character, including a broken or cut-off
// UTF-8 sequence and the code points of the Thai block that are no letter
// (U+0E00, U+0E3B..U+0E3E, U+0E5C..U+0E7F).
QByteArray Utf8ToTis620(const QByteArray &utf8);
QByteArray Utf8ToTis620(const QString &text);
// TIS-620 to UTF-8 (or text): bytes outside ASCII and the Thai letters are dropped.
QByteArray Tis620ToUtf8(const QByteArray &tis620);
QString Tis620ToQString(const QByteArray &tis620);

// The single-byte text of a file for an outside agency: Windows-874 when
// CfgConvertUTF8 is on ("?" for what it cannot hold), TIS-620 when it is off.
QByteArray Utf8ToAnsi(const QByteArray &utf8);
QByteArray Utf8ToAnsi(const QString &text);
// The same for a field of a file for an outside agency, every character of it:
// a character the code page cannot hold (a Chinese letter, an emoji, a mark
// nobody sees) throws ConvertError naming the text and the character, and the
// file is not made.  A "?" in its place would reach the agency as another
// name or code, and nobody would be told.
QByteArray AgencyFileBytes(const QString &text);
// The refusal AgencyFileBytes throws for text, empty when the code page holds
// every character of it.
QString AgencyFileRefusal(const QString &text);
// Reads such a file's text back; bytes the code page does not define are dropped.
QByteArray AnsiToUtf8(const QByteArray &ansi);
QString AnsiToQString(const QByteArray &ansi);
// The text of a file another system wrote in Windows-874, whatever
// CfgConvertUTF8 says; bytes the code page does not define are dropped.
QString Windows874ToQString(const QByteArray &bytes);

// Bytes read in one encoding, nothing dropped: each byte it has no character
// for (a broken UTF-8 sequence counts once) stands as U+FFFD, and the first
// is noted, so that a reader can name it instead of reading past it.
struct DecodedBytes
{
    QString text;
    qsizetype badByte = -1; // offset of the first byte not read, -1 for none
    qsizetype badChar = -1; // where it stands in text
    bool thai = false;      // text holds a letter of the Thai block

    bool ok() const { return badByte < 0; }
};
DecodedBytes DecodeUtf8(QByteArrayView bytes);
DecodedBytes DecodeWindows874(QByteArrayView bytes);

// The Windows language identifier of a locale name such as "th_TH.UTF-8" (1054);
// 1033 for "C", "POSIX" and names it does not know.
int LanguageIdOfLocale(const QString &localeName);
// The identifier of the user's locale: LC_ALL, LC_MESSAGES, LANG, then Qt's system locale.
int SystemLanguageId();
// The warning that Thai text in files may come out wrong, or empty text for Thai (1054).
QString ThaiLocaleWarning(int languageId);
QString ThaiLocaleWarning();
