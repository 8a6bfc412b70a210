/*
 * Calls a callback each time the screenshot behind the followed canvas is revised. follow() takes
 * the canvas's first drawable as that screenshot and connects to the revisions of its managed
 * object context, filtering each reported list for that screenshot. Every follow() first drops the
 * previous connection and the screenshot. isPending() asks the same context whether it holds
 * changes not yet reported.
 */
#include "canvas/RevisionFollower.h"

#include "model/entities/Canvas.h"
#include "model/entities/ScreenshotRevisions.h"
#include "store/ManagedObjectContext.h"

namespace pelorama::canvas {

RevisionFollower::RevisionFollower(std::function<void()> revised)
    : m_revised(std::move(revised))
{}

RevisionFollower::~RevisionFollower()
{
    QObject::disconnect(m_connection);
}

bool RevisionFollower::isPending() const
{
    const store::ManagedObjectContext* context =
        m_screenshot ? m_screenshot->managedObjectContext() : nullptr;
    return context && context->hasUnreportedChanges();
}

void RevisionFollower::follow(const model::Canvas* canvas)
{
    QObject::disconnect(m_connection);
    m_screenshot = nullptr;
    if (!canvas || canvas->drawables().empty())
        return;
    // A canvas whose first drawable is no screenshot, or one with no context, leaves nothing
    // followed.
    auto* screenshot = dynamic_cast<model::Screenshot*>(canvas->drawables().front());
    store::ManagedObjectContext* context = screenshot ? screenshot->managedObjectContext() : nullptr;
    if (!context)
        return;
    m_screenshot = screenshot;
    // Giving the screenshot as the connection's context ends the connection if that object is
    // destroyed; otherwise the destructor or the next follow() ends it.
    m_connection =
        QObject::connect(&model::ScreenshotRevisions::of(*context), &model::ScreenshotRevisions::revised,
                         screenshot, [this, screenshot](const QList<model::Screenshot*>& revised) {
                             if (revised.contains(screenshot))
                                 m_revised();
                         });
}

} // namespace pelorama::canvas
