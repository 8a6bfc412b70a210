/*
 * Filters and deflates one strip of rows for a single thread. Each row is read into one of two
 * alternating buffers, filtered against the row above into one contiguous buffer, and the whole
 * strip is then deflated at once.
 */
#include "graphics/PngStripWorker.h"

#include "graphics/PngRowFilter.h"
#include "graphics/PngSource.h"

#include <libdeflate.h>

namespace graphics {

PngStripWorker::PngStripWorker(const PngSource& source)
    : m_source(source)
    , m_rows{std::vector<quint8>(std::size_t(source.rowBytes())),
             std::vector<quint8>(std::size_t(source.rowBytes()))}
    , m_zeros(std::size_t(source.rowBytes()))
{}

PngStrips::Strip PngStripWorker::compress(int top, int bottom, bool last)
{
    const qsizetype rowBytes = m_source.rowBytes();
    const qsizetype length = qsizetype(bottom - top) * (rowBytes + 1);
    m_filtered.resize(std::size_t(length));
    // Rows alternate between the two buffers, so reading a row never overwrites the one above it.
    const quint8* previous =
        top > 0 ? m_source.readRow(top - 1, m_rows[std::size_t(top - 1) % 2].data()) : m_zeros.data();
    for (int y = top; y < bottom; ++y) {
        const quint8* current = m_source.readRow(y, m_rows[std::size_t(y) % 2].data());
        // Each filtered row takes rowBytes + 1 bytes, with the filter type first. For example, 100
        // RGB pixels give 301 bytes.
        PngRowFilter::apply(previous, current, rowBytes, m_source.channels,
                            m_filtered.data() + qsizetype(y - top) * (rowBytes + 1));
        previous = current;
    }
    PngStrips::Strip strip;
    strip.data = m_deflater.deflate({m_filtered.data(), std::size_t(length)}, last);
    // Adler-32 starts at 1. This checksum of the uncompressed bytes is the one PngChunks::file
    // combines into the stream's trailer.
    strip.adler = libdeflate_adler32(1, m_filtered.data(), std::size_t(length));
    strip.length = length;
    return strip;
}

} // namespace graphics
