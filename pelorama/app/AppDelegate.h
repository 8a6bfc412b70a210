#pragma once

#include "app/ApplicationCommands.h"
#include "app/export/ExportsUnderWay.h"
#include "app/window/ShareFolder.h"
#include "appkit/widgets/DocumentController.h"

#include <QFuture>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace pelorama::model {
class RenderResources;
} // namespace pelorama::model

namespace pelorama::app {

class AcknowledgementsWindowController;

// The application's delegate, one per process: it makes the document controller with the Pelorama
// document type, starts rendering the template previews once launching has finished and a window is on
// screen, carries the application's commands (new, open, quit, web site, acknowledgements, about)
// and quits the application once its last document has closed. A web site no browser could be started
// for is named in an alert.
class AppDelegate : public QObject, public ApplicationCommands
{
    Q_OBJECT

public:
    // Setting and environment variable that choose the web site; the built-in address serves otherwise.
    static constexpr const char* websiteSettingKey = "Website/url";
    static constexpr const char* websiteEnvironmentVariable = "PELORAMA_WEBSITE_URL";

    // The documents' windows and the template previews draw from renderResources, which outlive the
    // delegate.
    explicit AppDelegate(model::RenderResources& renderResources);
    ~AppDelegate() override;

    // Registers what images need before the first image loads or the first document opens: the device
    // resources and the sealed pictures' decoder (each window's inspector builds its own editors). Start-up
    // calls it once the application object exists, whatever the program goes on to do (open windows or
    // export); only the first call of the process registers.
    static void initializeClass();

    appkit::DocumentController& documentController() { return m_documentController; }

    // Opens the documents at paths, or a new document when there are none. Answers whether a document is
    // open then: not when every document asked for failed (each was named in an alert), and the program
    // ends instead of showing a window nobody asked for.
    bool openInitialDocuments(const QStringList& paths);
    // Starts rendering the template previews once a window has put its first frame on screen, on a later
    // pass of the event loop (the next one without a window): the window is drawn before the previews take
    // the processor. Whatever the windows do (one closed before its first frame, one never exposed on a
    // hidden workspace), the previews start no later than previewStartLimit after the call.
    void applicationDidFinishLaunching();
    // Long enough for a first frame on a busy machine, which comes within a few hundred milliseconds; short
    // enough that the picker's previews are not held back for long where no frame comes.
    static constexpr std::chrono::milliseconds defaultPreviewStartLimit{2000};
    void setPreviewStartLimit(std::chrono::milliseconds limit) { m_previewStartLimit = limit; }
    void applicationWillTerminate() {}
    const QFuture<void>& previewRendering() const { return m_previewRendering; }
    // What starts the previews' rendering; the templates' own, from the delegate's render resources, by
    // default.
    void setPreviewRenderer(std::function<QFuture<void>()> renderer)
    {
        m_previewRenderer = std::move(renderer);
    }

    static QUrl websiteUrl();
    // How the web site is opened, answering whether a browser took it; the desktop's browser by default.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_urlOpener = std::move(opener); }

    AcknowledgementsWindowController* acknowledgementsWindowController() const
    {
        return m_acknowledgementsWindowController.get();
    }

    void newDocument() override;
    void openDocuments() override;
    void fillOpenRecentMenu(QMenu* menu) override;
    void quit() override;
    void showWebsite() override;
    void showAcknowledgements(QObject* sender) override;
    void showAbout() override;
    ShareFolder& shareFolder() override { return m_shareFolder; }
    ExportsUnderWay& exportsUnderWay() override { return m_exportsUnderWay; }

private:
    appkit::DocumentController m_documentController;
    std::unique_ptr<AcknowledgementsWindowController> m_acknowledgementsWindowController;
    std::function<bool(const QUrl&)> m_urlOpener;
    std::function<QFuture<void>()> m_previewRenderer;
    std::chrono::milliseconds m_previewStartLimit = defaultPreviewStartLimit;
    QFuture<void> m_previewRendering;
    ShareFolder m_shareFolder;
    ExportsUnderWay m_exportsUnderWay;
};

} // namespace pelorama::app
