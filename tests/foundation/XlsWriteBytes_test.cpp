// The bytes of the .xls writers, pinned: the records of a workbook that has
// every kind of cell, style and sheet the writer knows come out as they always
// have, and the streaming writer makes the very same stream and file from the
// same cells, refuses what the whole-workbook writer refuses in the same
// words, and saves whole or not at all.

#include "foundation/FileError.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/SheetSink.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsStreamWriter.h"
#include "foundation/workbook/XlsWriter.h"
#include "support/TestSupport.h"

#include "XlsSample.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>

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

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The compound file WriteCompoundFile puts into a file for the pieces.
QByteArray compoundOf(const StreamPieces &pieces)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    WriteCompoundFile(file.handle(), pieces);
    file.seek(0);
    return file.readAll();
}

// The error each writer gives for the layout, or an empty text.
std::pair<QString, QString> errorsOf(const std::function<void(CellSink &)> &cells)
{
    std::pair<QString, QString> errors;
    try {
        Workbook book;
        Sheet &sheet = book.addSheet(QStringLiteral("Data"));
        SheetSink sink(book, sheet);
        cells(sink);
        XlsWorkbookStream(book);
    } catch (const WorkbookError &e) {
        errors.first = e.message();
    }
    try {
        XlsStreamWriter stream;
        stream.addSheet(QStringLiteral("Data"));
        cells(stream);
        stream.finish();
    } catch (const WorkbookError &e) {
        errors.second = e.message();
    }
    return errors;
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

TEST(XlsWriteBytes, StreamedAsTheWholeWorkbook)
{
    const struct
    {
        const char *name;
        std::function<void(ModelOut &)> model;
        std::function<void(XlsStreamWriter &)> stream;
    } cases[] = {
        {"sample", [](ModelOut &m) { xlssample::Write(m); }, [](XlsStreamWriter &w) { xlssample::Write(w); }},
        {"no sheet", [](ModelOut &) {}, [](XlsStreamWriter &) {}},
        {"an empty sheet", [](ModelOut &m) { m.addSheet(QStringLiteral("Data")); },
         [](XlsStreamWriter &w) { w.addSheet(QStringLiteral("Data")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModelOut model;
        c.model(model);
        const QByteArray whole = XlsWorkbookStream(model.book);
        XlsStreamWriter stream;
        c.stream(stream);
        const QByteArray streamed = stream.finish();
        ASSERT_EQ(streamed.size(), whole.size());
        EXPECT_TRUE(streamed == whole);
        // The same in pieces, each written into the compound file as it comes.
        XlsStreamWriter again;
        c.stream(again);
        int pieces = 0;
        const QByteArray file = compoundOf([&](const PieceWriter &write) {
            again.finish([&](const char *data, qsizetype size) {
                ++pieces;
                write(data, size);
            });
        });
        EXPECT_GE(pieces, 1);
        EXPECT_TRUE(file == WrapInCompoundFile(whole));
    }
}

// A long sheet repeats texts held in shared strings; what is written is the
// text each cell had when it was put, however its characters were held and
// changed afterwards.
TEST(XlsWriteBytes, RepeatedAndChangedTextsEachKeepTheirOwnWords)
{
    XlsStreamWriter stream;
    stream.addSheet(QStringLiteral("Data"));
    const QString shared = QStringLiteral("ตกเบิก 1 ต.ค. 68 - 31 มี.ค. 69").repeated(1);
    QString changed = QString::fromUtf8("ก-1");
    char16_t lent[] = u"x-1";
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar *>(lent), 3);
    QStringList expected;
    for (int row = 0; row < 300; ++row) {
        stream.put(row, 0, CellType::Text, 0, shared, 0);
        stream.put(row, 1, CellType::Text, 0, changed, 0);
        stream.put(row, 2, CellType::Text, 0, raw, 0);
        expected << changed + u'|' + raw;
        changed[2] = QChar(u'0' + (row + 2) % 10);   // in place, after the cell
        lent[2] = static_cast<char16_t>(u'0' + (row + 2) % 10);
    }
    const Workbook book = ReadXls(WrapInCompoundFile(stream.finish()));
    const Sheet &sheet = book.sheet(0);
    for (int row = 0; row < 300; ++row) {
        ASSERT_NE(sheet.cell(row, 0), nullptr);
        EXPECT_EQ(sheet.cell(row, 0)->text, shared) << row;
        EXPECT_EQ(sheet.cell(row, 1)->text + u'|' + sheet.cell(row, 2)->text, expected[row]) << row;
    }
}

// The compound file does not depend on how the stream is cut: pieces of one
// byte, pieces across the 4096 bytes below which the stream is padded, and a
// stream long enough that its allocation table needs sectors of its own list.
TEST(XlsWriteBytes, CompoundFileOfPiecesIsTheWrappedStream)
{
    for (const qsizetype size : {qsizetype(10), qsizetype(4095), qsizetype(4096), qsizetype(70000),
                                 qsizetype(8 * 1024 * 1024 + 123)}) {
        SCOPED_TRACE(size);
        QByteArray stream(size, Qt::Uninitialized);
        QRandomGenerator random(static_cast<quint32>(size));
        for (char &b : stream)
            b = static_cast<char>(random.bounded(256));
        const QByteArray wrapped = WrapInCompoundFile(stream);
        for (const qsizetype cut : {qsizetype(1), qsizetype(3000), qsizetype(65536)}) {
            if (cut == 1 && size > 70000)
                continue;
            const QByteArray file = compoundOf([&](const PieceWriter &write) {
                for (qsizetype at = 0; at < size; at += cut)
                    write(stream.constData() + at, std::min(cut, size - at));
            });
            EXPECT_TRUE(file == wrapped) << "cut " << cut;
        }
    }
}

TEST(XlsWriteBytes, CellsOutOfOrderAreTheCallersFault)
{
    const struct
    {
        const char *name;
        std::function<void(XlsStreamWriter &)> cells;
    } cases[] = {
        {"a row gone back", [](XlsStreamWriter &w) { w.put(5, 0, CellType::Number, 1, {}, 0); w.put(4, 3, CellType::Number, 1, {}, 0); }},
        {"a column gone back", [](XlsStreamWriter &w) { w.put(5, 3, CellType::Number, 1, {}, 0); w.put(5, 2, CellType::Number, 1, {}, 0); }},
        {"the same cell twice", [](XlsStreamWriter &w) { w.put(5, 3, CellType::Number, 1, {}, 0); w.put(5, 3, CellType::Text, 0, QStringLiteral("x"), 0); }},
        {"a style never made", [](XlsStreamWriter &w) { w.put(0, 0, CellType::Number, 1, {}, 1); }},
        {"a cell after the end", [](XlsStreamWriter &w) { w.finish(); w.put(0, 0, CellType::Number, 1, {}, 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XlsStreamWriter w;
        w.addSheet(QStringLiteral("Data"));
        EXPECT_THROW(c.cells(w), std::logic_error);
    }
    XlsStreamWriter noSheet;
    EXPECT_THROW(noSheet.put(0, 0, CellType::Number, 1, {}, 0), std::logic_error);
    // A new sheet starts its own order.
    XlsStreamWriter two;
    two.addSheet(QStringLiteral("a"));
    two.put(9, 9, CellType::Number, 1, {}, 0);
    two.addSheet(QStringLiteral("b"));
    EXPECT_NO_THROW(two.put(0, 0, CellType::Number, 1, {}, 0));
}

TEST(XlsWriteBytes, WhatTheFormatCannotHoldIsRefusedInTheSameWords)
{
    const struct
    {
        const char *name;
        std::function<void(CellSink &)> cells;
    } cases[] = {
        {"row 65537", [](CellSink &s) { s.put(XlsMaxRows, 0, CellType::Number, 1, {}, 0); }},
        {"column 257", [](CellSink &s) { s.put(0, XlsMaxColumns, CellType::Number, 1, {}, 0); }},
        {"a text too long",
         [](CellSink &s) { s.put(0, 0, CellType::Text, 0, QString(MaxTextLength + 1, u'x'), 0); }},
        {"too many styles",
         [](CellSink &s) {
             for (int i = 0; i <= 4000; ++i) {
                 CellStyle style;
                 style.font.size = 8 + i / 100.0;
                 s.styleIndex(style);
             }
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [whole, streamed] = errorsOf(c.cells);
        EXPECT_FALSE(whole.isEmpty());
        EXPECT_EQ(streamed, whole);
    }
}

TEST(XlsWriteBytes, StreamedFileSavedWholeOrNotAtAll)
{
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("book.xls"));
    ModelOut model;
    xlssample::Write(model);
    SaveXls(model.book, folder.file(QStringLiteral("whole.xls")));
    SaveXlsStreamed(path, [](XlsStreamWriter &w) { xlssample::Write(w); });
    EXPECT_TRUE(readAll(path) == readAll(folder.file(QStringLiteral("whole.xls"))));

    const QByteArray saved = readAll(path);
    const auto tooLong = [](XlsStreamWriter &w) {
        xlssample::Write(w);
        w.put(100, 0, CellType::Text, 0, QString(MaxTextLength + 1, u'x'), 0);
    };
    try {
        SaveXlsStreamed(path, tooLong);
        ADD_FAILURE() << "a text too long was saved";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ไม่สามารถบันทึกแฟ้ม "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path)));
    }
    EXPECT_THROW(SaveXlsStreamed(path, [](XlsStreamWriter &w) { w.put(0, 0, CellType::Number, 1, {}, 0); }),
                 std::logic_error);
    EXPECT_THROW(SaveXlsStreamed(folder.file(QStringLiteral("no/such/folder.xls")),
                                 [](XlsStreamWriter &w) { xlssample::Write(w); }),
                 WorkbookError);
    EXPECT_TRUE(readAll(path) == saved);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("book.xls"), QStringLiteral("whole.xls")}));
}

// A disk that refuses the bytes is told in Thai, whether the refusal comes
// while the pieces go in or when the last of them is flushed.
TEST(XlsWriteBytes, ACompoundFileTheDiskRefusesIsAnError)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full";
    for (const qsizetype size : {qsizetype(100), qsizetype(5 * 1024 * 1024)}) {
        SCOPED_TRACE(size);
        const QByteArray stream(size, 'x');
        try {
            WriteCompoundFile(full.handle(), [&](const PieceWriter &write) { write(stream.constData(), stream.size()); });
            ADD_FAILURE() << "written to a full disk";
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.message(), FileErrorReason(ENOSPC));
        }
    }
}
