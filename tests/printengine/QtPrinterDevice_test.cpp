#include "printengine/PrintControl.h"
#include "printengine/PrintServices.h"
#include "printengine/gui/QtPrinterDevice.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfPageText(const QString &path, int page)
{
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, path,
                                             QStringLiteral("-")});
}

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
    EXPECT_NEAR(m.paper.width(), 2480, 1);
    EXPECT_NEAR(m.paper.height(), 3508, 1);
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
    EXPECT_TRUE(pdfPageText(range, 1).contains(u("PAGE-3"))) << pdfPageText(range, 1).toStdString();
    EXPECT_TRUE(pdfPageText(range, 3).contains(u("PAGE-5")));
    EXPECT_TRUE(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), range}).contains(u("No syntax or stream encoding errors")));

    for (const auto &[from, to] : {std::pair{0, 5}, std::pair{11, 12}}) {
        const QString none = folder.file(QStringLiteral("none-%1.pdf").arg(from));
        printer.setOutputFileName(none);
        pc.PrintRange(from, to);
        EXPECT_FALSE(QFile::exists(none)) << from << ".." << to;
    }

    const QString all = folder.file(QStringLiteral("all.pdf"));
    printer.setOutputFileName(all);
    pc.SetPrintMode(tdPrinter);
    pc.EndDoc();
    EXPECT_EQ(pdfPages(all), 10);
    EXPECT_EQ(pc.PageCount(), 0);
}

TEST_F(QtPrinterDeviceTest, InstalledServicesGiveEveryControlThePrinter)
{
    InstallQtPrintServices();
    ASSERT_TRUE(printServices().makeDevice);
    ASSERT_TRUE(printServices().showMessage);
    TPrintControl pc;
    ASSERT_NE(pc.Device(), nullptr);
    // With or without an installed printer, the control has a page to lay out on.
    EXPECT_GT(pc.PaperWidthPx(), 0);
    EXPECT_GT(pc.XDPI(), 0);
}

} // namespace
