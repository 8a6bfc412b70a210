#pragma once

#include <QImage>

namespace graphics {

// Whether rows [top, bottom) of two images of one size and format hold the same pixels.
bool sameRows(const QImage& a, const QImage& b, int top, int bottom);

// Whether rows [top, bottom) hold only zero bytes: clear pixels, whatever the layout.
bool clearRows(const QImage& image, int top, int bottom);

} // namespace graphics
