#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <algorithm>
#include <random>

// Images for the tests that pin bytes or hashes, made pixel by pixel with integer arithmetic, and the
// exact conversions between straight and premultiplied alpha that such tests compare with.
//
// Why by hand: Qt's pixel arithmetic is not the same on every x86-64 processor. convertToFormat(),
// scaled(), smooth transforms and QPainter's compositing take vector paths chosen by the processor, and
// some round differently from the others: un-premultiplying every level at every alpha with
// convertToFormat() gives other values for hundreds of them on one Xeon than on an emulated Haswell. An
// input made with them holds other bytes on another machine, and so does everything made from it: a hash
// pinned on one machine then fails on the next. These images hold the same bytes everywhere.
namespace testsupport {

// A straight colour and its alpha, each 0 to 255.
struct Rgba
{
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;

    bool operator==(const Rgba&) const = default;
};

// c * a / 255 and c * 255 / a, each to the nearest level (a half rounds up).
constexpr int premultipliedLevel(int c, int a)
{
    return (c * a + 127) / 255;
}

constexpr int straightLevel(int c, int a)
{
    return a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a);
}

inline bool isPremultiplied(QImage::Format format)
{
    return format == QImage::Format_RGBA8888_Premultiplied || format == QImage::Format_ARGB32_Premultiplied;
}

// Whether the format keeps a pixel as one native 0xAARRGGBB word rather than as R, G, B, A bytes.
inline bool isWordFormat(QImage::Format format)
{
    return format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied ||
           format == QImage::Format_RGB32;
}

// The pixel at x, y of an image in one of the 32-bit RGBA and ARGB formats, un-premultiplied to the
// nearest level where the format is premultiplied.
inline Rgba straightPixel(const QImage& image, int x, int y)
{
    Rgba pixel;
    if (isWordFormat(image.format())) {
        const QRgb word = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
        pixel = {qRed(word), qGreen(word), qBlue(word), image.hasAlphaChannel() ? qAlpha(word) : 255};
    } else {
        const uchar* bytes = image.constScanLine(y) + 4 * x;
        pixel = {bytes[0], bytes[1], bytes[2], image.hasAlphaChannel() ? bytes[3] : 255};
    }
    if (isPremultiplied(image.format()))
        pixel = {straightLevel(pixel.r, pixel.a), straightLevel(pixel.g, pixel.a),
                 straightLevel(pixel.b, pixel.a), pixel.a};
    return pixel;
}

// Stores the straight colour pixel at x, y, premultiplied to the nearest level where the format is.
inline void setStraightPixel(QImage& image, int x, int y, Rgba pixel)
{
    if (isPremultiplied(image.format()))
        pixel = {premultipliedLevel(pixel.r, pixel.a), premultipliedLevel(pixel.g, pixel.a),
                 premultipliedLevel(pixel.b, pixel.a), pixel.a};
    if (isWordFormat(image.format())) {
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(pixel.r, pixel.g, pixel.b, pixel.a);
    } else {
        uchar* bytes = image.scanLine(y) + 4 * x;
        bytes[0] = uchar(pixel.r);
        bytes[1] = uchar(pixel.g);
        bytes[2] = uchar(pixel.b);
        bytes[3] = uchar(pixel.a);
    }
}

// The image in straight RGBA8888, un-premultiplied to the nearest level: what a PNG writer that rounds
// exactly stores, and what a decoder gives back.
inline QImage straightImage(const QImage& image)
{
    QImage straight(image.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            setStraightPixel(straight, x, y, straightPixel(image, x, y));
    return straight;
}

// source drawn over target, to the nearest level.
constexpr Rgba over(Rgba source, Rgba target)
{
    const int below = target.a * (255 - source.a);
    const int alpha = source.a * 255 + below; // 255 times the result's alpha
    if (alpha == 0)
        return {};
    const auto channel = [&](int s, int t) {
        return (2 * (s * source.a * 255 + t * below) + alpha) / (2 * alpha);
    };
    return {channel(source.r, target.r), channel(source.g, target.g), channel(source.b, target.b),
            (alpha + 127) / 255};
}

// Pixels of every kind at random: opaque (a third of them), clear and partly transparent.
inline QImage noiseImage(QSize size, QImage::Format format, unsigned seed, bool opaque = false)
{
    std::mt19937 random(seed);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = opaque || random() % 3 == 0 ? 255 : int(random() % 256);
            setStraightPixel(image, x, y,
                             {int(random() % 256), int(random() % 256), int(random() % 256), alpha});
        }
    }
    return image;
}

// A screenshot as templates make them, in bands: a caption, a device with rounded corners over a soft
// shadow, and in the device an app capture (title bar, rows of text, a grainy photo, a tab bar). Its
// background is a vertical gradient or clear; the margins round it all are clear.
enum class Background
{
    gradient,
    clear,
};

inline QImage screenshotImage(QSize size, QImage::Format format = QImage::Format_RGBA8888_Premultiplied,
                              Background background = Background::gradient, QMargins clearMargins = {})
{
    QImage image(size, format);
    image.fill(0);
    const QRect content = image.rect().marginsRemoved(clearMargins);
    const int width = content.width();
    const int height = content.height();
    const QRect device(width / 8, height * 3 / 10, width * 3 / 4, height * 3 / 4);
    const int corner = width / 12;
    const QRect screen = device.adjusted(width / 20, width / 8, -width / 20, 0);
    const int photoTop = screen.top() + screen.height() * 2 / 5;
    const int photoBottom = screen.top() + screen.height() * 3 / 4;
    const int line = std::max(6, height / 40); // caption and capture text rows
    std::mt19937 grain(21);

    // How much of the pixel the device covers, 0 to 255: of 16 points spread over it, placed in eighths of
    // a pixel, those inside the device's outline.
    const auto deviceCoverage = [&](int x, int y) {
        int inside = 0;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                const int sx = 8 * x + 2 * i + 1;
                const int sy = 8 * y + 2 * j + 1;
                if (sx < 8 * device.left() || sx >= 8 * (device.right() + 1) || sy < 8 * device.top() ||
                    sy >= 8 * (device.bottom() + 1))
                    continue;
                const int dx =
                    std::max({0, 8 * (device.left() + corner) - sx, sx - 8 * (device.right() + 1 - corner)});
                const int dy =
                    std::max({0, 8 * (device.top() + corner) - sy, sy - 8 * (device.bottom() + 1 - corner)});
                inside += dx * dx + dy * dy <= 64 * corner * corner;
            }
        }
        return (inside * 255 + 8) / 16;
    };
    // The shadow: the device's rectangle 8 pixels lower, fading out over 12 pixels round it.
    const auto shadowAlpha = [&](int x, int y) {
        const QRect cast = device.translated(0, 8);
        const int dx = std::max({0, cast.left() - x, x - cast.right()});
        const int dy = std::max({0, cast.top() - y, y - cast.bottom()});
        return std::max(0, 110 * (144 - dx * dx - dy * dy) / 144);
    };
    // Text: glyph cells of a row inked or left blank at a fixed pattern, with softened edges; 0 to 255.
    const auto textInk = [&](int x, int y, int left, int cell) {
        const int row = y % line;
        const int column = (x - left) % cell;
        const int glyph = (x - left) / cell + 7 * (y / line);
        if (x < left || row < 2 || row >= line - 1 || column == cell - 1 || (glyph * 37) % 11 < 2)
            return 0;
        return row == 2 || column == 0 || column == cell - 2 ? 128 : 255;
    };
    const auto capture = [&](int x, int y) -> Rgba {
        const int sx = x - screen.left();
        const int sy = y - screen.top();
        if (sy < screen.height() / 12)
            return {30, 110, 220, 255};
        if (y >= photoTop && y < photoBottom) {
            const auto noisy = [&](int level) {
                return std::clamp(level + int(grain() % 9) - 4, 0, 255);
            };
            const int v = (y - photoTop) * 255 / std::max(1, photoBottom - photoTop);
            const int u = sx * 255 / std::max(1, screen.width());
            return {noisy(40 + 160 * u / 255), noisy(90 + 120 * v / 255),
                    noisy(200 - 120 * u * v / (255 * 255)), 255};
        }
        const Rgba paper{248, 248, 250, 255};
        const int ink = textInk(sx, sy, 8, 5);
        const Rgba text = (sy / line) % 3 == 0 ? Rgba{30, 110, 220, ink} : Rgba{60, 60, 70, ink};
        return over(text, paper);
    };

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba pixel;
            if (background == Background::gradient)
                pixel = {16 + 22 * y / height, 72 + 48 * y / height, 150 + 70 * y / height, 255};
            if (y >= height / 20 && y < height / 5 && x >= width / 10 && x < width * 9 / 10)
                pixel = over({255, 255, 255, textInk(x, y - height / 20, width / 10, std::max(4, line / 2))},
                             pixel);
            pixel = over({0, 0, 0, shadowAlpha(x, y)}, pixel);
            if (const int coverage = deviceCoverage(x, y); coverage > 0) {
                Rgba body = screen.contains(x, y) ? capture(x, y) : Rgba{28, 28, 30, 255};
                body.a = coverage;
                pixel = over(body, pixel);
            }
            setStraightPixel(image, content.left() + x, content.top() + y, pixel);
        }
    }
    return image;
}

} // namespace testsupport
