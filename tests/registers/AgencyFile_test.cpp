// A file that cannot be written whole leaves the file of the same name as it
// was and no temporary file behind.  The write is made to fail half way by a
// file-size limit; this program opens no database, whose engine would write
// under the same limit.

#include "registers/AgencyFile.h"

#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs write with files limited to limit bytes; the limit and the signal go back afterwards.
void underSizeLimit(rlim_t limit, const std::function<void()> &write)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        write();
    } catch (...) {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        throw;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(AgencyFile, AFailedWriteLeavesTheOldFileAndNoTemporaryOne)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("d032567.upd"));
    putFile(path, "the file of last month");
    const QByteArray large(64 * 1024, 'x');
    for (const FileAccess access : {FileAccess::Usual, FileAccess::OwnerOnly}) {
        underSizeLimit(4096, [&] { EXPECT_THROW(SaveAgencyFile(path, large, access), std::runtime_error); });
        EXPECT_EQ(contents(path), QByteArray("the file of last month"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("d032567.upd")});
    }
    SaveAgencyFile(path, large, FileAccess::OwnerOnly);
    EXPECT_EQ(contents(path), large);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AgencyFile, AFailedWorkbookLeavesTheOldWorkbookAndNoTemporaryOne)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("D67010102.xls"));
    putFile(path, "last month's workbook");
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ม.ค.2567"));
    for (int r = 0; r < 2000; ++r)
        for (int c = 0; c < 20; ++c) {
            workbook::Cell &cell = sheet.cellAt(r, c);
            cell.type = workbook::CellType::Number;
            cell.number = r * 100 + c;
        }
    underSizeLimit(4096, [&] { EXPECT_THROW(workbook::SaveXls(book, path), WorkbookError); });
    EXPECT_EQ(contents(path), QByteArray("last month's workbook"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("D67010102.xls")});
}

} // namespace
