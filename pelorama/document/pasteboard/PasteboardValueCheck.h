#pragma once

#include <QString>
#include <QVariant>

namespace pelorama::model {
struct AttributeRow;
} // namespace pelorama::model

namespace pelorama::document {

// A value read from a pasteboard stands in an attribute when a store of the document could hold it
// (model::AttributeRow::storableValue). Why it cannot, in words for the user: a text longer than a store
// takes says so and how long it is (of a caption's translations, the one at fault), and anything else is
// "The <attribute> of a <entity> is not valid."
QString pasteboardValueProblem(const QString& entityName, const model::AttributeRow& attribute,
                               const QVariant& value);

} // namespace pelorama::document
