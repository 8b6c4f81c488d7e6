#pragma once

#include "foundation/Internet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// The program replaces itself with a newer version from the maker's download
// site: the package (a zlib stream of the new program file) is fetched into the
// program's folder, unpacked beside it, its Ed25519 signature checked against
// the maker's key (CfgUpdateKey, Internet.h), and only then renamed over the
// program file.  The running program keeps its own open copy, so the rename
// needs no waiting; the new version starts once this one has ended.

// The lines of a log window: appended at the end, the last one replaced.
class TextLog
{
public:
    virtual ~TextLog() = default;
    virtual void Add(const QString &line) = 0;
    virtual void ReplaceLast(const QString &line) = 0;
    // Shows the lines now, while the caller keeps the event loop waiting.
    virtual void Refresh() {}
};

// A log kept in memory; replaced also keeps every text ReplaceLast was given.
class LineLog : public TextLog
{
public:
    void Add(const QString &line) override { lines.append(line); }
    void ReplaceLast(const QString &line) override;

    QStringList lines;
    QStringList replaced;
};

// A package that cannot be unpacked: a broken stream, or a program larger
// than allowed.  The message is the log's text.
class UpdateError : public std::runtime_error
{
public:
    explicit UpdateError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct UpdateLimits
{
    qint64 packageBytes = 256ll * 1024 * 1024;
    // The unpacked program; unpacking stops past it.
    qint64 programBytes = 512ll * 1024 * 1024;
    // How long the package and its signature may take to arrive, and what the
    // window does meanwhile (its cancel button).
    TransferLimits transfer;
};

// What the update needs from the running program, apart so that a test can
// stand in for a restart.
struct UpdateHooks
{
    // The program file the update replaces.
    QString programPath;
    // Starts the new program.
    std::function<void(const QString &program)> startProgram;
    // Ends this program normally.
    std::function<void()> quit;
};

// The running program's file; the new one starts when this program's
// application object ends (so that it never finds the database still held);
// quitting asks the application to end.
UpdateHooks DefaultUpdateHooks();

// Folder + fileName with the extension ".$$$": where the package is unpacked.
QString UnpackedUpdatePath(const QString &folder, const QString &fileName);

// "    10,000 Byte(s)."
QString ByteCountLine(qint64 total);

// Fetches download site + "downloads/" + fileName into folder, logging the
// running byte count in one line, then unpacks it into the ".$$$" file and
// deletes it.  False, with the reason logged, when the download fails, runs
// past its time or is cancelled; a package that cannot be unpacked throws
// UpdateError and leaves neither file.
bool DownloadUpdateFile(const QString &fileName, const QString &folder, TextLog &log,
                        const UpdateLimits &limits = {});

// Inflates the zlib stream of package into target, which must not exist, in
// blocks of 10240 bytes; throws UpdateError when the stream is broken, ends
// early or unpacks to more than maxBytes (target is then removed).
void InflatePackage(const QString &package, const QString &target, qint64 maxBytes);

// After DownloadUpdateFile: fetches the signature (fileName + ".sig" on the
// download site) and checks the ".$$$" file with it.  A file that fails is
// deleted and nothing else happens.  A good one takes the program file's
// permissions, is synced to the disk and renamed over it, and the folder is
// synced; then "Update complete!", the new program is started and this one
// asked to end.  When the sync or the rename fails the program file stays as
// it was and the log says why.  When only the folder's sync fails the new
// file is in place, but the log says why and nothing is started: the update
// might not outlast a power cut.
bool InstallUpdate(const QString &fileName, const QString &folder, TextLog &log, const UpdateHooks &hooks,
                   const UpdateLimits &limits = {});
