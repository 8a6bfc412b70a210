/*
 * Tests how pictures become assets and back. Stored or dropped bytes become an Asset with a SHA-1
 * hash and a fresh identifier, and images and device images name that asset. Pictures are decoded
 * once into a shared PictureCache, both the test's RenderResources and a Program's. Failed drops
 * leave the old picture in place. A shared asset lasts until the last drawable naming it is
 * deleted. Each test gets a temporary directory for files and an in-memory document, or opens a
 * SQLite file there to check save and reopen.
 */
#include "model/entities/Asset.h"

#include "CapturedDiagnostics.h"
#include "DocumentStack.h"
#include "TestFiles.h"
#include "graphics/ImageDecoderRegistry.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/Image.h"
#include "model/imaging/PictureCache.h"
#include "model/rendering/RenderResources.h"
#include "store/FetchRequest.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelorama::model;

namespace {

// Encodes picture in the given Qt format. It returns empty bytes when the writer fails, and
// callers take empty bytes to mean the format should be skipped.
QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(picture) ? bytes : QByteArray();
}

QByteArray pngBytes(int width, int height, QColor color = Qt::red)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(color);
    return encoded(picture, "png");
}

// Fetches every object of entity T and casts each to T. A failed fetch is recorded as a test
// failure and yields an empty list.
template <typename T> QList<T*> fetchAll(store::ManagedObjectContext& context)
{
    const store::Result<QList<store::ManagedObject*>> objects = context.execute(T::fetchRequest());
    EXPECT_TRUE(objects.hasValue());
    QList<T*> found;
    if (objects) {
        for (store::ManagedObject* object : objects.value())
            found.append(dynamic_cast<T*>(object));
    }
    return found;
}

QList<Asset*> assets(store::ManagedObjectContext& context)
{
    return fetchAll<Asset>(context);
}

QList<Image*> images(store::ManagedObjectContext& context)
{
    return fetchAll<Image>(context);
}

} // namespace

// Dropped files are written into directory, while stack is a document that lives only in memory.
class AssetTest : public testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(directory, name, bytes);
    }

    QTemporaryDir directory;
    DocumentStack stack = DocumentStack::inMemory();
};

TEST_F(AssetTest, AnAssetKeepsTheBytesTheirHashAndANewIdentifier)
{
    const QByteArray bytes = pngBytes(2, 2);
    // The same bytes inserted twice make two assets: same hash, different identifiers.
    Asset* first = Asset::insertInto(*stack.context, bytes);
    Asset* second = Asset::insertInto(*stack.context, bytes);
    EXPECT_EQ(first->data(), bytes);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(first->sha1Hash()).hasMatch());
    EXPECT_EQ(first->sha1Hash(), second->sha1Hash());
    EXPECT_NE(first->uniqueIdentifier(), second->uniqueIdentifier());

    EXPECT_EQ(*Asset::fetch(second->uniqueIdentifier(), *stack.context), second);
    // An unknown identifier is no error: the fetch succeeds with nullptr.
    EXPECT_EQ(*Asset::fetch(QStringLiteral("none"), *stack.context), nullptr);
}

TEST_F(AssetTest, StoringAPictureReplacesTheImagesAsset)
{
    Image* image = Image::insertInto(*stack.context);
    const QByteArray bytes = pngBytes(2, 2);
    image->storeImageData(bytes);
    const QString first = *image->assetIdentifier();
    image->storeImageData(bytes);
    // Storing the same bytes again gives a new identifier yet leaves one asset, so the replaced
    // asset is removed.
    ASSERT_EQ(assets(*stack.context).size(), 1);
    EXPECT_NE(*image->assetIdentifier(), first);
    EXPECT_EQ(assets(*stack.context).front()->uniqueIdentifier(), *image->assetIdentifier());
}

TEST_F(AssetTest, AnImageWhoseAssetIsGoneHasNoPictureAndSaysSoOnce)
{
    Image* image = Image::insertInto(*stack.context);
    image->setAssetIdentifier(QStringLiteral("missing"));
    testsupport::CapturedDiagnostics diagnostics;
    EXPECT_FALSE(image->image());
    EXPECT_TRUE(image->pictureReference().isNone());
    EXPECT_EQ(diagnostics.take(), "Warning: could not find asset!\n");

    // Bytes that are no picture give none without a word.
    image->storeImageData("not a picture");
    // Clears whatever storing the bytes reported, so only the image() call's output is checked.
    diagnostics.take();
    EXPECT_FALSE(image->image());
    EXPECT_EQ(diagnostics.take(), "");
}

// Opening decodes nothing; the first drawing decodes a picture file once, and every drawable that uses
// it, image or device image, draws that one bitmap.
TEST_F(AssetTest, DrawablesSharingAPictureFileDrawOneBitmapDecodedWhenFirstDrawn)
{
    // A SQLite file is saved and reopened, so the drawables start with no decoded picture.
    const QString path = directory.filePath("document.sqlite");
    const QByteArray bytes = pngBytes(7, 5, QColor(12, 34, 56));
    {
        DocumentStack document = DocumentStack::sqlite(path);
        Asset* asset = Asset::insertInto(*document.context, bytes);
        for (int i = 0; i < 20; ++i) {
            Image::insertInto(*document.context)->setAssetIdentifier(asset->uniqueIdentifier());
            DeviceImage::insertInto(*document.context)->setAssetIdentifier(asset->uniqueIdentifier());
        }
        ASSERT_TRUE(document.context->save());
    }
    DocumentStack document = DocumentStack::sqlite(path);
    QList<ImageLoadable*> drawables;
    for (Image* image : images(*document.context))
        drawables.append(image);
    for (DeviceImage* device : fetchAll<DeviceImage>(*document.context))
        drawables.append(device);
    ASSERT_EQ(drawables.size(), 40);
    const PictureReference first = drawables.front()->pictureReference();
    ASSERT_TRUE(first.isAsset());
    // A fresh RenderResources, whose picture cache has seen nothing yet.
    RenderResources resources;
    EXPECT_EQ(resources.pictures().state(first.sha1(), first.data()), PictureCache::State::absent);

    QSet<qint64> bitmaps;
    for (ImageLoadable* drawable : drawables) {
        const std::optional<graphics::Image> picture =
            drawable->pictureReference().picture(resources.pictures());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), (graphics::Size{7, 5}));
        // The QImage cache key identifies the pixel data, so one key across all 40 drawables means
        // one shared decoded bitmap.
        bitmaps.insert(picture->representations().front().bitmap().cacheKey());
    }
    EXPECT_EQ(bitmaps.size(), 1);
    EXPECT_EQ(resources.pictures().state(first.sha1(), first.data()), PictureCache::State::kept);
}

// Without a program's picture cache an image decodes its asset afresh; while a program's render resources
// live, an image decodes into their cache, and a dropped picture is kept there for the copies that share its
// asset.
TEST_F(AssetTest, ImagesDecodeIntoThePictureCacheOfTheProgramsRenderResources)
{
    const QByteArray bytes = pngBytes(6, 4, QColor(10, 20, 30));
    Image* image = Image::insertInto(*stack.context);
    image->storeImageData(bytes);
    const PictureReference picture = image->pictureReference();
    ASSERT_TRUE(picture.isAsset());
    ASSERT_TRUE(image->image());
    // Before any Program exists, image() still decodes the asset, with no cache involved.
    EXPECT_EQ(image->image()->size(), (graphics::Size{6, 4}));

    // While program lives, ImageLoadable decodes into its picture cache; its destructor unsets
    // that cache when the test ends.
    const RenderResources::Program program;
    PictureCache& pictures = program.resources().pictures();
    EXPECT_EQ(pictures.state(picture.sha1(), picture.data()), PictureCache::State::absent);
    ASSERT_TRUE(image->image());
    EXPECT_EQ(pictures.state(picture.sha1(), picture.data()), PictureCache::State::kept);

    const QByteArray dropped = pngBytes(3, 3, QColor(40, 50, 60));
    Image* other = Image::insertInto(*stack.context);
    // The picture is set already decoded before its bytes are stored, and the cache ends up
    // keeping it without decoding.
    other->setImage(graphics::Image::fromData(dropped));
    other->storeImageData(dropped);
    const store::Result<Asset*> asset =
        Asset::fetch(other->assetIdentifier().value_or(QString()), *stack.context);
    ASSERT_TRUE(asset && *asset);
    EXPECT_EQ(pictures.state((*asset)->sha1Hash(), (*asset)->data()), PictureCache::State::kept)
        << "kept without decoding";
}

TEST_F(AssetTest, ADroppedFileOfEveryDecodableFormatBecomesThePictureAndItsBytesTheAsset)
{
    QImage picture(3, 2, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 40, 10));
    QStringList tried;
    // Only formats Qt can both write and read are tried, and a format whose writer fails is
    // skipped.
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (!QImageReader::supportedImageFormats().contains(format))
            continue;
        const QByteArray bytes = encoded(picture, format.constData());
        if (bytes.isEmpty())
            continue;
        tried.append(QString::fromLatin1(format));
        Image* image = Image::insertInto(*stack.context);
        const auto dropped = image->processDroppedUrl(QUrl::fromLocalFile(write("picture." + format, bytes)));
        ASSERT_TRUE(dropped.hasValue()) << format.constData();
        ASSERT_TRUE(image->image()) << format.constData();
        // Some formats keep only certain sizes (icons are padded); the picture is what the file holds.
        const QSize stored = QImage::fromData(bytes).size();
        EXPECT_EQ(image->image()->size(), (graphics::Size{double(stored.width()), double(stored.height())}))
            << format.constData();
        EXPECT_EQ((*Asset::fetch(*image->assetIdentifier(), *stack.context))->data(), bytes)
            << format.constData();
    }
    // However many formats the platform offers, PNG, JPEG and BMP must have been exercised.
    EXPECT_TRUE(tried.contains("png") && tried.contains("jpeg") && tried.contains("bmp"))
        << tried.join(' ').toStdString();

    // A smallest GIF (1 x 1), a format Qt reads but does not write.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
    Image* image = Image::insertInto(*stack.context);
    ASSERT_TRUE(image->processDroppedUrl(QUrl::fromLocalFile(write("dot.gif", gif))).hasValue());
    EXPECT_EQ(image->image()->size(), (graphics::Size{1, 1}));
}

TEST_F(AssetTest, ADecoderRegisteredWithTheRegistryReadsDroppedFilesToo)
{
    // The registration gives a name, a file extension, a test on the leading bytes and a decoder
    // that returns a 5 x 4 black bitmap.
    graphics::ImageDecoderRegistry::registerDecoder(
        {QStringLiteral("asset-test-format"),
         {QStringLiteral("atf")},
         [](const QByteArray& data) { return data.startsWith("ATF1"); },
         [](const QByteArray&) -> std::optional<graphics::BitmapImageRep> {
             QImage pixels(5, 4, QImage::Format_RGBA8888_Premultiplied);
             pixels.fill(Qt::black);
             return graphics::BitmapImageRep(pixels);
         }});
    Image* image = Image::insertInto(*stack.context);
    ASSERT_TRUE(
        image->processDroppedUrl(QUrl::fromLocalFile(write("picture.atf", "ATF1 pixels"))).hasValue());
    EXPECT_EQ(image->image()->size(), (graphics::Size{5, 4}));
}

TEST_F(AssetTest, ACorruptOrUnreadableFileIsRefusedAndTheOldPictureKept)
{
    Image* image = Image::insertInto(*stack.context);
    ASSERT_TRUE(image->processDroppedUrl(QUrl::fromLocalFile(write("good.png", pngBytes(4, 4)))).hasValue());
    const graphics::Image before = *image->image();
    const QString asset = *image->assetIdentifier();

    QImage large(64, 64, QImage::Format_RGBA8888);
    large.fill(QColor(10, 200, 30));
    // The bad files are plain text, a PNG signature followed by garbage, and an empty file.
    QList<QByteArray> corrupt{QByteArray("hello, this is text"), QByteArray("\x89PNG\r\n\x1a\n garbage", 17),
                              QByteArray()};
    // Files cut short.
    for (const char* format : {"png", "jpeg", "tiff", "webp"}) {
        const QByteArray bytes = encoded(large, format);
        if (!bytes.isEmpty())
            corrupt.append(bytes.left(bytes.size() / 2));
    }
    for (const QByteArray& bytes : corrupt) {
        // Every bad file is written under the same .png name, so the name does not decide whether
        // it decodes.
        const auto dropped = image->processDroppedUrl(QUrl::fromLocalFile(write("bad.png", bytes)));
        ASSERT_FALSE(dropped.hasValue());
        EXPECT_EQ(dropped.error().code(), DroppableError::Code::imageLoadingFailure);
        EXPECT_EQ(dropped.error().localizedDescription(), "The image could not be decoded.");
        // A refused file changes neither the picture nor the asset the image names.
        EXPECT_EQ(*image->image(), before);
        EXPECT_EQ(*image->assetIdentifier(), asset);
    }

    // A path that was never written fails to read, which is reported as a different error code
    // from a failed decode.
    const auto missing = image->processDroppedUrl(QUrl::fromLocalFile(directory.filePath("nothing.png")));
    ASSERT_FALSE(missing.hasValue());
    EXPECT_EQ(missing.error().code(), DroppableError::Code::fileReadFailure);
    EXPECT_FALSE(missing.error().localizedDescription().isEmpty());
    EXPECT_EQ(*image->assetIdentifier(), asset);
    // No failed drop left an asset behind: only the first good file's remains.
    EXPECT_EQ(assets(*stack.context).size(), 1);
}

TEST_F(AssetTest, ACopySharingAnAssetKeepsItsPictureThroughDeletionSaveAndReopen)
{
    const QString path = directory.filePath("document.sqlite");
    QString shared;
    {
        DocumentStack document = DocumentStack::sqlite(path);
        Image* original = Image::insertInto(*document.context);
        ASSERT_TRUE(
            original->processDroppedUrl(QUrl::fromLocalFile(write("a.png", pngBytes(6, 3)))).hasValue());
        shared = *original->assetIdentifier();
        // Duplicate and paste copy the drawable with its asset identifier.
        Image* copy =
            Image::insertInto(*document.context, original->image(), original->rect(), original->fillMode());
        copy->setAssetIdentifier(shared);
        ASSERT_TRUE(document.context->save());

        // The copy still names the asset, so deleting the original and saving keeps it.
        document.context->deleteObject(original);
        ASSERT_TRUE(document.context->save());
    }
    {
        DocumentStack document = DocumentStack::sqlite(path);
        const QList<Image*> reopened = images(*document.context);
        ASSERT_EQ(reopened.size(), 1);
        ASSERT_TRUE(reopened.front()->image());
        EXPECT_EQ(reopened.front()->image()->size(), (graphics::Size{6, 3}));
        EXPECT_EQ(assets(*document.context).size(), 1);

        // The last one to go takes the asset with it.
        document.context->deleteObject(reopened.front());
        ASSERT_TRUE(document.context->save());
    }
    DocumentStack document = DocumentStack::sqlite(path);
    // Deleting the last image naming the asset removed the asset from the saved file as well.
    EXPECT_TRUE(assets(*document.context).isEmpty());
}

TEST_F(AssetTest, ANewPictureOnACopyLeavesTheOriginalsAsset)
{
    Image* original = Image::insertInto(*stack.context);
    ASSERT_TRUE(original->processDroppedUrl(QUrl::fromLocalFile(write("a.png", pngBytes(6, 3)))).hasValue());
    DeviceImage* device = DeviceImage::insertInto(*stack.context);
    device->setAssetIdentifier(original->assetIdentifier());
    Image* copy = Image::insertInto(*stack.context);
    copy->setAssetIdentifier(original->assetIdentifier());

    // A new picture on the copy gives the copy a new asset and leaves the original's in place.
    ASSERT_TRUE(copy->processDroppedUrl(QUrl::fromLocalFile(write("b.png", pngBytes(2, 2)))).hasValue());
    EXPECT_NE(*copy->assetIdentifier(), *original->assetIdentifier());
    EXPECT_TRUE(*Asset::fetch(*original->assetIdentifier(), *stack.context));
    EXPECT_EQ(assets(*stack.context).size(), 2);

    // A device image naming the asset keeps it too.
    stack.context->deleteObject(original);
    EXPECT_EQ(assets(*stack.context).size(), 2);
}

TEST_F(AssetTest, DeletingEveryCopyAtOnceDeletesTheSharedAsset)
{
    Image* original = Image::insertInto(*stack.context);
    original->storeImageData(pngBytes(2, 2));
    Image* copy = Image::insertInto(*stack.context);
    copy->setAssetIdentifier(original->assetIdentifier());
    // Both copies are deleted before any save, and the shared asset is already gone without one.
    stack.context->deleteObject(original);
    stack.context->deleteObject(copy);
    EXPECT_TRUE(assets(*stack.context).isEmpty());
}
