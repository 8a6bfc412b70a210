/*
 * Answers every question without asking: no save location, cancel for unsaved changes, no revert.
 * Errors go to foundation::warning, so they are still recorded.
 */
#include "appkit/core/UnattendedUserInterface.h"

#include "foundation/Diagnostics.h"

namespace appkit {

QString UnattendedUserInterface::chooseSaveLocation(const DocumentType&, const QString&)
{
    return {};
}

DocumentUserInterface::UnsavedChangesAnswer UnattendedUserInterface::askToSaveChanges(const QString&)
{
    return UnsavedChangesAnswer::cancel;
}

bool UnattendedUserInterface::confirmRevert(const QString&)
{
    return false;
}

void UnattendedUserInterface::presentError(const DocumentError& error)
{
    foundation::warning(error.message());
}

} // namespace appkit
