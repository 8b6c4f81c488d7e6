#pragma once

#include <QByteArray>
#include <QString>

// Text cut to a column's or a field's length.  A VARCHAR column counts
// characters (code points), where a QString counts UTF-16 halves: an emoji is
// two of them.  A reader sees neither: a Thai consonant with its vowel and
// tone marks above or below ("กิ้", "คำ") is one letter, and so is a flag or
// an emoji joined from several.  A cut between two code points of one such
// letter leaves a consonant that reads as another word ("คำ" as "ค"), so every
// cut keeps whole letters and stops short of a letter that does not fit.  The
// letters are Unicode's extended grapheme clusters as far as the offices'
// texts need them (Qt's own boundary finder splits an emoji's UTF-16 halves in
// a text that holds Thai).

// The characters of a text as the column counts them.
qsizetype CharacterCount(const QString &text);

// The longest beginning of text made of whole letters that holds at most count
// characters (code points); text itself when it holds no more than count.
QString LeftCharacters(const QString &text, qsizetype count);

// The text in the single-byte code page of the agencies' files
// (AgencyFileBytes), cut to at most bytes between whole letters.  The code
// page gives one byte to every character, so the cut is LeftCharacters's.  A
// character it cannot hold, within what is kept, throws ConvertError naming
// the text: every fixed-width field of the agencies' and banks' files is
// written through here.
QByteArray LeftAnsiBytes(const QString &text, qsizetype bytes);
