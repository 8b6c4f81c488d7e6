/*
 * Prints the contribution form: a summary page, then sheets that list the persons. The rows are
 * gathered and summed before anything is drawn, because the first page already states the totals
 * and the number of sheets. Font measurements decide how many rows a sheet holds, and that gives
 * the sheet count. Drawing works in inches on one shared printer object, where each step leaves
 * its X, Y, font and columns to the next, so many helpers put Y back when done. The carried totals
 * grow from row to row, so sheets must be drawn once and in order.
 */
#include "taxdocs/SocialSecurityForm.h"

#include "foundation/DatUnt.h"
#include "foundation/Globals.h"
#include "foundation/MoneyText.h"
#include "foundation/ThaiDate.h"
#include "foundation/db/Dataset.h"
#include "printengine/PrintControl.h"
#include "registers/FittedText.h"
#include "registers/ReportRun.h"
#include "taxdocs/ReportGuards.h"
#include "taxdocs/SocialSecurityFile.h"
#include "taxdocs/TaxFormHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Every text of the form is in the report font at this size unless it says otherwise.
constexpr int FormSize = 14;
// A line with boxes of an account or a citizen ID: the boxes are 0.2 in tall
// and must not touch the boxes of the next line.
constexpr float BoxLineHeight = 0.27f;

// Where the lines of a part-2 sheet go, from the report font's line height.
// The persons' rows share the space left between the heading and the foot
// so that a sheet holds its twenty persons; a row is never lower than a line
// of text nor higher than a line of boxes.
struct SheetGeometry
{
    float line;    // one line of text
    float account; // the line of the account's boxes
    float branch;  // the line of the branch's boxes
    float heading; // top of the column heading
    float body;    // top of the first person's row
    float limit;   // the foot: the table ends here
    float row;     // one person's row

    // Sets the form's font before measuring, as the line height depends on it. The printer keeps
    // that font afterwards.
    explicit SheetGeometry(TPrintControl &p)
    {
        p.SetFont(CfgPrintFont, FormSize, 0);
        line = p.LineHeight();
        // The two lines above the account hold the sheet's title and the wage month.
        account = p.TopMargin() + 2 * line;
        branch = account + std::max(line, BoxLineHeight);
        heading = branch + std::max(line, BoxLineHeight);
        // Three lines of column heading and a small gap.
        body = heading + 3 * line + 0.05f;
        // The total row and the notes are printed below this limit, in the space kept free here.
        limit = p.BottomLimit() - p.TopMargin() - 2 * line;
        // With lines of 0.25 in and 5.2 in to share, twenty rows get 0.26 in each. With 4.0 in the
        // share of 0.2 is raised to 0.25, and fewer rows fit. The upper bound is a maximum that
        // includes line, so the bounds can never cross, which std::clamp requires.
        row = std::clamp((limit - body) / SocialSecurityPersonsPerSheet, line, std::max(line, BoxLineHeight));
    }

    // Whole rows between the top of the body and the foot: 4.0 in at 0.25 in a row gives 16. The
    // result is at least 1, so the sheet count has a usable divisor even on very low paper.
    int rowsThatFit() const
    {
        // A row that ends within a hair of the foot still fits.
        return std::max(1, static_cast<int>(std::floor((limit - body) / row + 0.001f)));
    }
};

QString yearText(int year)
{
    return QString::number(year);
}

// Draws one form for one run. It keeps references to the answers, the rows and the progress
// window, which must outlive it, and its carried totals are not reset, so each printing needs a
// new object.
class SocialSecurityDrawing
{
public:
    SocialSecurityDrawing(ReportRun &run, const SocialSecurityFormAnswers &answers, const SocialSecurityFormRows &rows,
                          int perSheet, ReportProgress &progress)
        : p(run.printer), run(run), answers(answers), rows(rows), perSheet(perSheet),
          sheets(SocialSecuritySheetCount(rows.count(), perSheet)), progress(progress), lm(p.LeftMargin())
    {
    }

    void draw()
    {
        partOne();
        // Without persons the summary page is printed alone.
        if (sheets == 0)
            return;
        p.NewPage();
        // The window has already counted the table's rows while they were gathered; from here it
        // counts the rows printed.
        progress.restart(rows.count());
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            // The page for the first sheet was started above. Breaking before a sheet and not
            // after it leaves no empty page at the end.
            if (sheet > 1)
                p.NewPage();
            partTwoSheet(sheet);
        }
    }

private:
    void font(int size = FormSize, int style = 0) { p.SetFont(CfgPrintFont, size, style); }

    // An empty underlined fill-in of width inches at the current X.
    void blank(float width, float y) { p.TextInWidth(QString(), p.GetX(), y, width, 0, true); }
    void write(const QString &text, float x, float y) { p.WriteAt(text, x, y); }
    // Goes on from where the last text ended, so the order of these calls sets the line's layout.
    void writeOn(const QString &text, float y) { p.WriteAt(text, p.GetX(), y); }

    // The form's name at the right of the first line, before the page number.
    void formName(const QString &name)
    {
        // Measured in the current font and placed on the current line, so both must be set before
        // the call.
        p.WriteAt(name, p.RightLimit() - p.PageNumberReserve(p.GetY()) - p.PixelToInchX(p.TextWidthThai(name)),
                  p.GetY());
    }

    // ---------------------------------------------------------------- part 1

    void partOne()
    {
        emblem();
        // The emblem's caption leaves a font of size 10 behind.
        font();
        // Kept so that the form's name and the title stand on the same line.
        const float top = p.GetY();
        formName(QStringLiteral("แบบ สปส.1-10 (ส่วนที่ 1)"));
        font(18, fsBold);
        p.SetY(top);
        p.WriteCenter(QStringLiteral("แบบแสดงรายการส่งเงินสมทบ"));
        font();
        employer();
        body();
    }

    void emblem()
    {
        const QImage logo = FormPicture(run.data.AppDir(), QStringLiteral("logo.jpg"));
        // Without the picture its caption is left out too, and Y stays where it was.
        if (logo.isNull())
            return;
        p.DrawImage(logo, 0.5f, 0.25f, 0.75f, 0.75f);
        font(10);
        write(QStringLiteral("สำนักงานประกันสังคม"), 0.45f, 0.95f);
        // The caption moved Y down; the title belongs at the top margin.
        p.SetY(p.TopMargin());
    }

    // Account or branch in boxes; the line stays where it was.
    void boxes(const QString &number, float x, float y)
    {
        DrawAccountInBoxes(p, number, false, x, y);
        p.SetY(y);
    }

    void employer()
    {
        // A fixed start below the emblem, whose picture ends at 1.0 in. From here each line's Y is
        // read once after NewLine and used for all its parts.
        float y = 1.2f;
        p.SetY(y);
        p.WriteLeft(QStringLiteral("ชื่อสถานประกอบการ"));
        p.TextInWidth(QStringLiteral("  ") + CfgCompany, p.GetX(), y, 3.0f, 0, true);
        p.NewLine();
        y = p.GetY();
        p.WriteLeft(QStringLiteral("ชื่อสาขา (ถ้ามี)"));
        blank(3.35f, y);
        write(QStringLiteral("เลขที่บัญชี "), 6.5f, y);
        boxes(answers.account, 7.5f, y);
        p.NewLine();
        y = p.GetY();
        p.WriteLeft(QStringLiteral("ที่ตั้งสำนักงานใหญ่/สาขา"));
        blank(2.8f, y);
        p.NewLine();
        y = p.GetY();
        p.TextInWidth(QStringLiteral("  ") + CfgAddress, lm, y, 4.1f, 0, true);
        write(QStringLiteral("ลำดับที่สาขา"), 6.5f, y);
        boxes(answers.branch, 7.5f, y);
        p.NewLine();
        y = p.GetY();
        p.WriteLeft(QStringLiteral("รหัสไปรษณีย์"));
        blank(0.7f, y);
        write(QStringLiteral("โทรศัพท์"), p.GetX() + 0.1f, y);
        blank(0.85f, y);
        write(QStringLiteral("โทรสาร"), p.GetX() + 0.1f, y);
        blank(0.8f, y);
        write(QStringLiteral("อัตราสะสมร้อยละ"), 6.5f, y);
        // The rate comes from the program's settings, not from the answers; 5 is printed as 5.00.
        p.TextInWidth(FormatFloat(QStringLiteral("##0.00"), CfgGOVEN), p.GetX(), y, 1.0f, 2, true);
        p.NewLine();
        p.SetY(p.GetY() + 0.1f);
    }

    // The right block is the last column of every row of the body.
    int right() const { return p.ColumnCount(); }

    // A label of the right block and a fill-in to x2, 0.1 in below the row's line.
    void rightFillIn(float top, const QString &label, float x2)
    {
        // The fill-in takes what the label leaves: after a label ending at 8.0 in, an end at 11.1
        // makes it 3.1 in wide. Thus the fill-ins of different labels end at one edge.
        write(label, p.ColumnLeft(right()) + 0.1f, top + 0.1f);
        blank(x2 - p.GetX(), top + 0.1f);
        // Back to the row's line, or endRow would measure the row 0.1 in too low.
        p.SetY(top);
    }

    void rightHeading(float top, const QString &text)
    {
        font(FormSize, fsBold);
        p.WriteColumnCenter(right(), text);
        font();
        p.SetY(top);
    }

    // "(" under the end of the signer's label and ")" closing a line that ends at 11.0 in.
    void rightSignerName(float top, float labelEnd)
    {
        // The text in width is the closing bracket alone; its underline is the space for the name.
        write(QStringLiteral("("), labelEnd, top + 0.1f);
        p.TextInWidth(QStringLiteral(")"), p.GetX(), top + 0.1f, 11.0f - p.GetX(), 1, true);
        p.SetY(top);
    }

    // Ends a row of the body: the rules of both blocks down to the next line.
    // Below a signer's line, whose words stand 0.1 in low, the right block
    // closes that much lower.
    void endRow(float top, int leftLast, bool closeLeft, bool closeRight, bool innerRules = true,
                bool lowered = false)
    {
        // The row's content must be written by now, as this step fixes the bottom of its rules.
        p.NewLine();
        const float next = p.GetY();
        // Rows whose words run across the narrow columns pass innerRules as false; only the
        // block's two outer edges are drawn, so no rule cuts the text.
        if (innerRules) {
            p.DrawColumnLines(1, leftLast, top, closeLeft);
        } else {
            const float bottom = p.GetY();
            p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnLeft(1), bottom);
            p.DrawLine(1, p.ColumnRight(leftLast), top, p.ColumnRight(leftLast), bottom);
            if (closeLeft)
                p.DrawLine(1, p.ColumnLeft(1), bottom, p.ColumnRight(leftLast), bottom);
        }
        // DrawColumnLines draws down to the current Y, so lowering Y lengthens the right block
        // alone. The SetY at the end brings the next row back to its normal place.
        if (lowered)
            p.SetY(next + 0.1f);
        p.DrawColumnLines(right(), right(), top, closeRight);
        p.SetY(next);
    }

    void item(const QString &number, const QString &label, Currency amount)
    {
        p.WriteColumnCenter(1, number);
        p.WriteColumnLeft(2, label);
        // The amount takes two columns, baht in column 3 and satang in column 4.
        PrintBahtSatang(p, 3, amount);
    }

    void body()
    {
        const Currency c = rows.contribution;
        const float x111 = 11.1f;

        // Every column set of this page adds up to 10.7 in, with 4.7 on the left, a gap of 1.3 and
        // 4.7 on the right. Widths changed in one set must keep these sums, or the frames of the
        // blocks break between rows.
        p.SetColumns({4.7f, 1.3f, 4.7f});
        float top = p.GetY();
        // The top edges are drawn by hand because endRow draws sides and bottoms only.
        p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnRight(1), top);
        p.DrawLine(1, p.ColumnLeft(3), top, p.ColumnRight(3), top);
        p.WriteColumnCenter(1, QStringLiteral("การนำส่งเงินสมทบสำหรับค่าจ้าง เดือน ") + ThaiMonthName(answers.month, false)
                                   + QStringLiteral(" พ.ศ. ") + yearText(answers.year));
        rightHeading(top, QStringLiteral("สำหรับเจ้าหน้าที่ประกันสังคม"));
        endRow(top, 1, true, true);

        p.SetColumns({3.5f, 1.2f, 1.3f, 4.7f});
        top = p.GetY();
        p.WriteColumnCenter(2, QStringLiteral("จำนวนเงิน"));
        rightFillIn(top, QStringLiteral("ชำระวันที่"), x111);
        p.NewLine();
        // The list heading spans this row and the next, so its cell gets a left edge here but no
        // bottom rule.
        p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnLeft(1), p.GetY());
        p.DrawColumnLines(2, 2, top, true);
        p.DrawColumnLines(right(), right(), top, false);

        p.SetColumns({3.5f, 0.9f, 0.3f, 1.3f, 4.7f});
        top = p.GetY();
        // Half a line up centres the word over the two heading rows.
        p.SetY(top - p.LineHeight() / 2);
        p.WriteColumnCenter(1, QStringLiteral("รายการ"));
        p.SetY(top);
        p.WriteColumnCenter(2, QStringLiteral("บาท"));
        p.WriteColumnCenter(3, QStringLiteral("ส.ต."));
        write(QStringLiteral("เงินเพิ่ม (ถ้ามี)"), p.ColumnLeft(right()) + 0.1f, top + 0.1f);
        blank(9.0f - p.GetX(), top + 0.1f);
        writeOn(QStringLiteral("บาท"), top + 0.1f);
        blank(10.1f - p.GetX(), top + 0.1f);
        writeOn(QStringLiteral("สตางค์"), top + 0.1f);
        p.SetY(top);
        p.NewLine();
        p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnLeft(1), p.GetY());
        p.DrawColumnLines(2, 3, top, false);
        // Closes the heading, which the rules above left open at the bottom.
        p.DrawLine(1, p.ColumnLeft(1), p.GetY(), p.ColumnRight(3), p.GetY());
        p.DrawColumnLines(right(), right(), top, false);

        // The first column is split for the item numbers: 0.3 and 3.2 make the 3.5 of the heading.
        // The right block is now column 6, which right() follows by itself.
        p.SetColumns({0.3f, 3.2f, 0.9f, 0.3f, 1.3f, 4.7f});
        top = p.GetY();
        item(QStringLiteral("1."), QStringLiteral("เงินค่าจ้างทั้งสิ้น"), rows.wage);
        rightFillIn(top, QStringLiteral("ใบเสร็จรับเงินเลขที่"), x111);
        endRow(top, 4, false, false);

        top = p.GetY();
        item(QStringLiteral("2."), QStringLiteral("เงินสมทบผู้ประกันตน"), c);
        endRow(top, 4, false, false);

        top = p.GetY();
        item(QStringLiteral("3."), QStringLiteral("เงินสมทบนายจ้าง"), c);
        rightFillIn(top, QStringLiteral("ลงชื่อ"), x111);
        // Where the signer's label ends. The next row, and the employer's signature row further
        // down, put their opening bracket there so that it stands under the line for signing.
        const float officerSigned = p.ColumnLeft(right()) + 0.1f
                                    + p.PixelToInchX(p.TextWidthThai(QStringLiteral("ลงชื่อ")));
        endRow(top, 4, false, false);

        top = p.GetY();
        item(QStringLiteral("4."), QStringLiteral("รวมเงินสมทบที่นำส่งทั้งสิ้น"), c * 2);
        rightSignerName(top, officerSigned);
        endRow(top, 4, false, false);

        top = p.GetY();
        WriteColumnFitted(p, 2, 1, QStringLiteral("(") + BahtText(c * 2) + QStringLiteral(")"));
        endRow(top, 4, true, true);

        top = p.GetY();
        p.WriteColumnCenter(1, QStringLiteral("5."));
        p.WriteColumnLeft(2, QStringLiteral("จำนวนผู้ประกันตนที่ส่งเงินสมทบ"));
        // The count goes through Currency to be formatted with separators: 1234 becomes 1,234.
        WriteColumnFitted(p, 3, 2, FormatFloat(QStringLiteral("###,###,##0"), Currency::baht(rows.count())));
        p.WriteColumnCenter(4, QStringLiteral("คน"));
        rightHeading(top, QStringLiteral("สำหรับเจ้าหน้าที่ธนาคาร"));
        // Closes the left block under the five items; the rows below it are free text without
        // inner rules.
        endRow(top, 4, true, false);

        top = p.GetY();
        p.WriteColumnLeft(1, QStringLiteral("ข้าพเจ้าขอรับรองว่ารายการที่แจ้งไว้เป็นรายการที่ถูกต้องครบถ้วนและเป็นจริงทุกประการ"));
        rightFillIn(top, QStringLiteral("ชำระเงินวันที่"), x111);
        endRow(top, 4, false, false, false);

        top = p.GetY();
        p.WriteColumnLeft(1, QStringLiteral("พร้อมนี้ได้แนบ"));
        rightFillIn(top, QStringLiteral("ใบเสร็จรับเงินเลขที่"), x111);
        endRow(top, 4, false, false, false);

        top = p.GetY();
        // The one ticked box, since the part 2 sheets are printed along with this page.
        attachment(top, QStringLiteral("รายละเอียดการนำส่งเงินสมทบ"), true);
        write(QStringLiteral("จำนวน"), 3.5f, top + 0.1f);
        // The count the constructor worked out, so it agrees with the sheets drawn later; 0 when
        // there are no persons.
        p.TextInWidth(QString::number(sheets), p.GetX(), top + 0.1f, 0.5f, 2, true);
        writeOn(QStringLiteral("แผ่น  หรือ"), top + 0.1f);
        write(QStringLiteral("ประทับตราธนาคาร"), p.ColumnLeft(right()) + 0.1f, top + 0.1f);
        p.SetY(top);
        endRow(top, 4, false, false, false);

        top = p.GetY();
        attachment(top, QStringLiteral("แผ่นจานแม่เหล็ก"), false);
        write(QStringLiteral("จำนวน"), 3.5f, top + 0.1f);
        // Left empty to be filled in by hand, like the remaining attachments.
        blank(0.5f, top + 0.1f);
        writeOn(QStringLiteral("แผ่น"), top + 0.1f);
        p.SetY(top);
        endRow(top, 4, false, false, false);

        top = p.GetY();
        attachment(top, QStringLiteral("อินเทอร์เน็ต"), false);
        endRow(top, 4, false, false, false);

        top = p.GetY();
        attachment(top, QStringLiteral("อื่น ๆ"), false);
        rightFillIn(top, QStringLiteral("ลงชื่อ"), x111);
        endRow(top, 4, false, false, false);

        top = p.GetY();
        write(QStringLiteral("(ประทับตรา)"), lm + p.CellInset(), top + 0.1f);
        write(QStringLiteral("ลงชื่อ"), 1.5f, top + 0.1f);
        // At 4.0 in, or less where the words would pass the frame.
        const QString employer = QStringLiteral("นายจ้าง/ผู้รับมอบอำนาจ");
        const float employerX = std::min(
            4.0f, p.ColumnRight(4) - p.CellInset() - p.PixelToInchX(p.TextWidthThai(employer)));
        // Fills the space between the label and the employer's words, stopping 0.05 in before
        // them.
        blank(employerX - 0.05f - p.GetX(), top + 0.1f);
        write(employer, employerX, top + 0.1f);
        rightSignerName(top, officerSigned);
        // The bracket line stands low, so the right block ends lower here; this is also its last
        // row.
        endRow(top, 4, false, true, false, true);

        top = p.GetY();
        write(QStringLiteral("ตำแหน่ง"), 1.3f, top + 0.1f);
        blank(4.5f - p.GetX(), top + 0.1f);
        p.SetY(top);
        // Not left to endRow: the right block is already closed, and this frame must end below the
        // lowered words.
        p.NewLine();
        // The last words stand 0.1 in low; the frame closes below them.
        const float bottom = p.GetY() + 0.1f;
        p.DrawLine(1, p.ColumnLeft(1), top, p.ColumnLeft(1), bottom);
        p.DrawLine(1, p.ColumnRight(4), top, p.ColumnRight(4), bottom);
        p.DrawLine(1, p.ColumnLeft(1), bottom, p.ColumnRight(4), bottom);

        p.SetY(bottom + 0.1f);
        const float y = p.GetY();
        write(QStringLiteral("ยื่นแบบวันที่"), 1.3f, y);
        filedOn(y);
    }

    // A check box of what comes with the form at the right edge of the first column.
    void attachment(float top, const QString &text, bool ticked)
    {
        // The box stands at the right edge of the number column, so its text runs over the columns
        // beside it.
        p.DrawCheckBox(text, ticked, p.ColumnRight(1), top + 0.1f);
        p.SetY(top);
    }

    // "day … month … year" of the officer's signature, from the current X.
    void filedOn(float y)
    {
        blank(0.5f, y);
        writeOn(QStringLiteral("เดือน"), y);
        blank(1.0f, y);
        writeOn(QStringLiteral("พ.ศ."), y);
        blank(0.5f, y);
    }

    // ---------------------------------------------------------------- part 2

    void partTwoSheet(int sheet)
    {
        // Measured anew for each sheet by the same calculation that gave perSheet, so the rows end
        // at the foot. A change to the geometry reaches both.
        const SheetGeometry g(p);
        font();
        const float top = p.TopMargin();
        p.SetY(top);
        formName(QStringLiteral("สปส.1-10 (ส่วนที่ 2)"));
        font(16, fsBold);
        p.SetY(top);
        p.WriteLeft(QStringLiteral("รายละเอียดการนำส่งเงินสมทบ"));
        font();

        // Second line of the sheet; g.account lies one line further down.
        float y = top + g.line;
        p.SetY(y);
        p.WriteLeft(QStringLiteral("สำหรับค่าจ้างเดือน"));
        p.TextInWidth(QStringLiteral(" ") + ThaiMonthName(answers.month, false), p.GetX(), y, 1.0f, 0, true);
        writeOn(QStringLiteral("พ.ศ."), y);
        p.TextInWidth(yearText(answers.year), p.GetX(), y, 0.5f, 2, true);
        write(QStringLiteral("แผ่นที่"), 8.5f, y);
        p.TextInWidth(QString::number(sheet), p.GetX(), y, 0.75f, 2, true);
        writeOn(QStringLiteral("ในจำนวน"), y);
        p.TextInWidth(QString::number(sheets), p.GetX(), y, 0.75f, 2, true);
        writeOn(QStringLiteral("แผ่น"), y);

        y = g.account;
        write(QStringLiteral("เลขที่บัญชี"), 8.5f, y);
        boxes(answers.account, p.GetX() + 0.2f, y);

        y = g.branch;
        write(QStringLiteral("ชื่อสถานประกอบการ"), 1.0f, y);
        p.TextInWidth(QStringLiteral(" ") + CfgCompany, p.GetX(), y, 4.0f, 0, true);
        write(QStringLiteral("ลำดับที่สาขา"), 8.5f, y);
        boxes(answers.branch, p.GetX() + 0.2f, y);

        columnHeading(g);
        // With 45 persons and 20 to a sheet, sheet 2 takes indexes 20 to 39 and sheet 3 takes 40
        // to 44.
        const int first = (sheet - 1) * perSheet;
        const int last = std::min(rows.count(), first + perSheet);
        // The heading's two amount columns of 2.0 in are split into 1.7 and 0.3 for baht and
        // satang. The sum stays 10.7, so the rules meet those of the heading.
        p.SetColumns({1.0f, 2.7f, 3.0f, 1.7f, 0.3f, 1.7f, 0.3f});
        p.SetY(g.body);
        for (int i = first; i < last; ++i) {
            progress.step();
            personRow(i, g);
        }
        // Every sheet's table reaches the same depth.
        if (p.GetY() < g.limit)
            p.SetY(g.limit);
        // The rules for all rows are drawn in one go from the body's top to the current Y, which
        // is why Y is moved to the foot first.
        p.DrawColumnLines(1, 7, g.body, true);

        const float totalTop = p.GetY();
        font(FormSize, fsBold);
        // Sheets before the last print the sum carried forward, the last one the grand total. The
        // sums cover all persons so far: with 20 to a sheet, sheet 2 shows the total of 40.
        p.WriteColumnRight(3, last < rows.count() ? QStringLiteral("ยอดยกไป") : QStringLiteral("รวมทั้งสิ้น"));
        PrintBahtSatang(p, 4, carriedWage);
        PrintBahtSatang(p, 6, carriedContribution);
        p.NewLine();
        font();
        // Only the amounts are boxed; the words of the total stand outside the frame.
        p.DrawColumnLines(4, 7, totalTop, true);

        notes();
    }

    void columnHeading(const SheetGeometry &g)
    {
        p.SetColumns({1.0f, 2.7f, 3.0f, 2.0f, 2.0f});
        // The texts start half a row offset higher, while the rules keep to g.heading.
        const float top = g.heading - p.RowOffset() / 2;
        const float line = g.line;
        p.DrawLine(1, p.ColumnLeft(1), g.heading, p.ColumnRight(5), g.heading);
        font(FormSize, fsBold);
        // The heading is three lines high: a single line of text goes on the middle one, two lines
        // start half a line down, and column 5 uses all three. Hence Y is set before each group
        // and not moved by NewLine.
        p.SetY(top + line);
        p.WriteColumnCenter(1, QStringLiteral("ลำดับที่"));
        p.WriteColumnCenter(3, QStringLiteral("คำนำหน้านาม-ชื่อ-ชื่อสกุล"));
        p.WriteColumnCenter(4, QStringLiteral("ค่าจ้างที่จ่ายจริง"));
        p.SetY(top + line / 2);
        p.WriteColumnCenter(2, QStringLiteral("เลขประจำตัวประชาชน"));
        p.SetY(top);
        p.WriteColumnCenter(5, QStringLiteral("เงินสมทบผู้ประกันตน"));
        font();
        p.SetY(top + line * 3 / 2);
        p.WriteColumnCenter(2, QStringLiteral("(สำหรับคนต่างด้าวให้กรอกเลขที่บัตรประกันสังคม)"));
        p.SetY(top + line);
        p.WriteColumnCenter(5, QStringLiteral("(ค่าจ้างที่ใช้ในการคำนวณ ไม่ต่ำกว่า"));
        p.SetY(top + 2 * line);
        // The ceiling is the office's setting, so the form follows the law when it changes.
        p.WriteColumnCenter(5, QStringLiteral("1,650 บาทและไม่เกิน ")
                                   + FormatFloat(QStringLiteral("###,###,##0"), CfgGovenRate) + QStringLiteral(" บาท)"));
        // Y has to be at the body's top before the rules are drawn, as they reach down to it.
        p.SetY(g.body);
        p.DrawColumnLines(1, 5, g.heading, true);
    }

    void personRow(int index, const SheetGeometry &g)
    {
        const SocialSecurityFormPerson &person = rows.persons[static_cast<std::size_t>(index)];
        const float y = p.GetY();
        // Numbers run on across the sheets, since index counts from the first person of all.
        p.WriteColumnCenter(1, QString::number(index + 1) + QLatin1Char('.'));
        DrawIdInBoxes(p, person.pid.trimmed(), false, p.ColumnLeft(2) + 0.1f, y);
        // The boxes may move Y, and the rest of the row belongs on the same line.
        p.SetY(y);
        WriteColumnFitted(p, 3, 0, person.name);
        PrintBahtSatang(p, 4, person.wage);
        PrintBahtSatang(p, 6, person.contribution);
        // Added as each row is printed, so the total row below includes this sheet's persons.
        carriedWage += person.wage;
        carriedContribution += person.contribution;
        // Steps by the shared row height instead of NewLine; otherwise the rows would not match
        // the count worked out for the sheet.
        p.SetY(y + g.row);
    }

    void notes()
    {
        p.NewLine();
        const float y1 = p.GetY();
        p.WriteLeft(QStringLiteral("หมายเหตุ"));
        // Taken after the heading word, so that both notes begin at the same X.
        const float indent = p.GetX() + 0.2f;
        write(QStringLiteral("1) การจ่ายค่าจ้างต่ำกว่าค่าจ้างขั้นต่ำรายวันตามที่กฎหมายกำหนดมีความผิดตาม พรบ.คุ้มครองแรงงาน  "),
              indent, y1);
        write(QStringLiteral("ลงชื่อ"), 7.0f, y1);
        blank(2.0f, y1);
        writeOn(QStringLiteral("นายจ้าง/ผู้รับมอบอำนาจ"), y1);
        // Back to the first note's line, so that NewLine goes down from there.
        p.SetY(y1);
        p.NewLine();
        const float y2 = p.GetY();
        write(QStringLiteral("2) การกรอกข้อความเป็นเท็จมีความผิดตามประมวลกฎหมายอาญา"), indent, y2);
        write(QStringLiteral("ยื่นแบบวันที่"), 7.0f, y2);
        filedOn(y2);
    }

    // Declared before lm, which is initialized from p; members are initialized in the order of
    // declaration.
    TPrintControl &p;
    ReportRun &run;
    const SocialSecurityFormAnswers &answers;
    const SocialSecurityFormRows &rows;
    const int perSheet;
    const int sheets;
    ReportProgress &progress;
    const float lm;
    // Both sums start at zero and pass from sheet to sheet.
    Currency carriedWage;
    Currency carriedContribution;
};

} // namespace

SocialSecurityFormRows SocialSecurityFormPersons(TDatFrm &data, ReportProgress &progress)
{
    SocialSecurityFormRows rows;
    db::Dataset &persons = data.SalTbl;
    // A closed table gives no rows, and the form is then printed with zero amounts.
    if (!persons.isOpen())
        return rows;
    const DatasetWalk walk(persons);
    for (persons.first(); !persons.eof(); persons.next()) {
        // Stepped for every row, taken or not, because the window was opened with the count of the
        // whole table.
        progress.step();
        // The persons insured with the Social Security Office, as the
        // contribution file of the same month takes them: civil servants pay
        // into their own fund, not here, and must not be counted.
        if (!IsSocialSecurityPerson(data, SocialSecurityChoice{}))
            continue;
        // The wage comes from the same function as in the contribution file, so both state the
        // same amounts. The ID is kept as stored and trimmed when drawn.
        SocialSecurityFormPerson person{persons.field(QStringLiteral("PID")).asString(),
                                        persons.field(QStringLiteral("FullName")).asString(),
                                        SocialSecurityWage(data),
                                        persons.field(QStringLiteral("P_KBK")).asCurrency()};
        // Summed before the push, which moves the person into the list.
        rows.wage += person.wage;
        rows.contribution += person.contribution;
        rows.persons.push_back(std::move(person));
    }
    return rows;
}

int SocialSecurityRowsPerSheet(TPrintControl &printer)
{
    // Row height is capped, so tall paper could hold more rows; the sheet still stops at its fixed
    // number of persons.
    return std::min(SocialSecurityPersonsPerSheet, SheetGeometry(printer).rowsThatFit());
}

int SocialSecuritySheetCount(int count, int rowsPerSheet)
{
    if (count <= 0 || rowsPerSheet <= 0)
        return 0;
    // Rounds up: 45 persons at 20 to a sheet give 64 / 20 = 3, and 40 give 59 / 20 = 2.
    return (count + rowsPerSheet - 1) / rowsPerSheet;
}

void PrintSocialSecurityForm(ReportRun &run, const SocialSecurityFormAnswers &answers)
{
    db::Dataset &persons = run.data.SalTbl;
    // The record count is asked for only when the table is open.
    ReportProgress progress(QStringLiteral("คำนวณเงินประกันสังคม"), persons.isOpen() ? persons.recordCount() : 0);
    const SocialSecurityFormRows rows = SocialSecurityFormPersons(run.data, progress);
    // Needs the run's own printer, since the count depends on its font and margins. Measuring
    // changes the font, which is set again below.
    const int perSheet = SocialSecurityRowsPerSheet(run.printer);
    run.printer.SetFont(CfgPrintFont, FormSize, 0);
    SocialSecurityDrawing(run, answers, rows, perSheet, progress).draw();
}
