// A child process for the tests that need one: a program start that dies at a
// chosen moment, one that finds its disk full, or a second program holding a
// database.
//
//   fault_child open <folder>   the open sequence on <folder>, as at a start;
//                               prints each message, then "OPENED" or "FAILED"
//                               and "WRITES <n>", the engine's page writes to
//                               files of the folder
//   fault_child hold <file>     attaches the file, prints "HELD" and keeps it
//                               until its input ends
//   fault_child xls <file> <n>  makes a workbook of n rows, prints "SAVING",
//                               saves it as an Excel 97-2003 file through
//                               workbook::SaveXls and prints "SAVED", for a
//                               parent that kills it in the middle
//
// In the environment, for "open":
//   PAYMORA_KILL_AT_WRITE=n     the process kills itself (SIGKILL) instead of the
//                               engine's n-th page write to a file of the folder
//   PAYMORA_DISK_ROOM=bytes     writes to files of the folder fail with ENOSPC once
//                               this many bytes have been written
//
// The engine and the program write through pwrite64 and write; this executable
// exports its own (ENABLE_EXPORTS), which the engine's library and Qt's bind to
// ahead of the C library's.

#include "foundation/db/Connection.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace {

std::string s_folder;                    // real path with a final "/"; empty: nothing watched
long s_killAt = 0;                       // 0: no kill
long long s_room = -1;                   // -1: no limit
std::atomic<long> s_pageWrites{0};
std::atomic<long long> s_written{0};

bool watched(int fd)
{
    if (s_folder.empty())
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    return std::string(path, static_cast<size_t>(n)).rfind(s_folder, 0) == 0;
}

// False (errno ENOSPC) when the bytes do not fit in what is left of the room.
bool roomFor(size_t bytes)
{
    if (s_room < 0)
        return true;
    if (s_written.fetch_add(static_cast<long long>(bytes)) + static_cast<long long>(bytes) > s_room) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite64");
    if (watched(fd)) {
        const long n = ++s_pageWrites;
        if (s_killAt > 0 && n >= s_killAt)
            ::kill(::getpid(), SIGKILL);
        if (!roomFor(count))
            return -1;
    }
    return next(fd, buf, count, offset);
}

extern "C" ssize_t write(int fd, const void *buf, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    if (fd > 2 && watched(fd) && !roomFor(count))
        return -1;
    return next(fd, buf, count);
}

namespace {

int open(const QString &folder)
{
    s_folder = QFileInfo(folder).canonicalFilePath().toStdString() + "/";
    s_killAt = std::atol(std::getenv("PAYMORA_KILL_AT_WRITE") ? std::getenv("PAYMORA_KILL_AT_WRITE") : "0");
    if (const char *room = std::getenv("PAYMORA_DISK_ROOM"))
        s_room = std::atoll(room);

    schema::OpenHooks hooks;
    hooks.showError = [](const QString &message) { std::cout << message.toStdString() << std::endl; };
    bool opened = false;
    try {
        auto conn = schema::OpenProgramDatabase(folder, hooks);
        opened = conn != nullptr;
    } catch (const db::DbError &e) {
        std::cout << e.message().toStdString() << std::endl;
    } catch (const std::exception &e) {
        std::cout << e.what() << std::endl;
    }
    std::cout << (opened ? "OPENED" : "FAILED") << std::endl << "WRITES " << s_pageWrites.load() << std::endl;
    return 0;
}

int hold(const QString &file)
{
    db::Connection conn;
    conn.open(file);
    std::cout << "HELD" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

int saveXls(const QString &file, int rows)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("Data"));
    for (int r = 0; r < rows; ++r) {
        workbook::Cell &name = sheet.cellAt(r, 0);
        name.type = workbook::CellType::Text;
        name.text = QStringLiteral("บุคคลที่ %1").arg(r + 1);
        for (int c = 1; c < 4; ++c) {
            workbook::Cell &amount = sheet.cellAt(r, c);
            amount.type = workbook::CellType::Number;
            amount.number = r * 10.25 + c;
        }
    }
    std::cout << "SAVING" << std::endl;
    workbook::SaveXls(book, file);
    std::cout << "SAVED" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("open"))
        return open(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("hold"))
        return hold(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("xls"))
        return saveXls(args[2], args[3].toInt());
    std::cerr << "usage: fault_child open <folder> | hold <file> | xls <file> <rows>" << std::endl;
    return 2;
}
