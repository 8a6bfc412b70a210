#include "graphics/PngWriter.h"

#include "foundation/ParallelFor.h"
#include "graphics/ImageRows.h"
#include "graphics/PngChunks.h"
#include "graphics/PngSource.h"
#include "graphics/PngStripWorker.h"

#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

namespace graphics {
namespace {

// Each strip holds about this many bytes of filtered rows: enough strips to keep every core busy until
// the end. A strip is deflated with no reference to the one before, which at this size costs about a
// quarter of a percent.
constexpr qsizetype stripBytes = 256 * 1024;
// Rows are cut into strips of whole rows; a single row longer than this is not worth supporting.
constexpr qsizetype maximumRowBytes = qsizetype(1) << 30;

// A strip of the zlib stream, ready to go out as one IDAT chunk but for the stream's header, which the
// first strip gets, and checksum, which the last strip gets once all are known.
using CompressedStrip = PngStrips::Strip;

QByteArray encodeSource(const PngSource& source, int threads, PngStrips* kept)
{
    const QImage& image = source.image;
    // Each filtered row starts with its filter type.
    const qsizetype filteredRowBytes = source.rowBytes() + 1;
    const int height = image.height();
    const int rowsPerStrip = int(std::clamp<qsizetype>(stripBytes / filteredRowBytes, 1, height));
    const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;

    // Threads take strips in turn; each filters a strip's rows and deflates them while they are still in
    // its core's cache.
    // A strip's filtered bytes follow from its rows and the row above them, so a strip kept from an
    // image whose rows there are the same is what deflating them would give.
    const bool alike = kept && kept->source.size() == image.size() && kept->source.format() == image.format();
    if (alike && kept->keepsSource && kept->strips.empty()) {
        kept->channels = source.channels;
        kept->strips.resize(std::size_t(strips));
    }
    const bool reusable =
        alike && kept->channels == source.channels && kept->strips.size() == std::size_t(strips);
    // Over a base: the strips whose rows are the base's, to be learnt.
    std::vector<char> asSource(reusable && kept->keepsSource ? std::size_t(strips) : 0, 0);
    std::vector<CompressedStrip> compressed(static_cast<std::size_t>(strips));
    // The samples of clear rows are zeros too, which every filter leaves as they are, and on such a tie
    // the heuristic keeps a row unfiltered: a strip of them filters to zeros whatever row lies above it.
    // Every strip of clear rows but the last is the same strip of zeros: the first thread to meet one
    // deflates it, and the others, left empty, are filled in from it once all threads are done.
    std::atomic<bool> clearStripClaimed = false;
    std::optional<int> firstClearStrip;
    std::atomic<int> next = 0;
    foundation::parallelFor(
        std::min(threads, strips),
        [&](int) {
            std::optional<PngStripWorker> worker;
            for (int strip = next++; strip < strips; strip = next++) {
                const int top = strip * rowsPerStrip;
                const int bottom = std::min(height, top + rowsPerStrip);
                const bool last = strip + 1 == strips;
                if (reusable && sameRows(kept->source, image, std::max(top - 1, 0), bottom)) {
                    const CompressedStrip& known = kept->strips[std::size_t(strip)];
                    if (known.length != 0) {
                        compressed[std::size_t(strip)] = known;
                        continue;
                    }
                    asSource[std::size_t(strip)] = 1;
                }
                const bool clear = !last && clearRows(image, top, bottom);
                if (clear && clearStripClaimed.exchange(true)) {
                    continue;
                }
                if (!worker) {
                    worker.emplace(source);
                }
                compressed[std::size_t(strip)] = worker->compress(top, bottom, last);
                if (clear) {
                    firstClearStrip = strip;
                }
            }
        },
        threads);
    if (firstClearStrip) {
        const CompressedStrip clearStrip = compressed[std::size_t(*firstClearStrip)];
        for (CompressedStrip& strip : compressed) {
            if (strip.length == 0) {
                strip = clearStrip;
            }
        }
    }
    if (kept && kept->keepsSource) {
        for (std::size_t strip = 0; strip < asSource.size(); ++strip) {
            if (asSource[strip]) {
                kept->strips[strip] = compressed[strip];
            }
        }
    } else if (kept) {
        *kept = PngStrips{image, source.channels, compressed, false};
    }
    return PngChunks::file(image.width(), height, source.channels, std::move(compressed));
}

QByteArray encodeImage(const QImage& image, PngStrips* kept)
{
    if (image.isNull()) {
        return {};
    }
    try {
        const int threads = foundation::availableThreads();
        const PngSource source = PngSource::of(image, threads);
        if (source.image.isNull()) {
            return {};
        }
        if (source.rowBytes() + 1 > maximumRowBytes) {
            return {};
        }
        return encodeSource(source, threads, kept);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

QByteArray PngWriter::encode(const QImage& image)
{
    return encodeImage(image, nullptr);
}

QByteArray PngWriter::encode(const QImage& image, PngStrips& kept)
{
    return encodeImage(image, &kept);
}

foundation::Expected<void, PngWriteError> PngWriter::write(const QImage& image, const QString& path)
{
    using foundation::Unexpected;
    if (image.isNull()) {
        return Unexpected(PngWriteError{QStringLiteral("There is no image to write to \"%1\".").arg(path)});
    }
    const QByteArray png = encode(image);
    if (png.isEmpty()) {
        return Unexpected(
            PngWriteError{QStringLiteral("There is not enough memory to write \"%1\" as PNG.").arg(path)});
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        return Unexpected(
            PngWriteError{QStringLiteral("Could not write \"%1\": %2").arg(path, file.errorString())});
    }
    return {};
}

} // namespace graphics
