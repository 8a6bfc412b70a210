/*
 * Builds a document's window and wires its parts together. The constructor makes the inspector,
 * the splitter with its three panes, the commands, the language choice and its commands, and then
 * the actions that use them. It links the selection and the language choice to the inspector, and
 * the splitter's collapse state to the show-pane actions, before it builds the toolbar and the
 * menu. Whatever the inspector shows passes through showInspectedObject. A caption seen in a
 * language other than the base is wrapped in a CaptionInLanguage that the window owns.
 * commitEditing writes what the canvas editor and the inspector hold as one undo step. The first
 * activation of an untitled document queues the template picker.
 */
#include "app/window/DocumentWindow.h"

#include "app/ApplicationCommands.h"
#include "app/Document.h"
#include "app/languages/CaptionInLanguage.h"
#include "app/languages/LanguageChoice.h"
#include "app/languages/LanguageCommands.h"
#include "app/list/ScreenshotListView.h"
#include "app/window/DocumentActions.h"
#include "app/window/DocumentCommands.h"
#include "app/window/MainMenu.h"
#include "app/window/PaneSplitter.h"
#include "app/window/ShareFolder.h"
#include "app/window/SidebarToggleControl.h"
#include "canvas/CanvasView.h"
#include "canvas/CaptionEditor.h"
#include "canvas/CaptionFontLink.h"
#include "canvas/DocumentSelectionBinding.h"
#include "canvas/FontManager.h"
#include "inspector/InspectorEditors.h"
#include "ledgerline/widgets/PropertyTableViewController.h"
#include "model/entities/TextRect.h"
#include "model/selection/DocumentSelection.h"
#include "store/ManagedObjectContext.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace pelorama::app {

// Members are set up in declaration order: m_ownShareFolder exists before m_commands may read it,
// and m_commands and m_languageCommands exist before m_actions takes them. The window makes its
// own share folder only without applicationCommands.
DocumentWindow::DocumentWindow(Document& document, ApplicationCommands* applicationCommands, QWidget* parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_ownShareFolder(applicationCommands ? nullptr : std::make_unique<ShareFolder>())
    , m_inspector(std::make_unique<ledgerline::PropertyTableViewController>(inspectorEditors()))
    , m_splitter(new PaneSplitter(this))
    , m_screenshotList(new ScreenshotListView(document.screenshotList(), document.selection(),
                                              document.renderResources(), m_splitter))
    , m_canvasView(new canvas::CanvasView(document.renderResources(), m_splitter))
    , m_commands(new DocumentCommands(
          document, applicationCommands ? applicationCommands->shareFolder() : *m_ownShareFolder, *this,
          applicationCommands ? &applicationCommands->exportsUnderWay() : nullptr))
    , m_languageChoice(new LanguageChoice(document, this))
    , m_languageCommands(new LanguageCommands(document, *m_languageChoice, *this))
    , m_actions(new DocumentActions(document, *this, *m_commands, *m_languageCommands))
    , m_awaitingFirstActivation(document.isUntitled())
{
    // 1280 by 800, or less on a smaller screen, keeping a margin around it.
    const QSize minimum(760, 480);
    // On a screen with 800 by 500 free, 90% is 720 by 450, which the minimum raises to 760 by 480;
    // on a large screen the size stays 1280 by 800.
    QSize size(1280, 800);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 0.9).expandedTo(minimum);
    setMinimumSize(minimum);
    resize(size);

    // The inspector's view is its controller's; the window holds the controller through
    // m_inspector.
    QWidget* inspectorView = m_inspector->view();
    inspectorView->setMinimumWidth(inspectorMinimumWidth);
    m_splitter->addPane(m_screenshotList, true);
    m_splitter->addPane(m_canvasView, false);
    m_splitter->addPane(inspectorView, true);
    setCentralWidget(m_splitter);
    // The middle pane takes what the sides leave: at 1280 wide, 200, 830 and 250.
    m_splitter->setSizes({screenshotListInitialWidth,
                          width() - screenshotListInitialWidth - inspectorInitialWidth,
                          inspectorInitialWidth});

    model::DocumentSelection& selection = document.selection();
    // The canvas shows and changes the document's selection through this binding.
    new canvas::DocumentSelectionBinding(*m_canvasView, selection);
    // The window's font panel follows and changes the caption selected on the canvas.
    auto* fonts = new canvas::FontManager(this);
    new canvas::CaptionFontLink(*m_canvasView, *fonts);
    // The four signals that can change what is inspected all refresh the inspector; with the
    // inspector as context, the connections end when it goes.
    connect(&selection, &model::DocumentSelection::screenshotsChanged, m_inspector.get(),
            [this] { showInspectedObject(); });
    connect(&selection, &model::DocumentSelection::drawableChanged, m_inspector.get(),
            [this] { showInspectedObject(); });
    connect(m_languageChoice, &LanguageChoice::currentChanged, m_inspector.get(),
            [this] { showInspectedObject(); });
    connect(m_languageChoice, &LanguageChoice::languagesChanged, m_inspector.get(),
            [this] { showInspectedObject(); });
    // Fills the inspector once for the selection as it is at opening.
    showInspectedObject();
    // The undo group opens when a gesture starts and closes when gestureFinished resets it, so
    // everything in between is one step; without a context no group is opened.
    connect(m_inspector.get(), &ledgerline::PropertyTableViewController::gestureStarted, this, [this] {
        if (store::ManagedObjectContext* context = m_document.managedObjectContext())
            m_inspectorGesture.emplace(*context);
    });
    connect(m_inspector.get(), &ledgerline::PropertyTableViewController::gestureFinished, this,
            [this] { m_inspectorGesture.reset(); });
    // A value the inspector refused (a name another screenshot has) is told as the document's errors are,
    // once control is back in the event loop: what ended the edit (a save, a close) goes on first with the
    // value kept, and on the way out of the program, where no event loop runs again, nothing is shown.
    connect(
        m_inspector.get(), &ledgerline::PropertyTableViewController::valueRefused, this,
        [this](const QString& reason) { m_document.presentError(appkit::DocumentError(reason)); },
        Qt::QueuedConnection);

    // Both side panes start shown, so their actions start checked.
    m_actions->showScreenshotList()->setChecked(true);
    m_actions->showInspector()->setChecked(true);
    // The actions only ask for an animated collapse; the checks follow from collapsedChanged
    // below.
    connect(m_actions->showScreenshotList(), &QAction::triggered, this,
            [this](bool checked) { showPane(m_screenshotList, checked); });
    connect(m_actions->showInspector(), &QAction::triggered, this,
            [this, inspectorView](bool checked) { showPane(inspectorView, checked); });
    // A pane collapsed by dragging the splitter unchecks its action; any pane other than the
    // inspector's view updates the screenshot list's action.
    connect(m_splitter, &PaneSplitter::collapsedChanged, this,
            [this, inspectorView](QWidget* pane, bool collapsed) {
                QAction* shown =
                    pane == inspectorView ? m_actions->showInspector() : m_actions->showScreenshotList();
                shown->setChecked(!collapsed);
            });
    // The canvas is drawn again for the middle pane's new width.
    connect(m_splitter, &PaneSplitter::paneSettled, m_canvasView,
            [this] { m_canvasView->setNeedsRendering(true); });

    m_screenshotList->addAction(m_actions->remove());
    buildToolbar();
    // The menu is made last, once the actions it shares with the toolbar exist.
    m_mainMenu = new MainMenu(*this, *m_actions, applicationCommands);
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::buildToolbar()
{
    // A fixed toolbar with text under 24-point icons.
    m_toolbar = new QToolBar(tr("Toolbar"), this);
    m_toolbar->setObjectName(QStringLiteral("DocumentToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize({24, 24});
    // Add and the sidebar toggle sit on the left; the expanding spacer pushes language, export,
    // share and feedback to the right edge.
    m_toolbar->addAction(m_actions->addScreenshot());
    m_sidebarToggle = new SidebarToggleControl(m_toolbar);
    m_sidebarToggle->setObjectName(QStringLiteral("sidebarToggle"));
    m_sidebarToggle->setActions(m_actions->showScreenshotList(), m_actions->showInspector());
    m_toolbar->addWidget(m_sidebarToggle);
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_toolbar->addActions(
        {m_actions->language(), m_actions->exportAll(), m_actions->share(), m_actions->feedback()});
    // The buttons carry the items' identifiers.
    const std::pair<QAction*, const char*> identifiers[] = {{m_actions->addScreenshot(), "add"},
                                                            {m_actions->language(), "language"},
                                                            {m_actions->exportAll(), "export"},
                                                            {m_actions->share(), "share"},
                                                            {m_actions->feedback(), "feedback"}};
    // widgetForAction finds the button the toolbar made for each action, which then takes the
    // identifier as its object name.
    for (const auto& [action, identifier] : identifiers)
        m_toolbar->widgetForAction(action)->setObjectName(QString::fromLatin1(identifier));
    // The language button opens its menu at once, as a menu in the menu bar does.
    if (auto* language = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(m_actions->language())))
        language->setPopupMode(QToolButton::InstantPopup);
    // On macOS the toolbar is merged with the title bar.
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    setUnifiedTitleAndToolBarOnMac(true);
}

void DocumentWindow::showInspectedObject()
{
    model::DocumentSelection& selection = m_document.selection();
    // The selection decides the object; a caption may be swapped for a wrapper below.
    ledgerline::PropertyEditable* inspected = selection.inspectedObject();
    // A caption in a language other than the base shows its text there.
    auto* caption = dynamic_cast<model::TextRect*>(inspected);
    const QString language = selection.language();
    // An empty language is the base one, where the caption itself is inspected.
    if (caption && !language.isEmpty()) {
        // When the inspector already shows a wrapper for this caption, language and list of
        // languages, nothing is rebuilt, so the inspector's fields are kept.
        if (m_captionInLanguage && m_captionInLanguage->caption() == caption &&
            m_captionInLanguage->language() == language &&
            m_captionInLanguage->languages() == m_languageChoice->languages() &&
            m_inspector->object() == m_captionInLanguage)
            return;
        // The wrapper is a child of the window, so it cannot outlive it.
        auto* shown = new CaptionInLanguage(*caption, language, m_languageChoice->languages(), this);
        // The inspector lets go of it when the caption goes.
        connect(caption, &QObject::destroyed, shown, &QObject::deleteLater);
        inspected = shown;
    }
    // The same object as shown: nothing changes, and the wrapper held in m_captionInLanguage
    // stays.
    if (inspected == m_inspector->object())
        return;
    // The old wrapper is deleted only after the inspector holds the new object, so the inspector
    // never points at a deleted one; a null QPointer deletes nothing.
    const QPointer<CaptionInLanguage> previous = m_captionInLanguage;
    m_captionInLanguage = dynamic_cast<CaptionInLanguage*>(inspected);
    m_inspector->setObject(inspected);
    delete previous;
}

void DocumentWindow::showPane(QWidget* pane, bool shown)
{
    // Shown means not collapsed.
    m_splitter->setCollapsedAnimated(pane, !shown);
}

void DocumentWindow::commitEditing(EditorsAfterCommit editors)
{
    // A step of its own, apart from the changes of the command that follows in the same pass.
    std::optional<store::ScopedUndoGroup> step;
    // The group closes as step leaves scope at the end of this method; without a context the
    // writes form no group.
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        step.emplace(*context);
    // ended closes the caption editor; otherwise writeText writes its text and leaves it open.
    if (editors == EditorsAfterCommit::ended)
        m_canvasView->commitEditing();
    else if (canvas::CaptionEditor* editor = m_canvasView->editor())
        editor->writeText();
    // The inspector's fields are written in both cases.
    m_inspector->commitEditing();
}

bool DocumentWindow::event(QEvent* event)
{
    // Only for an untitled document, and only the first time it is activated.
    if (event->type() == QEvent::WindowActivate && m_awaitingFirstActivation) {
        // Cleared before queuing, so later activations open no further picker.
        m_awaitingFirstActivation = false;
        // After the activation has been handled, so the sheet opens on a window that is up.
        QMetaObject::invokeMethod(m_commands, &DocumentCommands::showTemplatePicker, Qt::QueuedConnection);
    }
    // The event goes on to the base class in every case.
    return QMainWindow::event(event);
}

} // namespace pelorama::app
