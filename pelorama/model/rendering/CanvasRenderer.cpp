/*
 * Renders a DetachedCanvas: the canvas is aspect-fitted into the box, a bitmap of the fitted size
 * times scale is made, and each drawable is drawn under one uniform scale; in export mode, four
 * exact fitted sizes are then stretched to fixed targets. renderEach finds the drawables that
 * every canvas begins with alike, draws them once, and continues each canvas from a copy of those
 * pixels. pictureBytes applies the same size rules to count bytes without drawing. pixelLength
 * gates every bitmap size.
 */
#include "model/rendering/CanvasRenderer.h"

#include "graphics/BitmapImageRep.h"
#include "graphics/GraphicsContext.h"
#include "model/rendering/AspectFit.h"
#include "model/rendering/CanvasRenderingContext.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"
#include "model/rendering/SnapshotDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pelorama::model {

namespace {

// Pairs a fitted size in points with the target size an export of it is stretched to.
struct OutputSize
{
    graphics::Size fitted;
    graphics::Size target;
};

// Exports of these fitted sizes come out at the canvas size of a built-in template.
constexpr std::array<OutputSize, 4> outputSizes{{
    {{2880, 1880}, {2880, 1800}},
    {{1536, 2048}, {2048, 2732}},
    {{2048, 1536}, {2732, 2048}},
    {{750, 1334}, {1242, 2208}},
}};

// Whole pixels for a length in points times scale, truncated; none when that is no usable bitmap side.
std::optional<int> pixelLength(double points, double scale)
{
    // Truncates, so 375.5 points at scale 2 give 751 pixels, while 0.4 points at scale 1 give 0,
    // which is refused.
    const double pixels = std::trunc(points * scale);
    if (!std::isfinite(pixels) || pixels < 1 || pixels > 32767)
        return std::nullopt;
    return static_cast<int>(pixels);
}

// A transparent image of size points and the given pixels; no representation when there is no bitmap.
std::optional<QImage> makeBitmap(graphics::Size size, double scale)
{
    const std::optional<int> width = pixelLength(size.width, scale);
    const std::optional<int> height = pixelLength(size.height, scale);
    if (!width || !height)
        return std::nullopt;
    // makeBitmap may still give a null image, for example when allocation fails, so this is
    // checked as well.
    QImage bitmap = graphics::GraphicsContext::makeBitmap(*width, *height);
    if (bitmap.isNull())
        return std::nullopt;
    return bitmap;
}

// The target bitmap is made at scale 1, so its points equal its pixels; when that bitmap cannot be
// made, the result is an image of target size with no representation.
graphics::Image stretched(const graphics::Image& image, graphics::Size target)
{
    std::optional<QImage> bitmap = makeBitmap(target, 1);
    if (!bitmap)
        return graphics::Image(target);
    {
        graphics::GraphicsContext context(*bitmap);
        // The whole image is drawn into the whole target rectangle, so its aspect ratio is not
        // kept.
        context.drawImage(image, graphics::Rect({0, 0}, target), graphics::Rect({0, 0}, image.size()));
    }
    graphics::Image result(target);
    result.addRepresentation(graphics::BitmapImageRep(*bitmap));
    return result;
}

// The size an image of fitted size is stretched to, none when it stays as it is.
std::optional<graphics::Size> stretchedSize(graphics::Size fitted, CanvasRenderingMode mode)
{
    if (mode != CanvasRenderingMode::exportImage)
        return std::nullopt;
    for (const OutputSize& output : outputSizes) {
        // Sizes must match exactly; a fitted size one point off is not stretched.
        if (fitted == output.fitted)
            return output.target;
    }
    return std::nullopt;
}

graphics::Image finished(const QImage& bitmap, graphics::Size fitted, CanvasRenderingMode mode)
{
    // The image gets the fitted size in points, whatever the bitmap's pixel count: a bitmap made
    // at scale 2 holds twice as many pixels per side.
    graphics::Image image(fitted);
    image.addRepresentation(graphics::BitmapImageRep(bitmap));
    if (const std::optional<graphics::Size> target = stretchedSize(fitted, mode))
        return stretched(image, *target);
    return image;
}

// The bytes of a bitmap of size points at scale, none when there is no such bitmap.
qint64 bitmapBytes(graphics::Size size, double scale)
{
    const std::optional<int> width = pixelLength(size.width, scale);
    const std::optional<int> height = pixelLength(size.height, scale);
    // Four bytes per pixel: 100 x 50 points at scale 2 give 200 * 100 * 4 = 80000 bytes.
    return width && height ? qint64(*width) * *height * 4 : 0;
}

graphics::Size fittedSize(graphics::Size canvasSize, graphics::Size boxSize)
{
    return aspectFit(canvasSize, graphics::Rect({0, 0}, boxSize)).size;
}

graphics::Size fittedSize(const DetachedCanvas& canvas, graphics::Size boxSize)
{
    return fittedSize(canvas.size(), boxSize);
}

// How many drawables every canvas begins with alike; none unless the canvases are of one size.
std::size_t sharedDrawables(const std::vector<DetachedCanvas>& canvases)
{
    if (canvases.empty())
        return 0;
    const DetachedCanvas& first = canvases.front();
    // shared starts at all of the first canvas's drawables and only shrinks to the common prefix.
    std::size_t shared = first.drawables().size();
    for (const DetachedCanvas& canvas : canvases) {
        if (canvas.size() != first.size())
            return 0;
        // mismatch compares the first canvas's prefix with this canvas's drawables and stops at
        // the shorter range. If the first has 5 drawables and the second differs at index 3,
        // shared becomes 3; a third canvas that matches on those 3 leaves it at 3.
        const auto differs =
            std::mismatch(first.drawables().begin(), first.drawables().begin() + std::ptrdiff_t(shared),
                          canvas.drawables().begin(), canvas.drawables().end())
                .first;
        shared = std::size_t(differs - first.drawables().begin());
    }
    return shared;
}

} // namespace

CanvasRenderer::CanvasRenderer(RenderResources& resources)
    : m_resources(resources)
{}

void CanvasRenderer::draw(const DetachedCanvas& canvas, std::size_t first, std::size_t last,
                          CanvasRenderingMode mode, QImage& bitmap, double k)
{
    graphics::GraphicsContext context(bitmap);
    // Only canvas-view rendering hands the context the resources' screen images.
    if (mode == CanvasRenderingMode::canvasView)
        context.setDrawingForScreen(m_resources.canvasViewImages());
    const graphics::AffineTransform transform = graphics::AffineTransform::scale(k, k);
    // save and restore bracket the scale, so the context ends as it began.
    context.save();
    context.concatenate(transform);
    const CanvasRenderingContext renderingContext{context, m_resources, transform, k, mode, canvas.size()};
    for (std::size_t index = first; index < last; ++index) {
        std::visit(
            [&](const auto& snapshot) {
                // Captions go through m_captions, which keeps its layout for the next render;
                // every other kind is drawn by model::draw.
                if constexpr (std::is_same_v<std::decay_t<decltype(snapshot)>, CaptionSnapshot>)
                    m_captions.draw(snapshot, renderingContext);
                else
                    model::draw(snapshot, renderingContext);
            },
            canvas.drawables()[index]);
    }
    context.restore();
}

graphics::Image CanvasRenderer::render(const DetachedCanvas& canvas, CanvasRenderingMode mode,
                                       graphics::Size boxSize, double scale)
{
    const graphics::Size fitted = fittedSize(canvas, boxSize);
    std::optional<QImage> bitmap = makeBitmap(fitted, scale);
    if (!bitmap)
        return graphics::Image(fitted);
    // For a canvas 1000 wide fitted to 500 at scale 2, k = 500 / 1000 * 2 = 1.
    draw(canvas, 0, canvas.drawables().size(), mode, *bitmap, fitted.width / canvas.size().width * scale);
    return finished(*bitmap, fitted, mode);
}

void CanvasRenderer::renderEach(const std::vector<DetachedCanvas>& canvases, CanvasRenderingMode mode,
                                graphics::Size boxSize, double scale,
                                const std::function<void(std::size_t, graphics::Image, const QImage&)>& each)
{
    // A single canvas is rendered as usual, with no shared pixels handed over.
    const std::size_t shared = canvases.size() > 1 ? sharedDrawables(canvases) : 0;
    if (shared == 0) {
        for (std::size_t index = 0; index < canvases.size(); ++index)
            each(index, render(canvases[index], mode, boxSize, scale), QImage());
        return;
    }
    const DetachedCanvas& first = canvases.front();
    const graphics::Size fitted = fittedSize(first, boxSize);
    std::optional<QImage> start = makeBitmap(fitted, scale);
    // Without a bitmap, each canvas is still reported, as an empty image of the fitted size.
    if (!start) {
        for (std::size_t index = 0; index < canvases.size(); ++index)
            each(index, graphics::Image(fitted), QImage());
        return;
    }
    // One k serves all canvases, because sharedDrawables gives 0 unless they all have one size.
    const double k = fitted.width / first.size().width * scale;
    draw(first, 0, shared, mode, *start, k);
    // Handed over, the shared pixels stay as they are to the end; otherwise the last canvas draws on them.
    const bool handsShared = !stretchedSize(fitted, mode);
    for (std::size_t index = 0; index < canvases.size(); ++index) {
        // Every canvas but the last draws on a copy. The last one takes start itself unless the
        // shared pixels must still be handed over intact.
        QImage bitmap = index + 1 < canvases.size() || handsShared ? start->copy() : std::move(*start);
        draw(canvases[index], shared, canvases[index].drawables().size(), mode, bitmap, k);
        // When the image is stretched, handsShared is false, so a null QImage is passed and the
        // moved-from start is never read.
        each(index, finished(bitmap, fitted, mode), handsShared ? *start : QImage());
    }
}

qint64 CanvasRenderer::pictureBytes(graphics::Size canvasSize, CanvasRenderingMode mode,
                                    graphics::Size boxSize, double scale)
{
    const graphics::Size fitted = fittedSize(canvasSize, boxSize);
    const qint64 bitmap = bitmapBytes(fitted, scale);
    // No stretched picture is counted when the fitted bitmap cannot exist. In export mode, a 750 x
    // 1334 fit at scale 1 counts 4002000 bytes plus 10969344 bytes for the 1242 x 2208 target.
    const std::optional<graphics::Size> target = bitmap > 0 ? stretchedSize(fitted, mode) : std::nullopt;
    return bitmap + (target ? bitmapBytes(*target, 1) : 0);
}

} // namespace pelorama::model
