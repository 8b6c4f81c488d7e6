/*
 * Totals income, tax and head count over a person dataset and prints them as the cover page of a
 * yearly withholding-tax return. PrintPnd1kCover picks the picture, runs the totals pass, and then
 * either writes the values onto a scanned page at fixed positions or has DrawnCover build the
 * whole special form. The drawn sections share the printer's current line, font and columns, so
 * each starts where the one before it stopped and their order matters. Positions are inches on the
 * page. The summary table's rows go through PrintPnd1kAmountRow, which expects the caller to have
 * set six columns.
 */
#include "taxdocs/Pnd1kCover.h"

#include "foundation/Config.h"
#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "printengine/TextFit.h"
#include "registers/FittedText.h"
#include "registers/ReportRun.h"
#include "registers/SignerSettings.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/TaxFormHelpers.h"

#include <QColor>

#include <algorithm>
#include <array>

namespace {

// Used for the amounts on the picture sheets only; the drawn form splits its amounts into baht and
// satang instead.
const QString MoneyPattern = QStringLiteral("###,###,###,##0.00");
// The face of the drawn form's fixed wording. The picture sheets set "AngsanaUPC" themselves.
const QString FormFont = QStringLiteral("Angsana New");
// The grey band of the filing notices ends here; its round corner takes the
// last few hundredths.
constexpr float NoticeBandRight = 4.61f;
// Kept free at the right end of the band, so text must stop at 4.61 - 0.06 = 4.55 in.
constexpr float NoticeInset = 0.06f;

// Where the values fall on one of the two page pictures.
struct CoverPicturePositions
{
    // Start of the payer's number, the extra advance added to each digit, and the extra space
    // between digit groups.
    float idX, idY, idStep, idGap;
    float yearX, yearY;
    float nameX, nameY;
    float addressX, addressY;
    // Two x/y pairs, each of which receives a "/" mark.
    std::array<std::array<float, 2>, 2> ticks;
    float oneX, oneY;
    // Column widths, not positions: the first only spans the space left of the figures, the other
    // three hold count, income and tax.
    std::array<float, 4> columns;
    // Heights of the two rows that repeat the same count, income and tax.
    std::array<float, 2> rowY;
    float taxAloneY; // 0: none
};

// The tables are filled by position, so the values must stay in the order of the struct's fields.
// Nearly all of them are plain floats, and a field inserted in the middle would shift the rest
// without a compile error.
const CoverPicturePositions &positions(int form)
{
    static const CoverPicturePositions ordinary{2.27f, 1.28f, 0.0423f, 0.06f, 7.3f, 1.5f, 1.0f, 1.85f, 1.0f, 2.3f,
                                                {{{1.2f, 3.6f}, {3.7f, 4.5f}}}, 7.1f, 4.49f,
                                                {3.85f, 0.73f, 1.208f, 1.21f}, {5.61f, 7.59f}, 8.09f};
    // The closing 0.0 means this page has no separate place for the tax alone; the ordinary page
    // has one at 8.09.
    static const CoverPicturePositions special{2.385f, 1.53f, 0.0349f, 0.0525f, 7.18f, 1.77f, 1.0f, 2.15f, 1.0f,
                                               2.64f, {{{4.9f, 2.65f}, {3.7f, 4.65f}}}, 7.0f, 4.64f,
                                               {3.85f, 0.73f, 1.209f, 1.219f}, {6.0f, 7.19f}, 0.0f};
    // Any form other than 0 gets the special page's positions.
    return form == 0 ? ordinary : special;
}

// Writes the values over the scanned page. The picture goes down first, because whatever is
// printed before it would be covered.
void printOnPicture(TPrintControl &p, const QImage &picture, int form, const QString &yearText,
                    const Pnd1kCoverTotals &totals)
{
    const CoverPicturePositions &at = positions(form);
    p.DrawImage(picture, 0.001f, 0.001f, p.RightLimit() - 0.001f + p.TopMargin(),
                p.BottomLimit() - 0.001f + p.TopMargin());
    // The font has to be set before "W" is measured below, since the digit step is built on that
    // width. A change of face or size here also calls for new idStep and idGap values.
    p.SetFont(QStringLiteral("AngsanaUPC"), 14, 0);

    // The digits step by the width of "W" plus the form's own spacing, with a
    // gap between the groups of the 1-4-5-2-1 boxes.
    const float w = p.PixelToInchX(p.TextWidthThai(QStringLiteral("W")));
    WriteIdOnForm(p, CfgTax13Digit, at.idX, at.idY, w + at.idStep, at.idGap);
    p.WriteAt(yearText, at.yearX, at.yearY);
    // The office's texts keep inside the paper, fitted when they are longer.
    p.TextInWidth(CfgCompany, at.nameX, at.nameY, p.RightLimit() - at.nameX, 0, false);
    p.TextInWidth(CfgAddress, at.addressX, at.addressY, p.RightLimit() - at.addressX, 0, false);
    for (const auto &[tx, ty] : at.ticks)
        p.WriteAt(QStringLiteral("/"), tx, ty);
    p.WriteAt(QStringLiteral("1"), at.oneX, at.oneY);

    p.SetColumns({at.columns[0], at.columns[1], at.columns[2], at.columns[3]});
    const QString income = FormatMoneyAs(MoneyPattern, totals.income);
    const QString tax = FormatMoneyAs(MoneyPattern, totals.tax);
    for (float y : at.rowY) {
        p.SetY(y);
        p.PrintColumnArray({2, 3, 4}, {1, 2, 2}, {QString::number(totals.count), income, tax});
    }
    if (at.taxAloneY > 0) {
        p.SetY(at.taxAloneY);
        p.PrintColumnArray({4}, {2}, {tax});
    }
}

// The drawn special form, top to bottom.
class DrawnCover
{
public:
    // Keeps references to everything passed in, so the arguments must outlive the object. The
    // margins and the right limit are read once here, which means the page setup has to be settled
    // before construction.
    DrawnCover(TPrintControl &printer, TConfig &config, const QImage &logo, const QString &yearText,
               const Pnd1kCoverTotals &totals)
        : p(printer), config(config), logo(logo), yearText(yearText), totals(totals), tm(printer.TopMargin()),
          lm(printer.LeftMargin()), rl(printer.RightLimit())
    {
    }

    // The order is fixed: notes() reads the line on which payer() ended, and the sections from
    // summary() on have no starting height of their own but continue from the current line. Some
    // sections also begin in the font the previous one left set.
    void draw()
    {
        title();
        payer();
        notes();
        attachments();
        summary();
        signer();
        remarks();
    }

private:
    // Fixed wording of the form goes through form(); values from the office's settings and the
    // totals go through report(), which uses the configured print font.
    void form(int size, int style, const QColor &colour = Qt::black) { p.SetFont(FormFont, size, style, colour); }
    void report(int size, int style) { p.SetFont(CfgPrintFont, size, style); }
    // Moves the current line to y as a side effect, so a later GetY() no longer gives the earlier
    // position.
    void centred(int column, const QString &text, float y)
    {
        p.SetY(y);
        p.WriteColumnCenter(column, text);
    }

    void title()
    {
        p.FillRectangle(1, 210, lm + 0.5f, tm, 6.1f, tm + 1.0f, false);
        p.DrawImage(logo, lm, tm, 1.0f, 1.0f);
        p.DrawRectangle(1, false, 6.4f, tm, rl, tm + 1.0f);
        p.SetColumns({1.3f, 4.0f, 0.555f, rl - 6.3f});
        form(18, fsBold);
        centred(2, QStringLiteral("แบบยื่นรายการภาษีเงินได้หัก ณ ที่จ่าย"), tm);
        centred(2, QStringLiteral("ตามมาตรา 58(1)"), tm + 0.2f);
        form(14, 0);
        centred(2, QStringLiteral("สำหรับแสดงรายการจ่ายเงินได้พึงประเมินตามมาตรา 40(1)(2) แห่งประมวลรัษฎากร"),
                tm + 0.45f);
        centred(2, QStringLiteral("กรณีมีการตั้งฎีกาเบิกเงิน เฉพาะข้าราชการและลูกจ้างของส่วนราชการ"), tm + 0.65f);
        form(48, fsBold);
        centred(4, QStringLiteral("ภงด.1ก"), 0.25f);
        form(24, fsBold);
        centred(4, QStringLiteral("พิเศษ"), 0.95f);
    }

    void payer()
    {
        p.SetColumns({0.5f, 1.7f, 1.7f, 1.7f, 1.7f});
        form(14, fsBold);
        p.WriteAt(QStringLiteral("เลขประจำตัวผู้เสียภาษีอากร(13 หลัก)*"), 0.5f, 1.55f);
        form(12, fsItalic);
        p.WriteAt(QStringLiteral("(ของผู้มีหน้าที่หักภาษี ณ ที่จ่าย)"), 1.12f, 1.75f);
        report(14, 0);
        DrawIdInBoxes(p, CfgTax13Digit, true, 2.6f, 1.55f);
        form(14, fsBold);
        p.WriteAt(QStringLiteral("รายการภาษีเงินได้หัก ณ ที่จ่าย ประจำปีภาษี.................."), p.ColumnLeft(4) + 0.5f,
                  1.9f);
        report(14, 0);
        p.WriteAt(yearText, 7.3f, 1.87f);

        form(14, fsBold);
        p.WriteAt(QStringLiteral("ชื่อผู้มีหน้าที่หักภาษี ณ ที่จ่าย (หน่วยงาน):"), 0.5f, 2.1f);
        p.WriteAt(QStringLiteral("สาขาที่"), 3.6f, 2.1f);
        // Four empty branch boxes.
        p.DrawRectangle(1, true, 4.05f, 2.15f, 4.59f, 2.35f);
        // Three dividers make four boxes out of the one rectangle.
        for (float x : {4.18f, 4.31f, 4.46f})
            p.DrawLine(1, x, 2.1f, x, 2.3f);

        report(14, fsBold);
        // The office's name ends before the rule of the form's right half.
        p.SetY(2.45f);
        // The width works out at 4.61 - 1.0 - 0.06 = 3.55 in, which keeps the name clear of the
        // vertical rule that notes() draws at 4.61.
        p.TextInWidth(CfgCompany, 1.0f, 2.45f, NoticeBandRight - 1.0f - NoticeInset, 0, false);
        p.NewLine();
        p.DrawLine(1, 4.61f, p.GetY(), rl, p.GetY());
        form(14, fsBold);
        p.WriteAt(QStringLiteral("ที่อยู่ :"), 0.5f, p.GetY());
        p.NewLine();
        report(14, 0);
        // The box runs from 0.5 to 4.6 in, just short of the vertical rule at 4.61.
        p.TextBox(CfgAddress, 0.5f, p.GetY(), 4.1f, 0, false);

        form(14, 0);
        // The normal filing is ticked and the additional one left open regardless of the data;
        // nothing in the run selects between them.
        p.DrawCheckBox(QStringLiteral("ยื่นปกติ"), true, 5.2f, 3.07f);
        p.DrawCheckBox(QStringLiteral("ยื่นเพิ่มเติมครั้งที่............."), false, 6.0f, 3.07f);
        p.DrawLine(1, 4.61f, 3.4f, rl, 3.4f);
    }

    void notes()
    {
        // The vertical rule drawn next must reach at least the top of the grey band at 4.5. A
        // current line higher up, say 3.6, is moved down to 4.5, while one already below that is
        // kept.
        if (p.GetY() < 4.5f)
            p.SetY(4.5f);
        p.DrawLine(1, 4.61f, 1.52f, 4.61f, p.GetY());
        p.FillRectangle(1, 210, 0.5f, 4.5f, NoticeBandRight, 5.2f, false);
        p.SetColumns({4.51f});
        form(10, fsItalic, Qt::white);
        // White on the grey band: whatever runs past the band's end cannot be
        // read, and the end is the filing month.  Each notice is one line.
        const auto notice = [this](const QString &text, float x) {
            p.SetY(p.GetY() + 0.1f);
            // The width shrinks with the starting point so that the right end stays at 4.55 in: a
            // notice at 0.6 gets 3.95 in, one at 0.57 gets 3.98 in.
            WriteTextInBox(p, text, x, p.GetY(), NoticeBandRight - NoticeInset - x, 0);
        };
        notice(QStringLiteral("โปรดยื่นแบบ ภ.ง.ด.1 ก พิเศษ สำหรับแสดงการจ่ายเงินได้พึงประเมินตามมาตรา 40(2) "
                              "ภายในเดือนมกราคม"),
               0.6f);
        p.NewLine();
        notice(QStringLiteral("โปรดยื่นแบบ ภ.ง.ด.1 ก พิเศษ สำหรับแสดงการจ่ายเงินได้พึงประเมินตามมาตรา 40(1) "
                              "ภายในเดือนกุมภาพันธ์"),
               0.57f);
        form(14, fsBold, QColor(128, 128, 128));
        p.WriteAt(QStringLiteral("สำหรับบันทึกข้อมูลจากระบบ TCL"), 5.5f, 4.88f);
        p.DrawLine(1, 4.6f, 5.15f, rl, 5.15f);
    }

    void attachments()
    {
        form(14, 0);
        p.WriteAt(QStringLiteral("ขอยื่นรายการแสดงการจ่ายเงินได้พึงประเมินตามมาตรา 40(1)(2) ในปีที่ล่วงมาแล้ว"), 0.7f,
                  5.2f);
        p.NewLine();
        const float y1 = p.GetY();
        // The two check box rows are a full line apart and the left-hand sentence sits halfway
        // between them, so its text belongs visually to both choices.
        const float half = p.LineHeight() / 2;
        p.DrawCheckBox(QStringLiteral("ใบแนบ ภ.ง.ด.1ก พิเศษ ที่แนบมาพร้อมนี้ :"), true, 3.4f, y1);
        p.WriteAt(QStringLiteral("จำนวน.....................แผ่น"), 6.5f, y1);
        // Written over the dotted leader of the text before it, slightly raised. The count is
        // rounded up to whole sheets: 17 payees give (17 + 7) / 8 = 3, and 16 give 2.
        p.WriteAt(QString::number(totals.sheets()), 7.0f, y1 - 0.02f);
        p.WriteAt(QStringLiteral("มีรายละเอียดการหักเป็นรายผู้มีเงินได้ ปรากฎตาม"), 0.7f, y1 + half);
        p.DrawCheckBox(QStringLiteral("สื่อที่บันทึกในระบบคอมพิวเตอร์ ที่แนบมาพร้อมนี้ :"), false, 3.4f, y1 + 2 * half);
        p.WriteAt(QStringLiteral("จำนวน.....................แผ่น"), 6.5f, y1 + 2 * half);

        form(12, 0);
        const float y = p.GetY() + 0.08f;
        p.WriteAt(QStringLiteral("(ให้แสดงรายละเอียดในแบบ ภ.ง.ด.1ก พิเศษ หรือใน"), 0.7f, y);
        p.WriteAt(QStringLiteral("(ตามหนังสือแสดงความประสงค์ฯ ทะเบียนรับเลขที่.................................................)"),
                  3.8f, y + 0.18f);
        p.WriteAt(QStringLiteral("สื่อบันทึกในระบบคอมพิวเตอร์อย่างใดอย่างหนึ่งเท่านั้น)"), 0.7f, y + 0.18f);
        // Sets the face for the headings of summary(), which writes them without choosing a font.
        form(14, fsBold);
        p.NewLine();
    }

    void summary()
    {
        // The widths here must agree with the six columns set further down: each 1.3 in amount
        // heading stands over a baht column of 1.1 and a satang column of 0.2.
        p.SetColumns({3.7f, 1.0f, 1.3f, 1.3f});
        const float y = p.GetY();
        const float bottom = y + p.LineHeight();
        p.FillRectangle(1, 210, p.ColumnLeft(1), y - 0.01f, p.ColumnRight(1), bottom, false);
        // The 0.1 in left inset matches the one PrintPnd1kAmountRow uses for the count and baht
        // boxes, so headings and boxes line up.
        for (int c = 2; c <= 4; ++c)
            p.DrawRectangle(1, false, p.ColumnLeft(c) + 0.1f, y - 0.01f, p.ColumnRight(c), bottom);
        // Lifts the heading text within its boxes. The following NewLine() counts from this raised
        // line, not from the top of the boxes.
        p.SetY(y - 0.08f);
        p.WriteColumnCenter(1, QStringLiteral("สรุปรายการภาษีที่นำส่ง"));
        p.WriteColumnCenter(2, QStringLiteral("จำนวนราย"));
        p.WriteColumnCenter(3, QStringLiteral("เงินได้ทั้งสิ้น"));
        p.WriteColumnCenter(4, QStringLiteral("ภาษีที่นำส่งทั้งสิ้น"));
        p.NewLine();

        // Label, count, income baht and satang, tax baht and satang.
        p.SetColumns({3.7f, 1.0f, 1.1f, 0.2f, 1.1f, 0.2f});
        p.SetY(p.GetY() + 0.04f);
        form(14, 0);
        // A dotted leader ends inside its column, however wide the face's dots.
        const auto line = [this](QString text) {
            // Room for the text in pixels: from the cell's inner left edge to 0.1 in before the
            // column's right edge.
            const int room = p.InchToPixelX(p.ColumnRight(1) - 0.1f) - p.InchToPixelX(p.ColumnLeft(1) + p.CellInset());
            const QString dot = QStringLiteral("  .");
            // Takes off one "  ." at a time until the text fits. The loop also ends when no leader
            // is left, so the wording itself is never cut, and a line without dots passes through
            // unchanged.
            while (text.endsWith(dot) && p.TextWidthThai(text) > room)
                text.chop(dot.size());
            p.WriteColumnLeft(1, text);
        };
        const Currency none;
        line(QStringLiteral("1. เงินได้ตามมาตรา 40(1) เงินเดือน ค่าจ้าง ฯลฯ กรณีทั่วไป"));
        PrintPnd1kAmountRow(p, totals.count, totals.income, totals.tax);
        p.NewLine();
        // The second item needs two lines of wording; its boxes are drawn only beside the second
        // one.
        line(QStringLiteral("2. เงินได้ตามมาตรา 40(1)(2) กรณีนายจ้างจ่ายให้ครั้งเดียว"));
        p.NewLine();
        line(QStringLiteral("    เพราะเหตุออกจากงาน  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  ."));
        // A count of 0 and zero amounts leave the boxes empty. The same holds for items 3 and 4.
        PrintPnd1kAmountRow(p, 0, none, none);
        p.NewLine();
        line(QStringLiteral("3. เงินได้ตามมาตรา 40(2) กรณีผู้รับเงินเป็นผู้อยู่ในประเทศไทย"));
        PrintPnd1kAmountRow(p, 0, none, none);
        p.NewLine();
        line(QStringLiteral("4. เงินได้ตามมาตรา 40(2) กรณีผู้รับเงินได้มิได้เป็นผู้อยู่ในประเทศไทย"));
        PrintPnd1kAmountRow(p, 0, none, none);
        p.NewLine();
        line(QStringLiteral("5. รวม  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  ."));
        // With items 2 to 4 empty, the total is the same as item 1.
        PrintPnd1kAmountRow(p, totals.count, totals.income, totals.tax);
        p.NewLines(2);

        // Steps back to put the rule between the table and the declaration, then returns to the
        // line where the text belongs.
        p.SetY(p.GetY() - 0.2f);
        p.DrawLine(1, lm, p.GetY(), rl, p.GetY());
        p.SetY(p.GetY() + 0.2f);
        p.WriteCenter(QStringLiteral("ข้าพเจ้าขอรับรองว่า รายการที่แจ้งไว้ข้างต้นนี้  เป็นรายการที่ถูกต้องและครบถ้วนทุกประการ"));
        p.NewLines(2);
    }

    void signer()
    {
        // The outer columns are written against the middle one, right-aligned on its left and
        // left-aligned on its right, so labels and brackets close in on the name.
        p.SetColumns({3.0f, 2.0f, 3.0f});
        p.WriteColumnRight(1, QStringLiteral("ลงชื่อ"));
        p.WriteColumnLeft(3, QStringLiteral("ผู้จ่ายเงิน"));
        p.NewLine();
        report(14, 0);
        const SignerSettings s = ReadSignerSettings(config);
        // Each bracket is added only when the stored name lacks it, and the two are tested
        // separately: a bare name gets both, a name already in brackets gets neither.
        if (!s.name.contains(QLatin1Char('(')))
            p.WriteColumnRight(1, QStringLiteral("("));
        // The name between its brackets; a position wider than the middle
        // column centred under it across the page, on a second line before
        // it is set smaller.
        WriteColumnFitted(p, 2, 1, s.name);
        if (!s.name.contains(QLatin1Char(')')))
            p.WriteColumnLeft(3, QStringLiteral(")"));
        p.NewLine();
        const auto position = [this](const QString &text) {
            if (p.PixelToInchX(p.TextWidthThai(text)) <= p.ColumnRight(2) - p.ColumnLeft(2)) {
                p.WriteColumnCenter(2, text);
                p.NewLine();
                return;
            }
            // Centred on the middle column, inside the paper on both sides.
            const float middle = (p.ColumnLeft(2) + p.ColumnRight(2)) / 2;
            // Taking the smaller side keeps the box centred. With the middle at 4.5, a left margin
            // of 0.5 and a right limit of 8.0, half is 3.5 and the box runs from 1.0 to 8.0.
            const float half = std::min(middle - p.LeftMargin(), p.RightLimit() - middle);
            // The line advance follows the number returned for the text, so the next position
            // starts below a wrapped one.
            p.NewLines(WriteTextInBox(p, text, middle - half, p.GetY(), 2 * half, 2, 2));
        };
        // A count of 0 or a missing entry selects the single "Position" text; if that is empty
        // too, the bare label is printed. Otherwise the positions come from the signer settings,
        // with the label in front of the first one only.
        const int count = config.ReadInteger(QStringLiteral("Signal"), QStringLiteral("Position Count"), 0);
        if (count == 0) {
            const QString single = config.ReadString(QStringLiteral("Signal"), QStringLiteral("Position"), QString());
            if (single.isEmpty()) {
                p.WriteColumnRight(1, QStringLiteral("ตำแหน่ง"));
                p.NewLine();
            } else {
                position(QStringLiteral("ตำแหน่ง  ") + single);
            }
        } else {
            for (int i = 0; i < s.positions.size(); ++i)
                position(i == 0 ? QStringLiteral("ตำแหน่ง   ") + s.positions.at(i) : s.positions.at(i));
        }
        form(14, 0);
        p.WriteColumnRight(1, QStringLiteral("ยื่นวันที่"));
        p.WriteColumnLeft(2, QStringLiteral("...........เดือน...........................................พ.ศ.............."));
        p.NewLine();
    }

    void remarks()
    {
        p.DrawLine(1, lm, p.GetY(), rl, p.GetY());
        form(12, 0);
        p.WriteAt(QStringLiteral("หมายเหตุ    เลขประจำตัวผู้เสียภาษีอากร (13 หลัก)* หมายถึง"), 0.5f, p.GetY() + 0.2f);
        p.NewLine();
        p.WriteAt(QStringLiteral("1. กรณีบุคคลธรรมดา ให้ใช้เลขประจำตัวประชาชนที่กรมการปกครองออกให้"), 1.0f, p.GetY());
        p.NewLine();
        p.WriteAt(QStringLiteral("2. กรณีอื่น ๆ นอกเหนือจาก 1. ให้ใช้เลขประจำตัวผู้เสียภาษีอากร (13 หลัก) ที่กรมสรรพากรออกให้"),
                  1.0f, p.GetY());
        p.NewLine();
        form(10, fsBold | fsItalic);
        p.WriteAt(QStringLiteral("สอบถามข้อมูลเพิ่มเติมได้ที่ศูนย์บริการข้อมูลสรรพากร RD Call Center โทร. 1161"), 0.5f,
                  p.GetY() + 0.1f);
    }

    TPrintControl &p;
    TConfig &config;
    const QImage &logo;
    const QString &yearText;
    const Pnd1kCoverTotals &totals;
    const float tm;
    const float lm;
    const float rl;
};

} // namespace

// One pass over the dataset that leaves it at its end, so a caller that cares about the current
// record has to look after it. Every record counts as one payee, even when its amounts are zero,
// and a person with two records counts twice. An empty dataset gives zero totals.
Pnd1kCoverTotals Pnd1kCoverTotalsOf(db::Dataset &persons)
{
    Pnd1kCoverTotals totals;
    ReportProgress progress(QStringLiteral("กำลังคำนวณสรุป ภงด."), persons.recordCount());
    for (persons.first(); !persons.eof(); persons.next()) {
        progress.step();
        totals.income += persons.field(QStringLiteral("P_TA1")).asCurrency()
                         + persons.field(QStringLiteral("P_TA4")).asCurrency()
                         + persons.field(QStringLiteral("P_TA5")).asCurrency();
        totals.tax += persons.field(QStringLiteral("P_TA2")).asCurrency();
        ++totals.count;
    }
    return totals;
}

// Stays on the current line; the caller moves on. The font is left at the form's plain 14 points
// whatever it was before, which summary() relies on when it measures the next label.
void PrintPnd1kAmountRow(TPrintControl &p, int count, Currency income, Currency tax)
{
    const float top = p.GetY() + 0.07f;
    const float bottom = p.GetY() + p.LineHeight() + 0.04f;
    // The baht and satang boxes of an amount touch.
    for (const auto &[column, inset] : {std::pair{2, 0.1f}, {3, 0.1f}, {4, 0.0f}, {5, 0.1f}, {6, 0.0f}})
        p.DrawRectangle(1, true, p.ColumnLeft(column) + inset, top, p.ColumnRight(column), bottom);
    p.SetFont(CfgPrintFont, 14, 0);
    if (count != 0)
        p.WriteColumnCenter(2, QString::number(count));
    if (!income.isZero())
        PrintBahtSatang(p, 3, income);
    if (!tax.isZero())
        PrintBahtSatang(p, 5, tax);
    p.SetFont(FormFont, 14, 0);
}

// The dataset guard is taken before the totals pass moves the cursor and is held until printing
// ends.
void PrintPnd1kCover(ReportRun &run, int year, int layout)
{
    const QString yearText = QString::number(year);
    db::Dataset &persons = run.data.SalTbl;
    const DatasetWalk walk(persons);
    // The drawn layout needs only the logo and ignores reportOption2. For the picture layout 0
    // picks the ordinary page and any other value the special one, the same split that is passed
    // on to printOnPicture.
    const QString pictureName = layout == Pnd1kDrawn   ? QStringLiteral("rd_logo.jpg")
                                : run.reportOption2 == 0 ? QStringLiteral("rd1_1.jpg")
                                                         : QStringLiteral("rd1_s1.jpg");
    const QImage picture = FormPicture(run.data.AppDir(), pictureName);
    const Pnd1kCoverTotals totals = Pnd1kCoverTotalsOf(persons);
    if (layout == Pnd1kDrawn)
        DrawnCover(run.printer, run.data.Config(), picture, yearText, totals).draw();
    else
        printOnPicture(run.printer, picture, run.reportOption2 == 0 ? 0 : 1, yearText, totals);
}
