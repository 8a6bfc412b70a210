#pragma once

#include <QtGlobal>

namespace graphics {

// The PNG writer's choice of filter for each row.
struct PngRowFilter
{
    // Filters a row with each of the four PNG filters (the unfiltered row is the fifth candidate) and
    // keeps the candidate of least magnitude, as the common encoders do; out receives the filter type
    // byte and the row. previous is the row above, zeros for the first row; bpp is the bytes per pixel.
    static void apply(const quint8* previous, const quint8* current, qsizetype length, int bpp, quint8* out);
};

} // namespace graphics
