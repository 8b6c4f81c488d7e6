// An Excel 97-2003 workbook whose stream is cut inside a sheet, or whose
// record says it is longer or shorter than it is, is refused naming the
// sheet, by the reader that opens it for an import and by the editor that
// merges into it: never read as rows out of step, never saved.

#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/CompoundFile.h"
#include "foundation/workbook/SheetDamage.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsEditor.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsWriter.h"

#include <gtest/gtest.h>

#include <optional>

using testsupport::TempFolder;
using namespace workbook;

namespace {

const QString Names[] = {QStringLiteral("ข้อมูล"), QStringLiteral("รายจ่าย"), QStringLiteral("อื่น")};

// Three sheets of citizen IDs in A and amounts in B (of thousandths, so each is
// a NUMBER record after the ID's LABELSST), the last of them short.
Workbook threeSheets()
{
    Workbook book;
    for (int s = 0; s < 3; ++s) {
        Sheet &sheet = book.addSheet(Names[s]);
        for (int r = 0; r < (s == 2 ? 3 : 10); ++r) {
            Cell &id = sheet.cellAt(r, 0);
            id.type = CellType::Text;
            id.text = QStringLiteral("31001000%1%2").arg(s).arg(r, 4, 10, QLatin1Char('0'));
            Cell &amount = sheet.cellAt(r, 1);
            amount.type = CellType::Number;
            amount.number = 1234.567 * (r + 1) + s;
        }
    }
    return book;
}

// One record of the stream: where it starts, its kind, the substream it lies
// in (0 the globals, then the sheets in their order) and, for a cell, its row.
struct Place
{
    qsizetype pos;
    qsizetype next;
    std::uint16_t type;
    int substream;
    int row;
};

std::vector<Place> recordsOf(const QByteArray &stream)
{
    std::vector<Place> out;
    int substream = -1;
    biff::Record rec;
    for (qsizetype pos = 0; biff::recordAt(stream, pos, rec); pos = rec.next) {
        if (rec.type == 0 && rec.data.isEmpty())
            break; // the zeros after the last sheet
        substream += rec.type == biff::RecBof;
        const int row = biff::isCellRecord(rec.type) ? biff::get16(rec.data, 0) : -1;
        out.push_back({pos, rec.next, rec.type, substream, row});
    }
    return out;
}

// The record of a kind that holds row `row` of sheet `sheet` (from 1).
Place cellRecord(const std::vector<Place> &records, int sheet, int row, std::uint16_t type)
{
    for (const Place &p : records)
        if (p.substream == sheet && p.type == type && p.row == row)
            return p;
    ADD_FAILURE() << "no record " << type << " in row " << row;
    return {};
}

class XlsDamage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_file = CompoundFile::read(XlsFile(threeSheets()));
        m_entry = m_file.topStream(QStringLiteral("Workbook"));
        ASSERT_GE(m_entry, 0);
        m_stream = m_file.entries()[static_cast<size_t>(m_entry)].data;
        m_records = recordsOf(m_stream);
        m_cells = cellsOf(ReadXls(m_file.save()));
        ASSERT_EQ(m_cells.size(), 2u * (10 + 10 + 3));
    }

    // The book with its workbook stream replaced.
    QByteArray withStream(const QByteArray &stream) const
    {
        CompoundFile file = m_file;
        file.setData(m_entry, stream);
        return file.save();
    }

    static QStringList cellsOf(const Workbook &book)
    {
        QStringList out;
        for (int s = 0; s < book.sheetCount(); ++s)
            for (const auto &[row, cells] : book.sheet(s).rows())
                for (const Cell &c : cells)
                    out << QStringLiteral("%1|%2|%3|%4|%5")
                               .arg(book.sheet(s).name())
                               .arg(row)
                               .arg(c.column)
                               .arg(c.text)
                               .arg(c.number, 0, 'f', 2);
        return out;
    }

    // The reader's refusal of the book, or nothing when it reads the book.
    static std::optional<QString> readRefusal(const QByteArray &bytes, QStringList *cells = nullptr)
    {
        try {
            const Workbook book = ReadXls(bytes);
            if (cells)
                *cells = cellsOf(book);
            return std::nullopt;
        } catch (const WorkbookError &e) {
            return e.message();
        }
    }

    // The merge's refusal, or nothing when it saved the merged book.
    static std::optional<QString> mergeRefusal(const TempFolder &dir, const QByteArray &bytes)
    {
        const QString path = dir.file(QStringLiteral("สมุด.xls"));
        const QString out = dir.file(QStringLiteral("สมุด_2.xls"));
        QFile::remove(out);
        EXPECT_TRUE(wbfixture::writeAll(path, bytes));
        try {
            XlsEditor editor(path, Names[1]);
            editor.setNumber(2, 3, 555.5, QStringLiteral("#,##0.00"));
            editor.setText(3, 3, QStringLiteral("ใหม่"));
            editor.save(out);
            return std::nullopt;
        } catch (const WorkbookError &e) {
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + path + u'\n'))
                << e.message().toStdString();
            return e.message();
        }
    }

    // The reader (for an import, from the bytes and from the file) and the
    // merge refuse the book in the same words, naming the sheet and its damage.
    void expectRefused(const QByteArray &stream, int sheet, const QString &damage)
    {
        const QString why = reason::damagedSheet(Names[sheet], damage);
        const QByteArray bytes = withStream(stream);
        EXPECT_EQ(readRefusal(bytes).value_or(QStringLiteral("read")).toStdString(), why.toStdString());
        TempFolder dir;
        const QString path = dir.file(QStringLiteral("นำเข้า.xls"));
        ASSERT_TRUE(wbfixture::writeAll(path, bytes));
        try {
            ReadWorkbook(path);
            ADD_FAILURE() << "the file was read";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().endsWith(u'\n' + why)) << e.message().toStdString();
        }
        const std::optional<QString> merge = mergeRefusal(dir, bytes);
        ASSERT_TRUE(merge) << "merged and saved";
        EXPECT_TRUE(merge->endsWith(u'\n' + why)) << merge->toStdString();
    }

    CompoundFile m_file;
    int m_entry = -1;
    QByteArray m_stream;
    std::vector<Place> m_records;
    QStringList m_cells;
};

// The stream cut inside each sheet, the first and the middle ones too: inside
// a cell's record, and between two records.  The sheet is named with the row
// it was cut after, whichever sheet the merge writes into.
TEST_F(XlsDamage, AStreamCutInsideAnySheetIsRefusedNamingIt)
{
    for (int sheet = 0; sheet < 3; ++sheet) {
        const int row = sheet == 2 ? 1 : 6; // from 0
        const Place amount = cellRecord(m_records, sheet + 1, row, biff::RecNumber);
        for (const qsizetype cut : {amount.pos + 9, amount.pos}) {
            SCOPED_TRACE(Names[sheet].toStdString() + " cut at " + std::to_string(cut));
            expectRefused(m_stream.left(cut), sheet, damage::unreadableFrom(row + 1));
        }
    }
    // Cut where the first sheet ends: the second is named, before its first row.
    for (const Place &p : m_records)
        if (p.substream == 2 && p.type == biff::RecBof)
            expectRefused(m_stream.left(p.pos), 1, damage::unreadableFrom(0));
}

// A record whose size runs over the records after it (here as many bytes as
// they hold, so that what follows is read in step again), or stops short
// inside its own data: the cell or record is named, the rows it swallows are
// never read as the sheet's nor their IDs left blank.
TEST_F(XlsDamage, ARecordWhoseSizeRunsOverTheRecordsAfterItIsRefused)
{
    const auto resized = [&](const Place &p, int change) {
        QByteArray stream = m_stream;
        biff::put16(stream.data() + p.pos + 2, static_cast<unsigned>(p.next - p.pos - 4 + change));
        return stream;
    };
    const auto after = [&](const Place &p) {
        for (const Place &q : m_records)
            if (q.pos == p.next)
                return int(q.next - q.pos);
        return 0;
    };
    const auto first = [&](int sheet, std::uint16_t type) {
        for (const Place &p : m_records)
            if (p.substream == sheet && p.type == type)
                return p;
        return Place{};
    };
    const Place id = cellRecord(m_records, 2, 3, biff::RecLabelSst);
    const Place amount = cellRecord(m_records, 1, 4, biff::RecNumber);
    const Place extent = first(1, biff::RecDimensions);
    const Place eof = first(2, biff::RecEof);
    const Place beforeEof = [&] {
        Place last{};
        for (const Place &p : m_records)
            if (p.substream == 2 && p.next == eof.pos)
                last = p;
        return last;
    }();
    const struct
    {
        const char *what;
        QByteArray stream;
        int sheet;
        QString damage;
    } cases[] = {
        {"an ID swallowing its amount", resized(id, after(id)), 1, damage::cellNotRead(4, QStringLiteral("A4"))},
        {"an amount swallowing the next row's ID", resized(amount, after(amount)), 0,
         damage::cellNotRead(5, QStringLiteral("B5"))},
        {"an amount stopping inside itself", resized(amount, -8), 0, damage::cellNotRead(5, QStringLiteral("B5"))},
        {"the extent swallowing the first ID", resized(extent, after(extent)), 0,
         damage::recordNotRead(QStringLiteral("DIMENSIONS"), 0)},
        {"the middle sheet's window swallowing its EOF", resized(beforeEof, 4), 1,
         damage::recordNotRead(QStringLiteral("WINDOW2"), 10)},
        {"an EOF swallowing the next sheet's first bytes", resized(eof, 4), 1, damage::unreadableFrom(10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.stream, c.sheet, c.damage);
    }
}

// Every record's size with each of its bits flipped, and the stream cut at
// and inside every record: the reader either reads the book as it was or
// refuses it, never reads it with rows lost or changed; the merge never
// saves over a book so damaged.  The sound book reads and merges.
TEST_F(XlsDamage, EveryDamagedSizeOrCutIsReadWholeOrRefused)
{
    TempFolder dir;
    EXPECT_FALSE(mergeRefusal(dir, m_file.save()));
    int variants = 0, readWhole = 0;
    const auto judge = [&](const QByteArray &stream, const std::string &what, bool mergeExpected = true) {
        ++variants;
        const QByteArray bytes = withStream(stream);
        QStringList cells;
        if (!readRefusal(bytes, &cells)) {
            EXPECT_EQ(cells, m_cells) << what;
            ++readWhole;
        }
        if (mergeExpected) {
            EXPECT_TRUE(mergeRefusal(dir, bytes)) << what << ": merged and saved";
        }
    };
    for (const Place &p : m_records) {
        const std::string at = std::to_string(p.pos) + " (0x" + QByteArray::number(p.type, 16).toStdString()
            + " in substream " + std::to_string(p.substream) + ")";
        for (int bit = 0; bit < 16; ++bit) {
            QByteArray stream = m_stream;
            stream[p.pos + 2 + bit / 8] = static_cast<char>(stream[p.pos + 2 + bit / 8] ^ (1 << (bit % 8)));
            // The index of the string table, which the merge writes anew, has
            // no size of its own to hold it to: cut short by whole entries,
            // what is left of it reads as records of no size.
            judge(stream, "size bit " + std::to_string(bit) + " of the record at " + at, p.type != biff::RecExtSst);
        }
        judge(m_stream.left(p.pos), "cut at the record at " + at);
        judge(m_stream.left((p.pos + p.next) / 2), "cut inside the record at " + at);
    }
    EXPECT_GT(variants, 1000);
    EXPECT_LT(readWhole, variants);
}

} // namespace
