#pragma once

#include "graphics/Size.h"

#include <QByteArray>
#include <QImage>
#include <functional>
#include <vector>

namespace pelorama::model {
class DetachedCanvas;
class RenderResources;
} // namespace pelorama::model

// A screenshot's exported picture: its canvas rendered in export mode at scale 1, so one canvas point
// becomes one pixel, and encoded as PNG, drawn from the render resources given. Reads only the detached
// canvas, so any thread may make it.
namespace pelorama::model::ExportPicture {

// The pixels of canvas's export: empty when it makes no bitmap (a zero size, say).
QImage render(const DetachedCanvas& canvas, RenderResources& resources);

// The PNG file of each of canvases in turn, handed to each with the canvas's index; empty for a canvas
// that makes no picture. The drawables the canvases begin with alike (a screenshot's in each of its
// languages) are drawn once, and the strips of the picture they share are compressed once.
void encodeEach(const std::vector<DetachedCanvas>& canvases, RenderResources& resources,
                const std::function<void(std::size_t, const QByteArray&)>& each);

// The most bytes of pixels encodeEach holds at once for count canvases of canvasSize (a screenshot in
// count languages): one picture, two when there are several (the picture being encoded beside what the
// next one starts from, or the one before). The PNG bytes come on top.
qint64 bytesHeld(graphics::Size canvasSize, std::size_t count);

} // namespace pelorama::model::ExportPicture
