/*
 * A pop-up menu for sharing one screenshot, with two items. Copy Image puts a
 * CanvasPasteboardDataProvider on the clipboard. Open in Image Viewer renders the screenshot to
 * PNG, writes it into the share folder and opens it with the desktop's viewer. Any error of
 * openInImageViewer is told in a message box. The menu holds its own canvas, name and language, so
 * the selection may change while it is open.
 */
#include "app/window/ShareMenu.h"

#include "canvas/CanvasPasteboardDataProvider.h"
#include "document/export/ExportFileNames.h"
#include "graphics/PngWriter.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSaveFile>
#include <QUrl>

namespace pelorama::app {

ShareMenu::ShareMenu(ShareFolder& folder, model::Canvas canvas, model::RenderResources& resources,
                     QString name, QString language, QWidget* parent)
    : QMenu(parent)
    , m_folder(folder)
    , m_canvas(std::move(canvas))
    , m_resources(resources)
    , m_name(std::move(name))
    , m_language(std::move(language))
{
    // The lambdas use the menu's own copies, kept for as long as the menu lives.
    addAction(QStringLiteral("&Copy Image"), this, [this] { copyImage(m_canvas, m_resources, m_language); });
    addAction(QStringLiteral("&Open in Image Viewer"), this, [this] {
        const Opened opened = openInImageViewer(m_folder, m_canvas, m_resources, m_name, m_language);
        if (!opened.error.isEmpty()) {
            // The error is shown in a modal box while the menu's action runs.
            QMessageBox alert;
            alert.setIcon(QMessageBox::Information);
            alert.setText(QStringLiteral("Share failed"));
            alert.setInformativeText(opened.error);
            alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            alert.exec();
        }
    });
}

ShareMenu* ShareMenu::showBelow(QAbstractButton& button, ShareFolder& folder, model::Canvas canvas,
                                model::RenderResources& resources, const QString& name,
                                const QString& language)
{
    // A child of the button, deleted when closed, so each call makes and frees its own menu.
    auto* menu = new ShareMenu(folder, std::move(canvas), resources, name, language, &button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu opens at the button's bottom-left corner.
    menu->popup(button.mapToGlobal(QPoint(0, button.height())));
    return menu;
}

void ShareMenu::copyImage(const model::Canvas& canvas, model::RenderResources& resources,
                          const QString& language)
{
    // The clipboard takes the new data object, which renders the canvas in the given language.
    QGuiApplication::clipboard()->setMimeData(
        new canvas::CanvasPasteboardDataProvider(canvas, resources, language));
}

ShareMenu::Opened ShareMenu::openInImageViewer(ShareFolder& folder, const model::Canvas& canvas,
                                               model::RenderResources& resources, const QString& name,
                                               const QString& language, bool open)
{
    const foundation::Expected<QString, QString> folderPath = folder.path();
    // No folder, no image: the folder's error is passed on unchanged.
    if (!folderPath)
        return {{}, folderPath.error()};
    const canvas::CanvasPasteboardDataProvider item(canvas, resources, language);
    const QByteArray png = item.data(QStringLiteral("image/png"));
    // An empty PNG is taken as a failure to render.
    if (png.isEmpty())
        return {{}, QStringLiteral("Screenshot has no PNG representation")};
    // The file is named from the screenshot's name, so sharing under the same name again replaces
    // the earlier file.
    const QString path = QDir(*folderPath).filePath(document::ExportFileNames::fileName(name));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit puts it in place, so a failed write leaves
    // no part-written image behind.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush() || !file.commit())
        return {{}, QStringLiteral("The image could not be written. (") + file.errorString() + ')'};
    // With open false the viewer is not started; when it cannot be started, the path still comes
    // back with the error, because the image is written.
    if (open && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return {path, QStringLiteral("No image viewer could be started. The image is in “") + path +
                          QStringLiteral("”.")};
    return {path, {}};
}

} // namespace pelorama::app
