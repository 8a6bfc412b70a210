#pragma once

namespace pelorama::model {

// Everything a Canvas shows: the screenshot (its background), images, device images, text rects and
// gradients. Drawables are data: they do not draw themselves. A render takes a snapshot of each
// (DetachedCanvas, through snapshotOf) and draws the snapshots (CanvasRenderer), so a picture always shows
// the values of the moment it was taken, however they changed before: by the canvas, the inspector, undo,
// redo or a paste, shown anywhere or not.
class Drawable
{
public:
    virtual ~Drawable() = default;

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;
};

} // namespace pelorama::model
