/*
 * Checks the arithmetic behind a printed register page, the signature block, the signer's settings
 * and the name lookups. Pages are drawn on a fake A4 printer, so a test reads back the recorded
 * drawing operations, turns their pixels into inches and compares them with positions worked out
 * by hand. The signature tests write the "Signal" section of the module's configuration first and
 * print afterwards, since the block takes its texts from there. The picture travels separately: it
 * is loaded into the shared SignatureImage before printing and freed around each signer test. The
 * last test needs no page and looks names up in the database.
 */
#include "registers/ReportHelpers.h"
#include "registers/SignatureBlock.h"
#include "registers/SignerSettings.h"

#include "foundation/Config.h"
#include "printengine/PrintControl.h"

#include "ReportTestSupport.h"

#include <QFile>

#include <stdexcept>

namespace {

using namespace reporttest;

// A page set up as the dispatcher does it, on A4.
std::unique_ptr<TPrintControl> pageOf(TPrinterOrientation orientation)
{
    // The font is set last because it decides LineHeight and TextWidth, from which the expected
    // positions below are worked out.
    auto p = std::make_unique<TPrintControl>(a4Printer());
    p->SetAutoPaging(false);
    p->SetOrientation(orientation);
    p->SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
    p->BeginDoc();
    p->SetFont(u("AngsanaUPC"), 16, 0, Qt::black);
    return p;
}

TEST(PageArithmetic, ColumnWidthSharesWhatTheFixedColumnsLeave)
{
    const auto landscape = pageOf(poLandscape);
    // Landscape A4 is 11.69 in wide; less two margins of 0.5 and 2.7 for the fixed columns, 7.99
    // in remain, and 7.99 / 14 = 0.5707.
    EXPECT_NEAR(ColumnWidth(*landscape, 14, 2.7f), (11.69 - 0.5 - 0.5 - 2.7) / 14, 0.002);
    EXPECT_NEAR(ColumnWidth(*landscape, 14, 2.7f), 0.5707, 0.002);
    const auto portrait = pageOf(poPortrait);
    EXPECT_NEAR(ColumnWidth(*portrait, 2, 0), (8.27 - 1.0) / 2, 0.002);
}

TEST(PageArithmetic, NoRoomOncePastThePageFootLessOneLine)
{
    for (TPrinterOrientation o : {poPortrait, poLandscape}) {
        const auto p = pageOf(o);
        // The limit moves with the paper and the font: 11.69 - 1.2 = 10.49 in less one line in
        // portrait, 8.27 - 1.2 = 7.07 in less one line in landscape. Y is tried 0.01 in to either
        // side, so the result exactly on the limit is left open.
        const float limit = p->PaperHeight() - 1.2f - p->LineHeight();
        p->SetY(limit - 0.01f);
        EXPECT_TRUE(HasRoomForLine(*p));
        p->SetY(limit + 0.01f);
        EXPECT_FALSE(HasRoomForLine(*p));
    }
}

// Prints signature blocks from 5 in down a portrait page. SignatureImage outlives a single test,
// so it is freed both before and after; otherwise a picture loaded by one test would show up among
// the drawings of the next.
class SignerTest : public DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        page = pageOf(poPortrait);
        page->SetY(5.0f);
        FreeSignaturePicture();
    }
    void TearDown() override
    {
        FreeSignaturePicture();
        page.reset();
        DispatcherTest::TearDown();
    }

    void set(const char *item, const QString &value) { module->Config().WriteString(u("Signal"), u(item), value); }

    // Every text of the block with its left edge and line in inches.
    struct Placed
    {
        QString text;
        float x;
        float y;
    };
    // Prints one block and returns the page's texts. y0 and lineHeight are noted before printing
    // because the block moves Y, and the tests measure from where it began. Recorded points count
    // from the printable edge, so MinLeft and MinTop are added to get inches from the paper's
    // edge. The operations of a page add up: a second block needs a new page, or the first one's
    // texts are found again.
    std::vector<Placed> block(float left, float right, bool payer = false)
    {
        y0 = page->GetY();
        lineHeight = page->LineHeight();
        PrintSignatureBlock(*page, module->Config(), {0, left, right}, payer);
        std::vector<Placed> placed;
        for (const TDrawOp &op : page->PageMetaFile(1)->Ops())
            if (op.kind == TDrawOp::Text)
                placed.push_back({op.text, page->PixelToInchX(op.p1.x() + page->MinLeft()),
                                  page->PixelToInchY(op.p1.y() + page->MinTop())});
        return placed;
    }
    // Matches the whole text and gives the first hit or null. The pointer reaches into placed, so
    // the caller has to keep the result of block() in a variable while using it.
    static const Placed *find(const std::vector<Placed> &placed, const QString &text)
    {
        for (const Placed &p : placed)
            if (p.text == text)
                return &p;
        return nullptr;
    }
    // Measures in the page's present font, so it has to be asked of the same page set-up the block
    // was printed with.
    float width(const QString &text) const { return page->PixelToInchX(page->TextWidth(text)); }

    std::unique_ptr<TPrintControl> page;
    float y0 = 0;
    float lineHeight = 0;
};

TEST_F(SignerTest, NameGetsOnlyTheParenthesesItLacks)
{
    struct Case
    {
        const char *name;
        bool open, close;
    };
    const Case cases[] = {
        {"นายสมชาย ใจดี", true, true},
        {"(นายสมชาย ใจดี)", false, false},
        {"(นายสมชาย ใจดี", false, true},
        {"นายสมชาย ใจดี)", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each name, or a parenthesis drawn for an earlier case would be found in
        // this one.
        page = pageOf(poPortrait);
        page->SetY(5.0f);
        set("Name", u(c.name));
        const auto placed = block(2.0f, 4.5f);
        const Placed *name = find(placed, u(c.name));
        ASSERT_NE(name, nullptr);
        // The name is centred between the edges: in the 2.5 in from 2.0 to 4.5, a text 1.5 in wide
        // would start at 2.5.
        EXPECT_NEAR(name->x, 2.0f + (2.5f - width(u(c.name))) / 2, 0.01);
        // The name's line is reckoned from one line above the start, plus half an inch, the height
        // of the signature picture.
        EXPECT_NEAR(name->y, y0 - lineHeight + 0.5f, 0.01);
        const Placed *open = find(placed, u("("));
        const Placed *close = find(placed, u(")"));
        EXPECT_EQ(open != nullptr, c.open);
        EXPECT_EQ(close != nullptr, c.close);
        if (open) {
            // An added "(" ends 0.01 in before the left edge and an added ")" starts on the right
            // edge, so neither shifts the centred name.
            EXPECT_NEAR(open->x + width(u("(")), 2.0f - 0.01f, 0.01);
        }
        if (close) {
            EXPECT_NEAR(close->x, 4.5f, 0.01);
        }
        const Placed *sign = find(placed, u("ลงชื่อ"));
        ASSERT_NE(sign, nullptr);
        EXPECT_NEAR(sign->x + width(u("ลงชื่อ")), 2.0f - 0.01f, 0.01);
        EXPECT_NEAR(sign->y, y0, 0.01);
    }
}

TEST_F(SignerTest, PositionLinesKeepTheirCount)
{
    set("Name", u("นายสมชาย ใจดี"));
    module->Config().WriteInteger(u("Signal"), u("Position Count"), 3);
    set("Position 1", u("ผู้อำนวยการโรงเรียน"));
    set("Position 2", QString());
    set("Position 3", u("บ้านหนองบัว"));
    set("Date", u("30 กันยายน 2568"));
    const auto placed = block(2.0f, 4.5f);
    // The label stands before the first position only; later positions are printed bare, and so
    // they are searched for without it.
    const Placed *first = find(placed, u("ตำแหน่ง  ผู้อำนวยการโรงเรียน"));
    const Placed *third = find(placed, u("บ้านหนองบัว"));
    const Placed *date = find(placed, u("วันที่   30 กันยายน 2568"));
    ASSERT_TRUE(first && third && date);
    // With three positions the lines below the name are numbered 1 to 3 and the date takes the
    // fourth, though only two positions have text.
    const float nameLine = y0 - lineHeight + 0.5f;
    EXPECT_NEAR(first->y, nameLine + lineHeight, 0.01);
    EXPECT_NEAR(third->y, nameLine + 3 * lineHeight, 0.01) << "the empty second line takes its place";
    EXPECT_NEAR(date->y, nameLine + 4 * lineHeight, 0.01);
    EXPECT_NEAR(page->GetY(), date->y, 0.01) << "Y ends on the date's line";
}

TEST_F(SignerTest, NoPositionAndNoDateLeaveTheLinesFree)
{
    // Count 0 with an empty single position, no name, no date.
    module->Config().WriteInteger(u("Signal"), u("Position Count"), 0);
    set("Position", QString());
    const auto placed = block(2.0f, 4.5f);
    for (const Placed &p : placed)
        EXPECT_FALSE(p.text.startsWith(u("ตำแหน่ง"))) << p.text.toStdString();
    EXPECT_EQ(find(placed, u("(")), nullptr);
    // The date label before the block, 0.5 in − LH below the first line.
    const Placed *date = find(placed, u("วันที่"));
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->x + width(u("วันที่")), 2.0f - 0.01f, 0.01);
    // This is the height a name would have: an empty position adds no line here, unlike an empty
    // one within a counted list.
    EXPECT_NEAR(date->y, y0 + 0.5f - lineHeight, 0.01);

    // The single position line when the count is 0.
    page = pageOf(poPortrait);
    page->SetY(5.0f);
    set("Position", u("เจ้าหน้าที่การเงิน"));
    const auto single = block(2.0f, 4.5f, true);
    EXPECT_NE(find(single, u("ตำแหน่ง  เจ้าหน้าที่การเงิน")), nullptr);
    const Placed *payer = find(single, u("ผู้จ่ายเงิน"));
    ASSERT_NE(payer, nullptr);
    // The payer's caption begins at the right edge, where the closing parenthesis goes on the
    // name's line.
    EXPECT_NEAR(payer->x, 4.5f, 0.01);
}

TEST_F(SignerTest, PictureIsOneAndAHalfByHalfAnInchFromOneLineUp)
{
    const QString file = folder.file(u("ลายเซ็น.png"));
    // At 150 by 50 pixels the picture has the same 3:1 shape as the 1.5 by 0.5 in it is printed
    // at.
    QImage picture(150, 50, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    set("Picture", file);
    // One loading serves the three pages below; printing leaves SignatureImage in place until it
    // is freed.
    LoadSignaturePicture(module->Config());
    ASSERT_TRUE(SignatureImage.has_value());

    struct Case
    {
        float left, right, pictureLeft;
    };
    // A column of 1.0 or 1.5 in leaves nothing to share out, so the picture starts at the left
    // edge, even if it runs past the right one. In 3.0 in it is centred: 2.0 + (3.0 - 1.5) / 2 =
    // 2.75.
    for (const Case &c : {Case{2.0f, 3.0f, 2.0f}, Case{2.0f, 3.5f, 2.0f}, Case{2.0f, 5.0f, 2.75f}}) {
        page = pageOf(poPortrait);
        page->SetY(5.0f);
        // Called for the drawing and for y0 and lineHeight, which the checks below use; the texts
        // it returns are not needed.
        block(c.left, c.right);
        std::vector<const TDrawOp *> images;
        for (const TDrawOp &op : page->PageMetaFile(1)->Ops())
            if (op.kind == TDrawOp::Image)
                images.push_back(&op);
        ASSERT_EQ(images.size(), 1u);
        const TDrawOp &op = *images[0];
        EXPECT_NEAR(page->PixelToInchX(op.p1.x() + page->MinLeft()), c.pictureLeft, 0.01);
        EXPECT_NEAR(page->PixelToInchY(op.p1.y() + page->MinTop()), y0 - lineHeight, 0.01);
        EXPECT_NEAR(page->PixelToInchX(op.p2.x() - op.p1.x()), 1.5, 0.01);
        EXPECT_NEAR(page->PixelToInchY(op.p2.y() - op.p1.y()), 0.5, 0.01);
    }
    FreeSignaturePicture();
    EXPECT_FALSE(SignatureImage.has_value());
}

TEST_F(SignerTest, MissingPictureIsNoneAndABrokenOneEndsTheRun)
{
    set("Picture", u("None"));
    LoadSignaturePicture(module->Config());
    EXPECT_FALSE(SignatureImage.has_value());
    set("Picture", folder.file(u("gone.jpg")));
    LoadSignaturePicture(module->Config());
    EXPECT_FALSE(SignatureImage.has_value());
    // The file exists and has a picture's extension, but its bytes cannot be decoded. That is an
    // error, while "None" or an absent file merely means printing without a picture.
    const QString broken = folder.file(u("broken.jpg"));
    ASSERT_TRUE(writeFile(broken, "not a picture"));
    set("Picture", broken);
    EXPECT_THROW(LoadSignaturePicture(module->Config()), std::runtime_error);
    EXPECT_FALSE(SignatureImage.has_value());
}

TEST_F(SignerTest, SettingsGoBackAsTheyCame)
{
    SignerSettings s;
    s.picture = folder.file(u("ลายเซ็น.jpg"));
    s.name = u("นางสาวมาลี ศรีสุข");
    // The empty middle entry has to survive the round trip, because it keeps a line of its own in
    // the printed block.
    s.positions = {u("ผู้อำนวยการ"), QString(), u("โรงเรียนบ้านโคก")};
    s.date = u("1 ตุลาคม 2568");
    WriteSignerSettings(module->Config(), s);
    const SignerSettings back = ReadSignerSettings(module->Config());
    EXPECT_EQ(back.picture, s.picture);
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.positions, s.positions);
    EXPECT_EQ(back.date, s.date);

    // A single position written long ago, then every position cleared.
    module->Config().WriteInteger(u("Signal"), u("Position Count"), 0);
    set("Position", u("หัวหน้าการเงิน"));
    // With a count of 0 the reader falls back on the single "Position" item.
    EXPECT_EQ(ReadSignerSettings(module->Config()).positions, QStringList{u("หัวหน้าการเงิน")});
    // Writing no positions must also put that single item out of use, or the fallback would bring
    // the old position back.
    s.positions.clear();
    WriteSignerSettings(module->Config(), s);
    EXPECT_TRUE(ReadSignerSettings(module->Config()).positions.isEmpty());

    EXPECT_EQ(MemoLines(QString()), QStringList());
    // An empty line in the middle is kept as an entry, but a line break at the very end does not
    // start another one.
    EXPECT_EQ(MemoLines(u("ก\n\nข")), (QStringList{u("ก"), QString(), u("ข")}));
    EXPECT_EQ(MemoLines(u("ก\n")), QStringList{u("ก")});
    // Only the last extension counts, in any mix of case: "a.png.txt" is refused, and so is "png",
    // which has no dot.
    for (const char *name : {"a.jpg", "a.JPG", "ลายเซ็น.Png", "b.bmp"})
        EXPECT_TRUE(IsSignaturePictureName(u(name))) << name;
    for (const char *name : {"a.jpeg", "a.gif", "png", "a.png.txt"})
        EXPECT_FALSE(IsSignaturePictureName(u(name))) << name;
}

TEST_F(DispatcherTest, NamesOfPositionsUnitsAndSubUnits)
{
    conn().execute(u("insert into TB_POSITION (PCODE, NAME) values ('002', 'ผู้อำนวยการโรงเรียน')"));
    conn().execute(u("insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สำนักงานเขต')"));
    conn().execute(u("insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนวัดป่าไม้')"));
    struct Case
    {
        const char *posit;
        const char *name;
    };
    // Text after the two dots is taken as the name; a bare code is looked up in TB_POSITION, and
    // one not found there is returned as it stands.
    for (const Case &c : {Case{"001..ครู", "ครู"}, Case{"002", "ผู้อำนวยการโรงเรียน"}, Case{"999", "999"},
                          Case{"", ""}}) {
        conn().execute(u("delete from TB_SALARY"));
        conn().execute(u("insert into TB_SALARY (ITEMNUM, POSIT) values (1, ?)"), {u(c.posit)});
        // The row was changed by direct SQL, so the table is read again and put on its first
        // record before PositionName looks at it.
        module->SalTbl.refresh();
        module->SalTbl.first();
        EXPECT_EQ(PositionName(*module), u(c.name)) << c.posit;
    }
    EXPECT_EQ(DistrictName(*module, u("01")), u("สำนักงานเขต"));
    EXPECT_EQ(DistrictName(*module, u("09")), QString());
    EXPECT_EQ(DistrictName(*module, QString()), QString());
    // A sub-unit is found by both codes together: "02" exists under unit "01" only, so the same
    // code under "02" gives an empty name.
    EXPECT_EQ(SchoolName(*module, u("01"), u("02")), u("โรงเรียนวัดป่าไม้"));
    EXPECT_EQ(SchoolName(*module, u("01"), QString()), QString());
    EXPECT_EQ(SchoolName(*module, u("02"), u("02")), QString());
}

} // namespace
