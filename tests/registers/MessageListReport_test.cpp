// Report code 206: a message list's table on portrait pages.

#include "registers/MessageListReport.h"

#include "foundation/MessageList.h"
#include "registers/gui/RegistersReports.h"

#include "RegisterTestSupport.h"

namespace {

using namespace registertest;

// Fixture that prints a list on a portrait run and hands back the finished pages as recorded
// drawing operations. The tests call printed first and then measure those operations against the
// inherited page's margins, limits and column edges.
class MessageListReport : public RegisterTest
{
protected:
    std::vector<TMetaFile> printed(const MessageList &list, const QString &sampleName = QString())
    {
        PrintMessageList(runOn(poPortrait, 0).printer, list);
        return finishedPages(sampleName);
    }
};

// Builds the input ParseMessageList expects: the column count with the widths in percent, then the
// titles, then one line per row. Each row carries its own number as first cell, since arg fills
// both %1 marks, so a test can find row r by its number.
MessageList longList(int rows)
{
    QStringList lines{u("3|20|40|40"), u("ที่|ชื่อ - นามสกุล|ความผิดพลาด")};
    for (int r = 1; r <= rows; ++r)
        lines << u("%1|นายทดสอบ ลำดับที่%1|เลขประชาชนไม่ถูกต้อง").arg(r);
    return ParseMessageList(lines);
}

TEST_F(MessageListReport, ALongListBreaksAtTheFootAndRepeatsItsHeadOnEveryPage)
{
    const std::vector<TMetaFile> pages = printed(longList(120), u("message-list"));
    ASSERT_GE(pages.size(), 3u);
    const float limit = page->BottomLimit() - page->TopMargin();
    // Runs on across the pages without a reset, so 120 rows in unbroken order leave it at 121. A
    // missing or misplaced row stalls it and fails the last check.
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const QStringList texts = textsOf(pages[p]);
        EXPECT_EQ(texts.count(u("รายงานข้อความผิดพลาด")), 1) << p;
        for (const char *title : {"ที่", "ชื่อ - นามสกุล", "ความผิดพลาด"})
            EXPECT_EQ(texts.count(u(title)), 1) << p << title;
        EXPECT_EQ(texts.last(), u("หน้า %1").arg(p + 1));
        // The rows in order, and where the last of a full page stands.
        float lastTop = 0;
        for (const TDrawOp &op : pages[p].Ops()) {
            if (op.kind != TDrawOp::Text || op.text != QString::number(next))
                continue;
            // Recorded positions leave out the printer's unprintable edge, so MinTop is added
            // before the conversion to inches. Taking RowOffset off goes from the text back to the
            // top of its row.
            lastTop = page->PixelToInchY(op.p1.y() + page->MinTop()) - page->RowOffset();
            ++next;
        }
        // The last page may end anywhere. On every other page the last row starts above the limit,
        // and one more line would have reached it; 0.01 inch allows for pixel rounding.
        if (p + 1 < pages.size()) {
            EXPECT_LT(lastTop, limit) << p;
            EXPECT_GE(lastTop + page->LineHeight(), limit - 0.01f) << "page " << p + 1 << " ends early";
        }
        // The table closed at the foot of each page: the title rules and the bottom rule.
        int ruled = 0;
        // Counts horizontal lines longer than 1000 pixels, so short strokes and column rules stay
        // out.
        for (const TDrawOp &op : pages[p].Ops())
            ruled += op.kind == TDrawOp::Line && op.p1.y() == op.p2.y() && op.p2.x() - op.p1.x() > 1000;
        EXPECT_EQ(ruled, 3) << p;
    }
    EXPECT_EQ(next, 121);
}

TEST_F(MessageListReport, ColumnsTakeTheirShareOfTheWidthEvenPastTheMargin)
{
    struct Case
    {
        const char *header;
        std::vector<float> shares;
    };
    // Shares are the header's percentages as fractions of the width between the margins. They need
    // not add up to 1: 80 and 60 end at 1.4 times the width.
    const Case cases[] = {{"3|20|40|40", {0.2f, 0.4f, 0.4f}},
                          {"2|30|30", {0.3f, 0.3f}},   // the right part of the page stays empty
                          {"2|80|60", {0.8f, 0.6f}}};  // runs past the right margin
    for (const Case &c : cases) {
        const MessageList list = ParseMessageList({u(c.header), u("ก|ข|ค"), u("1|2|3")});
        printed(list);
        const float width = page->RightLimit() - page->LeftMargin();
        // Adds up the edges as expected: with 20, 40 and 40 the second column runs from 0.2 to 0.6
        // of the width.
        float left = page->LeftMargin();
        for (std::size_t i = 0; i < c.shares.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            EXPECT_NEAR(page->ColumnLeft(column), left, 0.001f) << c.header;
            left += width * c.shares[i];
            EXPECT_NEAR(page->ColumnRight(column), left, 0.001f) << c.header;
        }
    }
}

TEST_F(MessageListReport, WideCellsAreNeitherWrappedNorCut)
{
    const QString wide = u("ข้อความที่ยาวกว่าช่องของตารางมากจนล้นออกไปทั้งสองข้าง");
    const std::vector<TMetaFile> pages =
        printed(ParseMessageList({u("3|10|10|80"), u("ก|ข|ค"), u("1|") + wide + u("|3")}));
    ASSERT_EQ(pages.size(), 1u);
    for (const TDrawOp &op : pages[0].Ops()) {
        if (op.kind == TDrawOp::Text && op.text == wide) {
            // A text wider than its centred cell has to begin left of the column's left edge.
            EXPECT_LT(op.p1.x() + page->MinLeft(), page->InchToPixelX(page->ColumnLeft(2)));
        }
    }
    // The loop checks nothing if the text is absent, so this makes sure it was drawn once and in
    // one piece.
    EXPECT_EQ(textsOf(pages[0]).count(wide), 1);
}

// Through the dispatcher as the message list's print button starts it.
TEST_F(MessageListReport, AnEmptyListPrintsAPageWithOnlyItsNumber)
{
    RegisterRegistersReports(codes);
    const MessageList empty = ParseMessageList({u("3|20|40|40"), u("ที่|ชื่อ|ความผิดพลาด")});
    // The dispatcher gets a pointer, so the list has to stay alive until PrintByCode returns.
    dispatcher->MessageListSource = &empty;
    dispatcher->PrintByCode(6, choice);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    ASSERT_EQ(shown[0].pages, 1);
    EXPECT_EQ(textsOf(shown[0].recorded[0]), QStringList{u("หน้า 1")});
    // One drawing operation in all, so neither titles nor rules are drawn for a list without rows.
    EXPECT_EQ(shown[0].recorded[0].Ops().size(), 1u);

    // The same dispatcher prints rows again after the empty run once its source points to another
    // list.
    const MessageList list = longList(2);
    dispatcher->MessageListSource = &list;
    dispatcher->PrintByCode(6, choice);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(textsOf(shown[1].recorded[0]).contains(u("นายทดสอบ ลำดับที่2")));
}

} // namespace
