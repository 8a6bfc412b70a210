/*
 * Shows the modal dialogs a document workflow needs: files to open, a place to save, whether to
 * save or discard unsaved changes, whether to revert, and an error report. Each function builds
 * its dialog on the stack and runs it with exec(), which blocks until the user answers. The
 * outcome becomes a plain return value: an empty list or string for a cancelled open or save. No
 * state is kept between calls; only the open dialog's starting folder comes from StartingFolders.
 */
#include "appkit/widgets/StandardDocumentDialogs.h"

#include "appkit/core/StartingFolders.h"
#include "appkit/widgets/DocumentOpenDialog.h"
#include "appkit/widgets/DocumentSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace appkit {

QStringList StandardDocumentDialogs::chooseDocumentsToOpen(QWidget* parent, const QList<DocumentType>& types)
{
    DocumentOpenDialog dialog(types, parent);
    // Where the document last opened or saved lies, not wherever a dialog was last used.
    dialog.setDirectory(StartingFolders::folderFor(QString::fromLatin1(StartingFolders::documentsKind),
                                                   QStandardPaths::DocumentsLocation));
    // Any result other than Accepted, including closing the dialog's window, counts as cancelling.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPaths();
}

QString StandardDocumentDialogs::chooseSaveLocation(QWidget* parent, const DocumentType& type,
                                                    const QString& suggestedPath)
{
    DocumentSaveDialog dialog(type, suggestedPath, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenPath();
}

// Only the two custom buttons map to save or dontSave; the Cancel button, Escape or closing the
// box all fall through to cancel.
DocumentDialogs::UnsavedChangesAnswer StandardDocumentDialogs::askToSaveChanges(QWidget* parent,
                                                                                const QString& documentName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText("Do you want to save the changes made to the document “" + documentName + "”?");
    box.setInformativeText("Your changes will be lost if you don’t save them.");
    QPushButton* save = box.addButton("Save", QMessageBox::AcceptRole);
    QPushButton* dontSave = box.addButton("Don’t Save", QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Return picks Save, so the quick answer keeps the user's changes.
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChangesAnswer::save;
    if (box.clickedButton() == dontSave)
        return UnsavedChangesAnswer::dontSave;
    return UnsavedChangesAnswer::cancel;
}

bool StandardDocumentDialogs::confirmRevert(QWidget* parent, const QString& documentName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setText("Do you want to revert the document “" + documentName + "” to its last saved version?");
    box.setInformativeText("Your current changes will be lost.");
    QPushButton* revert = box.addButton("Revert", QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Cancel is the default so that pressing Return never throws changes away.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Anything but the Revert button answers false.
    return box.clickedButton() == revert;
}

void StandardDocumentDialogs::presentError(QWidget* parent, const DocumentError& error)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    // The first sentence says what failed, the rest why.
    const QString& message = error.message();
    // Only the first ". " splits the message. For example, "The file could not be saved. The disk
    // is full." becomes the text "The file could not be saved." (left(end + 1) keeps the period)
    // and the informative text "The disk is full." (mid(end + 2) skips period and space). A
    // message without ". " is shown whole, with no informative text.
    const qsizetype end = message.indexOf(". ");
    box.setText(end < 0 ? message : message.left(end + 1));
    if (end >= 0)
        box.setInformativeText(message.mid(end + 2));
    box.addButton(QMessageBox::Ok);
    box.exec();
}

} // namespace appkit
