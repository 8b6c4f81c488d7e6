#pragma once

#include "printengine/MetaFile.h"

#include <QColor>

namespace thumbtest {

// A page of the printable area of A4 at 600 dpi with a dark box over its
// upper half, so that a picture of it is plainly not blank.
inline void recordPage(TMetaFile &page, int width = 4660, int height = 6716)
{
    page.SetWidth(width);
    page.SetHeight(height);
    TMetaFileCanvas canvas(page, 600, 600);
    canvas.brush() = QBrush(QColor(20, 20, 20));
    canvas.rectangle(0, 0, width, height / 2);
}

inline void fill(TPageList &pages, int count)
{
    for (int i = 0; i < count; ++i)
        recordPage(pages.Add());
}

} // namespace thumbtest
