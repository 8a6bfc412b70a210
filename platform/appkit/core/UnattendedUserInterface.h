#pragma once

#include "appkit/core/DocumentUserInterface.h"

namespace appkit {

// Stands in while a document has no user interface installed: nothing is asked, so nothing is saved
// elsewhere, reverted or closed with unsaved changes, and errors are still reported, as warnings.
class UnattendedUserInterface : public DocumentUserInterface
{
public:
    QString chooseSaveLocation(const DocumentType& type, const QString& suggestedPath) override;
    UnsavedChangesAnswer askToSaveChanges(const QString& documentName) override;
    bool confirmRevert(const QString& documentName) override;
    void presentError(const DocumentError& error) override;
};

} // namespace appkit
