#pragma once

#include "app/window/ShareFolder.h"
#include "model/entities/Canvas.h"

#include <QMenu>
#include <QString>
#include <optional>

class QAbstractButton;

namespace pelorama::model {
class RenderResources;
} // namespace pelorama::model

namespace pelorama::app {

// Sharing the canvas shown, as a Linux desktop offers it: the image onto the clipboard (rendered only
// when a program pastes it), or opened in the desktop's default image viewer from a PNG file in the
// share folder, which the application keeps for as long as it runs. The image draws from the render
// resources given, which outlive it (the clipboard's item included).
class ShareMenu : public QMenu
{
    Q_OBJECT

public:
    // name names the file the viewer shows; the captions are shared in language (a code of the
    // document's languages; empty for the base language). The files for the viewer go into folder, which
    // outlives the menu.
    ShareMenu(ShareFolder& folder, model::Canvas canvas, model::RenderResources& resources, QString name,
              QString language, QWidget* parent = nullptr);

    // Opens a menu below the button; released when it closes.
    static ShareMenu* showBelow(QAbstractButton& button, ShareFolder& folder, model::Canvas canvas,
                                model::RenderResources& resources, const QString& name,
                                const QString& language);

    static void copyImage(const model::Canvas& canvas, model::RenderResources& resources,
                          const QString& language = {});
    // The PNG file written for the viewer, or why there is none; the viewer is started when open is set.
    struct Opened
    {
        QString path;
        QString error;
    };
    static Opened openInImageViewer(ShareFolder& folder, const model::Canvas& canvas,
                                    model::RenderResources& resources, const QString& name,
                                    const QString& language = {}, bool open = true);

private:
    ShareFolder& m_folder;
    model::Canvas m_canvas;
    model::RenderResources& m_resources;
    QString m_name;
    QString m_language;
};

} // namespace pelorama::app
