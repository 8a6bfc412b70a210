// Pasting crafted clipboard items whose many places all refer to one large value, as a keyed archive may
// (it keeps each text once, however many places name it, and may do so with data): the item is small,
// the screenshot it would make is not. One text of translations 32 million characters long makes an item
// of about 32.5 MB; one caption text of 2^20 characters, an item of about 1 MB; 1,000 pictures naming
// 1,000 asset identifiers, all with one 4.3 MB picture's asset, an item of about 4.4 MB. Each should be
// refused, with a message, well within a second.
//
// Beside them, a real copy of a screenshot with one picture of 40 MB, which must paste.

#include "RenderBenchmarkMain.h"
#include "SharedArchiveData.h"
#include "document/editing/EditActions.h"
#include "document/editing/ScreenshotList.h"
#include "document/package/DocumentPackage.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "foundation/KeyedArchiver.h"
#include "graphics/ArchivedValues.h"
#include "model/attributes/StoredTextBounds.h"
#include "model/entities/Asset.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"
#include "model/rendering/RenderResources.h"
#include "store/FetchRequest.h"
#include "store/ManagedObjectContext.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace pelorama;

namespace {

constexpr int captionCount = 1000;

// The screenshots of a context in the order they were inserted; nothing is selected.
class PlainList : public document::ScreenshotList
{
public:
    explicit PlainList(store::ManagedObjectContext& context)
        : m_context(context)
    {}

    QList<model::Screenshot*> arrangedScreenshots() const override
    {
        QList<model::Screenshot*> screenshots;
        const auto found = m_context.execute(store::FetchRequest(model::entityName<model::Screenshot>()));
        for (store::ManagedObject* object : found ? *found : QList<store::ManagedObject*>())
            screenshots.append(dynamic_cast<model::Screenshot*>(object));
        return screenshots;
    }
    model::Screenshot* selectedScreenshot() const override { return nullptr; }
    void selectScreenshot(model::Screenshot&) override {}
    void removeScreenshot(model::Screenshot& screenshot) override { m_context.deleteObject(&screenshot); }

private:
    store::ManagedObjectContext& m_context;
};

// Translations in 32 languages, each text as long as a text may be: the longest whole a caption's
// translations may be.
QString longestTranslations()
{
    QJsonObject texts;
    const QString text(model::StoredTextBounds::maximumLength - 64, u'x');
    for (const char* code :
         {"ar", "bg", "ca", "cs", "da", "de", "el", "es", "fa", "fi", "fr", "he", "hi", "hu", "id", "it",
          "ja", "ko", "ms", "nb", "nl", "pl", "pt", "ro", "ru", "sk", "sv", "th", "tr", "uk", "vi", "zh"})
        texts.insert(QLatin1String(code), text);
    return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
}

// A clipboard item of one screenshot with captionCount captions, each holding value under key.
QByteArray sharedItem(const QString& key, const QString& value)
{
    document::DocumentPackage source;
    source.initializeNewDocument(document::DocumentPackage::typeName());
    store::ManagedObjectContext& context = *source.managedObjectContext();
    model::Screenshot& screenshot = *model::Screenshot::insertInto(context);
    screenshot.setName(QStringLiteral("Shared"));
    model::TextRect& caption = *model::TextRect::insertInto(context);
    model::DrawableMapping::insert(caption, screenshot, context);
    context.processPendingChanges();
    QVariantMap dictionary = document::pasteboardDictionary(screenshot);
    QVariantMap mapping = dictionary.value(QStringLiteral("drawableMappings")).toList().constFirst().toMap();
    QVariantMap extras = mapping.value(document::pasteboardExtrasKey).toMap();
    QVariantMap drawable = extras.value(QStringLiteral("drawable")).toMap();
    drawable.insert(key, value);
    extras.insert(QStringLiteral("drawable"), drawable);
    mapping.insert(document::pasteboardExtrasKey, extras);
    dictionary.insert(QStringLiteral("drawableMappings"), QVariantList(captionCount, mapping));
    // As another program may write it: the archiver keeps each text once.
    const auto archive = foundation::KeyedArchiver(graphics::archivedValueCoders()).archivedData(dictionary);
    return archive ? *archive : QByteArray();
}

void pasteSharedText(benchmark::State& state, const QByteArray& item)
{
    if (item.isEmpty()) {
        state.SkipWithError("the item could not be made");
        return;
    }
    document::DocumentPackage target;
    target.initializeNewDocument(document::DocumentPackage::typeName());
    PlainList list(*target.managedObjectContext());
    document::EditActions actions(*target.managedObjectContext(), list);
    for (auto _ : state) {
        const std::optional<document::ActionAlert> alert = actions.paste({item});
        if (!alert) {
            state.SkipWithError("the item was pasted");
            break;
        }
    }
    state.counters["bytes"] = double(item.size());
}

void pasteSharedTranslations(benchmark::State& state)
{
    static const QByteArray item = sharedItem(QStringLiteral("translations"), longestTranslations());
    pasteSharedText(state, item);
}
BENCHMARK(pasteSharedTranslations)->Unit(benchmark::kMillisecond)->UseRealTime();

void pasteSharedCaption(benchmark::State& state)
{
    static const QByteArray item =
        sharedItem(QStringLiteral("text"), QString(model::StoredTextBounds::maximumLength, u'x'));
    pasteSharedText(state, item);
}
BENCHMARK(pasteSharedCaption)->Unit(benchmark::kMillisecond)->UseRealTime();

// A PNG file of noise, which does not compress, of about bytes.
QByteArray noisePng(qsizetype bytes)
{
    const int side = int(std::sqrt(double(bytes) / 4));
    QImage noise(side, side, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), side);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG", 0);
    return png;
}

// A screenshot of one picture whose asset holds png, in a new document of its own.
struct PicturedSource
{
    document::DocumentPackage package;
    model::Screenshot* screenshot = nullptr;

    explicit PicturedSource(const QByteArray& png)
    {
        package.initializeNewDocument(document::DocumentPackage::typeName());
        store::ManagedObjectContext& context = *package.managedObjectContext();
        screenshot = model::Screenshot::insertInto(context);
        screenshot->setName(QStringLiteral("Pictured"));
        screenshot->setSize({1242, 2208});
        model::Asset& asset = *model::Asset::insertInto(context, png);
        model::Image& image = *model::Image::insertInto(context);
        image.setAssetIdentifier(asset.uniqueIdentifier());
        model::DrawableMapping::insert(image, *screenshot, context);
        context.processPendingChanges();
    }
};

// 1,000 pictures, each naming an asset identifier of its own, all bringing one asset of a 4.3 MB PNG.
QByteArray sharedPictureItem()
{
    const QByteArray marker = "one picture for all";
    PicturedSource source(marker);
    QVariantMap dictionary = document::pasteboardDictionary(*source.screenshot);
    const QVariantMap picture =
        dictionary.value(QStringLiteral("drawableMappings")).toList().constFirst().toMap();
    QVariantList mappings;
    for (int i = 0; i < captionCount; ++i) {
        QVariantMap mapping = picture;
        QVariantMap extras = mapping.value(document::pasteboardExtrasKey).toMap();
        QVariantMap image = extras.value(QStringLiteral("drawable")).toMap();
        image.insert(QStringLiteral("assetIdentifier"), QStringLiteral("picture-%1").arg(i));
        extras.insert(QStringLiteral("drawable"), image);
        mapping.insert(document::pasteboardExtrasKey, extras);
        mappings.append(mapping);
    }
    dictionary.insert(QStringLiteral("drawableMappings"), mappings);
    const auto archive = foundation::KeyedArchiver(graphics::archivedValueCoders()).archivedData(dictionary);
    return archive ? testsupport::sharingData(*archive, marker, noisePng(4'300'000)) : QByteArray();
}

void pasteSharedPicture(benchmark::State& state)
{
    static const QByteArray item = sharedPictureItem();
    pasteSharedText(state, item);
}
BENCHMARK(pasteSharedPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// A real copy of a screenshot with a 40 MB picture, pasted into a new document each time.
void pasteLargePicture(benchmark::State& state)
{
    static const QByteArray item = [] {
        PicturedSource source(noisePng(40'000'000));
        // As the program's own copy writes it.
        const auto archive = foundation::KeyedArchiver(graphics::archivedValueCoders())
                                 .archivedData(document::pasteboardDictionary(*source.screenshot));
        return archive ? *archive : QByteArray();
    }();
    if (item.isEmpty()) {
        state.SkipWithError("the item could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<document::DocumentPackage>();
        target->initializeNewDocument(document::DocumentPackage::typeName());
        PlainList list(*target->managedObjectContext());
        document::EditActions actions(*target->managedObjectContext(), list);
        state.ResumeTiming();
        if (const std::optional<document::ActionAlert> alert = actions.paste({item})) {
            const std::string why = ("the item was refused: " + alert->informativeText).toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(item.size());
}
BENCHMARK(pasteLargePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchmarks::renderBenchmarkMain(argc, argv);
}
