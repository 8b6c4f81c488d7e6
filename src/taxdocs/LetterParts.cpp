/*
 * Supplies the pieces that letters share: emblem, indented paragraph, signature lines, and texts
 * that must fit beside others. Several writers measure first, use a plain one-line call when the
 * text fits, and turn to a wrapping box of at most maxLines when it does not. They return the
 * number of lines used, at least 1, from which a caller can tell how far to move down. Widths and
 * positions are in inches.
 */
#include "taxdocs/LetterParts.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/db/Transaction.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <stdexcept>

// The values are matched to the fields of OfficeTexts by position, so their order must follow its
// declaration.
OfficeTexts CurrentOfficeTexts() {
  return {CfgBookNumber, CfgCompany, CfgAddress, CfgMinistry};
}

// A missing file is an accepted case and gives nothing, while a file that is there but does not
// load throws, so a damaged picture is not taken for an absent one.
std::optional<QImage> LetterEmblem(const QString &appDir) {
  const QString path = QDir(appDir).filePath(QStringLiteral("krut.jpg"));
  if (!QFileInfo(path).isFile())
    return std::nullopt;
  QImage emblem;
  if (!emblem.load(path))
    throw std::runtime_error("the emblem picture cannot be read: " +
                             path.toStdString());
  return emblem;
}

void DrawLetterEmblem(TPrintControl &printer, const QImage &emblem, float y) {
  printer.DrawImage(emblem, printer.RightLimit() / 2, y, 1.0f, 1.0f);
}

void WriteIndentedParagraph(TPrintControl &printer, int blanks,
                            const QString &text) {
  // The earlier columns are not restored, so a caller that needs its own sets them again.
  printer.SetColumns({0.5f, 6.8f});
  printer.ColumnTextBox(2, 0, QString(blanks, QLatin1Char(' ')) + text, false);
}

void WriteHandSignerLines(TPrintControl &printer, float signX, float bracketX,
                          int blanks, float positionX) {
  printer.WriteAt(QStringLiteral("ลงชื่อ"), signX, printer.GetY());
  printer.NewLine();
  printer.WriteAt(QLatin1Char('(') + QString(blanks, QLatin1Char(' ')) +
                      QLatin1Char(')'),
                  bracketX, printer.GetY());
  printer.NewLine();
  // No new line follows, which leaves the caller on the line of this text.
  printer.WriteAt(QStringLiteral("ตำแหน่ง"), positionX, printer.GetY());
}

namespace {

// The room kept between texts that stand side by side on a letter's line.
constexpr float SideGap = 0.2f;

float WidthOf(const TPrintControl &printer, const QString &text) {
  return printer.PixelToInchX(printer.TextWidth(text));
}

// The inset counts on both sides: a column 2 inches wide with an inset of 0.05 has 1.9 for its
// text.
bool FitsColumn(const TPrintControl &printer, int column, const QString &text) {
  return WidthOf(printer, text) <= printer.ColumnRight(column) -
                                       printer.ColumnLeft(column) -
                                       2 * printer.CellInset();
}

} // namespace

int WriteBesideOffice(TPrintControl &printer, const QString &label,
                      const QString &value, float x, const QString &office,
                      int maxLines) {
  const float y = printer.GetY();
  const float right = printer.RightLimit();
  const float room = right - x - SideGap;
  const float own = WidthOf(printer, label + value);
  const float theirs = WidthOf(printer, office);
  if (own + theirs <= room) {
    printer.WriteAt(label + value, x, y);
    printer.WriteRight(office);
    return 1;
  }
  // The two texts together exceed the room, so at most one is within half of it; that one keeps
  // its width and the other gets the rest. In a room of 6, widths 2 and 5 get 2 and 4, while 4 and
  // 5 get 3 each.
  float left = room / 2;
  if (own <= room / 2)
    left = own;
  else if (theirs <= room / 2)
    left = room - theirs;
  const int lines =
      WriteLabelledInBox(printer, label, value, x, y, left, maxLines);
  const float officeX = x + left + SideGap;
  const int officeLines = WriteTextInBox(printer, office, officeX, y,
                                         right - officeX, 1, maxLines);
  // Both boxes began at y, and the pen returns there so that the caller can move down by the
  // taller one.
  printer.SetY(y);
  return std::max({1, lines, officeLines});
}

int WriteToRightLimit(TPrintControl &printer, const QString &text, float x,
                      int maxLines, int alignment) {
  const float y = printer.GetY();
  if (WidthOf(printer, text) <= printer.RightLimit() - x) {
    if (alignment == 1)
      printer.WriteRight(text);
    else
      printer.WriteAt(text, x, y);
    return 1;
  }
  const int lines = WriteTextInBox(printer, text, x, y,
                                   printer.RightLimit() - x, alignment,
                                   maxLines);
  printer.SetY(y);
  return std::max(1, lines);
}

int DrawFittedCheckBox(TPrintControl &printer, const QString &text,
                       bool ticked, float x, int maxLines) {
  const float y = printer.GetY();
  // Drawn without its text, which is written separately so that it can wrap; Y is set again to
  // start the text on the box's line.
  printer.DrawCheckBox(QString(), ticked, x, y);
  printer.SetY(y);
  return WriteToRightLimit(printer, text, x + 0.25f, maxLines);
}

int WriteInColumn(TPrintControl &printer, int column, int alignment,
                  const QString &text, int maxLines) {
  if (!FitsColumn(printer, column, text))
    return std::max(1, WriteColumnInBox(printer, column, alignment, text,
                                        maxLines));
  if (alignment == 1)
    printer.WriteColumnRight(column, text);
  else
    printer.WriteColumnLeft(column, text);
  return 1;
}

int WriteCaptionAndAmount(TPrintControl &printer, const QString &caption,
                          const QString &amount) {
  const int captionLines = WriteInColumn(printer, 2, 0, caption, 2);
  return std::max(captionLines, WriteInColumn(printer, 3, 1, amount));
}

int WriteIndentedInColumn(TPrintControl &printer, int column,
                          const QString &indent, const QString &text,
                          int maxLines) {
  // A text that fits carries its indent as characters. One that does not is boxed to the right of
  // the indent's width, so its further lines align with the first instead of starting at the
  // column's edge.
  if (FitsColumn(printer, column, indent + text)) {
    printer.WriteColumnLeft(column, indent + text);
    return 1;
  }
  const float inset = printer.CellInset();
  const float left = printer.ColumnLeft(column) + inset;
  const float room = printer.ColumnRight(column) - inset - left;
  const float indentWidth = WidthOf(printer, indent);
  return std::max(1, WriteTextInBox(printer, text, left + indentWidth,
                                    printer.GetY() + printer.RowOffset(),
                                    room - indentWidth, 0, maxLines));
}

void HalfLineDown(TPrintControl &printer) {
  printer.SetY(printer.GetY() + printer.LineHeight() / 2);
}

// A line that ends exactly on the bottom limit still fits.
bool LineFits(const TPrintControl &printer) {
  return printer.GetY() + printer.LineHeight() <= printer.BottomLimit();
}

void WriteSettingsTogether(
    TConfig &config, db::Connection &connection, const QString &sector,
    const std::vector<std::pair<QString, QString>> &items) {
  // An exception in any write skips the commit. The transaction can cover these writes only when
  // config stores through this same connection.
  db::Transaction transaction(connection);
  for (const auto &[item, value] : items)
    config.WriteString(sector, item, value);
  transaction.commit();
}
