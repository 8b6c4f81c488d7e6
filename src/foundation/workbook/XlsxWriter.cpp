/*
 * Writes a whole Workbook to a new .xlsx file through libxlsxwriter and throws WorkbookError when
 * that fails. WriteXlsxFile() goes sheet by sheet through column widths, merges and cells, turning
 * cell styles into library formats on first use, and check() turns the library's error codes into
 * exceptions. The file is produced when the workbook is closed, so checkParts() can read it back
 * only after that.
 */
#include "foundation/workbook/XlsxWriter.h"

#include "foundation/FileError.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsxPackage.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace workbook {

namespace {

[[noreturn]] void failed()
{
    throw WorkbookError(QStringLiteral("สร้างแฟ้ม Excel (.xlsx) ไม่ได้"));
}

// A text that is too long gets its own message, since the user can shorten it; other errors share
// the general one.
void check(lxw_error error)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw WorkbookError(QStringLiteral("ข้อความในเซลล์ยาวเกิน 32767 ตัวอักษร"));
    if (error != LXW_NO_ERROR)
        failed();
}

struct WorkbookCloser
{
    void operator()(lxw_workbook *wb) const
    {
        // Only reached when writing failed half-way: closing still frees the memory.
        if (wb)
            workbook_close(wb);
    }
};

std::uint8_t horizontal(HAlign a)
{
    switch (a) {
    case HAlign::General:
        return LXW_ALIGN_NONE;
    case HAlign::Left:
        return LXW_ALIGN_LEFT;
    case HAlign::Center:
        return LXW_ALIGN_CENTER;
    case HAlign::Right:
        return LXW_ALIGN_RIGHT;
    case HAlign::Fill:
        return LXW_ALIGN_FILL;
    case HAlign::Justify:
        return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcrossSelection:
        return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed:
        return LXW_ALIGN_DISTRIBUTED;
    }
    // Reached only by a value outside the enumeration, which is then left unaligned.
    return LXW_ALIGN_NONE;
}

std::uint8_t vertical(VAlign a)
{
    switch (a) {
    case VAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Bottom:
        return LXW_ALIGN_NONE; // the default
    case VAlign::Justify:
        return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed:
        return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

// The format belongs to the workbook and is freed with it, so callers must not free it or use it
// after closing.
lxw_format *makeFormat(lxw_workbook *wb, const CellStyle &s)
{
    lxw_format *f = workbook_add_format(wb);
    if (!f)
        failed();
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, s.numberFormat.toUtf8().constData());
    format_set_font_name(f, s.font.name.toUtf8().constData());
    format_set_font_size(f, s.font.size);
    // rgb() carries the opacity in its top byte, which the mask removes: opaque red 0xFFFF0000
    // becomes 0xFF0000.
    if (s.font.colour.isValid())
        format_set_font_color(f, s.font.colour.rgb() & 0xFFFFFF);
    if (s.font.bold)
        format_set_bold(f);
    if (s.font.italic)
        format_set_italic(f);
    if (s.font.underline)
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.font.strikeOut)
        format_set_font_strikeout(f);
    if (s.horizontal != HAlign::General)
        format_set_align(f, horizontal(s.horizontal));
    // A second call does not undo the first: the library keeps horizontal and vertical alignment
    // apart and tells them by their values.
    if (s.vertical != VAlign::Bottom)
        format_set_align(f, vertical(s.vertical));
    if (s.wrap)
        format_set_text_wrap(f);
    // The border's number is passed on unchanged, so the style's values have to match the
    // library's border numbers.
    format_set_left(f, static_cast<std::uint8_t>(s.left));
    format_set_right(f, static_cast<std::uint8_t>(s.right));
    format_set_top(f, static_cast<std::uint8_t>(s.top));
    format_set_bottom(f, static_cast<std::uint8_t>(s.bottom));
    return f;
}

} // namespace

namespace {

// Every XML part of the package written at `path` whole.  The writer's own
// failures to write its parts go unreported (they are made in temporary files
// of the system's, whose write errors it does not check), and a part cut off
// there still makes a sound package: read back, it shows as XML that does not
// end.
void checkParts(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened counts as empty, and so as not whole.
    const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    bool whole = !written.isEmpty();
    try {
        xlsx::Package package(written);
        zip_t *zip = package.handle();
        const zip_int64_t entries = zip_get_num_entries(zip, 0);
        for (zip_int64_t i = 0; whole && i < entries; ++i) {
            const char *name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
            const QString part = name ? QString::fromUtf8(name) : QString();
            // Only these names are parsed as XML; an entry with no readable name has an empty one
            // here and is skipped too.
            if (!part.endsWith(QLatin1String(".xml")) && !part.endsWith(QLatin1String(".rels")))
                continue;
            const std::optional<QByteArray> bytes = package.part(part);
            pugi::xml_document doc;
            // A missing part, one that does not parse or one without a root element makes this
            // false, which also ends the loop.
            whole = bytes && doc.load_buffer(bytes->constData(), static_cast<size_t>(bytes->size()));
        }
    } catch (const WorkbookError &) {
        // A package that cannot be read is reported with the same reason as a part that is cut
        // short.
        whole = false;
    }
    if (!whole)
        throw WorkbookError(reason::partsCutShort());
}

} // namespace

void WriteXlsxFile(const Workbook &book, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Until it is released for the final close, the pointer closes the workbook whenever an
    // exception leaves this function.
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new(name.constData()));
    if (!wb)
        failed();

    // Style 0 is left to the workbook's own default; the others get a format each.
    std::vector<lxw_format *> formats(book.styles().size(), nullptr);
    // Gives the library format for a style, made once and shared by the cells using it. Null, for
    // style 0 or a number beyond the list, means the default format.
    const auto format = [&](std::uint32_t style) -> lxw_format * {
        if (style == 0 || style >= formats.size())
            return nullptr;
        if (!formats[style])
            formats[style] = makeFormat(wb.get(), book.style(style));
        return formats[style];
    };

    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet &sheet = book.sheet(i);
        // Rows and columns count from 0, so an index equal to the limit is already one too far.
        // Checking first also keeps the narrowing casts below within range.
        if (sheet.lastRow() >= XlsxMaxRows || sheet.lastColumn() >= XlsxMaxColumns)
            failed();
        lxw_worksheet *ws = workbook_add_worksheet(wb.get(), sheet.name().toUtf8().constData());
        if (!ws)
            failed();
        if (i == book.activeSheet())
            worksheet_activate(ws);
        for (const auto &[column, width] : sheet.columnWidths())
            check(worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr));
        // Merges come before the cells: merging writes an empty text into the first cell and
        // blanks into the others, so the first cell's value has to be written over it afterwards.
        for (const CellRange &r : sheet.merges()) {
            const Cell *first = sheet.cell(r.firstRow, r.firstColumn);
            check(worksheet_merge_range(ws, static_cast<lxw_row_t>(r.firstRow), static_cast<lxw_col_t>(r.firstColumn),
                                        static_cast<lxw_row_t>(r.lastRow), static_cast<lxw_col_t>(r.lastColumn), "",
                                        format(first ? first->style : 0)));
        }
        for (const auto &[row, cells] : sheet.rows()) {
            const auto r = static_cast<lxw_row_t>(row);
            for (const Cell &c : cells) {
                const auto col = static_cast<lxw_col_t>(c.column);
                lxw_format *f = format(c.style);
                switch (c.type) {
                // A date is stored as a plain number; its style's number format makes it show as a
                // date.
                case CellType::Number:
                case CellType::Date:
                    check(worksheet_write_number(ws, r, col, c.number, f));
                    break;
                case CellType::Text:
                case CellType::Error:
                    // An empty text becomes a blank cell, which still carries its format. An error
                    // is written as its text.
                    if (c.text.isEmpty())
                        check(worksheet_write_blank(ws, r, col, f));
                    else
                        check(worksheet_write_string(ws, r, col, c.text.toUtf8().constData(), f));
                    break;
                case CellType::Boolean:
                    check(worksheet_write_boolean(ws, r, col, c.number != 0, f));
                    break;
                // An empty cell matters only for its format, such as a border or number format;
                // without one nothing is written.
                case CellType::Empty:
                    if (f)
                        check(worksheet_write_blank(ws, r, col, f));
                    break;
                }
            }
        }
    }
    // The library writes its parts and the package with the C library's
    // files: a refusal of the disk is known only by errno.
    errno = 0;
    // Closing frees the workbook even when it fails, so it is released first; otherwise the
    // pointer would close it a second time.
    const lxw_error error = workbook_close(wb.release());
    if (error != LXW_NO_ERROR) {
        if (errno != 0)
            throw WorkbookError(FileErrorReason(errno));
        failed();
    }
    // Has to follow the close, which is what puts the package at the path.
    checkParts(path);
}

} // namespace workbook
