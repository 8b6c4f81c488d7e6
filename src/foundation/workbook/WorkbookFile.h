#pragma once

#include "foundation/workbook/CsvDocument.h"
#include "foundation/workbook/Workbook.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace workbook {

class XlsStreamWriter;
class XlsxSheets;

enum class FileKind { Unknown, Xls, Xlsx };

// Told by the first bytes, never by the name: a compound file is an Excel 5-2003
// workbook, a zip package an .xlsx one.
FileKind DetectFileKind(const QByteArray &head);

// Reads a workbook file.  On any failure it throws WorkbookError with
// "ไม่สามารถอ่านแฟ้ม Excel ได้: " and the file name, then the reason.
Workbook ReadWorkbook(const QString &path, FileKind *kind = nullptr);
// As ReadWorkbook, for a window that looks at one sheet at a time: every sheet
// of an .xlsx is read and checked, but only the first one's cells are kept,
// `sheets` reading another's when it is asked for (XlsxSheets::keep); an .xls
// is read whole and `sheets` left empty.
Workbook OpenWorkbook(const QString &path, FileKind *kind, std::unique_ptr<XlsxSheets> &sheets);
// The bytes of a workbook an editor opens; WorkbookError with the system's reason,
// or reason::tooLarge() past MaxFileSize, for the editor to put after the file's name.
QByteArray ReadEditedFile(const QString &path);

// Every writer puts the file under a temporary name in the same folder and renames it
// when complete, so that a failure leaves the file that was there untouched.  They
// throw WorkbookError naming the file.
void SaveFileAtomically(const QString &path, const QByteArray &bytes);
void SaveXls(const Workbook &book, const QString &path);
// A workbook too long to hold as cells: `fill` lays its sheets out into the
// streaming writer, and the file is saved as SaveXls saves a Workbook of the
// same cells, byte for byte, with the same errors.
void SaveXlsStreamed(const QString &path, const std::function<void(XlsStreamWriter &)> &fill);
void SaveXlsx(const Workbook &book, const QString &path);
// The active sheet as it shows, as Excel saves a workbook as CSV.
void SaveCsv(const Workbook &book, const QString &path, const CsvDocument::Options &options);

} // namespace workbook
