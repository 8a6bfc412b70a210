/*
 * Builds the warning alerts that report a file that could not be used: present puts the file's
 * name in the text and the reason beneath it, and presentMessage builds, shows and returns every
 * alert.
 */
#include "appkit/widgets/FileErrorAlert.h"

#include <QFileInfo>
#include <QMessageBox>

namespace appkit {

QMessageBox* FileErrorAlert::present(QWidget* parent, const QString& path, const QString& reason)
{
    // A path with no file name part, such as one ending in a slash, is named whole instead.
    const QString name = QFileInfo(path).fileName();
    QMessageBox* alert =
        presentMessage(parent, QStringLiteral("“%1” could not be opened.").arg(name.isEmpty() ? path : name));
    alert->setInformativeText(reason);
    return alert;
}

QMessageBox* FileErrorAlert::presentMessage(QWidget* parent, const QString& message)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, parent);
    alert->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return alert;
}

} // namespace appkit
