/*
 * Carries out the commands of a document's window. Each command reads the document's context,
 * arrangement and selection at the moment it is given. It hands the work to EditActions, to
 * ExportPlan and ExportJob, or to ShareMenu. Anything that fails comes back as an ActionAlert
 * shown on the window. The template picker and the export panels end in callbacks. The picker's
 * callback reads its sheet through m_templatePickerSheet. The export callbacks hold the document
 * and window through QPointers, so a window or document closed while a panel is open makes them
 * return or skip the alert.
 */
#include "app/window/DocumentCommands.h"

#include "app/ActionAlertBox.h"
#include "app/Document.h"
#include "app/export/ExportFolderPanel.h"
#include "app/export/ExportsUnderWay.h"
#include "app/export/ProgressWindowController.h"
#include "app/feedback/FeedbackViewController.h"
#include "app/window/ShareMenu.h"
#include "appkit/widgets/OpenPanel.h"
#include "appkit/widgets/Popover.h"
#include "document/editing/EditActions.h"
#include "document/editing/ScreenshotArrangement.h"
#include "document/export/ExportJob.h"
#include "document/export/ExportPlan.h"
#include "model/entities/Canvas.h"
#include "model/entities/Screenshot.h"
#include "model/selection/DocumentSelection.h"
#include "store/ManagedObjectContext.h"
#include "templates/Template.h"
#include "templates/picker/SheetWindow.h"
#include "templates/picker/TemplateViewController.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMainWindow>

namespace pelorama::app {

// The commands are a child of the window, so Qt deletes them with it; exports may be null, and
// every use below checks it.
DocumentCommands::DocumentCommands(Document& document, ShareFolder& shareFolder, QWidget& window,
                                   ExportsUnderWay* exports)
    : QObject(&window)
    , m_document(document)
    , m_shareFolder(shareFolder)
    , m_window(window)
    , m_exports(exports)
{}

void DocumentCommands::runAlertIfAny(const std::optional<document::ActionAlert>& alert)
{
    // No alert, no window: a command that succeeded stays silent.
    if (alert)
        runActionAlert(*alert, &m_window);
}

void DocumentCommands::showTemplatePicker()
{
    // A second call while the sheet is up does nothing; the QPointer turns null once the sheet is
    // destroyed, which allows a new one.
    if (m_templatePickerSheet)
        return;
    m_templatePickerSheet =
        templates::SheetWindow::beginSheet(&m_window, std::make_unique<templates::TemplateViewController>(),
                                           [this](int returnCode) { insertTemplateScreenshot(returnCode); });
}

void DocumentCommands::insertTemplateScreenshot(int returnCode)
{
    // The choice is read from the sheet before the pointer is cleared below; if the sheet is
    // already gone, chosen is null and nothing is inserted.
    auto* picker =
        m_templatePickerSheet
            ? qobject_cast<templates::TemplateViewController*>(m_templatePickerSheet->contentViewController())
            : nullptr;
    templates::Template* chosen = picker ? picker->selectedTemplate() : nullptr;
    // Cleared on every ending, Add or Cancel, so the next showTemplatePicker opens a fresh sheet.
    m_templatePickerSheet = nullptr;
    store::ManagedObjectContext* context = m_document.managedObjectContext();
    // Cancel, no template chosen or no context: nothing is inserted, but the sheet pointer is
    // already cleared.
    if (returnCode != templates::TemplateViewController::addReturnCode || !chosen || !context)
        return;
    // The template's screenshot is made in the document's context and then handed to
    // insertScreenshot, whose alert (if any) decides whether the signal below is sent.
    model::Screenshot& screenshot = chosen->instantiateScreenshot(*context);
    const std::optional<document::ActionAlert> alert =
        document::EditActions(*context, m_document.arrangement()).insertScreenshot(screenshot);
    runAlertIfAny(alert);
    if (!alert)
        emit templateInserted();
}

void DocumentCommands::exportAllScreenshots()
{
    store::ManagedObjectContext* context = m_document.managedObjectContext();
    // Without a context or with no screenshots there is nothing to export, and no panel comes up.
    if (!context || m_document.arrangement().screenshots().isEmpty())
        return;
    // Names are checked before the panel, so a naming problem is told without first asking for a
    // folder.
    if (const std::optional<document::ActionAlert> names = document::ExportPlan::checkNames(*context)) {
        runActionAlert(*names, &m_window);
        return;
    }
    appkit::OpenPanel* panel = makeExportFolderPanel(QStringLiteral("Export"));
    startInFolderFor(*panel, picturesFolderKind, m_document.filePath());
    // The callback captures QPointers and the exports pointer rather than this, because the
    // document or window may be gone by the time the sheet ends.
    panel->beginSheetModal(&m_window, [document = QPointer<Document>(&m_document),
                                       window = QPointer<QWidget>(&m_window), exports = m_exports,
                                       panel](appkit::OpenPanel::Response response) {
        // The panel is hidden before any alert or progress window comes up.
        panel->hide();
        const QUrl url = panel->url();
        // A closed document, Cancel or an empty URL ends the command here.
        if (!document || response != appkit::OpenPanel::Response::ok || url.isEmpty())
            return;
        store::ManagedObjectContext* context = document->managedObjectContext();
        if (!context)
            return;
        // Anything but a local folder is no directory to the plan.
        const QString directory = url.isLocalFile() ? url.toLocalFile() : QString();
        // A non-local URL gives an empty directory, which the plan itself has to refuse; the
        // refusal then reaches the alert below.
        document::ExportPlan plan =
            document::ExportPlan::ofDocument(*context, directory, document->filePath());
        // The next panel does not start where no export may write.
        if (!directory.isEmpty() && !plan.directoryRefused)
            rememberFolderOf(picturesFolderKind, directory);
        // Whatever stops the export is said before the progress window comes up.
        if (!plan.refusals.isEmpty()) {
            // Only the first refusal is shown, and no job is made.
            runActionAlert(plan.refusals.front().alert(), window);
            return;
        }
        // The plan is moved into the job; nothing below reads it again.
        auto job = std::make_unique<document::ExportJob>(std::move(plan), document->renderResources());
        // Registered before the progress window starts it; with no application nothing follows the
        // export.
        if (exports)
            exports->add(*job);
        // The progress window takes the job; the completion callback shows the job's alert only
        // while both document and window still exist.
        ProgressWindowController::showProgress(std::move(job),
                                               [document, window](const document::ExportJob& job) {
                                                   if (job.alert() && document && window)
                                                       runActionAlert(*job.alert(), window);
                                               });
    });
}

void DocumentCommands::exportCurrentScreenshot()
{
    // Without a selected screenshot the command does nothing.
    model::Screenshot* selected = m_document.selection().screenshot();
    if (!selected)
        return;
    // In the language shown when the command was given.
    const QString language = m_document.selection().language();
    // Read now, like the language, so the callback does not touch m_document.
    const QString documentPath = m_document.filePath();
    // A save panel for one PNG file: any file name, png as the only type, with the suffix added
    // when missing.
    auto* panel = new appkit::OpenPanel;
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setPrompt(QStringLiteral("Export"));
    panel->setCanCreateDirectories(true);
    panel->setAllowedFileTypes({QStringLiteral("png")});
    panel->setDefaultSuffix(QStringLiteral("png"));
    startInFolderFor(*panel, picturesFolderKind, m_document.filePath());
    // This screenshot is the one written, whatever the selection is when the panel ends.
    panel->beginSheetModal(&m_window, [window = QPointer<QWidget>(&m_window),
                                       screenshot = QPointer<model::Screenshot>(selected), language,
                                       documentPath, resources = &m_document.renderResources(),
                                       exports = m_exports, panel](appkit::OpenPanel::Response response) {
        panel->hide();
        const QUrl url = panel->url();
        // Unlike Export All, a non-local URL ends the command here instead of going to the plan.
        if (!screenshot || response != appkit::OpenPanel::Response::ok || !url.isLocalFile())
            return;
        document::ExportPlan plan =
            document::ExportPlan::ofScreenshot(*screenshot, url.toLocalFile(), language, documentPath);
        // The path given here is the chosen file's, not a directory's.
        if (!plan.directoryRefused)
            rememberFolderOf(picturesFolderKind, url.toLocalFile());
        // The job takes its snapshot as it starts, so it may outlive the window; the application holds it.
        auto* job = new document::ExportJob(std::move(plan), *resources, model::renderPool(),
                                            QCoreApplication::instance());
        // The job is the connection's context, so the connection ends with it; deleteLater frees
        // the job once its alert, if any, has been shown, and only a living window gets the alert.
        connect(job, &document::ExportJob::finished, job, [job, window] {
            if (job->alert() && window)
                runActionAlert(*job->alert(), window);
            job->deleteLater();
        });
        // Added before start, so the job is followed from its first moment.
        if (exports)
            exports->add(*job);
        // Started only after finished is connected, so its end cannot be missed.
        job->start();
    });
}

void DocumentCommands::cut()
{
    // Each edit command builds its EditActions on the spot from the current context and
    // arrangement; without a context it does nothing.
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        runAlertIfAny(document::EditActions(*context, m_document.arrangement()).cut());
}

void DocumentCommands::copy()
{
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        runAlertIfAny(document::EditActions(*context, m_document.arrangement()).copy());
}

void DocumentCommands::deleteSelection()
{
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        document::EditActions(*context, m_document.arrangement()).remove();
}

void DocumentCommands::paste()
{
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        runAlertIfAny(document::EditActions(*context, m_document.arrangement()).paste());
}

void DocumentCommands::duplicateSelection()
{
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        runAlertIfAny(document::EditActions(*context, m_document.arrangement()).duplicateSelection());
}

void DocumentCommands::showShareMenu(QAbstractButton& button)
{
    // The menu gets a canvas made from the screenshot as it is now, with its name and the language
    // then shown.
    model::Screenshot* selected = m_document.selection().screenshot();
    if (!selected)
        return;
    // In the language shown when the command was given.
    const QString language = m_document.selection().language();
    ShareMenu::showBelow(button, m_shareFolder, selected->makeCanvas(), m_document.renderResources(),
                         selected->name(), language);
}

void DocumentCommands::showFeedbackPopover(QWidget* anchor)
{
    // Stays empty when an anchor is given.
    QRect rect;
    if (!anchor) {
        // A strip one point high along the top of the window's content.
        auto* window = qobject_cast<QMainWindow*>(&m_window);
        // Nothing is shown when the window is not a QMainWindow or has no central widget.
        anchor = window ? window->centralWidget() : nullptr;
        if (!anchor)
            return;
        // For a central widget 900 wide this gives QRect(0, 0, 900, 1).
        rect = QRect(0, 0, anchor->width(), 1);
    }
    // A popover already up is left as it is; no second one opens.
    if (m_feedbackPopover && m_feedbackPopover->isShown())
        return;
    // Made once and parented to the commands, so the same form, with what was typed, comes back
    // each time.
    if (!m_feedbackForm)
        m_feedbackForm = new FeedbackViewController(this);
    auto* popover = new appkit::Popover;
    // The popover goes when it closes, and the QPointer m_feedbackPopover turns null with it,
    // allowing the next call.
    popover->setReleasedWhenClosed(true);
    // The form is not the popover's: it gets its view back when the popover closes.
    popover->setContentViewController(m_feedbackForm);
    popover->showRelativeTo(rect, anchor, appkit::RectEdge::bottom);
    m_feedbackPopover = popover;
}

} // namespace pelorama::app
