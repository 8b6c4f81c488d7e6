#include "foundation/workbook/XlsxReader.h"

#include "foundation/ThaiDate.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/WorkbookError.h"

#include <QDateTime>
#include <QHash>

#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>

namespace workbook {

namespace {

// A part larger than this is refused before it is inflated any further; the whole
// workbook may inflate to MaxInflated at most.
constexpr qint64 MaxPartSize = 64 * 1024 * 1024;
constexpr qint64 MaxInflated = 200 * 1024 * 1024;
constexpr zip_int64_t MaxEntries = 10000;

[[noreturn]] void damaged()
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

private:
    std::unique_ptr<zip_t, ZipCloser> m_zip;
    qint64 m_inflated = 0;
};

// Element names are compared without their namespace prefix: writers differ in the
// prefix they choose for the same namespace.
const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node child(pugi::xml_node node, const char *name)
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

pugi::xml_attribute attribute(pugi::xml_node node, const char *name)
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

std::unique_ptr<Document> parse(std::optional<QByteArray> part)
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

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Characters XML cannot carry are written as _xHHHH_.
QString unescapeOoxml(const QString &s)
{
    if (!s.contains(QStringLiteral("_x")))
        return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'_' && i + 6 < s.size() && s.at(i + 1) == u'x' && s.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s.at(i);
    }
    return out;
}

// The text of a string item: its own <t>, or the <t> of each run <r>.  A run holds
// its properties and one <t>, never another run; a run inside a run is damage, and
// refusing it keeps the walk two levels deep however deep the file nests them.
// Phonetic runs (<rPh>) are left out.
void appendText(pugi::xml_node t, QString &out)
{
    out += text(t.child_value());
    if (out.size() > MaxTextLength)
        damaged();
}

QString inlineText(pugi::xml_node node)
{
    QString out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char *name = localName(c.name());
        if (std::strcmp(name, "t") == 0) {
            appendText(c, out);
        } else if (std::strcmp(name, "r") == 0) {
            for (pugi::xml_node part = c.first_child(); part; part = part.next_sibling()) {
                if (part.type() != pugi::node_element)
                    continue;
                const char *partName = localName(part.name());
                if (std::strcmp(partName, "t") == 0)
                    appendText(part, out);
                else if (std::strcmp(partName, "r") == 0)
                    damaged();
            }
        }
    }
    return unescapeOoxml(out);
}

bool parseDouble(const char *s, double &value)
{
    const char *end = s + std::strlen(s);
    while (s < end && *s == ' ')
        ++s;
    while (end > s && end[-1] == ' ')
        --end;
    if (s < end && *s == '+')
        ++s;
    const auto res = std::from_chars(s, end, value);
    return res.ec == std::errc() && res.ptr == end;
}

bool parseIndex(const char *s, long long &value)
{
    const char *end = s + std::strlen(s);
    const auto res = std::from_chars(s, end, value);
    return res.ec == std::errc() && res.ptr == end;
}

// "B12" to row 11, column 1.
bool parseReference(const char *ref, int &row, int &column)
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
QString resolve(const QString &baseDir, const QString &target)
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

QHash<QString, Relationship> relationships(Package &pkg, const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(u'/');
    const QString dir = partName.left(slash + 1);
    const QString relsName = dir + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, Relationship> out;
    const auto doc = parse(pkg.part(relsName));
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

struct Styles
{
    struct Xf
    {
        bool date = false;
        QString format; // empty: General
    };
    std::vector<Xf> xfs;
};

Styles readStyles(Package &pkg, const QString &name)
{
    Styles out;
    const auto doc = parse(pkg.part(name));
    if (!doc)
        return out;
    const pugi::xml_node sheet = child(doc->doc, "styleSheet");
    QHash<long long, QString> custom;
    forChildren(child(sheet, "numFmts"), "numFmt", [&](pugi::xml_node f) {
        custom.insert(f.attribute("numFmtId").as_llong(), text(f.attribute("formatCode").value()));
    });
    forChildren(child(sheet, "cellXfs"), "xf", [&](pugi::xml_node xf) {
        const long long id = xf.attribute("numFmtId").as_llong();
        Styles::Xf f;
        const auto it = custom.constFind(id);
        if (it != custom.constEnd()) {
            f.date = IsDateFormat(*it);
            if (it->compare(QStringLiteral("General"), Qt::CaseInsensitive) != 0)
                f.format = *it;
        } else if (id >= 0 && id < 0x10000) {
            f.date = IsBuiltinDateFormat(static_cast<int>(id));
            f.format = BuiltinNumberFormat(static_cast<int>(id));
        }
        out.xfs.push_back(std::move(f));
    });
    return out;
}

std::vector<QString> readSharedStrings(Package &pkg, const QString &name)
{
    std::vector<QString> out;
    const auto doc = parse(pkg.part(name));
    if (!doc)
        return out;
    forChildren(child(doc->doc, "sst"), "si", [&](pugi::xml_node si) { out.push_back(inlineText(si)); });
    return out;
}

struct Context
{
    const std::vector<QString> &strings;
    const Styles &styles;
    Workbook &book;
    bool date1904 = false;
    qint64 cellBudget = MaxCells;
    std::vector<std::optional<std::uint32_t>> styleOfXf = std::vector<std::optional<std::uint32_t>>(styles.xfs.size());

    const Styles::Xf *xf(long long s) const
    {
        return s >= 0 && static_cast<size_t>(s) < styles.xfs.size() ? &styles.xfs[static_cast<size_t>(s)] : nullptr;
    }
    // The workbook style of a cell format: its number format, made when first used.
    std::uint32_t style(long long s)
    {
        const Styles::Xf *f = xf(s);
        if (!f || f->format.isEmpty())
            return 0;
        std::optional<std::uint32_t> &known = styleOfXf[static_cast<size_t>(s)];
        if (!known) {
            CellStyle st;
            st.numberFormat = f->format;
            known = book.styleIndex(st);
        }
        return *known;
    }
};

void readSheet(const pugi::xml_document &doc, Sheet &sheet, Context &ctx)
{
    const pugi::xml_node data = child(child(doc, "worksheet"), "sheetData");
    int rowIndex = -1;
    forChildren(data, "row", [&](pugi::xml_node row) {
        long long r = 0;
        if (const auto a = row.attribute("r")) {
            if (!parseIndex(a.value(), r) || r < 1 || r > XlsxMaxRows || r - 1 <= rowIndex)
                damaged();
            rowIndex = static_cast<int>(r - 1);
        } else {
            if (++rowIndex >= XlsxMaxRows)
                damaged();
        }
        int column = -1;
        forChildren(row, "c", [&](pugi::xml_node c) {
            int cellRow = rowIndex;
            if (const auto a = c.attribute("r")) {
                if (!parseReference(a.value(), cellRow, column) || cellRow != rowIndex)
                    damaged();
            } else if (++column >= XlsxMaxColumns) {
                damaged();
            }
            const std::string_view type = c.attribute("t").value();
            const long long xf = c.attribute("s").as_llong();
            const pugi::xml_node v = child(c, "v");
            Cell value;
            if (type == "inlineStr") {
                value.type = CellType::Text;
                value.text = inlineText(child(c, "is"));
            } else if (!v || *v.child_value() == '\0') {
                return; // a formatted blank, or a formula without a cached result
            } else if (type == "s") {
                long long index = 0;
                if (!parseIndex(v.child_value(), index) || index < 0
                    || static_cast<size_t>(index) >= ctx.strings.size())
                    damaged();
                value.type = CellType::Text;
                value.text = ctx.strings[static_cast<size_t>(index)];
            } else if (type == "str") {
                value.type = CellType::Text;
                value.text = unescapeOoxml(text(v.child_value()));
                if (value.text.size() > MaxTextLength)
                    damaged();
            } else if (type == "b") {
                value.type = CellType::Boolean;
                value.number = std::strcmp(v.child_value(), "0") == 0 ? 0 : 1;
            } else if (type == "e") {
                value.type = CellType::Error;
                value.text = text(v.child_value()).left(16);
            } else if (type == "d") {
                const QDateTime at = QDateTime::fromString(text(v.child_value()), Qt::ISODate);
                if (!at.isValid())
                    damaged();
                value.type = CellType::Date;
                value.number = DateTimeOf(at);
            } else {
                if (!parseDouble(v.child_value(), value.number))
                    damaged();
                const Styles::Xf *f = ctx.xf(xf);
                const bool isDate = f && f->date;
                value.type = isDate ? CellType::Date : CellType::Number;
                if (isDate && ctx.date1904)
                    value.number = From1904(value.number);
            }
            if (value.type == CellType::Text && value.text.isEmpty())
                return;
            if (--ctx.cellBudget < 0)
                throw WorkbookError(reason::tooLarge());
            Cell &cell = sheet.cellAt(rowIndex, column);
            value.column = column;
            value.style = ctx.style(xf);
            cell = std::move(value);
        });
    });
}

} // namespace

Workbook ReadXlsx(const QByteArray &bytes)
{
    Package pkg(bytes);

    QString bookName = QStringLiteral("xl/workbook.xml");
    for (const auto &rel : relationships(pkg, QString()))
        if (rel.type.endsWith(QStringLiteral("/officeDocument")))
            bookName = rel.target;

    const auto bookDoc = parse(pkg.part(bookName));
    if (!bookDoc)
        damaged();
    const pugi::xml_node bookNode = child(bookDoc->doc, "workbook");
    const std::string_view date1904 = child(bookNode, "workbookPr").attribute("date1904").value();

    const auto rels = relationships(pkg, bookName);
    QString stringsName, stylesName;
    for (const auto &rel : rels) {
        if (rel.type.endsWith(QStringLiteral("/sharedStrings")))
            stringsName = rel.target;
        else if (rel.type.endsWith(QStringLiteral("/styles")))
            stylesName = rel.target;
    }
    const std::vector<QString> strings = stringsName.isEmpty() ? std::vector<QString>{} : readSharedStrings(pkg, stringsName);
    const Styles styles = stylesName.isEmpty() ? Styles{} : readStyles(pkg, stylesName);

    Workbook book;
    Context ctx{strings, styles, book, date1904 == "1" || date1904 == "true"};

    int count = 0;
    forChildren(child(bookNode, "sheets"), "sheet", [&](pugi::xml_node s) {
        if (++count > MaxSheets)
            throw WorkbookError(reason::tooLarge());
        const auto rel = rels.constFind(text(attribute(s, "id").value()));
        if (rel == rels.constEnd() || !rel->type.endsWith(QStringLiteral("/worksheet")))
            return; // chart sheets and dialog sheets hold no cells
        const auto sheetDoc = parse(pkg.part(rel->target));
        if (!sheetDoc)
            damaged();
        Sheet &sheet = book.addSheet(text(s.attribute("name").value()));
        readSheet(sheetDoc->doc, sheet, ctx);
    });
    if (book.sheetCount() == 0)
        damaged();
    return book;
}

} // namespace workbook
