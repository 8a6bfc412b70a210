/*
 * Builds every command of a document window as a named QAction, wires it to the document, its
 * commands or its language commands, and keeps its enabled state and text current. Each action
 * gets an object name through make, so other code can find it with findChild. The edit commands
 * first try the focused text field through performTextCommand; when there is none, they commit the
 * typing in progress and run the document command, wrapped by performNamed in one undo group.
 * validate recomputes every enabled state and the Undo and Redo texts, and runs on each signal the
 * constructor connects. undoOrRedo may also switch the shown language after a step.
 */
#include "app/window/DocumentActions.h"

#include "app/Document.h"
#include "app/languages/LanguageChoice.h"
#include "app/languages/LanguageCommands.h"
#include "app/languages/LanguageMenu.h"
#include "app/window/DocumentCommands.h"
#include "app/window/DocumentWindow.h"
#include "app/window/ToolbarIcons.h"
#include "app/window/UndoSteps.h"
#include "document/editing/ScreenshotArrangement.h"
#include "document/pasteboard/ScreenshotPasteboard.h"
#include "model/selection/DocumentSelection.h"
#include "store/ManagedObjectContext.h"
#include "store/ScopedUndoGroup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <type_traits>

namespace pelorama::app {
namespace {

// A spin box edits its text in a child QLineEdit, so the text commands act on that child; a null
// widget or any other kind gives null.
QLineEdit* lineEditOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        return spin->findChild<QLineEdit*>();
    return nullptr;
}

// The command on a text field of one of Qt's kinds; delete takes the selection away without the clipboard.
template <typename Field> void perform(Field& field, DocumentActions::TextCommand command)
{
    // QTextEdit and QPlainTextEdit have no del(), so remove goes through their text cursor
    // instead; if constexpr keeps del() from being compiled for those two types.
    switch (command) {
    case DocumentActions::TextCommand::cut:
        field.cut();
        break;
    case DocumentActions::TextCommand::copy:
        field.copy();
        break;
    case DocumentActions::TextCommand::paste:
        field.paste();
        break;
    case DocumentActions::TextCommand::remove:
        if constexpr (std::is_same_v<Field, QLineEdit>)
            field.del();
        else
            field.textCursor().removeSelectedText();
        break;
    case DocumentActions::TextCommand::selectAll:
        field.selectAll();
        break;
    }
}

} // namespace

// Members are built in the header's order, and m_languageMenu comes last, so the add, remove and
// base-language actions handed to it already exist. The window is the parent, so this object and
// every action made with make go away with the window.
DocumentActions::DocumentActions(Document& document, DocumentWindow& window, DocumentCommands& commands,
                                 LanguageCommands& languageCommands)
    : QObject(&window)
    , m_document(document)
    , m_window(window)
    , m_commands(commands)
    , m_languageCommands(languageCommands)
    , m_close(make(QStringLiteral("close"), tr("&Close")))
    , m_save(make(QStringLiteral("save"), tr("&Save")))
    , m_saveAs(make(QStringLiteral("saveAs"), tr("Save &As…")))
    , m_revert(make(QStringLiteral("revert"), tr("Re&vert to Saved")))
    , m_exportAll(make(QStringLiteral("export"), tr("&Export…")))
    , m_exportCurrent(make(QStringLiteral("exportCurrent"), tr("Export C&urrent Screenshot…")))
    , m_undo(make(QStringLiteral("undo"), tr("&Undo")))
    , m_redo(make(QStringLiteral("redo"), tr("&Redo")))
    , m_cut(make(QStringLiteral("cut"), tr("Cu&t")))
    , m_copy(make(QStringLiteral("copy"), tr("&Copy")))
    , m_paste(make(QStringLiteral("paste"), tr("&Paste")))
    , m_duplicate(make(QStringLiteral("duplicate"), tr("Dup&licate")))
    , m_delete(make(QStringLiteral("delete"), tr("&Delete")))
    , m_selectAll(make(QStringLiteral("selectAll"), tr("Select &All")))
    , m_addScreenshot(make(QStringLiteral("addScreenshot"), tr("Add &Screenshot…")))
    , m_showScreenshotList(make(QStringLiteral("showScreenshotList"), tr("Show &Screenshot List")))
    , m_showInspector(make(QStringLiteral("showInspector"), tr("Show &Inspector")))
    , m_share(make(QStringLiteral("share"), tr("S&hare")))
    , m_feedback(make(QStringLiteral("feedback"), tr("Send &Feedback…")))
    , m_addLanguage(make(QStringLiteral("addLanguage"), tr("&Add Language…")))
    , m_removeLanguage(make(QStringLiteral("removeLanguage"), tr("&Remove Language…")))
    , m_setBaseLanguage(make(QStringLiteral("setBaseLanguage"), tr("Set as &Base Language")))
    , m_exportForTranslation(
          make(QStringLiteral("exportForTranslation"), tr("Export Captions for &Translation…")))
    , m_importTranslations(make(QStringLiteral("importTranslations"), tr("&Import Translations…")))
    , m_languageMenu(new LanguageMenu(languageCommands.choice(),
                                      {m_addLanguage, m_removeLanguage, m_setBaseLanguage}, &window))
{
    m_close->setShortcut(QKeySequence::Close);
    m_save->setShortcut(QKeySequence::Save);
    m_saveAs->setShortcut(QKeySequence::SaveAs);
    // These key strings pass through tr, so a translation can give the command other keys.
    m_exportAll->setShortcut(QKeySequence(tr("Ctrl+Shift+E")));
    m_exportCurrent->setShortcut(QKeySequence(tr("Ctrl+Alt+E")));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo->setShortcut(QKeySequence::Redo);
    m_cut->setShortcut(QKeySequence::Cut);
    m_copy->setShortcut(QKeySequence::Copy);
    m_paste->setShortcut(QKeySequence::Paste);
    m_duplicate->setShortcut(QKeySequence(tr("Ctrl+D")));
    m_delete->setShortcut(QKeySequence::Delete);
    // The key deletes the selected screenshot only from the list, which takes the action; anywhere else
    // it is the focused control's own (a text field deletes a character, the canvas and the inspector's
    // other controls nothing). The menu item works wherever the focus is.
    m_delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_selectAll->setShortcut(QKeySequence::SelectAll);
    m_addScreenshot->setShortcut(QKeySequence(tr("Ctrl+Shift+N")));
    m_showScreenshotList->setShortcut(QKeySequence(tr("Ctrl+Alt+L")));
    m_showInspector->setShortcut(QKeySequence(tr("Ctrl+Alt+I")));
    // Only these two are checkable; the others are plain commands.
    m_showScreenshotList->setCheckable(true);
    m_showInspector->setCheckable(true);

    // The toolbar shows five of them, with pictures and shorter names; the language menu's button is
    // named after the language shown.
    const QColor ink = window.palette().color(QPalette::ButtonText);
    // The language entry reads language()'s own iconText, so it keeps the text the language menu
    // gave it and only gains the icon.
    const std::pair<QAction*, std::pair<ToolbarIcon, QString>> toolbarItems[] = {
        {m_addScreenshot, {ToolbarIcon::add, tr("Add Screenshot")}},
        {m_exportAll, {ToolbarIcon::exportAll, tr("Export")}},
        {m_share, {ToolbarIcon::share, tr("Share")}},
        {m_feedback, {ToolbarIcon::feedback, tr("Feedback")}},
        {language(), {ToolbarIcon::language, language()->iconText()}},
    };
    for (const auto& [action, look] : toolbarItems) {
        action->setIcon(toolbarIcon(look.first, ink));
        action->setIconText(look.second);
        // Pictures show on the toolbar only; the menu items stay text-only.
        action->setIconVisibleInMenu(false);
    }

    // The document is the context object, so these connections end if the document is destroyed
    // before the actions.
    connect(m_close, &QAction::triggered, &document, [&document] { document.close(); });
    connect(m_save, &QAction::triggered, &document, [&document] { document.saveDocument(); });
    connect(m_saveAs, &QAction::triggered, &document, [&document] { document.saveDocumentAs(); });
    connect(m_revert, &QAction::triggered, &document, [&document] { document.revertDocumentToSaved(); });
    connect(m_undo, &QAction::triggered, this, [this] { undoOrRedo(true); });
    connect(m_redo, &QAction::triggered, this, [this] { undoOrRedo(false); });
    // commitEditing comes first so that text still being typed in a field is in the document
    // before the export reads it.
    connect(m_exportAll, &QAction::triggered, this, [this] {
        m_window.commitEditing();
        m_commands.exportAllScreenshots();
    });
    connect(m_exportCurrent, &QAction::triggered, this, [this] {
        m_window.commitEditing();
        m_commands.exportCurrentScreenshot();
    });
    // These edit the text being edited when there is any, and the document otherwise, with what was
    // typed elsewhere taken first.
    const auto connectTextFirst = [this](QAction* action, TextCommand textCommand,
                                         std::function<void()> documentCommand) {
        // For example, with the focus in a caption field, Cut cuts the field's text and stops
        // there; with the focus on the list, there is no text target, so the typing is committed
        // and m_commands.cut() runs inside an undo group named "Cut".
        connect(action, &QAction::triggered, this,
                [this, textCommand, documentCommand = std::move(documentCommand)] {
                    if (performTextCommand(textCommand))
                        return;
                    m_window.commitEditing();
                    documentCommand();
                });
    };
    connectTextFirst(m_cut, TextCommand::cut,
                     [this] { performNamed(tr("Cut"), [this] { m_commands.cut(); }); });
    // Copy is the only one of these whose document command gets no performNamed undo group.
    connectTextFirst(m_copy, TextCommand::copy, [this] { m_commands.copy(); });
    connectTextFirst(m_paste, TextCommand::paste,
                     [this] { performNamed(tr("Paste"), [this] { m_commands.paste(); }); });
    connectTextFirst(m_delete, TextCommand::remove,
                     [this] { performNamed(tr("Delete"), [this] { m_commands.deleteSelection(); }); });
    // Select All has no document fallback: with no text field focused it does nothing, and
    // validate keeps it disabled then.
    connect(m_selectAll, &QAction::triggered, this, [this] { performTextCommand(TextCommand::selectAll); });
    // Duplicate never acts on text; it always commits the typing, then duplicates the selection as
    // one named undo step.
    connect(m_duplicate, &QAction::triggered, this, [this] {
        m_window.commitEditing();
        performNamed(tr("Duplicate"), [this] { m_commands.duplicateSelection(); });
    });
    // Add Screenshot goes straight to the template picker, with no commitEditing before it.
    connect(m_addScreenshot, &QAction::triggered, &commands, &DocumentCommands::showTemplatePicker);
    connect(m_share, &QAction::triggered, this, [this] {
        m_window.commitEditing();
        // Shown below its toolbar button; from anywhere else the command shows nothing.
        if (auto* button = qobject_cast<QAbstractButton*>(m_window.toolbar()->widgetForAction(m_share)))
            m_commands.showShareMenu(*button);
    });
    // The popover is anchored to the toolbar button only when that is a visible button; otherwise
    // null is passed, since qobject_cast of a missing widget gives null too.
    connect(m_feedback, &QAction::triggered, this, [this] {
        QWidget* button = m_window.toolbar()->widgetForAction(m_feedback);
        m_commands.showFeedbackPopover(
            qobject_cast<QAbstractButton*>(button) && button->isVisible() ? button : nullptr);
    });

    // Language commands take what was typed first, into the language it was typed in.
    const auto connectLanguageCommand = [this](QAction* action,
                                               std::function<void(LanguageCommands&)> command) {
        // A member function pointer such as &LanguageCommands::addLanguage converts to this
        // std::function and is called on m_languageCommands.
        connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
            m_window.commitEditing();
            command(m_languageCommands);
        });
    };
    connectLanguageCommand(m_addLanguage, &LanguageCommands::addLanguage);
    connectLanguageCommand(m_removeLanguage, &LanguageCommands::removeLanguage);
    connectLanguageCommand(m_setBaseLanguage, &LanguageCommands::setBaseLanguage);
    connectLanguageCommand(m_exportForTranslation, &LanguageCommands::exportForTranslation);
    connectLanguageCommand(m_importTranslations, &LanguageCommands::importTranslations);

    // Each source that validate reads has a signal here, so the enabled states follow it without
    // polling.
    connect(&document.selection(), &model::DocumentSelection::screenshotsChanged, this,
            &DocumentActions::validate);
    connect(&languageCommands.choice(), &LanguageChoice::languagesChanged, this, &DocumentActions::validate);
    connect(&languageCommands.choice(), &LanguageChoice::currentChanged, this, &DocumentActions::validate);
    connect(&document.arrangement(), &pelorama::document::ScreenshotArrangement::rearranged, this,
            &DocumentActions::validate);
    connect(document.undoStack(), &QUndoStack::indexChanged, this, &DocumentActions::validate);
    connect(document.undoStack(), &QUndoStack::cleanChanged, this, &DocumentActions::validate);
    connect(&document, &appkit::Document::filePathChanged, this, &DocumentActions::validate);
    // Paste follows what the clipboard offers, whichever program put it there.
    const auto readClipboard = [this] {
        m_clipboardHasScreenshots = document::ScreenshotPasteboard::hasScreenshots();
        validate();
    };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, readClipboard);
    // The focus decides whether the text commands apply, so every focus change revalidates.
    connect(qApp, &QApplication::focusChanged, this, &DocumentActions::validate);
    // Called once here, so the clipboard flag and every enabled state are set before any signal
    // arrives.
    readClipboard();
}

DocumentActions::~DocumentActions() = default;

QAction* DocumentActions::language() const
{
    // The menu's own action, so whatever shows it opens the language menu.
    return m_languageMenu->menuAction();
}

QAction* DocumentActions::make(const QString& name, const QString& text)
{
    // Owned by this object; the object name is what findChild looks for.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    return action;
}

QWidget* DocumentActions::textTarget() const
{
    QWidget* focus = QApplication::focusWidget();
    // Focus in another window, such as a dialog or another document window, gives null, so this
    // window's commands never edit another window's field.
    if (!focus || focus->window() != &m_window)
        return nullptr;
    // For a spin box this returns the spin box itself; performTextCommand then reaches its child
    // QLineEdit through lineEditOf.
    if (lineEditOf(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

bool DocumentActions::performTextCommand(TextCommand command)
{
    QWidget* target = textTarget();
    if (QLineEdit* line = lineEditOf(target))
        perform(*line, command);
    else if (auto* text = qobject_cast<QTextEdit*>(target))
        perform(*text, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
        perform(*plain, command);
    else
        return false;
    return true;
}

void DocumentActions::performNamed(const QString& name, const std::function<void()>& command)
{
    // The group lives until this function returns, so it closes only after command has run;
    // without a context the command runs with no group.
    std::optional<store::ScopedUndoGroup> step;
    if (store::ManagedObjectContext* context = m_document.managedObjectContext())
        step.emplace(*context, name);
    command();
}

void DocumentActions::undoOrRedo(bool undo)
{
    QUndoStack* stack = m_document.undoStack();
    // The step is found before the stack moves: undo takes the command below index, redo the one
    // at index. With nothing on that side, command() gives null and nothing happens.
    const QUndoCommand* step = stack->command(undo ? stack->index() - 1 : stack->index());
    if (!step)
        return;
    LanguageChoice& choice = m_languageCommands.choice();
    // Kept so a language that the step brings back shows up as new in the comparison below.
    const QStringList languagesBefore = choice.languages().codes;
    if (undo)
        stack->undo();
    else
        stack->redo();
    store::ManagedObjectContext* context = m_document.managedObjectContext();
    if (!context)
        return;
    // Refreshed so the choice reflects the languages as they are after the step.
    choice.refresh();
    // A step that brings a language back (undoing Remove Language, redoing Add Language) shows it, with
    // the texts it brings.
    for (const QString& code : choice.languages().codes) {
        if (!languagesBefore.contains(code)) {
            choice.choose(code);
            return;
        }
    }
    // For example, with "en" shown, a step that changed captions in "de" and "fr" with base "fr"
    // shows "fr"; with base "en" it shows "de", the first changed.
    const QStringList changed = UndoSteps::changedLanguages(step, *context, choice.languages());
    if (!changed.isEmpty() && !changed.contains(choice.current()))
        choice.choose(changed.contains(choice.languages().base) ? choice.languages().base : changed.front());
}

void DocumentActions::validate()
{
    QUndoStack* undo = m_document.undoStack();
    m_undo->setEnabled(undo->canUndo());
    m_redo->setEnabled(undo->canRedo());
    // Named after the step, with the mnemonic the bare commands have.
    const auto named = [](const QString& command, const QUndoCommand* step) {
        const QString name = UndoSteps::name(step);
        return name.isEmpty()
                   ? command
                   : QStringLiteral("%1 %2").arg(
                         command, QString(name).replace(QStringLiteral("&"), QStringLiteral("&&")));
    };
    m_undo->setText(named(tr("&Undo"), undo->command(undo->index() - 1)));
    m_redo->setText(named(tr("&Redo"), undo->command(undo->index())));
    // Revert needs a saved file to go back to and changes since it was saved.
    m_revert->setEnabled(!m_document.isUntitled() && m_document.isEdited());

    // A focused text field enables the edit commands whatever the selection is.
    const bool editingText = textTarget() != nullptr;
    const bool selected = m_document.selection().screenshot() != nullptr;
    m_cut->setEnabled(editingText || selected);
    m_copy->setEnabled(editingText || selected);
    m_delete->setEnabled(editingText || selected);
    // The cached flag, not a fresh clipboard query.
    m_paste->setEnabled(editingText || m_clipboardHasScreenshots);
    m_selectAll->setEnabled(editingText);
    m_duplicate->setEnabled(selected);
    m_exportCurrent->setEnabled(selected);
    m_share->setEnabled(selected);
    // Export needs at least one screenshot in the arrangement.
    m_exportAll->setEnabled(!m_document.arrangement().screenshots().isEmpty());

    const LanguageChoice& languages = m_languageCommands.choice();
    const bool hasTranslations = languages.languages().hasTranslations();
    m_removeLanguage->setEnabled(hasTranslations);
    // Disabled while the language shown is already the base.
    m_setBaseLanguage->setEnabled(languages.current() != languages.languages().base);
    m_exportForTranslation->setEnabled(hasTranslations);
}

} // namespace pelorama::app
