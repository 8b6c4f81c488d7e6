#include "WorkbookFixtures.h"
#include "XlsFormulaRecords.h"
#include "support/TestSupport.h"

#include "foundation/workbook/BiffRecords.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsEditor.h"
#include "foundation/workbook/XlsReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <utility>

using testsupport::TempFolder;
using workbook::XlsEditor;
using namespace xlsrecords;

namespace {

constexpr int Rows = 20; // the persons' rows, 1 to 20 counted from 0

// A FORMULA record whose result is a text, with the STRING record holding it.
QByteArray textFormulaCell(int row, int column, const QByteArray &tokens, bool shared, const QByteArray &text)
{
    QByteArray records = formulaCell(row, column, std::bit_cast<double>(0xFFFF000000000000ull), tokens, shared);
    QByteArray s(3, '\0');
    workbook::biff::put16(s.data(), static_cast<unsigned>(text.size()));
    workbook::biff::appendRecord(records, workbook::biff::RecString, s + text);
    return records;
}

// A sheet "ข้อมูล" of IDs in A and amounts in B, rows 1 to 22, and nothing else.
QString plainBook(const QString &dir)
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูล"));
    for (int r = 0; r <= Rows + 1; ++r) {
        workbook::Cell &id = sheet.cellAt(r, 0);
        id.type = workbook::CellType::Text;
        id.text = QStringLiteral("310010000%1").arg(r, 4, 10, QLatin1Char('0'));
        workbook::Cell &amount = sheet.cellAt(r, 1);
        amount.type = workbook::CellType::Number;
        amount.number = 100 * r;
    }
    const QString plain = dir + QStringLiteral("/plain.xls");
    workbook::SaveXls(book, plain);
    return plain;
}

// The plain sheet with formulas beside its rows: ROW()*2 shared down C2:C21
// (its fourth cell's result a text), ROW() of its own in each cell of D,
// two-row arrays down E, a shared formula across F22:H22 and one over the
// block I2:J3.
QString formulaBook(const QString &dir)
{
    const QString plain = plainBook(dir);
    const QString path = dir + QStringLiteral("/formulas.xls");
    addToRows(plain, path, 10, [](int row) {
        QByteArray r;
        if (row >= 1 && row <= Rows) {
            r += row == 4 ? textFormulaCell(row, 2, formulaOf(1, 2), true, "text")
                          : formulaCell(row, 2, 2.0 * (row + 1), formulaOf(1, 2), true);
            if (row == 1)
                r += rangeRecord(false, 1, Rows, 2, 2, rowTimes(2));
            r += formulaCell(row, 3, row + 1, rowTimes(1));
            r += row % 2 ? formulaCell(row, 4, row + 1, formulaOf(row, 4))
                               + rangeRecord(true, row, row + 1, 4, 4, rowsOfArea(row, row + 1, 0))
                         : formulaCell(row, 4, row + 1, formulaOf(row - 1, 4));
        }
        if (row == 1 || row == 2) {
            r += formulaCell(row, 8, 3 * (row + 1), formulaOf(1, 8), true);
            if (row == 1)
                r += rangeRecord(false, 1, 2, 8, 9, rowTimes(3));
            r += formulaCell(row, 9, 3 * (row + 1), formulaOf(1, 8), true);
        }
        if (row == Rows + 1)
            for (int column = 5; column <= 7; ++column) {
                r += formulaCell(row, column, 4 * (row + 1), formulaOf(row, 5), true);
                if (column == 5)
                    r += rangeRecord(false, row, row, 5, 7, rowTimes(4));
            }
        return r;
    });
    return path;
}

// A merge's writing, row by row: the shared column's first cell and most of
// the others (one twice), every other plain formula, every array whole, the
// first cells of the shared formulas across a row and over a block.
void writeOver(XlsEditor &editor)
{
    for (int r = 1; r <= Rows; ++r) {
        if (r != 5 && r != 9)
            editor.setNumber(r, 2, 1000 + r);
        if (r % 2 == 0)
            editor.setNumber(r, 3, 2000 + r);
        editor.setText(r, 4, QStringLiteral("ค่า %1").arg(r));
    }
    editor.setNumber(3, 2, 7);
    editor.setNumber(Rows + 1, 5, 5);
    editor.setNumber(Rows + 1, 6, 6);
    editor.setNumber(1, 8, 8);
}

// Each FORMULA record's first cell named and SHRFMLA record's range, by cell.
std::map<std::pair<int, int>, std::pair<int, int>> namedCells(const QByteArray &stream,
                                                             std::map<std::pair<int, int>, QByteArray> &sharedRanges)
{
    using namespace workbook::biff;
    std::map<std::pair<int, int>, std::pair<int, int>> named;
    std::pair<int, int> last;
    Record rec;
    for (qsizetype pos = 0; recordAt(stream, pos, rec) && rec.next > pos; pos = rec.next) {
        if (rec.type == RecFormula) {
            last = {get16(rec.data, 0), get16(rec.data, 2)};
            if (get16(rec.data, 20) == 5 && rec.data[22] == 0x01)
                named[last] = {get16(rec.data, 23), get16(rec.data, 25)};
        } else if (rec.type == 0x04BC) {
            sharedRanges[last] = rec.data.first(6).toByteArray();
        }
    }
    return named;
}

QByteArray range(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    QByteArray r(6, '\0');
    workbook::biff::put16(r.data(), static_cast<unsigned>(firstRow));
    workbook::biff::put16(r.data() + 2, static_cast<unsigned>(lastRow));
    r[4] = static_cast<char>(firstColumn);
    r[5] = static_cast<char>(lastColumn);
    return r;
}

// A shared formula whose first cell is written goes on in the next cell using
// it, and every other cell names that one: laid out at once for the whole
// group when the sheet is saved, the bytes are those of the plain way, which
// names the new cell in every other at each hand-over.  Plain formulas and
// arrays written hand nothing on.
TEST(XlsEditor, SharedFormulasHandedOnSaveTheBytesOfThePlainWay)
{
    TempFolder dir;
    const QString source = formulaBook(dir.path());
    QByteArray saved[2];
    for (const auto writing : {XlsEditor::CellWriting::InCellMap, XlsEditor::CellWriting::ByRow}) {
        XlsEditor editor(source, QStringLiteral("ข้อมูล"), writing);
        writeOver(editor);
        const QString out = dir.path() + QStringLiteral("/out.xls");
        editor.save(out);
        saved[writing == XlsEditor::CellWriting::ByRow] = wbfixture::readAll(out);
    }
    ASSERT_FALSE(saved[0].isEmpty());
    EXPECT_TRUE(saved[0] == saved[1]);

    std::map<std::pair<int, int>, QByteArray> ranges;
    const auto named = namedCells(workbook::WorkbookStream(saved[1]), ranges);
    // Down C: C6 (row 5) holds the formula over C6:C21, C10 and every cell not written names it.
    EXPECT_EQ(ranges[std::make_pair(5, 2)], range(5, Rows, 2, 2));
    for (const int r : {5, 9})
        EXPECT_EQ(named.at({r, 2}), std::make_pair(5, 2)) << r;
    // Across row 22: H22 alone; over the block I2:J3, J2 holds it, its range as it was.
    EXPECT_EQ(ranges[std::make_pair(Rows + 1, 7)], range(Rows + 1, Rows + 1, 7, 7));
    EXPECT_EQ(named.at({Rows + 1, 7}), std::make_pair(Rows + 1, 7));
    EXPECT_EQ(ranges[std::make_pair(1, 9)], range(1, 2, 8, 9));
    for (const auto &cell : {std::make_pair(1, 9), std::make_pair(2, 8), std::make_pair(2, 9)})
        EXPECT_EQ(named.at(cell), std::make_pair(1, 9));
    EXPECT_EQ(ranges.size(), 3u);
    EXPECT_EQ(named.count({1, 2}) + named.count({2, 4}) + named.count({1, 4}), 0u); // written

    // What the cells show read back: the values written, the others their results.
    const workbook::Workbook book = workbook::ReadXls(saved[1]);
    const workbook::Sheet &sheet = book.sheet(0);
    const auto number = [&sheet](int row, int column) {
        const workbook::Cell *c = sheet.cell(row, column);
        return c ? c->number : -1;
    };
    EXPECT_EQ(number(3, 2), 7);
    EXPECT_EQ(number(4, 2), 1004);
    EXPECT_EQ(number(5, 2), 12);
    EXPECT_EQ(number(3, 3), 4);
    EXPECT_EQ(number(4, 3), 2004);
    EXPECT_EQ(sheet.cell(7, 4)->text, QStringLiteral("ค่า 7"));
    EXPECT_EQ(number(Rows + 1, 7), 88);
    EXPECT_EQ(number(2, 9), 9);
}

// The tokens of a cell of a data table whose first cell is (row, column).
QByteArray tableOf(int row, int column)
{
    QByteArray t = formulaOf(row, column);
    t[0] = 0x02;
    return t;
}

// The book's workbook stream cut inside the record of the cell at (row,
// column), past its row, and padded back with zeros, as the last sector of a
// file cut short reads: saved to `to`.
void cutShort(const QString &from, const QString &to, int row, int column)
{
    using namespace workbook::biff;
    workbook::CompoundFile file = workbook::CompoundFile::read(wbfixture::readAll(from));
    const int entry = file.topStream(QStringLiteral("Workbook"));
    QByteArray stream = file.entries()[static_cast<size_t>(entry)].data;
    qsizetype cell = -1;
    Record rec;
    for (qsizetype pos = 0; recordAt(stream, pos, rec) && rec.next > pos; pos = rec.next)
        if (isCellRecord(rec.type) && get16(rec.data, 0) == row && get16(rec.data, 2) == column)
            cell = pos;
    ASSERT_GE(cell, 0);
    const qsizetype size = stream.size();
    stream.truncate(cell + 4 + 2);
    stream.resize(size, '\0');
    file.setData(entry, stream);
    ASSERT_TRUE(wbfixture::writeAll(to, file.save()));
}

} // namespace

// A damaged sheet is refused as the workbook is opened, before anything is
// written, naming the sheet and the row where it is damaged in the words the
// .xlsx editor uses: a cell of a shared formula, an array or a data table
// whose formula is kept nowhere, or kept by a record that does not reach it,
// which Excel calls a damaged file and the merge saved without a word; a
// sheet cut short, which the reader names alike.  The book as it was opens.
TEST(XlsEditor, ADamagedSheetIsRefusedNamingTheRow)
{
    TempFolder dir;
    const QString plain = plainBook(dir.path());
    const QString damaged = dir.path() + QStringLiteral("/damaged.xls");
    const struct
    {
        const char *what;
        std::function<QByteArray(int row)> formulas; // after each row's cells
        int cutRow;                                  // the stream cut in that row's amount
        QString damage;
    } cases[] = {
        {"a shared formula without its record",
         [](int row) { return row >= 1 && row <= 3 ? formulaCell(row, 2, row, formulaOf(1, 2), true) : QByteArray(); }, -1,
         QStringLiteral("บรรทัดที่ 2 ช่อง C2 ใช้สูตรที่เก็บไว้ที่ช่อง C2 แต่ไม่มีระเบียนของสูตรนั้นที่ครอบคลุมช่องนี้")},
        {"a cell naming a shared formula no cell keeps",
         [](int row) { return row == 4 ? formulaCell(row, 2, row, formulaOf(0, 2), true) : QByteArray(); }, -1,
         QStringLiteral("บรรทัดที่ 5 ช่อง C5 ใช้สูตรที่เก็บไว้ที่ช่อง C1 ซึ่งไม่มีสูตรอยู่")},
        {"a cell past its shared formula's range",
         [](int row) {
             QByteArray r = row >= 1 && row <= 3 ? formulaCell(row, 2, row, formulaOf(1, 2), true) : QByteArray();
             return row == 1 ? r + rangeRecord(false, 1, 2, 2, 2, rowTimes(2)) : r;
         },
         -1, QStringLiteral("บรรทัดที่ 4 ช่อง C4 ใช้สูตรที่เก็บไว้ที่ช่อง C2 แต่ไม่มีระเบียนของสูตรนั้นที่ครอบคลุมช่องนี้")},
        {"an array's cell naming a cell that keeps a plain formula",
         [](int row) {
             return row == 6 ? formulaCell(row, 4, row, rowTimes(1)) : row == 7 ? formulaCell(row, 4, row, formulaOf(6, 4))
                                                                                : QByteArray();
         },
         -1, QStringLiteral("บรรทัดที่ 8 ช่อง E8 ใช้สูตรที่เก็บไว้ที่ช่อง E7 แต่ไม่มีระเบียนของสูตรนั้นที่ครอบคลุมช่องนี้")},
        {"a data table's cell without its table",
         [](int row) { return row == 9 ? formulaCell(row, 3, row, tableOf(9, 3)) : QByteArray(); }, -1,
         QStringLiteral("บรรทัดที่ 10 ช่อง D10 ใช้สูตรที่เก็บไว้ที่ช่อง D10 แต่ไม่มีระเบียนของสูตรนั้นที่ครอบคลุมช่องนี้")},
        {"the sheet cut short", {}, 21, QStringLiteral("มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 22")},
        {"the sheet cut short higher up", {}, 3, QStringLiteral("มีข้อมูลที่อ่านไม่ได้ตั้งแต่บรรทัดที่ 4")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.formulas)
            addToRows(plain, damaged, 10, c.formulas);
        else
            cutShort(plain, damaged, c.cutRow, 1);
        const QByteArray before = wbfixture::readAll(damaged);
        try {
            XlsEditor editor(damaged, QStringLiteral("ข้อมูล"));
            ADD_FAILURE() << "opened";
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.message().toStdString(),
                      (QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + damaged + u'\n'
                       + workbook::reason::damagedSheet(QStringLiteral("ข้อมูล"), c.damage))
                          .toStdString());
        }
        EXPECT_EQ(wbfixture::readAll(damaged), before);
        if (c.formulas)
            continue; // the reader reads the results kept, which are sound
        // The reader, which opens the workbook before the merge, names the place alike.
        try {
            workbook::ReadWorkbook(damaged);
            ADD_FAILURE() << "read";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().endsWith(workbook::reason::damagedSheet(QStringLiteral("ข้อมูล"), c.damage)))
                << e.message().toStdString();
        }
    }
    // The sound book opens and merges.
    XlsEditor editor(plain, QStringLiteral("ข้อมูล"));
    editor.setNumber(1, 2, 5);
    editor.save(dir.path() + QStringLiteral("/merged.xls"));
}

// A formula cell, a shared formula's or an array's record whose size runs
// over the next row's ID (its tokens say how long it is): the reader and the
// merge refuse the book naming the place, where read on the ID was lost
// without a word.
TEST(XlsEditor, AFormulaWhoseSizeRunsOverTheNextRowIsRefused)
{
    using workbook::biff::put16;
    TempFolder dir;
    const QString plain = plainBook(dir.path());
    const QString damaged = dir.path() + QStringLiteral("/damaged.xls");
    // The records, grown by the 14 bytes of the next row's ID (a LABELSST).
    const auto grown = [](QByteArray records) {
        put16(records.data() + 2, static_cast<unsigned>(records.size() - 4 + 14));
        return records;
    };
    const struct
    {
        const char *what;
        std::function<QByteArray(int row)> formulas;
        QString damage;
    } cases[] = {
        {"a formula cell", [&](int row) { return row == 3 ? grown(formulaCell(row, 2, row, rowTimes(2))) : QByteArray(); },
         QStringLiteral("บรรทัดที่ 4 ช่อง C4 ถูกเก็บไว้ในแบบที่อ่านไม่ได้")},
        {"a shared formula's record",
         [&](int row) {
             return row == 3 ? formulaCell(row, 2, row, formulaOf(3, 2), true) + grown(rangeRecord(false, 3, 3, 2, 2, rowTimes(2)))
                             : QByteArray();
         },
         QStringLiteral("มีระเบียน SHRFMLA ที่อ่านไม่ได้ต่อจากบรรทัดที่ 4")},
        {"an array's record",
         [&](int row) {
             return row == 3 ? formulaCell(row, 2, row, formulaOf(3, 2)) + grown(rangeRecord(true, 3, 3, 2, 2, rowTimes(2)))
                             : QByteArray();
         },
         QStringLiteral("มีระเบียน ARRAY ที่อ่านไม่ได้ต่อจากบรรทัดที่ 4")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        addToRows(plain, damaged, 10, c.formulas);
        const QString why = workbook::reason::damagedSheet(QStringLiteral("ข้อมูล"), c.damage);
        try {
            XlsEditor editor(damaged, QStringLiteral("ข้อมูล"));
            ADD_FAILURE() << "opened";
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.message().toStdString(),
                      (QStringLiteral("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + damaged + u'\n' + why).toStdString());
        }
        try {
            workbook::ReadWorkbook(damaged);
            ADD_FAILURE() << "read";
        } catch (const WorkbookError &e) {
            EXPECT_TRUE(e.message().endsWith(why)) << e.message().toStdString();
        }
    }
}
