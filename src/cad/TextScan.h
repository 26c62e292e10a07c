#pragma once

// Scans of texts the CAD side makes for every occurrence or drawing text, over their UTF-16 code
// units between two pointers: a few instructions a character where a search of the general kind
// costs dozens. Know nothing of what the texts say.

#include <QString>

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velto {

// The first character of [p, end) that `wanted` takes, or end. Where the processor can, eight
// characters are looked at a time (`hits` gives the mask of the characters of a block it takes,
// as _mm_movemask_epi8 gives it), the last block ending at `end`: the characters it shares with
// the block before are known not to be taken.
#if defined(__SSE2__)
template <typename Hits, typename One>
const char16_t* ScanText(const char16_t* p, const char16_t* end, Hits hits, One wanted)
{
    if (end - p >= 8) {
        for (; end - p > 8; p += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (const unsigned found = hits(block)) return p + std::countr_zero(found) / 2;
        }
        p = end - 8;
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned found = hits(block);
        return found ? p + std::countr_zero(found) / 2 : end;
    }
    while (p < end && !wanted(*p))
        ++p;
    return p;
}
#else
template <typename One> const char16_t* ScanText(const char16_t* p, const char16_t* end, One wanted)
{
    while (p < end && !wanted(*p))
        ++p;
    return p;
}
#endif

// The first `c` in [p, end), or end.
inline const char16_t* ScanTextFor(const char16_t* p, const char16_t* end, char16_t c)
{
    const auto one = [c](char16_t x) { return x == c; };
#if defined(__SSE2__)
    const __m128i all = _mm_set1_epi16(short(c));
    return ScanText(
        p, end,
        [all](__m128i block) { return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, all))); },
        one);
#else
    return ScanText(p, end, one);
#endif
}

// Whether the text holds an apostrophe, the one character the quote doubling changes.
inline bool HoldsApostrophe(const QString& text)
{
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = begin + text.size();
    return ScanTextFor(begin, end, u'\'') != end;
}

} // namespace velto
