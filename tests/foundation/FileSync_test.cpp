#include "support/SyncWatch.h"
#include "support/TestSupport.h"

#include "foundation/FileSync.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsStreamWriter.h"
#include "foundation/workbook/XlsxEditor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

using testsupport::TempFolder;
using testsupport::WatchSyncs;

namespace {

workbook::Workbook bookWith(const QString &text)
{
    workbook::Workbook book;
    workbook::Cell &cell = book.addSheet(QStringLiteral("Data")).cellAt(0, 0);
    cell.type = workbook::CellType::Text;
    cell.text = text;
    return book;
}

struct Writer
{
    const char *name;
    std::function<void(const QString &path)> write;
};

} // namespace

// A power cut must find either the old file or the whole new one: the new bytes
// reach the disk under the temporary name while the target still holds the old
// file, and the folder is synced once the rename has put the new file in place.
TEST(FileSync, EveryWriterSyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    TempFolder dir;
    const QString source = dir.file(QStringLiteral("source.xlsx"));
    workbook::SaveXlsx(bookWith(QStringLiteral("ต้นฉบับ")), source);

    const std::vector<Writer> writers{
        {"bytes", [](const QString &path) { workbook::SaveFileAtomically(path, QByteArrayLiteral("new bytes\r\n")); }},
        {"xls", [](const QString &path) { workbook::SaveXls(bookWith(QStringLiteral("ใหม่")), path); }},
        {"streamed xls",
         [](const QString &path) {
             workbook::SaveXlsStreamed(path, [](workbook::XlsStreamWriter &out) {
                 out.addSheet(QStringLiteral("Data"));
                 out.put(0, 0, workbook::CellType::Text, 0, QStringLiteral("ใหม่"), 0);
             });
         }},
        {"xlsx", [](const QString &path) { workbook::SaveXlsx(bookWith(QStringLiteral("ใหม่")), path); }},
        {"edited xlsx",
         [&source](const QString &path) {
             workbook::XlsxEditor editor(source, QStringLiteral("Data"));
             editor.setText(1, 0, QStringLiteral("ใหม่"));
             editor.save(path);
         }},
    };
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString target = dir.file(QStringLiteral("target-") + QString::fromLatin1(writer.name));
        const QByteArray old("the old file");
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        WatchSyncs watch(target);
        writer.write(target);
        const QByteArray written = testsupport::fileContents(target);
        ASSERT_NE(written, old);
        ASSERT_EQ(watch.seen.size(), 2u);
        EXPECT_EQ(watch.seen[0].kind, filesync::SyncKind::File);
        EXPECT_EQ(watch.seen[0].target, old) << "the file was synced after the rename";
        EXPECT_EQ(watch.seen[1].kind, filesync::SyncKind::Folder);
        EXPECT_EQ(watch.seen[1].path, QFileInfo(target).absolutePath());
        EXPECT_EQ(watch.seen[1].target, written) << "the folder was synced before the rename";
    }
}

TEST(FileSync, SyncingAMissingFileOrFolderFails)
{
    TempFolder dir;
    EXPECT_FALSE(filesync::SyncFileAt(dir.file(QStringLiteral("none"))));
    EXPECT_FALSE(filesync::SyncFolder(dir.file(QStringLiteral("none"))));
    EXPECT_TRUE(filesync::SyncFolder(dir.path()));
}

// A disk that refuses the bytes: the save fails, the old file stays and no
// temporary file is left beside it.
TEST(FileSync, ARefusedSyncFailsTheSaveAndKeepsTheOldFile)
{
    TempFolder dir;
    const QString target = dir.file(QStringLiteral("target.txt"));
    const QByteArray old("the old file");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    testsupport::RefuseSyncs refuse([](filesync::SyncKind kind, const QString &) {
        return kind == filesync::SyncKind::File ? EIO : 0;
    });
    EXPECT_THROW(workbook::SaveFileAtomically(target, QByteArrayLiteral("new bytes")), WorkbookError);
    EXPECT_EQ(testsupport::fileContents(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target.txt")});
    EXPECT_TRUE(filesync::SyncFolder(dir.path())) << "only the file syncs were refused";
}

// A large file replaced is held open across the rename and let go afterwards
// on a thread of its own: the new file is in place at once, and the old one's
// handle does not outlive the save for long.
TEST(FileSync, AReplacedLargeFileIsLetGoAfterTheRename)
{
    TempFolder dir;
    const QString target = dir.file(QStringLiteral("large.xls"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 << 20, 'x'));
    }
    const auto heldOpen = [] {
        int held = 0;
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget().contains(QStringLiteral("large.xls")))
                ++held;
        return held;
    };
    workbook::SaveFileAtomically(target, QByteArrayLiteral("new bytes"));
    EXPECT_EQ(testsupport::fileContents(target), QByteArrayLiteral("new bytes"));
    QElapsedTimer waited;
    waited.start();
    while (heldOpen() > 0 && !waited.hasExpired(testsupport::EventWaitMs))
        QThread::msleep(10);
    EXPECT_EQ(heldOpen(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("large.xls")});
}
