// Report 232, the web login list, through the dispatcher on recorded pages:
// the extra question, the order, a section per page, the numbering and a
// section that goes on over a page, and the PDF of the pages.

#include "registers/WebLogins.h"

#include "foundation/DatUnt.h"
#include "printengine/PdfPageExport.h"

#include "ReportTestSupport.h"
#include "SlipFilesTestSupport.h"
#include "printengine/PdfTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace reporttest;

const char *const PasswordQuestion = "confirm: รายงานนี้พิมพ์รหัสผ่านของทุกคน ยืนยันจะพิมพ์ใช่หรือไม่ ?";
const char *const Confirmation = "confirm: ยืนยันจะพิมพ์ตามรายการที่เลือกใช่หรือไม่ ?";

// The texts of a page in the order they were drawn.
QStringList texts(const TMetaFile &page)
{
    QStringList all;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect)
            all << op.text;
    return all;
}

class WebLogins : public DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        if (HasFatalFailure())
            return;
        codes.provide(232, PrintWebLogins);
        CfgCompany = u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาอุดรธานี เขต 1");
        sliptest::addUnits(conn());
    }

    void login(const char *dCode, const char *sCode, const QString &sur, const QString &name, const QString &user,
               const QString &password, int status = 0)
    {
        conn().execute(u("insert into TB_SALARY (DCODE, SCODE, LCODE, ITEMNUM, SUR, NAME, USERNAME, PASSWORD, "
                         "FSTATUS) values (?, ?, '01', ?, ?, ?, ?, ?, ?)"),
                       {u(dCode), u(sCode), Currency::baht(++items), sur, name, user, password, std::int64_t(status)});
    }

    // The heading of a section as the page shows it.
    static QStringList heading(const char *unit, const char *subUnit)
    {
        return {u("บัญชีรหัสเปิดสลิ๊ปบนเว็บ"), CfgCompany,
                u("หน่วย ") + u(unit) + u("    หน่วยย่อย ") + u(subUnit),
                u("ที่"), u("ชื่อนามสกุล"), u("Username"), u("Password"), u("หมายเหตุ")};
    }

    int items = 0;
};

TEST_F(WebLogins, ThePasswordQuestionComesFirstAndNoPrintsNothing)
{
    login("01", "01", u("นาย"), u("สมชาย ใจดี"), u("somchai"), u("Pw123456"));
    prompts.confirms = {false};
    print(232);
    EXPECT_EQ(prompts.asked, std::vector<QString>{u(PasswordQuestion)});
    EXPECT_TRUE(shown.empty());

    prompts.asked.clear();
    prompts.confirms = {true, false};
    print(232);
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u(PasswordQuestion), u(Confirmation)}));
    EXPECT_TRUE(shown.empty());

    prompts.asked.clear();
    print(232);
    EXPECT_EQ(prompts.asked, (std::vector<QString>{u(PasswordQuestion), u(Confirmation)}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].orientation, poPortrait);
    EXPECT_TRUE(shown[0].pageNumbers);
}

TEST_F(WebLogins, SectionsByUnitAndSubUnitInNameOrder)
{
    // Inserted out of order: the list goes by unit, sub-unit and NAME, first name first.
    login("02", "01", u("นาง"), u("อรุณี แสงทอง"), u("arunee"), u("Ar9#x1"));
    login("01", "01", u("นาย"), u("สมชาย ใจดี"), u("somchai"), u("Pw123456"));
    login("01", "01", u("นางสาว"), u("กมลา ศรีสุข"), QString(), QString(), 1);
    login("01", "01", u("นาย"), u("ชาตรี มีสุข"), u("chatree"), u("Ch4tree!"));
    login("01", "02", u(" นาย "), u(" บุญมา ขยัน "), u("boonma"), u("Bm55"));
    print(232);
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<TMetaFile> &pages = shown[0].recorded;
    ASSERT_EQ(pages.size(), 3u);
    const QStringList page1 = heading("กลุ่มโรงเรียนหนองบัว", "โรงเรียนบ้านหนองบัว")
                              + QStringList{u("1."), u("นางสาวกมลา ศรีสุข"), u("2."), u("นายชาตรี มีสุข"), u("chatree"),
                                            u("Ch4tree!"), u("3."), u("นายสมชาย ใจดี"), u("somchai"), u("Pw123456"),
                                            u("หน้า 1")};
    const QStringList page2 = heading("กลุ่มโรงเรียนหนองบัว", "โรงเรียนวัดป่าไม้")
                              + QStringList{u("1."), u("นายบุญมา ขยัน"), u("boonma"), u("Bm55"), u("หน้า 2")};
    const QStringList page3 = heading("กลุ่มโรงเรียนโนนสูง", "โรงเรียนโนนสูงวิทยา")
                              + QStringList{u("1."), u("นางอรุณี แสงทอง"), u("arunee"), u("Ar9#x1"), u("หน้า 3")};
    EXPECT_EQ(texts(pages[0]), page1);
    EXPECT_EQ(texts(pages[1]), page2);
    EXPECT_EQ(texts(pages[2]), page3);
}

TEST_F(WebLogins, ALongSectionGoesOnWithItsNumbersRunningOn)
{
    const int count = 90;
    for (int i = 1; i <= count; ++i)
        login("01", "01", u("นาย"), u("คน%1").arg(i, 3, 10, QLatin1Char('0')), u("user%1").arg(i),
              u("pass%1").arg(i));
    login("01", "02", u("นาย"), u("บุญมา ขยัน"), u("boonma"), u("Bm55"));
    const QString pdf = QDir(folder.path()).filePath(u("logins.pdf"));
    onPreview = [pdf](TPrintControl &control) { ExportPagesToPdf(control, 1, control.PageCount(), pdf); };
    print(232);
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<TMetaFile> &pages = shown[0].recorded;
    ASSERT_GE(pages.size(), 4u);
    // Every page of the long section repeats its heading; the numbers run on
    // from page to page and the next sub-unit starts again at 1 on a page of its own.
    int expected = 1;
    const QStringList first = heading("กลุ่มโรงเรียนหนองบัว", "โรงเรียนบ้านหนองบัว");
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
        const QStringList t = texts(pages[p]);
        EXPECT_EQ(t.mid(0, first.size()), first) << "page " << p + 1;
        ASSERT_GT(t.size(), first.size() + 1);
        EXPECT_EQ(t[first.size()], QString::number(expected) + u(".")) << "page " << p + 1;
        for (qsizetype i = first.size(); i < t.size(); ++i)
            if (t[i].endsWith(QLatin1Char('.')) && t[i].size() <= 4) {
                EXPECT_EQ(t[i], QString::number(expected++) + u(".")) << "page " << p + 1;
            }
        // Rows start above the page's foot (11.69 in less the margins and 0.2 in).
        for (const TDrawOp &op : pages[p].Ops())
            if (op.kind == TDrawOp::TextRect) {
                EXPECT_LT(op.p1.y(), (11.69 - 0.5 - 0.5 - 0.2) * 300) << "page " << p + 1;
            }
    }
    EXPECT_EQ(expected, count + 1);
    const QStringList last = heading("กลุ่มโรงเรียนหนองบัว", "โรงเรียนวัดป่าไม้") + QStringList{u("1.")};
    EXPECT_EQ(texts(pages.back()).mid(0, 9), last);

    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    // PAYMORA_SAMPLE_OUT keeps the PDF for a look at the pages.
    if (const QString keep = qEnvironmentVariable("PAYMORA_SAMPLE_OUT"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath(u("web_logins.pdf")));
}

} // namespace
