#include "foundation/LeftoverFiles.h"

#include "foundation/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QTemporaryFile puts six letters or digits in place of XXXXXX.
const QString Random = QStringLiteral("[A-Za-z0-9]{6}");
const QString Database = QStringLiteral(R"((?:KORVANE|KOR[0-9]{4})\.FDB)");

// A name matched whole: "$" alone would also take a name with a line feed at
// its end, and a record can name one.
QRegularExpression wholeName(const QString &pattern,
                             QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), options);
}

const QList<QRegularExpression> &patterns()
{
    static const QList<QRegularExpression> list{
        // schema::DatabaseFile and backup::RestoreFile: the database under its staging name.
        wholeName(QStringLiteral("%1\\.(?:new|restore)\\.%2").arg(Database, Random)),
        // A hidden copy of a database beside its target, as earlier versions made it.
        wholeName(QStringLiteral("\\.%1(?:\\.(?:new|restore)\\.%2)?\\.%2").arg(Database, Random)),
        // AtomicFileWriter and downloads: the file being written beside its target.
        wholeName(QStringLiteral("\\..+\\.[0-9a-f]{8}\\.part")),
        // The .xlsx writer and libgsf, as earlier versions saved workbooks.
        wholeName(QStringLiteral("\\..+\\.xlsx\\.%1").arg(Random), QRegularExpression::CaseInsensitiveOption),
        wholeName(QStringLiteral("\\.gsf-save-%1").arg(Random)),
        // TPageStore: the spill file of a long print run, between its making and its unlinking.
        wholeName(QStringLiteral("\\.paymora-pages\\.%1").arg(Random)),
    };
    return list;
}

const QRegularExpression &recordName()
{
    static const QRegularExpression name = wholeName(QStringLiteral("\\.pending\\.[0-9a-f]{8}"));
    return name;
}

struct RecordFolder
{
    QString path;
    QString real; // without symbolic links, as the records name folders
};

RecordFolder &recordFolder()
{
    static RecordFolder folder;
    return folder;
}

QString randomHex()
{
    return QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool isRegularFile(const QString &path)
{
    struct stat st{};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A record is a regular file this user made: another user's file in the
// program's folder says nothing about this user's files.
bool ownRegularFile(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The first line of a record.  The two paths follow on lines of their own, as
// the bytes of their names with every byte but a letter, a digit, "-", ".",
// "_", "~" and "/" written "%XX": a line feed, a tab or a Thai letter in a
// folder's name leaves the record three lines all the same.
const QByteArray RecordHeading("paymora pending 2");

QByteArray escapedPath(const QString &path)
{
    return encoded(path).toPercentEncoding("/");
}

// The path an escaped line names; nothing for a line not spelled as the
// writer spells it (each path has one spelling) or a name the system would
// not give back.
std::optional<QString> unescapedPath(const QByteArray &line)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(line);
    const QString path = QFile::decodeName(bytes);
    if (bytes.toPercentEncoding("/") != line || encoded(path) != bytes)
        return std::nullopt;
    return path;
}

struct RecordedNames
{
    QString target;
    QString temporary;
};

std::optional<RecordedNames> escapedNames(const QByteArray &record)
{
    QList<QByteArray> lines = record.split('\n');
    if (lines.size() != 4 || !lines[3].isEmpty() || lines[0] != RecordHeading)
        return std::nullopt;
    const std::optional<QString> target = unescapedPath(lines[1]);
    const std::optional<QString> temporary = unescapedPath(lines[2]);
    if (!target || !temporary)
        return std::nullopt;
    return RecordedNames{*target, *temporary};
}

// The form earlier versions wrote: the target and the temporary as they are,
// each followed by a line feed, so that a line feed in a name made more lines
// of it.  The two are told apart by length instead: the temporary's name is
// the target's with "." before it and ".<8 hex>.part" after it, fifteen bytes
// longer, in the same folder.
std::optional<RecordedNames> earlierNames(const QByteArray &record)
{
    const QByteArray text = record.endsWith('\n') ? record.chopped(1) : record;
    if (text.size() < 16 || (text.size() - 16) % 2 != 0)
        return std::nullopt;
    const qsizetype targetSize = (text.size() - 16) / 2;
    if (text[targetSize] != '\n')
        return std::nullopt;
    const QByteArray target = text.left(targetSize);
    const QByteArray temporary = text.mid(targetSize + 1);
    const RecordedNames names{QString::fromUtf8(target), QString::fromUtf8(temporary)};
    if (names.target.toUtf8() != target || names.temporary.toUtf8() != temporary)
        return std::nullopt;
    return names;
}

// An absolute path with no ".", ".." or empty step in it.
bool plainAbsolute(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)) || QDir::cleanPath(path) != path)
        return false;
    const QStringList steps = path.mid(1).split(QLatin1Char('/'));
    for (const QString &step : steps) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    }
    return true;
}

// The folder of `path`, opened step by step from the root without following
// a symbolic link; -1 when a step is a link, missing or not a folder.
int openFolderWithoutLinks(const QString &folder)
{
    int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QString &step : folder.mid(1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (dir < 0)
            break;
        const int next = ::openat(dir, encoded(step).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = next;
        struct stat st{};
        if (dir >= 0 && (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode))) {
            ::close(dir);
            dir = -1;
        }
    }
    return dir;
}

// Removes the temporary file a record named, if it is still a regular file of
// this user's in a folder reached without a link.
bool removeTemporary(const QString &temporary)
{
    const int dir = openFolderWithoutLinks(QFileInfo(temporary).path());
    if (dir < 0)
        return false;
    const QByteArray name = encoded(QFileInfo(temporary).fileName());
    struct stat st{};
    const bool removed = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
                         && st.st_uid == ::geteuid() && ::unlinkat(dir, name.constData(), 0) == 0;
    ::close(dir);
    return removed;
}

// The contents of a record, read from its open descriptor; an empty text for
// one too long to be a record.
QByteArray recordContents(int fd, const struct stat &st)
{
    constexpr qsizetype MostBytes = 16 * 1024;
    if (st.st_size > MostBytes)
        return QByteArray();
    QByteArray bytes(MostBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
        if (got == bytes.size())
            break;
    }
    if (got > MostBytes)
        return QByteArray();
    bytes.truncate(got);
    return bytes;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::function<void(const QString &)> &recordReadWatcher()
{
    static std::function<void(const QString &)> watcher;
    return watcher;
}

// Removes the record that was read, `read` being its descriptor's status, and
// nothing else: whatever has taken its name since (another user's record, a
// new one) stays.  The name is first moved aside under a fresh record name, in
// one step, so that the file then checked is the one removed; a file that is
// not the one read goes back to its name.
void removeReadRecord(int dir, const QByteArray &name, const struct stat &read)
{
    QByteArray aside;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 16)
            return;
        aside = QByteArrayLiteral(".pending.") + randomHex().toLatin1();
        if (::renameat2(dir, name.constData(), dir, aside.constData(), RENAME_NOREPLACE) == 0)
            break;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system that cannot move a name without replacing one:
            // the name is checked just before it goes.
            struct stat now{};
            if (::fstatat(dir, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, read))
                ::unlinkat(dir, name.constData(), 0);
        }
        return;
    }
    struct stat moved{};
    if (::fstatat(dir, aside.constData(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(moved, read)) {
        ::unlinkat(dir, aside.constData(), 0);
        return;
    }
    // Put back; should the name be taken again meanwhile, it keeps the fresh
    // record name, which the next start judges as it judges any record.
    ::renameat2(dir, aside.constData(), dir, name.constData(), RENAME_NOREPLACE);
}

// One record of the program's folder `dir`, judged and read through one
// descriptor: a record that is not a regular file of this user is left where
// it is (and anything but a regular file is never opened: a pipe would wait
// for a writer for ever); a record of this user's goes once read, after the
// temporary file it names, if it may, is removed.
void settleRecord(int dir, const QString &path, QStringList &removed)
{
    const QByteArray name = encoded(QFileInfo(path).fileName());
    struct stat named{};
    if (::fstatat(dir, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !ownRegularFile(named))
        return;
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !ownRegularFile(st)) {
        ::close(fd);
        return;
    }
    if (const std::optional<QString> temporary = PendingTemporaryOf(recordContents(fd, st))) {
        if (removeTemporary(*temporary))
            removed << *temporary;
    }
    if (recordReadWatcher())
        recordReadWatcher()(path);
    removeReadRecord(dir, name, st);
    ::close(fd);
}

} // namespace

bool IsLeftoverName(const QString &fileName)
{
    for (const QRegularExpression &pattern : patterns()) {
        if (pattern.match(fileName).hasMatch())
            return true;
    }
    return false;
}

void SetRecordReadWatcher(std::function<void(const QString &record)> watcher)
{
    recordReadWatcher() = std::move(watcher);
}

void SetPendingRecordFolder(const QString &folder)
{
    recordFolder() = {folder, folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath()};
}

QString RegisterPendingFile(const QString &target, const QString &tempPath)
{
    const RecordFolder &records = recordFolder();
    if (records.path.isEmpty())
        return QString();
    // Named by the folder's real path, the one the start will accept.
    const QString folder = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || folder == records.real || folder == records.real + QStringLiteral("/Backup"))
        return QString();
    const QByteArray contents = RecordHeading + '\n' + escapedPath(folder + QLatin1Char('/') + QFileInfo(target).fileName())
                                + '\n' + escapedPath(folder + QLatin1Char('/') + QFileInfo(tempPath).fileName())
                                + '\n';
    const QDir dir(records.path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString record = dir.filePath(QStringLiteral(".pending.") + randomHex());
        struct stat st{};
        if (::lstat(encoded(record).constData(), &st) == 0)
            continue;
        AtomicFileWriter file(record);
        file.setFinalMode(0600);
        if (file.write(contents) && file.commit())
            return record;
        break;
    }
    return QString();
}

void ReleasePendingFile(const QString &record)
{
    if (!record.isEmpty())
        ::unlink(encoded(record).constData());
}

std::optional<QString> PendingTemporaryOf(const QByteArray &record)
{
    const std::optional<RecordedNames> names =
        record.startsWith(RecordHeading + '\n') ? escapedNames(record) : earlierNames(record);
    if (!names)
        return std::nullopt;
    const QString &target = names->target;
    const QString &temporary = names->temporary;
    if (!plainAbsolute(target) || !plainAbsolute(temporary))
        return std::nullopt;
    const QFileInfo t(target), tmp(temporary);
    if (t.path() != tmp.path() || t.fileName().isEmpty())
        return std::nullopt;
    const QRegularExpression named = wholeName(
        QStringLiteral("\\.%1\\.[0-9a-f]{8}\\.part").arg(QRegularExpression::escape(t.fileName())));
    if (!named.match(tmp.fileName()).hasMatch())
        return std::nullopt;
    return temporary;
}

QStringList RemoveLeftoverFiles(const QString &appDir)
{
    QStringList removed;
    const QDir program(appDir);
    const auto names = [](const QDir &dir) {
        return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const int dir = ::open(encoded(program.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        for (const QString &name : names(program)) {
            if (recordName().match(name).hasMatch())
                settleRecord(dir, program.absoluteFilePath(name), removed);
        }
        ::close(dir);
    }
    for (const QDir &dir : {program, QDir(program.filePath(QStringLiteral("Backup")))}) {
        if (!dir.exists())
            continue;
        for (const QString &name : names(dir)) {
            const QString path = dir.absoluteFilePath(name);
            if (IsLeftoverName(name) && isRegularFile(path) && ::unlink(encoded(path).constData()) == 0)
                removed << path;
        }
    }
    return removed;
}
