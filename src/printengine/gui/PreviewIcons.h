#pragma once

#include <QIcon>

// The pictures of the preview's tool-bar buttons.
enum class PreviewGlyph { First, Previous, Next, Last, FullPage, PageWidth, Grid, Print, Close };

// The desktop theme's icon for glyph, or a simple drawing of our own where
// the theme has none.
QIcon PreviewIcon(PreviewGlyph glyph);
