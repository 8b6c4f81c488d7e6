#pragma once

// Salary slips and summaries on a real database: the office of
// RegisterTestSupport.h with the captions of a school office, recorded pages
// read back as texts with their positions, and the pages as a PDF file for
// qpdf and for a look (PAYMORA_SAMPLE_OUT).

#include "printengine/PdfPageExport.h"

#include "RegisterTestSupport.h"
#include "printengine/PdfTestSupport.h"

#include <QDir>

namespace sliptest {

using namespace registertest;

// One text of a recorded page with its place in page pixels.
struct PlacedText
{
    QString text;
    int x = 0;
    int y = 0;
    bool bold = false;
};

// The texts of a page, those laid out in boxes (wrapped captions) too.
inline std::vector<PlacedText> placedTexts(const TMetaFile &page)
{
    std::vector<PlacedText> texts;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text || op.kind == TDrawOp::TextRect)
            texts.push_back({op.text, op.p1.x(), op.p1.y(), op.font.bold()});
    return texts;
}

inline int countTexts(const TMetaFile &page, const QString &text)
{
    int n = 0;
    for (const PlacedText &t : placedTexts(page))
        if (t.text == text)
            ++n;
    return n;
}

// The golden text of recorded pages: registertest::pagesText with the texts
// laid out in boxes ("B", their box and flags) in their drawing order.
inline QString slipPagesText(const std::vector<TMetaFile> &pages)
{
    QString out;
    QTextStream s(&out);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        s << "== page " << p + 1 << '\n';
        for (const TDrawOp &op : pages[p].Ops()) {
            if (op.kind == TDrawOp::Text)
                s << "T " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.font.pixelSize() << ' '
                  << (op.font.bold() ? 'b' : 'r') << " |" << op.text << "|\n";
            else if (op.kind == TDrawOp::TextRect)
                s << "B " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.p2.x() << ' ' << op.p2.y() << ' '
                  << op.flags << ' ' << op.font.pixelSize() << ' ' << (op.font.bold() ? 'b' : 'r') << " |"
                  << op.text << "|\n";
            else if (op.kind == TDrawOp::Line)
                s << "L " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.p2.x() << ' ' << op.p2.y() << ' '
                  << op.pen.width() << '\n';
            else if (op.kind == TDrawOp::Image)
                s << "I " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.p2.x() << ' ' << op.p2.y() << '\n';
        }
    }
    return out;
}

// The first text of the page that is text, or that starts with it.
inline const PlacedText *findText(const std::vector<PlacedText> &texts, const QString &text, bool prefix = false)
{
    for (const PlacedText &t : texts)
        if (prefix ? t.text.startsWith(text) : t.text == text)
            return &t;
    return nullptr;
}

// The folder where the tests leave PDF files for a look, else a temporary one.
inline QString sampleFolder(const QString &fallback)
{
    const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
    if (out.isEmpty())
        return fallback;
    QDir().mkpath(out);
    return out;
}

// The office of RegisterTest with the captions of a school office: every
// income column and 34 expense columns.
class SlipTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        schoolCaptions();
    }

    void schoolCaptions()
    {
        setCaptions(
            {{"REC1", "เงินเดือน"},          {"REC2", "ค่าตอบแทน"},          {"REC3", "ประจำตำแหน่ง"},
             {"REC4", "วิทยฐานะ"},           {"REC5", "ค่าครองชีพ"},          {"REC6", "เงินเพิ่มพิเศษ"},
             {"REC7", "ค่าเช่าบ้าน"},           {"REC8", "เงินช่วยบุตร"},         {"REC9", "ค่าเล่าเรียนบุตร"},
             {"REC10", "เงินรางวัล"},         {"REC11", "เงินเดือนครึ่งแรก"},    {"PAY1", "ภาษี"},
             {"PAY2", "กบข."},               {"PAY3", "ฌกส."},                {"PAY4", "ฌสอ."},
             {"PAY5", "ฌปส."},               {"PAY6", "สหกรณ์ออมทรัพย์ครู"},  {"PAY7", "ธนาคารออมสิน"},
             {"PAY8", "ธนาคารกรุงไทย"},      {"PAY9", "ธ.ก.ส."},               {"PAY10", "ค่าไฟฟ้า"},
             {"PAY11", "ค่าน้ำประปา"},         {"PAY12", "ค่าโทรศัพท์"},          {"PAY13", "ประกันชีวิต"},
             {"PAY14", "เงินกู้ กยศ."},        {"PAY15", "สหกรณ์ครูจังหวัด"},     {"PAY16", "ฌาปนกิจครู"},
             {"PAY17", "ชพค."},              {"PAY18", "ชพส."},               {"PAY19", "ค่าบำรุงสมาคม"},
             {"PAY20", "เงินกู้สวัสดิการ"},      {"PAY21", "ธ.อาคารสงเคราะห์"},   {"PAY22", "ค่าเช่าบ้านพัก"},
             {"PAY23", "กองทุนทดแทน"},       {"PAY24", "ค่าอาหาร"},            {"PAY25", "ประกันสังคม"},
             {"PAY26", "ธ.กสิกรไทย"},         {"PAY27", "ธ.ไทยพาณิชย์"},        {"PAY28", "ค่าปรับ"},
             {"PAY29", "เงินยืม"},             {"PAY30", "เงินทดรอง"},           {"PAY31", "สาธารณูปโภค"},
             {"PAY32", "สมาคมผู้บริหาร"},      {"PAY33", "เงินออม"},             {"PAY34", "อื่น ๆ"}});
    }

    // The recorded pages once the document is closed; pdfName names a PDF
    // of them that qpdf must accept, kept in PAYMORA_SAMPLE_OUT when set.
    std::vector<TMetaFile> finish(const QString &pdfName = QString())
    {
        page->SetPrintMode(tdPreview);
        std::vector<TMetaFile> pages;
        const QString out = sampleFolder(folder.path());
        printServices().showPreview = [&](TPrintControl &control) {
            pages = pagesOf(control);
            if (pdfName.isEmpty())
                return;
            const QString path = out + u("/") + pdfName + u(".pdf");
            ExportPagesToPdf(control, 1, control.PageCount(), path);
            const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), path});
            EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        };
        page->EndDoc();
        return pages;
    }
};

} // namespace sliptest
