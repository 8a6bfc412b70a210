/*
 * Assembles a PNG file from deflated strips: the signature, an IHDR chunk, one IDAT chunk per
 * strip and an empty IEND. The zlib header is put in front of the first strip, and the Adler-32 of
 * the whole uncompressed stream goes after the last one. That checksum is built by combining each
 * strip's own checksum and byte count, so no filtered bytes are read again. Each chunk is written
 * as its length, type, data and a CRC-32.
 */
#include "graphics/PngChunks.h"

#include <array>
#include <libdeflate.h>
#include <zlib.h>

namespace graphics {
namespace {

// Deflate with a 32 KB window; the level hint says "default".
constexpr std::array<char, 2> zlibHeader = {'\x78', '\x9c'};

constexpr std::array<char, 8> signature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

enum class ColorType : quint8
{
    rgb = 2,
    rgba = 6,
};

void appendBigEndian(QByteArray& out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    out.append(type, 4);
    out.append(data);
    // The CRC covers the type and the data, not the length.
    appendBigEndian(
        out, libdeflate_crc32(libdeflate_crc32(0, type, 4), data.constData(), std::size_t(data.size())));
}

} // namespace

QByteArray PngChunks::file(int width, int height, int channels, std::vector<PngStrips::Strip> strips)
{
    strips.front().data.prepend(zlibHeader.data(), qsizetype(zlibHeader.size()));

    // The stream ends with the checksum of all its bytes, joined from the strips' own.
    uLong adler = adler32(0, nullptr, 0);
    qsizetype total = 0;
    for (const PngStrips::Strip& strip : strips) {
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.length));
        // Each chunk adds 12 bytes to its data: 4 for the length, 4 for the type and 4 for the
        // CRC.
        total += strip.data.size() + 12;
    }
    PngStrips::Strip& last = strips.back();
    const char checksum[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
    last.data.append(checksum, 4);

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    // 8 bits per sample, the color type, deflate, adaptive filtering, no interlacing.
    const char format[5] = {8, char(channels == 4 ? ColorType::rgba : ColorType::rgb), 0, 0, 0};
    header.append(format, 5);

    QByteArray png;
    // The 64 extra bytes cover the signature (8), IHDR (13 + 12) and IEND (12), which total 45.
    png.reserve(total + 64);
    png.append(signature.data(), qsizetype(signature.size()));
    appendChunk(png, "IHDR", header);
    for (const PngStrips::Strip& strip : strips) {
        appendChunk(png, "IDAT", strip.data);
    }
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace graphics
