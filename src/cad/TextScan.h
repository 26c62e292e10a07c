#pragma once

// A scan of a text the reading makes for every occurrence, a few instructions where a search of
// the general kind costs dozens. Knows nothing of what the texts say.

#include <QString>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velto {

// Whether the text holds an apostrophe, the one character the quote doubling changes.
inline bool HoldsApostrophe(const QString& text)
{
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype k = 0;
#ifdef __SSE2__
    // Eight characters a step: names are a dozen characters or more. The last eight are looked
    // at as one step too, over the ones before them if need be, so no character is left.
    if (n >= 8) {
        const __m128i apostrophe = _mm_set1_epi16(u'\'');
        const auto any = [&](qsizetype at) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + at));
            return _mm_movemask_epi8(_mm_cmpeq_epi16(chars, apostrophe)) != 0;
        };
        for (; k + 8 < n; k += 8)
            if (any(k)) return true;
        return any(n - 8);
    }
#endif
    for (; k < n; ++k)
        if (c[k] == u'\'') return true;
    return false;
}

} // namespace velto
