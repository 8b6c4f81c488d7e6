#pragma once

// What the .xlsx reader and editor share: the zip package read from memory with
// bounds on what its parts may inflate to, namespace-blind XML look-ups and the
// package's relationships.

#include "foundation/workbook/Workbook.h"
#include "foundation/workbook/WorkbookError.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>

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
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index = zip_name_locate(m_zip.get(), utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0)
            damaged();
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(MaxPartSize))
            throw WorkbookError(reason::tooLarge());
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
        if (!file)
            damaged();
        // The size in the header is only a claim: read in pieces and stop at the bound.
        QByteArray out;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
            if (n < 0)
                damaged();
            if (n == 0)
                break;
            m_inflated += n;
            if (out.size() + n > MaxPartSize || m_inflated > MaxInflated)
                throw WorkbookError(reason::tooLarge());
            out.append(buffer, static_cast<qsizetype>(n));
        }
        return out;
    }

    zip_t *handle() const { return m_zip.get(); }

private:
    std::unique_ptr<zip_t, ZipCloser> m_zip;
    qint64 m_inflated = 0;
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
