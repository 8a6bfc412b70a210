/*
 * Makes a hidden sibling beside a destination, either only reserving a free name (file) or
 * creating an empty folder (directory), and later moves it onto the destination. The flag
 * m_pending decides ownership: while it is set, the destructor removes the item, and commit or
 * keep clears it so the item is left alone. stagedFor finds every staged item for a destination,
 * anyone's, by the same naming prefix.
 */
#include "manageddocument/StagedPath.h"

#include "manageddocument/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace manageddocument {

StagedPath::StagedPath(QString path, QString destination, Kind kind)
    : m_path(std::move(path))
    , m_destination(std::move(destination))
    , m_kind(kind)
{}

// The flag is taken from other and cleared there, so only one object ever removes the item.
StagedPath::StagedPath(StagedPath&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_destination(std::move(other.m_destination))
    , m_kind(other.m_kind)
    , m_pending(std::exchange(other.m_pending, false))
{}

StagedPath::~StagedPath()
{
    if (m_pending)
        fileSystem::removeItem(m_path);
}

appkit::DocumentResult<StagedPath> StagedPath::make(const QString& destination, Kind kind)
{
    const QFileInfo target(destination);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return appkit::documentFailure("The folder “" + folder + "” does not exist.");
    // Each attempt draws a new random name; an existing name just means another attempt, up to
    // 100.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = fileSystem::hiddenSibling(target.absoluteFilePath(), "saving");
        // A file is only checked to be free here; nothing is created at the name.
        if (kind == Kind::file) {
            if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
                return StagedPath(path, target.absoluteFilePath(), kind);
            continue;
        }
        // mkdir fails with EEXIST when the name is taken, which leads to another attempt; any
        // other error stops at once.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return StagedPath(path, target.absoluteFilePath(), kind);
        if (errno != EEXIST)
            return appkit::documentFailure("A new document could not be made in the folder “" + folder +
                                           "”: " + fileSystem::lastErrorText() + ".");
    }
    return appkit::documentFailure("A new document could not be made in the folder “" + folder + "”.");
}

QStringList StagedPath::stagedFor(const QString& destination)
{
    const QFileInfo target(destination);
    const QDir folder = target.absoluteDir();
    // fileSystem::hiddenSibling's names for the purpose "saving".
    const QString prefix = "." + target.fileName() + ".saving-";
    QStringList staged;
    // Hidden is needed for the dot names; System also lists broken links and special entries.
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (name.startsWith(prefix))
            staged.append(folder.filePath(name));
    }
    return staged;
}

appkit::DocumentResult<> StagedPath::commit(const fileSystem::Claim& claim)
{
    // A second commit, or one after keep, fails here.
    if (!m_pending)
        return appkit::documentFailure("“" + m_destination + "” was saved already.");
    if (appkit::DocumentResult<> moved = fileSystem::moveReplacing(m_path, m_destination, claim); !moved)
        return moved;
    // Cleared only after a successful move, so a failed commit still leaves the item for the
    // destructor unless keep is called.
    m_pending = false;
    // Makes the rename into the destination's folder durable.
    fileSystem::syncFolder(QFileInfo(m_destination).absolutePath());
    return {};
}

QString StagedPath::keep()
{
    m_pending = false;
    return m_path;
}

} // namespace manageddocument
