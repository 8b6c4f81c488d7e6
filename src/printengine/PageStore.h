#pragma once

#include "foundation/TextHash.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// One drawing call as a recorded page keeps it: positions, one number of its
// own and references into the run's tables, 32 bytes whatever it draws.
struct TPackedOp
{
    std::uint8_t kind = 0;
    std::uint8_t unused = 0;
    std::uint16_t style = 0;  // font, pen or picture, by kind
    std::uint16_t colour = 0; // text colour or brush, by kind
    std::uint16_t length = 0; // SharedText for a shared text, else the length of a page text
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t extra = 0;   // ascent, flags or corner size, by kind
    std::uint32_t text = 0;   // shared text number, or the offset in the page's own texts
    static constexpr std::uint16_t SharedText = 0xFFFF;
};
static_assert(sizeof(TPackedOp) == 32, "a packed op stays small");

// A page's recording in its compact form: the calls and the texts that are
// the page's own.
struct TPackedPage
{
    std::vector<TPackedOp> ops;
    QString texts;
    bool colour = false; // anything drawn in a colour other than grey

    qint64 bytes() const { return qint64(ops.capacity() * sizeof(TPackedOp)) + texts.capacity() * 2; }
    QByteArray serialise() const;
    static TPackedPage deserialise(const QByteArray &record);
};

// What the pages of one run share: each font, colour, pen, brush and picture
// once, the texts that repeat from page to page once, and the file where
// pages beyond the memory budget wait until they are shown, printed or
// exported.  The spill file is created owner-only and unlinked at once, so
// nothing of it outlives the process, however the process ends.
class TPageStore
{
public:
    TPageStore();
    ~TPageStore();
    TPageStore(const TPageStore &) = delete;
    TPageStore &operator=(const TPageStore &) = delete;

    std::uint16_t font(const QFont &font);
    std::uint16_t colour(const QColor &colour);
    std::uint16_t pen(const QPen &pen);
    std::uint16_t brush(const QBrush &brush);
    std::uint16_t image(const QImage &image);
    const QFont &fontAt(std::uint16_t index) const { return m_fonts[index]; }
    // The font for drawing on this thread: a font shares its engine cache
    // with its copies, so a thread other than the recording one draws with
    // copies of its own.
    const QFont &fontFor(std::uint16_t index) const;
    const QColor &colourAt(std::uint16_t index) const { return m_colours[index]; }
    const QPen &penAt(std::uint16_t index) const { return m_pens[index]; }
    const QBrush &brushAt(std::uint16_t index) const { return m_brushes[index]; }
    const QImage &imageAt(std::uint16_t index) const { return m_images[index]; }
    bool colourful(const TPackedOp &op) const;
    int fontCount() const { return static_cast<int>(m_fonts.size()); }
    int penCount() const { return static_cast<int>(m_pens.size()); }
    int brushCount() const { return static_cast<int>(m_brushes.size()); }
    int imageCount() const { return static_cast<int>(m_images.size()); }

    // The number of text in the shared store, or -1 once the store is full:
    // the text then stays with its page.
    qint64 sharedText(const QString &text);
    const QString &sharedTextAt(std::uint32_t index) const { return m_texts[index]; }

    // Bytes of pages kept in memory before the oldest go to the spill file.
    qint64 budget() const { return m_budget; }
    void setBudget(qint64 bytes) { m_budget = bytes; }
    // Folder of the spill file; the system's temporary folder when empty.
    static void setSpillFolder(const QString &folder);
    static QString spillFolder();

    // Writes record to the spill file and answers its offset.  Throws
    // EPrintError when the file cannot be made or written.
    qint64 spill(const QByteArray &record);
    QByteArray readBack(qint64 offset, qint32 size) const;
    qint64 spilledBytes() const { return m_spillEnd; }

private:
    template <typename T>
    std::uint16_t intern(std::vector<T> &table, const T &value, int &last);

    std::vector<QFont> m_fonts;
    std::thread::id m_owner;
    std::uint64_t m_serial;
    std::vector<QColor> m_colours;
    std::vector<QPen> m_pens;
    std::vector<QBrush> m_brushes;
    std::vector<QImage> m_images;
    std::vector<bool> m_greyImages;
    QHash<qint64, std::uint16_t> m_imageKeys;
    int m_lastFont = -1, m_lastColour = -1, m_lastPen = -1, m_lastBrush = -1;

    std::deque<QString> m_texts;
    PlainTextMap<std::uint32_t> m_textIndex;
    // The texts found last, by where their letters lie: a report writes its
    // captions from the same strings on every row, and the index, grown to
    // tens of thousands of texts, is slow to reach.  Each keeps its text, so
    // those letters can neither be freed nor changed while it is here.
    struct RecentText
    {
        QString text;
        std::uint32_t index = 0;
    };
    static constexpr int RecentTextBits = 8;
    std::array<RecentText, 1 << RecentTextBits> m_recentTexts;
    qint64 m_textBytes = 0;

    qint64 m_budget;
    int m_fd = -1;
    qint64 m_spillEnd = 0;
    mutable std::mutex m_fileLock;
};
