/*
 * Clipboard data that offers only the image/png format, and builds the PNG bytes of a canvas
 * snapshot each time a consumer retrieves them.
 */
#include "canvas/CanvasPasteboardDataProvider.h"

#include "foundation/Diagnostics.h"
#include "graphics/PngWriter.h"
#include "model/rendering/CanvasRenderingMode.h"

namespace pelorama::canvas {

namespace {

const QString pngType = QStringLiteral("image/png");

} // namespace

CanvasPasteboardDataProvider::CanvasPasteboardDataProvider(const model::Canvas& canvas,
                                                           model::RenderResources& resources,
                                                           const QString& language)
    : m_canvas(canvas, language)
    , m_resources(resources)
{}

QStringList CanvasPasteboardDataProvider::formats() const
{
    return {pngType};
}

bool CanvasPasteboardDataProvider::hasFormat(const QString& mimeType) const
{
    return mimeType == pngType;
}

QVariant CanvasPasteboardDataProvider::retrieveData(const QString& mimeType, QMetaType) const
{
    // Any other type gets a null QVariant.
    if (mimeType != pngType)
        return {};
    // Nothing is cached, so every retrieval pays for a full render and encoding.
    const graphics::Image image =
        m_canvas.render(m_resources, model::CanvasRenderingMode::exportImage, m_canvas.size(), 1.0);
    QByteArray png;
    // Only the first representation's bitmap is encoded; with no representation, png stays empty
    // and the warning below follows.
    if (!image.representations().empty())
        png = graphics::PngWriter::encode(image.representations().front().bitmap());
    // Empty bytes, from no bitmap or an encoding that yields none, give a null QVariant, so the
    // consumer receives no data.
    if (png.isEmpty()) {
        foundation::warning(QStringLiteral("PNG representation not available"));
        return {};
    }
    return png;
}

} // namespace pelorama::canvas
