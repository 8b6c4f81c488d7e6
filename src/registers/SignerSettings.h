#pragma once

#include <QString>
#include <QStringList>

class TConfig;

// The signer of slips and certificates, kept in the settings sector Signal.
struct SignerSettings
{
    QString picture;       // "Picture": the signature picture's path; empty or "None" without one
    QString name;          // "Name": as printed, usually with a title
    QStringList positions; // "Position 1".."Position n" with "Position Count" n
    QString date;          // "Date": free text printed after the signature
};

// The settings as the signer's block prints them.  With "Position Count" 0 or
// missing the single item "Position" is the one position line, or there is
// none when it is empty.
SignerSettings ReadSignerSettings(TConfig &config);
// Writes every item.  A signer without position lines also gets an empty
// "Position", so that a position the officer cleared does not come back from
// the single item.  Items "Position i" past the new count stay unread.
void WriteSignerSettings(TConfig &config, const SignerSettings &settings);

// The lines of a memo's text, as the memo counts them: a final line end
// starts no further line, and an empty text has none.
QStringList MemoLines(const QString &text);

// True for the picture files the signer's block takes: ".JPG", ".BMP" or
// ".PNG" in any case.
bool IsSignaturePictureName(const QString &path);
