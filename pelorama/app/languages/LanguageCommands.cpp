/*
 * Carries out the document's language commands: adding and removing a language, making the chosen
 * one the base language, and exporting and importing translation catalogs. Each command needs the
 * document's managed object context, opens a window-modal dialog, alert or panel on the window,
 * and edits the model only from the handler that runs once the user answers. The add dialog,
 * remove dialog and base-language alert are kept in members, and a command whose member is set
 * returns without opening another. After every successful edit the language choice is refreshed so
 * that it lists what the model now holds, and each failure is reported through runActionAlert.
 */
#include "app/languages/LanguageCommands.h"

#include "app/ActionAlertBox.h"
#include "app/Document.h"
#include "app/export/ExportFolderPanel.h"
#include "app/languages/AddLanguageDialog.h"
#include "app/languages/LanguageChoice.h"
#include "app/languages/LanguageNames.h"
#include "app/languages/RemoveLanguageDialog.h"
#include "appkit/widgets/OpenPanel.h"
#include "document/translations/TranslationFiles.h"
#include "model/attributes/LanguageCode.h"
#include "model/languages/LanguageEditing.h"
#include "store/ScopedUndoGroup.h"

#include <QMessageBox>
#include <QPushButton>
#include <optional>

namespace pelorama::app {

namespace {

// Opens dialog on window as a sheet, gone once answered.
void openOn(QDialog& dialog)
{
    // The dialog deletes itself once closed, so nothing here deletes it.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setWindowModality(Qt::WindowModal);
    // open() returns at once instead of running a nested loop; the answer reaches the handlers
    // through the dialog's signals.
    dialog.open();
}

// The main text and the informative text of the base-language alert.
struct BaseLanguageQuestion
{
    QString question;
    QString explanation;
};

// What is asked before code becomes the base language where untranslated captions lack a text in it.
BaseLanguageQuestion baseLanguageQuestion(const QString& code, const QString& oldBase,
                                          const QStringList& codes, int untranslated)
{
    const QString name = LanguageNames::noteName(code, codes);
    const QString oldName = LanguageNames::noteName(oldBase, codes);
    // The count picks the wording: 1 gives the singular sentence; 3 gives "3 captions have no text
    // in …", where the two arg() calls fill %1 and %2 in that order.
    const QString explanation =
        untranslated == 1
            ? LanguageCommands::tr(
                  "1 caption has no text in %1: until translated, it keeps its current text as base text.")
                  .arg(name)
            : LanguageCommands::tr(
                  "%1 captions have no text in %2: until translated, they keep their current text as base "
                  "text.")
                  .arg(untranslated)
                  .arg(name);
    return {LanguageCommands::tr("Make %1 the base language?").arg(name),
            explanation + u' ' +
                LanguageCommands::tr("The %1 texts are kept as %1 translations.").arg(oldName)};
}

} // namespace

// The window is the QObject parent, so these commands are destroyed with it; document and choice
// are held by reference and must outlive them.
LanguageCommands::LanguageCommands(Document& document, LanguageChoice& choice, QWidget& window)
    : QObject(&window)
    , m_document(document)
    , m_choice(choice)
    , m_window(window)
{}

AddLanguageDialog* LanguageCommands::addLanguageDialog() const
{
    return m_addDialog;
}

RemoveLanguageDialog* LanguageCommands::removeLanguageDialog() const
{
    return m_removeDialog;
}

void LanguageCommands::addLanguage()
{
    // A second add dialog is not opened while one is set, and nothing opens without a context.
    if (m_addDialog || !m_document.managedObjectContext())
        return;
    auto* dialog = new AddLanguageDialog(m_choice.languages().codes, &m_window);
    m_addDialog = dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // A chosen code with no canonical form becomes empty and is dropped below.
        const QString code = model::LanguageCode::canonical(dialog->chosenCode()).value_or(QString());
        // The context is read again because the dialog may stay open for a while and the document
        // may have lost its context since.
        store::ManagedObjectContext* context = m_document.managedObjectContext();
        if (code.isEmpty() || !context)
            return;
        if (const auto added = model::LanguageEditing::addLanguage(*context, code); !added) {
            runActionAlert({tr("The language could not be added."), added.error()}, &m_window);
            return;
        }
        // Refreshing first puts the new code into the choice before it is chosen.
        m_choice.refresh();
        m_choice.choose(code);
    });
    openOn(*dialog);
}

void LanguageCommands::removeLanguage()
{
    // Only the codes from translations() are offered; with none, no dialog opens.
    const QStringList codes = m_choice.languages().translations();
    if (m_removeDialog || codes.isEmpty())
        return;
    // Names are made for every code and then picked by each translation's index among all codes; a
    // code that is not found gives index -1, and value() then yields an empty name.
    const QStringList names = LanguageNames::menuNames(m_choice.languages().codes);
    QStringList shownNames;
    for (const QString& code : codes)
        shownNames.append(names.value(m_choice.languages().codes.indexOf(code)));
    auto* dialog = new RemoveLanguageDialog(codes, shownNames, m_choice.current(), &m_window);
    m_removeDialog = dialog;
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        store::ManagedObjectContext* context = m_document.managedObjectContext();
        if (!context)
            return;
        if (const auto removed = model::LanguageEditing::removeLanguage(*context, dialog->chosenCode());
            !removed) {
            runActionAlert({tr("The language could not be removed."), removed.error()}, &m_window);
            return;
        }
        m_choice.refresh();
    });
    openOn(*dialog);
}

QMessageBox* LanguageCommands::setBaseLanguageAlert() const
{
    return m_setBaseAlert;
}

// Makes the currently chosen language the base one; nothing happens when it already is the base,
// when there is no context, or while the alert is open.
void LanguageCommands::setBaseLanguage()
{
    store::ManagedObjectContext* context = m_document.managedObjectContext();
    const QString code = m_choice.current();
    if (!context || code == m_choice.languages().base || m_setBaseAlert)
        return;
    // The code is captured by value, so an answer given later still applies to the language chosen
    // when the command ran.
    const auto set = [this, code] {
        store::ManagedObjectContext* context = m_document.managedObjectContext();
        if (!context)
            return;
        if (const auto set = model::LanguageEditing::setBaseLanguage(*context, code); !set) {
            runActionAlert({tr("The base language could not be changed."), set.error()}, &m_window);
            return;
        }
        m_choice.refresh();
    };
    // Counts the captions that have no text in the new base language; a failure to count stops the
    // command.
    const auto untranslated = model::LanguageEditing::captionsWithoutText(*context, code);
    if (!untranslated) {
        runActionAlert({tr("The base language could not be changed."), untranslated.error()}, &m_window);
        return;
    }
    // With no caption to lose a text, the change is made without asking.
    if (*untranslated == 0) {
        set();
        return;
    }
    // With, say, 3 such captions, the alert explains that they keep their current text until
    // translated.
    const BaseLanguageQuestion asked =
        baseLanguageQuestion(code, m_choice.languages().base, m_choice.languages().codes, *untranslated);
    auto* alert = new QMessageBox(&m_window);
    m_setBaseAlert = alert;
    alert->setIcon(QMessageBox::Question);
    alert->setWindowTitle(tr("Set as Base Language"));
    alert->setText(asked.question);
    alert->setInformativeText(asked.explanation);
    QPushButton* confirm = alert->addButton(tr("Set as &Base Language"), QMessageBox::AcceptRole);
    alert->addButton(QMessageBox::Cancel);
    // Return presses the confirming button.
    alert->setDefaultButton(confirm);
    // finished also fires on Cancel or Escape; only the confirming button makes the change.
    connect(alert, &QMessageBox::finished, this, [alert, confirm, set] {
        if (alert->clickedButton() == confirm)
            set();
    });
    openOn(*alert);
}

void LanguageCommands::exportForTranslation()
{
    // Export needs at least one translation language besides the base.
    if (!m_document.managedObjectContext() || !m_choice.languages().hasTranslations())
        return;
    appkit::OpenPanel* panel = makeExportFolderPanel(tr("Export Captions for Translation"));
    startInFolderFor(*panel, translationsFolderKind, m_document.filePath());
    // The document and window are held as QPointer so that the handler sees null if either has
    // gone by the time the panel answers.
    panel->beginSheetModal(&m_window, [document = QPointer<Document>(&m_document),
                                       window = QPointer<QWidget>(&m_window),
                                       panel](appkit::OpenPanel::Response response) {
        // Hidden first, so that any alert below is not shown over the panel.
        panel->hide();
        const QUrl url = panel->url();
        store::ManagedObjectContext* context = document ? document->managedObjectContext() : nullptr;
        // Cancel, a non-local URL or a document without context end the handler.
        if (!context || response != appkit::OpenPanel::Response::ok || !url.isLocalFile())
            return;
        const document::TranslationFiles::ExportReport report =
            document::TranslationFiles::exportCatalogs(*context, url.toLocalFile(), document->displayName(),
                                                       QDateTime::currentDateTime(), document->filePath());
        // The next panel does not start where no export may write.
        if (!report.refusal)
            rememberFolderOf(translationsFolderKind, url.toLocalFile());
        // exportAlert gives an alert only for reports that call for one.
        if (const std::optional<document::ActionAlert> alert =
                document::TranslationFiles::exportAlert(report))
            runActionAlert(*alert, window);
    });
}

void LanguageCommands::importTranslations()
{
    if (!m_document.managedObjectContext())
        return;
    auto* panel = new appkit::OpenPanel;
    panel->setWindowTitle(tr("Import Translations"));
    panel->setPrompt(tr("Import"));
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    // Several .po files can be imported in one go.
    panel->setAllowsMultipleSelection(true);
    panel->setAllowedFileTypes({QStringLiteral("po")});
    startInFolderFor(*panel, translationsFolderKind, m_document.filePath());
    // The commands are held as QPointer too, so that the refresh below is skipped if they are
    // gone.
    panel->beginSheetModal(&m_window, [commands = QPointer<LanguageCommands>(this),
                                       document = QPointer<Document>(&m_document),
                                       window = QPointer<QWidget>(&m_window),
                                       panel](appkit::OpenPanel::Response response) {
        panel->hide();
        QStringList paths;
        // Non-local URLs are dropped; if none remains, nothing is imported.
        for (const QUrl& url : panel->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        store::ManagedObjectContext* context = document ? document->managedObjectContext() : nullptr;
        if (!context || !window || response != appkit::OpenPanel::Response::ok || paths.isEmpty())
            return;
        // The folder of the first file is remembered for the next panel.
        rememberFolderOf(translationsFolderKind, paths.constFirst());
        // The import's changes are grouped under the "Import Translations" name while the group
        // lives; it is kept in an optional so it can be ended before the alerts and the refresh.
        std::optional<store::ScopedUndoGroup> step(std::in_place, *context, tr("Import Translations"));
        const auto imported = document::TranslationFiles::importCatalogs(*context, paths);
        step.reset();
        if (!imported) {
            // The error's text() goes into the alert's detail.
            runActionAlert({tr("The translations could not be imported."), imported.error().text()}, window);
            return;
        }
        // The files may have brought languages the document lacked.
        if (commands)
            commands->m_choice.refresh();
        if (const std::optional<document::ActionAlert> alert =
                document::TranslationFiles::importAlert(*imported))
            runActionAlert(*alert, window);
    });
}

} // namespace pelorama::app
