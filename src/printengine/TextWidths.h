#pragma once

#include "foundation/TextHash.h"

#include <QFont>
#include <QString>

// The widths in pixels of texts in one font, exactly as QFontMetrics gives
// them after shaping, remembered since a report measures the same captions on
// every row.  Amounts, IDs and slip numbers differ from row to row in their
// digits only: where the font is shown to give a digit the same width as "0"
// beside every character a number is written with (tabular figures, no kerning
// or substitution of them), such texts share one entry, the text with those
// digits read as "0", and a run of 20,000 slips shapes a few hundred texts
// instead of 180,000.  A font that fails the check shapes every text itself.
class TextWidths
{
public:
    explicit TextWidths(const QFont &font);

    int width(const QString &text);

    // Whether texts that differ in their digits share one width here; shown
    // once, on the first text that needs it.
    bool digitsShareWidths();

    // text with every digit 1-9 that stands among digits, blanks and the
    // marks numbers are written with (, . - ( ) # / :) read as "0"; the text
    // itself when it has none, or letters of a script other than Thai and Latin.
    static QString DigitsAsZero(const QString &text);

private:
    enum class Digits { Unknown, Shared, Own };

    int remembered(const QString &text);
    int shaped(const QString &text) const;
    bool digitsProven() const;

    QFont m_font;
    PlainTextMap<int> m_widths;
    // The text measured last, asked again at once when it is placed by its
    // width; kept, so that its letters can be neither freed nor changed.
    QString m_last;
    int m_lastWidth = 0;
    Digits m_digits = Digits::Unknown;
};
