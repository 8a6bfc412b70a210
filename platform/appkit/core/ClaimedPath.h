#pragma once

#include "appkit/core/DocumentError.h"

#include <QString>

namespace appkit {

// A place for a new document in a folder that nothing else has, taken before the document is written
// there: "Name.ext", else "Name 2.ext", "Name 3.ext" and on. The place is taken by making an empty item
// there, a folder for a package and a file otherwise, which the system makes only where nothing stands, so
// that no existing document is written over and two processes choosing at once never take the same place. The
// document is then saved over the empty item; until it is (fill), the item is removed when the claim
// goes.
class ClaimedPath
{
public:
    // Takes the first free place in folder for a document named name, or answers why none could be had.
    static DocumentResult<ClaimedPath> claim(const QString& folder, const QString& name,
                                             const QString& extension, bool isPackage);

    ClaimedPath(ClaimedPath&& other) noexcept;
    ClaimedPath& operator=(ClaimedPath&&) = delete;
    ClaimedPath(const ClaimedPath&) = delete;
    ClaimedPath& operator=(const ClaimedPath&) = delete;
    ~ClaimedPath();

    const QString& path() const { return m_path; }
    // The document stands at the place now: the claim no longer removes anything.
    void fill() { m_empty = false; }

private:
    ClaimedPath(QString path, bool isPackage);

    QString m_path;
    bool m_isPackage;
    bool m_empty = true;
};

} // namespace appkit
