/*
 * Gives the text for each DeepCloneError code; a code outside the switch yields an empty string.
 */
#include "document/pasteboard/DeepCloneError.h"

namespace pelorama::document {

QString DeepCloneError::description() const
{
    switch (m_code) {
    case Code::entityWithoutContext:
        return QStringLiteral("Entity without managed object context");
    }
    return {};
}

} // namespace pelorama::document
