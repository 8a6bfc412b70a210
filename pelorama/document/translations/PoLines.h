#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The lines of a PO file as the gettext library counts them for its messages: parted by "\n" alone.
namespace pelorama::document::PoLines {

// Calls visit with each line of bytes, without its line break, and its number from 1, until visit
// answers true; answers the number of that line, 0 when there is none.
template <typename Visit> int findLine(const QByteArray& bytes, Visit visit)
{
    int line = 0;
    for (qsizetype start = 0; start <= bytes.size();) {
        ++line;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (visit(QByteArrayView(bytes.constData() + start, end - start), line))
            return line;
        start = end + 1;
    }
    return 0;
}

} // namespace pelorama::document::PoLines
