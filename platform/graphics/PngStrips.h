#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
#include <vector>

namespace graphics {

// What the PNG writer keeps of one image for the next one like it (the same picture with a few rows
// changed, as a screenshot is in another language): the pixels it read and the strips it deflated them
// into. The writer takes a strip over from here, without filtering or deflating its rows again, when
// those rows and the row above them are equal in both images; the file it writes is the same either way.
//
// Each image encoded takes the place of the one before, unless the strips are kept over a base (over):
// the picture the next images were all drawn from, which a caller holds anyway. The base stays, and the
// strips of its rows are learnt from the images that leave those rows as the base has them; so only the
// base and the image being encoded are held, never the image before as well.
struct PngStrips
{
    // One strip of the zlib stream, without the stream's header or checksum.
    struct Strip
    {
        QByteArray data;
        // The checksum of the strip's filtered bytes, and their count; none for a strip not known yet.
        quint32 adler = 1;
        qsizetype length = 0;
    };

    QImage source;
    int channels = 0;
    // Of source's rows; a strip of a base's is known only once an image has shown it.
    std::vector<Strip> strips;
    bool keepsSource = false;

    // Strips to learn of base's rows, none known yet.
    static PngStrips over(const QImage& base) { return {base, 0, {}, true}; }
};

} // namespace graphics
