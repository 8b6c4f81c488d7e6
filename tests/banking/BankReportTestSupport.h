#pragma once

// The bank reports through the dispatcher on a real database: a scripted
// officer who answers the input boxes one by one, an A4 printer of 300 dpi,
// and recorded pages written out in inches for golden files.

#include "banking/gui/BankingReports.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "registers/ReportCodes.h"
#include "registers/ReportDispatcher.h"

#include "KtoTestSupport.h"
#include "registers/ReportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <deque>
#include <optional>

namespace banktest {

// The officer of the dispatcher's questions who types the input boxes' texts
// in turn; nullopt cancels a box (which keeps its default), and past the end
// every box is cancelled.
class BoxPrompts : public reporttest::ScriptedPrompts
{
public:
    std::deque<std::optional<QString>> texts;

    // Each text prompt's caption and the kind its box was declared to hold.
    std::vector<std::pair<QString, BoxKind>> textKinds;
    std::optional<QString> typeText(const QString &caption, const QString &, const QString &start, BoxKind kind,
                                    const BoxRule &rule) override
    {
        asked.push_back(u("text: ") + caption);
        textKinds.emplace_back(caption, kind);
        // What a prompt proposes its own reader takes, or the officer could
        // never accept it as it stands.
        EXPECT_TRUE(start.isEmpty() || ReadTypedText(kind, rule, start).taken())
            << caption.toStdString() << ": \"" << start.toStdString() << "\" "
            << ReadTypedText(kind, rule, start).problem.toStdString();
        if (texts.empty())
            return std::nullopt;
        const std::optional<QString> text = texts.front();
        texts.pop_front();
        return text;
    }
};

// The printer of reporttest::a4Printer: 300 dpi, 0.1 in unprintable on each side.
inline constexpr double Dpi = 300.0;
inline constexpr double Unprintable = 0.1;

inline QString inches(int pixels)
{
    return QString::number((pixels + Unprintable * Dpi) / Dpi, 'f', 3);
}

// A recorded page as text, one drawing a line: texts with their top-left in
// inches from the paper's corner, face, pixel size and weight; text boxes with
// their box, font and Qt alignment and wrapping flags; lines with their ends
// and pen; pictures with their box.
inline QString pageInInches(const TMetaFile &page)
{
    QString out;
    QTextStream s(&out);
    for (const TDrawOp &op : page.Ops()) {
        switch (op.kind) {
        case TDrawOp::Text:
            s << "T " << inches(op.p1.x()) << ' ' << inches(op.p1.y()) << ' ' << op.font.family() << ' '
              << op.font.pixelSize() << (op.font.bold() ? " b" : " r") << " |" << op.text << "|\n";
            break;
        case TDrawOp::TextRect:
            s << "B " << inches(op.p1.x()) << ' ' << inches(op.p1.y()) << ' ' << inches(op.p2.x()) << ' '
              << inches(op.p2.y()) << ' ' << op.font.family() << ' ' << op.font.pixelSize()
              << (op.font.bold() ? " b" : " r") << " 0x" << Qt::hex << op.flags << Qt::dec << " |" << op.text
              << "|\n";
            break;
        case TDrawOp::Line:
            s << "L " << inches(op.p1.x()) << ' ' << inches(op.p1.y()) << ' ' << inches(op.p2.x()) << ' '
              << inches(op.p2.y()) << ' ' << op.pen.width() << '\n';
            break;
        case TDrawOp::Image:
            s << "I " << inches(op.p1.x()) << ' ' << inches(op.p1.y()) << ' ' << inches(op.p2.x()) << ' '
              << inches(op.p2.y()) << '\n';
            break;
        default:
            s << "other " << op.kind << '\n';
            break;
        }
    }
    return out;
}

inline QString pagesInInches(const std::vector<TMetaFile> &pages)
{
    QString out;
    for (std::size_t p = 0; p < pages.size(); ++p)
        out += u("== page ") + QString::number(p + 1) + u("\n") + pageInInches(pages[p]);
    return out;
}

// Compares text with tests/banking/data/<name>; PAYMORA_UPDATE_GOLDEN=1 writes
// the file instead (look at the pages before committing one).  A difference
// names its first line.
inline void expectGoldenPages(const QString &name, const QString &text)
{
    const QString path = testsupport::sourceDir() + u("/tests/banking/data/") + name;
    if (qEnvironmentVariableIntValue("PAYMORA_UPDATE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(expected.size(), lines.size()); ++i) {
        const QString e = i < expected.size() ? expected[i] : u("<end>");
        const QString a = i < lines.size() ? lines[i] : u("<end>");
        ASSERT_EQ(a, e) << name.toStdString() << " line " << i + 1;
    }
}

// Every text of a page in drawing order.
inline QStringList textsOf(const TMetaFile &page)
{
    QStringList texts;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text)
            texts << op.text;
    return texts;
}

// The first text op reading text; null when there is none.
inline const TDrawOp *textOp(const TMetaFile &page, const QString &text)
{
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text && op.text == text)
            return &op;
    return nullptr;
}

inline double inchX(const TDrawOp &op)
{
    return (op.p1.x() + Unprintable * Dpi) / Dpi;
}

inline double inchY(const TDrawOp &op)
{
    return (op.p1.y() + Unprintable * Dpi) / Dpi;
}

// The bank office on a real database with the dispatcher of the bank reports:
// the pay date 25 January 2568, printed on the same day.
class BankReportTest : public ktotest::KtoDbTest
{
protected:
    void SetUp() override
    {
        KtoDbTest::SetUp();
        if (HasFatalFailure())
            return;
        dispatcher = std::make_unique<ReportDispatcher>(codes, prompts);
        dispatcher->Data = module.get();
        dispatcher->Today = [] { return dateBE(2568, 1, 25); };
        RegisterBankingReports(
            codes, prompts, [this] { return sheet; }, [this] { return online; }, [] { return dateBE(2568, 1, 25); });
        CfgCompany = u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาทดสอบ เขต 1");
        CfgMinistry = u("ศึกษาธิการ");
        CfgBookNumber = u("ศธ 04001/123");
        // With PAYMORA_SAMPLE_OUT set every run is also kept there as a PDF, for a look.
        const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
        if (!out.isEmpty())
            services.onPreview = [out, this](TPrintControl &control) {
                const QString name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
                ExportPagesToPdf(control, 1, control.PageCount(),
                                 QDir(out).filePath(name + u("-") + QString::number(services.shown.size()) + u(".pdf")));
            };
    }

    void TearDown() override
    {
        dispatcher.reset();
        KtoDbTest::TearDown();
    }

    void print(int code) { dispatcher->PrintReport(code, PrintWindowChoice{}); }

    // The pages of the only run shown.
    const reporttest::Shown &shown() const
    {
        EXPECT_EQ(services.shown.size(), 1u);
        return services.shown.back();
    }

    reporttest::RecordingPrintServices services;
    ReportCodes codes;
    BoxPrompts prompts;
    std::unique_ptr<ReportDispatcher> dispatcher;
    KtbControlSheet sheet;
    KtbOnlineReportInput online;
};

} // namespace banktest
