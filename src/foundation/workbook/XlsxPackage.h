#pragma once

// What the .xlsx reader and editor share: the zip package read from memory with
// bounds on what its parts may inflate to, namespace-blind XML look-ups and the
// package's relationships.

#include "foundation/workbook/SheetDamage.h"
#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookError.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::xlsx {

// A part larger than this is refused before it is inflated any further; the whole
// workbook may inflate to MaxInflated at most.
inline constexpr qint64 MaxPartSize = 64 * 1024 * 1024;
inline constexpr qint64 MaxInflated = 200 * 1024 * 1024;
inline constexpr zip_int64_t MaxEntries = 10000;

[[noreturn]] inline void damaged()
{
    throw WorkbookError(reason::damaged());
}

struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

class Package
{
public:
    explicit Package(const QByteArray &bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
        if (!source) {
            zip_error_fini(&error);
            damaged();
        }
        m_zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        zip_error_fini(&error);
        if (!m_zip) {
            zip_source_free(source);
            damaged();
        }
        const zip_int64_t entries = zip_get_num_entries(m_zip.get(), 0);
        if (entries < 0)
            damaged();
        if (entries > MaxEntries)
            throw WorkbookError(reason::tooLarge());
    }

    // The part's bytes; nothing when the package has no such part.
    std::optional<QByteArray> part(const QString &name)
    {
        QByteArray out;
        // Room for what the header claims, within the bound: a part read into
        // an array that doubles as it grows would take twice its size.
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray utf8 = name.toUtf8();
        if (zip_stat(m_zip.get(), utf8.constData(), ZIP_FL_NOCASE, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            out.reserve(static_cast<qsizetype>(std::min<zip_uint64_t>(st.size, MaxPartSize)));
        if (!stream(name, [&out](const char *data, qsizetype size) { out.append(data, size); }))
            return std::nullopt;
        return out;
    }

    // The part's bytes handed to sink a piece at a time, as they are inflated,
    // so that a large part need not be held whole; false when the package has
    // no such part.  A part read again counts once towards the bound.
    template <typename Sink>
    bool stream(const QString &name, Sink &&sink)
    {
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index = zip_name_locate(m_zip.get(), utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return false;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0)
            damaged();
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(MaxPartSize))
            throw WorkbookError(reason::tooLarge());
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
        if (!file)
            damaged();
        const bool counted = !m_read.insert(index).second;
        // The size in the header is only a claim: read in pieces and stop at the bound.
        std::vector<char> buffer(64 * 1024);
        qint64 size = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0)
                damaged();
            if (n == 0)
                break;
            size += n;
            if (!counted)
                m_inflated += n;
            if (size > MaxPartSize || m_inflated > MaxInflated)
                throw WorkbookError(reason::tooLarge());
            sink(buffer.data(), static_cast<qsizetype>(n));
        }
        return true;
    }

    zip_t *handle() const { return m_zip.get(); }

private:
    std::unique_ptr<zip_t, ZipCloser> m_zip;
    qint64 m_inflated = 0;
    std::set<zip_int64_t> m_read; // the parts counted towards the bound
};

// Element names are compared without their namespace prefix: writers differ in the
// prefix they choose for the same namespace.
inline const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

inline pugi::xml_node child(pugi::xml_node node, const char *name)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(localName(c.name()), name) == 0)
            return c;
    return {};
}

template <typename F>
void forChildren(pugi::xml_node node, const char *name, F &&f)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(localName(c.name()), name) == 0)
            f(c);
}

inline pugi::xml_attribute attribute(pugi::xml_node node, const char *name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), name) == 0)
            return a;
    return {};
}

struct Document
{
    QByteArray bytes;
    pugi::xml_document doc;
};

inline std::unique_ptr<Document> parse(std::optional<QByteArray> part)
{
    if (!part)
        return nullptr;
    auto d = std::make_unique<Document>();
    d->bytes = std::move(*part);
    // Whitespace that is a text's whole content (" " in a cell) is kept.  DOCTYPE and
    // entity declarations are not processed, so no entity can expand.
    const auto options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!d->doc.load_buffer_inplace(d->bytes.data(), static_cast<size_t>(d->bytes.size()), options,
                                    pugi::encoding_utf8))
        damaged();
    return d;
}

inline QString text(const char *s)
{
    return QString::fromUtf8(s);
}

inline bool parseIndex(const char *s, long long &value)
{
    const char *end = s + std::strlen(s);
    const auto res = std::from_chars(s, end, value);
    return res.ec == std::errc() && res.ptr == end;
}

// "B12" for row 11, column 1 (both from 0) written into buffer (24 bytes at
// least); its length.  Cells are named by the thousand as a sheet is written:
// no string is made for each.
inline size_t writeCellReference(char *buffer, int row, int column)
{
    char letters[8];
    int at = sizeof letters;
    for (long long n = column + 1; n > 0 && at > 0; n = (n - 1) / 26)
        letters[--at] = static_cast<char>('A' + (n - 1) % 26);
    const size_t length = sizeof letters - static_cast<size_t>(at);
    std::memcpy(buffer, letters + at, length);
    return static_cast<size_t>(std::to_chars(buffer + length, buffer + 24, row + 1).ptr - buffer);
}

inline std::string cellReference(int row, int column)
{
    char reference[24];
    return std::string(reference, writeCellReference(reference, row, column));
}

// "B12" to row 11, column 1.
inline bool parseReference(const char *ref, int &row, int &column)
{
    long long col = 0;
    const char *p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        col = col * 26 + (*p - 'A' + 1);
        if (col > XlsxMaxColumns)
            return false;
    }
    if (p == ref)
        return false;
    long long r = 0;
    if (!parseIndex(p, r) || r < 1 || r > XlsxMaxRows)
        return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(col - 1);
    return true;
}

// "B2:D9" to its corners as written, in whatever order; "B2" alone is one cell.
inline bool parseRange(std::string_view ref, int &firstRow, int &lastRow, int &firstColumn, int &lastColumn)
{
    const size_t colon = ref.find(':');
    if (!parseReference(std::string(ref.substr(0, colon)).c_str(), firstRow, firstColumn))
        return false;
    lastRow = firstRow;
    lastColumn = firstColumn;
    return colon == std::string_view::npos || parseReference(std::string(ref.substr(colon + 1)).c_str(), lastRow, lastColumn);
}

// Every cell of the sheet with its place, or -1, -1 where its row's number or
// its reference is not understood, or its reference names another row.
template <typename F>
void forCells(pugi::xml_node sheetData, F &&f)
{
    forChildren(sheetData, "row", [&f](pugi::xml_node r) {
        long long number = 0;
        const int row = parseIndex(r.attribute("r").value(), number) ? static_cast<int>(number - 1) : -1;
        int next = 0;
        forChildren(r, "c", [&](pugi::xml_node c) {
            int at = next, refRow = row;
            if (const char *ref = c.attribute("r").value(); *ref && !parseReference(ref, refRow, at))
                refRow = at = -1;
            f(c, row < 0 || refRow != row ? -1 : row, row < 0 || refRow != row ? -1 : at);
            next = at + 1;
        });
    });
}


// Where a worksheet's rows and cells stand, as Excel places them: a row
// without its number follows the one before, a cell without its reference
// (or with an empty one) the cell before.  Each step gives why the row or the
// cell cannot be placed for sure (damage::), or an empty text.
class CellPlaces
{
public:
    // rowsInOrder: a row number given twice or going back is damage too.
    explicit CellPlaces(bool rowsInOrder) : m_rowsInOrder(rowsInOrder) {}

    QString row(const std::optional<std::string> &number)
    {
        long long n = m_next + 1;
        if (number && (!parseIndex(number->c_str(), n) || n < 1 || n > XlsxMaxRows)) {
            m_row = -1;
            return damage::rowNumberNotRead(QString::fromStdString(*number));
        }
        if (!number && n > XlsxMaxRows) {
            m_row = -1;
            return damage::rowBeyondLast(m_next);
        }
        m_row = static_cast<int>(n - 1);
        m_nextColumn = 0;
        const bool back = m_row < m_next;
        m_next = m_row + 1;
        return back && m_rowsInOrder ? damage::rowRepeated(n) : QString();
    }

    QString cell(const std::optional<std::string> &ref, int &column)
    {
        column = m_nextColumn;
        if (ref && !ref->empty()) {
            int refRow = 0;
            if (!parseReference(ref->c_str(), refRow, column))
                return damage::cellReferenceNotRead(m_row + 1, QString::fromStdString(*ref));
            if (refRow != m_row)
                return damage::cellOfAnotherRow(m_row + 1, QString::fromStdString(*ref), refRow + 1);
        } else if (column >= XlsxMaxColumns) {
            return damage::columnBeyondLast(m_row + 1);
        }
        m_nextColumn = column + 1;
        return {};
    }

    // The row being read, from 0; -1 when it could not be placed.
    int currentRow() const { return m_row; }

private:
    bool m_rowsInOrder;
    int m_next = 0; // the row after the last one placed
    int m_row = -1;
    int m_nextColumn = 0;
};

// "xl/" + "worksheets/sheet1.xml", or an absolute "/xl/..." target; ".." is resolved.
inline QString resolve(const QString &baseDir, const QString &target)
{
    QString path = target.startsWith(u'/') ? target.mid(1) : baseDir + target;
    QStringList parts;
    for (const QString &p : path.split(u'/')) {
        if (p.isEmpty() || p == QStringLiteral("."))
            continue;
        if (p == QStringLiteral("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << p;
    }
    return parts.join(u'/');
}

struct Relationship
{
    QString target;
    QString type;
};

// "xl/workbook.xml" to "xl/_rels/workbook.xml.rels"; "" to the package's "_rels/.rels".
inline QString relationshipsPartName(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(u'/');
    return partName.left(slash + 1) + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
}

inline QHash<QString, Relationship> relationships(Package &pkg, const QString &partName)
{
    const QString dir = partName.left(partName.lastIndexOf(u'/') + 1);
    QHash<QString, Relationship> out;
    const auto doc = parse(pkg.part(relationshipsPartName(partName)));
    if (!doc)
        return out;
    forChildren(child(doc->doc, "Relationships"), "Relationship", [&](pugi::xml_node r) {
        if (QString::fromUtf8(r.attribute("TargetMode").value()) == QStringLiteral("External"))
            return;
        out.insert(text(r.attribute("Id").value()),
                   Relationship{resolve(dir, text(r.attribute("Target").value())), text(r.attribute("Type").value())});
    });
    return out;
}

} // namespace workbook::xlsx
