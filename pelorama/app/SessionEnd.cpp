#include "app/SessionEnd.h"

#include "appkit/core/Document.h"
#include "appkit/widgets/DocumentController.h"
#include "foundation/Diagnostics.h"

#include <QCoreApplication>

namespace pelorama::app {

SessionEnd::SessionEnd(appkit::DocumentController& documents, QObject* parent)
    : QObject(parent)
    , m_documents(documents)
{}

void SessionEnd::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    // First, so that a dialog the saving might show (none is expected) cannot hold the session.
    QCoreApplication::exit();
    saveDocuments();
}

int SessionEnd::finish()
{
    saveDocuments();
    return m_named.isEmpty() ? 0 : 1;
}

void SessionEnd::saveDocuments()
{
    for (appkit::Document* document : m_documents.documents()) {
        const appkit::DocumentResult<> saved = document->saveWithoutAsking();
        if (!saved && !m_named.contains(document)) {
            m_named.insert(document);
            foundation::warning(saved.error().message());
        }
    }
}

} // namespace pelorama::app
