/*
 * Ties one document to one main window that is made lazily. window() builds the window on its
 * first call, filters its events and keeps its title in step with the document's name, path and
 * edited flag through signal connections. showWindow() places the window once and brings it
 * forward. The event filter takes over the window's close. With other windows left, the controller
 * is removed from DocumentWindows once the event is over; for the last window the close is refused
 * and the document's own close is queued instead.
 */
#include "appkit/widgets/WindowController.h"

#include "appkit/core/Document.h"
#include "appkit/widgets/DocumentWindows.h"
#include "appkit/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>

namespace appkit {

// The document is not owned: the destructor deletes only the window.
WindowController::WindowController(Document* document)
    : m_document(document)
{}

WindowController::~WindowController()
{
    // The window goes with its controller, while the document it shows is still whole. Whoever may be
    // inside one of the window's own event handlers lets go of the controller later (DocumentWindows).
    if (m_window) {
        // The filter goes first so that events the window gets while being deleted don't reach
        // eventFilter of a controller already partly destroyed. m_window is a QPointer, so a
        // window deleted elsewhere is skipped.
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

QMainWindow* WindowController::window()
{
    // Later calls hand back the same window.
    if (m_window)
        return m_window;
    // Ownership leaves the unique_ptr; the QPointer does not own, and the destructor deletes the
    // window.
    m_window = makeWindow().release();
    m_window->installEventFilter(this);
    connect(m_document, &Document::displayNameChanged, this, &WindowController::synchronizeWindowTitle);
    connect(m_document, &Document::filePathChanged, this, &WindowController::synchronizeWindowTitle);
    connect(m_document, &Document::editedChanged, this, &WindowController::synchronizeWindowTitle);
    // The connections fire only on later changes, so the title is set once now.
    synchronizeWindowTitle();
    // The subclass hook runs before the signal, so the document fills a window the subclass has
    // already set up.
    windowDidLoad();
    emit DocumentWindows::of(*m_document).windowDidLoad(this);
    return m_window;
}

std::unique_ptr<QMainWindow> WindowController::makeWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->resize(1024, 700);
    return window;
}

void WindowController::showWindow(const QWidget* replaced)
{
    QMainWindow* shown = window();
    // m_placed makes placement happen once. A window already visible is left where it is.
    if (!m_placed && !shown->isVisible()) {
        m_placed = true;
        if (replaced)
            WindowPlacement::takePlaceOf(*shown, *replaced);
        else
            WindowPlacement::cascadeFrom(*shown, QApplication::activeWindow());
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void WindowController::stopSynchronizingWindowTitle()
{
    // One-way: nothing sets the flag back.
    m_synchronizesWindowTitle = false;
}

void WindowController::synchronizeWindowTitle()
{
    // Does nothing before the window exists; window() calls this once it is made.
    if (!m_window || !m_synchronizesWindowTitle)
        return;
    m_window->setWindowFilePath(m_document->filePath());
    // "[*]" is where Qt shows the modified mark that setWindowModified turns on.
    m_window->setWindowTitle(m_document->displayName() + "[*]");
    m_window->setWindowModified(m_document->isEdited());
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Close)
        return false;
    // Only the document decides whether its last window closes; it asks once the event is over, since
    // closing deletes this controller.
    QPointer<Document> document = m_document;
    // The queued calls run after this event returns, by when the document or the controller may be
    // gone; the QPointers turn null then.
    QPointer<WindowController> controller = this;
    // With two windows, this one closes as usual: returning false lets the close go ahead, and its
    // controller is removed afterwards, leaving one window.
    if (DocumentWindows::of(*m_document).windowControllers().size() > 1) {
        QMetaObject::invokeMethod(
            m_document,
            [document, controller] {
                if (document && controller)
                    DocumentWindows::of(*document).removeWindowController(controller);
            },
            Qt::QueuedConnection);
        return false;
    }
    // The last window stays open. Returning true stops the close, and the document decides later,
    // which may keep it.
    event->ignore();
    QMetaObject::invokeMethod(
        m_document,
        [document] {
            if (document)
                document->close();
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace appkit
