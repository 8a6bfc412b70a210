/*
 * Tests device frame images and the cache that hands them out. For every variant, the tests check
 * that the frame loads at the catalogue's size and is opaque over exactly its screen rect. Smaller
 * preview frames and placeholder images are checked against the full frames. DeviceFrameCache is
 * checked with a counting loader function: concurrent requests for one identifier share a single
 * load, a null result is kept, and a load that throws is tried again on the next request.
 */
#include "graphics/Image.h"
#include "model/devices/CryptoPngRep.h"
#include "model/devices/DeviceFamily.h"
#include "model/rendering/RenderPool.h"
#include "model/rendering/RenderResources.h"
#include "resources/DeviceResources.h"

#include <QImage>
#include <QMutex>
#include <gtest/gtest.h>
#include <latch>
#include <map>
#include <thread>

using namespace pelorama::model;

namespace {

// The decoded pixels: premultiplied RGBA, alpha in the fourth byte.
const QImage& pixels(const graphics::Image& image)
{
    // The tests read pixels as 4 bytes each, with alpha at offset 3.
    return image.representations().front().bitmap();
}

// Counts pixels whose alpha byte is not 255. QRect's right and bottom are inclusive, hence the <=
// bounds.
int opaquePixelsMissing(const QImage& picture, const QRect& area)
{
    int missing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            missing += line[4 * x + 3] != 255;
    }
    return missing;
}

// Every frame of the family loads, has the catalogue's frame size (centred on the screen for a device that
// turns about its centre), is opaque over the whole screen rect and transparent in its corners, and shows
// its screen exactly at the screen rect.
void expectFramesMarkTheirScreens(const char* familyIdentifier)
{
    const DeviceFamily* family = DeviceFamily::findWithIdentifier(QString::fromLatin1(familyIdentifier));
    ASSERT_TRUE(family);
    // Opened side by side first: each frame costs a decryption and a large decode.
    RenderResources resources;
    std::vector<std::thread> loaders;
    for (const DeviceVariant& variant : family->variants())
        loaders.emplace_back(
            [&resources, &variant] { resources.deviceFrames().frame(variant.identifier()); });
    for (std::thread& loader : loaders)
        loader.join();

    for (const DeviceVariant& variant : family->variants()) {
        SCOPED_TRACE(qPrintable(variant.identifier()));
        // This request is answered by the frames the threads loaded.
        const std::shared_ptr<const graphics::Image> frame =
            resources.deviceFrames().frame(variant.identifier());
        ASSERT_TRUE(frame);
        const QImage& picture = pixels(*frame);
        EXPECT_EQ(frame->size(), variant.frameSize());
        EXPECT_EQ(graphics::Size::fromQSizeF(QSizeF(picture.size())), variant.frameSize());
        // For a device that turns, the screen's centre must be the frame's centre, for example x
        // 125 + 750 / 2 = 500 in a 1000-wide iPhone 7 frame.
        if (family->isOrientable()) {
            EXPECT_EQ(variant.screenshotRect().midX(), variant.frameSize().width / 2);
            EXPECT_EQ(variant.screenshotRect().midY(), variant.frameSize().height / 2);
        }

        const QRect screen = variant.screenshotRect().toQRectF().toRect();
        ASSERT_TRUE(picture.rect().contains(screen));
        // Every pixel of the screen rect must be fully opaque.
        EXPECT_EQ(opaquePixelsMissing(picture, screen), 0);
        // The screen is one colour up to its edges, and the opaque frame around it is another.
        const QRgb screenColour = picture.pixel(screen.center());
        for (QPoint point : {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()})
            EXPECT_EQ(picture.pixel(point), screenColour);
        // One pixel beyond the middle of each screen edge must be opaque and must not have the
        // screen's colour, so the screen ends exactly at the rect.
        const QPoint outside[] = {{screen.center().x(), screen.top() - 1},
                                  {screen.center().x(), screen.bottom() + 1},
                                  {screen.left() - 1, screen.center().y()},
                                  {screen.right() + 1, screen.center().y()}};
        for (QPoint point : outside) {
            EXPECT_NE(picture.pixel(point), screenColour);
            EXPECT_EQ(qAlpha(picture.pixel(point)), 255);
        }
        const QRect bounds = picture.rect();
        // The frame's outer corners must be fully transparent.
        for (QPoint corner : {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()})
            EXPECT_EQ(qAlpha(picture.pixel(corner)), 0);
    }
}

} // namespace

TEST(DeviceFrames, EveryFrameMarksItsScreenExactly)
{
    for (const char* family : {"iPhone", "iPad", "MacBook", "iMac"}) {
        SCOPED_TRACE(family);
        expectFramesMarkTheirScreens(family);
    }
}

TEST(DeviceFrames, NamedImagesFindFramesAndPlaceholders)
{
    // The decoder must be registered and the resources initialized before an image can be looked
    // up by name.
    CryptoPngRep::registerDecoder();
    pelorama::resources::initialize();
    const std::shared_ptr<const graphics::Image> frame =
        graphics::Image::named(QStringLiteral("iPadMini4Gold"));
    ASSERT_TRUE(frame);
    // Named frames come in points at the catalogue's frame size.
    EXPECT_EQ(frame->size(), (graphics::Size{1800, 2600}));

    // Placeholders are shown only in template previews, so they are drawn small, in the screen's aspect.
    const std::pair<const char*, graphics::Size> placeholders[] = {
        {"placeholder-iPhone", {750, 1334}},   {"placeholder-iPhoneLandscape", {1334, 750}},
        {"placeholder-iPad", {1536, 2048}},    {"placeholder-iPadLandscape", {2048, 1536}},
        {"placeholder-MacBook", {2880, 1800}}, {"placeholder-iMac", {2560, 1440}}};
    for (const auto& [name, screen] : placeholders) {
        const std::shared_ptr<const graphics::Image> placeholder =
            graphics::Image::named(QString::fromLatin1(name));
        ASSERT_TRUE(placeholder) << name;
        const graphics::Size size = placeholder->size();
        // At most 640 on the long side, with the screen's shape kept within 0.01: 750 / 1334 is
        // about 0.562.
        EXPECT_LE(std::max(size.width, size.height), 640) << name;
        EXPECT_NEAR(size.width / size.height, screen.width / screen.height, 0.01) << name;
        const QImage& picture = pixels(*placeholder);
        // Placeholders must be opaque over their whole picture.
        EXPECT_EQ(opaquePixelsMissing(picture, picture.rect()), 0) << name;
    }
}

TEST(DeviceFrames, PreviewFramesHaveTheSizeAndOutlineOfTheFullFrames)
{
    RenderResources resources;
    for (const DeviceFamily& family : DeviceFamily::all()) {
        for (const DeviceVariant& variant : family.variants()) {
            const QString& identifier = variant.identifier();
            const std::shared_ptr<const graphics::Image> full = resources.deviceFrames().frame(identifier);
            const std::shared_ptr<const graphics::Image> preview =
                resources.previewDeviceFrames().frame(identifier);
            ASSERT_TRUE(full && preview) << qPrintable(identifier);
            // The preview has the same size in points as the full frame but far fewer pixels.
            EXPECT_EQ(preview->size(), full->size()) << qPrintable(identifier);
            const graphics::BitmapImageRep& small = preview->representations().front();
            EXPECT_LE(std::max(small.pixelsWide(), small.pixelsHigh()), 640) << qPrintable(identifier);
            // Drawn small, the frame still covers the same part of its box.
            const QImage fullPixels = pixels(*full).scaled(small.pixelsWide(), small.pixelsHigh(),
                                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage& smallPixels = pixels(*preview);
            qint64 difference = 0;
            for (int y = 0; y < smallPixels.height(); ++y) {
                for (int x = 0; x < smallPixels.width(); ++x)
                    difference += std::abs(qAlpha(smallPixels.pixel(x, y)) - qAlpha(fullPixels.pixel(x, y)));
            }
            // The mean alpha difference must stay under 2 out of 255.
            EXPECT_LT(double(difference) / (smallPixels.width() * smallPixels.height()), 2.0)
                << qPrintable(identifier);
        }
    }
}

// Renders on the pool that ask for one frame at once wait for a single load.
TEST(DeviceFrames, FrameCacheLoadsEachFrameOnceWhenEightRendersAskAtOnce)
{
    QMutex mutex;
    std::map<QString, int> loads;
    // The loader counts calls under a mutex because the pool runs it on several threads at once.
    DeviceFrameCache cache([&](const QString& identifier) {
        {
            QMutexLocker locker(&mutex);
            ++loads[identifier];
        }
        return DeviceFrameCache::loadFromResources(identifier);
    });
    // One frame of each family, and a name no frame has.
    const QStringList identifiers{"iPhoneSEGold", "iPadPro97Silver", "MacBookProFlat", "iMacNoLogo",
                                  "NoSuchFrame"};

    constexpr int renderCount = 8;
    // Lets the test wait until all eight pool tasks are done.
    std::latch done(renderCount);
    std::vector<std::vector<std::shared_ptr<const graphics::Image>>> results(renderCount);
    for (int t = 0; t < renderCount; ++t) {
        pelorama::model::startOnPool([&, t] {
            for (qsizetype i = 0; i < identifiers.size(); ++i)
                results[t].push_back(cache.frame(identifiers[(i + t) % identifiers.size()]));
            done.count_down();
        });
    }
    done.wait();

    // One load per identifier, including the one that has no frame, so a null result is kept and
    // not fetched again.
    for (const QString& identifier : identifiers)
        EXPECT_EQ(loads[identifier], 1) << qPrintable(identifier);
    for (int t = 0; t < renderCount; ++t) {
        for (qsizetype i = 0; i < identifiers.size(); ++i) {
            const qsizetype which = (i + t) % identifiers.size();
            // Every task gets the same shared image for an identifier, and only the unknown name
            // gives null.
            EXPECT_EQ(results[t][i], results[0][which]) << t << " " << qPrintable(identifiers[which]);
            EXPECT_EQ(results[t][i] == nullptr, identifiers[which] == QLatin1String("NoSuchFrame"));
        }
    }
    // A later request returns the kept image, which is index 3 in task 0's order.
    EXPECT_EQ(cache.frame("iMacNoLogo"), results[0][3]);
    // No identifier outside the list was loaded.
    EXPECT_EQ(loads.size(), identifiers.size());
}

TEST(DeviceFrames, AFailedLoadIsTriedAgainWhileAMissingFrameIsAskedForOnce)
{
    int loads = 0;
    bool failing = true;
    DeviceFrameCache cache([&](const QString& identifier) -> std::shared_ptr<const graphics::Image> {
        ++loads;
        if (identifier == QLatin1String("Failing") && failing)
            throw std::bad_alloc();
        if (identifier == QLatin1String("Missing"))
            return nullptr;
        return std::make_shared<const graphics::Image>(graphics::Size{4, 8});
    });
    // A thrown exception reaches the caller and nothing is kept, so the second request loads
    // again.
    EXPECT_THROW(cache.frame("Failing"), std::bad_alloc);
    EXPECT_THROW(cache.frame("Failing"), std::bad_alloc);
    EXPECT_EQ(loads, 2);
    failing = false;
    const std::shared_ptr<const graphics::Image> loaded = cache.frame("Failing");
    ASSERT_NE(loaded, nullptr);
    // Once the load succeeds, the image is kept and no third load happens.
    EXPECT_EQ(cache.frame("Failing"), loaded);
    EXPECT_EQ(loads, 3);

    // A null result counts as an answer and is kept: two requests cost a single load, bringing the
    // total to 4.
    EXPECT_EQ(cache.frame("Missing"), nullptr);
    EXPECT_EQ(cache.frame("Missing"), nullptr);
    EXPECT_EQ(loads, 4);
}
