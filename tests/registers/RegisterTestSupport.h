#pragma once

// Monthly pay registers on a real database: an office of units and sub-units,
// persons inserted with the columns a test names, the pay calculation on the
// person list, a run as the dispatcher hands it to a routine, and recorded
// pages written out as text for golden files.

#include "foundation/Config.h"
#include "foundation/StartupSettings.h"
#include "payrecords/PayInstall.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintControl.h"
#include "registers/ReportRun.h"
#include "registers/ReportScope.h"

#include "ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace registertest {

using reporttest::u;

// A person's columns by name; the rest stay null.
using Columns = std::map<QString, db::Value>;

inline db::Value money(std::int64_t baht)
{
    return Currency::baht(baht);
}

// The text of recorded pages: per page its texts (left, top, pixel size, bold
// "b" or regular "r", the text) and lines (ends and pen width), in drawing
// order, in the page's pixels.
inline QString pagesText(const std::vector<TMetaFile> &pages)
{
    QString out;
    QTextStream s(&out);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        s << "== page " << p + 1 << '\n';
        for (const TDrawOp &op : pages[p].Ops()) {
            if (op.kind == TDrawOp::Text)
                s << "T " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.font.pixelSize() << ' '
                  << (op.font.bold() ? 'b' : 'r') << " |" << op.text << "|\n";
            else if (op.kind == TDrawOp::Line)
                s << "L " << op.p1.x() << ' ' << op.p1.y() << ' ' << op.p2.x() << ' ' << op.p2.y() << ' '
                  << op.pen.width() << '\n';
        }
    }
    return out;
}

inline std::vector<TMetaFile> pagesOf(const TPrintControl &printer)
{
    std::vector<TMetaFile> pages;
    for (int p = 1; p <= printer.PageCount(); ++p)
        pages.push_back(*printer.PageMetaFile(p));
    return pages;
}

// Compares text with tests/<area>/data/<name>.  With PAYMORA_UPDATE_GOLDEN
// set the file is written instead; a difference leaves the text beside the
// test for a look.
inline void expectGolden(const QString &name, const QString &text, const QString &area = QStringLiteral("registers"))
{
    const QString path = testsupport::sourceDir() + QStringLiteral("/tests/") + area + QStringLiteral("/data/") + name;
    if (!qEnvironmentVariableIsEmpty("PAYMORA_UPDATE_GOLDEN")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString golden = QString::fromUtf8(f.readAll());
    if (golden != text) {
        QFile actual(name + QStringLiteral(".actual"));
        if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate))
            actual.write(text.toUtf8());
    }
    EXPECT_EQ(golden.toStdString(), text.toStdString()) << name.toStdString();
}

// Two units, 01 with the sub-units 01 and 02, 02 with the sub-unit 01.
inline void addUnits(db::Connection &conn)
{
    for (const char *sql :
         {"insert into TB_DISTRICT (DCODE, NAME) values ('01', 'สำนักงานเขตพื้นที่การศึกษาประถมศึกษา')",
          "insert into TB_DISTRICT (DCODE, NAME) values ('02', 'กลุ่มโรงเรียนบ้านโคก')",
          "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '01', 'โรงเรียนบ้านหนองบัว')",
          "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('01', '02', 'โรงเรียนวัดป่าไม้')",
          "insert into TB_SCHOOL (DCODE, SCODE, NAME) values ('02', '01', 'โรงเรียนชุมชนบ้านโคก')"})
        conn.execute(u(sql));
}

// The data module with the pay calculation and an office of two units.
class RegisterTest : public reporttest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallPayCalculation(*module);
        addUnits(conn());
        setCaptions({});
        module->PayMonth = 12;
    }

    void TearDown() override
    {
        page.reset();
        DispatcherTest::TearDown();
    }

    // Caption/<item> for each pair ("REC2", "ประจำตำแหน่ง"), read into the
    // captions the registers print; the office's name.
    void setCaptions(std::initializer_list<std::pair<const char *, const char *>> captions)
    {
        TConfig &config = module->Config();
        for (const auto &[item, caption] : captions)
            config.WriteString(u("Caption"), u(item), u(caption));
        LoadSettings(config);
        CfgCompany = u("สำนักงานเขตพื้นที่การศึกษาประถมศึกษาตัวอย่าง เขต 1");
    }

    // Inserts a person of unit dCode, sub-unit sCode with the given columns.
    void addPerson(const QString &dCode, const QString &sCode, int itemNum, Columns columns)
    {
        columns[u("DCODE")] = dCode;
        columns[u("SCODE")] = sCode;
        columns[u("LCODE")] = u("01");
        columns[u("ITEMNUM")] = money(itemNum);
        QStringList names, marks;
        db::Params params;
        for (const auto &[name, value] : columns) {
            names << name;
            marks << u("?");
            params.push_back(value);
        }
        conn().execute(u("insert into TB_SALARY (") + names.join(u(", ")) + u(") values (") + marks.join(u(", "))
                           + u(")"),
                       params);
    }

    // The person list as the dispatcher narrows it for the print window.
    void openScope(const ReportScope &scope = ReportScope())
    {
        runScope = scope;
        ApplyReportFilter(module->SalTbl, scope);
    }

    // A landscape (or portrait) A4 page as the dispatcher begins it, and a run on it.
    ReportRun &runOn(TPrinterOrientation orientation, int reportOption)
    {
        page = std::make_unique<TPrintControl>(reporttest::a4Printer());
        page->SetAutoPaging(false);
        page->SetOrientation(orientation);
        page->SetPageNumber(true);
        page->SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
        page->SetPageNumberFormat(u("หน้า"), 1, 0.5f, CfgPrintFont, 14, 0, QColor(192, 192, 192));
        page->BeginDoc();
        page->SetFont(CfgPrintFont, 16, 0, Qt::black);
        run = std::make_unique<ReportRun>(ReportRun{.code = 0,
                                                    .printer = *page,
                                                    .data = *module,
                                                    .answers = {},
                                                    .reportOption = reportOption,
                                                    .reportDate = EncodeDateBE(2567, 12, 25),
                                                    .voucherNumber = u("12/2567"),
                                                    .items = {},
                                                    .scope = runScope,
                                                    .today = EncodeDateBE(2568, 1, 5)});
        return *run;
    }

    // The recorded pages once the document is closed (the last page finished).
    // With PAYMORA_SAMPLE_OUT set they are also kept there as sampleName.pdf
    // for a look.
    std::vector<TMetaFile> finishedPages(const QString &sampleName = QString())
    {
        page->SetPrintMode(tdPreview);
        std::vector<TMetaFile> pages;
        const QString out = qEnvironmentVariable("PAYMORA_SAMPLE_OUT");
        printServices().showPreview = [&](TPrintControl &control) {
            pages = pagesOf(control);
            if (!out.isEmpty() && !sampleName.isEmpty())
                ExportPagesToPdf(control, 1, control.PageCount(), out + u("/") + sampleName + u(".pdf"));
        };
        page->EndDoc();
        return pages;
    }

    ReportScope runScope;
    std::unique_ptr<TPrintControl> page;
    std::unique_ptr<ReportRun> run;
};

// Every text of a page in drawing order.
inline QStringList textsOf(const TMetaFile &page)
{
    QStringList texts;
    for (const TDrawOp &op : page.Ops())
        if (op.kind == TDrawOp::Text)
            texts << op.text;
    return texts;
}

} // namespace registertest
