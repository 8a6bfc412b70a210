#pragma once

#include "foundation/Expected.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace pelorama::app {

// The temporary folder that pictures handed to other programs are written into. Those programs open the
// files after the share has returned, so they stay for as long as the folder's owner (the application)
// lives, and go with it. The folder is made on the first share.
class ShareFolder
{
public:
    ShareFolder() = default;
    ShareFolder(const ShareFolder&) = delete;
    ShareFolder& operator=(const ShareFolder&) = delete;

    // The folder's path, or why no folder could be made.
    foundation::Expected<QString, QString> path();

private:
    std::optional<QTemporaryDir> m_directory;
};

} // namespace pelorama::app
