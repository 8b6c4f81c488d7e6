#include "foundation/db/Engine.h"

#include <ibase.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

bool s_engineUsed = false;
std::atomic<void (*)()> s_signalNotice{nullptr};

int confirmShutdown(const int reason, const int, void *)
{
    if (reason != fb_shutrsn_signal)
        return 0;
    if (void (*notice)() = s_signalNotice.load())
        notice();
    return 1;
}

// Detaches and stops the engine when the process ends normally; without it the
// engine's threads may still run while static objects are being destroyed.
struct ShutdownAtExit
{
    ~ShutdownAtExit() { shutdown(); }
};

// A folder of our own: created 0700, or an existing one that is a real folder of ours.
bool usableFolder(const std::string &dir)
{
    if (::mkdir(dir.c_str(), 0700) == 0)
        return true;
    struct stat st{};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

std::string chooseLockFolder()
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st{};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
            const std::string dir = std::string(runtime) + "/paymora-firebird";
            if (usableFolder(dir))
                return dir;
        }
    }
    const std::string dir = "/tmp/paymora-firebird-" + std::to_string(::getuid());
    if (usableFolder(dir))
        return dir;
    // Someone else holds that name; a folder unique to this process still works for
    // a program that opens its database alone.
    std::string unique = dir + "-XXXXXX";
    if (::mkdtemp(unique.data()))
        return unique;
    return dir;
}

} // namespace

void prepareEngine()
{
    static ShutdownAtExit guard;
    s_engineUsed = true;

    const char *lock = std::getenv("FIREBIRD_LOCK");
    if (!lock || !*lock)
        ::setenv("FIREBIRD_LOCK", chooseLockFolder().c_str(), 1);

    // The engine turns file names into bytes through the C library's character type;
    // under the plain "C" locale a Thai folder name fails to open.
    const char *ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

QString lockFolder()
{
    return QString::fromLocal8Bit(qgetenv("FIREBIRD_LOCK"));
}

void refuseSignalShutdown(void (*notice)())
{
    static const bool registered = [] {
        ISC_STATUS_ARRAY status{};
        return fb_shutdown_callback(status, &confirmShutdown, fb_shut_confirmation, nullptr) == 0;
    }();
    (void)registered;
    s_signalNotice = notice;
}

void shutdown()
{
    if (!s_engineUsed)
        return;
    s_engineUsed = false;
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

} // namespace db
