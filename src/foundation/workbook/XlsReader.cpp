#include "foundation/workbook/XlsReader.h"

#include "foundation/ThaiDate.h"
#include "foundation/workbook/BiffScan.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/WorkbookError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>

#include <memory>

namespace workbook {

namespace {

struct GObjectUnref
{
    void operator()(void *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

[[noreturn]] void damaged()
{
    throw WorkbookError(reason::damaged());
}

struct FreeXlHandle
{
    const void *handle = nullptr;
    ~FreeXlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

// "2024-07-15", "2024-07-15 10:30:00" or "10:30:00" as days since 30 December 1899.
bool parseDateText(const char *text, double &serial)
{
    const QString s = QString::fromLatin1(text);
    if (s.size() == 8) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            return false;
        serial = t.msecsSinceStartOfDay() / 86'400'000.0;
        return true;
    }
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return false;
    serial = DateTimeOf(d);
    if (s.size() > 10) {
        const QTime t = QTime::fromString(s.mid(11), QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            return false;
        serial += t.msecsSinceStartOfDay() / 86'400'000.0;
    }
    return true;
}

void readSheetCells(const void *handle, unsigned index, Sheet &sheet, std::uint32_t dateStyle, qint64 &budget)
{
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        damaged();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        damaged();
    if (rows > static_cast<unsigned>(XlsMaxRows) || columns > XlsMaxColumns)
        damaged();
    budget -= static_cast<qint64>(rows) * columns;
    if (budget < 0)
        throw WorkbookError(reason::tooLarge());
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                damaged();
            if (v.type == FREEXL_CELL_NULL)
                continue;
            Cell &cell = sheet.cellAt(static_cast<int>(r), static_cast<int>(c));
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.type = CellType::Number;
                cell.number = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.type = CellType::Number;
                cell.number = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (!v.value.text_value)
                    damaged();
                cell.type = CellType::Text;
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (!v.value.text_value || !parseDateText(v.value.text_value, cell.number))
                    damaged();
                cell.type = CellType::Date;
                cell.style = dateStyle;
                break;
            default:
                damaged();
            }
        }
    }
}

} // namespace

QByteArray WorkbookStream(const QByteArray &compoundFile)
{
    EnsureGsf();
    const QuietGsf quiet;

    GsfPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(compoundFile.constData()),
                                                compoundFile.size(), FALSE));
    GError *error = nullptr;
    GsfPtr<GsfInfile> infile(gsf_infile_msole_new(input.get(), &error));
    if (!infile) {
        if (error)
            g_error_free(error);
        damaged();
    }
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(infile.get(), "Workbook"));
    if (!stream)
        stream.reset(gsf_infile_child_by_name(infile.get(), "Book"));
    if (!stream)
        damaged();
    // The stream is stored uncompressed inside the file, so it cannot be larger.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size <= 0 || size > compoundFile.size())
        damaged();
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (!gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        damaged();
    return bytes;
}

Workbook ReadXls(const QByteArray &bytes)
{
    const QByteArray stream = WorkbookStream(bytes);
    const BiffScan scan = BiffScan::scan(stream);

    // The cell reader parses the compound file by itself and trusts its directory and
    // allocation tables.  It is given a copy of the checked stream in a container
    // written here instead of the file as it came.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/paymora-XXXXXX"));
    if (!folder.isValid())
        throw WorkbookError(QStringLiteral("สร้างโฟลเดอร์ชั่วคราวไม่ได้"));
    const QString copy = folder.filePath(QStringLiteral("workbook.xls"));
    WriteCompoundFile(stream, copy);
    FreeXlHandle xl;
    const QByteArray name = QFile::encodeName(copy);
    const int rc = freexl_open(name.constData(), &xl.handle);
    if (rc == FREEXL_INSUFFICIENT_MEMORY)
        throw WorkbookError(reason::tooLarge());
    if (rc != FREEXL_OK)
        damaged();
    unsigned int password = 0;
    if (freexl_get_info(xl.handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(reason::encrypted());

    unsigned int count = 0;
    if (freexl_get_info(xl.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        damaged();
    // The cell reader numbers either every sheet or the worksheets only.
    std::vector<size_t> worksheets;
    for (size_t i = 0; i < scan.sheets.size(); ++i)
        if (scan.sheets[i].type == 0)
            worksheets.push_back(i);
    const bool numbersAll = count == scan.sheets.size();
    if (!numbersAll && count != worksheets.size())
        damaged();

    Workbook book;
    CellStyle dateStyle;
    dateStyle.numberFormat = QStringLiteral("d/m/yyyy");
    const std::uint32_t dateIndex = book.styleIndex(dateStyle);
    qint64 budget = MaxCells;
    for (size_t k = 0; k < worksheets.size(); ++k) {
        const BiffScan::SheetInfo &info = scan.sheets[worksheets[k]];
        Sheet &sheet = book.addSheet(info.name);
        readSheetCells(xl.handle, static_cast<unsigned>(numbersAll ? worksheets[k] : k), sheet, dateIndex, budget);
        for (const auto &extra : info.extras) {
            Cell &cell = sheet.cellAt(extra.row, extra.column);
            cell = extra.value;
            cell.column = extra.column;
            if (cell.type == CellType::Date) {
                cell.style = dateIndex;
                if (scan.date1904)
                    cell.number += 1462;
            }
        }
    }
    if (book.sheetCount() == 0)
        damaged();
    return book;
}

} // namespace workbook
