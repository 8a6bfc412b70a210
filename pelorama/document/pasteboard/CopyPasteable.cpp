/*
 * Builds the table that maps entity names to their CopyPasteable, and gives the base class its
 * default hooks: no extras, nothing to check, nothing to process, nothing dropped. Lookups go
 * through forEntity, which builds the table once and shares it. EntityPasteable makes new objects
 * through the insertion function it was given.
 */
#include "document/pasteboard/CopyPasteable.h"

#include "document/pasteboard/DrawableMappingPasteable.h"
#include "document/pasteboard/EntityPasteable.h"
#include "document/pasteboard/ImageLoadablePasteable.h"
#include "document/pasteboard/TextRectPasteable.h"
#include "model/entities/Asset.h"
#include "model/entities/DeviceImage.h"
#include "model/entities/DrawableMapping.h"
#include "model/entities/Entity.h"
#include "model/entities/Image.h"
#include "model/entities/Screenshot.h"
#include "model/entities/TextRect.h"

#include <QHash>
#include <memory>

namespace pelorama::document {

namespace {

using Table = QHash<QString, std::shared_ptr<const CopyPasteable>>;

Table makeTable()
{
    using model::entityName;
    Table table;
    // Screenshots list drawableMappings as embedded, so a copied screenshot carries its mappings
    // inside its own dictionary.
    table.insert(entityName<model::Screenshot>(),
                 std::make_shared<EntityPasteable>(EntityPasteable::insertionOf<model::Screenshot>(),
                                                   QStringList{QStringLiteral("drawableMappings")}));
    table.insert(entityName<model::DrawableMapping>(), std::make_shared<DrawableMappingPasteable>());
    table.insert(entityName<model::Image>(),
                 std::make_shared<ImageLoadablePasteable>(EntityPasteable::insertionOf<model::Image>()));
    table.insert(entityName<model::DeviceImage>(), std::make_shared<ImageLoadablePasteable>(
                                                       EntityPasteable::insertionOf<model::DeviceImage>()));
    table.insert(entityName<model::TextRect>(), std::make_shared<TextRectPasteable>());
    // An asset travels with its identifier, by which the pictures of a paste find it.
    table.insert(entityName<model::Asset>(),
                 std::make_shared<EntityPasteable>(EntityPasteable::insertionOf<model::Asset>(),
                                                   QStringList{}, QStringList{}));
    return table;
}

} // namespace

const CopyPasteable* CopyPasteable::forEntity(const QString& entityName)
{
    // Built once, also when the first calls come from several threads at once.
    static const Table table = makeTable();
    const auto found = table.constFind(entityName);
    // A name missing from the table gives nullptr, which callers such as DrawableMappingPasteable
    // take as an entity that does not travel.
    return found == table.constEnd() ? nullptr : found->get();
}

std::optional<QVariantMap> CopyPasteable::additionalPasteboardData(store::ManagedObject&) const
{
    // By default an object carries no extras; only entities linked by identifier override this.
    return std::nullopt;
}

CopyPasteable::CheckedExtras
CopyPasteable::checkAdditionalPasteboardData(const QVariantMap&, const QVariantMap&, PasteCheck&) const
{
    // An empty CheckedExtras has neither extras nor a problem: nothing used, nothing wrong.
    return {};
}

void CopyPasteable::processAdditionalPasteboardData(store::ManagedObject&, const QVariantMap&,
                                                    PasteInsertion&) const
{}

bool CopyPasteable::isDroppedFromPasteboard(const QVariantMap&) const
{
    // By default every checked member of a to-many relationship is inserted.
    return false;
}

EntityPasteable::EntityPasteable(Insertion insertion, QStringList embeddedRelationships,
                                 QStringList ignoredAttributes)
    : m_insertion(std::move(insertion))
    , m_embeddedRelationships(std::move(embeddedRelationships))
    , m_ignoredAttributes(std::move(ignoredAttributes))
{}

store::ManagedObject& EntityPasteable::insertInto(store::ManagedObjectContext& context) const
{
    // In the table above, each insertion is made by insertionOf for its entity, which decides the
    // class of the new object and its defaults.
    return m_insertion(context);
}

} // namespace pelorama::document
