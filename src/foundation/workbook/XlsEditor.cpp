/*
 * Edits one sheet of a workbook stream by cutting the stream into pieces, the globals first and
 * then a piece for each sheet, and joining them again around the changed parts. The constructor
 * reads and checks everything, then makes two objects that collect changes, one for the globals
 * and one for the edited sheet; the setters write only into these. save rebuilds both and copies
 * the other pieces. It corrects the stream positions last, since they are known only once every
 * piece has its place in the output.
 */
#include "foundation/workbook/XlsEditor.h"

#include "foundation/FileError.h"
#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/BiffScan.h"
#include "foundation/workbook/CompoundFile.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsGlobals.h"
#include "foundation/workbook/XlsSheetCells.h"
#include "foundation/workbook/XlsSheetCheck.h"

#include <QFileInfo>

#include <cstring>
#include <map>
#include <set>

namespace workbook {

using namespace biff;

namespace {

constexpr std::uint16_t RecIndex = 0x020B;
constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
// Below this size a stream goes to the compound file's small-block area, which
// some readers handle badly.
constexpr qsizetype SmallStream = 4096;

// The position after the EOF that closes the substream starting at `begin`,
// substreams inside it (a chart's) counted.
qsizetype substreamEnd(const QByteArray &stream, qsizetype begin)
{
    // Goes up at each BOF and down at each EOF: a sheet with one chart inside runs 1, 2, 1, 0, and
    // only the EOF that brings it to 0 ends the sheet.
    int depth = 0;
    Record rec;
    for (qsizetype pos = begin; recordAt(stream, pos, rec); pos = rec.next) {
        if (pos == begin && rec.type != RecBof)
            damaged();
        if (rec.type == RecBof)
            ++depth;
        else if (rec.type == RecEof && --depth == 0)
            return rec.next;
    }
    // Reached when the records run out, or one cannot be read, before the closing EOF.
    damaged();
}

// A sheet's row-block index holds stream positions: the sheet moved by `delta`.
void moveIndex(QByteArray &sheet, qsizetype end, qsizetype delta)
{
    // Only an index at depth 1 is the sheet's own; the records of an embedded chart lie at depth 2
    // or more and are passed over.
    int depth = 0;
    Record rec;
    for (qsizetype pos = 0; pos < end && recordAt(sheet, pos, rec); pos = rec.next) {
        depth += rec.type == RecBof ? 1 : rec.type == RecEof ? -1 : 0;
        if (depth != 1 || rec.type != RecIndex || rec.data.size() < 16)
            continue;
        char *d = sheet.data() + pos + 4;
        for (qsizetype at = 12; at + 4 <= rec.data.size(); at += 4) { // the DEFCOLWIDTH position, then each block's
            const std::uint32_t v = get32(QByteArrayView(d, rec.data.size()), at);
            // With a delta of 200 the position 9500 becomes 9700. A zero names no position and has
            // to stay zero.
            if (v != 0)
                put32(d + at, static_cast<std::uint32_t>(v + delta));
        }
    }
}

// A NUMBER or LABELSST record: header, cell, format, then the value's bytes.
struct CellRecord
{
    char bytes[18];
    qsizetype size;

    // The value starts at byte 10, after 4 bytes of header and 6 of row, column and format. A
    // NUMBER has 8 bytes of value and fills all 18; a LABELSST has 4 and uses 14. The caller
    // writes the value once the record is made.
    CellRecord(std::uint16_t type, int row, int column, int xf, qsizetype valueSize) : size(4 + 6 + valueSize)
    {
        put16(bytes, type);
        put16(bytes + 2, static_cast<unsigned>(6 + valueSize));
        put16(bytes + 4, static_cast<unsigned>(row));
        put16(bytes + 6, static_cast<unsigned>(column));
        put16(bytes + 8, static_cast<unsigned>(xf));
    }
    QByteArrayView view() const { return QByteArrayView(bytes, size); }
};

} // namespace

struct XlsEditor::Impl
{
    QString path;
    QString sheetName;
    CompoundFile file;
    int streamEntry = -1;
    // Declared before globals, which keeps a reference to it, so that it is destroyed later. The
    // pieces' positions count in it.
    QByteArray stream;
    qsizetype globalsEnd = 0;
    // A run of the source stream from begin up to, not including, end. A sheet's piece reaches to
    // the next sheet's BOF, so bytes left after its EOF, from substreamEnd on, travel with it.
    struct Piece
    {
        qsizetype begin, end;
        qsizetype substreamEnd; // -1 for bytes between substreams
    };
    std::vector<Piece> pieces;
    size_t editedPiece = 0;
    std::unique_ptr<XlsGlobals> globals;
    std::unique_ptr<XlsSheetCells> sheet;
    // How many more cells point into the shared strings than at the last save: text over a number
    // adds one, text over text adds one and takes one away, a number over text takes one away.
    std::int64_t stringReferences = 0;

    // The bounds are tested first, since the record cuts row and column to 16 bits. An empty
    // format keeps the cell's format, or the default where the cell has none; any other is looked
    // up or added on top of it.
    int xfFor(int row, int column, const QString &format)
    {
        if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
            throw WorkbookError(FileSaveFailure(path, QStringLiteral("แฟ้ม Excel 97-2003 มีได้ไม่เกิน 65,536 แถวและ 256 คอลัมน์")));
        const int xf = sheet->cellXf(row, column).value_or(globals->defaultXf());
        return format.isEmpty() ? xf : globals->xfWithFormat(xf, globals->formatId(format));
    }
    void put(int row, int column, const CellRecord &record)
    {
        if (sheet->replace(row, column, record.view()))
            --stringReferences;
    }
};

XlsEditor::XlsEditor(const QString &path, const QString &sheetName, CellWriting writing)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->sheetName = sheetName;
    try {
        d->file = CompoundFile::read(ReadEditedFile(path));
        d->streamEntry = d->file.topStream(QStringLiteral("Workbook"));
        if (d->streamEntry < 0) {
            if (d->file.topStream(QStringLiteral("EncryptedPackage")) >= 0)
                throw WorkbookError(reason::encrypted());
            if (d->file.topStream(QStringLiteral("Book")) >= 0)
                throw WorkbookError(reason::unsupported());
            damaged();
        }
        d->stream = d->file.entries()[static_cast<size_t>(d->streamEntry)].data;
        const BiffScan scan = BiffScan::scan(d->stream);
        if (scan.biffVersion != 8)
            throw WorkbookError(reason::unsupported());
        d->globalsEnd = substreamEnd(d->stream, 0);

        std::map<qsizetype, QString> starts; // each sheet's BOF, with its name
        qsizetype edited = -1;
        for (const BiffScan::SheetInfo &s : scan.sheets) {
            if (s.offset < d->globalsEnd)
                damaged();
            starts.emplace(s.offset, s.name);
            // The first sheet of that name with type 0, a worksheet, is taken; a chart sheet of
            // the same name is passed by.
            if (edited < 0 && s.type == 0 && s.name == sheetName)
                edited = s.offset;
        }
        if (edited < 0)
            throw WorkbookError(QStringLiteral("ไม่พบแผ่นงาน ") + sheetName);
        // starts holds at least the edited sheet by now, so begin() can be read.
        if (starts.begin()->first > d->globalsEnd) {
            // The globals read out of step end early, and leave records behind.
            if (!SoundBetweenSheets(d->stream, d->globalsEnd, starts.begin()->first))
                damaged();
            d->pieces.push_back({d->globalsEnd, starts.begin()->first, -1});
        }
        // Every sheet is looked over before anything is written: the others
        // are saved as they are, and a damaged one would be saved damaged.
        for (auto it = starts.begin(); it != starts.end(); ++it) {
            const qsizetype end = std::next(it) == starts.end() ? d->stream.size() : std::next(it)->first;
            const XlsSheetRecords sheet =
                CheckXlsSheet(d->stream, it->first, end, it->first == edited ? SheetUse::Edited : SheetUse::Kept);
            if (!sheet.damage.isEmpty())
                throw WorkbookError(reason::damagedSheet(it->second, sheet.damage));
            // The index the push below gives this piece. It is taken from pieces, not counted by
            // sheet, because a piece of bytes ahead of the first sheet shifts it by one.
            if (it->first == edited)
                d->editedPiece = d->pieces.size();
            d->pieces.push_back({it->first, end, sheet.end});
        }
        d->globals = std::make_unique<XlsGlobals>(d->stream, d->globalsEnd, scan);
        d->sheet = std::make_unique<XlsSheetCells>(d->stream, edited, d->pieces[d->editedPiece].substreamEnd,
                                                   writing == CellWriting::ByRow ? XlsSheetCells::CellWriting::ByRow
                                                                                 : XlsSheetCells::CellWriting::InCellMap);
    } catch (const WorkbookError &e) {
        throw WorkbookError(QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + path + QStringLiteral("\n") + e.message());
    }
}

XlsEditor::~XlsEditor() = default;

void XlsEditor::setNumber(int row, int column, double value, const QString &format)
{
    CellRecord record(RecNumber, row, column, d->xfFor(row, column, format), 8);
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The double's bits go in unchanged, low byte first, whatever the processor's own order.
    qToLittleEndian<quint64>(bits, record.bytes + 10);
    d->put(row, column, record);
}

void XlsEditor::setText(int row, int column, const QString &text, const QString &format)
{
    // A cell out of bounds throws here, before its text enters the shared strings or the count
    // goes up.
    CellRecord record(RecLabelSst, row, column, d->xfFor(row, column, format), 4);
    put32(record.bytes + 10, d->globals->strings().index(text));
    ++d->stringReferences;
    d->put(row, column, record);
}

void XlsEditor::setColumnWidth(int column, double width)
{
    if (column < 0 || column >= MaxColumns)
        return;
    d->sheet->setWidth(column, width, d->globals->defaultXf());
}

void XlsEditor::save(const QString &path)
{
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(d->path).absoluteFilePath())
        throw WorkbookError(FileSaveFailure(path, QStringLiteral("ไม่เขียนทับแฟ้มที่เปิดอยู่")));
    if (const QString part = d->sheet->arrays().partlyWritten(d->sheetName); !part.isEmpty())
        throw WorkbookError(FileSaveFailure(path, part));
    // Handed over once and set to zero, so that a second save does not count the same cells again.
    if (d->stringReferences != 0) {
        d->globals->strings().addReferences(d->stringReferences);
        d->stringReferences = 0;
    }
    std::vector<std::pair<qsizetype, std::uint32_t>> sheetPositions;
    // The globals open the output, so the places noted in sheetPositions are places in out as
    // well.
    QByteArray out = d->globals->build(sheetPositions);
    std::map<std::uint32_t, qsizetype> moved;
    for (size_t i = 0; i < d->pieces.size(); ++i) {
        const Impl::Piece &p = d->pieces[i];
        // The piece's old start and its new one, noted before its bytes are appended.
        moved[static_cast<std::uint32_t>(p.begin)] = out.size();
        if (i == d->editedPiece) {
            d->sheet->build(out);
            out += d->stream.mid(p.substreamEnd, p.end - p.substreamEnd);
            continue;
        }
        QByteArray bytes = d->stream.mid(p.begin, p.end - p.begin);
        // out still ends where this piece will begin: a sheet read at 9000 that lands at 9200 has
        // its index moved by 200.
        if (p.substreamEnd >= 0)
            moveIndex(bytes, p.substreamEnd - p.begin, out.size() - p.begin);
        out += bytes;
    }
    for (const auto &[at, source] : sheetPositions) {
        const auto found = moved.find(source);
        if (found != moved.end())
            put32(out.data() + at, static_cast<std::uint32_t>(found->second));
    }
    if (out.size() < SmallStream)
        out.resize(SmallStream, '\0');
    QByteArray bytes;
    try {
        // The new stream goes into a copy, so the editor's own file stays as read and save can be
        // called again.
        CompoundFile file = d->file;
        file.setData(d->streamEntry, std::move(out));
        bytes = file.save();
    } catch (const WorkbookError &e) {
        throw WorkbookError(FileSaveFailure(path, e.message()));
    }
    SaveFileAtomically(path, bytes);
}

} // namespace workbook
