#include "taxdocs/LetterParts.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/db/Transaction.h"
#include "printengine/PrintControl.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

OfficeTexts CurrentOfficeTexts() {
  return {CfgBookNumber, CfgCompany, CfgAddress, CfgMinistry};
}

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
  printer.WriteAt(QStringLiteral("ตำแหน่ง"), positionX, printer.GetY());
}

void HalfLineDown(TPrintControl &printer) {
  printer.SetY(printer.GetY() + printer.LineHeight() / 2);
}

bool LineFits(const TPrintControl &printer) {
  return printer.GetY() + printer.LineHeight() <= printer.BottomLimit();
}

void WriteSettingsTogether(
    TConfig &config, db::Connection &connection, const QString &sector,
    const std::vector<std::pair<QString, QString>> &items) {
  db::Transaction transaction(connection);
  for (const auto &[item, value] : items)
    config.WriteString(sector, item, value);
  transaction.commit();
}
