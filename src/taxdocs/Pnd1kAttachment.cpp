/*
 * Prints the attachment sheets of the withholding-tax return, eight payees to a sheet, with
 * running totals of income and tax. PrintPnd1kAttachment walks the run's person dataset once into
 * a vector of sheets, then hands them to one of two drawers. PictureSheets puts the values at
 * fixed positions that match a form picture, while DrawnSheets rules the form itself and carries
 * the position down from row to row. The sheets are gathered before drawing because each one
 * prints the total number of sheets. Both drawers work through the printer's current font, columns
 * and position, so the order of their calls matters.
 */
#include "taxdocs/Pnd1kAttachment.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "payrecords/PersonAddress.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportRun.h"
#include "registers/SignatureBlock.h"
#include "registers/SignerSettings.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/TaxFormHelpers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Shared by the filling of the sheets, the blank rows DrawnSheets adds and the positions of the
// pictures. By the ordinary form's figures the eighth row starts at 2.3 + 7 × 0.526 = 5.982, above
// the totals at 6.4; a ninth would start at 6.508, below them.
constexpr int RowsPerSheet = 8;
const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");
const QString FormFont = QStringLiteral("AngsanaUPC");

QString money(Currency amount)
{
    return FormatMoneyAs(MoneyPattern, amount);
}

// Where the values fall on one of the two sheet pictures.
struct SheetPositions
{
    // Column widths from left to right, as SetColumns takes them, not positions.
    std::array<float, 6> columns;
    float idX, idY;
    float tickX, tickY;
    float sheetX, sheetY;
    float totalX, totalY;
    float pictureX, pictureY, pictureWidth, pictureHeight;
    float nameX, nameY;
    // The first position line starts at positionY and each further one positionStep lower; the
    // distance down to dateY limits how many fit.
    float positionX, positionY, positionStep;
    float dateX, dateY;
    float firstRowY, rowStep;
    float sequenceX;
    float personIdX;
    float nameOffset;                     // from the row's Y
    std::optional<float> addressOffset;   // the special form's second line
    float totalsY;
};

// Form 0 is the ordinary sheet, any other number the special one. The values are matched to the
// members by order alone, and nearly all are floats, so a member added or moved in SheetPositions
// needs the same change in both tables or later values shift unnoticed. The tables are static,
// which lets PictureSheets keep a reference to the one returned.
const SheetPositions &sheetPositions(int form)
{
    static const SheetPositions ordinary{
        {SingleValue(1.3f), SingleValue(2.5f), SingleValue(2.1f), SingleValue(1.7f), SingleValue(1.35f),
         SingleValue(1.4f)},
        SingleValue(6.2f), SingleValue(0.21f), SingleValue(1.75f), SingleValue(0.9f), SingleValue(9.7f),
        SingleValue(1.45f), SingleValue(10.6f), SingleValue(1.45f), SingleValue(8.6f), SingleValue(6.8f),
        SingleValue(1.3f), SingleValue(0.5f), SingleValue(9.4f), SingleValue(7.05f), SingleValue(8.5f),
        SingleValue(7.24f), SingleValue(0.19f), SingleValue(9.4f), SingleValue(7.51f), SingleValue(2.3f),
        SingleValue(0.526f), SingleValue(0.9f), SingleValue(1.53f), SingleValue(0.155f), std::nullopt,
        SingleValue(6.4f)};
    static const SheetPositions special{
        {SingleValue2(1.3f), SingleValue2(2.5f), SingleValue2(2.1f), SingleValue2(1.7f), SingleValue2(1.35f),
         SingleValue2(1.65f)},
        SingleValue2(6.75f), SingleValue2(0.44f), SingleValue2(1.75f), SingleValue2(0.95f), SingleValue2(9.7f),
        SingleValue2(1.35f), SingleValue2(10.6f), SingleValue2(1.35f), SingleValue2(8.6f), SingleValue2(6.51f),
        SingleValue2(1.3f), SingleValue2(0.5f), SingleValue2(9.4f), SingleValue2(7.05f), SingleValue2(8.5f),
        SingleValue2(7.24f), SingleValue2(0.19f), SingleValue2(9.4f), SingleValue2(7.51f), SingleValue2(2.13f),
        SingleValue2(0.503f), SingleValue2(0.9f), SingleValue2(1.53f), SingleValue2(-0.09f), SingleValue2(0.15f),
        SingleValue2(6.1f)};
    return form == 0 ? ordinary : special;
}

// The signer as the picture sheets print it: the name, the date, and the
// position lines only when Signal/"Position Count" gives some.
struct SheetSigner
{
    QString name;
    QString date;
    QStringList positions;
};

// The position lines are numbered from 1 in the settings. A count of 0 or less leaves the list
// empty; a numbered line that reads as empty still takes its place in the list and so on the
// sheet.
SheetSigner sheetSigner(TConfig &config)
{
    const QString sector = QStringLiteral("Signal");
    SheetSigner s;
    s.name = config.ReadString(sector, QStringLiteral("Name"), QString());
    s.date = config.ReadString(sector, QStringLiteral("Date"), QString());
    const int count = config.ReadInteger(sector, QStringLiteral("Position Count"), 0);
    for (int i = 1; i <= count; ++i)
        s.positions << config.ReadString(sector, QStringLiteral("Position ") + QString::number(i), QString());
    return s;
}

// Writes a sheet's values over the form's picture. Everything goes to a position from the
// SheetPositions table, so a tall or shrunken text in one row does not move the next.
class PictureSheets
{
public:
    PictureSheets(TPrintControl &printer, int form, const QImage &picture, const SheetSigner &signer,
                  int positionSize, const QString &certificationDate, int totalSheets)
        : p(printer), form(form), at(sheetPositions(form)), picture(picture), signer(signer),
          positionSize(positionSize), certificationDate(certificationDate), totalSheets(totalSheets)
    {
    }

    void print(const Pnd1kAttachmentSheet &sheet)
    {
        // The picture goes first, since whatever is drawn later lies on top of it.
        p.DrawImage(picture, 0, 0, p.RightLimit() + p.TopMargin(), p.BottomLimit() + p.TopMargin());
        p.SetFont(FormFont, 14, 0);
        p.SetColumns({at.columns.begin(), at.columns.end()});
        // The distance between ID digits comes from the width of "W" in the font just set, so it
        // has to be measured after SetFont. The same step serves the payer's number and the
        // payees' numbers below.
        const float step = p.PixelToInchX(p.TextWidthThai(QStringLiteral("W"))) + 0.0426f;
        WriteIdOnForm(p, CfgTax13Digit, at.idX, at.idY, step, 0.078f);
        p.WriteAt(QStringLiteral("/"), at.tickX, at.tickY);
        p.WriteAt(FormatFloat(QStringLiteral("###,##0"), Currency::baht(sheet.number)), at.sheetX, at.sheetY);
        p.WriteAt(FormatFloat(QStringLiteral("###,##0"), Currency::baht(totalSheets)), at.totalX, at.totalY);
        if (SignatureImage)
            p.DrawImage(*SignatureImage, at.pictureX, at.pictureY, at.pictureWidth, at.pictureHeight);
        centred(signer.name, at.nameX, at.nameY);
        if (!signer.positions.isEmpty()) {
            // The font is kept and put back after the position lines: the date and the rows are
            // written in the form's font, and step was measured in it.
            const TPrintFont font = p.Font();
            p.SetFont(CfgPrintFont, positionSize, 0);
            // The form has room above the date for two lines: further lines
            // join the last one rather than run into the date.  Still too
            // wide at the smallest size: fitted before the paper's edge.
            const int room = 1 + static_cast<int>((at.dateY - at.positionY) / at.positionStep);
            // By the table's figures (7.51 - 7.24) / 0.19 is about 1.4, cut to 1, so room is 2.
            // Three positions then print as the first on one line and the second and third joined
            // on the other.
            QStringList lines = signer.positions.mid(0, room);
            if (signer.positions.size() > room)
                lines.last() = signer.positions.mid(room - 1).join(QLatin1Char(' '));
            for (int i = 0; i < lines.size(); ++i)
                p.TextInWidth(lines.at(i), at.positionX, at.positionY + float(i) * at.positionStep,
                              p.RightLimit() - at.positionX, 0, false);
            p.SetFont(font.Name, font.Size, font.Style, font.Color);
        }
        centred(signer.date, at.dateX, at.dateY);

        float rowY = at.firstRowY;
        for (const Pnd1kAttachmentRow &row : sheet.rows) {
            p.WriteAt(QString::number(row.sequence) + QLatin1Char('.'), at.sequenceX, rowY);
            WriteIdOnForm(p, row.id.trimmed(), at.personIdX, rowY, step, 0.078f);
            p.SetY(rowY + at.nameOffset);
            // The two forms share the columns for income and tax but not those for the names: the
            // ordinary one has names in 2 and 3 and the certification date in 4, the special one
            // names in 3 and 4 and no date.
            if (form == 0) {
                WriteColumnFitted(p, 2, 0, row.firstName);
                WriteColumnFitted(p, 3, 0, row.surname);
                WriteColumnFitted(p, 4, 1, certificationDate);
            } else {
                WriteColumnFitted(p, 3, 0, row.firstName);
                WriteColumnFitted(p, 4, 0, row.surname);
            }
            WriteColumnFitted(p, 5, 2, money(row.income));
            WriteColumnFitted(p, 6, 2, money(row.tax));
            if (at.addressOffset) {
                // The address line runs under both name columns.
                p.SetY(rowY + *at.addressOffset);
                const float left = p.ColumnLeft(3) + p.CellInset();
                WriteTextInBox(p, row.address, left, p.GetY() + p.RowOffset(),
                               p.ColumnRight(4) - p.CellInset() - left, 0);
            }
            // Counted from the row's own start, not from the printer's Y, which the name and
            // address offsets have moved.
            rowY += at.rowStep;
        }
        // The totals run from the first payee of the whole run to the last one on this sheet, so
        // the last sheet carries the grand total.
        p.SetY(at.totalsY);
        WriteColumnFitted(p, 5, 2, money(sheet.incomeToDate));
        WriteColumnFitted(p, 6, 2, money(sheet.taxToDate));
    }

private:
    // Centred on x, kept to the paper on both sides.
    void centred(const QString &text, float x, float y)
    {
        // The nearer paper limit decides the width on both sides, so the text stays centred on x.
        // With x at 9.4 and limits of 0.5 and 11.0, half is 1.6: a text up to 3.2 wide is written
        // as it is, a wider one goes to TextInWidth with a box of 3.2.
        const float half = std::min(x - p.LeftMargin(), p.RightLimit() - x);
        const float width = p.PixelToInchX(p.TextWidthThai(text));
        if (width / 2 <= half)
            p.WriteAt(text, x - width / 2, y);
        else
            p.TextInWidth(text, x - half, y, 2 * half, 2, false);
    }

    // Apart from the numbers, the members are references: the printer, picture, signer and date
    // must outlive this object, so a temporary must not be passed for them.
    TPrintControl &p;
    const int form;
    const SheetPositions &at;
    const QImage &picture;
    const SheetSigner &signer;
    const int positionSize;
    const QString &certificationDate;
    const int totalSheets;
};

// The sheets the program draws itself.
class DrawnSheets
{
public:
    // The initialisers use one another: w needs lm and rl, and d needs w. Members are initialised
    // in the order they are declared, so that order below must stay lm, rl, w, d.
    DrawnSheets(TPrintControl &printer, const SignerSettings &signer, int totalSheets)
        : p(printer), signer(signer), totalSheets(totalSheets), lm(printer.LeftMargin()), rl(printer.RightLimit()),
          w(rl - 2 * lm - 4.75f), d(5.5f - w)
    {
    }

    // The columns must be set before c3 is taken from them. c3 stays right for the rows, since
    // both column layouts begin with the same three widths. rowTop passes from call to call as the
    // Y where the next row's column lines begin.
    void draw(const Pnd1kAttachmentSheet &sheet)
    {
        headingColumns();
        c3 = p.ColumnLeft(3) + w / 2;
        heading(sheet.number);
        float rowTop = tableHeading();
        rowColumns();
        for (const Pnd1kAttachmentRow &row : sheet.rows)
            rowTop = person(row, rowTop);
        // Empty rows fill the table up to eight, two lines each like a payee's, so the totals and
        // the signature block stand equally low on a short last sheet.
        for (auto n = sheet.rows.size(); n < RowsPerSheet; ++n) {
            p.NewLines(2);
            rowTop = p.DrawColumnLines(1, 7, rowTop, true);
        }
        totals(sheet, rowTop);
        p.NewLine();
        p.SetY(p.GetY() + p.LineHeight() / 2);
        PrintSignatureBlock(p, signer, {0, rl - 3.5f, rl - 1.0f}, true);
    }

private:
    void font(int size, int style) { p.SetFont(CfgPrintFont, size, style); }
    // The same outer width as rowColumns: 1.45 is its 1.25 + 0.2 and 1.2 its 1.0 + 0.2, so the
    // heading's lines meet those of the rows. A width changed in one must be changed in the other.
    void headingColumns() { p.SetColumns({0.5f, 2.1f, w, 1.45f, 1.2f}); }
    // Sequence, number, name and address, income baht and satang, tax baht and satang.
    void rowColumns() { p.SetColumns({0.5f, 2.1f, w, 1.25f, 0.2f, 1.0f, 0.2f}); }

    // Pieces on a line are placed from GetX, where the text before them ended, so they must be
    // written from left to right.
    void heading(int number)
    {
        font(14, 0);
        const float y0 = p.GetY();
        p.WriteAt(QStringLiteral("ใบแนบ"), lm, y0);
        font(18, fsBold);
        p.WriteAt(QStringLiteral("ภ.ง.ด.1 ก.พิเศษ"), p.GetX() + 0.2f, y0 - 0.05f);
        font(14, 0);
        p.WriteAt(QStringLiteral("เลขประจำตัวเสียภาษีอากร (13 หลัก) (ของผู้มีหน้าที่หักภาษี ณ ที่จ่าย)"), p.GetX() + 0.3f,
                  y0);
        DrawIdInBoxes(p, CfgTax13Digit, false, p.GetX() + 0.7f, y0);

        p.NewLine();
        p.SetY(p.GetY() + 0.1f);
        const float boxTop = p.GetY() - 0.05f;
        p.WriteAt(QStringLiteral("ประเภท"), lm + 0.03f, p.GetY());
        p.DrawCheckBox(QStringLiteral("(1)  เงินได้ตามมาตรา 40 (1) เงินเดือน ค่าจ้าง ฯลฯ กรณีทั่วไป"), true, 1.1f,
                       p.GetY());
        p.DrawCheckBox(QStringLiteral("(3)  เงินได้ตามมาตรา 40 (2) กรณีผู้รับเงินได้เป็นผู้อยู่ในประเทศไทย"), false, 5.7f,
                       p.GetY());
        p.WriteRight(QStringLiteral("สาขา................."));
        p.NewLine();
        const float y = p.GetY();
        p.DrawCheckBox(QStringLiteral("(2)  เงินได้ตามมาตรา 40 (1) (2) กรณีนายจ้างจ่ายให้ครั้งเดียวเพราะเหตุออกจากงาน"),
                       false, 1.1f, y);
        p.DrawCheckBox(QStringLiteral("(4)  เงินได้ตามมาตรา 40 (2) กรณีผู้รับเงินได้มิได้อยู่ในประเทศไทย"), false, 5.7f, y);
        // The frame's right edge follows the end of option (4), and its bottom is known after the
        // last line; the rectangle is therefore drawn at the end, from the boxTop kept earlier.
        const float boxRight = p.GetX() + 0.1f;
        p.WriteAt(QStringLiteral("แผ่นที่"), boxRight + 0.1f, y);
        p.TextInWidth(QString::number(number) + QLatin1Char('/') + QString::number(totalSheets), p.GetX(), y, 0.5f, 2,
                      true);
        p.WriteAt(QStringLiteral("แผ่น"), p.GetX(), y);
        p.NewLine();
        p.DrawRectangle(1, false, lm, boxTop, boxRight, p.GetY());
    }

    // Columns 1, 3 and 5 have headings of two lines; 2 and 4 have one, set half a line down to
    // stand in the middle. The last heading written must be one on the lower line, because NewLine
    // goes on from there to find the bottom of the heading.
    float tableHeading()
    {
        p.SetY(p.GetY() + 0.05f);
        const float top = p.GetY();
        const float line = p.LineHeight();
        font(14, fsBold);
        p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(5), top);
        const auto at = [this](float y, int column, const QString &text) {
            p.SetY(y);
            p.WriteColumnCenter(column, text);
        };
        at(top, 1, QStringLiteral("ลำดับ"));
        at(top, 3, QStringLiteral("ชื่อผู้มีเงินได้ (ให้ระบุให้ชัดเจนว่าเป็น นาย นาง นางสาว หรือยศ)"));
        at(top, 5, QStringLiteral("จำนวนเงินภาษีที่หัก"));
        at(top + line / 2, 2, QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร (13 หลัก)"));
        at(top + line / 2, 4, QStringLiteral("จำนวนเงินได้ที่จ่ายทั้งปี"));
        at(top + line, 1, QStringLiteral("ที่"));
        at(top + line, 3, QStringLiteral("ที่อยู่ของผู้มีเงินได้"));
        at(top + line, 5, QStringLiteral("และนำส่งทั้งปี"));
        p.NewLine();
        font(14, 0);
        return p.DrawColumnLines(1, 5, top, true);
    }

    // Prints a payee on two lines, the name with the amounts and then the address, and returns the
    // top of the next row. Expects the seven columns of rowColumns.
    float person(const Pnd1kAttachmentRow &row, float rowTop)
    {
        p.SetY(p.GetY() + 0.05f);
        p.WriteColumnCenter(1, QString::number(row.sequence));
        const float y = p.GetY();
        // Padded with blanks so that a short or empty ID still has a character for each of the 13
        // boxes.
        DrawIdInBoxes(p, row.id.leftJustified(13, QLatin1Char(' ')), true, p.ColumnLeft(2) + 0.05f, y);
        // The boxes leave Y 0.02 in lower; the row's words stay on its line,
        // so that a payee's row is as tall as an empty one.
        p.SetY(y);
        const float left3 = p.ColumnLeft(3);
        font(14, fsBold);
        p.WriteAt(QStringLiteral("ชื่อ"), left3 + 0.1f, y);
        font(14, 0);
        // The name widths shrink with the column. At w = 5.5, d is 0 and the first name has 2.2,
        // ending at 2.7 just before c3 at 2.75. At w = 5.0, d is 0.5: the width is 1.95, ending at
        // 2.45 before c3 at 2.5. The surname likewise ends at the column's edge.
        p.TextInWidth(row.firstName, left3 + 0.5f, y, 2.2f - d / 2, 0, true);
        font(14, fsBold);
        p.WriteAt(QStringLiteral("นามสกุล"), c3, y);
        font(14, 0);
        p.TextInWidth(row.surname, c3 + 0.6f, y, 2.15f - d / 2, 0, true);
        p.SetY(y);
        PrintBahtSatang(p, 4, row.income);
        PrintBahtSatang(p, 6, row.tax);

        p.NewLine();
        const float y2 = p.GetY();
        font(14, fsBold);
        p.WriteAt(QStringLiteral("ที่อยู่"), left3 + 0.1f, y2);
        font(14, 0);
        p.TextInWidth(row.address.trimmed(), left3 + 0.5f, y2, w - 0.5f, 0, true);
        p.NewLine();
        // Takes back the 0.05 added at the start of the row, leaving it exactly two lines high.
        p.SetY(p.GetY() - 0.05f);
        return p.DrawColumnLines(1, 7, rowTop, true);
    }

    // DrawColumnLines covers just the amount columns here, so the label's cell has no dividers
    // inside; its left and bottom edges are drawn by hand. The amounts need the row columns, hence
    // the change to the heading's columns comes after them.
    void totals(const Pnd1kAttachmentSheet &sheet, float rowTop)
    {
        p.WriteColumnRight(3, QStringLiteral("รวมยอดเงินได้และภาษีที่นำส่ง  "));
        PrintBahtSatang(p, 4, sheet.incomeToDate);
        PrintBahtSatang(p, 6, sheet.taxToDate);
        p.NewLine();
        p.DrawColumnLines(4, 7, rowTop, true);
        headingColumns();
        p.DrawLine(1, p.ColumnLeft(1), rowTop, p.ColumnLeft(1), p.GetY());
        p.DrawLine(1, p.ColumnLeft(1), p.GetY(), p.ColumnRight(3), p.GetY());
    }

    TPrintControl &p;
    const SignerSettings &signer;
    const int totalSheets;
    const float lm;
    const float rl;
    const float w; // the flexible width of the name column
    const float d;
    float c3 = 0;
};

Currency amount(const db::Dataset &persons, const char *field)
{
    return persons.field(QLatin1String(field)).asCurrency();
}

} // namespace

// Moves the dataset's cursor from the first person to the end. A sheet is opened when a person
// needs it, so 16 people give two sheets and 17 give three, the last with one row; an empty
// dataset gives none. Sequence numbers and totals run on across sheets: the second of three shows
// the totals of persons 1 to 16.
std::vector<Pnd1kAttachmentSheet> Pnd1kAttachmentSheets(db::Dataset &persons)
{
    std::vector<Pnd1kAttachmentSheet> sheets;
    ReportProgress progress(QStringLiteral("สร้างแบบพิมพ์ใบแนบ ภงด."), persons.recordCount());
    Currency income, tax;
    int sequence = 0;
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        if (sheets.empty() || sheets.back().rows.size() == RowsPerSheet) {
            sheets.emplace_back();
            sheets.back().number = static_cast<int>(sheets.size());
        }
        Pnd1kAttachmentRow row;
        row.sequence = ++sequence;
        row.id = persons.field(QStringLiteral("PID")).asString();
        const QString name = persons.field(QStringLiteral("FullName")).asString().trimmed();
        // Split at the first blank: "A B C" gives first name "A" and surname "B C". A name without
        // a blank goes whole into the surname.
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        if (blank >= 0) {
            row.firstName = name.left(blank);
            row.surname = name.mid(blank + 1).trimmed();
        } else {
            row.surname = name;
        }
        row.address = PersonAddress(persons);
        row.income = amount(persons, "P_TA1") + amount(persons, "P_TA4") + amount(persons, "P_TA5");
        row.tax = amount(persons, "P_TA2");
        income += row.income;
        tax += row.tax;
        sheets.back().rows.push_back(row);
        // Overwritten with every row, so what remains is the total up to the sheet's last payee.
        sheets.back().incomeToDate = income;
        sheets.back().taxToDate = tax;
    }
    return sheets;
}

// Tries 14, 12, 10 and 9 and returns the first size at which the widest line is within 2.7 inches.
// 8 is returned without measuring, so lines may still be too wide at it. An empty list gives 14.
// The printer's font is changed for measuring and put back.
int FitPositionFontSize(TPrintControl &printer, const QStringList &lines)
{
    const TPrintFont before = printer.Font();
    int size = 14;
    while (size > 8) {
        printer.SetFont(FormFont, size, 0);
        float widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, printer.PixelToInchX(printer.TextWidthThai(line)));
        if (widest <= 2.7f)
            break;
        size -= size > 10 ? 2 : 1;
    }
    printer.SetFont(before.Name, before.Size, before.Style, before.Color);
    return size;
}

// Begins on the printer's current page and asks for a new one just between sheets, so no blank
// page follows the last. An empty list draws nothing.
void DrawPnd1kAttachment(TPrintControl &printer, const SignerSettings &signer,
                         const std::vector<Pnd1kAttachmentSheet> &sheets)
{
    DrawnSheets drawing(printer, signer, static_cast<int>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            printer.NewPage();
        drawing.draw(sheets[i]);
    }
}

// Reads the settings and measures the position lines before any sheet is drawn. The local picture,
// signer and signature objects stay alive until the last sheet is printed, as PictureSheets holds
// references to the first two.
void PrintPnd1kAttachment(ReportRun &run, int layout, const QString &certificationDate)
{
    db::Dataset &persons = run.data.SalTbl;
    const DatasetWalk walk(persons);
    TConfig &config = run.data.Config();
    const int form = run.reportOption2 == 0 ? 0 : 1;
    // The picture is loaded for one layout alone. Any other layout except the drawn one goes
    // through PictureSheets with a null image, the values at the same positions.
    const QImage picture = layout == Pnd1kAttachmentOnPicture
                               ? FormPicture(run.data.AppDir(), form == 0 ? QStringLiteral("rd1_a.jpg")
                                                                          : QStringLiteral("rd1_sa.jpg"))
                               : QImage();
    const SignerPicture signature(config);
    const SheetSigner signer = sheetSigner(config);
    const int positionSize = FitPositionFontSize(run.printer, signer.positions);
    const std::vector<Pnd1kAttachmentSheet> sheets = Pnd1kAttachmentSheets(persons);
    run.printer.SetFont(FormFont, 14, 0);
    if (layout == Pnd1kAttachmentDrawn) {
        DrawPnd1kAttachment(run.printer, ReadSignerSettings(config), sheets);
        return;
    }
    PictureSheets drawing(run.printer, form, picture, signer, positionSize, certificationDate,
                          static_cast<int>(sheets.size()));
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            run.printer.NewPage();
        drawing.print(sheets[i]);
    }
}
