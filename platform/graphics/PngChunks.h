#pragma once

#include "graphics/PngStrips.h"

#include <QByteArray>
#include <vector>

namespace graphics {

// The chunks of a PNG file around the strips its writer deflated.
struct PngChunks
{
    // The PNG file of a width x height image with channels samples a pixel (3 for RGB, 4 for RGBA),
    // 8 bits each: the signature, the header, one IDAT chunk per strip and the end. The strips, joined in
    // order, are the raw deflate stream of the filtered rows; the first gets the zlib stream's header and
    // the last its checksum, joined from the strips' own.
    static QByteArray file(int width, int height, int channels, std::vector<PngStrips::Strip> strips);
};

} // namespace graphics
