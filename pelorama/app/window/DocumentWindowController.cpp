/*
 * Makes the document's window through appkit's WindowController and keeps a QPointer to it, so
 * that commitEditing can reach the window once it exists and does nothing before.
 */
#include "app/window/DocumentWindowController.h"

#include "app/Document.h"
#include "app/window/DocumentWindow.h"

namespace pelorama::app {

// The controller is a child of the document.
DocumentWindowController::DocumentWindowController(Document& document,
                                                   ApplicationCommands* applicationCommands)
    : appkit::WindowController(&document)
    , m_document(document)
    , m_applicationCommands(applicationCommands)
{}

DocumentWindow* DocumentWindowController::documentWindow()
{
    // Called for its effect, which makes the window through makeWindow the first time.
    window();
    return m_documentWindow;
}

void DocumentWindowController::commitEditing(appkit::Document::EditorsAfterCommit editors)
{
    // Nothing happens before the window is made or after it is gone.
    if (m_documentWindow)
        m_documentWindow->commitEditing(editors);
}

std::unique_ptr<QMainWindow> DocumentWindowController::makeWindow()
{
    auto window = std::make_unique<DocumentWindow>(m_document, m_applicationCommands);
    // Kept before ownership passes to the caller.
    m_documentWindow = window.get();
    return window;
}

} // namespace pelorama::app
