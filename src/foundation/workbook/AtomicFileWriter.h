#pragma once

#include <QByteArray>
#include <QString>

namespace workbook {

// The atomic save for a file written piece by piece: the pieces go to a
// temporary name beside the target (".<name>.<8 hex digits>.part", a name
// the leftover-files cleaner knows), made owner-only; commit() syncs the
// file, gives it the permissions of the file it replaces (or the usual ones),
// renames it over the target and syncs the folder.  A writer dropped without
// commit() removes its temporary file; a process killed in the middle leaves
// the old file whole, and the temporary one is found at the next start
// through its pending record (see RegisterPendingFile).
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // False (with errorString()) when the temporary file could not be made.
    bool isOpen() const { return m_fd >= 0; }
    // Every byte or false; after a failure nothing more is written.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    qint64 written() const { return m_written; }
    bool commit();
    const QString &errorString() const { return m_error; }
    const QString &temporaryName() const { return m_tempName; }

private:
    bool fail(const QString &what);
    void discard();

    QString m_path;
    QString m_tempName;
    QString m_record;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_failed = false;
    QString m_error;
};

} // namespace workbook
