/*
 * Places a device frame, its screen and the screenshot picture on the canvas. The constructor
 * scales the frame by the bounded scale factor, centres it on the position, and maps the
 * screenshot rect, measured from the picture's top, into canvas coordinates. For an orientable
 * family in any orientation other than portrait, it also stores the angle and a turn about the
 * position. rect() applies that turn, and picturePlacement chooses from the picture's shape
 * whether to turn the picture about the screen centre and whether to exchange the target's width
 * and height.
 */
#include "model/devices/DeviceFrameLayout.h"

#include "model/devices/DeviceFamily.h"
#include "model/imaging/DrawingBounds.h"

#include <numbers>

namespace pelorama::model {
namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// A turn by degrees about centre, built as translate, rotate, translate back.
graphics::AffineTransform rotationAbout(graphics::Point centre, double degrees)
{
    return graphics::AffineTransform::translation(centre.x, centre.y)
        .rotatedBy(radians(degrees))
        .translatedBy(-centre.x, -centre.y);
}

// The rectangle turned a quarter about its centre: same centre, width and height exchanged.
graphics::Rect exchanged(const graphics::Rect& rect)
{
    const double width = rect.width();
    const double height = rect.height();
    // Example {0, 0, 100, 40}: the centre is (50, 20), giving {30, -30, 40, 100} with the same
    // centre.
    return {rect.midX() - height / 2, rect.midY() - width / 2, height, width};
}

} // namespace

DeviceFrameLayout::DeviceFrameLayout(graphics::Size frameSize, double scaleFactor, graphics::Point position,
                                     const DeviceFamily& family, const DeviceVariant& variant,
                                     DeviceOrientation orientation)
    : m_orientation(orientation)
    , m_isOrientable(family.isOrientable())
{
    // A scale factor beyond its bound draws, and is hit and framed, at the bound; the document keeps it.
    const double k = DrawingBounds::scaleFactor(scaleFactor);
    const double width = frameSize.width * k;
    const double height = frameSize.height * k;
    // Example: a frame of 400×800 at k 0.5 and position (100, 100) gives width 200, height 400 and
    // rect {0, -100, 200, 400}.
    m_frameRect = {position.x - 0.5 * width, position.y - 0.5 * height, width, height};

    // The screenshot rect is measured from the picture's top; the canvas's y grows upwards.
    const graphics::Rect& s = variant.screenshotRect();
    m_screenshotSize = s.size;
    // The y offset is the gap below the screen. Example: a frame 800 high with a screen at y 50
    // and 700 high leaves 800 − 50 − 700 = 50, so the screen starts k·50 above the frame's bottom.
    m_screenRect = {m_frameRect.origin.x + k * s.origin.x,
                    m_frameRect.origin.y + k * (frameSize.height - s.origin.y - s.size.height),
                    k * s.size.width, k * s.size.height};

    // Otherwise the angle stays 0 and the transform keeps its default, the identity the header
    // describes.
    if (m_isOrientable && orientation != DeviceOrientation::portrait) {
        m_deviceAngle = angle(orientation);
        m_deviceTransform = rotationAbout(position, m_deviceAngle);
    }
}

double DeviceFrameLayout::angle(DeviceOrientation orientation)
{
    switch (orientation) {
    case DeviceOrientation::portrait:
        return 0;
    case DeviceOrientation::portraitUpsideDown:
        return 180;
    case DeviceOrientation::landscapeLeft:
        return 90;
    case DeviceOrientation::landscapeRight:
        return -90;
    }
    // Reached only by a value outside the four cases, which answers no turn.
    return 0;
}

graphics::Rect DeviceFrameLayout::rect() const
{
    // An upright device skips applying the transform and returns the frame rect as it is.
    return m_deviceTransform.isIdentity() ? m_frameRect : m_frameRect.applying(m_deviceTransform);
}

DeviceFrameLayout::PicturePlacement DeviceFrameLayout::picturePlacement(graphics::Size pictureSize) const
{
    // A non-orientable family always stretches the picture into the upright screen, whatever its
    // shape.
    if (!m_isOrientable)
        return {std::nullopt, m_screenRect};
    const graphics::Point centre{m_screenRect.midX(), m_screenRect.midY()};
    // A square picture or screen counts as not wide.
    const bool pictureIsWide = pictureSize.width > pictureSize.height;
    const bool screenIsWide = m_screenshotSize.width > m_screenshotSize.height;
    if (pictureIsWide == screenIsWide) {
        switch (m_orientation) {
        case DeviceOrientation::portrait:
        case DeviceOrientation::portraitUpsideDown:
            return {std::nullopt, m_screenRect};
        case DeviceOrientation::landscapeLeft:
            return {rotationAbout(centre, 90), m_screenRect};
        case DeviceOrientation::landscapeRight:
            return {rotationAbout(centre, -90), m_screenRect};
        }
    }
    // Shapes differ: the target is the screen with width and height exchanged. Upright devices
    // turn the picture into it by −90 or 90 degrees; landscape devices, which are turned
    // themselves, draw it without a turn.
    switch (m_orientation) {
    case DeviceOrientation::portrait:
        return {rotationAbout(centre, -90), exchanged(m_screenRect)};
    case DeviceOrientation::portraitUpsideDown:
        return {rotationAbout(centre, 90), exchanged(m_screenRect)};
    case DeviceOrientation::landscapeLeft:
    case DeviceOrientation::landscapeRight:
        return {std::nullopt, exchanged(m_screenRect)};
    }
    // Reached only by an orientation value outside the four cases.
    return {std::nullopt, m_screenRect};
}

} // namespace pelorama::model
