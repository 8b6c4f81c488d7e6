#pragma once

#include "foundation/Currency.h"
#include "printengine/FontResolver.h"
#include "printengine/TextFit.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

class TPrintControl;

// The register tables were laid out for AngsanaUPC, a narrow face; the face
// that stands in for it is wider, so a text that would run out of its cell is
// set smaller instead, on the same baseline as its row, never below
// MinFittedSize points, and cut with "…" where even that is too wide (the
// rule of printengine/TextFit.h for a row of one line).  Texts that fit keep
// the table's own size.
constexpr int MinFittedSize = MinimumTextPoints;

// A text as a one-line cell prints it: the size and the text, cut where needed.
struct FittedCell
{
    int size = 0;
    QString text;
};
FittedCell FitCellText(TPrintControl &printer, int column, const QString &text);

// The largest size from the current font's size down at which the widest of
// texts is no wider than width inches.  The font is left as it was.
int FittingSize(TPrintControl &printer, const QStringList &texts, float width);

// The room of a text in a column: its width less the cell padding on both sides.
float CellRoom(const TPrintControl &printer, int column);

// Writing at another size for a while: the font of that size with the row's
// Y moved so that its baseline meets the current font's; both come back when
// the scope ends.  The current size itself changes nothing.
class SizedText
{
public:
    SizedText(TPrintControl &printer, int size);
    ~SizedText();
    SizedText(const SizedText &) = delete;
    SizedText &operator=(const SizedText &) = delete;

    // The Y of a text line whose top is lineTop in the outer font.
    float lineY(float lineTop) const { return lineTop + m_offset; }

private:
    TPrintControl &m_printer;
    bool m_changed = false;
    QString m_name;
    int m_size = 0;
    int m_style = 0;
    float m_y = 0;
    float m_offset = 0;
};

// Text in a column as WriteColumnLeft, WriteColumnCenter or WriteColumnRight
// (alignment 0, 1, 2) writes it, set smaller when it is wider than the
// column's room.
void WriteColumnFitted(TPrintControl &printer, int column, int alignment, const QString &text);

// WriteColumnFitted for texts that every page writes again (the captions of
// the headings): the size each needs is found once.
class FittedTexts
{
public:
    void write(TPrintControl &printer, int column, int alignment, const QString &text);

private:
    // By the cell's room in pixels, the font's size and style, then the text.
    std::map<std::tuple<int, int, int>, QHash<QString, FittedCell>> m_sizes;
};

// Column heads that may take two lines: a head too wide for one line of its
// column is broken onto a second line of the head's band, which is then two
// lines deep, before it is set smaller or cut; the heads that fit one line
// stand in the band's middle.  Each head is fitted once per run.
class FittedHeads
{
public:
    // The lines of the band: 2 when a head of columns does not fit one line
    // of its column in the current font, else 1.
    int bandLines(TPrintControl &printer, const std::vector<std::pair<int, QString>> &heads);
    // head centred in column, in a band of lines lines whose top is top.
    void write(TPrintControl &printer, int column, const QString &head, float top, int lines);

private:
    const TextFitting &fitting(TPrintControl &printer, int column, const QString &head, int lines);

    // By the cell's room in pixels, the font's size and style and the band's lines, then the head.
    std::map<std::tuple<int, int, int, int>, QHash<QString, TextFitting>> m_fittings;
};

// A typed text (a voucher number) at the left margin of a line that holds
// other texts: fitted into the room up to right (inches from the paper's
// edge) rather than run into them.
void WriteLeftWithin(TPrintControl &printer, const QString &text, float right);
// The room's right end left of a title centred between the margins in the
// given size and style of the current face, less a gap.
float LeftOfCentredTitle(TPrintControl &printer, const QString &title, int size, int style);

// A band of a table's width between its rows (a unit and sub-unit line):
// the rules of columns first..last above it are closed down to the current Y,
// text is fitted to the table's width on at most maxLines lines between rules
// of its own, and the answer is the Y under it, the top of the rules of the
// rows that follow.  The font is the caller's.
float WriteTableBand(TPrintControl &printer, int first, int last, float top, const QString &text, int maxLines);

// The widest amounts of a column set as reports print them: report faces give
// every digit one width, so these are the largest and the most negative.
class AmountRange
{
public:
    void add(Currency amount)
    {
        m_high = std::max(m_high, amount);
        m_low = std::min(m_low, amount);
    }
    // Their texts (ReportMoney).
    QStringList texts() const;

private:
    Currency m_high;
    Currency m_low;
};
