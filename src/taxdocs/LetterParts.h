#pragma once

#include "foundation/Currency.h"

#include <QImage>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TConfig;
class TPrintControl;
namespace db {
class Connection;
}

// Pieces the office's letters share: the salary certificate, form 5110 and
// its cover letter.

// The office as its letters name it, from the settings the program keeps.
struct OfficeTexts {
  QString bookNumber; // System/"Book Number": the prefix of the letter number
  QString company;    // System/Company
  QString address;    // System/Address
  QString ministry;   // System/Ministry
};
// The settings as they stand now.
OfficeTexts CurrentOfficeTexts();

// A row of extra pay: the caption and the amount, as the person's record
// gives it or as the dialog read the officer's cell when "พิมพ์" was pressed
// (a blank cell is 0).  The letter prints this amount, never the cell's text
// read again.
struct ExtraPayRow {
  QString caption;
  Currency amount;
};

// The Garuda emblem "krut.jpg" of the program's folder: nothing when there is
// no such file, and the letter goes without it.  A file that is there but is
// no picture ends the run with an error (std::runtime_error).
std::optional<QImage> LetterEmblem(const QString &appDir);

// The emblem 1.0 × 1.0 in at X = half of the right limit and y.
void DrawLetterEmblem(TPrintControl &printer, const QImage &emblem, float y);

// A paragraph of the letters: blanks blanks before text, left-aligned and
// wrapped in a box 6.8 in wide that starts 0.5 in right of the left margin;
// the current line moves below the box.  The columns are left as 0.5, 6.8.
void WriteIndentedParagraph(TPrintControl &printer, int blanks,
                            const QString &text);

// The lines of a hand signature: "ลงชื่อ" at signX; next line an opening
// parenthesis, blanks blanks and a closing one at bracketX; next line
// "ตำแหน่ง" at positionX, where the current line stays.
void WriteHandSignerLines(TPrintControl &printer, float signX, float bracketX,
                          int blanks, float positionX);

// The letters' data texts keep inside the paper and clear of each other:
// each goes through the one fit rule (printengine/TextFit.h), and a text that
// fits is drawn exactly where it always was.

// label + value from x and the office's name ending at the right limit, on
// the current line: as they always stood when both fit with a gap between
// them; otherwise each keeps the room its text needs when that is no more
// than half, the other takes the rest, and both are fitted there on at most
// maxLines lines.  Answers the lines taken (at least 1); the current line
// stays.
int WriteBesideOffice(TPrintControl &printer, const QString &label,
                      const QString &value, float x, const QString &office,
                      int maxLines);

// text from x to the right limit on the current line, fitted there on at
// most maxLines lines (alignment as TextInWidth: 0 left, 1 right).  Answers
// the lines taken; the current line stays.
int WriteToRightLimit(TPrintControl &printer, const QString &text, float x,
                      int maxLines = 1, int alignment = 0);

// A box before its text at x, ticked or not, the text fitted from the box's
// text position to the right limit on at most maxLines lines.  Answers the
// lines taken; the current line stays.
int DrawFittedCheckBox(TPrintControl &printer, const QString &text,
                       bool ticked, float x, int maxLines);

// text in column on the current row, left (alignment 0) or right (1): as
// the column writers put it when it fits, else fitted into the cell on at
// most maxLines lines.  Answers the lines taken.
int WriteInColumn(TPrintControl &printer, int column, int alignment,
                  const QString &text, int maxLines = 1);

// A caption in column 2 (left, on at most two lines) and its amount in
// column 3 (right) of the current row.  Answers the lines the row takes.
int WriteCaptionAndAmount(TPrintControl &printer, const QString &caption,
                          const QString &amount);

// indent (blanks) then text in column, on the current row: one text as it
// always was when it fits the column; otherwise the text fitted into the
// room after the indent on at most maxLines lines.  Answers the lines taken.
int WriteIndentedInColumn(TPrintControl &printer, int column,
                          const QString &indent, const QString &text,
                          int maxLines);

// Half a line height further down the page.
void HalfLineDown(TPrintControl &printer);

// True while a line of the current font still fits above the page's bottom
// limit at the current Y.
bool LineFits(const TPrintControl &printer);

// Items of one settings sector, written together: all of them or none.
void WriteSettingsTogether(
    TConfig &config, db::Connection &connection, const QString &sector,
    const std::vector<std::pair<QString, QString>> &items);
