/*
 * Reads an OLE compound file into directory entries with their stream contents, finds a top-level
 * stream by name, and writes the entries out as a new file. Reading goes from the header to the
 * sector table (FAT), then the directory, then the root's mini stream, and last the streams, since
 * each step needs the one before. Saving does not reuse the old layout: it packs the streams
 * afresh into 512-byte sectors and patches only start and size in the raw entries. Damaged input
 * ends in a WorkbookError.
 */
#include "foundation/workbook/CompoundFile.h"

#include "foundation/workbook/WorkbookError.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace workbook {

namespace {

// The highest numbers are marks in the sector tables, not sectors. NoStream has the value of
// FreeSect but stands in the directory's tree links.
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr qsizetype EntrySize = 128;
constexpr qsizetype MiniSector = 64;
// Streams shorter than this are kept in 64-byte pieces inside the root's mini stream; from 4096
// bytes on a stream has sectors of its own.
constexpr qsizetype MiniCutoff = 4096;
constexpr qsizetype Sector = 512; // of the files written
// The list starts at 0x4C, and 76 + 109 * 4 = 512, so it fills the header exactly. Further FAT
// sectors are listed in DIFAT sectors.
constexpr int HeaderDifat = 109;
const char Signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

[[noreturn]] void damaged()
{
    throw WorkbookError(reason::damaged());
}

std::uint32_t u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

void put32(char *p, std::uint32_t v)
{
    qToLittleEndian<quint32>(v, p);
}

// The sectors of a file being read.  Each sector may belong to one chain only: a
// crafted file that hands one sector to many streams would otherwise make
// memory grow far beyond the file.
class Sectors
{
public:
    Sectors(const QByteArray &file, qsizetype size) : m_file(file), m_size(size)
    {
        // The header takes the first sector's place and a cut last sector counts as one: 1300
        // bytes at 512 give (1300 - 512 + 511) / 512 = 2. The file must be at least one sector
        // long, which read() checks first.
        m_count = (file.size() - size + size - 1) / size;
        m_used.assign(static_cast<size_t>(m_count), false);
    }

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_count; }

    // The bytes of sector n; a last sector cut short reads as zeros past the file's end.
    QByteArray sector(std::uint32_t n) const
    {
        if (n >= static_cast<std::uint64_t>(m_count))
            damaged();
        // Sector 0 follows the header, so with 512-byte sectors it begins at byte 512.
        const qsizetype at = (static_cast<qsizetype>(n) + 1) * m_size;
        QByteArray out = m_file.mid(at, m_size);
        out.resize(m_size, '\0');
        return out;
    }
    void claim(std::uint32_t n)
    {
        if (n >= static_cast<std::uint64_t>(m_count) || m_used[n])
            damaged();
        m_used[n] = true;
    }

private:
    // Only a reference, so the file's bytes must outlive this object.
    const QByteArray &m_file;
    qsizetype m_size;
    qsizetype m_count = 0;
    std::vector<bool> m_used;
};

// Follows a chain in `table` from `start` for `wanted` links (all of them when
// wanted is negative), each link checked by `valid`.
template<typename Valid>
std::vector<std::uint32_t> chain(const std::vector<std::uint32_t> &table, std::uint32_t start, qsizetype wanted,
                                 Valid valid)
{
    std::vector<std::uint32_t> out;
    std::uint32_t n = start;
    // With a wanted count, exactly that many links are taken and the mark after them is not looked
    // at; a count of zero does not even look at `start`.
    while (wanted < 0 || static_cast<qsizetype>(out.size()) < wanted) {
        if (n == EndOfChain && wanted < 0)
            break;
        // The range test comes first so that `valid` may index by n. An end mark met too early
        // fails it as well. The length test ends a chain that loops when no count limits it.
        if (n >= table.size() || !valid(n) || out.size() > table.size())
            damaged();
        out.push_back(n);
        n = table[n];
    }
    return out;
}

QByteArray readChain(Sectors &sectors, const std::vector<std::uint32_t> &fat, std::uint32_t start, qsizetype size)
{
    const qsizetype wanted = (size + sectors.size() - 1) / sectors.size();
    // Checked before the reserve, so a claimed size cannot ask for more memory than the file has
    // sectors.
    if (wanted > sectors.count())
        damaged();
    QByteArray out;
    out.reserve(wanted * sectors.size());
    for (std::uint32_t n : chain(fat, start, wanted, [](std::uint32_t) { return true; })) {
        sectors.claim(n);
        out += sectors.sector(n);
    }
    // A size of 1000 takes two 512-byte sectors, and the 24 bytes after the stream's end are
    // dropped here.
    out.truncate(size);
    return out;
}

std::vector<std::uint32_t> table(const QByteArray &bytes)
{
    std::vector<std::uint32_t> out(static_cast<size_t>(bytes.size() / 4));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = u32(bytes.constData() + i * 4);
    return out;
}

QString entryName(const char *raw)
{
    // The length is in bytes of UTF-16: "Workbook" has 18, and the loop reads its eight characters
    // and leaves the zero. Lengths 0 and 2 both give an empty name.
    const auto length = qFromLittleEndian<quint16>(raw + 64);
    if (length > 64 || length % 2 != 0)
        damaged();
    QString name;
    // The length counts the terminating zero.
    for (int i = 0; i + 2 < length; i += 2)
        name += QChar(qFromLittleEndian<quint16>(raw + i));
    return name;
}

} // namespace

CompoundFile CompoundFile::read(const QByteArray &file)
{
    if (file.size() < 512 || std::memcmp(file.constData(), Signature, 8) != 0)
        damaged();
    const char *h = file.constData();
    const auto major = qFromLittleEndian<quint16>(h + 0x1A);
    const auto shift = qFromLittleEndian<quint16>(h + 0x1E);
    // Sectors are 512 bytes in version 3 and 4096 in version 4. The mini sector shift of 6 and the
    // cutoff must agree with MiniSector and MiniCutoff, which the code below uses as constants.
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || qFromLittleEndian<quint16>(h + 0x20) != 6
        || u32(h + 0x38) != MiniCutoff)
        damaged();
    const qsizetype size = qsizetype(1) << shift;
    if (file.size() < size)
        damaged();
    Sectors sectors(file, size);
    const qsizetype perSector = size / 4;

    // The FAT's own sectors: the header's list, then the DIFAT chain.
    const std::uint32_t fatCount = u32(h + 0x2C);
    // The FAT cannot have more sectors than the file, and this bounds the lists built from the
    // count.
    if (fatCount > static_cast<std::uint64_t>(sectors.count()))
        damaged();
    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < HeaderDifat && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(h + 0x4C + i * 4));
    std::uint32_t difat = u32(h + 0x44);
    for (std::uint32_t i = 0; fatSectors.size() < fatCount; ++i) {
        // The header's own DIFAT count limits the walk, and claim() refuses a sector met twice, so
        // a looping chain ends in an error.
        if (i >= u32(h + 0x48))
            damaged();
        sectors.claim(difat);
        const QByteArray s = sectors.sector(difat);
        // The last number of a DIFAT sector is the link to the next one, so a 512-byte sector
        // lists 127 FAT sectors, not 128.
        for (qsizetype k = 0; k + 1 < perSector && fatSectors.size() < fatCount; ++k)
            fatSectors.push_back(u32(s.constData() + k * 4));
        difat = u32(s.constData() + (perSector - 1) * 4);
    }
    QByteArray fatBytes;
    for (std::uint32_t n : fatSectors) {
        sectors.claim(n);
        fatBytes += sectors.sector(n);
    }
    std::vector<std::uint32_t> fat = table(fatBytes);
    // The FAT comes in whole sectors and may describe more than the file holds. Once it is cut to
    // the sector count, the range test in chain() also keeps links inside the file.
    if (static_cast<qsizetype>(fat.size()) > sectors.count())
        fat.resize(static_cast<size_t>(sectors.count()));

    const QByteArray dir = [&] {
        QByteArray out;
        // The header value used here is only the directory's start, so the chain is followed to
        // its end mark.
        for (std::uint32_t n : chain(fat, u32(h + 0x30), -1, [](std::uint32_t) { return true; })) {
            sectors.claim(n);
            out += sectors.sector(n);
        }
        return out;
    }();
    CompoundFile cf;
    const qsizetype entryCount = dir.size() / EntrySize;
    if (entryCount == 0)
        damaged();
    cf.m_entries.resize(static_cast<size_t>(entryCount));
    for (qsizetype i = 0; i < entryCount; ++i) {
        Entry &e = cf.m_entries[static_cast<size_t>(i)];
        e.raw = dir.mid(i * EntrySize, EntrySize);
        const auto type = static_cast<unsigned char>(e.raw[66]);
        if (type != Unused && type != Storage && type != Stream && type != Root)
            damaged();
        e.type = static_cast<EntryType>(type);
        if (e.type != Unused)
            e.name = entryName(e.raw.constData());
        // The root must be the first entry and the only one of its type; topStream() and the mini
        // stream below take it from the front.
        if ((i == 0) != (e.type == Root))
            damaged();
    }

    auto sizeOf = [&](const Entry &e) -> qsizetype {
        const std::uint64_t low = u32(e.raw.constData() + 120);
        // Only the low half of the size is used in version 3. A size beyond the whole file is
        // refused, whatever the version.
        const std::uint64_t high = major == 3 ? 0 : u32(e.raw.constData() + 124);
        const std::uint64_t n = low | (high << 32);
        if (n > static_cast<std::uint64_t>(file.size()))
            damaged();
        return static_cast<qsizetype>(n);
    };
    const Entry &root = cf.m_entries.front();
    // The root's own start and size describe the mini stream, which must be loaded before any
    // short stream can be cut from it.
    const QByteArray miniStream = readChain(sectors, fat, u32(root.raw.constData() + 116), sizeOf(root));
    const std::uint32_t miniFatCount = u32(h + 0x40);
    if (miniFatCount > static_cast<std::uint64_t>(sectors.count()))
        damaged();
    const std::vector<std::uint32_t> miniFat =
        miniFatCount == 0 ? std::vector<std::uint32_t>()
                          : table(readChain(sectors, fat, u32(h + 0x3C), qsizetype(miniFatCount) * size));
    std::vector<bool> miniUsed(miniFat.size(), false);
    // A mini sector counts only when the mini stream holds all 64 bytes of it.
    const qsizetype miniCount = miniStream.size() / MiniSector;

    for (Entry &e : cf.m_entries) {
        if (e.type != Stream)
            continue;
        const qsizetype n = sizeOf(e);
        const std::uint32_t start = u32(e.raw.constData() + 116);
        if (n >= MiniCutoff) {
            e.data = readChain(sectors, fat, start, n);
            continue;
        }
        const qsizetype wanted = (n + MiniSector - 1) / MiniSector;
        // A mini sector already taken by an earlier stream is refused. A stream of 100 bytes takes
        // two, 128 bytes, and is then cut to its size.
        for (std::uint32_t m : chain(miniFat, start, wanted, [&](std::uint32_t k) {
                 return k < static_cast<std::uint64_t>(miniCount) && !miniUsed[k];
             })) {
            miniUsed[m] = true;
            e.data += miniStream.mid(qsizetype(m) * MiniSector, MiniSector);
        }
        e.data.truncate(n);
    }
    return cf;
}

// Gives the index of the entry, or -1. Names are compared without regard to case. Only sibling
// links are followed from the root's child, so a stream of that name inside a storage is not
// found.
int CompoundFile::topStream(const QString &name) const
{
    // The root's children form a tree through their siblings; a crafted tree
    // that loops is walked once.
    std::vector<bool> seen(m_entries.size(), false);
    std::vector<std::uint32_t> todo{u32(m_entries.front().raw.constData() + 76)};
    while (!todo.empty()) {
        const std::uint32_t i = todo.back();
        todo.pop_back();
        // NoStream lies beyond the entries and is dropped here like any other link out of range,
        // so the links can be pushed unchecked.
        if (i >= m_entries.size() || seen[i])
            continue;
        seen[i] = true;
        const Entry &e = m_entries[i];
        if (e.type == Stream && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
        todo.push_back(u32(e.raw.constData() + 68));
        todo.push_back(u32(e.raw.constData() + 72));
    }
    return -1;
}

QByteArray CompoundFile::save() const
{
    const qsizetype perSector = Sector / 4;
    std::vector<std::uint32_t> miniFat;
    QByteArray miniStream;
    // Entries without data keep the end mark as their start. For a short stream the start is a
    // mini sector number, for a long one a sector number.
    std::vector<std::uint32_t> start(m_entries.size(), EndOfChain);
    std::vector<const QByteArray *> big;
    std::vector<size_t> bigEntry;
    qsizetype bigSectors = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        if (e.type != Stream || e.data.isEmpty())
            continue;
        if (e.data.size() >= MiniCutoff) {
            // Long streams are only collected here; their sector numbers are unknown until the
            // sizes of the tables before them are settled.
            big.push_back(&e.data);
            bigEntry.push_back(i);
            bigSectors += (e.data.size() + Sector - 1) / Sector;
            continue;
        }
        const auto first = static_cast<std::uint32_t>(miniFat.size());
        start[i] = first;
        const qsizetype n = (e.data.size() + MiniSector - 1) / MiniSector;
        // The pieces lie one after another, so a stream of three that starts at 5 gets the links
        // 6, 7 and the end mark.
        for (qsizetype k = 0; k < n; ++k)
            miniFat.push_back(k + 1 < n ? first + static_cast<std::uint32_t>(k) + 1 : EndOfChain);
        miniStream += e.data;
        // Pads to the end of the stream's last mini sector, so that the next `first` again matches
        // its offset in the mini stream.
        miniStream.resize(n * MiniSector + first * MiniSector, '\0');
    }

    // Four entries fill a sector, so five are written as eight, in two sectors.
    const qsizetype entryCount = (static_cast<qsizetype>(m_entries.size()) + 3) / 4 * 4;
    const qsizetype dirSectors = entryCount * EntrySize / Sector;
    const qsizetype miniFatSectors = (static_cast<qsizetype>(miniFat.size()) * 4 + Sector - 1) / Sector;
    const qsizetype miniStreamSectors = (miniStream.size() + Sector - 1) / Sector;
    const qsizetype content = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
    qsizetype fats = 1, difats = 0;
    // The FAT must also describe its own sectors and the DIFAT's, so its size is raised until it
    // suffices. With 128 sectors of content, one FAT sector would have to cover 129; two cover 130
    // and the loop ends. The count only grows.
    for (;;) {
        const qsizetype d = fats > HeaderDifat ? (fats - HeaderDifat + perSector - 2) / (perSector - 1) : 0;
        const qsizetype f = (content + fats + d + perSector - 1) / perSector;
        if (f <= fats) {
            difats = d;
            break;
        }
        fats = f;
    }
    const qsizetype total = fats + difats + content;
    // Sector numbers must stay below the marks, or a link could be read as one. This is checked
    // before the table is allocated.
    if (total >= static_cast<qsizetype>(DifSect))
        throw WorkbookError(reason::tooLarge());

    std::vector<std::uint32_t> fat(static_cast<size_t>(fats * perSector), FreeSect);
    std::uint32_t next = 0;
    // Hands out the next `count` sectors and returns the first, or the end mark for none. Without
    // a mark they are linked as one chain.
    auto place = [&](qsizetype count, std::uint32_t mark = 0) {
        const std::uint32_t first = next;
        for (qsizetype k = 0; k < count; ++k, ++next)
            fat[next] = mark ? mark : (k + 1 < count ? next + 1 : EndOfChain);
        return count ? first : EndOfChain;
    };
    // The order of these calls fixes the sector numbers, and the bytes below must be appended in
    // the same order: FAT, DIFAT, directory, mini FAT, mini stream, long streams.
    place(fats, FatSect);
    const std::uint32_t difatStart = difats ? place(difats, DifSect) : EndOfChain;
    const std::uint32_t dirStart = place(dirSectors);
    const std::uint32_t miniFatStart = place(miniFatSectors);
    const std::uint32_t miniStreamStart = place(miniStreamSectors);
    for (size_t k = 0; k < big.size(); ++k)
        start[bigEntry[k]] = place((big[k]->size() + Sector - 1) / Sector);

    QByteArray out(Sector, '\0');
    char *h = out.data();
    std::memcpy(h, Signature, 8);
    qToLittleEndian<quint16>(0x3E, h + 0x18);
    // The output is a version 3 file with 512-byte sectors, whatever version was read.
    qToLittleEndian<quint16>(3, h + 0x1A);
    qToLittleEndian<quint16>(0xFFFE, h + 0x1C);
    qToLittleEndian<quint16>(9, h + 0x1E);
    qToLittleEndian<quint16>(6, h + 0x20);
    put32(h + 0x2C, static_cast<std::uint32_t>(fats));
    put32(h + 0x30, dirStart);
    put32(h + 0x38, MiniCutoff);
    put32(h + 0x3C, miniFatStart);
    put32(h + 0x40, static_cast<std::uint32_t>(miniFatSectors));
    put32(h + 0x44, difatStart);
    put32(h + 0x48, static_cast<std::uint32_t>(difats));
    // The FAT was placed first, so its sectors are numbered from 0 and the index is the sector
    // number.
    for (int i = 0; i < HeaderDifat; ++i)
        put32(h + 0x4C + i * 4, i < fats ? static_cast<std::uint32_t>(i) : FreeSect);
    out.reserve(Sector * (total + 1));

    auto padded = [&out] { out.resize((out.size() + Sector - 1) / Sector * Sector, '\0'); };
    for (std::uint32_t v : fat) {
        char b[4];
        put32(b, v);
        out.append(b, 4);
    }
    // The DIFAT sectors list the FAT sectors past the header's 109.
    for (qsizetype d = 0; d < difats; ++d) {
        for (qsizetype k = 0; k + 1 < perSector; ++k) {
            // The first DIFAT sector lists FAT sectors from 109 on, the second from 236; places
            // left over are marked free.
            const qsizetype f = HeaderDifat + d * (perSector - 1) + k;
            char b[4];
            put32(b, f < fats ? static_cast<std::uint32_t>(f) : FreeSect);
            out.append(b, 4);
        }
        char b[4];
        put32(b, d + 1 < difats ? difatStart + static_cast<std::uint32_t>(d) + 1 : EndOfChain);
        out.append(b, 4);
    }
    for (qsizetype i = 0; i < entryCount; ++i) {
        QByteArray raw;
        if (i < static_cast<qsizetype>(m_entries.size())) {
            const Entry &e = m_entries[static_cast<size_t>(i)];
            // The raw entry is copied, so names, tree links and other fields are written as they
            // were read, and the patches leave m_entries unchanged.
            raw = e.raw;
            if (e.type == Stream || e.type == Root) {
                const bool isRoot = e.type == Root;
                put32(raw.data() + 116, isRoot ? (miniStream.isEmpty() ? EndOfChain : miniStreamStart)
                                               : start[static_cast<size_t>(i)]);
                put32(raw.data() + 120, static_cast<std::uint32_t>(isRoot ? miniStream.size() : e.data.size()));
                put32(raw.data() + 124, 0);
            }
        } else {
            raw = QByteArray(EntrySize, '\0');
            // A link left at zero would point to entry 0, the root.
            for (int at : {68, 72, 76})
                put32(raw.data() + at, NoStream);
        }
        out += raw;
    }
    for (std::uint32_t v : miniFat) {
        char b[4];
        put32(b, v);
        out.append(b, 4);
    }
    // The rest of the last mini FAT sector is filled with free marks, since a zero there would
    // read as a link to mini sector 0.
    if (!miniFat.empty()) {
        const qsizetype end = out.size() + (Sector - out.size() % Sector) % Sector;
        while (out.size() < end)
            out.append("\xFF\xFF\xFF\xFF", 4);
    }
    out += miniStream;
    padded();
    // Same order as the place() calls for `big`, and each stream is padded so that the next begins
    // at its own sector.
    for (const QByteArray *data : big) {
        out += *data;
        padded();
    }
    return out;
}

} // namespace workbook
