/*
 * Tests copying screenshots through the pasteboard. pasteboardDictionary turns a screenshot into
 * nested maps, PasteboardArchive and ScreenshotPasteboard turn those maps into bytes and back,
 * checkedPasteboardDictionary vets them, and insertFromPasteboardDictionary builds the copy in a
 * context. The helpers below chain these steps, so most tests copy from one TestDocument and paste
 * into the same or another document, then compare fields. Other tests edit the maps by hand to
 * find which values refuse the whole screenshot, which are dropped and which are taken as stored.
 * The last test damages the sqlite store so that fetching an asset fails.
 */
#include "document/pasteboard/PasteboardSerialization.h"

#include "CapturedDiagnostics.h"
#include "TestDocument.h"
#include "document/pasteboard/PasteboardArchive.h"
#include "document/pasteboard/ScreenshotPasteboard.h"
#include "foundation/BundleInfo.h"
#include "model/attributes/GeometryText.h"
#include "model/entities/Asset.h"
#include "model/entities/Canvas.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DocumentModel.h"
#include "model/entities/Drawable.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/TextRect.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"
#include "store/PersistentStoreCoordinator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

using namespace pelorama;
using document::checkedPasteboardDictionary;
using document::insertFromPasteboardDictionary;
using document::pasteboardDictionary;

namespace {

// Sends a dictionary to bytes and back, as a real paste reads it. A failure at any stage is
// recorded as a test failure and the function still returns, with an empty map, so the caller's
// own assertions show what went missing.
QVariantMap throughArchive(const QVariantMap& dictionary)
{
    const auto data = document::PasteboardArchive::archivedData(dictionary);
    // The error text is read only when there is no value, because the ternary guards it.
    EXPECT_TRUE(data.hasValue()) << (data ? "" : data.error().toStdString());
    const auto read = document::ScreenshotPasteboard::screenshotDictionary(*data);
    EXPECT_TRUE(read.has_value());
    // If nothing could be read, the fallback is built from an empty map, so only the EXPECT above
    // reports that case.
    const auto checked = read.value_or(QVariantMap());
    EXPECT_TRUE(checked.hasValue()) << (checked ? "" : checked.error().toStdString());
    return checked ? *checked : QVariantMap();
}

// The reference dynamic_cast throws std::bad_cast if the inserted object is not a Screenshot.
// Pending changes are processed before returning, so callers read the new object after the context
// has handled them.
model::Screenshot& paste(const QVariantMap& checked, store::ManagedObjectContext& context)
{
    auto& screenshot =
        dynamic_cast<model::Screenshot&>(insertFromPasteboardDictionary("Screenshot", checked, context));
    context.processPendingChanges();
    return screenshot;
}

QString identifierOf(model::Drawable* drawable)
{
    // Reads uniqueIdentifier through key-value coding, which needs every drawable passed here to
    // also be a ManagedObject.
    return dynamic_cast<store::ManagedObject*>(drawable)->valueForKey("uniqueIdentifier").toString();
}

// An empty string means the dictionary passed the check; otherwise it is the check's message.
QString problemWith(const QVariantMap& dictionary)
{
    const auto checked = checkedPasteboardDictionary("Screenshot", dictionary);
    return checked ? QString() : checked.error();
}

// A screenshot dictionary with one drawable mapping, and the drawable inside it, changed by change.
QVariantMap withMappingChanged(QVariantMap dictionary, int index,
                               const std::function<void(QVariantMap& mapping, QVariantMap& drawable)>& change)
{
    // Qt containers are values, so each level is a copy. The edits are written back upward,
    // drawable into extras, extras into mapping, mapping into list and list into dictionary, and
    // skipping any step loses the change. index must lie within the list.
    QVariantList mappings = dictionary.value("drawableMappings").toList();
    QVariantMap mapping = mappings[index].toMap();
    QVariantMap extras = mapping.value("__extras__").toMap();
    QVariantMap drawable = extras.value("drawable").toMap();
    change(mapping, drawable);
    extras.insert("drawable", drawable);
    mapping.insert("__extras__", extras);
    mappings[index] = mapping;
    dictionary.insert("drawableMappings", mappings);
    return dictionary;
}

} // namespace

// After a trip through the archive into a second document, the copy keeps its attributes and the
// order of its mappings. Each pasted mapping names its own drawable's uniqueIdentifier, and that
// identifier differs from the source's, so the paste hands out fresh identifiers.
TEST(PasteboardSerializationTest,
     AScreenshotTravelsToAnotherDocumentWithItsDrawablesInOrderUnderNewIdentifiers)
{
    TestDocument source;
    // The filled screenshot holds three mappings in this order: a TextRect caption, an Image and a
    // DeviceImage. The checks below index them by that order.
    model::Screenshot& original = source.addFilledScreenshot("Home", 0);
    original.setBackgroundType(model::BackgroundType::solid);
    TestDocument target;

    model::Screenshot& copy = paste(throughArchive(pasteboardDictionary(original)), target.context());

    EXPECT_EQ(copy.name(), "Home");
    EXPECT_EQ(copy.backgroundType(), model::BackgroundType::solid);
    EXPECT_EQ(copy.size(), original.size());
    EXPECT_EQ(copy.gradientEndColor(), original.gradientEndColor());
    const QList<model::DrawableMapping*> originals = original.drawableMappings();
    const QList<model::DrawableMapping*> copies = copy.drawableMappings();
    ASSERT_EQ(copies.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copies[i]->drawableType(), originals[i]->drawableType());
        ASSERT_NE(copies[i]->drawable(), nullptr);
        // A mapping's identifier must equal the uniqueIdentifier of the drawable it points to.
        EXPECT_EQ(copies[i]->identifier(), identifierOf(copies[i]->drawable()));
        EXPECT_NE(copies[i]->identifier(), originals[i]->identifier());
    }
    auto* caption = dynamic_cast<model::TextRect*>(copies[0]->drawable());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "**Hello**");
    EXPECT_EQ(caption->font(), dynamic_cast<model::TextRect*>(originals[0]->drawable())->font());
    auto* image = dynamic_cast<model::Image*>(copies[1]->drawable());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->fillMode(), model::FillMode::aspectFit);
    ASSERT_TRUE(image->image().has_value());
    EXPECT_EQ(image->image()->size(), (graphics::Size{3, 2}));
    EXPECT_EQ(dynamic_cast<model::DeviceImage*>(copies[2]->drawable())->scaleFactor(), 0.25);
    // The copy is complete: it saves and the identifiers it names resolve after the save.
    EXPECT_TRUE(target.context().save().hasValue());
}

// Pasting one checked dictionary twice must give two screenshots and two images but a single
// asset. That asset keeps the source's uniqueIdentifier, bytes and sha1, so a second paste reuses
// the asset it finds rather than inserting another.
TEST(PasteboardSerializationTest, SharedAssetsArriveOnceWithTheirIdentifierBytesAndHash)
{
    TestDocument source;
    model::Screenshot& original = source.addFilledScreenshot("Home", 0);
    // The filled screenshot's image is backed by the only asset in the source, so front() is that
    // asset.
    const auto* sourceAsset =
        dynamic_cast<model::Asset*>((*source.context().execute(model::Asset::fetchRequest())).front());
    const QVariantMap checked = throughArchive(pasteboardDictionary(original));
    TestDocument target;

    paste(checked, target.context());
    paste(checked, target.context());

    ASSERT_EQ(target.count<model::Asset>(), 1);
    const auto* pastedAsset =
        dynamic_cast<model::Asset*>((*target.context().execute(model::Asset::fetchRequest())).front());
    EXPECT_EQ(pastedAsset->uniqueIdentifier(), sourceAsset->uniqueIdentifier());
    EXPECT_EQ(pastedAsset->data(), sourceAsset->data());
    EXPECT_EQ(pastedAsset->sha1Hash(), sourceAsset->sha1Hash());
    EXPECT_EQ(target.count<model::Screenshot>(), 2);
    EXPECT_EQ(target.count<model::Image>(), 2);
}

// The dictionary leaves out the screenshot's uniqueIdentifier, the mapping's identifier, its back
// link to the screenshot and the drawable's uniqueIdentifier. It keeps assetIdentifier and nests
// the asset itself under the drawable's extras.
TEST(PasteboardSerializationTest, DictionariesCarryWhatTravelsAndLeaveBehindWhatLinksBack)
{
    TestDocument document;
    model::Screenshot& screenshot = document.addFilledScreenshot("Home", 0);
    const QVariantMap dictionary = pasteboardDictionary(screenshot);
    EXPECT_FALSE(dictionary.contains("uniqueIdentifier"));
    const QVariantList mappings = dictionary.value("drawableMappings").toList();
    ASSERT_EQ(mappings.size(), 3);
    const QVariantMap mapping = mappings[1].toMap();
    EXPECT_EQ(mapping.value("drawableType"), "Image");
    EXPECT_FALSE(mapping.contains("identifier"));
    EXPECT_FALSE(mapping.contains("screenshot"));
    // Path to a drawable: mapping, then __extras__, then drawable. The asset sits one level
    // deeper, under the drawable's own __extras__.
    const QVariantMap image = mapping.value("__extras__").toMap().value("drawable").toMap();
    EXPECT_FALSE(image.contains("uniqueIdentifier"));
    EXPECT_TRUE(image.contains("assetIdentifier"));
    const QVariantMap asset = image.value("__extras__").toMap().value("asset").toMap();
    EXPECT_EQ(asset.value("uniqueIdentifier"), image.value("assetIdentifier"));
    EXPECT_EQ(asset.value("data").toByteArray(), smallPng());

    // No drawables: an empty list, and a paste with no mappings.
    model::Screenshot& empty = document.addScreenshot("Empty", 1);
    const QVariantMap emptyDictionary = pasteboardDictionary(empty);
    EXPECT_EQ(emptyDictionary.value("drawableMappings"), QVariantList());
    // A screenshot with no drawables still carries an empty list, and pasting it gives no
    // mappings.
    EXPECT_TRUE(paste(throughArchive(emptyDictionary), document.context()).drawableMappings().isEmpty());
}

// An attribute set to nothing is left out of the dictionary. The pasted copy then holds the same
// value a freshly inserted screenshot gets in an unrelated document.
TEST(PasteboardSerializationTest, AnAttributeThatIsNilArrivesAsTheDefaultOfANewObject)
{
    TestDocument document;
    model::Screenshot& screenshot = document.addScreenshot("Plain", 0);
    screenshot.setSolidBackgroundColor(std::nullopt);
    const QVariantMap dictionary = pasteboardDictionary(screenshot);
    EXPECT_FALSE(dictionary.contains("solidBackgroundColor"));

    model::Screenshot& copy = paste(throughArchive(dictionary), document.context());
    TestDocument fresh;
    EXPECT_EQ(copy.solidBackgroundColor(),
              model::Screenshot::insertInto(fresh.context())->solidBackgroundColor());
    // A valid primitive value shows that the default is stored on the copy, not merely reported
    // when read.
    EXPECT_TRUE(copy.primitiveValue("solidBackgroundColor").isValid());
}

// An Image built straight from PNG data has no Asset. Its picture is copied with identical PNG
// bytes, and no Asset entity appears in the document.
TEST(PasteboardSerializationTest, APictureWithoutAnAssetTravelsAsItIs)
{
    TestDocument document;
    model::Screenshot& screenshot = document.addScreenshot("Pictured", 0);
    model::Image& image = *model::Image::insertInto(document.context(), graphics::Image::fromData(smallPng()),
                                                    {{0, 0}, {3, 2}}, model::FillMode::stretch);
    model::DrawableMapping::insert(image, screenshot, document.context());

    model::Screenshot& copy = paste(throughArchive(pasteboardDictionary(screenshot)), document.context());

    auto* pasted = dynamic_cast<model::Image*>(copy.drawableMappings().front()->drawable());
    ASSERT_TRUE(pasted && pasted->image());
    EXPECT_EQ(pasted->image()->pngData(), image.image()->pngData());
    EXPECT_EQ(document.count<model::Asset>(), 0);
}

// The pasteboard type is the bundle identifier followed by ".Screenshot". The inner Override is
// undone at the closing brace, before the second one takes effect.
TEST(PasteboardSerializationTest, PasteboardTypeIsQualifiedByTheBundleIdentifier)
{
    {
        foundation::BundleInfo::Override info({{"CFBundleIdentifier", "org.example.Pelorama"}});
        EXPECT_EQ(document::ScreenshotPasteboard::pasteboardType(), "org.example.Pelorama.Screenshot");
    }
    // With no bundle identifier at all, a fixed default prefix is used instead.
    foundation::BundleInfo::Override none({});
    EXPECT_EQ(document::ScreenshotPasteboard::pasteboardType(), "com.quillory.Screenshot");
}

// A value of a kind the store does not keep for its attribute refuses the whole screenshot; a value the
// store keeps is taken as it is, also where it names no case or is no geometry the document would write.
TEST(PasteboardSerializationTest, ValuesOfTheWrongKindRefuseTheWholeScreenshotAndStoredOnesAreTaken)
{
    TestDocument document;
    const QVariantMap good = pasteboardDictionary(document.addFilledScreenshot("Home", 0));
    ASSERT_EQ(problemWith(good), QString());

    const auto with = [&](const QString& key, const QVariant& value) {
        QVariantMap changed = good;
        changed.insert(key, value);
        return problemWith(changed);
    };
    // The message names both the attribute and the entity.
    EXPECT_EQ(with("name", 12), "The name of a Screenshot is not valid.");
    EXPECT_FALSE(with("order", "first").isEmpty());
    // order holds a real, but NaN is still refused.
    EXPECT_FALSE(with("order", std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_FALSE(with("backgroundType", "gradient").isEmpty());
    EXPECT_FALSE(with("backgroundType", 1.5).isEmpty());
    // Geometry is stored as text, as the accepted cases below show, so a Size value is the wrong
    // kind.
    EXPECT_FALSE(with("size", QVariant::fromValue(graphics::Size{10, 10})).isEmpty());
    EXPECT_FALSE(with("gradientStartColor", "red").isEmpty());
    // __extras__ must be a map; a list refuses the screenshot.
    EXPECT_FALSE(with("__extras__", QVariantList()).isEmpty());
    // As a store may hold them: an integer that names no case, geometry the document would not write.
    EXPECT_EQ(with("backgroundType", 2), QString());
    EXPECT_EQ(with("backgroundType", -1), QString());
    EXPECT_EQ(with("size", "10,nan"), QString());
    EXPECT_EQ(with("size", "-1,5"), QString());
    // An integer stands for a real; keys the entity lacks are ignored.
    EXPECT_EQ(with("order", 3), QString());
    EXPECT_EQ(with("favourite", true), QString());

    // Deeper down: a caption's alignment.
    const auto deep = [&](const QVariant& alignment) {
        return problemWith(withMappingChanged(good, 0, [&](QVariantMap&, QVariantMap& drawable) {
            drawable.insert("verticalAlignment", alignment);
        }));
    };
    EXPECT_EQ(deep(7), QString());
    // A fault in a nested drawable refuses the whole screenshot, with the inner message after a
    // Screenshot prefix.
    EXPECT_EQ(deep("top"), "A Screenshot is not valid: The verticalAlignment of a TextRect is not valid.");
}

// A value of another kind under a relationship's name carries no related object: the relationship is left
// as a new object has it, and the rest of the object is filled.
TEST(PasteboardSerializationTest, AValueOfAnotherKindUnderARelationshipsNameIsSkippedAndTheRestFilled)
{
    // Tries five values under drawableMappings that are not a list made only of maps: text, a
    // number, a list of numbers, a list mixing a map with text, and a bare map. Each time the
    // check drops the key, the paste keeps the other fields such as the name, and the copy has no
    // mappings.
    TestDocument document;
    QVariantMap dictionary = pasteboardDictionary(document.addFilledScreenshot("Home", 0));
    dictionary.insert("name", "Kept");
    const QVariant mapping = dictionary.value("drawableMappings").toList().front();
    for (const QVariant& value : {QVariant("none"), QVariant(12), QVariant(QVariantList{1, 2}),
                                  QVariant(QVariantList{mapping, "and text"}), QVariant(mapping)}) {
        // Two of the values share the QVariantList type name, so a failure's trace tells only the
        // kind of value, not which of those two lists it was.
        SCOPED_TRACE(value.typeName());
        dictionary.insert("drawableMappings", value);
        const auto checked = checkedPasteboardDictionary("Screenshot", dictionary);
        ASSERT_TRUE(checked.hasValue()) << checked.error().toStdString();
        EXPECT_FALSE(checked->contains("drawableMappings"));
        model::Screenshot& pasted = paste(*checked, document.context());
        EXPECT_EQ(pasted.name(), "Kept");
        EXPECT_TRUE(pasted.drawableMappings().isEmpty());
    }
}

// Geometry travels as the text the store holds, whatever it reads as; the pasted screenshot reads and
// draws it as the document it came from does.
TEST(PasteboardSerializationTest, GeometryTravelsAsTheTextTheStoreHolds)
{
    // Each stored rect text, whether infinite, NaN, overflowing at 1e309, spaced or not numeric,
    // must paste unchanged, read back as its source document would parse it, and still render.
    TestDocument document;
    const QVariantMap good = pasteboardDictionary(document.addFilledScreenshot("Home", 0));
    for (const char* stored : {"inf,0,10,10", "0,nan,10,10", "1.7976931348623157e308,0,1e308,10",
                               "0,0,1e309,10", "1.5, 2, 3, 4", "a rectangle", "2,2,20,10"}) {
        SCOPED_TRACE(stored);
        const QVariantMap dictionary = withMappingChanged(
            good, 1, [&](QVariantMap&, QVariantMap& drawable) { drawable.insert("rect", stored); });
        const auto checked = checkedPasteboardDictionary("Screenshot", dictionary);
        ASSERT_TRUE(checked.hasValue()) << checked.error().toStdString();
        TestDocument target;
        model::Screenshot& pasted = paste(*checked, target.context());
        auto* image = dynamic_cast<model::Image*>(pasted.drawableMappings()[1]->drawable());
        ASSERT_NE(image, nullptr);
        // The primitive value must be exactly the original text, not a normalised rewrite.
        EXPECT_EQ(image->primitiveValue("rect"), QString(stored));
        // Compared as text, so that a NaN equals itself.
        EXPECT_EQ(model::rawValue(image->rect()),
                  model::rawValue(model::rectFromRawValue(stored).value_or(graphics::Rect::zero())));
        model::RenderResources resources;
        const graphics::Image rendered =
            model::DetachedCanvas(pasted.makeCanvas())
                .render(resources, model::CanvasRenderingMode::exportImage, {60, 40}, 1);
        // A 60 by 40 export at scale 1 must still produce at least one representation despite the
        // odd geometry.
        EXPECT_FALSE(rendered.representations().empty());
    }
}

// A mapping with an unknown drawableType and one with no __extras__ would map no drawable, so the
// paste drops both and keeps only the DeviceImage mapping.
TEST(PasteboardSerializationTest, MappingsThatWouldMapNothingAreLeftOut)
{
    TestDocument document;
    QVariantMap dictionary = pasteboardDictionary(document.addFilledScreenshot("Home", 0));
    QVariantList mappings = dictionary.value("drawableMappings").toList();
    QVariantMap unknown = mappings[0].toMap();
    unknown.insert("drawableType", "Gradient");
    QVariantMap bare = mappings[1].toMap();
    bare.remove("__extras__");
    dictionary.insert("drawableMappings", QVariantList{unknown, bare, mappings[2]});

    const auto checked = checkedPasteboardDictionary("Screenshot", dictionary);
    ASSERT_TRUE(checked.hasValue());
    model::Screenshot& copy = paste(*checked, document.context());
    ASSERT_EQ(copy.drawableMappings().size(), 1);
    EXPECT_EQ(copy.drawableMappings().front()->drawableType(), "DeviceImage");
    // Four mappings in all: the source's three plus the one pasted.
    EXPECT_EQ(document.count<model::DrawableMapping>(), 4);
}

// Identifiers written into the dictionary that already belong to objects in the same document are
// replaced, both for the mapping and for its drawable.
TEST(PasteboardSerializationTest, IdentifiersThatStayBehindAreNotTakenFromAPaste)
{
    TestDocument document;
    model::Screenshot& original = document.addFilledScreenshot("Home", 0);
    const QString captionIdentifier = original.drawableMappings().front()->identifier();
    const QVariantMap dictionary = withMappingChanged(
        pasteboardDictionary(original), 0, [&](QVariantMap& caption, QVariantMap& drawable) {
            caption.insert("identifier", captionIdentifier);
            drawable.insert("uniqueIdentifier", captionIdentifier);
        });

    model::Screenshot& copy =
        paste(*checkedPasteboardDictionary("Screenshot", dictionary), document.context());
    EXPECT_NE(copy.drawableMappings().front()->identifier(), captionIdentifier);
    EXPECT_NE(identifierOf(copy.drawableMappings().front()->drawable()), captionIdentifier);
}

// Builds a sqlite-backed context by hand, without TestDocument, so the store file's path is known
// and can be damaged directly.
TEST(PasteboardSerializationTest, AnAssetThatCannotBeFetchedIsReportedOnALineOfItsOwnAndLeftOut)
{
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("persistentStore");
    auto coordinator = std::make_shared<store::PersistentStoreCoordinator>(model::documentModel());
    ASSERT_TRUE(coordinator->addPersistentStore(store::PersistentStore::Type::sqlite, path).hasValue());
    store::ManagedObjectContext context(store::ManagedObjectContext::ConcurrencyType::mainQueue);
    context.setPersistentStoreCoordinator(coordinator);
    model::Image& image = *model::Image::insertInto(context);
    // The image only names an asset; no Asset object is inserted for it.
    image.setValueForKey(QStringLiteral("0F1E2D3C"), "assetIdentifier");
    // The store loses its asset table behind the document's back, so fetching an asset fails.
    sqlite3* database = nullptr;
    // The file at this path was created when the store was added above, so opening it here reaches
    // the same database.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, "DROP TABLE Asset", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);

    testsupport::CapturedDiagnostics diagnostics;
    // Copying must not fail outright. It keeps the assetIdentifier and omits the extras key, since
    // no asset was fetched to nest there.
    const QVariantMap dictionary = pasteboardDictionary(image);
    const QString output = QString::fromStdString(diagnostics.take());

    EXPECT_FALSE(dictionary.contains(QString(document::pasteboardExtrasKey)));
    EXPECT_EQ(dictionary.value("assetIdentifier"), "0F1E2D3C");
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    // Exactly one diagnostic line: the prefix followed by the fetch error's own text, which the
    // next check requires to be non-empty.
    ASSERT_EQ(lines.size(), 1) << output.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Error fetching asset: ")) << output.toStdString();
    EXPECT_GT(lines[0].size(), QString("Error fetching asset: ").size());
}
