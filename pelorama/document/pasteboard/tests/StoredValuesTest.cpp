// A number a document holds stays as it is on every road a copy takes: key-value coding, the inspector,
// copy and paste, duplicate. Only drawing bounds what it does with one. So do an integer that names no
// case and a colour beyond 0 ... 1, which drawing takes as the first case and as the clamped colour.
#include "TestDocument.h"
#include "document/editing/EditActions.h"
#include "document/pasteboard/PasteboardArchive.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "ledgerline/core/PropertyCollection.h"
#include "model/entities/Canvas.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Entity.h"
#include "model/rendering/DetachedCanvas.h"
#include "model/rendering/RenderResources.h"
#include "store/EntityDescription.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <limits>

using namespace pelorama;

namespace {

// Values far from what the inspector and the templates make, none within the ranges the document once
// read numbers into: each is what a program following the document's rules may have stored.
struct StoredNumber
{
    const char* entity;
    const char* key;
    double value;
    const char* row; // the inspector row that shows it
};

const StoredNumber storedNumbers[] = {
    {"TextRect", "shadowDepth", 12, "Depth"},
    {"Image", "shadowDepth", -3, "Depth"},
    {"DeviceImage", "shadowDepth", 1e300, "Depth"},
    {"DeviceImage", "scaleFactor", 25, "Scale factor"},
    {"DeviceImage", "scaleFactor", -0.5, "Scale factor"},
    {"Image", "shadowBlurRadius", 150, "Blur radius"},
    {"TextRect", "shadowBlurRadius", -4, "Blur radius"},
    {"TextRect", "shadowDistance", 1e15, "Distance"},
    {"Image", "shadowAngle", -30, "Angle"},
    {"DeviceImage", "shadowAngle", 725, "Angle"},
    {"Image", "shadowDistance", std::numeric_limits<double>::infinity(), "Distance"},
};

model::Entity* drawableOf(model::Screenshot& screenshot, const QString& entity)
{
    for (model::DrawableMapping* mapping : screenshot.drawableMappings()) {
        auto* drawable = dynamic_cast<model::Entity*>(mapping->drawable());
        if (drawable && drawable->entity().name() == entity)
            return drawable;
    }
    return nullptr;
}

// The dictionary of the first drawable of entity in a screenshot's pasteboard dictionary.
QVariantMap drawableDictionaryOf(const QVariantMap& screenshot, const QString& entity)
{
    for (const QVariant& mapping : screenshot.value("drawableMappings").toList()) {
        const QVariantMap fields = mapping.toMap();
        if (fields.value("drawableType") == entity)
            return fields.value(document::pasteboardExtrasKey).toMap().value("drawable").toMap();
    }
    return {};
}

QVariant shownIn(model::Entity& entity, const QString& rowName)
{
    const auto collection = entity.makePropertyCollection();
    for (const auto& group : collection->groups()) {
        for (const auto& property : group->properties()) {
            if (property->name() == rowName)
                return property->value();
        }
    }
    return {};
}

std::string describe(const StoredNumber& test)
{
    return std::string(test.entity) + "." + test.key + " = " + std::to_string(test.value);
}

} // namespace

TEST(StoredValues, ANumberStaysAsStoredThroughKeyValueCodingTheInspectorCopyPasteAndDuplicate)
{
    for (const StoredNumber& test : storedNumbers) {
        SCOPED_TRACE(describe(test));
        QGuiApplication::clipboard()->clear();
        TestDocument document;
        document::EditActions actions{document.context(), document};
        model::Screenshot& source = document.addFilledScreenshot("Stored", 0);
        model::Entity* drawable = drawableOf(source, test.entity);
        ASSERT_NE(drawable, nullptr);
        const QVariant value(test.value);

        // As a store written elsewhere holds it, and as key-value coding (the inspector's binding) writes it.
        drawable->storeValue(value, test.key);
        EXPECT_EQ(drawable->valueForKey(test.key), value);
        EXPECT_EQ(shownIn(*drawable, test.row), value);
        drawable->setValueForKey(QVariant(0.5), test.key);
        drawable->setValueForKey(value, test.key);
        EXPECT_EQ(drawable->primitiveValue(test.key), value);

        // The copy carries the value as the store holds it; a paste and a duplicate store it so.
        const QVariantMap copied = document::pasteboardDictionary(source);
        const QVariantMap copiedDrawable = drawableDictionaryOf(copied, test.entity);
        EXPECT_EQ(copiedDrawable.value(test.key), value);
        EXPECT_EQ(actions.paste({*document::PasteboardArchive::archivedData(copied)}), std::nullopt);
        document.selectScreenshot(source);
        EXPECT_EQ(actions.duplicateSelection(), std::nullopt);

        const QList<model::Screenshot*> screenshots = document.arrangedScreenshots();
        ASSERT_EQ(screenshots.size(), 3);
        for (model::Screenshot* copy : screenshots) {
            model::Entity* copiedEntity = drawableOf(*copy, test.entity);
            ASSERT_NE(copiedEntity, nullptr);
            EXPECT_EQ(copiedEntity->primitiveValue(test.key), value) << copy->name().toStdString();
            EXPECT_EQ(copiedEntity->valueForKey(test.key), value) << copy->name().toStdString();
        }
    }
}

namespace {

model::Entity* entityOf(model::Screenshot& screenshot, const QString& entity)
{
    return entity == "Screenshot" ? &screenshot : drawableOf(screenshot, entity);
}

QImage rendered(model::Screenshot& screenshot)
{
    model::RenderResources resources;
    return model::DetachedCanvas(screenshot.makeCanvas())
        .render(resources, model::CanvasRenderingMode::exportImage, screenshot.size(), 1)
        .representations()
        .front()
        .bitmap();
}

} // namespace

TEST(StoredValues, AnUnknownCaseOrAColourBeyondItsRangeIsCopiedAsStoredAndDrawnAsItReads)
{
    const struct
    {
        const char* entity;
        const char* key;
        QVariant value;
        QVariant drawnAs; // what drawing takes it for
    } cases[] = {
        {"Screenshot", "backgroundType", qint64(5), qint64(0)},
        {"TextRect", "shadowType", qint64(7), qint64(0)},
        {"DeviceImage", "shadowType", qint64(-1), qint64(0)},
        {"Image", "fillMode", qint64(9), qint64(0)},
        {"TextRect", "horizontalAlignment", qint64(-2), qint64(0)},
        {"TextRect", "verticalAlignment", qint64(3), qint64(0)},
        {"Screenshot", "solidBackgroundColor", QVariant::fromValue(graphics::Color{1.5, -0.25, 0.5, 2}),
         QVariant::fromValue(graphics::Color{1, 0, 0.5, 1})},
        {"TextRect", "color", QVariant::fromValue(graphics::Color{0, 3, 0, 1}),
         QVariant::fromValue(graphics::Color{0, 1, 0, 1})},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.entity) + "." + test.key);
        QGuiApplication::clipboard()->clear();
        TestDocument document;
        document::EditActions actions{document.context(), document};
        model::Screenshot& source = document.addFilledScreenshot("Stored", 0);
        entityOf(source, test.entity)->storeValue(test.value, test.key);
        model::Screenshot& reading = document.addFilledScreenshot("Read", 1);
        entityOf(reading, test.entity)->storeValue(test.drawnAs, test.key);

        document.selectScreenshot(source);
        const QVariantMap copied = document::pasteboardDictionary(source);
        const QVariantMap carrier =
            QString(test.entity) == "Screenshot" ? copied : drawableDictionaryOf(copied, test.entity);
        EXPECT_EQ(carrier.value(test.key), test.value);
        ASSERT_EQ(actions.copy(), std::nullopt);
        ASSERT_EQ(actions.paste(), std::nullopt);
        document.selectScreenshot(source);
        ASSERT_EQ(actions.duplicateSelection(), std::nullopt);

        const QImage expected = rendered(reading);
        const QList<model::Screenshot*> screenshots = document.arrangedScreenshots();
        ASSERT_EQ(screenshots.size(), 4);
        for (model::Screenshot* copy : screenshots) {
            if (copy == &reading)
                continue;
            EXPECT_EQ(entityOf(*copy, test.entity)->primitiveValue(test.key), test.value)
                << copy->name().toStdString();
            EXPECT_EQ(rendered(*copy), expected) << copy->name().toStdString();
        }
    }
}
