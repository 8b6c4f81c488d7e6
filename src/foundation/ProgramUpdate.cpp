/*
 * Replaces the running program in two steps that meet only through a file on disk.
 * DownloadUpdateFile leaves the unpacked program at UnpackedUpdatePath; InstallUpdate, given the
 * same folder and file name, checks it there and renames it over hooks.programPath. The second
 * step belongs after the first has returned true. Failures come back as false with a logged reason
 * or, around unpacking, as UpdateError. With the default hooks the new program's path is only
 * remembered, and a routine that Qt runs while the application object is destroyed starts it.
 */
#include "foundation/ProgramUpdate.h"

#include "foundation/Currency.h"
#include "foundation/FileSync.h"
#include "foundation/Internet.h"
#include "foundation/MoneyText.h"
#include "foundation/UpdateSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr qint64 InflateBlock = 10240;
constexpr qint64 MaxSignatureBytes = 1024;

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString DownloadFailureLine(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::NoSession: return QStringLiteral("    - Download fail!");
    case DownloadStatus::OpenFailed: return QStringLiteral("    - Open internet fail!");
    case DownloadStatus::SaveFailed: return QStringLiteral("    - Save temporary file fail!");
    case DownloadStatus::ReadFailed: return QStringLiteral("    - Download file fail!");
    case DownloadStatus::Cancelled: return QStringLiteral("    - Download cancelled!");
    case DownloadStatus::Done: break;
    }
    return QString();
}

QString SignatureFailureLine(SignatureCheck check)
{
    QString reason;
    switch (check) {
    case SignatureCheck::NoKey: reason = QStringLiteral("No update key is set, the update file can not be checked!"); break;
    case SignatureCheck::BadKey: reason = QStringLiteral("The update key is not valid!"); break;
    case SignatureCheck::Unreadable: reason = QStringLiteral("Can not read the update file!"); break;
    case SignatureCheck::Mismatch: reason = QStringLiteral("Signature check fail!"); break;
    case SignatureCheck::Good: break;
    }
    // The line says the file is gone, so the caller has to remove it as well; InstallUpdate does
    // so just before logging this.
    return QStringLiteral("    - ") + reason + QStringLiteral(" The update file is deleted.");
}

// The new program waits for the whole of this one to end: the database and
// every file are closed by the time the application object goes.
QString &PendingProgram()
{
    static QString program;
    return program;
}

void StartPendingProgram()
{
    const QString program = PendingProgram();
    // Cleared before the start, so that another run of this routine launches nothing.
    PendingProgram().clear();
    if (!program.isEmpty())
        QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

// Frees zlib's state on every way out of InflatePackage, exceptions included. ready is set only
// once inflateInit has succeeded, so a stream that was never set up is not ended.
struct InflateStream
{
    z_stream stream{};
    bool ready = false;
    ~InflateStream()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

} // namespace

void LineLog::ReplaceLast(const QString &line)
{
    // With no line to replace, the text becomes the first line instead of last() being called on
    // an empty list.
    if (lines.isEmpty())
        lines.append(line);
    else
        lines.last() = line;
    replaced.append(line);
}

UpdateHooks DefaultUpdateHooks()
{
    UpdateHooks hooks;
    hooks.programPath = QCoreApplication::applicationFilePath();
    hooks.startProgram = [](const QString &program) {
        // The static initialiser runs once, so the post routine is registered a single time
        // however often the hook is called; a later call only changes the remembered path.
        static const bool routineAdded = [] {
            qAddPostRoutine(StartPendingProgram);
            return true;
        }();
        Q_UNUSED(routineAdded);
        PendingProgram() = program;
    };
    hooks.quit = [] {
        // Queued, so the quit is handled when the event loop next runs, and InstallUpdate can
        // return to its caller first.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return hooks;
}

QString UnpackedUpdatePath(const QString &folder, const QString &fileName)
{
    // completeBaseName drops only the last extension: "prog.1.zip" becomes "prog.1.$$$".
    return QDir(folder).filePath(QFileInfo(fileName).completeBaseName() + QStringLiteral(".$$$"));
}

QString ByteCountLine(qint64 total)
{
    const QString count = total == 0 ? QStringLiteral("0") : FormatFloat(QStringLiteral("###,###,###"), Currency::baht(total));
    return QStringLiteral("    ") + count + QStringLiteral(" Byte(s).");
}

bool DownloadUpdateFile(const QString &fileName, const QString &folder, TextLog &log, const UpdateLimits &limits)
{
    log.Add(QStringLiteral("Start download ") + Quoted(fileName) + QStringLiteral(" update file."));
    const QString package = QDir(folder).filePath(fileName);
    // An old package has to go first, because the transfer below is told to refuse an existing
    // file.
    if (QFileInfo::exists(package) && !QFile::remove(package)) {
        log.Add(DownloadFailureLine(DownloadStatus::SaveFailed));
        return false;
    }
    const DownloadStatus status = DownloadToFile(
        DownloadSiteUrl(fileName), package,
        [&log](qint64 total) {
            // A total of 0 opens a new line for the count, and later totals overwrite it. Without
            // that line the first ReplaceLast would overwrite the "Start download" line.
            if (total == 0)
                log.Add(ByteCountLine(0));
            else
                log.ReplaceLast(ByteCountLine(total));
            log.Refresh();
        },
        limits.packageBytes, ExistingFile::Refuse, limits.transfer);
    if (status != DownloadStatus::Done) {
        log.Add(DownloadFailureLine(status));
        return false;
    }

    const QString unpacked = UnpackedUpdatePath(folder, fileName);
    // InflatePackage creates its target only as a new file, so a leftover from an earlier run
    // would make it fail. If the leftover can't be removed, the fresh package is dropped too.
    if (QFileInfo::exists(unpacked) && !QFile::remove(unpacked)) {
        QFile::remove(package);
        throw UpdateError(QStringLiteral("Can not delete ") + unpacked);
    }
    log.Add(QStringLiteral("Uncompress From ") + fileName + QStringLiteral(" --> ") + unpacked);
    log.Refresh();
    // The reason is logged here and the error passed on, so the log is already complete when the
    // caller catches it. The partly written target has been removed by InflatePackage itself.
    try {
        InflatePackage(package, unpacked, limits.programBytes);
    } catch (const UpdateError &error) {
        QFile::remove(package);
        log.Add(QStringLiteral("    - ") + error.message());
        throw;
    }
    QFile::remove(package);
    return true;
}

void InflatePackage(const QString &package, const QString &target, qint64 maxBytes)
{
    QFile in(package);
    if (!in.open(QIODevice::ReadOnly))
        throw UpdateError(QStringLiteral("Can not read ") + package);
    // Never written into an old file: a stale one must have gone before.
    QFile out(target);
    // Thrown directly rather than through fail, which would remove the target: a file that already
    // stood there is left alone.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw UpdateError(QStringLiteral("Can not create ") + target);
    // Removes the partial target and hands back the error for the caller to throw. It is usable
    // only once out is open, as from then on the file is this function's own.
    auto fail = [&out](const QString &message) {
        out.close();
        out.remove();
        return UpdateError(message);
    };

    InflateStream z;
    if (inflateInit(&z.stream) != Z_OK)
        throw fail(QStringLiteral("Uncompress fail!"));
    z.ready = true;

    QByteArray input(InflateBlock, Qt::Uninitialized);
    QByteArray output(InflateBlock, Qt::Uninitialized);
    qint64 total = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // Input is read only when the last block is used up. One compressed block can fill the
        // output many times over, so several passes may work on a single read.
        if (z.stream.avail_in == 0) {
            const qint64 read = in.read(input.data(), InflateBlock);
            if (read < 0)
                throw fail(QStringLiteral("Can not read ") + package);
            // The file ran out before zlib reported the end of the stream, so what has been
            // unpacked is incomplete.
            if (read == 0)
                throw fail(QStringLiteral("Uncompress fail! The update file ends too early."));
            z.stream.next_in = reinterpret_cast<Bytef *>(input.data());
            z.stream.avail_in = static_cast<uInt>(read);
        }
        z.stream.next_out = reinterpret_cast<Bytef *>(output.data());
        z.stream.avail_out = static_cast<uInt>(InflateBlock);
        result = inflate(&z.stream, Z_NO_FLUSH);
        // Z_BUF_ERROR means only that this pass could make no progress, and zlib can go on with
        // more input or room. Other results, including a request for a preset dictionary, end the
        // unpacking.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw fail(QStringLiteral("Uncompress fail! ") +
                       QString::fromLatin1(z.stream.msg ? z.stream.msg : "The update file is not valid."));
        // avail_out is the room left over: if 240 of the 10240 bytes are still free, 10000 were
        // produced.
        const qint64 produced = InflateBlock - z.stream.avail_out;
        total += produced;
        // Tested before the write, so the target never grows past maxBytes; a program of exactly
        // maxBytes still passes.
        if (total > maxBytes)
            throw fail(QStringLiteral("Uncompress fail! The program is larger than allowed."));
        if (out.write(output.constData(), produced) != produced)
            throw fail(QStringLiteral("Can not write ") + target);
    }
    // QFile buffers its writes, so a full disk may show only here or at the close below; both are
    // checked before the file counts as complete.
    if (!out.flush())
        throw fail(QStringLiteral("Can not write ") + target);
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw fail(QStringLiteral("Can not write ") + target);
}

bool InstallUpdate(const QString &fileName, const QString &folder, TextLog &log, const UpdateHooks &hooks,
                   const UpdateLimits &limits)
{
    const QString unpacked = UnpackedUpdatePath(folder, fileName);
    const QString program = hooks.programPath;
    log.Add(QStringLiteral("Check signature of ") + unpacked);
    log.Refresh();

    QByteArray signature;
    const DownloadStatus fetched =
        DownloadToMemory(DownloadSiteUrl(fileName + QStringLiteral(".sig")), &signature, MaxSignatureBytes,
                         limits.transfer.allowedFor(MaxSignatureBytes));
    if (fetched != DownloadStatus::Done) {
        QFile::remove(unpacked);
        log.Add(QStringLiteral("    - Download signature fail! The update file is deleted."));
        return false;
    }
    // The signature covers the unpacked program, not the package, so the check can only follow the
    // unpacking.
    const SignatureCheck check = VerifyFileSignature(unpacked, signature, CfgUpdateKey, limits.programBytes);
    if (check != SignatureCheck::Good) {
        QFile::remove(unpacked);
        log.Add(SignatureFailureLine(check));
        return false;
    }

    // The new file runs as the old one did.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther;
    // An existing program's permissions are kept, with read and execute for the owner added. If
    // there is none, the default above applies, which is 0755 in octal.
    if (QFileInfo::exists(program))
        permissions = QFile::permissions(program) | QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(unpacked, permissions);

    // Logs errno's reason; the new file goes unless it has taken its place.
    const auto notReplaced = [&log, &program, &unpacked](bool dropNewFile) {
        // errno is read before the removal and the logging below, since either may change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (dropNewFile)
            QFile::remove(unpacked);
        log.Add(QStringLiteral("    - Can not replace ") + program + QStringLiteral(": ") + reason);
        return false;
    };
    // The new program (and its permissions) reach the disk before it takes the
    // old one's name, so a power cut never leaves an empty program file.
    if (!filesync::SyncFileAt(unpacked))
        return notReplaced(true);
    // rename() replaces the program file in one step; QFile::rename would refuse
    // to replace an existing file.
    if (std::rename(QFile::encodeName(unpacked).constData(), QFile::encodeName(program).constData()) != 0)
        return notReplaced(true);
    // Until the folder holds the new entry a power cut may bring the old
    // program back, so the update is not done yet.
    if (!filesync::SyncFolderOf(program))
        return notReplaced(false);
    log.Add(QStringLiteral("Update complete!"));
    log.Refresh();
    // The start is requested before the quit, because the default hook must have noted the path by
    // the time the application ends. Either hook may be empty and is then skipped.
    if (hooks.startProgram)
        hooks.startProgram(program);
    if (hooks.quit)
        hooks.quit();
    return true;
}
