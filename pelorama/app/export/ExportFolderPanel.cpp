/*
 * Helpers for choosing the folder an export writes into: a folder-only OpenPanel, and through
 * StartingFolders, where that panel opens and which folder is remembered afterwards, each keyed by
 * a kind string.
 */
#include "app/export/ExportFolderPanel.h"

#include "appkit/core/StartingFolders.h"
#include "appkit/widgets/OpenPanel.h"

#include <QFileInfo>

namespace pelorama::app {

appkit::OpenPanel* makeExportFolderPanel(const QString& title)
{
    // Made without a parent; the panel deletes itself after its sheet's completion.
    auto* panel = new appkit::OpenPanel;
    panel->setWindowTitle(title);
    panel->setPrompt(QStringLiteral("Export"));
    panel->setCanChooseFiles(false);
    panel->setCanChooseDirectories(true);
    panel->setAllowsMultipleSelection(false);
    panel->setCanCreateDirectories(true);
    return panel;
}

void startInFolderFor(appkit::OpenPanel& panel, const char* kind, const QString& documentPath)
{
    panel.setDirectory(appkit::StartingFolders::folderFor(QString::fromLatin1(kind), documentPath));
}

void rememberFolderOf(const char* kind, const QString& path)
{
    // A folder is remembered as itself, anything else by the folder that holds it, both as
    // absolute paths.
    const QFileInfo chosen(path);
    appkit::StartingFolders::remember(QString::fromLatin1(kind),
                                      chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath());
}

} // namespace pelorama::app
