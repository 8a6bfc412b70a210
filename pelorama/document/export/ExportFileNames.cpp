/*
 * Turns screenshot names into one-folder file names and finds the names that would land on the
 * same file. fileName builds each name, and writtenName reduces it to the text the file system
 * will store. duplicateOccurrences groups names by that text, folded by case when asked, and
 * duplicates keeps only the names. isCaseSensitive probes a held-open folder for the sensitivity
 * these take.
 */
#include "document/export/ExportFileNames.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorama::document::ExportFileNames {

QString fileName(const QString& screenshotName)
{
    QString stem = screenshotName;
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    stem.replace(QChar(u'\0'), QLatin1Char('-'));
    return stem + QStringLiteral(".png");
}

QString writtenName(const QString& fileName)
{
    // Valid text reaches the file system as it is.
    if (QStringView(fileName).isValidUtf16())
        return fileName;
    return QFile::decodeName(QFile::encodeName(fileName));
}

QStringList duplicates(const QStringList& fileNames, Qt::CaseSensitivity sensitivity)
{
    QStringList names;
    for (const Duplicate& duplicate : duplicateOccurrences(fileNames, sensitivity))
        names.append(duplicate.fileName);
    return names;
}

QList<Duplicate> duplicateOccurrences(const QStringList& fileNames, Qt::CaseSensitivity sensitivity)
{
    // By key: where the name first occurs, and its entry in duplicates once it occurs again.
    QHash<QString, std::pair<qsizetype, qsizetype>> seen;
    QList<Duplicate> duplicates;
    for (qsizetype at = 0; at < fileNames.size(); ++at) {
        const QString name = writtenName(fileNames[at]);
        // Case folding is what case-insensitive file systems compare by.
        const QString key = sensitivity == Qt::CaseSensitive ? name : name.toCaseFolded();
        const auto found = seen.find(key);
        if (found == seen.end()) {
            // -1 means the name has been seen once and has no entry in duplicates yet.
            seen.insert(key, {at, -1});
        } else if (found->second < 0) {
            found->second = duplicates.size();
            // Example, case-insensitive with a.png, b.png, A.png, a.png: index 2 makes the entry
            // {"A.png", [0, 2]}, and index 3 then appends 3, giving [0, 2, 3].
            duplicates.append({name, {found->first, at}});
        } else {
            duplicates[found->second].occurrences.append(at);
        }
    }
    return duplicates;
}

bool isCaseSensitive(const ExportFileWriter::Folder& folder)
{
    const int directory = folder.descriptor();
    // Retries only when a random name is already taken; any other failure to create the probe ends
    // the search.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = "pelorama-case-probe-" +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 36).toLower();
        const int probe =
            openat(directory, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (probe < 0) {
            if (errno == EEXIST)
                continue;
            return true;
        }
        struct stat made = {};
        struct stat swapped = {};
        // Insensitive only when the upper-case spelling, not followed if it is a link, reaches the
        // very file just made (same device and inode).
        const bool insensitive =
            fstat(probe, &made) == 0 &&
            fstatat(directory, name.toUpper().constData(), &swapped, AT_SYMLINK_NOFOLLOW) == 0 &&
            made.st_dev == swapped.st_dev && made.st_ino == swapped.st_ino;
        ::close(probe);
        // Removed relative to the folder's handle, like the create.
        unlinkat(directory, name.constData(), 0);
        return !insensitive;
    }
    return true;
}

} // namespace pelorama::document::ExportFileNames
