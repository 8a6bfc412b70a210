#pragma once

#include "graphics/PngStrips.h"
#include "graphics/StripDeflater.h"

#include <QtGlobal>
#include <array>
#include <vector>

namespace graphics {

struct PngSource;

// What one thread of the PNG writer keeps from strip to strip while it filters and deflates them.
class PngStripWorker
{
public:
    explicit PngStripWorker(const PngSource& source);

    // Filters and deflates rows [top, bottom).
    PngStrips::Strip compress(int top, int bottom, bool last);

private:
    const PngSource& m_source;
    std::array<std::vector<quint8>, 2> m_rows;
    // The row above the first.
    std::vector<quint8> m_zeros;
    std::vector<quint8> m_filtered;
    StripDeflater m_deflater;
};

} // namespace graphics
