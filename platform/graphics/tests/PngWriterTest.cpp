/*
 * Tests PngWriter by decoding its output with both libpng and Qt and comparing with the input's
 * straight pixels, by parsing the chunks, checking their CRCs and inflating the joined IDAT data,
 * by weighing sizes against libpng at zlib level 6, by encoding with kept strips and comparing
 * with fresh encodes, and by pinning SHA-256 hashes of inputs and outputs. The helpers in the
 * anonymous namespace build the images and do the decoding and parsing; the tests themselves reach
 * the writer only through encode and write.
 */
#include "graphics/PngWriter.h"

#include "ExactImages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <png.h>
#include <random>
#include <zlib.h>

using graphics::PngWriter;
using testsupport::noiseImage;

namespace {

// libpng's simplified API converts any colour type to 8-bit RGBA straight into the QImage buffer,
// using its row stride; a null QImage on failure makes the callers' size checks fail instead of
// reading bad memory.
QImage decodeWithLibpng(const QByteArray& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.constData(), std::size_t(png.size()))) {
        return {};
    }
    // Setting the format after begin_read asks libpng to convert, so RGB files come back with
    // alpha 255 and compare directly with RGBA ones.
    image.format = PNG_FORMAT_RGBA;
    QImage pixels(int(image.width), int(image.height), QImage::Format_RGBA8888);
    if (!png_image_finish_read(&image, nullptr, pixels.bits(), png_int_32(pixels.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

QImage decodeWithQt(const QByteArray& png)
{
    // Converting to RGBA8888 makes Qt's result comparable, byte for byte, with libpng's.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888);
}

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// PNG stores lengths, CRCs and IHDR sizes big-endian; casting each char to quint8 before shifting
// stops sign extension from setting the high bits.
quint32 bigEndian(const QByteArray& bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

// The chunks of a PNG file, each checked against its CRC; fails the test on any damage.
std::vector<Chunk> chunksOf(const QByteArray& png)
{
    std::vector<Chunk> chunks;
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    // Past the 8-byte signature, each chunk is 4 bytes of length, 4 of type, the data and 4 of
    // CRC, hence the 12 bytes besides the data; the CRC covers type and data but not the length.
    qsizetype at = 8;
    while (at < png.size()) {
        EXPECT_LE(at + 12, png.size());
        // A truncated tail has already been reported as a failure; breaking keeps the reads below
        // inside the buffer.
        if (at + 12 > png.size()) {
            break;
        }
        const qsizetype length = bigEndian(png, at);
        EXPECT_LE(at + 12 + length, png.size());
        const QByteArray typeAndData = png.mid(at + 4, 4 + length);
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
        EXPECT_EQ(bigEndian(png, at + 8 + length), quint32(crc)) << "chunk at " << at;
        chunks.push_back({typeAndData.left(4), typeAndData.mid(4)});
        at += 12 + length;
    }
    return chunks;
}

// The uncompressed image data: the IDAT chunks, one after the other, joined into one zlib stream that
// must end exactly with the last of them and match its checksum.
QByteArray inflatedImageData(const std::vector<Chunk>& chunks)
{
    // The IDAT payloads are joined whatever the boundaries between them, since a decoder sees only
    // the one stream.
    QByteArray stream;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "IDAT") {
            stream += chunk.data;
        }
    }
    z_stream inflater{};
    EXPECT_EQ(inflateInit(&inflater), Z_OK);
    // A 16 MiB output buffer is ample: the largest image inflated here, 70,000 × 3 RGBA, gives 3 ×
    // 280,001 = 840,003 bytes.
    QByteArray out(16 << 20, Qt::Uninitialized);
    inflater.next_in = reinterpret_cast<Bytef*>(stream.data());
    inflater.avail_in = uInt(stream.size());
    inflater.next_out = reinterpret_cast<Bytef*>(out.data());
    inflater.avail_out = uInt(out.size());
    // One Z_FINISH call with room enough must reach Z_STREAM_END, which includes inflate's own
    // check of the stream's checksum; avail_in of 0 means no bytes follow the end of the stream.
    EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(inflater.avail_in, 0u);
    // total_out is the filtered row data, each row's filter byte included.
    out.resize(qsizetype(inflater.total_out));
    inflateEnd(&inflater);
    return out;
}

// Checks that png holds image: decoded by Qt and by libpng to the same straight pixels, the image's own
// un-premultiplied to the nearest level.
void expectHolds(const QByteArray& png, const QImage& image)
{
    ASSERT_FALSE(png.isEmpty());
    const QImage byQt = decodeWithQt(png);
    const QImage byLibpng = decodeWithLibpng(png);
    ASSERT_EQ(byQt.size(), image.size());
    ASSERT_EQ(byLibpng.size(), image.size());
    // Qt and libpng must agree, so that a quirk of one decoder cannot hide a bad file.
    EXPECT_EQ(byQt, byLibpng);
    // 32-bit images are passed as they are; others, such as Grayscale8, are converted to RGBA8888
    // before the comparison.
    const QImage pixels = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(byLibpng, testsupport::straightImage(pixels));
}

// An app capture: a title bar, rows of text, a grainy photo, more text and a tab bar.
QImage captureLikeImage(int width, int height)
{
    // The fixed seed makes the grain the same on every run; the photo band runs from 2/5 to 3/4 of
    // the height.
    QImage capture(width, height, QImage::Format_RGBA8888_Premultiplied);
    capture.fill(QColor(248, 248, 250));
    const int photoTop = height * 2 / 5;
    const int photoBottom = height * 3 / 4;
    std::mt19937 random(21);
    std::normal_distribution<double> grain(0, 3);
    for (int y = photoTop; y < photoBottom; ++y) {
        // The bytes R, G, B, A go straight into the scanline in Format_RGBA8888 order; with alpha
        // 255 the premultiplied and straight values are the same.
        auto* row = reinterpret_cast<quint32*>(capture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y - photoTop) / (photoBottom - photoTop);
            const double sky = 0.5 + 0.5 * std::sin(6 * u + 2 * std::cos(9 * v)) * std::cos(4 * v);
            const auto channel = [&](double value) {
                // Grain has a standard deviation of 3 levels and is clamped into 0..255.
                return std::clamp(int(value + grain(random)), 0, 255);
            };
            const quint8 pixel[4] = {quint8(channel(40 + 160 * sky)), quint8(channel(90 + 120 * v)),
                                     quint8(channel(200 - 120 * sky * v)), 255};
            std::memcpy(row + x, pixel, 4);
        }
    }
    QPainter painter(&capture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, width, height / 12), QColor(30, 110, 220));
    painter.fillRect(QRect(0, height * 14 / 15, width, height / 15), QColor(236, 236, 240));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    painter.setFont(font);
    int line = 0;
    for (const auto& [top, bottom] :
         {std::pair(height / 10, photoTop), std::pair(photoBottom, height * 14 / 15)}) {
        // Text lines sit 28 pixels apart, from 30 below the top of each area to 10 above its
        // bottom; line keeps counting across both areas, and every third line is blue.
        for (int y = top + 30; y < bottom - 10; y += 28, ++line) {
            painter.setPen(line % 3 == 0 ? QColor(30, 110, 220) : QColor(60, 60, 70));
            painter.drawText(QPointF(24, y),
                             QStringLiteral("Row %1 - 12:%2 - Lorem ipsum dolor sit amet, consectetur")
                                 .arg(line + 1)
                                 .arg(10 + line % 50));
        }
    }
    return capture;
}

// A screenshot as templates render them, in premultiplied RGBA: a gradient, a device with a soft shadow
// holding an app capture, and a caption. Transparent, the area around the device is left clear.
QImage screenshotLikeImage(int width, int height, bool transparent)
{
    // Clearing first means that, without the gradient, everything outside the drawn parts stays
    // fully transparent.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!transparent) {
        QLinearGradient gradient(0, 0, 0, height);
        gradient.setColorAt(0, QColor(16, 72, 150));
        gradient.setColorAt(1, QColor(38, 120, 220));
        painter.fillRect(image.rect(), gradient);
    }
    const QRect device(width / 8, height * 3 / 10, width * 3 / 4, height * 3 / 4);
    const int corner = width / 12;
    // Twelve rounded rectangles at alpha 10, each one pixel larger and shifted 8 pixels down,
    // overlap so the shadow darkens towards the body.
    for (int ring = 12; ring > 0; --ring) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(device).adjusted(-ring, -ring + 8, ring, ring + 8), corner + ring,
                              corner + ring);
        painter.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    QPainterPath body;
    body.addRoundedRect(device, corner, corner);
    painter.fillPath(body, QColor(28, 28, 30));
    // The screen is inset width/20 on either side and width/8 from the top, and reaches the bottom
    // of the device.
    const QRect screen = device.adjusted(width / 20, width / 8, -width / 20, 0);
    painter.drawImage(screen.topLeft(), captureLikeImage(screen.width(), screen.height()));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(width / 14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, height * 0.05, width, height * 0.2), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Everything you need,\nat a glance"));
    return image;
}

// The size libpng gives the image at zlib level 6 (the usual encoders' level) with its adaptive filters.
qsizetype libpngLevel6Size(const QImage& image)
{
    // The round trip through RGB888 and back equals the image only when every alpha is 255, which
    // is when PNG can be stored without alpha, as the writer does.
    const bool opaque = !image.hasAlphaChannel() ||
                        image.convertToFormat(QImage::Format_RGB888).convertToFormat(image.format()) == image;
    const QImage pixels = image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to here; returning 0 then makes the size comparison
    // fail for any non-empty PNG.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    // A lambda without captures converts to the plain function pointer libpng expects; the
    // QByteArray is reached through the io pointer, and no flush function is needed in memory.
    png_set_write_fn(
        png, &out,
        [](png_structp writer, png_bytep data, png_size_t length) {
            static_cast<QByteArray*>(png_get_io_ptr(writer))
                ->append(reinterpret_cast<const char*>(data), qsizetype(length));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    // Level 6 with all five filters allowed lets libpng pick a filter per row, the baseline the
    // writer must match or beat.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y) {
        png_write_row(png, pixels.constScanLine(y));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

} // namespace

TEST(GraphicsTest, PngRoundTripsEveryPixel)
{
    struct Case
    {
        const char* name;
        QImage image;
    };
    // Edge sizes and every alpha mode, including a format with no alpha (RGB32) and a grey one the
    // writer has to convert.
    QImage clear(10, 10, QImage::Format_RGBA8888_Premultiplied);
    clear.fill(Qt::transparent);
    QImage onePixel(1, 1, QImage::Format_RGBA8888_Premultiplied);
    // One pixel at alpha 77, stored premultiplied, checks the un-premultiplying on its own.
    onePixel.fill(QColor(200, 100, 50, 77));
    QImage grey(9, 4, QImage::Format_Grayscale8);
    grey.fill(140);
    const Case cases[] = {
        {"one pixel, partly transparent", onePixel},
        {"fully transparent", clear},
        {"odd size, premultiplied RGBA", noiseImage({37, 23}, QImage::Format_RGBA8888_Premultiplied, 1)},
        {"odd size, premultiplied ARGB", noiseImage({29, 31}, QImage::Format_ARGB32_Premultiplied, 2)},
        {"straight RGBA", noiseImage({17, 5}, QImage::Format_RGBA8888, 3)},
        {"straight ARGB", noiseImage({5, 17}, QImage::Format_ARGB32, 4)},
        {"opaque", noiseImage({41, 3}, QImage::Format_RGBA8888_Premultiplied, 5, true)},
        {"no alpha channel", noiseImage({3, 41}, QImage::Format_RGB32, 6, true)},
        {"another format", grey},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        expectHolds(PngWriter::encode(test.image), test.image);
    }
}

TEST(GraphicsTest, PngRoundTripsImagesOfEveryShapeAndContent)
{
    struct Case
    {
        const char* name;
        QImage image;
    };
    // One flat colour over many strips compresses each strip to very little, stressing the joins
    // between the strips' deflate output.
    QImage flat(1500, 900, QImage::Format_RGBA8888_Premultiplied);
    flat.fill(QColor(30, 110, 220));
    QImage halfClear = screenshotLikeImage(700, 1300, true);
    const Case cases[] = {
        // Rows of 3,001 bytes: 87 to a strip, the last strip shorter.
        {"strips of uneven height", screenshotLikeImage(1000, 1300, false)},
        {"with transparency", halfClear},
        {"one pixel high", noiseImage({9000, 1}, QImage::Format_RGBA8888_Premultiplied, 20)},
        {"one pixel wide", noiseImage({1, 5000}, QImage::Format_ARGB32_Premultiplied, 21)},
        {"noise over many strips", noiseImage({800, 700}, QImage::Format_RGBA8888_Premultiplied, 22, true)},
        {"flat colour over many strips", flat},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        expectHolds(PngWriter::encode(test.image), test.image);
    }
}

TEST(GraphicsTest, PngIsNoLargerThanTheUsualEncodersGive)
{
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        const QImage image = screenshotLikeImage(1242, 2208, transparent);
        const QByteArray png = PngWriter::encode(image);
        expectHolds(png, image);
        // For both the opaque and the transparent screenshot the writer's file must be no larger
        // than libpng's.
        EXPECT_LE(png.size(), libpngLevel6Size(image));
    }
}

// An image encoded after a like one, taking over the strips of the rows they share, is encoded to the
// very bytes it is encoded to alone, and leaves its own strips for the next; or, the strips kept over the
// first as a base, leaves the base and what it learnt of its strips.
TEST(GraphicsTest, PngOfALikeImageIsTheSameFile)
{
    // Rows of 3,001 bytes: 87 to a strip.
    const QImage image = screenshotLikeImage(1000, 1300, false);
    // copy() gives a detached image, so image itself stays untouched and the copy has its own
    // cacheKey.
    const auto changed = [&](int top, int rows, QColor colour = Qt::red) {
        QImage copy = image.copy();
        QPainter(&copy).fillRect(QRect(100, top, 300, rows), colour);
        return copy;
    };
    struct Case
    {
        const char* name;
        QImage next;
    };
    // Changes at the first and last rows, inside a strip and at the boundary between strips, and
    // then inputs of another size or format, which share no strips.
    const Case cases[] = {
        {"the same", image},
        {"a caption's rows", changed(600, 40)},
        {"the first row", changed(0, 1)},
        {"the last row", changed(1299, 1)},
        {"the last row of a strip, which the next strip's first row is filtered against", changed(86, 1)},
        {"partly transparent now", changed(300, 5, QColor(0, 0, 0, 100))},
        {"another size", screenshotLikeImage(1000, 1299, false)},
        {"another format", image.convertToFormat(QImage::Format_ARGB32_Premultiplied)},
    };
    for (const bool overBase : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (overBase ? ", over a base" : ""));
            // over(image) starts kept with image as its base; a default PngStrips starts empty.
            graphics::PngStrips kept = overBase ? graphics::PngStrips::over(image) : graphics::PngStrips();
            // Over a base, the next image is the first to show its strips.
            if (!overBase) {
                // Without a base, encoding image first fills kept with image's strips, and the
                // bytes must still equal a fresh encode.
                ASSERT_EQ(PngWriter::encode(image, kept), PngWriter::encode(image));
            }
            const QByteArray png = PngWriter::encode(test.next, kept);
            EXPECT_EQ(png, PngWriter::encode(test.next));
            expectHolds(png, test.next);
            // Encoding image again with kept now holding the next image's strips, or still over
            // the base, must again give the fresh bytes, and so must encoding the next image once
            // more.
            EXPECT_EQ(PngWriter::encode(image, kept), PngWriter::encode(image));
            EXPECT_EQ(PngWriter::encode(test.next, kept), png);
            // cacheKey identifies the image data, so this checks which image kept ended on: the
            // base when over one, otherwise the image encoded last.
            EXPECT_EQ(kept.source.cacheKey(), (overBase ? image : test.next).cacheKey());
        }
    }
}

TEST(GraphicsTest, PngUnpremultipliesEveryColourAtEveryAlpha)
{
    // Every premultiplied value at every alpha: 256 x 256 pixels.
    QImage image(256, 256, QImage::Format_RGBA8888_Premultiplied);
    for (int alpha = 0; alpha < 256; ++alpha) {
        quint8* row = image.scanLine(alpha);
        for (int value = 0; value < 256; ++value) {
            // Each row is one alpha and each column one value; level = min(value, alpha) keeps
            // every channel at or below alpha, as premultiplied data requires: e.g. alpha 100,
            // value 150 gives level 100 and the pixel (100, 0, 50, 100).
            const quint8 level = quint8(std::min(value, alpha));
            const quint8 pixel[4] = {level, quint8(alpha - level), quint8(level / 2), quint8(alpha)};
            std::memcpy(row + 4 * value, pixel, 4);
        }
    }
    const QImage decoded = decodeWithLibpng(PngWriter::encode(image));
    ASSERT_EQ(decoded.size(), image.size());
    EXPECT_EQ(decoded, testsupport::straightImage(image));
    // Premultiplied again, every value comes back; clear pixels keep no colour.
    int changed = 0;
    // Re-premultiplying each stored straight channel at its alpha must give back the original
    // level; counting the mismatches reports them as one number.
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            const quint8* stored = decoded.constScanLine(alpha) + 4 * value;
            const quint8* original = image.constScanLine(alpha) + 4 * value;
            for (int channel = 0; channel < 3; ++channel)
                changed += testsupport::premultipliedLevel(stored[channel], alpha) != original[channel];
        }
    }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(decoded.pixel(255, 0), 0u);
}

TEST(GraphicsTest, PngStoresOpaqueImagesWithoutAlpha)
{
    // The first chunk is IHDR, and byte 9 of its data is the colour type: 2 for RGB, 6 for RGBA;
    // -1 when no chunk parsed.
    auto colorType = [](const QImage& image) {
        const std::vector<Chunk> chunks = chunksOf(PngWriter::encode(image));
        return chunks.empty() ? -1 : int(quint8(chunks.front().data[9]));
    };
    EXPECT_EQ(colorType(noiseImage({6, 6}, QImage::Format_RGBA8888_Premultiplied, 7, true)), 2);
    EXPECT_EQ(colorType(noiseImage({6, 6}, QImage::Format_RGBA8888_Premultiplied, 8)), 6);
    QImage almost = noiseImage({6, 6}, QImage::Format_ARGB32_Premultiplied, 9, true);
    // One pixel at alpha 254 is enough to force RGBA.
    almost.setPixelColor(5, 5, QColor(0, 0, 0, 254));
    EXPECT_EQ(colorType(almost), 6);
}

TEST(GraphicsTest, PngIsOneStreamOfWellFormedChunks)
{
    // Wide rows make every row a strip of its own; the tall image is cut into several strips of rows.
    const QImage images[] = {noiseImage({70'000, 3}, QImage::Format_RGBA8888_Premultiplied, 10),
                             noiseImage({640, 400}, QImage::Format_ARGB32_Premultiplied, 11),
                             noiseImage({1, 1}, QImage::Format_RGBA8888_Premultiplied, 12)};
    for (const QImage& image : images) {
        SCOPED_TRACE(image.width());
        const QByteArray png = PngWriter::encode(image);
        expectHolds(png, image);
        const std::vector<Chunk> chunks = chunksOf(png);
        // At least IHDR, one IDAT and IEND; everything between must be IDAT, so no other chunks
        // are written.
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        ASSERT_EQ(chunks.front().data.size(), 13);
        EXPECT_EQ(bigEndian(chunks.front().data, 0), quint32(image.width()));
        EXPECT_EQ(bigEndian(chunks.front().data, 4), quint32(image.height()));
        EXPECT_EQ(chunks.back().type, "IEND");
        EXPECT_TRUE(chunks.back().data.isEmpty());
        for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].type, "IDAT");
        }
        const QByteArray rows = inflatedImageData(chunks);
        // Colour type 6 means four channels, any other three; each row adds a filter byte, e.g. a
        // 640-pixel RGBA row takes 640 × 4 + 1 = 2,561 bytes.
        const int channels = chunks.front().data[9] == 6 ? 4 : 3;
        const qsizetype rowBytes = qsizetype(image.width()) * channels + 1;
        ASSERT_EQ(rows.size(), rowBytes * image.height());
        for (int y = 0; y < image.height(); ++y) {
            // PNG defines filter types 0 to 4, so any larger first byte of a row is corrupt.
            EXPECT_LE(quint8(rows[y * rowBytes]), 4) << "filter type of row " << y;
        }
    }
}

TEST(GraphicsTest, PngWriteReplacesTheFileOnlyWhenDone)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Shot.png"));
    const QImage image = noiseImage({20, 10}, QImage::Format_RGBA8888_Premultiplied, 13);
    ASSERT_TRUE(PngWriter::write(image, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    expectHolds(file.readAll(), image);
    file.close();

    // A folder that does not exist must fail, with an error message naming the path.
    const auto nowhere = PngWriter::write(image, directory.filePath(QStringLiteral("missing/Shot.png")));
    ASSERT_FALSE(nowhere);
    EXPECT_TRUE(nowhere.error().message.contains(QStringLiteral("missing/Shot.png")));

    // A null image fails before the file is touched, so it must still hold the first image.
    const auto empty = PngWriter::write(QImage(), path);
    ASSERT_FALSE(empty);
    // The file was closed after the first read, so it is opened again to read it afresh.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    expectHolds(file.readAll(), image);
    EXPECT_TRUE(PngWriter::encode(QImage()).isEmpty());
}

// The writer's files are pinned to the byte, whatever the number of threads and however the strips are
// handed out: a faster writer must give the same files. The inputs are made by exact arithmetic (see
// ExactImages.h), their hashes pinned beside the files', so that a changed input shows as such.
TEST(GraphicsTest, PngKeepsItsBytes)
{
    using testsupport::Background;
    using testsupport::screenshotImage;
    const auto clearAllRound = [](QImage::Format format) {
        return screenshotImage({1100, 1800}, format, Background::clear, {300, 450, 100, 350});
    };
    const struct
    {
        const char* name;
        QImage image;
        const char* inputSha256;
        const char* sha256;
    } cases[] = {
        {"opaque", screenshotImage({1000, 1300}),
         "8d29241e2b5a3c5d5a3c8ea9ea402a77df23c0513c546aeaaf642ff53f86cdbb",
         "159e58ab42829f40ddedb83860ac0db9f0d90247b12c38157fadec95bc481b19"},
        {"with transparency",
         screenshotImage({700, 1300}, QImage::Format_RGBA8888_Premultiplied, Background::clear),

         "a66a3a9c5642fc4bb75038418c906c41f4fff0e2c6ae0ea51824c6e2ace48d73",
         "69a158d3163ce65d0a332632ddee90e49100284f6caa048bb8a588272546524d"},
        {"native words", screenshotImage({640, 480}, QImage::Format_ARGB32_Premultiplied, Background::clear),
         "d36b42109abfb2235dc15825c5a64d4d716c0cd4a9886bc6a17779cca3cfd09d",
         "df3876438bbc244b8ced7169b86b5615ab3ad6614e0a189ff0ec11c928084820"},
        {"noise", noiseImage({300, 200}, QImage::Format_RGBA8888_Premultiplied, 23),
         "32e082e7493452cf591eb218aef1fc4ec140f22a04c1c4e08fcbcb41beb39751",
         "11b4b6771ec692041fb0b255f49ec97bef0243849c4b2e99c9651ca9c831b997"},
        {"noise, straight native words", noiseImage({200, 150}, QImage::Format_ARGB32, 24),
         "35c7f180432970d85dc3aa649dfebdf0420d9a13ee489d7be5df0298c87c16c9",
         "df0219290e689f2d9d952a53e7033eb9907512f70bf8116864ec32306e7de67c"},
        // Whole strips of clear rows above and below, clear columns either side.
        {"clear all round", clearAllRound(QImage::Format_RGBA8888_Premultiplied),
         "abb4425fac515f05a53f7cfb8c3c932f45673c625a3cfda48df87e6a5ae78868",
         "94d518998d9f126909174e459f92d904ea75dbedf5a8bdbee1df9bc000dcca76"},
        {"clear all round, straight alpha", clearAllRound(QImage::Format_RGBA8888),
         "0d33415298bd1cb82d56109e694abefd0c3086fa229e98ccc9dbb2ee61d9e529",
         "a2b3d3a18799b51f8f1d3724b0e9b8bcf5ca8dbdc885245538e5dd55ec4337cf"},
    };
    // Lowercase hex, the form the pinned strings are written in.
    const auto sha256 = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // fromRawData wraps the bits without copying; sizeInBytes covers any row padding too, so
        // the input hash is over the exact buffer.
        EXPECT_EQ(sha256(QByteArray::fromRawData(reinterpret_cast<const char*>(test.image.constBits()),
                                                 test.image.sizeInBytes())),
                  test.inputSha256);
        const QByteArray png = PngWriter::encode(test.image);
        EXPECT_EQ(sha256(png), test.sha256);
        // A file whose hash matches must also decode to the input's straight pixels, so the pinned
        // files are known to be correct, not just unchanged.
        EXPECT_EQ(decodeWithLibpng(png), testsupport::straightImage(test.image));
    }
}
