/*
 * Gives every language entity one shared table of three attribute rows (code, order and role),
 * built on the first call; a language inserted without a role gets the translation role.
 */
#include "model/entities/Language.h"

#include "model/attributes/AttributeTable.h"
#include "model/context/ContextOperations.h"
#include "model/entities/AttributeRowOptions.h"
#include "store/FetchRequest.h"

namespace pelorama::model {

const AttributeTable& Language::attributes()
{
    static const AttributeTable table({
        attributeRow(codeAttribute),
        attributeRow(orderAttribute),
        attributeRow(roleAttribute, {.insertion = LanguageRole::translation}),
    });
    return table;
}

Language::Language()
    : Entity(attributes())
{}

} // namespace pelorama::model
