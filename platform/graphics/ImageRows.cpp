/*
 * Compares rows of two images, or checks rows of one image for all-zero bytes, byte by byte from
 * row top up to but not including bottom, reading only the bytes the pixels fill and not the
 * padding after them.
 */
#include "graphics/ImageRows.h"

#include "graphics/VectorClones.h"

#include <algorithm>
#include <cstring>

namespace graphics {

bool sameRows(const QImage& a, const QImage& b, int top, int bottom)
{
    // A 100-pixel-wide 32-bit image gives 100 * 4 = 400 bytes per row; any longer scan line's
    // padding is left out of the comparison.
    const auto rowBytes = std::size_t(a.width()) * std::size_t(a.depth() / 8);
    for (int y = top; y < bottom; ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

GRAPHICS_VECTOR_CLONES bool clearRows(const QImage& image, int top, int bottom)
{
    const auto rowBytes = std::size_t(image.width()) * std::size_t(image.depth() / 8);
    // Checked in blocks a vector loop takes whole, stopping at the first block with a nonzero byte.
    constexpr std::size_t block = 4096;
    for (int y = top; y < bottom; ++y) {
        const uchar* row = image.constScanLine(y);
        for (std::size_t start = 0; start < rowBytes; start += block) {
            uchar any = 0;
            for (std::size_t i = start; i < std::min(rowBytes, start + block); ++i) {
                any |= row[i];
            }
            if (any != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace graphics
