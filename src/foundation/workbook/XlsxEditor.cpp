#include "foundation/workbook/XlsxEditor.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/FileError.h"

#include "foundation/workbook/ArrayRanges.h"
#include "foundation/workbook/CellValue.h"
#include "foundation/workbook/Excel.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsxBookFormulas.h"
#include "foundation/workbook/XlsxPackage.h"
#include "foundation/workbook/XlsxSharedFormulas.h"
#include "foundation/workbook/XlsxStreamedCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace workbook {

namespace {

using namespace xlsx;

// The declaration is kept and nothing is added around the elements, so that a
// text's blanks stay as they were.  StreamedCells finds its markers as these
// options write an empty element ("<name/>").
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
constexpr unsigned SaveOptions = pugi::format_raw | pugi::format_no_declaration;

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw WorkbookError(FileSaveFailure(path, why));
}

struct Part
{
    QString name;
    QByteArray bytes;
    pugi::xml_document doc;

    void load(Package &pkg, const QString &partName)
    {
        if (load(partName, pkg.part(partName)) == 0)
            damaged();
    }
    // Parsed where the bytes lie, which it changes: a sheet is not held twice.
    // Gives how many elements stand at the top: none is no document at all, and
    // pugixml takes a second for the first one's sibling where a reader stops.
    size_t load(const QString &partName, std::optional<QByteArray> b)
    {
        name = partName;
        if (!b)
            damaged();
        bytes = std::move(*b);
        const pugi::xml_parse_result read =
            doc.load_buffer_inplace(bytes.data(), static_cast<size_t>(bytes.size()), ParseOptions, pugi::encoding_utf8);
        if (read.status == pugi::status_no_document_element)
            return 0;
        if (!read)
            damaged();
        size_t roots = 0;
        for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
            roots += n.type() == pugi::node_element ? 1 : 0;
        return roots;
    }
    QByteArray saved() const
    {
        // Written straight into the array: a sheet of many rows is copied no more.
        struct Writer : pugi::xml_writer
        {
            QByteArray out;
            void write(const void *data, size_t size) override
            {
                WriteKeepingReturns(static_cast<const char *>(data), size,
                                    [this](const char *d, size_t n) { out.append(d, static_cast<qsizetype>(n)); });
            }
        } writer;
        writer.out.reserve(bytes.size() + bytes.size() / 2);
        doc.save(writer, "", SaveOptions, pugi::encoding_utf8);
        return writer.out;
    }
};

// The element's prefix ("x:" or "") for new elements beside it.
std::string prefixOf(pugi::xml_node node)
{
    const char *name = node.name();
    const char *colon = std::strrchr(name, ':');
    return colon ? std::string(name, static_cast<size_t>(colon - name + 1)) : std::string();
}

long long numberAttribute(pugi::xml_node node, const char *name, long long fallback)
{
    long long v = 0;
    return parseIndex(node.attribute(name).value(), v) ? v : fallback;
}

// The cell given its reference; an empty one is filled, never given a second.
void setReference(pugi::xml_node c, int row, int column)
{
    pugi::xml_attribute r = c.attribute("r");
    if (!r)
        r = c.append_attribute("r");
    r = cellReference(row, column).c_str();
}

} // namespace

struct XlsxEditor::Impl
{
    QString path;
    QString sheetName;
    ArrayRanges arrays;
    SharedFormulas shared;
    QByteArray file;
    std::unique_ptr<Package> pkg;
    Part sheet;
    Part styles;
    std::string prefix;
    std::string stylesPrefix;
    // The names of the elements a written cell is made of, with the sheet's prefix,
    // made once instead of for every cell.
    std::string cellName, valueName, inlineName, textName;
    pugi::xml_node sheetData;
    std::map<int, pugi::xml_node> rows;
    std::map<std::pair<long long, int>, long long> styleCache; // (xf, numFmtId) → xf
    QHash<QString, int> formatIds;
    QString bookName;
    QString calcChainPart; // empty when the workbook keeps no calculation chain
    std::unique_ptr<BookFormulas> formulas;
    bool mayHoldArrays = false; // the sheet's bytes name an array formula or a data table
    // A table's header cell written with what is not its column's name, the first one.
    std::optional<QString> headerWritten;
    std::set<int> unorderedRows; // rows whose cells are out of order
    bool formulaDropped = false;

    // Cells beyond a row's last cell in the document go to `streamed` unless
    // every cell is to be built into the document.
    bool streaming = true;
    StreamedCells streamed;
    struct RowCells
    {
        pugi::xml_node node;
        int lastColumn = -1;       // of the document's cells
        bool documentOnly = false; // its cells out of order, or a reference empty or not understood
        bool opened = false;       // holds streamed cells
    };
    std::map<int, RowCells> rowCells;
    RowCells *lastRowCells = nullptr;
    int lastRowCellsIndex = -1;

    RowCells &rowCellsAt(int row)
    {
        if (row == lastRowCellsIndex)
            return *lastRowCells;
        const auto [it, made] = rowCells.try_emplace(row);
        if (made)
            survey(it->second, row);
        lastRowCells = &it->second;
        lastRowCellsIndex = row;
        return it->second;
    }

    // Where the row's cells end, looked at without changing anything.
    void survey(RowCells &cells, int row)
    {
        cells.node = rowAt(row);
        int next = 0;
        for (pugi::xml_node c = cells.node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || std::strcmp(localName(c.name()), "c") != 0)
                continue;
            int at = next;
            const pugi::xml_attribute ref = c.attribute("r");
            int refRow = 0;
            // An empty reference stands for the cell's place: the document's way fills it in.
            if (ref && (!*ref.value() || !parseReference(ref.value(), refRow, at))) {
                cells.documentOnly = true;
                return;
            }
            if (at <= cells.lastColumn) {
                cells.documentOnly = true;
                return;
            }
            cells.lastColumn = at;
            next = at + 1;
        }
    }

    // The cell kept out of the document, or null when the document's own cells
    // reach that far.  What a cell appended to the row's end would have done to
    // the row is done once: its span dropped, every cell given its reference.
    StreamedCells::Cell *streamedCell(int row, int column, const QString &format)
    {
        if (!streaming)
            return nullptr;
        RowCells &cells = rowCellsAt(row);
        if (cells.documentOnly || column <= cells.lastColumn)
            return nullptr;
        if (!cells.opened) {
            cells.opened = true;
            cells.node.remove_attribute("spans");
            walkCells(cells.node.first_child(), row, 0, [](int) { return false; });
        }
        StreamedCells::Cell &cell = streamed.cell(cells.node, row, column);
        if (!format.isEmpty())
            cell.style = styleWithFormat(cell.style >= 0 ? cell.style : 0, format);
        return &cell;
    }

    // The ranges of the array formulas and data tables: the formula is kept in
    // the range's first cell, with the range as its reference.
    void findArrays()
    {
        if (!mayHoldArrays)
            return;
        forChildren(sheetData, "row", [this](pugi::xml_node r) {
            forChildren(r, "c", [this](pugi::xml_node c) {
                const pugi::xml_node f = child(c, "f");
                const char *type = f.attribute("t").value();
                const bool array = std::strcmp(type, "array") == 0;
                if (!array && std::strcmp(type, "dataTable") != 0)
                    return;
                int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
                if (!parseRange(f.attribute("ref").value(), firstRow, lastRow, firstColumn, lastColumn))
                    return; // no range to keep whole
                arrays.add(firstRow, lastRow, firstColumn, lastColumn,
                           array ? ArrayRanges::Kind::Array : ArrayRanges::Kind::Table);
            });
        });
    }

    [[noreturn]] void refuseDamaged(const QString &what) const
    {
        throw WorkbookError(reason::damagedSheet(sheetName, what));
    }

    // The rows by number, every cell checked against its row, and every
    // formula's last result dropped.  A row number given twice or going back, or
    // a cell whose reference names another row, would have a written value land
    // where Excel and this program's reader do not look: such a sheet is refused.
    void indexRows()
    {
        int next = 0;
        std::vector<int> columns;
        for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
            if (r.type() != pugi::node_element || std::strcmp(localName(r.name()), "row") != 0)
                continue;
            long long number = next + 1;
            if (const pugi::xml_attribute a = r.attribute("r");
                a && (!parseIndex(a.value(), number) || number < 1 || number > XlsxMaxRows))
                refuseDamaged(damage::rowNumberNotRead(text(a.value())));
            if (number > XlsxMaxRows)
                refuseDamaged(damage::rowBeyondLast(next));
            const int index = static_cast<int>(number - 1);
            if (index < next)
                refuseDamaged(damage::rowRepeated(number));
            if (!r.attribute("r"))
                r.append_attribute("r") = number;
            rows.emplace_hint(rows.end(), index, r);
            next = index + 1;
            checkCells(r, index, columns);
        }
    }

    void checkCells(pugi::xml_node r, int row, std::vector<int> &columns)
    {
        columns.clear();
        bool inOrder = true;
        int next = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || std::strcmp(localName(c.name()), "c") != 0)
                continue;
            int at = next;
            if (const char *ref = c.attribute("r").value(); *ref) {
                int refRow = 0;
                if (!parseReference(ref, refRow, at))
                    refuseDamaged(damage::cellReferenceNotRead(row + 1, text(ref)));
                if (refRow != row)
                    refuseDamaged(damage::cellOfAnotherRow(row + 1, text(ref), refRow + 1));
            }
            if (!columns.empty() && at <= columns.back())
                inOrder = false;
            columns.push_back(at);
            next = at + 1;
        }
        if (inOrder)
            return;
        unorderedRows.insert(row);
        std::sort(columns.begin(), columns.end());
        if (const auto twice = std::adjacent_find(columns.begin(), columns.end()); twice != columns.end())
            refuseDamaged(damage::cellTwice(row + 1, text(cellReference(row, *twice).c_str())));
    }

    pugi::xml_node rowAt(int row)
    {
        const auto found = rows.find(row);
        if (found != rows.end())
            return found->second;
        const auto after = rows.upper_bound(row);
        const std::string name = prefix + "row";
        pugi::xml_node r = after == rows.end() ? sheetData.append_child(name.c_str())
                                               : sheetData.insert_child_before(name.c_str(), after->second);
        r.append_attribute("r") = row + 1;
        rows[row] = r;
        return r;
    }

    // The cell found or made last: a row is mostly written from left to right, and
    // the search for the next cell goes on from there instead of from the row's
    // start, which made a wide row cost the square of its cells.
    int cursorRow = -1;
    int cursorColumn = -1;
    pugi::xml_node cursorCell;

    pugi::xml_node cellAt(int row, int column)
    {
        pugi::xml_node c = findCell(row, column);
        cursorRow = row;
        cursorColumn = column;
        cursorCell = c;
        return c;
    }

    pugi::xml_node findCell(int row, int column)
    {
        if (!unorderedRows.empty() && unorderedRows.count(row))
            return findUnordered(row, column);
        pugi::xml_node r = row == cursorRow ? cursorCell.parent() : rowAt(row);
        pugi::xml_node start = r.first_child();
        int next = 0;
        if (row == cursorRow && column >= cursorColumn) {
            if (column == cursorColumn)
                return cursorCell;
            start = cursorCell.next_sibling();
            next = cursorColumn + 1;
        } else {
            // The span is a hint the writer may give; a new cell may lie outside it.
            r.remove_attribute("spans");
        }
        int found = -1;
        const pugi::xml_node c = walkCells(start, row, next, [column, &found](int at) {
            found = at;
            return at >= column;
        });
        if (!c)
            return newCell(r.append_child(cellName.c_str()), row, column);
        return found == column ? c : newCell(r.insert_child_before(cellName.c_str(), c), row, column);
    }

    // The row's cells from `start` on, each with its column (a cell naming none
    // is at `next`, the place after the one before, and is given its reference),
    // until stop(column) is true: that cell, or null.  Every reference was read
    // when the sheet was opened.
    template <typename Stop>
    static pugi::xml_node walkCells(pugi::xml_node start, int row, int next, Stop &&stop)
    {
        for (pugi::xml_node c = start; c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || std::strcmp(localName(c.name()), "c") != 0)
                continue;
            int at = next;
            if (const char *ref = c.attribute("r").value(); *ref) {
                int refRow = 0;
                parseReference(ref, refRow, at);
            } else {
                setReference(c, row, at);
            }
            if (stop(at))
                return c;
            next = at + 1;
        }
        return {};
    }

    static pugi::xml_node newCell(pugi::xml_node c, int row, int column)
    {
        c.append_attribute("r") = cellReference(row, column).c_str();
        return c;
    }

    // A row whose cells are out of order is searched whole: the cell is the one
    // its reference names, and a new one goes at the row's end.
    pugi::xml_node findUnordered(int row, int column)
    {
        pugi::xml_node r = rowAt(row);
        r.remove_attribute("spans");
        if (const pugi::xml_node c = walkCells(r.first_child(), row, 0, [column](int at) { return at == column; }))
            return c;
        return newCell(r.append_child(cellName.c_str()), row, column);
    }

    // The cell emptied of its value and formula, its style changed to format.
    pugi::xml_node cleared(int row, int column, const QString &format)
    {
        pugi::xml_node c = cellAt(row, column);
        if (child(c, "f"))
            formulaDropped = true;
        while (c.first_child())
            c.remove_child(c.first_child());
        c.remove_attribute("t");
        c.remove_attribute("cm");
        c.remove_attribute("vm");
        if (!format.isEmpty()) {
            const long long xf = styleWithFormat(numberAttribute(c, "s", 0), format);
            if (!c.attribute("s"))
                c.append_attribute("s");
            c.attribute("s") = xf;
        }
        return c;
    }

    pugi::xml_node styleSheet() { return child(styles.doc, "styleSheet"); }

    // Excel's built-in number formats that the program writes, by their code.
    static int builtinFormat(const QString &format)
    {
        if (format == u"@")
            return 49;
        if (format == u"General")
            return 0;
        return -1;
    }

    int formatId(const QString &format)
    {
        if (const int builtin = builtinFormat(format); builtin >= 0)
            return builtin;
        if (const auto found = formatIds.constFind(format); found != formatIds.constEnd())
            return *found;
        pugi::xml_node root = styleSheet();
        pugi::xml_node formats = child(root, "numFmts");
        int highest = 163; // custom formats start at 164
        forChildren(formats, "numFmt", [&](pugi::xml_node f) {
            const int id = static_cast<int>(numberAttribute(f, "numFmtId", 0));
            highest = std::max(highest, id);
            if (text(f.attribute("formatCode").value()) == format && !formatIds.contains(format))
                formatIds.insert(format, id);
        });
        if (const auto found = formatIds.constFind(format); found != formatIds.constEnd())
            return *found;
        if (!formats)
            formats = root.prepend_child((stylesPrefix + "numFmts").c_str());
        pugi::xml_node f = formats.append_child((stylesPrefix + "numFmt").c_str());
        f.append_attribute("numFmtId") = highest + 1;
        f.append_attribute("formatCode") = format.toStdString().c_str();
        setCount(formats, "numFmt");
        formatIds.insert(format, highest + 1);
        return highest + 1;
    }

    static void setCount(pugi::xml_node list, const char *item)
    {
        long long n = 0;
        forChildren(list, item, [&n](pugi::xml_node) { ++n; });
        if (!list.attribute("count"))
            list.append_attribute("count");
        list.attribute("count") = n;
    }

    // A cell format like xf but with the number format; added once per pair.
    long long styleWithFormat(long long xf, const QString &format)
    {
        // A column written row after row asks for the same pair again and again.
        if (lastStyle && lastStyle->xf == xf && lastStyle->format == format)
            return lastStyle->result;
        const long long result = addStyleWithFormat(xf, format);
        lastStyle = LastStyle{xf, format, result};
        return result;
    }

    struct LastStyle
    {
        long long xf;
        QString format;
        long long result;
    };
    std::optional<LastStyle> lastStyle;

    long long addStyleWithFormat(long long xf, const QString &format)
    {
        const int id = formatId(format);
        const auto key = std::make_pair(xf, id);
        if (const auto found = styleCache.find(key); found != styleCache.end())
            return found->second;
        pugi::xml_node list = child(styleSheet(), "cellXfs");
        if (!list)
            damaged();
        std::vector<pugi::xml_node> xfs;
        forChildren(list, "xf", [&xfs](pugi::xml_node x) { xfs.push_back(x); });
        if (xfs.empty())
            damaged();
        const pugi::xml_node base = xfs[static_cast<size_t>(xf >= 0 && xf < static_cast<long long>(xfs.size()) ? xf : 0)];
        long long result = static_cast<long long>(xfs.size());
        if (numberAttribute(base, "numFmtId", 0) == id) {
            result = xf;
        } else {
            pugi::xml_node copy = list.append_copy(base);
            if (!copy.attribute("numFmtId"))
                copy.append_attribute("numFmtId");
            copy.attribute("numFmtId") = id;
            if (!copy.attribute("applyNumberFormat"))
                copy.append_attribute("applyNumberFormat");
            copy.attribute("applyNumberFormat") = 1;
            setCount(list, "xf");
        }
        styleCache[key] = result;
        return result;
    }

    // The parts written again, by name in lower case; a null array leaves the part out.
    QHash<QString, QByteArray> changedParts()
    {
        // The sheet's formulas lose their results in its document before it is saved.
        QHash<QString, QByteArray> out = formulas->dropChangedResults(sheetData);
        out.insert(sheet.name.toLower(),
                   streamed.empty() ? sheet.saved()
                                    : streamed.save(sheet.doc, SaveOptions,
                                                    sheet.bytes.size() + sheet.bytes.size() / 2 + streamed.sizeHint()));
        out.insert(styles.name.toLower(), styles.saved());
        // A book whose every formula keeps its result is left as it was: marked,
        // LibreOffice would calculate it again, and it shows data tables blank.
        if (formulas->anyChanged())
            out.insert(bookName.toLower(), calculatedOnLoad());
        if (formulaDropped && !calcChainPart.isEmpty()) {
            // Excel calls a workbook damaged when its calculation chain names a cell
            // that holds no formula, and builds the chain again when it is missing.
            out.insert(calcChainPart.toLower(), QByteArray());
            Part rels;
            rels.load(*pkg, relationshipsPartName(bookName));
            removeChildren(child(rels.doc, "Relationships"), "Relationship", [](pugi::xml_node r) {
                return text(r.attribute("Type").value()).endsWith(QStringLiteral("/calcChain"));
            });
            out.insert(rels.name.toLower(), rels.saved());
            Part types;
            types.load(*pkg, QStringLiteral("[Content_Types].xml"));
            removeChildren(child(types.doc, "Types"), "Override", [this](pugi::xml_node o) {
                return resolve(QString(), text(o.attribute("PartName").value())).compare(calcChainPart, Qt::CaseInsensitive) == 0;
            });
            out.insert(types.name.toLower(), types.saved());
        }
        return out;
    }

    // A written cell noted for the formulas reading it; one of a table's
    // header noted when it would no longer name its column, which Excel
    // takes for a damaged table.
    void noteWritten(int row, int column, const QString *written)
    {
        arrays.written(row, column);
        formulas->written(row, column);
        if (headerWritten)
            return;
        if (const auto header = formulas->headerAt(row, column); header && (!written || *written != header->column))
            headerWritten = QStringLiteral("แผ่นงาน \"%1\" ช่อง %2 เป็นหัวคอลัมน์ \"%3\" ของตาราง \"%4\" "
                                           "ซึ่งต้องตรงกับชื่อคอลัมน์ของตาราง ข้อมูลที่ส่งลงจะทำให้ตารางเสีย "
                                           "กรุณาเลือกบรรทัดหรือคอลัมน์อื่น")
                                .arg(sheetName, text(cellReference(row, column).c_str()), header->column, header->table);
    }

    // The workbook part marked for every formula to be calculated when it is
    // opened, when a formula reads a written cell: a total of the written
    // column would otherwise show the result it had, in Excel as in LibreOffice.
    QByteArray calculatedOnLoad()
    {
        Part book;
        book.load(*pkg, bookName);
        pugi::xml_node root = child(book.doc, "workbook");
        if (!root)
            damaged();
        pugi::xml_node calc = child(root, "calcPr");
        if (!calc) {
            // Its place among the workbook's elements.
            static const char *const after[] = {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
                                                "smartTagTypes", "webPublishing", "fileRecoveryPr",
                                                "webPublishObjects", "extLst"};
            pugi::xml_node before;
            for (pugi::xml_node c = root.first_child(); c && !before; c = c.next_sibling())
                for (const char *name : after)
                    if (c.type() == pugi::node_element && std::strcmp(localName(c.name()), name) == 0)
                        before = c;
            const std::string name = prefixOf(root) + "calcPr";
            calc = before ? root.insert_child_before(name.c_str(), before) : root.append_child(name.c_str());
        }
        if (!calc.attribute("fullCalcOnLoad"))
            calc.append_attribute("fullCalcOnLoad");
        calc.attribute("fullCalcOnLoad") = "1";
        return book.saved();
    }

    template <typename Pred>
    static void removeChildren(pugi::xml_node node, const char *name, Pred &&matches)
    {
        std::vector<pugi::xml_node> gone;
        forChildren(node, name, [&](pugi::xml_node c) {
            if (matches(c))
                gone.push_back(c);
        });
        for (pugi::xml_node c : gone)
            node.remove_child(c);
    }

    pugi::xml_node colsNode()
    {
        pugi::xml_node root = sheetData.parent();
        if (pugi::xml_node cols = child(root, "cols"))
            return cols;
        return root.insert_child_before((prefix + "cols").c_str(), sheetData);
    }
};

XlsxEditor::XlsxEditor(const QString &path, const QString &sheetName, CellWriting writing)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->sheetName = sheetName;
    d->streaming = writing == CellWriting::Streamed;
    try {
        d->file = ReadEditedFile(path);
        d->pkg = std::make_unique<Package>(d->file);

        QString &bookName = d->bookName;
        bookName = QStringLiteral("xl/workbook.xml");
        for (const auto &rel : relationships(*d->pkg, QString()))
            if (rel.type.endsWith(QStringLiteral("/officeDocument")))
                bookName = rel.target;
        const auto bookDoc = parse(d->pkg->part(bookName));
        if (!bookDoc)
            damaged();
        QString stylesPart;
        for (const auto &rel : relationships(*d->pkg, bookName)) {
            if (rel.type.endsWith(QStringLiteral("/styles")))
                stylesPart = rel.target;
            else if (rel.type.endsWith(QStringLiteral("/calcChain")))
                d->calcChainPart = rel.target;
        }
        d->formulas = std::make_unique<BookFormulas>(*d->pkg, bookDoc->doc, bookName, sheetName);
        const QString sheetPart = d->formulas->editedPart();
        if (sheetPart.isEmpty() || stylesPart.isEmpty())
            throw WorkbookError(reason::unsupported());
        // What the sheet's bytes may hold is asked before they are parsed where they lie.
        std::optional<QByteArray> sheetBytes = d->pkg->part(sheetPart);
        const bool markerClash = sheetBytes && StreamedCells::clashes(*sheetBytes);
        const bool mayHoldShared = sheetBytes && sheetBytes->contains("shared");
        d->mayHoldArrays = sheetBytes && (sheetBytes->contains("array") || sheetBytes->contains("dataTable"));
        // A sheet's part that is no one document is refused as the reader refuses
        // it, naming the sheet: read as a sheet it would lose what it was meant to hold.
        const size_t roots = d->sheet.load(sheetPart, std::move(sheetBytes));
        if (roots == 0)
            d->refuseDamaged(damage::unreadableFrom(0));
        d->styles.load(*d->pkg, stylesPart);
        const pugi::xml_node root = child(d->sheet.doc, "worksheet");
        d->sheetData = child(root, "sheetData");
        if (!d->sheetData)
            damaged();
        d->prefix = prefixOf(root);
        d->cellName = d->prefix + "c";
        d->valueName = d->prefix + "v";
        d->inlineName = d->prefix + "is";
        d->textName = d->prefix + "t";
        d->streamed.setNames(d->cellName, d->valueName, d->inlineName, d->textName);
        if (markerClash)
            d->streaming = false;
        d->stylesPrefix = prefixOf(d->styleSheet());
        d->indexRows();
        if (roots > 1)
            d->refuseDamaged(damage::unreadableFrom(d->rows.empty() ? 0 : d->rows.rbegin()->first + 1));
        d->findArrays();
        if (const QString why = d->shared.find(d->sheetData, mayHoldShared); !why.isEmpty())
            d->refuseDamaged(why);
    } catch (const WorkbookError &e) {
        throw WorkbookError(QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + path + QStringLiteral("\n") + e.message());
    }
}

XlsxEditor::~XlsxEditor() = default;

bool XlsxEditor::isTableHeader(int row, int column) const
{
    return d->formulas->headerAt(row, column).has_value();
}

void XlsxEditor::setNumber(int row, int column, double value, const QString &format)
{
    d->noteWritten(row, column, nullptr);
    if (StreamedCells::Cell *c = d->streamedCell(row, column, format)) {
        d->streamed.setNumber(*c, NumberText(value));
        return;
    }
    pugi::xml_node c = d->cleared(row, column, format);
    c.append_child(d->valueName.c_str()).text() = NumberText(value).toStdString().c_str();
}

void XlsxEditor::setText(int row, int column, const QString &text, const QString &format)
{
    d->noteWritten(row, column, &text);
    const bool keepBlanks = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    if (StreamedCells::Cell *c = d->streamedCell(row, column, format)) {
        d->streamed.setText(*c, text, keepBlanks);
        return;
    }
    pugi::xml_node c = d->cleared(row, column, format);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t = c.append_child(d->inlineName.c_str()).append_child(d->textName.c_str());
    if (keepBlanks)
        t.append_attribute("xml:space") = "preserve";
    t.text() = xmlSafe(text).c_str();
}

void XlsxEditor::setColumnWidth(int column, double width)
{
    const long long n = column + 1; // the package counts columns from 1
    pugi::xml_node cols = d->colsNode();
    const std::string colName = d->prefix + "col";
    pugi::xml_node target;
    pugi::xml_node before;
    for (pugi::xml_node c = cols.first_child(); c && !target && !before; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const long long min = numberAttribute(c, "min", 0), max = numberAttribute(c, "max", min);
        if (min > n) {
            before = c;
        } else if (max >= n) {
            // One column out of a range: the range is cut around it, each piece keeping its look.
            if (min < n) {
                cols.insert_copy_before(c, c).attribute("max") = n - 1;
                c.attribute("min") = n;
            }
            if (max > n) {
                cols.insert_copy_after(c, c).attribute("min") = n + 1;
                c.attribute("max") = n;
            }
            target = c;
        }
    }
    if (!target) {
        target = before ? cols.insert_child_before(colName.c_str(), before) : cols.append_child(colName.c_str());
        target.append_attribute("min") = n;
        target.append_attribute("max") = n;
    }
    for (const char *name : {"width", "customWidth"})
        if (!target.attribute(name))
            target.append_attribute(name);
    target.attribute("width") = width;
    target.attribute("customWidth") = 1;
}

namespace {

// The package libzip made in memory, every byte of it into `out`.
bool copyOut(zip_source_t *made, AtomicFileWriter &out)
{
    if (zip_source_open(made) != 0)
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_source_read(made, chunk.data(), static_cast<zip_uint64_t>(chunk.size()));
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!out.write(chunk.constData(), n)) {
            ok = false;
            break;
        }
    }
    zip_source_close(made);
    return ok;
}

struct SourceFree
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

} // namespace

void XlsxEditor::save(const QString &path)
{
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(d->path).absoluteFilePath())
        fail(path, QStringLiteral("ไม่เขียนทับแฟ้มที่เปิดอยู่"));
    if (const QString part = d->arrays.partlyWritten(d->sheetName); !part.isEmpty())
        fail(path, part);
    if (d->headerWritten)
        fail(path, *d->headerWritten);
    if (const QString why = d->shared.handOn(d->sheetName); !why.isEmpty())
        fail(path, why);
    QHash<QString, QByteArray> changed;
    try {
        changed = d->changedParts();
    } catch (const WorkbookError &e) {
        fail(path, e.message()); // another sheet that cannot be read
    }

    // The package is put together in memory, never by libzip in the officer's
    // folder (it saves through a temporary file of its own, which a kill leaves
    // there), and written as every file is.
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> made(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_t *out = made ? zip_open_from_source(made.get(), ZIP_TRUNCATE, &error) : nullptr;
    if (!out) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        fail(path, why);
    }
    zip_error_fini(&error);
    // The source outlives the archive's closing, which would otherwise free it.
    zip_source_keep(made.get());
    zip_t *in = d->pkg->handle();
    const zip_int64_t entries = zip_get_num_entries(in, 0);
    bool ok = entries >= 0;
    for (zip_int64_t i = 0; ok && i < entries; ++i) {
        const char *name = zip_get_name(in, static_cast<zip_uint64_t>(i), 0);
        if (!name) {
            ok = false;
            break;
        }
        const auto found = changed.constFind(QString::fromUtf8(name).toLower());
        const QByteArray *replaced = found != changed.constEnd() ? &*found : nullptr;
        if (replaced && replaced->isNull())
            continue;
        zip_source_t *source = replaced
                                   ? zip_source_buffer(out, replaced->constData(), static_cast<zip_uint64_t>(replaced->size()), 0)
                                   : zip_source_zip(out, in, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED, 0, -1);
        if (!source) {
            ok = false;
            break;
        }
        const zip_int64_t added = zip_file_add(out, name, source, ZIP_FL_ENC_UTF_8);
        if (added < 0) {
            zip_source_free(source);
            ok = false;
        } else if (replaced) {
            // The fastest level: a sheet of many rows spends most of the save in deflate,
            // and the package is barely larger.
            zip_set_file_compression(out, static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 1);
        }
    }
    if (!ok) {
        const QString why = QString::fromUtf8(zip_strerror(out));
        zip_discard(out);
        fail(path, why);
    }
    if (zip_close(out) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(out));
        zip_discard(out);
        fail(path, why);
    }
    AtomicFileWriter file(path);
    if (!copyOut(made.get(), file) && file.error() == 0)
        fail(path, QStringLiteral("อ่านแพ็กเกจที่สร้างไว้ไม่ได้"));
    if (!file.commit())
        fail(path, file.errorString());
}

} // namespace workbook
