#include "graphics/PngSource.h"

#include "foundation/ParallelFor.h"
#include "graphics/VectorClones.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphics {
namespace {

using Layout = PngSource::Layout;

// table[a * 256 + c]: the straight value of the premultiplied value c at alpha a, to the nearest level, so
// premultiplying it again gives c back.
const std::array<quint8, 256 * 256>& unpremultiplyTable()
{
    static const auto table = [] {
        std::array<quint8, 256 * 256> values{};
        for (int a = 1; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                values[std::size_t(a * 256 + c)] = quint8(std::min(255, (c * 255 + a / 2) / a));
            }
        }
        return values;
    }();
    return table;
}

Layout layoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBA8888_Premultiplied:
        return Layout::rgbaPremultiplied;
    case QImage::Format_ARGB32_Premultiplied:
        return Layout::argbPremultiplied;
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        return Layout::argbStraight;
    default:
        return Layout::rgbaStraight;
    }
}

// The image in one of the four layouts, converting any other format.
QImage readableImage(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBX8888:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        return image;
    default:
        return image.convertToFormat(QImage::Format_RGBA8888);
    }
}

bool isOpaque(const QImage& image, int threads)
{
    if (!image.hasAlphaChannel()) {
        return true;
    }
    // The alpha byte: last of R, G, B, A, and the high byte of a native ARGB word.
    const bool wordLayout =
        image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    const int offset = wordLayout && Q_BYTE_ORDER == Q_BIG_ENDIAN ? 0 : 3;
    std::atomic<bool> opaque = true;
    constexpr int bandRows = 64;
    const int width = image.width();
    foundation::parallelFor((image.height() + bandRows - 1) / bandRows,
                            [&](int band) {
                                const int end = std::min(image.height(), (band + 1) * bandRows);
                                for (int y = band * bandRows;
                                     y < end && opaque.load(std::memory_order_relaxed); ++y) {
                                    const uchar* alpha = image.constScanLine(y) + offset;
                                    quint8 all = 255;
                                    for (int x = 0; x < width; ++x) {
                                        all &= alpha[4 * x];
                                    }
                                    if (all != 255) {
                                        opaque = false;
                                    }
                                }
                            },
                            threads);
    return opaque;
}

// Writes the R, G and B bytes of each pixel of an opaque row of R, G, B, A bytes: no colour needs
// un-premultiplying. A loop of its own so that it vectorises.
GRAPHICS_VECTOR_CLONES void readOpaqueRgbaRow(const uchar* __restrict line, int width, quint8* __restrict out)
{
    for (int x = 0; x < width; ++x) {
        out[3 * x] = line[4 * x];
        out[3 * x + 1] = line[4 * x + 1];
        out[3 * x + 2] = line[4 * x + 2];
    }
}

// Un-premultiplies pixels [from, to) of a row of R, G, B, A bytes into R, G, B, A samples.
inline void unpremultiplyRgba(const uchar* line, int from, int to, const quint8* unpremultiplied, quint8* out)
{
    for (int x = from; x < to; ++x) {
        const uchar* pixel = line + 4 * x;
        quint8* sample = out + qsizetype(x) * 4;
        const int a = pixel[3];
        const quint8* scale = unpremultiplied + a * 256;
        sample[0] = a == 255 ? pixel[0] : scale[pixel[0]];
        sample[1] = a == 255 ? pixel[1] : scale[pixel[1]];
        sample[2] = a == 255 ? pixel[2] : scale[pixel[2]];
        sample[3] = quint8(a);
    }
}

#if defined(__SSE2__)
// Whether four pixels of R, G, B, A bytes are their own straight samples: all opaque, or all of colour
// zero (clear, or a shade of black), which stays zero whatever its alpha.
inline bool ownSamples(__m128i pixels)
{
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000U));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alphaBytes), alphaBytes)) == 0xffff ||
           _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_andnot_si128(alphaBytes, pixels), _mm_setzero_si128())) ==
               0xffff;
}
#endif

// The same for a whole row, as readRow() returns it. Most pixels of a screenshot with transparency are
// their own samples (see ownSamples): a row of only those is used as it is, and a row with others is
// copied up to the first of them and looked up from there on, four pixels at a time.
const quint8* readPremultipliedRgbaRow(const uchar* line, int width, quint8* out)
{
    int x = 0;
#if defined(__SSE2__)
    const auto pixelsAt = [&](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 4 * at));
    };
    while (x + 4 <= width && ownSamples(pixelsAt(x))) {
        x += 4;
    }
#endif
    if (x == width) {
        return line;
    }
    std::memcpy(out, line, 4 * std::size_t(x));
    const quint8* unpremultiplied = unpremultiplyTable().data();
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
        if (const __m128i pixels = pixelsAt(x); ownSamples(pixels)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * qsizetype(x)), pixels);
        } else {
            unpremultiplyRgba(line, x, x + 4, unpremultiplied, out);
        }
    }
#endif
    unpremultiplyRgba(line, x, width, unpremultiplied, out);
    return out;
}

} // namespace

PngSource PngSource::of(const QImage& image, int threads)
{
    PngSource source{readableImage(image), Layout::rgbaStraight, 4};
    if (source.image.isNull()) {
        return source;
    }
    source.layout = layoutOf(source.image.format());
    source.channels = isOpaque(source.image, threads) ? 3 : 4;
    return source;
}

const quint8* PngSource::readRow(int y, quint8* out) const
{
    const int width = image.width();
    const uchar* line = image.constScanLine(y);
    if (channels == 3 && layout != Layout::argbPremultiplied && layout != Layout::argbStraight) {
        readOpaqueRgbaRow(line, width, out);
        return out;
    }
    if (channels == 4 && layout == Layout::rgbaPremultiplied) {
        return readPremultipliedRgbaRow(line, width, out);
    }
    if (channels == 4 && layout == Layout::rgbaStraight) {
        return line;
    }
    const quint8* unpremultiplied = unpremultiplyTable().data();
    switch (layout) {
    case Layout::rgbaPremultiplied:
    case Layout::rgbaStraight: {
        const bool premultiplied = layout == Layout::rgbaPremultiplied;
        for (int x = 0; x < width; ++x) {
            const uchar* pixel = line + 4 * x;
            quint8* sample = out + qsizetype(x) * channels;
            const int a = pixel[3];
            if (premultiplied && a != 255) {
                const quint8* scale = unpremultiplied + a * 256;
                sample[0] = scale[pixel[0]];
                sample[1] = scale[pixel[1]];
                sample[2] = scale[pixel[2]];
            } else {
                sample[0] = pixel[0];
                sample[1] = pixel[1];
                sample[2] = pixel[2];
            }
            if (channels == 4) {
                sample[3] = quint8(a);
            }
        }
        break;
    }
    case Layout::argbPremultiplied:
    case Layout::argbStraight: {
        const bool premultiplied = layout == Layout::argbPremultiplied;
        const QRgb* pixels = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            quint8* sample = out + qsizetype(x) * channels;
            const int a = qAlpha(pixel);
            if (premultiplied && a != 255) {
                const quint8* scale = unpremultiplied + a * 256;
                sample[0] = scale[qRed(pixel)];
                sample[1] = scale[qGreen(pixel)];
                sample[2] = scale[qBlue(pixel)];
            } else {
                sample[0] = quint8(qRed(pixel));
                sample[1] = quint8(qGreen(pixel));
                sample[2] = quint8(qBlue(pixel));
            }
            if (channels == 4) {
                sample[3] = quint8(a);
            }
        }
        break;
    }
    }
    return out;
}

} // namespace graphics
