#include "foundation/workbook/WorkbookFile.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/FileError.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsStreamWriter.h"
#include "foundation/workbook/XlsWriter.h"
#include "foundation/workbook/XlsxReader.h"
#include "foundation/workbook/XlsxWriter.h"

#include <QDir>
#include <QFile>

#include <new>

namespace workbook {

namespace {

QString readFailure(const QString &path, const QString &why)
{
    return QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: %1\n%2").arg(QDir::toNativeSeparators(path), why);
}

QString saveFailure(const QString &path, const QString &why)
{
    return FileSaveFailure(path, why);
}

// The file put in place, or the reason it was not, naming the file.
void commit(AtomicFileWriter &file, const QString &path)
{
    if (!file.commit())
        throw WorkbookError(saveFailure(path, file.errorString()));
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

QByteArray ReadEditedFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw WorkbookError(f.errorString());
    if (f.size() > MaxFileSize)
        throw WorkbookError(reason::tooLarge());
    return f.readAll();
}

namespace {

// The file's bytes within the bound, and what reads them, its failures
// told naming the file.
template <typename Read>
auto readFile(const QString &path, FileKind *kind, Read &&read)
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
        if (found == FileKind::Unknown)
            throw WorkbookError(reason::damaged());
        return read(bytes, found);
    } catch (const WorkbookError &e) {
        throw WorkbookError(readFailure(path, e.message()));
    } catch (const std::bad_alloc &) {
        throw WorkbookError(readFailure(path, reason::tooLarge()));
    }
}

} // namespace

Workbook ReadWorkbook(const QString &path, FileKind *kind)
{
    return readFile(path, kind, [](const QByteArray &bytes, FileKind found) {
        return found == FileKind::Xls ? ReadXls(bytes) : ReadXlsx(bytes);
    });
}

Workbook OpenWorkbook(const QString &path, FileKind *kind, std::unique_ptr<XlsxSheets> &sheets)
{
    sheets.reset();
    return readFile(path, kind, [&sheets](const QByteArray &bytes, FileKind found) {
        if (found == FileKind::Xls)
            return ReadXls(bytes);
        Workbook book;
        sheets = std::make_unique<XlsxSheets>(bytes, book);
        return book;
    });
}

void SaveFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter file(path);
    file.write(bytes);
    commit(file, path);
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
    AtomicFileWriter file(path);
    if (!file.isOpen())
        throw WorkbookError(saveFailure(path, file.errorString()));
    try {
        WriteCompoundFile(file.handle(), [&stream](const PieceWriter &write) { stream.finish(write); });
    } catch (const WorkbookError &e) {
        throw WorkbookError(saveFailure(path, e.message()));
    }
    commit(file, path);
}

void SaveXlsx(const Workbook &book, const QString &path)
{
    // The writer opens the file by name and writes over it.
    AtomicFileWriter file(path);
    if (!file.isOpen())
        throw WorkbookError(saveFailure(path, file.errorString()));
    try {
        WriteXlsxFile(book, file.temporaryName());
    } catch (const WorkbookError &e) {
        throw WorkbookError(saveFailure(path, e.message()));
    }
    commit(file, path);
}

void SaveCsv(const Workbook &book, const QString &path, const CsvDocument::Options &options)
{
    if (book.sheetCount() == 0)
        throw WorkbookError(saveFailure(path, QStringLiteral("สมุดงานไม่มีแผ่นงาน")));
    const int active = book.activeSheet() >= 0 && book.activeSheet() < book.sheetCount() ? book.activeSheet() : 0;
    CsvDocument::fromSheet(book, book.sheet(active), options).save(path);
}

} // namespace workbook
