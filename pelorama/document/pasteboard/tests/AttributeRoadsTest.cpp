// Every attribute takes a value by one rule on each road in. A paste takes exactly what a store keeps for
// the attribute and opens with, so that whatever a document holds travels through the clipboard; the
// inspector's writes through key-value coding take no value a paste would refuse.
#include "DocumentStack.h"
#include "document/pasteboard/CopyPasteable.h"
#include "document/pasteboard/PasteboardSerialization.h"
#include "foundation/KeyValueError.h"
#include "foundation/Values.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/GeometryText.h"
#include "model/entities/DocumentModel.h"
#include "model/entities/Entity.h"
#include "model/entities/Screenshot.h"
#include "store/EntityDescription.h"
#include "store/ManagedObjectContext.h"
#include "store/PersistentStoreCoordinator.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace pelorama;
using model::AttributeKind;

namespace {

graphics::Image picture()
{
    QImage pixels(2, 2, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    return graphics::Image(pixels);
}

// Values of every kind, within and beyond the ranges of the attributes; each attribute is offered the
// other kinds' too. (Nil is left out: key-value coding clears an attribute with it, and a pasteboard
// dictionary never holds it.)
QVariantList offeredValues()
{
    const double infinity = std::numeric_limits<double>::infinity();
    return {qint64(0),
            qint64(1),
            qint64(2),
            qint64(3),
            qint64(4),
            qint64(5),
            qint64(-1),
            99,
            qint64(std::numeric_limits<int>::max()) + 1,
            0.0,
            1.0,
            2.5,
            -0.5,
            10.0,
            100.0,
            100.5,
            360.0,
            -361.0,
            1e6,
            1e9,
            1e15,
            1e300,
            -1e300,
            infinity,
            -infinity,
            std::numeric_limits<double>::quiet_NaN(),
            true,
            QString(),
            QStringLiteral("Home"),
            QString(5000, 'x'),
            QString(5001, 'x'),
            QStringLiteral("12"),
            QStringLiteral("1,2,3,4"),
            QStringLiteral("0.5,-2"),
            QStringLiteral("1242.0,2208.0"),
            QStringLiteral("-1,5"),
            QStringLiteral("inf,0,10,10"),
            QStringLiteral("1.7976931348623157e308,0,1e308,10"),
            QStringLiteral(R"({"de-DE":"Hallo","ja":"こんにちは"})"),
            QStringLiteral(R"({"de-de":"Hallo"})"),
            QByteArray("\x89PNG"),
            QByteArray(),
            QVariant::fromValue(graphics::Color{0, 0.5, 1, 0.25}),
            QVariant::fromValue(graphics::Color{0, 0.5, 1, 7}),
            QVariant::fromValue(graphics::Color{std::numeric_limits<double>::quiet_NaN(), 0, 0, 1}),
            QVariant::fromValue(graphics::Font(QStringLiteral("HelveticaNeue-Thin"), 12)),
            QVariant::fromValue(picture()),
            QVariant::fromValue(graphics::Image()),
            QVariantList{}};
}

// The value as the inspector hands it over: geometry as its graphics value.
QVariant inspectorForm(AttributeKind kind, const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    std::optional<QVariant> geometry;
    if (kind == AttributeKind::rect)
        if (const auto rect = model::rectFromRawValue(text))
            geometry = QVariant::fromValue(*rect);
    if (kind == AttributeKind::point)
        if (const auto point = model::pointFromRawValue(text))
            geometry = QVariant::fromValue(*point);
    if (kind == AttributeKind::size)
        if (const auto size = model::sizeFromRawValue(text))
            geometry = QVariant::fromValue(*size);
    return geometry.value_or(value);
}

std::string describe(const QString& entity, const model::AttributeRow& row, const QVariant& value)
{
    return (entity + "." + row.key + " = " + value.toString().left(20) + " (" + value.metaType().name() + ")")
        .toStdString();
}

// Whether a value read back from a store is the value that was stored: of the same kind (text, a number
// that is no boolean, or the same type) and equal.
bool readsAsItself(const QVariant& stored, const QVariant& read)
{
    const auto isText = [](const QVariant& value) {
        return value.typeId() == QMetaType::QString;
    };
    const auto isPlainNumber = [](const QVariant& value) {
        return foundation::isNumber(value) && value.typeId() != QMetaType::Bool;
    };
    if (!read.isValid() || isText(stored) != isText(read) || isPlainNumber(stored) != isPlainNumber(read))
        return false;
    if (!isPlainNumber(stored) && stored.metaType() != read.metaType())
        return false;
    return foundation::valuesEqual(stored, read);
}

struct Offer
{
    QString entity;
    const model::AttributeRow* row;
    QVariant value;
    bool pasted;
    QVariant stored;              // what the store was given: the pasted form, or the value itself
    store::ManagedObject* object; // until the store is saved
    QUrl uri;                     // then
};

TEST(AttributeRoads, PasteTakesWhatAStoreOpensWithAndTheInspectorNoMore)
{
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("persistentStore");
    QList<Offer> offers;
    {
        DocumentStack stack = DocumentStack::sqlite(path);
        for (const store::EntityDescription* entity : model::documentModel()->entities()) {
            const document::CopyPasteable* pasteable = document::CopyPasteable::forEntity(entity->name());
            if (!pasteable)
                continue;
            auto& inspected = dynamic_cast<model::Entity&>(pasteable->insertInto(*stack.context));
            const QStringList ignored = pasteable->ignoredPasteboardAttributes();
            for (const model::AttributeRow& row : inspected.attributeTable().rows()) {
                // Attributes that never come from a copy, or that no store keeps.
                if (!row.isModelAttribute() || ignored.contains(row.key) || row.isTransient())
                    continue;
                for (const QVariant& value : offeredValues()) {
                    const std::string where = describe(entity->name(), row, value);
                    const auto pasted =
                        document::checkedPasteboardDictionary(entity->name(), {{row.key, value}});
                    Offer offer{entity->name(),
                                &row,
                                value,
                                bool(pasted),
                                pasted ? pasted->value(row.key) : value,
                                &pasteable->insertInto(*stack.context),
                                {}};
                    // Screenshots must have names of their own to be saved.
                    if (entity->name() == model::entityName<model::Screenshot>() && row.key != "name")
                        offer.object->setPrimitiveValue("Offer " + QString::number(offers.size()), "name");
                    offer.object->setPrimitiveValue(offer.stored, row.key);
                    // A value the store refuses to save it never opens with; what a paste takes it saves.
                    if (!offer.object->validateForSave()) {
                        EXPECT_FALSE(offer.pasted) << where;
                        stack.context->deleteObject(offer.object);
                    } else {
                        offers.append(offer);
                    }

                    // The inspector writes through key-value coding: what it keeps, a paste takes.
                    if (row.kind == AttributeKind::text && row.valueForKey)
                        continue;
                    const QVariant handed = inspectorForm(row.kind, value);
                    bool kept = false;
                    try {
                        inspected.setValueForKey(handed, row.key);
                        kept = foundation::valuesEqual(inspected.valueForKey(row.key), handed);
                    } catch (const foundation::KeyValueError&) {
                    }
                    if (kept) {
                        EXPECT_TRUE(offer.pasted) << where;
                    }
                }
            }
            stack.context->deleteObject(&inspected);
        }
        const auto saved = stack.context->save();
        ASSERT_TRUE(saved.hasValue()) << saved.error().message().toStdString();
        for (Offer& offer : offers)
            offer.uri = offer.object->objectID().uriRepresentation();
    }

    // Opened again, a value reads as itself exactly when a paste takes it (as the paste stores it).
    DocumentStack opened = DocumentStack::sqlite(path);
    for (const Offer& offer : offers) {
        const std::string where = describe(offer.entity, *offer.row, offer.value);
        const auto id = opened.coordinator->managedObjectIDForURIRepresentation(offer.uri);
        ASSERT_TRUE(id.has_value()) << where;
        store::ManagedObject* object = opened.context->objectWithID(*id);
        ASSERT_NE(object, nullptr) << where;
        EXPECT_EQ(readsAsItself(offer.stored, object->primitiveValue(offer.row->key)), offer.pasted) << where;
    }
}

} // namespace
