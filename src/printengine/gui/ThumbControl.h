#pragma once

#include "printengine/ImageLoaderManager.h"
#include "printengine/ThumbLayout.h"

#include <QAbstractScrollArea>
#include <QImage>

class TPageList;

// The strip of page thumbnails along the preview's left edge: one framed
// picture per recorded page with the caption "หน้า n".  A page's picture is
// made, on this thread, by the first full repaint that shows its cell, and
// kept; scrolling repaints the whole view so that newly shown cells get theirs.
class TThumbControl : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TThumbControl(QWidget *owner = nullptr);
    ~TThumbControl() override;

    int ThumbWidth() const { return m_settings.ThumbWidth; }
    void SetThumbWidth(int value);
    int ThumbHeight() const { return m_settings.ThumbHeight; }
    void SetThumbHeight(int value);
    int ThumbDistance() const { return m_settings.ThumbDistance; }
    void SetThumbDistance(int value);
    bool ShowPictureFrame() const { return m_settings.ShowPictureFrame; }
    void SetShowPictureFrame(bool value);
    bool ShowCaptions() const { return m_settings.ShowCaptions; }
    void SetShowCaptions(bool value);

    TImageLoaderManager &Loader() { return m_loader; }
    const TImageLoaderManager &Loader() const { return m_loader; }

    // One item per page of list, in order; no picture is made yet.  The list
    // stays with the caller and must outlive the items.
    void LoadPages(const TPageList &list);

    void Arrange();
    void UpdateScrollBars();
    // Scrolls the active item's cell into view when none of it shows.
    void ScrollIntoView();

    TThumbArrangement Arrangement() const { return m_layout.Arrangement; }
    int Columns() const { return m_layout.Columns; }
    QSize ContentSize() const { return m_layout.ContentSize; }
    QPoint ScrollPosition() const;
    // The caption of the item at position (0-based) as drawn, shortened to its cell.
    QString CaptionOf(int position) const;

signals:
    // A cell was chosen by a click or Enter; item is the active item.
    void OnSelectItem(TThumbControl *sender, TThreadedImage *item);
    void OnClick();
    void OnKeyUp(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void settingsChanged();
    void DoSelectItem();
    void makeFrameBitmap();
    void setScrollPosition(QPoint position);

    TThumbSettings m_settings;
    TImageLoaderManager m_loader;
    TThumbLayout m_layout;
    QSize m_cellSize;
    QImage m_frameBitmap;
    QSize m_scrolledContent;
    QSize m_scrolledClient;
    const TPageList *m_pages = nullptr;
};
