#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <deque>
#include <memory>
#include <vector>

class TMetaFile;

// One cell of the thumbnail strip: a recorded page and, once its cell has
// been shown, a small picture of it.
class TThreadedImage
{
public:
    enum LoadStates { NotLoaded = 0, Loading = 1, Loaded = 2 };

    TThreadedImage(const TMetaFile *page, int index);

    const TMetaFile *Page() const { return m_page; }
    // 1-based place in the strip: the page number.
    int Index() const { return m_index; }

    // The cell in content coordinates.
    QRect Cell() const { return m_cell; }
    void SetCell(const QRect &cell) { m_cell = cell; }
    // Where the picture sits within the cell: all of it.
    QRect PictureRect() const { return QRect(QPoint(0, 0), m_cell.size()); }

    int LoadState() const { return m_loadState; }
    bool PictureReady() const { return m_loadState == Loaded; }
    const QImage &Picture() const { return m_picture; }

    // Renders the page at the cell's size on white and takes the picture
    // through a JPEG of quality 75, as every thumbnail is stored.
    void LoadImage();
    // Takes decoded as the picture when it has a size; otherwise the item
    // stays without one and the next load tries again.
    void FinishLoad(const QImage &decoded);
    void FreePicture();

private:
    const TMetaFile *m_page;
    int m_index;
    QRect m_cell;
    QImage m_picture;
    int m_loadState = NotLoaded;
};

// The strip's cells in page order and which one is active.
class TImageLoaderManager
{
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Item at a 0-based position; nullptr outside the items.
    TThreadedImage *Items(int index) const;

    // Appends an item for page, numbered after those already held.
    TThreadedImage &AddGraphic(const TMetaFile *page);
    // Frees every item; the active index stays.
    void Clear();

    int ActiveIndex() const { return m_activeIndex; }
    // Ignored unless 0 <= index < Count(), so the active item always exists.
    void SetActiveIndex(int index);
    TThreadedImage *ActiveItem() const { return Items(m_activeIndex); }

    // Frees every picture; the items stay.
    void FreeAll();
    // Makes the picture of each item without one whose cell meets area
    // (content coordinates); answers how many were made.  Pictures are kept
    // for cells scrolled away, up to KeptPictures; beyond that the ones made
    // longest ago go first (a strip of 20,000 pages would otherwise keep
    // gigabytes of them).
    int LoadVisible(const QRect &area);
    static constexpr int KeptPictures = 256;
    int PicturesKept() const { return static_cast<int>(m_made.size()); }
    // The first item with a picture whose cell holds point; -1 when none.
    int ItemAt(QPoint point) const;

private:
    std::vector<std::unique_ptr<TThreadedImage>> m_items;
    int m_activeIndex = 0;
    // Items with a picture, oldest first.
    std::deque<TThreadedImage *> m_made;
};
