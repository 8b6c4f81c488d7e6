// A child process for the tests that need one: a program start that dies at a
// chosen moment, one that finds its disk full, or a second program holding a
// database.
//
//   fault_child open <folder>   the open sequence on <folder>, as at a start;
//                               prints each message, then "OPENED" or "FAILED"
//                               (with "CAUSE TOLD" when its message said why)
//                               and "WRITES <n>", the engine's page writes to
//                               files of the folder
//   fault_child hold <file>     attaches the file, prints "HELD" and keeps it
//                               until its input ends
//   fault_child save <writer> <program folder> <file> <n>
//                               makes what the writer saves (n rows, or n
//                               pages), prints "SAVING", saves it into <file>
//                               with the pending records in <program folder>,
//                               and prints "SAVED", or "FAILED" and the
//                               message; for a parent that kills it in the
//                               middle or fills its disk.  The writers: xls
//                               (workbook::SaveXls), streamed
//                               (workbook::SaveXlsStreamed), xlsx
//                               (workbook::SaveXlsx), merge (an .xlsx sheet
//                               edited through workbook::XlsxEditor) and pdf
//                               (TKvPdf written page by page)
//   fault_child serve <writer> <n>
//                               makes what the writer saves once, prints
//                               "READY", then saves it again for each request
//                               line in a copy of itself (see serve())
//
// In the environment, for "open":
//   PAYMORA_KILL_AT_WRITE=n     the process kills itself (SIGKILL) instead of the
//                               engine's n-th page write to a file of the folder
//   PAYMORA_DISK_ROOM=bytes     writes to files of the folder fail with ENOSPC once
//                               this many bytes have been written
// and for "save":
//   PAYMORA_KILL_AT_SYNC=n      the process kills itself (SIGKILL) at the n-th
//                               sync of the save, before it runs
//   PAYMORA_DISK_ROOM=bytes     as above, for files of the folder of <file>
//   PAYMORA_FILE_LIMIT=bytes    the process may write no file larger than this
//                               (ulimit -f), and is told so by EFBIG
//
// The engine and the program write through pwrite64 and write; this executable
// exports its own (ENABLE_EXPORTS), which the engine's library and Qt's bind to
// ahead of the C library's.

#include "foundation/FileSync.h"
#include "foundation/LeftoverFiles.h"
#include "foundation/db/Connection.h"
#include "foundation/schema/DatabaseFile.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsStreamWriter.h"
#include "foundation/workbook/XlsxEditor.h"
#include "printengine/JpegEncoder.h"
#include "printengine/LibKvPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
    db::Connection conn;
    schema::DatabaseFile file(conn, folder, hooks);
    try {
        opened = file.OpenDatabaseFile();
    } catch (const db::DbError &e) {
        std::cout << e.message().toStdString() << std::endl;
    } catch (const std::exception &e) {
        std::cout << e.what() << std::endl;
    }
    conn.close();
    std::cout << (opened ? "OPENED" : "FAILED") << std::endl;
    if (file.FailureCauseTold())
        std::cout << "CAUSE TOLD" << std::endl;
    std::cout << "WRITES " << s_pageWrites.load() << std::endl;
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

workbook::Workbook rowsBook(int rows)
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
    return book;
}

long long environmentNumber(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::atoll(value) : 0;
}

// What a writer saves, made before the save, and the save itself into a file.
struct Prepared
{
    QTemporaryDir scratch;
    std::shared_ptr<workbook::Workbook> book;
    std::unique_ptr<workbook::XlsxEditor> editor;
    QByteArray jpeg;
    int width = 0, height = 0;
    int size = 0;
    std::function<void(const QString &file)> saving;
};

// What the writer saves is made first, and anything it needs on the side (the
// workbook an .xlsx merge starts from), outside the folders watched.
std::unique_ptr<Prepared> prepare(const QString &writer, int size)
{
    auto p = std::make_unique<Prepared>();
    Prepared &d = *p;
    d.size = size;
    d.book = std::make_shared<workbook::Workbook>(rowsBook(writer == QLatin1String("pdf") ? 0 : size));
    if (writer == QLatin1String("xls")) {
        d.saving = [&d](const QString &file) { workbook::SaveXls(*d.book, file); };
    } else if (writer == QLatin1String("streamed")) {
        d.saving = [&d](const QString &file) {
            workbook::SaveXlsStreamed(file, [&](workbook::XlsStreamWriter &out) {
                out.addSheet(QStringLiteral("Data"));
                for (const auto &[row, cells] : d.book->sheet(0).rows())
                    for (const workbook::Cell &c : cells)
                        out.put(row, c.column, c.type, c.number, c.text, 0);
            });
        };
    } else if (writer == QLatin1String("xlsx")) {
        d.saving = [&d](const QString &file) { workbook::SaveXlsx(*d.book, file); };
    } else if (writer == QLatin1String("merge")) {
        const QString source = d.scratch.filePath(QStringLiteral("source.xlsx"));
        workbook::SaveXlsx(*d.book, source);
        d.editor = std::make_unique<workbook::XlsxEditor>(source, QStringLiteral("Data"));
        for (int r = 0; r < size; ++r)
            d.editor->setNumber(r, 4, r * 3.5);
        d.saving = [&d](const QString &file) { d.editor->save(file); };
    } else if (writer == QLatin1String("pdf")) {
        QImage page(620, 877, QImage::Format_RGB32);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
        d.jpeg = EncodeJpeg(page, 60);
        d.width = page.width();
        d.height = page.height();
        d.saving = [&d](const QString &file) {
            TKvPdf document(TPdfOrientation::Portrait, TPdfUnit::Mm, TPdfPageFormat::A4);
            document.WriteToFile(file);
            for (int n = 0; n < d.size; ++n) {
                document.AppendPage();
                document.PlaceJpeg(d.jpeg, d.width, d.height);
            }
            document.SaveToFile(file);
        };
    } else {
        std::cerr << "no writer " << writer.toStdString() << std::endl;
        return nullptr;
    }
    return p;
}

// The save into file, with the pending records in program and the limits and
// the kill the environment sets.
int saveInto(const Prepared &prepared, const QString &program, const QString &file)
{
    SetPendingRecordFolder(program);
    if (const long long room = environmentNumber("PAYMORA_DISK_ROOM")) {
        s_folder = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath().toStdString() + "/";
        s_room = room;
    }
    if (const long long limit = environmentNumber("PAYMORA_FILE_LIMIT")) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
    }
    if (const long long killAt = environmentNumber("PAYMORA_KILL_AT_SYNC")) {
        filesync::SetSyncWatcher([killAt, syncs = 0LL](filesync::SyncKind, const QString &) mutable {
            if (++syncs == killAt)
                ::kill(::getpid(), SIGKILL);
        });
    }
    std::cout << "SAVING" << std::endl;
    try {
        prepared.saving(file);
    } catch (const WorkbookError &e) {
        std::cout << "FAILED" << std::endl << e.message().toStdString() << std::endl;
        return 1;
    } catch (const EPrintError &e) {
        std::cout << "FAILED" << std::endl << e.message().toStdString() << std::endl;
        return 1;
    }
    std::cout << "SAVED" << std::endl;
    return 0;
}

int save(const QString &writer, const QString &program, const QString &file, int size)
{
    const std::unique_ptr<Prepared> prepared = prepare(writer, size);
    return prepared ? saveInto(*prepared, program, file) : 2;
}

// Many saves from one preparation: each request line (the program folder, the
// file and the environment's additions, each percent-encoded, separated by
// blanks) is saved by a copy of this process (fork), which prints "PID <n>"
// and then as "save" does; "END KILLED" or "END <exit code>" follows when it
// has gone.  The parent kills a copy by its number.
int serve(const QString &writer, int size)
{
    const std::unique_ptr<Prepared> prepared = prepare(writer, size);
    if (!prepared)
        return 2;
    std::cout << "READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QList<QByteArray> fields = QByteArray::fromStdString(line).split(' ');
        if (fields.size() < 2)
            continue;
        std::cout << std::flush;
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (qsizetype i = 2; i < fields.size(); ++i) {
                const QByteArray pair = QByteArray::fromPercentEncoding(fields[i]);
                const qsizetype eq = pair.indexOf('=');
                ::setenv(pair.left(eq).constData(), pair.mid(eq + 1).constData(), 1);
            }
            std::cout << "PID " << ::getpid() << std::endl;
            const int code = saveInto(*prepared, QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0])),
                                      QString::fromUtf8(QByteArray::fromPercentEncoding(fields[1])));
            std::cout << std::flush;
            std::_Exit(code);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status))
            std::cout << "END KILLED" << std::endl;
        else
            std::cout << "END " << WEXITSTATUS(status) << std::endl;
    }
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
    if (args.size() == 6 && args[1] == QLatin1String("save"))
        return save(args[2], args[3], args[4], args[5].toInt());
    if (args.size() == 4 && args[1] == QLatin1String("serve"))
        return serve(args[2], args[3].toInt());
    std::cerr << "usage: fault_child open <folder> | hold <file> | save <writer> <program folder> <file> <size>"
                 " | serve <writer> <size>"
              << std::endl;
    return 2;
}
