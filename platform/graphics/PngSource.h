#pragma once

#include <QImage>
#include <QtGlobal>

namespace graphics {

// An image as the PNG writer reads it: in one of four layouts, each row read as PNG samples, R, G, B and,
// with four channels, straight alpha. An opaque image is read with three.
struct PngSource
{
    // How the image keeps a pixel: four bytes R, G, B, A, or one native 0xAARRGGBB word.
    enum class Layout
    {
        rgbaPremultiplied,
        rgbaStraight,
        argbPremultiplied,
        argbStraight,
    };

    QImage image;
    Layout layout;
    int channels;

    // image in one of the four layouts, converting any other format, with the channels its pixels need;
    // threads look for a pixel that is not opaque. The image is null when the conversion runs out of
    // memory.
    static PngSource of(const QImage& image, int threads);

    qsizetype rowBytes() const { return qsizetype(image.width()) * channels; }

    // Row y as PNG samples. They are written to out, which has room for a row of samples, unless the
    // image's row holds them already.
    const quint8* readRow(int y, quint8* out) const;
};

} // namespace graphics
