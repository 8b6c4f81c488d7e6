/*
 * Prints through a real QPrinter set to PDF and inspects the resulting files with command-line PDF
 * tools. TPrintControl records the pages, QtPrinterDevice plays them into the file named on the
 * printer, and the tests read back page counts and text. They also check that a failed job reports
 * its reason and leaves the folder as it was. The tools qpdf, pdfinfo and pdftotext have to be
 * installed.
 */
#include "foundation/FileError.h"
#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "printengine/gui/QtPrinterDevice.h"

#include "PdfTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A failure to start, a run of more than 60 seconds or a non-zero exit code gives a bracketed
// message in place of the output. The caller's check then fails with the reason in its text.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Gives -1 when no page count is found, which no valid expectation can match.
int pdfPages(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfPageText(const QString &path, int page)
{
    const QString n = QString::number(page);
    // Passing the same number as first and last page limits the text to that page, and "-" sends
    // it to standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path,
                                             QStringLiteral("-")});
}

// The tests borrow this printer by pointer, so it has to outlive the devices made from it. The
// services are reset on both sides because some tests replace them.
class QtPrinterDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printServices() = PrintServices{};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    void TearDown() override { printServices() = PrintServices{}; }

    QPrinter printer{QPrinter::HighResolution};
    testsupport::TempFolder folder;
};

TEST_F(QtPrinterDeviceTest, ReadsTheFilePrinter)
{
    QtPrinterDevice device(&printer);
    EXPECT_TRUE(device.hasPrinter());
    const PageMetrics m = device.pageMetrics();
    EXPECT_EQ(m.dpiX, 300);
    EXPECT_EQ(m.dpiY, 300);
    // One pixel of slack allows for rounding when A4 is converted from millimetres at 300 dpi.
    EXPECT_NEAR(m.paper.width(), 2480, 1);
    EXPECT_NEAR(m.paper.height(), 3508, 1);
    // The printable rectangle is given in paper coordinates and must lie wholly within the sheet.
    EXPECT_TRUE(QRect(QPoint(0, 0), m.paper).contains(m.printable));
    EXPECT_EQ(device.printableSize(), m.printable.size());
    EXPECT_EQ(device.paperName(), u("A4"));
    EXPECT_TRUE(device.paperNames().contains(u("Legal")));
    EXPECT_FALSE(device.paperNames().contains(QString()));

    device.setOrientation(poLandscape);
    EXPECT_GT(device.pageMetrics().paper.width(), device.pageMetrics().paper.height());
    device.setPaperName(u("Legal"));
    EXPECT_EQ(device.paperName(), u("Legal"));
}

TEST_F(QtPrinterDeviceTest, PrintRangeWritesTheChosenPages)
{
    auto device = std::make_shared<QtPrinterDevice>(&printer);
    TPrintControl pc(device);
    pc.SetShowProgress(false);
    pc.SetTitle(u("ทดสอบ"));
    pc.BeginDoc();
    for (int i = 1; i <= 10; ++i) {
        if (i > 1)
            pc.NewPage();
        pc.SetFont(u("Arial"), 14, 0, Qt::black);
        pc.WriteLeft(QStringLiteral("PAGE-%1").arg(i));
        pc.DrawLine(1, 1, 2, 7, 2);
    }

    const QString range = folder.file(QStringLiteral("range.pdf"));
    printer.setOutputFileName(range);
    pc.PrintRange(3, 5);
    ASSERT_TRUE(QFile::exists(range));
    EXPECT_EQ(pdfPages(range), 3);
    // Pages are renumbered in the file: page 1 holds recorded page 3, and page 3 holds recorded
    // page 5.
    EXPECT_TRUE(pdfPageText(range, 1).contains(u("PAGE-3"))) << pdfPageText(range, 1).toStdString();
    EXPECT_TRUE(pdfPageText(range, 3).contains(u("PAGE-5")));
    EXPECT_TRUE(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), range}).contains(u("No syntax or stream encoding errors")));

    // Both ranges select nothing, one starting below 1 and one past the tenth page. The file must
    // not be created at all, so each range gets its own name to look for.
    for (const auto &[from, to] : {std::pair{0, 5}, std::pair{11, 12}}) {
        const QString none = folder.file(QStringLiteral("none-%1.pdf").arg(from));
        printer.setOutputFileName(none);
        pc.PrintRange(from, to);
        EXPECT_FALSE(QFile::exists(none)) << from << ".." << to;
    }

    const QString all = folder.file(QStringLiteral("all.pdf"));
    printer.setOutputFileName(all);
    // EndDoc prints the whole document to the new name, which shows that the earlier ranges left
    // all ten pages in place, and then frees them.
    pc.SetPrintMode(tdPrinter);
    pc.EndDoc();
    EXPECT_EQ(pdfPages(all), 10);
    EXPECT_EQ(pc.PageCount(), 0);
}

// A document of count pages on a printer that prints to a file, failures collected.
class PrintToFileTest : public QtPrinterDeviceTest
{
protected:
    void SetUp() override
    {
        QtPrinterDeviceTest::SetUp();
        printServices().showError = [this](const QString &text) { errors.append(text); };
        pc.SetShowProgress(false);
        pc.BeginDoc();
        for (int i = 1; i <= 4; ++i) {
            if (i > 1)
                pc.NewPage();
            pc.WriteLeft(QStringLiteral("PAGE-%1").arg(i));
        }
    }

    // The assertion returns from the function on failure, which is allowed only where the return
    // type is void.
    static void writeOldReport(const QString &path)
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older report");
    }

    // Every name in the folder, so that a temporary file left behind shows.
    QStringList folderNames() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The device takes the base fixture's printer and is declared before the control that uses it,
    // because members are built in this order.
    std::shared_ptr<QtPrinterDevice> device = std::make_shared<QtPrinterDevice>(&printer);
    TPrintControl pc{device};
    QStringList errors;
};

TEST_F(PrintToFileTest, WritesACompletePdfInPlaceOfTheOldFile)
{
    const QString target = folder.file(u("รายงาน.pdf"));
    writeOldReport(target);
    printer.setOutputFileName(target);
    // The target already exists, so success means replacing it. Pages 2 to 4 give a file of three
    // pages whose first is PAGE-2.
    EXPECT_TRUE(pc.PrintRange(2, 4));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u("; ")).toStdString();
    const pdftest::ToolRun check = pdftest::runTool(u("qpdf"), {u("--check"), target});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const pdftest::ToolRun info = pdftest::runTool(u("pdfinfo"), {target});
    EXPECT_EQ(pdftest::infoField(info.out, u("Pages")), u("3"));
    EXPECT_TRUE(pdfPageText(target, 1).contains(u("PAGE-2")));
    // The target is the only name left, so whatever was used while writing has been cleaned up.
    EXPECT_EQ(folderNames(), QStringList{u("รายงาน.pdf")});
}

TEST_F(PrintToFileTest, AFileThatCannotBeWrittenIsSaid)
{
    // An ordinary file used where a folder is needed makes the system report ENOTDIR, which
    // differs from the ENOENT of a missing folder.
    QFile blocker(folder.file(u("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(u("a folder.pdf")));
    // A folder that is not there, a file in place of a folder, a folder in place of the file.
    const std::pair<QString, int> targets[] = {{folder.file(u("missing/report.pdf")), ENOENT},
                                               {folder.file(u("blocker/report.pdf")), ENOTDIR},
                                               {folder.file(u("a folder.pdf")), EISDIR}};
    for (const auto &[target, why] : targets) {
        errors.clear();
        printer.setOutputFileName(target);
        EXPECT_FALSE(pc.PrintAll()) << target.toStdString();
        // Each failure is reported exactly once, with the file named first and the system's reason
        // on the next line.
        EXPECT_EQ(errors, QStringList{PrintFileFailedText(target) + u("\n") + FileErrorReason(why)});
    }
    // The missing folder was not created, and the two obstacles are untouched.
    EXPECT_EQ(folderNames(), (QStringList{u("a folder.pdf"), u("blocker")}));

    // A file printer with no file named prints nowhere, and says so.
    errors.clear();
    printer.setOutputFileName(QString());
    EXPECT_FALSE(pc.PrintAll());
    EXPECT_EQ(errors, QStringList{PrintFileNameMissingText()});
}

// A progress window whose second step fails, as a page may while it prints.
class FailingProgress : public PrintProgress
{
public:
    void setTitle(const QString &) override {}
    void setMax(int) override {}
    void setOnCancel(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    void stepIt() override
    {
        // The first step passes, so the job is already under way when the exception comes.
        if (++m_steps == 2)
            throw EPrintError(QStringLiteral("jammed"));
    }

private:
    int m_steps = 0;
};

TEST_F(PrintToFileTest, AJobBrokenOffLeavesTheOldFile)
{
    const QString target = folder.file(u("report.pdf"));
    writeOldReport(target);
    printer.setOutputFileName(target);
    printServices().makeProgress = [] { return std::make_unique<FailingProgress>(); };
    // The fixture turns progress off. It must be on here, or the failing window would not be made.
    pc.SetShowProgress(true);
    // The exception passes through PrintAll to the caller and is not turned into a false result.
    EXPECT_THROW(pc.PrintAll(), EPrintError);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content survives because an unfinished job does not replace the target, and the
    // folder listing shows that no partial file remains beside it.
    EXPECT_EQ(kept.readAll(), QByteArray("an older report"));
    EXPECT_EQ(folderNames(), QStringList{u("report.pdf")});
}

TEST_F(QtPrinterDeviceTest, InstalledServicesGiveEveryControlThePrinter)
{
    InstallQtPrintServices();
    ASSERT_TRUE(printServices().makeDevice);
    ASSERT_TRUE(printServices().showMessage);
    ASSERT_TRUE(printServices().showError);
    // Built without a device, so it takes one from the makeDevice service just installed.
    TPrintControl pc;
    ASSERT_NE(pc.Device(), nullptr);
    // With or without an installed printer, the control has a page to lay out on.
    EXPECT_GT(pc.PaperWidthPx(), 0);
    EXPECT_GT(pc.XDPI(), 0);
}

} // namespace
