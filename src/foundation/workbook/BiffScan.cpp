/*
 * Reads the workbook's globals from the start of the stream into a BiffScan, then answers
 * questions about cell formats from it. scan() checks the opening BOF, walks the records one by
 * one until EOF, and throws on damage, encryption or an unsupported version. The format lookups go
 * from a cell format's index to a number format id, and from there to the workbook's own format
 * text or a built-in one.
 */
#include "foundation/workbook/BiffScan.h"

#include "foundation/workbook/BiffRecordShape.h"
#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/SharedStrings.h"

namespace workbook {

using namespace biff;

BiffScan BiffScan::scan(const QByteArray &stream)
{
    BiffScan out;
    Record rec;
    if (!recordAt(stream, 0, rec) || rec.type != RecBof || rec.data.size() < 8)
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
    qsizetype pos = rec.next;
    const bool biff8 = out.biffVersion == 8;
    for (;;) {
        if (!recordAt(stream, pos, rec))
            damaged(); // the globals must end with EOF
        // Kept apart from rec.next because reading a string can move it past the CONTINUE records
        // it used; the loop resumes from here.
        qsizetype next = rec.next;
        // Checked before a field is read, so a record of a wrong size does not fill the result
        // with bytes of its neighbours.
        if (!GlobalsRecordFits(rec, biff8))
            damaged();
        Cursor cur(rec.data);
        switch (rec.type) {
        case RecEof:
            if (out.sheets.empty())
                damaged();
            return out;
        case RecFilePass:
            throw WorkbookError(reason::encrypted());
        case RecCodePage:
            // Applies to the byte strings read after it; until this record is met the code page is
            // 0 and they are decoded as Latin-1.
            out.codePage = cur.u16();
            break;
        case RecDateMode:
            out.date1904 = cur.u16() != 0;
            break;
        case RecFormat: {
            const int id = cur.u16();
            out.formats[id] = biff8 ? readUnicodeString(stream, cur, next, 2) : readByteString(cur, 1, out.codePage);
            break;
        }
        case RecXf:
            if (out.xfFormats.size() >= 0x10000)
                throw WorkbookError(reason::tooLarge());
            cur.skip(2);
            // Entries are kept in stream order, since a cell format is looked up by its position
            // here.
            out.xfFormats.push_back(cur.u16());
            break;
        case RecBoundSheet: {
            if (out.sheets.size() >= MaxSheets)
                throw WorkbookError(reason::tooLarge());
            SheetInfo sheet;
            sheet.offset = cur.u32();
            cur.u8(); // visibility: hidden sheets are still sheets of the workbook
            sheet.type = cur.u8();
            sheet.name = biff8 ? readUnicodeString(stream, cur, next, 1) : readByteString(cur, 1, out.codePage);
            out.sheets.push_back(std::move(sheet));
            break;
        }
        case RecSst:
            if (biff8)
                out.sharedStrings = ReadSharedStrings(stream, rec, next);
            break;
        default:
            break;
        }
        pos = next;
    }
}

bool BiffScan::isDateXf(int xf) const
{
    // An index beyond the XF records read counts as not a date, instead of reading outside the
    // vector.
    if (xf < 0 || static_cast<size_t>(xf) >= xfFormats.size())
        return false;
    const int id = xfFormats[static_cast<size_t>(xf)];
    const auto custom = formats.find(id);
    // The workbook's own text wins over the built-in meaning of the same id: if xf 1 has id 14 and
    // formats holds 14, that text decides.
    if (custom != formats.end())
        return IsDateFormat(custom->second);
    return IsBuiltinDateFormat(id);
}

QString BiffScan::formatOfXf(int xf) const
{
    if (xf < 0 || static_cast<size_t>(xf) >= xfFormats.size())
        return QString();
    const int id = xfFormats[static_cast<size_t>(xf)];
    const auto custom = formats.find(id);
    if (custom == formats.end())
        return BuiltinNumberFormat(id);
    // A General format spelled out in the workbook gives the same empty result as an unknown
    // index, whatever its letter case.
    if (custom->second.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return QString();
    return custom->second;
}

} // namespace workbook
