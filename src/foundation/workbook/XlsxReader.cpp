/*
 * Turns the bytes of an .xlsx package into a Workbook. Impl::open finds the workbook part through
 * the package's relationships, loads shared strings and styles, then runs readSheet over each
 * worksheet in turn. readSheet streams the part into a SheetScanner, whose row and cell callbacks
 * place, check and convert each cell. One Context carries the strings, styles and cell budget from
 * sheet to sheet. Strings and styles stay in Impl, so that keep can read a sheet a second time and
 * store the cells that the first pass only checked.
 */
#include "foundation/workbook/XlsxReader.h"

#include "foundation/ThaiDate.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsxPackage.h"
#include "foundation/workbook/XlsxSheetScan.h"

#include <QDateTime>
#include <QHash>

#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>

namespace workbook {

namespace {

using namespace xlsx;

// Characters XML cannot carry are written as _xHHHH_.
QString unescapeOoxml(const QString &s)
{
    // Without "_x" there can be no escape, and the string goes back as it came.
    if (!s.contains(QStringLiteral("_x")))
        return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape is seven characters long, so the last one, at i + 6, must still lie inside the
        // string.
        if (s.at(i) == u'_' && i + 6 < s.size() && s.at(i + 1) == u'x' && s.at(i + 6) == u'_') {
            bool ok = false;
            // "_x000D_" gives code 0x000D and one carriage return; i moves on 6 and the loop adds
            // 1, past the closing underscore. Four characters that are not a hex number leave the
            // underscore to be copied like any other character.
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
    // The limit is tested after each piece, on all the text gathered so far, so many short runs
    // cannot add up past it.
    out += text(t.child_value());
    if (out.size() > MaxTextLength)
        damaged();
}

// Joins the pieces first and unescapes the whole once at the end. The length limit is tested on
// the text as written, and unescaping can only shorten it: seven characters become one.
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

// True only when the whole text is one number, spaces around it aside: " 1.5 " gives 1.5, while
// "1.5x", an empty text and a number out of range give false. std::from_chars ignores the locale,
// so the decimal mark is a point on every machine.
bool parseDouble(const char *s, double &value)
{
    const char *end = s + std::strlen(s);
    while (s < end && *s == ' ')
        ++s;
    while (end > s && end[-1] == ' ')
        --end;
    // std::from_chars takes a minus sign but not a plus sign, so a plus is stepped over here.
    if (s < end && *s == '+')
        ++s;
    const auto res = std::from_chars(s, end, value);
    return res.ec == std::errc() && res.ptr == end;
}


// The cell formats in file order. A cell's style number is a position in xfs, so entries must not
// be dropped or reordered.
struct Styles
{
    struct Xf
    {
        bool date = false;
        QString format; // empty: General
    };
    std::vector<Xf> xfs;
};

// When parse gives no document the result is empty: xf then finds nothing, and the cells read as
// plain numbers with workbook style 0.
Styles readStyles(Package &pkg, const QString &name)
{
    Styles out;
    const auto doc = parse(pkg.part(name));
    if (!doc)
        return out;
    const pugi::xml_node sheet = child(doc->doc, "styleSheet");
    // The book's own formats are gathered before the cell formats that name them by id. An id
    // declared twice keeps its last code, as insert replaces.
    QHash<long long, QString> custom;
    forChildren(child(sheet, "numFmts"), "numFmt", [&](pugi::xml_node f) {
        custom.insert(f.attribute("numFmtId").as_llong(), text(f.attribute("formatCode").value()));
    });
    forChildren(child(sheet, "cellXfs"), "xf", [&](pugi::xml_node xf) {
        const long long id = xf.attribute("numFmtId").as_llong();
        Styles::Xf f;
        // A format declared in the book wins over the built-in one of the same id.
        const auto it = custom.constFind(id);
        if (it != custom.constEnd()) {
            // A code of "General", in whatever case, leaves format empty, which style() answers
            // with 0 without making a style.
            f.date = IsDateFormat(*it);
            if (it->compare(QStringLiteral("General"), Qt::CaseInsensitive) != 0)
                f.format = *it;
        } else if (id >= 0 && id < 0x10000) {
            // The range test in the condition keeps the cast to int exact; an id outside it leaves
            // the entry a plain number in General.
            f.date = IsBuiltinDateFormat(static_cast<int>(id));
            f.format = BuiltinNumberFormat(static_cast<int>(id));
        }
        // Pushed even when the id is not known, so that the entries after it keep their positions.
        out.xfs.push_back(std::move(f));
    });
    return out;
}

// The strings in file order, as cells name them by position. When there is no document the list is
// empty, and a cell of type "s" that holds a value is then refused.
std::vector<QString> readSharedStrings(Package &pkg, const QString &name)
{
    std::vector<QString> out;
    const auto doc = parse(pkg.part(name));
    if (!doc)
        return out;
    forChildren(child(doc->doc, "sst"), "si", [&](pugi::xml_node si) { out.push_back(inlineText(si)); });
    return out;
}

// What the reading of one sheet shares with the next. It holds references, so the strings, styles
// and book must outlive it. styleOfXf is sized from styles when the Context is made, so the styles
// must be loaded before that.
struct Context
{
    const std::vector<QString> &strings;
    const Styles &styles;
    Workbook &book;
    bool date1904 = false;
    // Counted when a sheet is first read; a sheet read again to keep its cells was counted then.
    qint64 cellBudget = MaxCells;
    bool counting = true;
    std::vector<std::optional<std::uint32_t>> styleOfXf = std::vector<std::optional<std::uint32_t>>(styles.xfs.size());

    // Null for a number outside the list, negative ones included; callers then treat the cell as
    // an undated number in General.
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
        // Indexing is within bounds here because xf(s) returned an entry. The book is asked once
        // for each cell format: 50,000 cells with s="3" cost one styleIndex call.
        std::optional<std::uint32_t> &known = styleOfXf[static_cast<size_t>(s)];
        if (!known) {
            CellStyle st;
            st.numberFormat = f->format;
            known = book.styleIndex(st);
        }
        return *known;
    }
};

// The sheet's cells read from its part as it is inflated, never held whole
// nor as a document: a sheet of 300,000 rows costs its cells.  A row or a cell
// that cannot be placed for sure, a value that cannot be read, or bytes that
// are not XML refuse the book, naming the sheet and the row.
void readSheet(Package &pkg, const QString &part, const QString &name, Sheet *sheet, Context &ctx)
{
    const auto refuse = [&name](const QString &what) { throw WorkbookError(reason::damagedSheet(name, what)); };
    CellPlaces places(true);
    long long lastRow = 0; // from 1, for telling where the bytes stop being XML
    // The callbacks run inside feed and hold references to the locals above, so scanner must not
    // outlive this call.
    SheetScanner scanner;
    scanner.onRow = [&](const ScannedRow &r) {
        // The row is placed before its cells arrive, since the scanner reports a row when its tag
        // opens and a cell when it closes.
        if (const QString why = places.row(r.number); !why.isEmpty())
            refuse(why);
        lastRow = places.currentRow() + 1;
    };
    scanner.onCell = [&](const ScannedCell &c) {
        int column = 0;
        if (const QString why = places.cell(c.ref, column); !why.isEmpty())
            refuse(why);
        const int rowIndex = places.currentRow();
        const auto at = [rowIndex, column] { return QString::fromStdString(cellReference(rowIndex, column)); };
        const auto notRead = [&](const std::string &v) { refuse(damage::valueNotRead(rowIndex + 1, at(), text(v.c_str()))); };
        const auto tooLong = [&] { refuse(damage::textTooLong(rowIndex + 1, at())); };
        const std::string_view type = c.type;
        // A cell without a style has an empty string here, which strtoll reads as 0, the first
        // cell format.
        const long long xf = std::strtoll(c.style.c_str(), nullptr, 10);
        Cell value;
        // Tested before the empty value below, because the text of such a cell comes from <is> and
        // it may have no <v> at all.
        if (type == "inlineStr") {
            value.type = CellType::Text;
            value.text = unescapeOoxml(text(c.inlineText.value_or(std::string()).c_str()));
            if (value.text.size() > MaxTextLength)
                tooLong();
        } else if (!c.value || c.value->empty()) {
            return; // a formatted blank, or a formula without a cached result
        } else if (type == "s") {
            long long index = 0;
            // The index must name a string that was read: with three strings, "2" is the last one
            // taken and "3" refuses the book.
            if (!parseIndex(c.value->c_str(), index) || index < 0 || static_cast<size_t>(index) >= ctx.strings.size())
                notRead(*c.value);
            value.type = CellType::Text;
            // No length test is needed here, as appendText bounded the string when it was loaded.
            value.text = ctx.strings[static_cast<size_t>(index)];
        } else if (type == "str") {
            value.type = CellType::Text;
            value.text = unescapeOoxml(text(c.value->c_str()));
            if (value.text.size() > MaxTextLength)
                tooLong();
        } else if (type == "b") {
            value.type = CellType::Boolean;
            value.number = *c.value == "0" ? 0 : 1;
        } else if (type == "e") {
            value.type = CellType::Error;
            value.text = text(c.value->c_str()).left(16);
        } else if (type == "d") {
            const QDateTime when = QDateTime::fromString(text(c.value->c_str()), Qt::ISODate);
            if (!when.isValid())
                notRead(*c.value);
            value.type = CellType::Date;
            value.number = DateTimeOf(when);
        } else {
            // A cell without a type, or with one not named above, must hold a number. Whether it
            // is a date is told by its cell format alone.
            if (!parseDouble(c.value->c_str(), value.number))
                notRead(*c.value);
            const Styles::Xf *f = ctx.xf(xf);
            const bool isDate = f && f->date;
            value.type = isDate ? CellType::Date : CellType::Number;
            // Only dates are moved from the 1904 system; a plain number in the same book stays as
            // written.
            if (isDate && ctx.date1904)
                value.number = From1904(value.number);
        }
        // An empty text is no cell: it is left out before the count and takes nothing from the
        // budget.
        if (value.type == CellType::Text && value.text.isEmpty())
            return;
        // Exactly MaxCells cells pass: the last takes the budget to 0 and the next to -1. The
        // count comes before the test for a sheet to fill, so cells that are only checked count
        // too.
        if (ctx.counting && --ctx.cellBudget < 0)
            throw WorkbookError(reason::tooLarge());
        if (!sheet)
            return;
        // The assignment at the end replaces the whole cell, so column and style are set on value
        // beforehand.
        Cell &cell = sheet->cellAt(rowIndex, column);
        value.column = column;
        value.style = ctx.style(xf);
        cell = std::move(value);
    };
    if (!pkg.stream(part, [&](const char *data, qsizetype size) {
            if (!scanner.feed(data, static_cast<size_t>(size)))
                refuse(damage::unreadableFrom(lastRow));
        }))
        damaged();
    // Tells a part cut short inside an element or tag, which feed could only take as waiting for
    // more bytes.
    if (!scanner.finish())
        refuse(damage::unreadableFrom(lastRow));
}

} // namespace

// The state that lets a sheet be read again after opening. bytes is declared before pkg and so is
// destroyed after it. parts and kept run side by side, one entry for each worksheet.
struct XlsxSheets::Impl
{
    QByteArray bytes; // the package reads from them
    std::unique_ptr<Package> pkg;
    std::vector<QString> strings;
    Styles styles;
    bool date1904 = false;
    std::vector<QString> parts; // by sheet
    std::vector<bool> kept;

    // The book's parts and sheets; each sheet read once and checked, the cells
    // of those keepAt says kept.
    void open(Workbook &book, const std::function<bool(int)> &keepAt)
    {
        pkg = std::make_unique<Package>(bytes);
        // The usual place of the workbook part, used when the package's own relationships name no
        // other.
        QString bookName = QStringLiteral("xl/workbook.xml");
        for (const auto &rel : relationships(*pkg, QString()))
            if (rel.type.endsWith(QStringLiteral("/officeDocument")))
                bookName = rel.target;
        const auto bookDoc = parse(pkg->part(bookName));
        if (!bookDoc)
            damaged();
        const pugi::xml_node bookNode = child(bookDoc->doc, "workbook");
        // A missing element or attribute reads as an empty text in pugixml, which leaves the 1900
        // system in force.
        const std::string_view date = child(bookNode, "workbookPr").attribute("date1904").value();
        date1904 = date == "1" || date == "true";
        const auto rels = relationships(*pkg, bookName);
        QString stringsName, stylesName;
        for (const auto &rel : rels) {
            if (rel.type.endsWith(QStringLiteral("/sharedStrings")))
                stringsName = rel.target;
            else if (rel.type.endsWith(QStringLiteral("/styles")))
                stylesName = rel.target;
        }
        if (!stringsName.isEmpty())
            strings = readSharedStrings(*pkg, stringsName);
        if (!stylesName.isEmpty())
            styles = readStyles(*pkg, stylesName);

        // Made only after strings and styles are loaded, and used for all the sheets, so that
        // MaxCells bounds the book and not each sheet.
        Context ctx{strings, styles, book, date1904};
        int count = 0;
        forChildren(child(bookNode, "sheets"), "sheet", [&](pugi::xml_node s) {
            // Each entry counts here, those without cells included.
            if (++count > MaxSheets)
                throw WorkbookError(reason::tooLarge());
            const auto rel = rels.constFind(text(attribute(s, "id").value()));
            if (rel == rels.constEnd() || !rel->type.endsWith(QStringLiteral("/worksheet")))
                return; // chart sheets and dialog sheets hold no cells
            Sheet &sheet = book.addSheet(text(s.attribute("name").value()));
            // parts grows only for worksheets, so its size is the index of this one among them:
            // for a worksheet, a chart sheet and a worksheet the indexes are 0 and 1. The book
            // starts empty, so its own sheet indexes agree.
            const bool keeping = keepAt(static_cast<int>(parts.size()));
            parts.push_back(rel->target);
            kept.push_back(keeping);
            // A sheet not kept is still read to its end, with a null sheet, so damage in it
            // refuses the book at opening and not later.
            readSheet(*pkg, rel->target, sheet.name(), keeping ? &sheet : nullptr, ctx);
        });
        if (book.sheetCount() == 0)
            damaged();
    }

    // Does nothing for an index out of range or a sheet already kept, so it may be called again
    // freely.
    void keep(int index, Workbook &book)
    {
        if (index < 0 || static_cast<size_t>(index) >= kept.size() || kept[static_cast<size_t>(index)])
            return;
        Context ctx{strings, styles, book, date1904};
        ctx.counting = false;
        Sheet &sheet = book.sheet(index);
        try {
            readSheet(*pkg, parts[static_cast<size_t>(index)], sheet.name(), &sheet, ctx);
        } catch (const std::bad_alloc &) {
            throw WorkbookError(reason::tooLarge());
        }
        // Set only once the reading is through; after a throw the sheet still counts as not kept.
        kept[static_cast<size_t>(index)] = true;
    }
};

XlsxSheets::XlsxSheets(const QByteArray &bytes, Workbook &book, Keep keep)
    : d(std::make_unique<Impl>())
{
    // Stored before open runs, because the package is built on this member and reads from it later
    // as well.
    d->bytes = bytes;
    // The first sheet is kept in both modes.
    d->open(book, [keep](int index) { return keep == Keep::Every || index == 0; });
}

// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
XlsxSheets::~XlsxSheets() = default;

void XlsxSheets::keep(int index, Workbook &book)
{
    d->keep(index, book);
}

void XlsxSheets::keepAll(Workbook &book)
{
    for (int i = 0; i < book.sheetCount(); ++i)
        d->keep(i, book);
}

// The reader is dropped on return; the cells were stored in book while it was being constructed.
Workbook ReadXlsx(const QByteArray &bytes)
{
    Workbook book;
    const XlsxSheets every(bytes, book, XlsxSheets::Keep::Every);
    return book;
}

} // namespace workbook
