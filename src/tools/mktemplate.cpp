// Build step: writes the empty template database the program copies when its live
// database is missing.  Made fresh under a temporary name, synced, and renamed over
// the target (the folder synced after), so neither a failed build nor a power cut
// leaves a half-made template in the program folder.

#include "foundation/FileSync.h"
#include "foundation/db/Connection.h"
#include "foundation/db/Engine.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // file names are read as UTF-8 from here on
    if (argc != 2) {
        std::fprintf(stderr, "usage: mktemplate <KORVANE.FD_>\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    const QString staging = target + QStringLiteral(".tmp-") + QString::number(::getpid());
    QFile::remove(staging);
    try {
        db::Connection::create(staging);
        if (!filesync::SyncFileAt(staging)) {
            std::fprintf(stderr, "mktemplate: cannot sync %s: %s\n", qPrintable(staging), std::strerror(errno));
            QFile::remove(staging);
            return 1;
        }
        std::error_code ec;
        std::filesystem::rename(staging.toStdString(), target.toStdString(), ec);
        if (ec) {
            std::fprintf(stderr, "mktemplate: %s\n", ec.message().c_str());
            QFile::remove(staging);
            return 1;
        }
        if (!filesync::SyncFolderOf(target)) {
            std::fprintf(stderr, "mktemplate: cannot sync the folder of %s: %s\n", qPrintable(target),
                         std::strerror(errno));
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mktemplate: %s\n", e.what());
        QFile::remove(staging);
        return 1;
    }
    db::shutdown();
    return 0;
}
