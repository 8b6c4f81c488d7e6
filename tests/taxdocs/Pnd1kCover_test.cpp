// The PND 1k cover: totals of the whole scope, the year the officer types,
// the values on the page picture, and the drawn special form.

#include "taxdocs/Pnd1kCover.h"

#include "TaxdocsTestSupport.h"
#include "printengine/PageTextCheck.h"

namespace {

using namespace taxtest;

const char *const YearQuestion = "text: สำหรับปีภาษี";
const char *const LayoutQuestion = "select: เลือกแบบที่ใช้พิมพ์";

class Pnd1kCover : public TaxdocsTest
{
protected:
    void SetUp() override
    {
        TaxdocsTest::SetUp();
        // The cover's year prompt reads a year.
        prompts.typed = u("2567");
    }

    // The text boxes of a table row at y inches (PrintColumnArray's cells start 0.075 in lower).
    static QStringList rowAt(const TMetaFile &page, double y)
    {
        QStringList cells;
        for (const TDrawOp &op : page.Ops())
            if (op.kind == TDrawOp::TextRect && op.p1.y() == px(y + 0.075))
                cells << op.text;
        return cells;
    }
};

TEST_F(Pnd1kCover, CountsEveryPersonAndTheSheetsOfEight)
{
    payees(17);
    module->SalTbl.close();
    module->SalTbl.open();
    const Pnd1kCoverTotals totals = Pnd1kCoverTotalsOf(module->SalTbl);
    EXPECT_EQ(totals.count, 17);
    EXPECT_EQ(totals.sheets(), 3);
    EXPECT_EQ(totals.income, Currency::baht(1700000));
    EXPECT_EQ(totals.tax, Currency::baht(17000));
    for (const auto &[count, sheets] : {std::pair{0, 0}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}})
        EXPECT_EQ((Pnd1kCoverTotals{count, {}, {}}.sheets()), sheets) << count;
}

TEST_F(Pnd1kCover, TheTypedYearIsWhatBothLayoutsPrint)
{
    payees(2);
    today = EncodeDateBE(2568, 5, 15);
    // Cancelled: the run ends, no cover is printed for a year nobody gave.
    prompts.textCancelled = true;
    const std::size_t shownBefore = shown.size();
    printPnd1k(0, 0, 0);
    EXPECT_EQ(prompts.asked,
              (std::vector<QString>{u("confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?"), u("select: เลือกแบบพิมพ์"),
                                    u("select: พิมพ์ ภงด.1ก./ภงด.1ก.พิเศษ"), u("select: เลือกแบบพิมพ์"),
                                    u(YearQuestion)}));
    EXPECT_EQ(shown.size(), shownBefore);

    // The year read is what both layouts print, in Arabic digits.
    prompts.textCancelled = false;
    for (const char *typed : {"2566", "๒๕๖๖", " 2566\u200B"}) {
        prompts.typed = u(typed);
        for (int layout : {0, 1}) {
            printPnd1k(0, 1, layout);
            ASSERT_EQ(pages().size(), 1u);
            EXPECT_EQ(textsOn(pages()[0], u("2566")), 1) << typed << layout;
            EXPECT_EQ(textsOn(pages()[0], u("2567")), 0) << typed << layout;
        }
    }

    // A text that is no year is refused naming the prompt; nothing is printed.
    prompts.typed = u("2025");
    prompts.asked.clear();
    const std::size_t before2025 = shown.size();
    printPnd1k(0, 1, 0);
    // Told, asked again; the officer with nothing else to type cancels.
    ASSERT_GE(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[prompts.asked.size() - 2],
              u("error: ข้อมูลในช่อง \"ใส่ปีภาษีที่ต้องการ\" ปี \"2025\" ต้องไม่น้อยกว่า 2400 (เช่น 2568) "
                "กรุณาพิมพ์ปี พ.ศ. อีกครั้ง"));
    EXPECT_EQ(prompts.asked.back(), u("text: สำหรับปีภาษี"));
    EXPECT_EQ(shown.size(), before2025);

    // A cancelled layout shows no page.
    prompts.typed = u("2567");
    const std::size_t before = shown.size();
    prompts.selects = {1, 0, 0, std::nullopt};
    print(6);
    EXPECT_EQ(prompts.asked.back(), u(LayoutQuestion));
    EXPECT_EQ(shown.size(), before);
}

TEST_F(Pnd1kCover, ValuesFallOnTheRowsOfEachPagePicture)
{
    payees(3);
    const QStringList row{u("3"), u("300,000.00"), u("3,000.00")};

    printPnd1k(0, 0, 0);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile ordinary = pages()[0];
    EXPECT_EQ(rowAt(ordinary, 5.61), row);
    EXPECT_EQ(rowAt(ordinary, 7.59), row);
    EXPECT_EQ(rowAt(ordinary, 8.09), QStringList{u("3,000.00")}) << "the tax alone";
    const auto images = printtest::opsOf(ordinary, TDrawOp::Image);
    ASSERT_EQ(images.size(), 1u);
    // The whole sheet, to the pixel.
    EXPECT_NEAR(images[0]->p1.x(), px(0), 1);
    EXPECT_NEAR(images[0]->p1.y(), px(0), 1);
    EXPECT_NEAR(images[0]->p2.x(), px(8.27), 1);
    EXPECT_NEAR(images[0]->p2.y(), px(11.69), 1);
    // The payer's number one digit at a time, from 2.27 in.
    const std::vector<std::size_t> first = indexesOf(ordinary, u("0"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(ordinary.Ops()[first[0]].p1.x(), px(2.27));

    printPnd1k(0, 1, 0);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile special = pages()[0];
    EXPECT_EQ(rowAt(special, 6.0), row);
    EXPECT_EQ(rowAt(special, 7.19), row);
    EXPECT_TRUE(rowAt(special, 8.09).isEmpty());

    // Without the picture the same values at the same places on a blank page.
    QFile::remove(QDir(module->AppDir()).filePath(u("rd1_1.jpg")));
    printPnd1k(0, 0, 0);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_TRUE(printtest::opsOf(pages()[0], TDrawOp::Image).empty());
    const QString withPicture = describe(ordinary);
    EXPECT_EQ(describe(pages()[0]), withPicture.mid(withPicture.indexOf(QLatin1Char('\n')) + 1));
}

// The label of a summary line by its beginning: the dotted leaders end where
// their column does.
std::vector<std::size_t> labelOf(const TMetaFile &page, const QString &start)
{
    for (std::size_t i = 0; i < page.Ops().size(); ++i)
        if (page.Ops()[i].kind == TDrawOp::Text && page.Ops()[i].text.startsWith(start))
            return {i};
    return {};
}

// Square boxes drawn on the line of the summary table whose label is text.
int boxesOnLine(const TMetaFile &page, const QString &text)
{
    const std::vector<std::size_t> at = labelOf(page, text);
    if (at.empty())
        return -1;
    int n = 0;
    for (std::size_t i = at[0] + 1; i < page.Ops().size(); ++i) {
        const TDrawOp &op = page.Ops()[i];
        if (op.kind == TDrawOp::Text && op.p1.x() < px(2.0))
            break; // the next line's label
        n += op.kind == TDrawOp::Rectangle;
    }
    return n;
}

// The texts drawn between a line's label and the next label.
QStringList valuesOnLine(const TMetaFile &page, const QString &text)
{
    QStringList values;
    const std::vector<std::size_t> at = labelOf(page, text);
    for (std::size_t i = at.empty() ? page.Ops().size() : at[0] + 1; i < page.Ops().size(); ++i) {
        const TDrawOp &op = page.Ops()[i];
        if (op.kind == TDrawOp::Text && op.p1.x() < px(2.0))
            break;
        if (op.kind == TDrawOp::Text)
            values << op.text;
    }
    return values;
}

const char *const Line1 = "1. เงินได้ตามมาตรา 40(1) เงินเดือน ค่าจ้าง ฯลฯ กรณีทั่วไป";
const char *const Line2 = "2. เงินได้ตามมาตรา 40(1)(2) กรณีนายจ้างจ่ายให้ครั้งเดียว";
const char *const Line3 = "    เพราะเหตุออกจากงาน  .  .";
const char *const Line4 = "3. เงินได้ตามมาตรา 40(2) กรณีผู้รับเงินเป็นผู้อยู่ในประเทศไทย";
const char *const Line5 = "4. เงินได้ตามมาตรา 40(2) กรณีผู้รับเงินได้มิได้เป็นผู้อยู่ในประเทศไทย";
const char *const Line6 = "5. รวม  .  .";

TEST_F(Pnd1kCover, DrawnFormBoxesEveryAmountLineButTheSecond)
{
    payees(17);
    printPnd1k(0, 0, 1);
    ASSERT_EQ(pages().size(), 1u);
    const TMetaFile &page = pages()[0];
    EXPECT_EQ(boxesOnLine(page, u(Line2)), 0);
    for (const char *line : {Line1, Line3, Line4, Line5, Line6})
        EXPECT_EQ(boxesOnLine(page, u(line)), 5) << line;
    for (const char *line : {Line3, Line4, Line5})
        EXPECT_TRUE(valuesOnLine(page, u(line)).isEmpty()) << line;
    const QStringList totals{u("17"), u("1,700,000"), u("00"), u("17,000"), u("00")};
    EXPECT_EQ(valuesOnLine(page, u(Line1)), totals);
    EXPECT_EQ(valuesOnLine(page, u(Line6)), totals);
    EXPECT_EQ(fillInAfter(page, u("ใบแนบ ภ.ง.ด.1ก พิเศษ ที่แนบมาพร้อมนี้ :")), u("จำนวน.....................แผ่น"));
    int sheets = 0;
    for (std::size_t i : indexesOf(page, u("3")))
        sheets += page.Ops()[i].p1.x() == px(7.0);
    EXPECT_EQ(sheets, 1) << "three attachment sheets";
    EXPECT_TRUE(ticked(page, u("ใบแนบ ภ.ง.ด.1ก พิเศษ ที่แนบมาพร้อมนี้ :")));
    EXPECT_TRUE(ticked(page, u("ยื่นปกติ")));
    EXPECT_FALSE(ticked(page, u("สื่อที่บันทึกในระบบคอมพิวเตอร์ ที่แนบมาพร้อมนี้ :")));
}

// The two filing notices are white on a grey band: every letter of them, and
// the filing month at their end above all, stays on the band.
TEST_F(Pnd1kCover, FilingNoticesStayOnTheirBand)
{
    payees(1);
    for (const int formKind : {0, 1}) {
        printPnd1k(0, formKind, 1);
        ASSERT_EQ(pages().size(), 1u);
        QStringList notices;
        for (const QString &problem : pagecheck::textProblems(pages()[0]))
            if (problem.contains(u("โปรดยื่นแบบ")))
                notices << problem;
        EXPECT_EQ(notices, QStringList()) << notices.join(u("\n")).toStdString();
        int whole = 0;
        for (const TDrawOp &op : pages()[0].Ops())
            whole += op.kind == TDrawOp::Text
                     && (op.text.endsWith(u("ภายในเดือนมกราคม")) || op.text.endsWith(u("ภายในเดือนกุมภาพันธ์")));
        EXPECT_EQ(whole, 2) << "both notices whole, month included";
    }
}

TEST_F(Pnd1kCover, NobodyInScopeLeavesTheCountBoxesEmpty)
{
    printPnd1k(0, 0, 1);
    ASSERT_EQ(pages().size(), 1u);
    for (const char *line : {Line1, Line6}) {
        EXPECT_EQ(boxesOnLine(pages()[0], u(line)), 5) << line;
        EXPECT_TRUE(valuesOnLine(pages()[0], u(line)).isEmpty()) << line;
    }
}

// A tax number as long as a setting keeps: on either page picture it stays in
// the room of the form's thirteen boxes, on the drawn form left of the rule
// after its boxes, set smaller and cut with "…" there; every text of the
// page stays inside its box and on the paper.
TEST_F(Pnd1kCover, ATaxNumberAsLongAsASettingKeepsStaysInItsBoxes)
{
    payees(2);
    expectALongTaxNumberInTheBoxesOfBothPictures(0);

    const QString stored = taxNumberAtTheLimit();
    CfgTax13Digit = stored;
    printPnd1k(0, 1, 1);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pagecheck::textProblems(pages()[0]), QStringList());
    const TDrawOp *op = opStarting(pages()[0], stored.left(8));
    ASSERT_NE(op, nullptr);
    // Thirteen small boxes from 2.6 in span 1.97 in; the rule of the form's
    // right half stands at 4.61.
    EXPECT_LE(pagecheck::extentOf(*op).right, px(2.6 + 1.97) + Dpi / 100);
    EXPECT_TRUE(op->text.endsWith(QChar(0x2026)));
}

TEST_F(Pnd1kCover, GoldenDrawnFormAndItsPdf)
{
    payees(17);
    setSignal("Name", u("นางสาวสมหญิง รักดี"));
    setSignal("Position Count", u("2"));
    setSignal("Position 1", u("ผู้อำนวยการโรงเรียน"));
    setSignal("Position 2", u("โรงเรียนบ้านหนองบัว"));
    prompts.typed = u("2567");
    expectGoldenPage(u("pnd1k-cover"), [this] { printPnd1k(0, 1, 1); });
    // The picture layout for a look.
    exportNextPreview(u("pnd1k-cover-picture"));
    printPnd1k(0, 0, 0);
}

} // namespace
