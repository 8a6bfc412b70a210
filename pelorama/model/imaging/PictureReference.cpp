/*
 * A small value that holds either a decoded image or an asset's bytes with their SHA-1. The asset
 * case is resolved through a PictureCache only when asked for a picture. The pending flag
 * suppresses the picture but keeps what the reference points to.
 */
#include "model/imaging/PictureReference.h"

#include "model/imaging/PictureCache.h"

namespace pelorama::model {

PictureReference::PictureReference(graphics::Image decoded)
    : m_decoded(std::move(decoded))
{}

PictureReference::PictureReference(QString sha1, QByteArray data)
    : m_sha1(std::move(sha1))
    , m_data(std::move(data))
    , m_isAsset(true)
{}

std::optional<graphics::Image> PictureReference::picture(PictureCache& pictures) const
{
    // This is checked first, so a pending asset never starts a decoding.
    if (m_isPending)
        return std::nullopt;
    if (m_isAsset)
        return pictures.picture(m_sha1, m_data);
    return m_decoded;
}

PictureReference PictureReference::pending() const
{
    PictureReference reference = *this;
    reference.m_isPending = true;
    return reference;
}

bool operator==(const PictureReference& a, const PictureReference& b)
{
    if (a.m_isAsset != b.m_isAsset || a.m_isPending != b.m_isPending)
        return false;
    if (!a.m_isAsset)
        return a.m_decoded == b.m_decoded;
    // The same data pointer with the same size settles equality without reading the bytes.
    // Otherwise the bytes are compared in full, the same test PictureCache uses for its lookups.
    const bool sameBytes =
        (a.m_data.constData() == b.m_data.constData() && a.m_data.size() == b.m_data.size()) ||
        a.m_data == b.m_data;
    return a.m_sha1 == b.m_sha1 && sameBytes;
}

} // namespace pelorama::model
