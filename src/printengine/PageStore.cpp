#include "printengine/PageStore.h"

#include "printengine/PrintControl.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A run of 20,000 certificates fits about 5,000 pages in this, so a report of
// a few hundred pages never touches the disk.
constexpr qint64 DefaultBudget = 64ll * 1024 * 1024;

// Texts that every page repeats (captions, headings, digits in boxes) fill
// the shared store first; beyond this, a page keeps its own texts, so a run
// of any length costs the store no more.
constexpr qint64 SharedTextLimit = 4ll * 1024 * 1024;

QString &spillFolderSetting()
{
    static QString folder;
    return folder;
}

bool isGrey(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    return qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb);
}

bool greyImage(const QImage &image)
{
    if (image.isGrayscale())
        return true;
    return image.convertToFormat(QImage::Format_RGB32).allGray();
}

} // namespace

QByteArray TPackedPage::serialise() const
{
    const qint64 opBytes = qint64(ops.size() * sizeof(TPackedOp));
    const qint32 count = static_cast<qint32>(ops.size());
    QByteArray record;
    record.reserve(8 + opBytes + texts.size() * 2);
    record.append(reinterpret_cast<const char *>(&count), sizeof count);
    const qint32 flags = colour ? 1 : 0;
    record.append(reinterpret_cast<const char *>(&flags), sizeof flags);
    record.append(reinterpret_cast<const char *>(ops.data()), opBytes);
    record.append(reinterpret_cast<const char *>(texts.constData()), texts.size() * 2);
    return record;
}

TPackedPage TPackedPage::deserialise(const QByteArray &record)
{
    TPackedPage page;
    qint32 count = 0;
    qint32 flags = 0;
    if (record.size() < 8)
        return page;
    std::memcpy(&count, record.constData(), sizeof count);
    std::memcpy(&flags, record.constData() + 4, sizeof flags);
    const qint64 opBytes = qint64(count) * qint64(sizeof(TPackedOp));
    if (count < 0 || 8 + opBytes > record.size())
        return page;
    page.colour = flags & 1;
    page.ops.resize(static_cast<size_t>(count));
    std::memcpy(page.ops.data(), record.constData() + 8, static_cast<size_t>(opBytes));
    const qint64 textBytes = record.size() - 8 - opBytes;
    page.texts = QString(reinterpret_cast<const QChar *>(record.constData() + 8 + opBytes), textBytes / 2);
    return page;
}

TPageStore::TPageStore()
    : m_owner(std::this_thread::get_id())
    , m_budget(DefaultBudget)
{
    static std::atomic<std::uint64_t> serials{0};
    m_serial = ++serials;
    if (const QByteArray fromEnv = qgetenv("PAYMORA_PAGE_BUDGET_MB"); !fromEnv.isEmpty())
        m_budget = fromEnv.toLongLong() * 1024 * 1024;
}

TPageStore::~TPageStore()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TPageStore::setSpillFolder(const QString &folder)
{
    spillFolderSetting() = folder;
}

QString TPageStore::spillFolder()
{
    return spillFolderSetting().isEmpty() ? QDir::tempPath() : spillFolderSetting();
}

template <typename T>
std::uint16_t TPageStore::intern(std::vector<T> &table, const T &value, int &last)
{
    // A page sets the same few styles over and over: the last one first.
    if (last >= 0 && table[static_cast<size_t>(last)] == value)
        return static_cast<std::uint16_t>(last);
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == value) {
            last = static_cast<int>(i);
            return static_cast<std::uint16_t>(i);
        }
    }
    if (table.size() >= 0xFFFF)
        throw EPrintError(QStringLiteral("Too many drawing styles in one document"));
    table.push_back(value);
    last = static_cast<int>(table.size() - 1);
    return static_cast<std::uint16_t>(last);
}

std::uint16_t TPageStore::font(const QFont &font)
{
    return intern(m_fonts, font, m_lastFont);
}

const QFont &TPageStore::fontFor(std::uint16_t index) const
{
    if (std::this_thread::get_id() == m_owner)
        return m_fonts[index];
    thread_local std::uint64_t serial = 0;
    thread_local std::vector<QFont> copies;
    if (serial != m_serial) {
        serial = m_serial;
        copies.clear();
    }
    while (copies.size() <= index) {
        // Changed and set back: a font of its own with every setting kept.
        QFont copy(m_fonts[copies.size()]);
        const bool kerning = copy.kerning();
        copy.setKerning(!kerning);
        copy.setKerning(kerning);
        copies.push_back(copy);
    }
    return copies[index];
}

std::uint16_t TPageStore::colour(const QColor &colour)
{
    return intern(m_colours, colour, m_lastColour);
}

std::uint16_t TPageStore::pen(const QPen &pen)
{
    return intern(m_pens, pen, m_lastPen);
}

std::uint16_t TPageStore::brush(const QBrush &brush)
{
    return intern(m_brushes, brush, m_lastBrush);
}

std::uint16_t TPageStore::image(const QImage &image)
{
    // The same picture drawn on every page is one shared image; a report that
    // loads it again for each page still gets one copy, found by its pixels.
    if (const auto found = m_imageKeys.constFind(image.cacheKey()); found != m_imageKeys.cend())
        return found.value();
    for (size_t i = 0; i < m_images.size(); ++i) {
        if (m_images[i].size() == image.size() && m_images[i] == image) {
            m_imageKeys.insert(image.cacheKey(), static_cast<std::uint16_t>(i));
            return static_cast<std::uint16_t>(i);
        }
    }
    if (m_images.size() >= 0xFFFF)
        throw EPrintError(QStringLiteral("Too many pictures in one document"));
    m_images.push_back(image);
    m_greyImages.push_back(greyImage(image));
    const auto index = static_cast<std::uint16_t>(m_images.size() - 1);
    m_imageKeys.insert(image.cacheKey(), index);
    return index;
}

bool TPageStore::colourful(const TPackedOp &op) const
{
    switch (op.kind) {
    case 0: // text
    case 1: // text in a box
        return !isGrey(m_colours[op.colour]);
    case 2: // line
        return !isGrey(m_pens[op.style].color());
    case 3: // rectangle
    case 4: { // rounded rectangle
        const QBrush &fill = m_brushes[op.colour];
        return !isGrey(m_pens[op.style].color()) || (fill.style() != Qt::NoBrush && !isGrey(fill.color()));
    }
    case 5: // picture
        return !m_greyImages[op.style];
    }
    return false;
}

qint64 TPageStore::sharedText(const QString &text)
{
    // Only letters a text owns: a literal's or another's raw letters stay
    // where they are whoever holds them.
    RecentText *recent = nullptr;
    if (text.data_ptr().isMutable()) {
        // Letters lie at multiples of 16 bytes or so: their address is mixed
        // before its top bits pick the slot.
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(text.constData());
        recent = &m_recentTexts[(address * 0x9E3779B97F4A7C15ull) >> (64 - RecentTextBits)];
        if (recent->text.constData() == text.constData() && recent->text.size() == text.size())
            return recent->index;
    }
    if (const auto found = m_textIndex.find(text); found != m_textIndex.end()) {
        if (recent)
            *recent = RecentText{text, found->second};
        return found->second;
    }
    const bool tooLongForAPage = text.size() >= TPackedOp::SharedText;
    if (m_textBytes >= SharedTextLimit && !tooLongForAPage)
        return -1;
    m_texts.push_back(text);
    const auto index = static_cast<std::uint32_t>(m_texts.size() - 1);
    m_textIndex.emplace(text, index);
    if (recent)
        *recent = RecentText{text, index};
    // The text, its place in the index and in the list.
    m_textBytes += text.size() * 2 + 64;
    return index;
}

qint64 TPageStore::spill(const QByteArray &record)
{
    std::lock_guard<std::mutex> lock(m_fileLock);
    if (m_fd < 0) {
        QByteArray path = QFile::encodeName(QDir(spillFolder()).filePath(QStringLiteral(".paymora-pages.XXXXXX")));
        // mkstemp makes the file readable and writable by its owner alone.
        m_fd = ::mkstemp(path.data());
        if (m_fd < 0)
            throw EPrintError(QStringLiteral("Cannot keep the pages in a temporary file: ")
                              + QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(path.constData());
    }
    const char *at = record.constData();
    qint64 left = record.size();
    qint64 offset = m_spillEnd;
    while (left > 0) {
        const ssize_t written = ::pwrite(m_fd, at, static_cast<size_t>(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EPrintError(QStringLiteral("Cannot keep the pages in a temporary file: ")
                              + QString::fromLocal8Bit(std::strerror(errno ? errno : ENOSPC)));
        at += written;
        left -= written;
        offset += written;
    }
    const qint64 start = m_spillEnd;
    m_spillEnd = offset;
    return start;
}

QByteArray TPageStore::readBack(qint64 offset, qint32 size) const
{
    QByteArray record(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, record.data() + done, static_cast<size_t>(size - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EPrintError(QStringLiteral("Cannot read the pages back from their temporary file"));
        done += got;
    }
    return record;
}
