// The bytes of the .xls writer, pinned: the records of a workbook that has
// every kind of cell, style and sheet the writer knows come out as they always
// have, so that a faster writer is known to write the same file.

#include "foundation/workbook/XlsWriter.h"

#include "XlsSample.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace workbook;

namespace {

// The sample laid out into a Workbook in memory.
struct ModelOut
{
    Workbook book;
    Sheet *sheet = nullptr;

    void addSheet(const QString &name) { sheet = &book.addSheet(name); }
    void setActiveSheet(int index) { book.setActiveSheet(index); }
    std::uint32_t styleIndex(const CellStyle &style) { return book.styleIndex(style); }
    void setColumnWidth(int column, double width) { sheet->setColumnWidth(column, width); }
    void addMerge(const CellRange &range) { sheet->addMerge(range); }
    void put(int row, int column, CellType type, double number, const QString &text, std::uint32_t style)
    {
        Cell &cell = sheet->cellAt(row, column);
        cell.type = type;
        cell.number = number;
        cell.text = text;
        cell.style = style;
    }
};

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

TEST(XlsWriteBytes, TheSampleAsItHasAlwaysBeenWritten)
{
    ModelOut model;
    xlssample::Write(model);
    const QByteArray stream = XlsWorkbookStream(model.book);
    EXPECT_EQ(stream.size(), 153722);
    EXPECT_EQ(sha256(stream), QByteArrayLiteral("d06678e1877e316e532292b41855333555ae19c0308bbe4da0c9500a6ccd0380"));
}
