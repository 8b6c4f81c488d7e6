// Recorded pages of a long run: shared fonts, pens, brushes, colours, texts and
// pictures, and pages beyond the memory budget kept in the spill file and
// read back for drawing and checks.

#include "printengine/MetaFile.h"
#include "printengine/PageStore.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Page n of a register-like run: the same caption, fonts, pens and picture on
// every page, a name and an amount of its own.
void recordPage(TPageList &pages, int n, const QImage &logo)
{
    TMetaFile &page = pages.Add();
    page.SetWidth(800);
    page.SetHeight(1100);
    TMetaFileCanvas canvas(page, 100, 100);
    QFont heading(u("Liberation Sans"));
    heading.setPixelSize(30);
    heading.setBold(true);
    QFont body(u("Liberation Sans"));
    body.setPixelSize(18);
    canvas.setFont(heading, Qt::black);
    canvas.textOut(100, 40, u("บัญชีจ่ายเงินเดือน"));
    canvas.stretchDraw(20, 20, 80, 80, logo);
    canvas.setFont(body, Qt::black);
    canvas.pen().setWidth(2);
    for (int row = 0; row < 20; ++row) {
        const int y = 120 + row * 40;
        canvas.textOut(40, y, u("นาย คนที่ %1 แถว %2").arg(n).arg(row));
        canvas.textRect(500, y, 760, y + 30, Qt::AlignRight, QString::number(1000 + n * 7 + row) + u(".00"));
        canvas.line(20, y + 35, 780, y + 35);
    }
    canvas.brush() = QBrush(QColor(220, 220, 220));
    canvas.rectangle(20, 1000, 780, 1080);
    canvas.roundRect(30, 1010, 200, 1070, 20);
}

QImage render(const TMetaFile &page)
{
    QImage image(400, 550, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Draw(painter, image.rect());
    return image;
}

QStringList spillFiles(const QString &folder)
{
    return QDir(folder).entryList({u(".paymora-pages.*")}, QDir::Files | QDir::Hidden);
}

TEST(PageStore, RunSharesItsStylesTextsAndPictures)
{
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    TPageList pages;
    for (int n = 1; n <= 30; ++n) {
        // A picture loaded again for every page is still one picture of the run.
        QImage again = logo.copy();
        recordPage(pages, n, again);
    }
    const TPageStore &store = pages.Store();
    EXPECT_EQ(store.imageCount(), 1);
    EXPECT_EQ(store.fontCount(), 2);
    EXPECT_EQ(store.penCount(), 1);
    EXPECT_EQ(store.brushCount(), 1); // the grey fill
    // The caption is one shared text whatever the number of pages; a name is the page's own.
    EXPECT_EQ(pages.Pages(1).Ops()[0].text, u("บัญชีจ่ายเงินเดือน"));
    EXPECT_EQ(pages.Pages(1).Ops()[0].text.constData(), pages.Pages(30).Ops()[0].text.constData());
    EXPECT_EQ(pages.Pages(30).Ops()[2].text, u("นาย คนที่ 30 แถว 0"));
    EXPECT_TRUE(pages.Pages(1).Colourful()) << "the green picture";
}

TEST(PageStore, PagesBeyondTheBudgetWaitInTheSpillFileAndReadBackTheSame)
{
    testsupport::TempFolder folder;
    TPageStore::setSpillFolder(folder.path());
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(QColor(128, 128, 128));

    TPageList reference;
    reference.Store().setBudget(1ll << 40);
    TPageList pages;
    pages.Store().setBudget(40 * 1024);
    for (int n = 1; n <= 40; ++n) {
        recordPage(reference, n, logo);
        recordPage(pages, n, logo);
    }
    EXPECT_EQ(reference.PagesSpilled(), 0);
    EXPECT_GT(pages.PagesSpilled(), 10);
    EXPECT_GT(pages.PagesInMemory(), 0);
    EXPECT_GT(pages.Store().spilledBytes(), 0);
    // The file is the process's alone and has no name once made.
    EXPECT_TRUE(spillFiles(folder.path()).isEmpty());

    for (int n : {1, 2, 20, 39, 40}) {
        const TMetaFile &kept = pages.Pages(n);
        const TMetaFile &memory = reference.Pages(n);
        ASSERT_EQ(kept.Ops().size(), memory.Ops().size()) << n;
        for (size_t i = 0; i < kept.Ops().size(); ++i) {
            const TDrawOp &a = kept.Ops()[i];
            const TDrawOp &b = memory.Ops()[i];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.p1, b.p1);
            EXPECT_EQ(a.p2, b.p2);
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.font, b.font);
            EXPECT_EQ(a.textColour, b.textColour);
            EXPECT_EQ(a.pen, b.pen);
            EXPECT_EQ(a.brush, b.brush);
            EXPECT_EQ(a.flags, b.flags);
            EXPECT_EQ(a.ascent, b.ascent);
            EXPECT_EQ(a.ellipse, b.ellipse);
            EXPECT_EQ(a.image, b.image);
        }
        EXPECT_EQ(render(kept), render(memory)) << n;
        EXPECT_FALSE(kept.Colourful());
        EXPECT_FALSE(kept.Empty());
    }

    // Drawing more on a page that waits in the file brings it back first.
    {
        TMetaFileCanvas canvas(pages.Pages(1), 100, 100);
        canvas.textOut(1, 1, u("เพิ่ม"));
    }
    EXPECT_EQ(pages.Pages(1).Ops().size(), reference.Pages(1).Ops().size() + 1);
    EXPECT_EQ(pages.Pages(1).Ops().back().text, u("เพิ่ม"));

    // A copy made before the list lets go keeps its page.
    const TMetaFile copy = pages.Pages(2);
    pages.Clear();
    EXPECT_EQ(copy.Ops().size(), reference.Pages(2).Ops().size());
    EXPECT_EQ(render(copy), render(reference.Pages(2)));
    TPageStore::setSpillFolder(QString());
}

} // namespace

// A text found again by where its letters lie is the same text: a copy
// changed afterwards, or letters that once held another text, get their own.
TEST(PageStore, TextsFoundAgainAreTheSameTexts)
{
    TPageStore store;
    QString caption = u("ค่าตอบแทน");
    const qint64 first = store.sharedText(caption);
    EXPECT_EQ(store.sharedText(caption), first);
    EXPECT_EQ(store.sharedText(u("ค่าตอบแทน")), first);

    // Changed where it stands: the store's copy keeps the old letters.
    caption[0] = QLatin1Char('X');
    const qint64 changed = store.sharedText(caption);
    EXPECT_NE(changed, first);
    EXPECT_EQ(store.sharedTextAt(static_cast<std::uint32_t>(changed)), caption);
    EXPECT_EQ(store.sharedTextAt(static_cast<std::uint32_t>(first)), u("ค่าตอบแทน"));

    // Many texts made and dropped in turn, as amounts are from row to row:
    // each is found as itself, whatever letters it was given.
    for (int i = 0; i < 2000; ++i) {
        const QString amount = QString::number(i * 37) + u(".00");
        const qint64 index = store.sharedText(amount);
        ASSERT_EQ(store.sharedTextAt(static_cast<std::uint32_t>(index)), amount) << i;
        ASSERT_EQ(store.sharedText(amount), index) << i;
    }
    const QString literal = QStringLiteral("รวม");
    EXPECT_EQ(store.sharedTextAt(static_cast<std::uint32_t>(store.sharedText(literal))), literal);
}
