/*
 * Makes one temporary directory on the first call to path() and returns its path, or the reason it
 * could not be made, from then on.
 */
#include "app/window/ShareFolder.h"

#include <QDir>

namespace pelorama::app {

foundation::Expected<QString, QString> ShareFolder::path()
{
    // QTemporaryDir fills in the XXXXXX, giving a new folder name for each ShareFolder.
    if (!m_directory)
        m_directory.emplace(QDir::tempPath() + QStringLiteral("/pelorama-share-XXXXXX"));
    if (!m_directory->isValid())
        return foundation::Unexpected<QString>(QStringLiteral("No temporary folder could be made. (") +
                                               m_directory->errorString() + ')');
    return m_directory->path();
}

} // namespace pelorama::app
