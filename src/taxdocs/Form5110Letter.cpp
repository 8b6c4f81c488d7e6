#include "taxdocs/Form5110Letter.h"

#include "foundation/Config.h"
#include "foundation/Globals.h"
#include "foundation/StrUtil.h"
#include "foundation/db/Connection.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"

#include <algorithm>

namespace {

const QString Sector = QStringLiteral("Signal");

QString TextOf(const db::Value &value) {
  const QString *text = std::get_if<QString>(&value);
  return text ? *text : QString();
}

// The lines from the closing to the fax: what must share the signer's page.
constexpr int ClosingLines = 14;

// The lines a person's name and post may take in their halves of the page.
constexpr int PersonNameLines = 2;
constexpr int PersonPostLines = 3;

// A line of the letter's left half that has nothing beside it: written in
// column 2 as it always was when it fits there, else fitted across both
// halves on at most maxLines lines.  Answers the lines taken.
int WriteAcrossColumns(TPrintControl &printer, const QString &text,
                       int maxLines) {
  const float inset = printer.CellInset();
  const float left = printer.ColumnLeft(2) + inset;
  if (printer.PixelToInchX(printer.TextWidth(text)) <=
      printer.ColumnRight(2) - inset - left) {
    printer.WriteColumnLeft(2, text);
    return 1;
  }
  return std::max(1, WriteTextInBox(printer, text, left,
                                    printer.GetY() + printer.RowOffset(),
                                    printer.ColumnRight(3) - inset - left, 0,
                                    maxLines));
}

// The lines one person of the list takes: the deeper of the name's and the
// post's fittings.
int PersonLines(TPrintControl &printer, const QString &indent,
                const QString &name, const QString &post) {
  const float inset = printer.CellInset();
  const auto room = [&](int column) {
    return printer.ColumnRight(column) - printer.ColumnLeft(column) -
           2 * inset;
  };
  const float indentWidth = printer.PixelToInchX(printer.TextWidth(indent));
  const int nameDepth =
      printer.PixelToInchX(printer.TextWidth(indent + name)) <= room(2)
          ? 1
          : FitTextInWidth(printer, name, room(2) - indentWidth,
                           PersonNameLines)
                .depth;
  return std::max(
      nameDepth,
      FitTextInWidth(printer, post, room(3), PersonPostLines).depth);
}

} // namespace

LetterSignals ReadLetterSignals(TConfig &config) {
  return {config.ReadString(Sector, QStringLiteral("Refer"),
                            QStringLiteral("ผู้อำนวยการสำนักงานเขตพื้นที่การศึกษา")),
          config.ReadString(Sector, QStringLiteral("To"),
                            QStringLiteral("สำนักงานเขตพื้นที่การศึกษา")),
          config.ReadString(Sector, QStringLiteral("Owner"),
                            QStringLiteral("กลุ่มบริหารการเงินและสินทรัพย์")),
          config.ReadString(Sector, QStringLiteral("Telephone"),
                            QStringLiteral("000-0000000")),
          config.ReadString(Sector, QStringLiteral("Fax"),
                            QStringLiteral("000-0000000"))};
}

void WriteLetterSignals(TConfig &config, db::Connection &connection,
                        const LetterSignals &particulars) {
  WriteSettingsTogether(config, connection, Sector,
                        {{QStringLiteral("Refer"), particulars.refer},
                         {QStringLiteral("To"), particulars.to},
                         {QStringLiteral("Owner"), particulars.owner},
                         {QStringLiteral("Telephone"), particulars.telephone},
                         {QStringLiteral("Fax"), particulars.fax}});
}

std::optional<LetterPerson> LetterPersonOf(db::Connection &connection,
                                           std::int64_t id) {
  const db::Rows rows = connection.fetchAll(
      QStringLiteral(
          "select S.SUR, S.NAME, S.POSIT, C.NAME as SNAME from TB_SALARY S "
          "left outer join TB_SCHOOL C "
          "on C.DCODE = S.DCODE and C.SCODE = S.SCODE where S.ID = ?"),
      {id});
  if (rows.empty())
    return std::nullopt;
  const std::vector<db::Value> &row = rows.front();
  return LetterPerson{TextOf(row[0]) + TextOf(row[1]), ItemText(TextOf(row[2])),
                      TextOf(row[3])};
}

QString Form5110LetterBody(const Form5110Letter &letter) {
  return QStringLiteral("ด้วย  ") + letter.office.company +
         QStringLiteral("  ได้รับรองการจ่ายเงินเดือนครั้งสุดท้าย (แบบ 5110 ) "
                        "ของข้าราชการในสังกัด  จำนวน  ") +
         QString::number(letter.persons.size()) +
         QStringLiteral("  ราย  เพื่อเป็นหลักฐานประกอบการเบิกจ่ายเงินเดือนที่") +
         letter.particulars.to + QStringLiteral("  คือ           ");
}

void PrintForm5110Letter(TPrintControl &printer, const QString &appDir,
                         const Form5110Letter &letter) {
  printer.SetFont(CfgPrintFont, 14, 0);
  printer.SetColumns({0.3f, 3.5f, 3.5f});
  if (const std::optional<QImage> emblem = LetterEmblem(appDir))
    DrawLetterEmblem(printer, *emblem, printer.GetY());
  printer.SetY(printer.TopMargin() + 0.7f);

  // The book number has the left half down to the date's line.
  WriteInColumn(printer, 2, 0, QStringLiteral("ที่  ") + letter.bookNumber, 2);
  printer.ColumnTextBox(3, 2, QStringLiteral("    ") + letter.office.company,
                        false);
  printer.ColumnTextBox(3, 2, letter.office.address, false);
  printer.NewLine();
  printer.SetY(printer.GetY() - printer.LineHeight() / 2);
  WriteInColumn(printer, 3, 0, ThaiDateText(false, letter.date));
  printer.NewLineAndHalf();
  printer.WriteColumnLeft(2,
                          QStringLiteral("เรื่อง    รับรองการจ่ายเงินเดือนครั้งสุดท้าย"));
  printer.NewLineAndHalf();
  // Nothing stands beside the addressee: the line has the page's width.
  printer.NewLines(WriteAcrossColumns(printer, QStringLiteral("เรียน    ") +
                                                   letter.particulars.refer,
                                      2) -
                   1);
  printer.NewLineAndHalf();

  const QString count = QString::number(letter.persons.size());
  printer.WriteColumnLeft(2, QStringLiteral("สิ่งที่ส่งมาด้วย  "));
  const float enclosureY = printer.GetY() + 0.09f;
  printer.WriteAt(
      QStringLiteral("1.  หนังสือรับรองการจ่ายเงินเดือนครั้งสุดท้าย (แบบ 5110)"), 1.7f,
      enclosureY);
  printer.WriteAt(QStringLiteral("จำนวน  ") + count + QStringLiteral("  ฉบับ"),
                  5.5f, enclosureY);
  printer.NewLine();
  printer.WriteAt(QStringLiteral("2.  คำสั่งย้าย "), 1.7f, printer.GetY());
  WriteToRightLimit(printer,
                    QStringLiteral("จำนวน  ") + letter.orderCopies +
                        QStringLiteral("  ฉบับ"),
                    5.5f);
  printer.NewLineAndHalf();

  const float bodyLeft = printer.ColumnLeft(2);
  printer.TextBox(
      printer.FillToWidth(QLatin1Char(' '), 0.8f) + Form5110LetterBody(letter),
      bodyLeft, printer.GetY(), printer.ColumnRight(3) - bodyLeft, 0, false);

  const QString personIndent = printer.FillToWidth(QLatin1Char(' '), 1.2f);
  int number = 0;
  for (const LetterPerson &person : letter.persons) {
    printer.NewLine();
    const QString numbered =
        QString::number(++number) + QStringLiteral(".  ") + person.name;
    const QString post = QStringLiteral("ตำแหน่ง") + person.position +
                         QStringLiteral("   ") + person.subUnit;
    // A person's lines stay on one page.
    if (printer.GetY() + float(PersonLines(printer, personIndent, numbered, post)) *
                             printer.LineHeight() >
        printer.BottomLimit())
      printer.NewPage();
    const int nameLines = WriteIndentedInColumn(printer, 2, personIndent,
                                                numbered, PersonNameLines);
    const int postLines = WriteIndentedInColumn(printer, 3, QString(), post,
                                                PersonPostLines);
    printer.NewLines(std::max(nameLines, postLines) - 1);
  }

  // The closing, the signature and the sender's lines stay together.
  if (printer.GetY() + ClosingLines * printer.LineHeight() >
      printer.BottomLimit())
    printer.NewPage();
  printer.NewLines(2);
  printer.WriteColumnLeft(2, printer.FillToWidth(QLatin1Char(' '), 0.8f) +
                                 QStringLiteral("จึงเรียนมาเพื่อโปรดทราบ"));
  printer.NewLines(2);
  printer.WriteColumnLeft(3, QStringLiteral("ขอแสดงความนับถือ"));
  printer.NewLines(7);
  WriteAcrossColumns(printer, letter.particulars.owner, 1);
  printer.NewLine();
  WriteAcrossColumns(printer,
                     QStringLiteral("โทรศัพท์  ") + letter.particulars.telephone,
                     1);
  printer.NewLine();
  WriteAcrossColumns(printer,
                     QStringLiteral("โทรสาร  ") + letter.particulars.fax, 1);
}
