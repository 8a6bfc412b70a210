#include "foundation/Utf8Text.h"

#include <QStringDecoder>

namespace foundation::Utf8Text {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at the start of bytes (Unicode's table of well-formed UTF-8
// byte sequences), 0 when none begins there.
qsizetype sequenceLength(const unsigned char* bytes, qsizetype available)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char secondLowest = 0x80;
    unsigned char secondHighest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLowest = 0xA0; // no overlong forms
        else if (lead == 0xED)
            secondHighest = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLowest = 0x90;
        else if (lead == 0xF4)
            secondHighest = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (available < length || bytes[1] < secondLowest || bytes[1] > secondHighest)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(bytes[i]))
            return 0;
    }
    return length;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

qint64 characterCount(QByteArrayView bytes, qint64 limit)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qint64 characters = 0;
    qsizetype i = 0;
    while (i < size && characters <= limit) {
        // The decoder takes a byte that begins no well-formed sequence for one character of its own.
        const qsizetype length = sequenceLength(data + i, size - i);
        i += length > 0 ? length : 1;
        ++characters;
    }
    return characters;
}

} // namespace foundation::Utf8Text
