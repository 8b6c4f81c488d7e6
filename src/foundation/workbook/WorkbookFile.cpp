#include "foundation/workbook/WorkbookFile.h"

#include "foundation/FileSync.h"
#include "foundation/workbook/FilePermissions.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsStreamWriter.h"
#include "foundation/workbook/XlsWriter.h"
#include "foundation/workbook/XlsxReader.h"
#include "foundation/workbook/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace workbook {

namespace {

QString readFailure(const QString &path, const QString &why)
{
    return QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: %1\n%2").arg(QDir::toNativeSeparators(path), why);
}

QString saveFailure(const QString &path, const QString &why)
{
    return QStringLiteral("ไม่สามารถบันทึกแฟ้ม %1 ได้\n%2").arg(QDir::toNativeSeparators(path), why);
}

// The rename is kept only once the folder is on the disk too.
void syncFolderAfterRename(const QString &path)
{
    if (!filesync::SyncFolderOf(path))
        throw WorkbookError(saveFailure(path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

FileKind DetectFileKind(const QByteArray &head)
{
    static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (head.startsWith(compound))
        return FileKind::Xls;
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return FileKind::Xlsx;
    return FileKind::Unknown;
}

Workbook ReadWorkbook(const QString &path, FileKind *kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(readFailure(path, QStringLiteral("ไม่พบแฟ้มหรือไม่มีสิทธิ์เปิดแฟ้ม")));
    if (file.size() > MaxFileSize)
        throw WorkbookError(readFailure(path, reason::tooLarge()));
    // The size is only what the file system says; read with the bound all the same.
    QByteArray bytes;
    bytes.reserve(file.size());
    for (;;) {
        const QByteArray chunk = file.read(1024 * 1024);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > MaxFileSize)
            throw WorkbookError(readFailure(path, reason::tooLarge()));
    }
    file.close();
    try {
        const FileKind found = DetectFileKind(bytes);
        if (kind)
            *kind = found;
        switch (found) {
        case FileKind::Xls:
            return ReadXls(bytes);
        case FileKind::Xlsx:
            return ReadXlsx(bytes);
        case FileKind::Unknown:
            break;
        }
        throw WorkbookError(reason::damaged());
    } catch (const WorkbookError &e) {
        throw WorkbookError(readFailure(path, e.message()));
    } catch (const std::bad_alloc &) {
        throw WorkbookError(readFailure(path, reason::tooLarge()));
    }
}

void SaveFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: through Qt's write buffer a short write (a full disk, a file
    // size limit) is dropped at commit and a cut-off file renamed over the old
    // one; written straight, it comes back as a short count and nothing is renamed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size())
        throw WorkbookError(saveFailure(path, file.errorString()));
    QString why;
    if (!filesync::CommitSynced(file, &why))
        throw WorkbookError(saveFailure(path, why));
}

void SaveXls(const Workbook &book, const QString &path)
{
    // The compound file is made whole in memory and written like any other
    // file: libgsf's own saving leaves its temporary file in the officer's
    // folder when the program is killed in the middle.
    QByteArray file;
    try {
        file = XlsFile(book);
    } catch (const WorkbookError &e) {
        throw WorkbookError(saveFailure(path, e.message()));
    }
    SaveFileAtomically(path, file);
}

void SaveXlsStreamed(const QString &path, const std::function<void(XlsStreamWriter &)> &fill)
{
    // The compound file's library readies itself once, which takes a few
    // milliseconds: done before the sheet, while a caller that feeds it from
    // another thread is still reading.
    EnsureGsf();
    XlsStreamWriter stream;
    try {
        fill(stream);
    } catch (const WorkbookError &e) {
        throw WorkbookError(saveFailure(path, e.message()));
    }
    // The stream goes into the compound file piece by piece and the compound
    // file straight into the temporary file: a long sheet is never copied
    // whole from one array into another.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw WorkbookError(saveFailure(path, file.errorString()));
    try {
        WriteCompoundFile(file.handle(), [&stream](const PieceWriter &write) { stream.finish(write); });
    } catch (const WorkbookError &e) {
        file.cancelWriting();
        throw WorkbookError(saveFailure(path, e.message()));
    }
    QString why;
    if (!filesync::CommitSynced(file, &why))
        throw WorkbookError(saveFailure(path, why));
}

void SaveXlsx(const Workbook &book, const QString &path)
{
    // The writer opens the file by name, so it gets a fresh name beside the target.
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw WorkbookError(saveFailure(path, temp.errorString()));
    const QString tempName = temp.fileName();
    temp.close();
    try {
        WriteXlsxFile(book, tempName);
    } catch (const WorkbookError &e) {
        throw WorkbookError(saveFailure(path, e.message()));
    }
    GiveFinishedPermissions(tempName, target.absoluteFilePath());
    if (!filesync::SyncFileAt(tempName))
        throw WorkbookError(saveFailure(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        throw WorkbookError(saveFailure(path, QStringLiteral("เปลี่ยนชื่อแฟ้มชั่วคราวไม่ได้")));
    temp.setAutoRemove(false);
    syncFolderAfterRename(path);
}

void SaveCsv(const Workbook &book, const QString &path, const CsvDocument::Options &options)
{
    if (book.sheetCount() == 0)
        throw WorkbookError(saveFailure(path, QStringLiteral("สมุดงานไม่มีแผ่นงาน")));
    const int active = book.activeSheet() >= 0 && book.activeSheet() < book.sheetCount() ? book.activeSheet() : 0;
    CsvDocument::fromSheet(book, book.sheet(active), options).save(path);
}

} // namespace workbook
