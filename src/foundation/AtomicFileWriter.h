#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The one way the program puts a file in place: the bytes go to a temporary
// name beside the target, ".<name>.<8 hex digits>.part", made owner-only;
// commit() syncs the file, gives it its permissions, renames it over the
// target and syncs the folder.  A writer dropped without commit() removes its
// temporary file.  A process killed in the middle leaves the old file whole;
// the temporary one is removed at the next start, by its name in the
// program's folder and its Backup folder, and anywhere else through the
// pending record made before it exists (RegisterPendingFile).
//
// The bytes come through write(), or from a library given handle() (one that
// writes on a descriptor) or temporaryName() (one that opens the file by
// name and writes over it).
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // False (with error()) when the temporary file could not be made.
    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    const QString &temporaryName() const { return m_tempName; }
    const QString &path() const { return m_path; }

    // Every byte or false; after a failure nothing more is written.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    qint64 written() const { return m_written; }
    // A write made on handle() failed with `error`: the file is not committed.
    void fail(int error);

    // The finished file's permissions; by default those of the file it
    // replaces, or else read and write for everyone the umask allows.
    void setFinalMode(mode_t mode) { m_mode = mode; }
    static mode_t usualMode();

    // False when the file is not in place, or when it is but its folder could
    // not be synced (placed() tells which).
    bool commit();
    bool placed() const { return m_placed; }

    // The system's error number of the first failure, and its Thai reason.
    int error() const { return m_error; }
    QString errorString() const;

private:
    bool failed(int error);
    void discard();

    QString m_path;
    QString m_tempName;
    QString m_record;
    int m_fd = -1;
    qint64 m_written = 0;
    int m_error = 0;
    mode_t m_mode = static_cast<mode_t>(-1);
    bool m_placed = false;
};
