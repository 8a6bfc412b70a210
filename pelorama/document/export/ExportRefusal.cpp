/*
 * Puts an export refusal into words in two forms: alert() gives the titled alert a window shows,
 * and line() gives one line that names the documents concerned. The reasons that have no alert
 * wording of their own reach line() through alert(), under the title "Export failed". Both read
 * the refusal's subject, detail and documents, which mean something different for each reason.
 */
#include "document/export/ExportRefusal.h"

#include <QFileInfo>

namespace pelorama::document {

namespace {

// Shared by both wordings of duplicate names.
const QString changeNames =
    QStringLiteral("Please change them so they are not written to the same filename.");

} // namespace

ActionAlert ExportRefusal::alert() const
{
    const QString failed = QStringLiteral("Export failed");
    switch (reason) {
    case Reason::missingDirectory:
    case Reason::notADirectory:
        return {failed, QStringLiteral("Please select a directory")};
    case Reason::insideDocument:
        // detail holds the package's path, and only its last component is shown.
        return {failed, QStringLiteral("The directory “%1” lies inside the document “%2”. Please select a "
                                       "directory outside it.")
                            .arg(subject, QFileInfo(detail).fileName())};
    case Reason::fetchFailed:
        return {QStringLiteral("Export error"), subject};
    case Reason::duplicateNames:
        return {QStringLiteral("Duplicate names"),
                QStringLiteral("There are multiple screenshots with the same name. ") + changeNames};
    case Reason::unreachableDirectory:
    case Reason::unreadable:
    case Reason::missingLanguage:
    case Reason::missingScreenshot:
        break;
    }
    return {failed, line()};
}

QString ExportRefusal::line() const
{
    // value(0) gives an empty string when no document is named, rather than failing.
    const QString document = documents.value(0);
    switch (reason) {
    case Reason::missingDirectory:
        return QStringLiteral("The directory “%1” does not exist.").arg(subject);
    case Reason::notADirectory:
        return QStringLiteral("“%1” is not a directory.").arg(subject);
    case Reason::unreachableDirectory:
        return QStringLiteral("The directory “%1” could not be opened. (%2)").arg(subject, detail);
    case Reason::insideDocument:
        // An empty first document is the window's own, so detail names the package the directory
        // lies in.
        if (document.isEmpty())
            return QStringLiteral("The directory “%1” lies inside the document %2, which is only read.")
                .arg(subject, detail);
        return document +
               QStringLiteral(": The directory “%1” lies inside this document, which is only read.")
                   .arg(subject);
    case Reason::unreadable:
        return document + QStringLiteral(": ") + subject;
    case Reason::fetchFailed:
        return document + QStringLiteral(": Export error: ") + subject;
    case Reason::missingLanguage:
        return document +
               QStringLiteral(": The document has no language “%1”; it has %2.").arg(subject, detail);
    case Reason::missingScreenshot:
        // Every document the name was searched in is listed.
        return documents.join(QStringLiteral(", ")) +
               QStringLiteral(": No screenshot is named “%1”.").arg(subject);
    case Reason::duplicateNames:
        break;
    }
    // Only duplicateNames reaches here, with the colliding file as subject and its documents
    // joined by " and ".
    return QStringLiteral("Duplicate names: “%1” would be written for more than one screenshot of %2. ")
               .arg(subject, documents.join(QStringLiteral(" and "))) +
           changeNames;
}

} // namespace pelorama::document
