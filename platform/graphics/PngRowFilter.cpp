#include "graphics/PngRowFilter.h"

#include "graphics/VectorClones.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphics {
namespace {

// The PNG filter types, in the order the heuristic prefers them on a tie.
enum Filter
{
    noFilter,
    subFilter,
    upFilter,
    averageFilter,
    paethFilter,
    filterCount,
};

// The Paeth predictor: of the left, upper and upper-left neighbours, the one nearest to left + up - upLeft.
inline quint8 paethPredictor(int left, int up, int upLeft)
{
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int notLeft = toUp <= toUpLeft ? up : upLeft;
    return quint8(toLeft <= toUp && toLeft <= toUpLeft ? left : notLeft);
}

// What filter makes of byte x from its neighbours in the row (left), the row above (up) and both
// (upLeft), which are zeros off the row's start.
inline quint8 filteredByte(int filter, int x, int left, int up, int upLeft)
{
    switch (filter) {
    case subFilter:
        return quint8(x - left);
    case upFilter:
        return quint8(x - up);
    case averageFilter:
        return quint8(x - (left + up) / 2);
    case paethFilter:
        return quint8(x - paethPredictor(left, up, upLeft));
    default:
        return quint8(x);
    }
}

// The filter heuristic's measure of a filtered byte: its value read as signed, in magnitude.
inline int magnitude(quint8 byte)
{
    return byte < 128 ? byte : 256 - byte;
}

#if defined(__SSE2__)
// The same for 16 bytes at a time. Paeth works on 16-bit lanes: its distances need nine bits.
inline __m128i load(const quint8* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline __m128i blend(__m128i mask, __m128i whenSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
}

inline __m128i absolute16(__m128i value)
{
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

inline __m128i paethPredictor16(__m128i left, __m128i up, __m128i upLeft)
{
    const __m128i upStep = _mm_sub_epi16(up, upLeft);
    const __m128i leftStep = _mm_sub_epi16(left, upLeft);
    const __m128i toLeft = absolute16(upStep);
    const __m128i toUp = absolute16(leftStep);
    const __m128i toUpLeft = absolute16(_mm_add_epi16(upStep, leftStep));
    const __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(toLeft, toUp), _mm_cmpgt_epi16(toLeft, toUpLeft));
    return blend(notLeft, blend(_mm_cmpgt_epi16(toUp, toUpLeft), upLeft, up), left);
}

inline __m128i paethFiltered16(__m128i x, __m128i left, __m128i up, __m128i upLeft)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = paethPredictor16(_mm_unpacklo_epi8(left, zero), _mm_unpacklo_epi8(up, zero),
                                         _mm_unpacklo_epi8(upLeft, zero));
    const __m128i high = paethPredictor16(_mm_unpackhi_epi8(left, zero), _mm_unpackhi_epi8(up, zero),
                                          _mm_unpackhi_epi8(upLeft, zero));
    return _mm_sub_epi8(x, _mm_packus_epi16(low, high));
}

inline __m128i averageFiltered16(__m128i x, __m128i left, __m128i up)
{
    // The rounded-up mean, less the bit that rounding added.
    const __m128i mean =
        _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), _mm_set1_epi8(1)));
    return _mm_sub_epi8(x, mean);
}

inline __m128i filtered16(int filter, __m128i x, __m128i left, __m128i up, __m128i upLeft)
{
    switch (filter) {
    case subFilter:
        return _mm_sub_epi8(x, left);
    case upFilter:
        return _mm_sub_epi8(x, up);
    case averageFilter:
        return averageFiltered16(x, left, up);
    case paethFilter:
        return paethFiltered16(x, left, up, upLeft);
    default:
        return x;
    }
}

// Whether all 16 bytes are zero.
inline bool allZero(__m128i bytes)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) == 0xffff;
}

// Whether the four inputs of 16 filtered bytes are all zero, which every filter turns into zeros.
inline bool allZero(__m128i x, __m128i left, __m128i up, __m128i upLeft)
{
    return allZero(_mm_or_si128(_mm_or_si128(x, left), _mm_or_si128(up, upLeft)));
}

// With the sign bit flipped, a byte's distance from 128 is its magnitude as a signed byte, and one
// instruction sums the distances of 16 bytes into two 64-bit halves.
inline __m128i addMagnitudes(__m128i sums, __m128i bytes)
{
    const __m128i flip = _mm_set1_epi8(char(0x80));
    return _mm_add_epi64(sums, _mm_sad_epu8(_mm_xor_si128(bytes, flip), flip));
}
#endif

// The bytes [0, begin) and [end, length) of a row where it and the row above hold zeros, as do the bytes
// a pixel to the left: every filter turns them into zeros. Transparent pictures have wide clear margins.
struct ClearMargins
{
    qsizetype begin;
    qsizetype end;
};

ClearMargins clearMargins(const quint8* previous, const quint8* current, qsizetype length, int bpp)
{
    qsizetype begin = 0;
    qsizetype last = length;
#if defined(__SSE2__)
    const auto zeroAt = [&](qsizetype i) {
        return allZero(_mm_or_si128(load(current + i), load(previous + i)));
    };
    while (begin + 16 <= length && zeroAt(begin)) {
        begin += 16;
    }
    while (last - 16 >= begin && zeroAt(last - 16)) {
        last -= 16;
    }
#endif
    while (begin < length && (current[begin] | previous[begin]) == 0) {
        ++begin;
    }
    while (last > begin && (current[last - 1] | previous[last - 1]) == 0) {
        --last;
    }
    // The first pixel after the last nonzero byte has it as its left neighbour.
    return {begin, std::max(begin, std::min(length, last + bpp))};
}

} // namespace

// The candidates are only measured, 16 bytes at a time while their inputs are in registers, and the one
// kept is filtered again into out: storing four rows to read them back costs more than that.
GRAPHICS_VECTOR_CLONES void PngRowFilter::apply(const quint8* __restrict previous,
                                                const quint8* __restrict current, qsizetype length, int bpp,
                                                quint8* __restrict out)
{
    const auto neighbours = [&](qsizetype i) {
        return std::array<int, 3>{i >= bpp ? current[i - bpp] : 0, previous[i],
                                  i >= bpp ? previous[i - bpp] : 0};
    };
    // The first pixel has no left neighbour and is measured one byte at a time. The vectors start after
    // it or after the clear margin, whichever is further, and stop before the other margin or the last
    // incomplete 16 bytes, which are measured one at a time too.
    const qsizetype first = std::min<qsizetype>(bpp, length);
    const ClearMargins margins = clearMargins(previous, current, length, bpp);
    const qsizetype begin = std::max(first, margins.begin);
    const qsizetype end = std::max(begin, margins.end);
    qsizetype vectorEnd = begin;
    std::array<quint64, filterCount> magnitudes{};
    const auto measureBytes = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const auto [left, up, upLeft] = neighbours(i);
            for (int filter = 0; filter < filterCount; ++filter) {
                magnitudes[std::size_t(filter)] +=
                    quint64(magnitude(filteredByte(filter, current[i], left, up, upLeft)));
            }
        }
    };
    measureBytes(0, first);
#if defined(__SSE2__)
    {
        __m128i sums[filterCount] = {};
        for (; vectorEnd + 16 <= end; vectorEnd += 16) {
            const qsizetype i = vectorEnd;
            const __m128i x = load(current + i);
            const __m128i left = load(current + i - bpp);
            const __m128i up = load(previous + i);
            const __m128i upLeft = load(previous + i - bpp);
            // Clear stretches inside the row filter to zeros too.
            if (allZero(x, left, up, upLeft)) {
                continue;
            }
            sums[noFilter] = addMagnitudes(sums[noFilter], x);
            sums[subFilter] = addMagnitudes(sums[subFilter], _mm_sub_epi8(x, left));
            sums[upFilter] = addMagnitudes(sums[upFilter], _mm_sub_epi8(x, up));
            sums[averageFilter] = addMagnitudes(sums[averageFilter], averageFiltered16(x, left, up));
            sums[paethFilter] = addMagnitudes(sums[paethFilter], paethFiltered16(x, left, up, upLeft));
        }
        for (std::size_t filter = 0; filter < filterCount; ++filter) {
            magnitudes[filter] += quint64(_mm_cvtsi128_si64(sums[filter])) +
                                  quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums[filter], sums[filter])));
        }
    }
#endif
    measureBytes(vectorEnd, end);

    int best = noFilter;
    for (int filter = subFilter; filter < filterCount; ++filter) {
        if (magnitudes[std::size_t(filter)] < magnitudes[std::size_t(best)]) {
            best = filter;
        }
    }
    out[0] = quint8(best);
    quint8* row = out + 1;
    if (best == noFilter) {
        std::memcpy(row, current, std::size_t(length));
        return;
    }
    const auto filterBytes = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const auto [left, up, upLeft] = neighbours(i);
            row[i] = filteredByte(best, current[i], left, up, upLeft);
        }
    };
    filterBytes(0, first);
    std::memset(row + first, 0, std::size_t(begin - first));
#if defined(__SSE2__)
    for (qsizetype i = begin; i < vectorEnd; i += 16) {
        const __m128i x = load(current + i);
        const __m128i left = load(current + i - bpp);
        const __m128i up = load(previous + i);
        const __m128i upLeft = load(previous + i - bpp);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), allZero(x, left, up, upLeft)
                                                                  ? _mm_setzero_si128()
                                                                  : filtered16(best, x, left, up, upLeft));
    }
#endif
    filterBytes(vectorEnd, end);
    std::memset(row + end, 0, std::size_t(length - end));
}

} // namespace graphics
