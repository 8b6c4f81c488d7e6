/*
 * Damages spreadsheet files in repeatable ways and requires the reader to answer with a workbook
 * that has a sheet or with a WorkbookError. A small book is written as .xls or .xlsx bytes, or a
 * file is taken from xlwt, and is then cut, altered or replaced by noise, saved to a path and read
 * back. For .xlsx a second route unpacks the parts, damages one and packs them again. Other tests
 * forge a single claim, such as a string count or a cell range, by patching bytes at record
 * offsets. The random generators have constant seeds, and the damage loops also demand at least
 * one refusal.
 */
#include "PythonTool.h"
#include "WorkbookFixtures.h"
#include "support/TestSupport.h"

#include "foundation/workbook/WorkbookError.h"
#include "foundation/workbook/GsfSupport.h"
#include "foundation/workbook/WorkbookFile.h"
#include "foundation/workbook/XlsWriter.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zip.h>

#include <random>

using testsupport::TempFolder;
using namespace workbook;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds the same content on each call; DeclaredRangeIsNotTrusted relies on that when it compares
// cell counts with a fresh copy.
Workbook smallBook()
{
    Workbook book;
    Sheet &sheet = book.addSheet(u("ข้อมูล"));
    CellStyle money;
    money.numberFormat = u("#,##0.00");
    money.font.bold = true;
    const auto style = book.styleIndex(money);
    for (int r = 0; r < 12; ++r) {
        Cell &name = sheet.cellAt(r, 0);
        name.type = CellType::Text;
        name.text = u("พนักงาน ") + QString::number(r);
        Cell &amount = sheet.cellAt(r, 1);
        amount.type = CellType::Number;
        amount.number = 1000.25 * r;
        amount.style = style;
    }
    sheet.addMerge({12, 0, 12, 1});
    sheet.setColumnWidth(0, 25);
    // `sheet` is not used after this second addSheet, so nothing here depends on the reference
    // outliving it.
    book.addSheet(u("Sheet2")).cellAt(3, 3).type = CellType::Boolean;
    return book;
}

struct Part
{
    std::string name;
    QByteArray data;
};

// Inflates each entry in archive order. The zip source borrows the bytes of `xlsx` (free flag 0),
// so they must stay alive until zip_discard, which closes the archive without writing.
std::vector<Part> parts(const QByteArray &xlsx)
{
    std::vector<Part> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(xlsx.constData(), static_cast<zip_uint64_t>(xlsx.size()), 0, &error);
    zip_t *in = zip_open_from_source(src, ZIP_RDONLY, &error);
    const zip_int64_t n = zip_get_num_entries(in, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(in, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_file_t *f = zip_fopen_index(in, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // libzip owns st.name, so it is copied into the Part before the archive goes away.
        out.push_back({st.name, data});
    }
    zip_discard(in);
    zip_error_fini(&error);
    return out;
}

void writePackage(const std::vector<Part> &all, const QString &path)
{
    int err = 0;
    // ZIP_TRUNCATE drops the package left at this path by the previous round; otherwise its
    // entries would remain beside the new ones.
    zip_t *out = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const Part &p : all)
        zip_file_add(out, p.name.c_str(),
                     zip_source_buffer(out, p.data.constData(), static_cast<zip_uint64_t>(p.data.size()), 0),
                     ZIP_FL_OVERWRITE);
    // The buffers are read, deflated and checksummed only here, so `all` must live until this
    // call. The new checksums match the damaged data.
    zip_close(out);
}

// Reads a damaged copy: it must give a workbook or a WorkbookError, nothing else.
void readDamaged(const QString &path, const QByteArray &bytes, int &refused)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // Closing flushes the bytes before the reader opens the same path.
    f.close();
    try {
        const Workbook book = ReadWorkbook(path);
        EXPECT_GT(book.sheetCount(), 0);
    } catch (const WorkbookError &e) {
        // The message must begin with the fixed sentence and the path, so that a user can tell
        // which file was refused.
        EXPECT_TRUE(e.message().startsWith(u("ไม่สามารถอ่านแฟ้ม Excel ได้: ") + path));
        ++refused;
    }
}

// Applies three kinds of damage: cuts, changed bytes and noise of the same length. Cuts fall at 0,
// 13, 26 and so on up to 1534, then every size / 97 + 1 bytes, which is 104 for a file of 10,000
// bytes.
void damageAndRead(const QByteArray &valid, const QString &path, unsigned seed)
{
    ASSERT_FALSE(valid.isEmpty());
    std::mt19937 random(seed);
    int refused = 0;
    // Cut at every length in the first sectors, then in coarser steps.
    for (qsizetype n = 0; n < valid.size(); n += n < 1536 ? 13 : valid.size() / 97 + 1)
        readDamaged(path, valid.left(n), refused);
    // Both bounds are inclusive, and size - 1 is a valid upper bound only because empty input was
    // turned away above.
    std::uniform_int_distribution<qsizetype> position(0, valid.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 500; ++i) {
        QByteArray b = valid;
        // Rounds 0, 5, 10 and so on make eight changes, the others one. An odd round flips bit k,
        // so round 5 flips bits 0 to 7 and a round with one change flips bit 0. Rounds divisible
        // by 4 write 0xFF, the other even ones 0x00 or 0x7F. A write may leave a byte as it was,
        // so a successful read is also accepted.
        const int changes = i % 5 == 0 ? 8 : 1;
        for (int k = 0; k < changes; ++k) {
            const qsizetype at = position(random);
            // Half of the changes flip one bit, the others write boundary values.
            b[at] = i % 2 ? static_cast<char>(b[at] ^ (1 << (k % 8)))
                          : static_cast<char>(i % 4 == 0 ? 0xFF : byte(random) < 128 ? 0x00 : 0x7F);
        }
        readDamaged(path, b, refused);
    }
    QByteArray noise(valid.size(), '\0');
    for (char &c : noise)
        c = static_cast<char>(byte(random));
    noise.replace(0, 8, valid.left(8)); // the signature, so that the reader goes further
    readDamaged(path, noise, refused);
    // Without this, a reader that accepted every damaged copy would pass.
    EXPECT_GT(refused, 0);
}

TEST(WorkbookFuzz, DamagedXlsGivesAnErrorNotACrash)
{
    TempFolder folder;
    damageAndRead(XlsFile(smallBook()), folder.file(u("damaged.xls")), 1);
}

TEST(WorkbookFuzz, DamagedXlsFromXlwt)
{
    if (!pythonHas({QStringLiteral("xlwt")}))
        GTEST_SKIP() << "xlwt is not installed for /usr/bin/python3";
    TempFolder folder;
    const QString path = folder.file(u("peer.xls"));
    const PythonResult r = runPython(QStringLiteral(R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet(u'ข้อมูล')
for i in range(20):
    ws.write(i, 0, u'ชื่อ %d' % i)
    ws.write(i, 1, i * 1.5)
    ws.write(i, 2, datetime.date(2024, 1, 1 + i), xlwt.easyxf(num_format_str='D/M/YYYY'))
    ws.write(i, 3, xlwt.Formula('B%d*2' % (i + 1)))
wb.save(sys.argv[1])
)PY"),
                                       {path});
    // Stops before damaging anything if the script failed, since its file may then be absent.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    damageAndRead(wbfixture::readAll(path), folder.file(u("damaged.xls")), 2);
}

TEST(WorkbookFuzz, DamagedXlsxGivesAnErrorNotACrash)
{
    TempFolder folder;
    const QString path = folder.file(u("small.xlsx"));
    SaveXlsx(smallBook(), path);
    damageAndRead(wbfixture::readAll(path), folder.file(u("damaged.xlsx")), 3);
}

// The package's checksums stop changed bytes before the XML; here the parts are
// changed and packed again, so that the XML readers meet the damage.
TEST(WorkbookFuzz, DamagedXmlGivesAnErrorNotACrash)
{
    TempFolder folder;
    const QString path = folder.file(u("small.xlsx"));
    SaveXlsx(smallBook(), path);
    const std::vector<Part> valid = parts(wbfixture::readAll(path));
    ASSERT_FALSE(valid.empty());
    std::mt19937 random(5);
    // Each token upsets something particular: tag nesting, attribute quoting, a row one past the
    // last (1048576), a string index far outside the table, a character reference XML forbids, an
    // entity declaration, an unfinished escape, or two bytes of a three-byte Thai character.
    const QByteArray tokens[] = {"<", ">", "\"", "/>", "</c>", "r=\"XFD1048577\"", "t=\"s\"", "<v>99999</v>",
                                 "&amp;", "&#0;", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>", "_x00", "\xE0\xB8"};
    int refused = 0;
    const QString damaged = folder.file(u("damaged.xlsx"));
    for (int i = 0; i < 300; ++i) {
        // Starting from a fresh copy keeps damage from piling up across rounds; changing a part
        // detaches it from the data shared with `valid`.
        std::vector<Part> all = valid;
        Part &p = all[random() % all.size()];
        if (p.data.isEmpty())
            continue;
        for (int k = 0; k < 1 + i % 4; ++k) {
            const qsizetype at = static_cast<qsizetype>(random() % static_cast<unsigned>(p.data.size()));
            switch (random() % 3) {
            case 0:
                p.data[at] = static_cast<char>(random());
                break;
            case 1:
                p.data.insert(at, tokens[random() % std::size(tokens)]);
                break;
            default:
                // Removes 0 to 39 bytes, fewer when the end of the part comes first.
                p.data.remove(at, static_cast<qsizetype>(random() % 40));
                break;
            }
        }
        writePackage(all, damaged);
        try {
            EXPECT_GT(ReadWorkbook(damaged).sheetCount(), 0);
        } catch (const WorkbookError &) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(WorkbookFuzz, OversizedClaimsAreRefused)
{
    TempFolder folder;
    // A zip part that claims little and inflates to a lot.
    const QString bomb = folder.file(u("bomb.xlsx"));
    {
        int err = 0;
        zip_t *z = zip_open(QFile::encodeName(bomb).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // 80 MiB of one repeated character deflates to a tiny fraction of that, so the size shows
        // only on inflating. The source borrows this buffer until zip_close.
        static const QByteArray zeros(80 * 1024 * 1024, '0');
        zip_source_t *s = zip_source_buffer(z, zeros.constData(), static_cast<zip_uint64_t>(zeros.size()), 0);
        zip_file_add(z, "xl/workbook.xml", s, 0);
        zip_close(z);
    }
    try {
        ReadWorkbook(bomb);
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.message().endsWith(reason::tooLarge())) << e.what();
    }

    // A shared string table that claims more strings than the stream could hold.
    QByteArray stream = XlsWorkbookStream(smallBook());
    qsizetype sst = 0;
    // Walks the records: two bytes of type, two of length, then the payload. It stops at the
    // shared string table, type 0x00FC.
    while (sst + 4 <= stream.size() && qFromLittleEndian<quint16>(stream.constData() + sst) != 0x00FC)
        sst += 4 + qFromLittleEndian<quint16>(stream.constData() + sst + 2);
    // Also catches a stream without that record, because the walk then ends with fewer than four
    // bytes left.
    ASSERT_LT(sst + 12, stream.size());
    // After the 4-byte header and the 4-byte total comes the count of distinct strings. It becomes
    // 0x0FFFFFFF, or 268,435,455, while the record length stays true.
    stream.replace(sst + 8, 4, QByteArray("\xFF\xFF\xFF\x0F", 4));
    const QString lying = folder.file(u("lying.xls"));
    SaveFileAtomically(lying, WrapInCompoundFile(stream));
    try {
        ReadWorkbook(lying);
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.message().endsWith(reason::damaged())) << e.what();
    }
}

// What a sheet's DIMENSIONS record declares is no bound: the cells are counted as they
// are read.
TEST(WorkbookFuzz, DeclaredRangeIsNotTrusted)
{
    QByteArray stream = XlsWorkbookStream(smallBook());
    // Type 0x0200 and length 14, little-endian. The explicit size is needed because the first byte
    // is zero, which would end a C string.
    const QByteArray dims("\x00\x02\x0E\x00", 4);
    const qsizetype at = stream.indexOf(dims);
    ASSERT_GE(at, 0);
    // Declares rows 0 to 65536 and columns 0 to 256, both ends exclusive: 16,777,216 cells. The
    // last two payload bytes keep their values.
    stream.replace(at + 4, 12, QByteArray("\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x01\x00\x00", 12));
    TempFolder folder;
    const QString wide = folder.file(u("wide.xls"));
    SaveFileAtomically(wide, WrapInCompoundFile(stream));
    const Workbook book = ReadWorkbook(wide);
    EXPECT_EQ(book.sheet(0).cellCount(), smallBook().sheet(0).cellCount());
}

// A cell at IV65536, the last of the format, and runs nested a million deep.
TEST(WorkbookFuzz, DamagedStrayCellAndNestedRuns)
{
    TempFolder folder;
    Workbook stray = smallBook();
    Cell &last = stray.sheet(0).cellAt(XlsMaxRows - 1, XlsMaxColumns - 1);
    last.type = CellType::Text;
    last.text = u("ท้าย");
    damageAndRead(XlsFile(stray), folder.file(u("stray.xls")), 6);
    // The same package without damage is opened in WorkbookPeerRead_test.cpp, which expects a
    // refusal.
    damageAndRead(wbfixture::nestedRunsXlsx(), folder.file(u("nested.xlsx")), 7);
}

} // namespace
