#pragma once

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

// A row of extra pay as the officer left it in a dialog's grid: the caption
// and the amount as typed (read back with StrToMoney when printed).
struct ExtraPayRow {
  QString caption;
  QString amount;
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

// Half a line height further down the page.
void HalfLineDown(TPrintControl &printer);

// True while a line of the current font still fits above the page's bottom
// limit at the current Y.
bool LineFits(const TPrintControl &printer);

// Items of one settings sector, written together: all of them or none.
void WriteSettingsTogether(
    TConfig &config, db::Connection &connection, const QString &sector,
    const std::vector<std::pair<QString, QString>> &items);
