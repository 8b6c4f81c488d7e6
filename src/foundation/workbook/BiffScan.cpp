#include "foundation/workbook/BiffScan.h"

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/CellReaderGuard.h"
#include "foundation/workbook/CellValue.h"

#include <cstring>

namespace workbook {

using namespace biff;

namespace {

QString errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

void checkCell(int row, int column)
{
    if (row < 0 || row >= XlsMaxRows || column < 0 || column >= XlsMaxColumns)
        damaged();
}

void scanGlobals(const QByteArray &stream, BiffScan &out)
{
    Record rec;
    qsizetype pos = 0;
    if (!recordAt(stream, 0, rec) || rec.type != RecBof)
        damaged();
    {
        Cursor bof(rec.data);
        const auto version = bof.u16();
        const auto kind = bof.u16();
        if (kind != 0x0005)
            damaged();
        if (version == 0x0600)
            out.biffVersion = 8;
        else if (version == 0x0500)
            out.biffVersion = 5;
        else
            throw WorkbookError(reason::unsupported());
    }
    pos = rec.next;
    const bool biff8 = out.biffVersion == 8;
    for (;;) {
        if (!recordAt(stream, pos, rec))
            damaged(); // the globals must end with EOF
        qsizetype next = rec.next;
        Cursor cur(rec.data);
        switch (rec.type) {
        case RecEof:
            return;
        case RecFilePass:
            throw WorkbookError(reason::encrypted());
        case RecCodePage:
            out.codePage = cur.u16();
            break;
        case RecDateMode:
            out.date1904 = cur.u16() != 0;
            break;
        case RecFormat: {
            const int id = cur.u16();
            const QString text = biff8 ? readUnicodeString(stream, cur, next, 2) : readByteString(cur, 1, out.codePage);
            out.formats[id] = text;
            break;
        }
        case RecXf:
            if (out.xfFormats.size() >= 0x10000)
                throw WorkbookError(reason::tooLarge());
            cur.skip(2);
            out.xfFormats.push_back(cur.u16());
            break;
        case RecBoundSheet: {
            if (out.sheets.size() >= MaxSheets)
                throw WorkbookError(reason::tooLarge());
            BiffScan::SheetInfo sheet;
            sheet.offset = cur.u32();
            cur.u8(); // visibility: hidden sheets are still sheets of the workbook
            sheet.type = cur.u8();
            sheet.name = biff8 ? readUnicodeString(stream, cur, next, 1) : readByteString(cur, 1, out.codePage);
            if (sheet.offset >= static_cast<std::uint32_t>(stream.size()))
                damaged();
            out.sheets.push_back(std::move(sheet));
            break;
        }
        case RecSst: {
            cur.u32();
            out.sharedStrings = cur.u32();
            // Every string takes at least three bytes, so a larger count is a lie that
            // would only make the reader allocate.
            if (out.sharedStrings > static_cast<std::uint32_t>(stream.size() / 3))
                damaged();
            break;
        }
        default:
            break;
        }
        pos = next;
    }
}

void scanSheet(const QByteArray &stream, const BiffScan &book, BiffScan::SheetInfo &sheet)
{
    const bool biff8 = book.biffVersion == 8;
    const bool worksheet = sheet.type == 0;
    Record rec;
    if (!recordAt(stream, sheet.offset, rec) || rec.type != RecBof)
        damaged();
    qsizetype pos = rec.next;
    int depth = 1; // charts embedded in the sheet bring their own BOF and EOF
    int stringRow = -1, stringColumn = -1;
    qint64 extras = 0;
    while (depth > 0) {
        if (!recordAt(stream, pos, rec))
            damaged();
        qsizetype next = rec.next;
        Cursor cur(rec.data);
        switch (rec.type) {
        case RecBof:
            ++depth;
            break;
        case RecEof:
            --depth;
            break;
        case RecDimensions: {
            // Checked at every depth: the cell reader sizes its tables by whichever it meets.
            std::uint32_t firstRow, lastRow;
            if (biff8) {
                firstRow = cur.u32();
                lastRow = cur.u32();
            } else {
                firstRow = cur.u16();
                lastRow = cur.u16();
            }
            const int firstCol = cur.u16();
            const int lastCol = cur.u16();
            if (lastRow > static_cast<std::uint32_t>(XlsMaxRows) || lastCol > XlsMaxColumns || firstRow > lastRow
                || firstCol > lastCol)
                damaged();
            if (static_cast<qint64>(lastRow) * lastCol > MaxCells)
                throw WorkbookError(reason::tooLarge());
            if (depth == 1) {
                sheet.rows = static_cast<int>(lastRow);
                sheet.columns = lastCol;
            }
            break;
        }
        case RecFormula:
            if (depth == 1 && worksheet) {
                BiffScan::Extra e;
                e.row = cur.u16();
                e.column = cur.u16();
                checkCell(e.row, e.column);
                const int xf = cur.u16();
                const QByteArrayView result = cur.bytes(8);
                e.value.column = e.column;
                if (static_cast<std::uint8_t>(result[6]) == 0xFF && static_cast<std::uint8_t>(result[7]) == 0xFF) {
                    switch (static_cast<std::uint8_t>(result[0])) {
                    case 0: // the text follows in a STRING record
                        stringRow = e.row;
                        stringColumn = e.column;
                        break;
                    case 1:
                        e.value.type = CellType::Boolean;
                        e.value.number = result[2] ? 1 : 0;
                        break;
                    case 2:
                        e.value.type = CellType::Error;
                        e.value.text = errorText(static_cast<std::uint8_t>(result[2]));
                        break;
                    default: // an empty text
                        break;
                    }
                } else {
                    double v;
                    quint64 bits = qFromLittleEndian<quint64>(result.data());
                    std::memcpy(&v, &bits, sizeof v);
                    e.value.type = book.isDateXf(xf) ? CellType::Date : CellType::Number;
                    e.value.number = v;
                }
                if (e.value.type != CellType::Empty) {
                    if (++extras > MaxCells)
                        throw WorkbookError(reason::tooLarge());
                    sheet.extras.push_back(std::move(e));
                }
            }
            break;
        case RecString:
            if (depth == 1 && worksheet && stringRow >= 0) {
                BiffScan::Extra e;
                e.row = stringRow;
                e.column = stringColumn;
                e.value.column = stringColumn;
                e.value.type = CellType::Text;
                e.value.text = biff8 ? readUnicodeString(stream, cur, next, 2) : readByteString(cur, 2, book.codePage);
                stringRow = stringColumn = -1;
                if (!e.value.text.isEmpty()) {
                    if (++extras > MaxCells)
                        throw WorkbookError(reason::tooLarge());
                    sheet.extras.push_back(std::move(e));
                }
            }
            break;
        case RecBoolErr:
            if (depth == 1 && worksheet) {
                BiffScan::Extra e;
                e.row = cur.u16();
                e.column = cur.u16();
                checkCell(e.row, e.column);
                cur.u16();
                const std::uint8_t value = cur.u8();
                const bool isError = cur.u8() != 0;
                e.value.column = e.column;
                if (isError) {
                    e.value.type = CellType::Error;
                    e.value.text = errorText(value);
                } else {
                    e.value.type = CellType::Boolean;
                    e.value.number = value ? 1 : 0;
                }
                if (++extras > MaxCells)
                    throw WorkbookError(reason::tooLarge());
                sheet.extras.push_back(std::move(e));
            }
            break;
        default:
            break;
        }
        pos = next;
    }
}

} // namespace

bool BiffScan::isDateXf(int xf) const
{
    if (xf < 0 || static_cast<size_t>(xf) >= xfFormats.size())
        return false;
    const int id = xfFormats[static_cast<size_t>(xf)];
    const auto custom = formats.find(id);
    if (custom != formats.end())
        return IsDateFormat(custom->second);
    return IsBuiltinDateFormat(id);
}

BiffScan BiffScan::scan(const QByteArray &stream)
{
    BiffScan out;
    scanGlobals(stream, out);
    CheckForCellReader(stream, out.biffVersion == 8);
    if (out.sheets.empty())
        damaged();
    qint64 cells = 0;
    for (auto &sheet : out.sheets) {
        scanSheet(stream, out, sheet);
        cells += static_cast<qint64>(sheet.rows) * sheet.columns;
        if (cells > MaxCells)
            throw WorkbookError(reason::tooLarge());
    }
    return out;
}

} // namespace workbook
