/*
 * Reads an Excel 97-2003 file into a Workbook. WorkbookStream takes the workbook stream out of the
 * compound file, a scan gathers the shared strings, formats and sheet list, and each sheet's
 * records are checked before any cell is made. A SheetReader then walks the records of one
 * worksheet and turns them into cells. The readers share one XfStyles, so a cell format is turned
 * into a style once for the book, and one cell budget, so the limit holds for all sheets together.
 */
#include "foundation/workbook/XlsReader.h"

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/BiffScan.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/SheetDamage.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsSheetCheck.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace workbook {

using namespace biff;

namespace {

// Gives back one reference, so that a GsfPtr releases its object on every way out, a thrown error
// included.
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
    // #N/A has no case of its own: its code comes here together with codes that are not known.
    default:
        return QStringLiteral("#N/A");
    }
}

// A number packed in 32 bits. Bit 1 set means a signed integer in the upper 30 bits, otherwise
// these are the top bits of a double; bit 0 set means divide by 100. 0xC0E7 has both set: shifted
// by two it is 12345, so the value is 123.45. 0x3FF00000 has neither and gives 1.0.
double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = static_cast<std::int32_t>(rk) >> 2;
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// The workbook style and date flag of each cell format, made when a cell first uses it.
class XfStyles
{
public:
    struct Of
    {
        std::uint32_t style = 0;
        bool date = false;
    };

    XfStyles(const BiffScan &scan, Workbook &book) : m_scan(scan), m_book(book), m_known(scan.xfFormats.size()) {}

    const Of &of(int xf)
    {
        static const Of general;
        // A cell naming a format the workbook does not hold is read as a plain one, with style 0
        // and no date.
        if (xf < 0 || static_cast<size_t>(xf) >= m_known.size())
            return general;
        // m_known gets its full size in the constructor and does not grow, so a reference handed
        // out stays valid while other formats are filled in.
        std::optional<Of> &known = m_known[static_cast<size_t>(xf)];
        if (!known) {
            Of f;
            f.date = m_scan.isDateXf(xf);
            CellStyle style;
            style.numberFormat = m_scan.formatOfXf(xf);
            // Only the number format is carried over. A format without one keeps style 0 and adds
            // no style to the book.
            if (!style.numberFormat.isEmpty())
                f.style = m_book.styleIndex(style);
            known = f;
        }
        return *known;
    }

private:
    const BiffScan &m_scan;
    Workbook &m_book;
    std::vector<std::optional<Of>> m_known;
};

// The cells of one worksheet's records.  Records of charts embedded in the sheet
// (between their own BOF and EOF) hold no cells of it.
class SheetReader
{
public:
    // budget is the caller's own counter and goes on falling from sheet to sheet.
    SheetReader(const QByteArray &stream, const BiffScan &scan, Sheet &sheet, XfStyles &styles, qint64 &budget)
        : m_stream(stream), m_scan(scan), m_sheet(sheet), m_styles(styles), m_budget(budget)
    {
    }

    void read(std::uint32_t offset)
    {
        const bool biff8 = m_scan.biffVersion == 8;
        Record rec;
        if (!recordAt(m_stream, offset, rec) || rec.type != RecBof)
            damaged();
        qsizetype pos = rec.next;
        // Starts at 1 for the BOF just read. A chart's BOF raises it to 2, where records are
        // skipped, and the loop ends at the EOF that matches the first BOF.
        int depth = 1;
        while (depth > 0) {
            if (!recordAt(m_stream, pos, rec))
                damaged();
            // Handed to cellRecord by reference, so that reading a text that runs on into the
            // following records can move the place where the loop resumes.
            qsizetype next = rec.next;
            Cursor cur(rec.data);
            if (rec.type == RecBof) {
                ++depth;
            } else if (rec.type == RecEof) {
                --depth;
            } else if (depth == 1) {
                // Noted before the record is read, so that when reading fails the error can name
                // the row it failed in: a row field of 6 is row 7.
                if (isCellRecord(rec.type) && rec.data.size() >= 2)
                    m_lastRow = get16(rec.data, 0) + 1;
                cellRecord(rec.type, cur, next, biff8);
            }
            pos = next;
        }
    }

    // The row of the last cell read, from 1; 0 before the first.
    int lastRow() const { return m_lastRow; }

private:
    // Reads the three fields that open a single-cell record, in file order, and leaves the cursor
    // at the value. The format comes back through xf.
    Cell &cell(Cursor &cur, int &xf)
    {
        const int row = cur.u16();
        const int column = cur.u16();
        xf = cur.u16();
        return cellAt(row, column);
    }

    Cell &cellAt(int row, int column)
    {
        if (row >= XlsMaxRows || column >= XlsMaxColumns)
            damaged();
        // Each cell made costs one, so with a budget of 2 the third throws. Blank cells and empty
        // texts do not get this far and cost nothing.
        if (--m_budget < 0)
            throw WorkbookError(reason::tooLarge());
        return m_sheet.cellAt(row, column);
    }

    void setNumber(Cell &c, int xf, double value)
    {
        const XfStyles::Of &f = m_styles.of(xf);
        c.type = f.date ? CellType::Date : CellType::Number;
        // In a 1904 workbook days count from another start, so dates are converted to the one the
        // rest of the book uses. Plain numbers are left alone.
        c.number = f.date && m_scan.date1904 ? From1904(value) : value;
        c.style = f.style;
        c.text.clear();
    }

    void setText(int row, int column, int xf, QString text)
    {
        // An empty text shows nothing, as an empty cell.
        if (text.isEmpty())
            return;
        Cell &c = cellAt(row, column);
        c.type = CellType::Text;
        c.number = 0;
        c.style = m_styles.of(xf).style;
        c.text = std::move(text);
    }

    void cellRecord(std::uint16_t type, Cursor &cur, qsizetype &next, bool biff8)
    {
        int xf = 0;
        switch (type) {
        case RecNumber: {
            Cell &c = cell(cur, xf);
            setNumber(c, xf, cur.f64());
            break;
        }
        case RecRk: {
            Cell &c = cell(cur, xf);
            setNumber(c, xf, rkValue(cur.u32()));
            break;
        }
        case RecMulRk: {
            const int row = cur.u16();
            const int first = cur.u16();
            // Each cell takes 6 bytes, 2 of format and 4 of value, and the last column's number
            // closes the record. Of 24 bytes, 4 are read by now and 20 are left: (20 - 2) / 6
            // gives 3 cells.
            const qsizetype count = (cur.left() - 2) / 6;
            for (qsizetype i = 0; i < count; ++i) {
                const int cellXf = cur.u16();
                const std::uint32_t rk = cur.u32();
                setNumber(cellAt(row, first + static_cast<int>(i)), cellXf, rkValue(rk));
            }
            break;
        }
        case RecLabelSst: {
            const int row = cur.u16();
            const int column = cur.u16();
            xf = cur.u16();
            const std::uint32_t index = cur.u32();
            // The cell holds only a number into the shared strings; one past their end has no text
            // to show, so the sheet counts as damaged.
            if (index >= m_scan.sharedStrings.size())
                damaged();
            setText(row, column, xf, m_scan.sharedStrings[index]);
            break;
        }
        case RecLabel:
        case RecRString: {
            const int row = cur.u16();
            const int column = cur.u16();
            xf = cur.u16();
            setText(row, column, xf,
                    biff8 ? readUnicodeString(m_stream, cur, next, 2) : readByteString(cur, 2, m_scan.codePage));
            break;
        }
        case RecFormula: {
            // A text still awaited by an earlier formula is given up here, so that a later STRING
            // record cannot land in the wrong cell.
            m_pendingRow = -1;
            const int row = cur.u16();
            const int column = cur.u16();
            xf = cur.u16();
            const QByteArrayView result = cur.bytes(8);
            const auto byte = [&](int i) { return static_cast<std::uint8_t>(result[i]); };
            // The 8 bytes are a double unless the last two are both 0xFF. Then byte 0 tells the
            // kind of result, and byte 2 holds the value of a boolean or an error.
            if (byte(6) != 0xFF || byte(7) != 0xFF) {
                Cursor value(result);
                setNumber(cellAt(row, column), xf, value.f64());
                break;
            }
            switch (byte(0)) {
            case 0: // the text follows in a STRING record
                // No cell is made yet. The place and format wait here, and records between the
                // formula and its STRING do not disturb them.
                m_pendingRow = row;
                m_pendingColumn = column;
                m_pendingXf = xf;
                break;
            case 1: {
                Cell &c = cellAt(row, column);
                c.type = CellType::Boolean;
                c.number = byte(2) ? 1 : 0;
                c.style = m_styles.of(xf).style;
                break;
            }
            case 2: {
                Cell &c = cellAt(row, column);
                c.type = CellType::Error;
                c.text = errorText(byte(2));
                c.style = m_styles.of(xf).style;
                break;
            }
            default: // an empty text
                break;
            }
            break;
        }
        case RecString:
            // A STRING that no formula waits for is ignored. The wait ends with the first one, so
            // a second cannot overwrite the text.
            if (m_pendingRow >= 0) {
                setText(m_pendingRow, m_pendingColumn, m_pendingXf,
                        biff8 ? readUnicodeString(m_stream, cur, next, 2) : readByteString(cur, 2, m_scan.codePage));
                m_pendingRow = -1;
            }
            break;
        case RecBoolErr: {
            Cell &c = cell(cur, xf);
            const std::uint8_t value = cur.u8();
            // The value comes first and the flag after it, so both are read before it is known
            // whether the value is an error code or a boolean.
            const bool isError = cur.u8() != 0;
            c.style = m_styles.of(xf).style;
            c.number = 0;
            if (isError) {
                c.type = CellType::Error;
                c.text = errorText(value);
            } else {
                c.type = CellType::Boolean;
                c.number = value ? 1 : 0;
                c.text.clear();
            }
            break;
        }
        default:
            break;
        }
    }

    const QByteArray &m_stream;
    const BiffScan &m_scan;
    Sheet &m_sheet;
    XfStyles &m_styles;
    qint64 &m_budget;
    // The formula cell whose text is awaited; -1 means none.
    int m_pendingRow = -1;
    int m_pendingColumn = 0;
    int m_pendingXf = 0;
    int m_lastRow = 0;
};

} // namespace

QByteArray WorkbookStream(const QByteArray &compoundFile)
{
    EnsureGsf();
    const QuietGsf quiet;

    // FALSE leaves the bytes with the caller: the input reads from compoundFile's own memory,
    // which outlives it here.
    GsfPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(compoundFile.constData()),
                                                compoundFile.size(), FALSE));
    GError *error = nullptr;
    GsfPtr<GsfInfile> infile(gsf_infile_msole_new(input.get(), &error));
    if (!infile) {
        if (error)
            g_error_free(error);
        damaged();
    }
    // Excel 97 and later name the stream Workbook, earlier versions Book. The newer name is tried
    // first, so a file with both is read from the newer.
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(infile.get(), "Workbook"));
    if (!stream)
        stream.reset(gsf_infile_child_by_name(infile.get(), "Book"));
    if (!stream) {
        // Excel puts a workbook saved with a password to open, .xlsx or .xlsb, as an
        // encrypted package in a compound file.
        GsfPtr<GsfInput> encrypted(gsf_infile_child_by_name(infile.get(), "EncryptedPackage"));
        if (encrypted)
            throw WorkbookError(reason::encrypted());
        damaged();
    }
    // The stream is stored uncompressed inside the file, so it cannot be larger.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size <= 0 || size > compoundFile.size())
        damaged();
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // The buffer was made without being filled, so a failed read must throw rather than return
    // what happened to be in memory.
    if (!gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        damaged();
    return bytes;
}

Workbook ReadXls(const QByteArray &bytes)
{
    const QByteArray stream = WorkbookStream(bytes);
    const BiffScan scan = BiffScan::scan(stream);
    // Every sheet is looked over before its cells are read, in the words the
    // merge's editor refuses it with: a record cut short or of the wrong size
    // is the sheet's damage, never rows read out of step.
    std::vector<qsizetype> starts;
    for (const BiffScan::SheetInfo &info : scan.sheets)
        starts.push_back(info.offset);
    // Sheets may be listed in another order than they lie in the stream, and the end of each is
    // found from the order in the stream.
    std::sort(starts.begin(), starts.end());
    for (const BiffScan::SheetInfo &info : scan.sheets) {
        // A sheet may reach up to the next greater start, the last one to the end of the stream:
        // with starts 5000 and 9000 in 20000 bytes, the limits are 9000 and 20000.
        const auto after = std::upper_bound(starts.begin(), starts.end(), qsizetype(info.offset));
        const qsizetype limit = after == starts.end() ? stream.size() : *after;
        const XlsSheetRecords records = CheckXlsSheet(stream, info.offset, limit, SheetUse::Read, scan.biffVersion == 8);
        if (!records.damage.isEmpty())
            throw WorkbookError(reason::damagedSheet(info.name, records.damage));
    }
    Workbook book;
    XfStyles styles(scan, book);
    // One count for the whole book, declared outside the loop so that many sheets together cannot
    // pass the limit.
    qint64 budget = MaxCells;
    for (const BiffScan::SheetInfo &info : scan.sheets) {
        if (info.type != 0)
            continue; // charts and modules hold no cells
        Sheet &sheet = book.addSheet(info.name);
        // A new reader for each sheet, so that no awaited text or last row carries over from the
        // sheet before.
        SheetReader reader(stream, scan, sheet, styles, budget);
        try {
            reader.read(info.offset);
        } catch (const WorkbookError &e) {
            // Named as the .xlsx reader names a sheet whose bytes stop making sense.
            if (e.message() != reason::damaged())
                throw;
            throw WorkbookError(reason::damagedSheet(info.name, damage::unreadableFrom(reader.lastRow())));
        }
    }
    // A book of charts or modules alone has passed the checks above but gives no sheet to show.
    if (book.sheetCount() == 0)
        damaged();
    return book;
}

} // namespace workbook
