/*
 * Runs the application-wide commands. It registers the document type, opens the initial documents
 * and quits once the last document has closed. The URL opener and the preview renderer are
 * callables set in the constructor; rendering waits until after the first frame. The website
 * address is taken from an environment variable, then from a setting, then from a built-in
 * default. Global setup runs once in initializeClass under std::call_once.
 */
#include "app/AppDelegate.h"

#include "app/AcknowledgementsWindowController.h"
#include "app/ActionAlertBox.h"
#include "app/Document.h"
#include "app/FirstFrame.h"
#include "model/devices/CryptoPngRep.h"
#include "resources/DeviceResources.h"
#include "templates/Template.h"
#include "tessaline/Shared/App.h"
#include "tessaline/Tessaline/AboutWindowController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSettings>
#include <mutex>

namespace pelorama::app {
namespace {

constexpr auto defaultWebsite = "http://www.quillory.example/pelorama/";

} // namespace

AppDelegate::AppDelegate(model::RenderResources& renderResources)
    : m_urlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , m_previewRenderer(
          [&renderResources] { return templates::Template::renderPreviewImages(renderResources); })
{
    m_documentController.addDocumentType(Document::documentType(renderResources, this));
    // The menus live in the document windows, so without one nothing would be left to quit with: the
    // application ends when its last document has closed (after its unsaved-changes question).
    connect(&m_documentController, &appkit::DocumentController::documentRemoved, this, [this] {
        // Checked after each removal, so closing one of several windows leaves the application
        // running.
        if (m_documentController.documents().isEmpty())
            QCoreApplication::quit();
    });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initializeClass()
{
    static std::once_flag initialized;
    // std::call_once runs the setup exactly once, however many times and from whatever threads
    // initializeClass is called.
    std::call_once(initialized, [] {
        resources::initialize();
        model::CryptoPngRep::registerDecoder();
    });
}

bool AppDelegate::openInitialDocuments(const QStringList& paths)
{
    // With no paths an untitled document is made, so the application starts with a window.
    if (paths.isEmpty())
        m_documentController.newDocument();
    for (const QString& path : paths)
        m_documentController.openDocumentPresentingErrors(path);
    // This is false when no document ended up open, for example when every given path failed.
    return !m_documentController.documents().isEmpty();
}

void AppDelegate::applicationDidFinishLaunching()
{
    afterFirstFrame(this, m_previewStartLimit, [this] {
        // An unset renderer renders nothing. Otherwise its result is kept in m_previewRendering.
        if (m_previewRenderer)
            m_previewRendering = m_previewRenderer();
    });
}

QUrl AppDelegate::websiteUrl()
{
    // The environment variable wins over the setting, which is read only when the variable is
    // empty or unset.
    QString address = qEnvironmentVariable(websiteEnvironmentVariable);
    if (address.isEmpty())
        address = QSettings().value(QString::fromLatin1(websiteSettingKey)).toString();
    QUrl url(address, QUrl::StrictMode);
    // An address that is not strictly valid, or has no scheme, such as a bare host name, falls
    // back to the default.
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        url = QUrl(QString::fromLatin1(defaultWebsite));
    return url;
}

void AppDelegate::newDocument()
{
    m_documentController.newDocument();
}

void AppDelegate::openDocuments()
{
    m_documentController.openDocuments();
}

void AppDelegate::fillOpenRecentMenu(QMenu* menu)
{
    m_documentController.fillOpenRecentMenu(menu);
}

void AppDelegate::quit()
{
    // The application quits only if every document agreed to close; cancelling an unsaved-changes
    // question keeps it running.
    if (m_documentController.closeAllDocuments())
        QCoreApplication::quit();
}

void AppDelegate::showWebsite()
{
    const QUrl url = websiteUrl();
    // Without an opener nothing happens. The alert follows only when an opener reports failure.
    if (!m_urlOpener || m_urlOpener(url))
        return;
    runActionAlert({QStringLiteral("The web site could not be opened"),
                    QStringLiteral("No web browser could be started. The address is “") + url.toString() +
                        QStringLiteral("”.")},
                   QApplication::activeWindow());
}

void AppDelegate::showAcknowledgements(QObject*)
{
    // The controller is created on first use and kept, so later calls show the same window.
    if (!m_acknowledgementsWindowController)
        m_acknowledgementsWindowController = std::make_unique<AcknowledgementsWindowController>();
    // Nothing is shown when the controller has no window.
    if (!m_acknowledgementsWindowController->window())
        return;
    m_acknowledgementsWindowController->showWindow();
}

void AppDelegate::showAbout()
{
    tessaline::AboutWindowController::show();
}

} // namespace pelorama::app
