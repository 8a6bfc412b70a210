#include "model/rendering/ExportPicture.h"

#include "graphics/PngWriter.h"
#include "model/rendering/CanvasRenderer.h"
#include "model/rendering/DetachedCanvas.h"

#include <algorithm>

namespace pelorama::model::ExportPicture {

namespace {

QImage pixels(const graphics::Image& image)
{
    return image.representations().empty() ? QImage() : image.representations().front().bitmap();
}

// The pixels of each canvas, handed over in turn with those it went on from (see
// CanvasRenderer::renderEach); canvases of one size share a renderer, which draws what they begin with
// alike once.
void renderEach(const std::vector<DetachedCanvas>& canvases, RenderResources& resources,
                const std::function<void(std::size_t, const QImage&, const QImage&)>& each)
{
    const bool oneSize = std::all_of(canvases.begin(), canvases.end(), [&](const DetachedCanvas& canvas) {
        return canvas.size() == canvases.front().size();
    });
    if (!oneSize) {
        for (std::size_t index = 0; index < canvases.size(); ++index)
            each(index, render(canvases[index], resources), QImage());
        return;
    }
    if (canvases.empty())
        return;
    CanvasRenderer renderer(resources);
    renderer.renderEach(canvases, CanvasRenderingMode::exportImage, canvases.front().size(), 1,
                        [&](std::size_t index, const graphics::Image& image, const QImage& shared) {
                            each(index, pixels(image), shared);
                        });
}

} // namespace

QImage render(const DetachedCanvas& canvas, RenderResources& resources)
{
    return pixels(canvas.render(resources, CanvasRenderingMode::exportImage, canvas.size(), 1));
}

void encodeEach(const std::vector<DetachedCanvas>& canvases, RenderResources& resources,
                const std::function<void(std::size_t, const QByteArray&)>& each)
{
    // Kept over the pixels the canvases share when they come, which the renderer holds anyway; else each
    // picture is kept for the next, of one size or not.
    graphics::PngStrips kept;
    renderEach(canvases, resources, [&](std::size_t index, const QImage& picture, const QImage& shared) {
        if (!shared.isNull() && !kept.keepsSource)
            kept = graphics::PngStrips::over(shared);
        each(index, picture.isNull() ? QByteArray() : graphics::PngWriter::encode(picture, kept));
    });
}

qint64 bytesHeld(graphics::Size canvasSize, std::size_t count)
{
    const qint64 picture =
        CanvasRenderer::pictureBytes(canvasSize, CanvasRenderingMode::exportImage, canvasSize, 1);
    return count > 1 ? 2 * picture : qint64(count) * picture;
}

} // namespace pelorama::model::ExportPicture
