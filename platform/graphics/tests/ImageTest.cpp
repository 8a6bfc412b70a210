/*
 * Exercises Image loading: decoding PNG bytes made by Qt into a single bitmap representation,
 * reading a made-up format through a decoder added to ImageDecoderRegistry, fetching named images
 * from a shared cache (also from tasks on the worker pool), and choosing the representation that
 * covers a drawn size. Each test builds its input in memory or in a temporary folder.
 */
#include "graphics/Image.h"

#include "foundation/WorkerPool.h"
#include "graphics/ImageDecoderRegistry.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

using graphics::BitmapImageRep;
using graphics::Image;
using graphics::ImageDecoder;
using graphics::ImageDecoderRegistry;

namespace {

// Qt's own PNG encoder writes into an in-memory buffer, so the bytes Image::fromData reads come
// from an encoder other than PngWriter.
QByteArray pngOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A made-up format: "XIMG", then the width in one byte, then that many opaque grey pixels in one row.
ImageDecoder greyRowDecoder()
{
    // The decoder is a name, its file extensions, a sniffing predicate and a decoding function;
    // the sniffer looks only at the magic, so short data of the format still reaches the decoder,
    // which has to reject it itself.
    return {QStringLiteral("grey-row"),
            {QStringLiteral("ximg")},
            [](const QByteArray& data) { return data.startsWith("XIMG"); },
            [](const QByteArray& data) -> std::optional<BitmapImageRep> {
                // Both checks guard the reads below: byte 4 must exist, then 5 + width bytes must
                // be there; e.g. "XIMG" + char(9) has 5 bytes but needs 14, so it gives nullopt.
                // quint8 keeps widths above 127 from turning negative.
                if (data.size() < 5 || data.size() < 5 + quint8(data[4])) {
                    return std::nullopt;
                }
                // Opaque greys are the same premultiplied or straight, so the premultiplied format
                // loses nothing here.
                QImage pixels(quint8(data[4]), 1, QImage::Format_RGBA8888_Premultiplied);
                for (int x = 0; x < pixels.width(); ++x) {
                    const int grey = quint8(data[5 + x]);
                    pixels.setPixelColor(x, 0, QColor(grey, grey, grey));
                }
                return BitmapImageRep(pixels);
            }};
}

} // namespace

// A 7 × 3 image at 4 bytes a pixel gives 28 bytes a row and 84 a plane, so the representation
// holds 32-bit pixels with no row padding.
TEST(GraphicsTest, DecodedImagesMeasureInPixels)
{
    QImage pixels(7, 3, QImage::Format_ARGB32);
    pixels.fill(QColor(10, 20, 30, 255));
    const std::optional<Image> image = Image::fromData(pngOf(pixels));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), (graphics::Size{7, 3}));
    ASSERT_EQ(image->representations().size(), 1u);
    const BitmapImageRep& rep = image->representations().front();
    EXPECT_EQ(rep.bitsPerPixel(), 32);
    EXPECT_EQ(rep.bytesPerRow(), 28);
    EXPECT_EQ(rep.bytesPerPlane(), 84);
    EXPECT_EQ(rep.bitmap().format(), BitmapImageRep::pixelFormat);
    EXPECT_EQ(rep.bitmap().pixelColor(0, 0), QColor(10, 20, 30));
    // Re-encoding through pngData and decoding again must give back the very same bitmap.
    EXPECT_EQ(Image::fromData(image->pngData())->representations().front().bitmap(), rep.bitmap());

    // Two decodes of the same bytes must compare equal even when wrapped in QVariant.
    EXPECT_EQ(QVariant::fromValue(*image), QVariant::fromValue(*Image::fromData(pngOf(pixels))));
    EXPECT_FALSE(Image::fromData(QByteArray("not a picture at all")).has_value());
    EXPECT_FALSE(Image::fromData(QByteArray()).has_value());
    // A truncated PNG decodes to nothing rather than to garbage.
    EXPECT_FALSE(Image::fromData(pngOf(pixels).left(30)).has_value());
}

TEST(GraphicsTest, RegisteredDecodersReadTheirFormat)
{
    ImageDecoderRegistry::registerDecoder(greyRowDecoder());
    EXPECT_TRUE(ImageDecoderRegistry::isRegistered(QStringLiteral("grey-row")));
    EXPECT_TRUE(ImageDecoderRegistry::fileExtensions().contains(QStringLiteral("ximg")));
    // Width byte 2, then grey levels 0x40 and 0x80, so pixel 1 reads back as the 0x80 grey.
    const QByteArray data = QByteArray("XIMG") + char(2) + char(0x40) + char(0x80);
    const std::optional<Image> image = Image::fromData(data);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), (graphics::Size{2, 1}));
    EXPECT_EQ(image->representations().front().bitmap().pixelColor(1, 0), QColor(0x80, 0x80, 0x80));
    // Broken data of the format reads as nothing.
    EXPECT_FALSE(Image::fromData(QByteArray("XIMG") + char(9)).has_value());

    // Saving the data under a .ximg name checks that fromFile reaches the registered decoder; a
    // file that is not there gives nothing.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("row.ximg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    ASSERT_TRUE(Image::fromFile(path).has_value());
    EXPECT_FALSE(Image::fromFile(directory.filePath(QStringLiteral("missing.png"))).has_value());
}

TEST(GraphicsTest, NamedImagesLoadOnceAndAreShared)
{
    const std::shared_ptr<const Image> swatch = Image::named(QStringLiteral("swatch"));
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->size(), (graphics::Size{3, 2}));
    // Asking again for the same name returns the very same shared pointer, so the image was loaded
    // once.
    EXPECT_EQ(Image::named(QStringLiteral("swatch")), swatch);
    EXPECT_TRUE(Image::named(QStringLiteral("swatch.png")));
    EXPECT_EQ(Image::named(QStringLiteral("no-such-picture")), nullptr);

    // Renders on the pool that ask at once share one load.
    std::vector<std::shared_ptr<const Image>> results(8);
    // Each task writes only its own slot; the vector is sized before the loop so the captured
    // pointers stay valid, and waitForPool must come before the results are read.
    for (std::shared_ptr<const Image>& result : results) {
        foundation::startOnPool(
            [target = &result] { *target = Image::named(QStringLiteral("images/swatch.png")); });
    }
    foundation::waitForPool(foundation::workerPool());
    ASSERT_TRUE(results.front());
    for (const auto& result : results) {
        EXPECT_EQ(result, results.front());
    }
}

TEST(GraphicsTest, BestRepresentationCoversTheDrawnSize)
{
    // With only a size and no representations, bestRepresentation has nothing to return.
    Image image(graphics::Size{10, 10});
    EXPECT_EQ(image.bestRepresentation(10, 10), nullptr);
    QImage small(10, 10, QImage::Format_ARGB32);
    QImage large(20, 20, QImage::Format_ARGB32);
    image.addRepresentation(BitmapImageRep(small));
    // The 20 × 20 bitmap is given a size of 10 × 10, so it carries twice the pixels for the same
    // size.
    image.addRepresentation(BitmapImageRep(large, {10, 10}));
    // 8 × 8 is covered by the 10-pixel bitmap, 15 × 15 needs the 20-pixel one, and 40 × 40 is
    // covered by neither, so the largest is returned.
    EXPECT_EQ(image.bestRepresentation(8, 8)->pixelsWide(), 10);
    EXPECT_EQ(image.bestRepresentation(15, 15)->pixelsWide(), 20);
    EXPECT_EQ(image.bestRepresentation(40, 40)->pixelsWide(), 20);
}
