// Feeds the .xls editor mutated and cut-short copies of workbooks: each must be
// refused with WorkbookError or edited and saved.  Built with AddressSanitizer
// over the editor's own units (target xls_editor_fuzz, not built by default).
//
// Run: build/tests/xls_editor_fuzz <runs> [seed.xls ...]

#include "foundation/workbook/BiffScan.h"
#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/XlsEditor.h"
#include "foundation/workbook/XlsReader.h"
#include "foundation/workbook/XlsWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

// Damages workbook bytes at random and drives the editor over the result, counting refusals, saves
// and saved files it cannot open again. The seeds are a workbook built in memory plus the files
// named on the command line, each paired with its first sheet's name. Each run mutates one seed,
// writes it to a temporary folder, edits and saves it, then opens the output again. Only a
// WorkbookError counts as a refusal; only an output refused on reopening makes the finished
// program return 1.
workbook::Workbook seedBook()
{
    workbook::Workbook book;
    workbook::Sheet &sheet = book.addSheet(QStringLiteral("ข้อมูล"));
    for (int r = 0; r < 300; ++r) {
        workbook::Cell &t = sheet.cellAt(r, 0);
        t.type = workbook::CellType::Text;
        t.text = QStringLiteral("แถว %1 ").arg(r).repeated(r % 7 + 1);
        workbook::Cell &n = sheet.cellAt(r, 3);
        n.type = workbook::CellType::Number;
        n.number = r * 1.5;
    }
    sheet.addMerge({300, 0, 301, 2});
    sheet.setColumnWidth(1, 30);
    book.addSheet(QStringLiteral("อื่น")).cellAt(2, 2).type = workbook::CellType::Boolean;
    return book;
}

// Applies one of five kinds of damage to a copy. The seed must be longer than 512 bytes, since
// at() takes a remainder by its argument.
QByteArray mutate(const QByteArray &seed, std::mt19937 &random)
{
    QByteArray bytes = seed;
    const auto at = [&](qsizetype below) { return static_cast<qsizetype>(random() % static_cast<unsigned>(below)); };
    switch (random() % 5) {
    case 0:
        bytes.truncate(at(seed.size()));
        break;
    case 1:
        // The bound is drawn again at each pass, so short runs are likelier than an even 1 to 16.
        for (int k = 0; k < 1 + static_cast<int>(random() % 16); ++k)
            bytes[at(bytes.size())] = static_cast<char>(random());
        break;
    case 2: {
        const qsizetype p = at(bytes.size() - 4);
        // A third each: all ones, any value, or one below 64. It is written low byte first, so 5
        // becomes 05 00 00 00.
        const std::uint32_t v = random() % 3 == 0 ? 0xFFFFFFFF : random() % 2 ? random() : random() % 64;
        for (int k = 0; k < 4; ++k)
            bytes[p + k] = static_cast<char>(v >> (8 * k));
        break;
    }
    case 3: {
        // A run of bytes copied over another place: records and sectors out of order.
        const qsizetype from = at(bytes.size()), to = at(bytes.size());
        // Cut at both ends to keep the size: with 10000 bytes and from at 9900, n is at most 100.
        const qsizetype n = std::min({at(600) + 1, bytes.size() - from, bytes.size() - to});
        bytes.replace(to, n, seed.mid(from, n));
        break;
    }
    default:
        // Flips one bit past the first 512 bytes, leaving the compound file's header whole.
        bytes[512 + at(bytes.size() - 512)] ^= static_cast<char>(1 << (random() % 8));
        break;
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3000;
    std::vector<std::pair<QByteArray, QString>> seeds;
    seeds.emplace_back(workbook::XlsFile(seedBook()), QStringLiteral("ข้อมูล"));
    for (int i = 2; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = f.readAll();
        // Outside any try, so a seed file must be a sound workbook with at least one sheet.
        const workbook::BiffScan scan = workbook::BiffScan::scan(workbook::WorkbookStream(bytes));
        seeds.emplace_back(bytes, scan.sheets.front().name);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.xls")), out = dir.filePath(QStringLiteral("out.xls"));
    // A fixed seed: the same seed files in the same order repeat a reported run.
    std::mt19937 random(20261216);
    int refused = 0, saved = 0, unreadable = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        const auto &[seed, sheet] = seeds[static_cast<size_t>(i) % seeds.size()];
        const QByteArray bytes = mutate(seed, random);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 2;
        f.close();
        try {
            workbook::XlsEditor editor(path, sheet);
            editor.setNumber(3, 3, 12.5, QStringLiteral("###,###,###,##0.00"));
            editor.setText(7, 9, QStringLiteral("ใหม่ %1").arg(i), QStringLiteral("@"));
            // The built-in seed ends at row 301, so this adds a row.
            editor.setNumber(500, 1, 1);
            editor.setColumnWidth(3, 15);
            editor.save(out);
            ++saved;
        } catch (const WorkbookError &) {
            // Skips the reading back, as out.xls may still hold an earlier run's result.
            ++refused;
            continue;
        }
        // What the editor saved, it reads whole again.
        try {
            workbook::XlsEditor again(out, sheet);
        } catch (const WorkbookError &e) {
            ++unreadable;
            std::printf("run %d: the saved file was refused: %s\n", i, e.message().toUtf8().constData());
            // Kept beside the temporary folder, which is removed on exit; copy does not replace an
            // existing file.
            QFile::copy(path, dir.path() + QStringLiteral("/../xls_editor_fuzz_%1.xls").arg(i));
        }
    }
    std::printf("%d runs over %zu seeds: %d refused, %d edited and saved (%d of them not read again), %.1f s\n", runs,
                seeds.size(), refused, saved, unreadable, timer.elapsed() / 1000.0);
    return unreadable == 0 ? 0 : 1;
}
