/*
 * Keeps the thumbnails of a strip of pages and makes their pictures only when the cells come into
 * view. LoadVisible drives it: it has each visible item render itself, notes the item in m_made,
 * then frees old pictures beyond the limit. m_items owns the items, while m_made holds bare
 * pointers to those with a picture, in the order they were made.
 */
#include "printengine/ImageLoaderManager.h"

#include "printengine/JpegEncoder.h"
#include "printengine/MetaFile.h"

#include <QPainter>

TThreadedImage::TThreadedImage(const TMetaFile *page, int index)
    : m_page(page), m_index(index)
{
}

void TThreadedImage::LoadImage()
{
    // A loaded item is left alone, so after a change of cell size FreePicture must come first for
    // a new picture.
    if (m_loadState != NotLoaded || !m_page || m_cell.width() <= 0 || m_cell.height() <= 0)
        return;
    m_loadState = Loading;

    QImage raster(m_cell.size(), QImage::Format_RGB32);
    raster.fill(Qt::white);
    {
        // The inner block ends the painter before the raster is read by the encoder.
        QPainter painter(&raster);
        m_page->Draw(painter, QRect(QPoint(0, 0), m_cell.size()));
    }
    QImage decoded;
    decoded.loadFromData(EncodeJpeg(raster, 75), "JPEG");
    FinishLoad(decoded.convertToFormat(QImage::Format_RGB32));
}

void TThreadedImage::FinishLoad(const QImage &decoded)
{
    m_loadState = NotLoaded;
    if (decoded.width() > 0 && decoded.height() > 0) {
        m_picture = decoded;
        m_loadState = Loaded;
    }
}

void TThreadedImage::FreePicture()
{
    m_picture = QImage();
    m_loadState = NotLoaded;
}

TThreadedImage *TImageLoaderManager::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

TThreadedImage &TImageLoaderManager::AddGraphic(const TMetaFile *page)
{
    // Count() is read before the item is added, so the first item gets number 1.
    m_items.push_back(std::make_unique<TThreadedImage>(page, Count() + 1));
    return *m_items.back();
}

void TImageLoaderManager::Clear()
{
    // These pointers lead into m_items, so the two lists are emptied together.
    m_made.clear();
    m_items.clear();
}

void TImageLoaderManager::SetActiveIndex(int index)
{
    if (index >= 0 && index < Count())
        m_activeIndex = index;
}

void TImageLoaderManager::FreeAll()
{
    for (auto &item : m_items)
        item->FreePicture();
    m_made.clear();
}

int TImageLoaderManager::LoadVisible(const QRect &area)
{
    int made = 0;
    for (auto &item : m_items) {
        if (item->LoadState() != TThreadedImage::NotLoaded || !item->Cell().intersects(area))
            continue;
        item->LoadImage();
        if (item->PictureReady()) {
            ++made;
            m_made.push_back(item.get());
        }
    }
    // Pictures freed elsewhere (a new cell size) leave their items behind here.
    while (!m_made.empty() && !m_made.front()->PictureReady())
        m_made.pop_front();
    // With 300 pictures and none in view, the 44 oldest are freed. Visible ones move to the back
    // instead, and the checked counter ends the loop when everything kept is visible.
    for (size_t checked = 0; m_made.size() > KeptPictures && checked < m_made.size(); ++checked) {
        TThreadedImage *oldest = m_made.front();
        m_made.pop_front();
        if (oldest->Cell().intersects(area))
            m_made.push_back(oldest);
        else if (oldest->PictureReady())
            oldest->FreePicture();
    }
    return made;
}

int TImageLoaderManager::ItemAt(QPoint point) const
{
    for (int i = 0; i < Count(); ++i) {
        const TThreadedImage *item = m_items[static_cast<size_t>(i)].get();
        // A cell without a picture cannot be hit. The answer is a 0-based position, one less than
        // the item's Index().
        if (item->PictureReady() && item->Cell().contains(point))
            return i;
    }
    return -1;
}
