// A PDF export killed (SIGKILL) half way leaves the file that was there
// before, whole, and after the next start no temporary file: the export
// writes under a temporary name beside the target and keeps a record of it
// in the program's folder, which the start's leftover cleaner reads.

#include "foundation/LeftoverFiles.h"
#include "printengine/MetaFile.h"
#include "printengine/PdfPageExport.h"
#include "printengine/PrintServices.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr char ChildFolder[] = "PAYMORA_EXPORT_CHILD_FOLDER";

// Tells the parent how far the export is, page by page.
class MarkingProgress : public PrintProgress
{
public:
    explicit MarkingProgress(QString marker) : m_marker(std::move(marker)) {}
    void setTitle(const QString &) override {}
    void setMax(int) override {}
    void setOnCancel(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    void stepIt() override
    {
        if (++m_steps == 40) {
            QFile mark(m_marker);
            mark.open(QIODevice::WriteOnly);
        }
    }

private:
    QString m_marker;
    int m_steps = 0;
};

// The child: a long export into <folder>/office/report.pdf with the program
// folder <folder>/program; it is killed long before it ends.
TEST(PdfExportKill, Child)
{
    const QString folder = qEnvironmentVariable(ChildFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by PdfExportKill.OldFileOrNoneAndNoTemporaryAfterTheNextStart";
    SetPendingRecordFolder(QDir(folder).filePath(u("program")));
    printServices().makeProgress = [folder] {
        return std::make_unique<MarkingProgress>(QDir(folder).filePath(u("started")));
    };
    TPageList pages;
    for (int n = 1; n <= 5000; ++n) {
        TMetaFile &page = pages.Add();
        page.SetWidth(2480);
        page.SetHeight(3508);
        TMetaFileCanvas canvas(page, 300, 300);
        QFont font(u("Liberation Sans"));
        font.setPixelSize(60);
        canvas.setFont(font, Qt::black);
        for (int line = 0; line < 40; ++line)
            canvas.textOut(100, 100 + line * 80, u("หน้า %1 บรรทัด %2").arg(n).arg(line));
    }
    ExportPagesToPdf(pages, poPortrait, 1, pages.Count(), QDir(folder).filePath(u("office/report.pdf")));
    ADD_FAILURE() << "the export was meant to be killed";
}

TEST(PdfExportKill, OldFileOrNoneAndNoTemporaryAfterTheNextStart)
{
    for (const bool oldFile : {true, false}) {
        testsupport::TempFolder folder;
        QDir dir(folder.path());
        ASSERT_TRUE(dir.mkpath(u("program")));
        ASSERT_TRUE(dir.mkpath(u("office")));
        const QString target = dir.filePath(u("office/report.pdf"));
        const QByteArray old = "%PDF-1.7 the report saved last month\n";
        if (oldFile) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(old);
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildFolder), folder.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {u("--gtest_filter=PdfExportKill.Child")});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(dir.filePath(u("started"))) && waited.elapsed() < 120000
               && child.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(dir.filePath(u("started")))) << child.readAllStandardOutput().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        // Killed in the middle: the old file whole, or none; the half-written
        // one under its temporary name, recorded in the program's folder.
        if (oldFile) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), old);
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
        const QStringList temporary =
            QDir(dir.filePath(u("office"))).entryList({u(".report.pdf.*.part")}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(temporary.size(), 1);
        EXPECT_GT(QFile(dir.filePath(u("office/")) + temporary[0]).size(), 40 * 1000);
        EXPECT_EQ(QDir(dir.filePath(u("program"))).entryList({u(".pending.*")}, QDir::Files | QDir::Hidden).size(), 1);

        // The next start.
        const QStringList removed = RemoveLeftoverFiles(dir.filePath(u("program")));
        EXPECT_EQ(removed.size(), 1);
        EXPECT_TRUE(QDir(dir.filePath(u("office"))).entryList(QDir::Files | QDir::Hidden).size() == (oldFile ? 1 : 0));
        EXPECT_TRUE(QDir(dir.filePath(u("program"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(QFile::exists(target), oldFile);
    }
}

} // namespace
