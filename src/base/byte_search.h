#pragma once
// Searches over the bytes of long files, sixteen bytes at a step where the processor has SSE2 (every x86-64), one
// at a time elsewhere. Readers of year-long logs spend most of their time here.

#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tribolog {

// The first CR or LF in [p, end), or end.
inline const char* FindLineBreak(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') return p;
    }
    return end;
}

#if defined(__SSE2__)
// Bit i set where p[i] == c, for the 64 bytes from p (which must all be readable).
inline unsigned long long ByteMask64(const char* p, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    const __m128i* v = reinterpret_cast<const __m128i*>(p);
    unsigned long long mask = 0;
    for (int i = 0; i < 4; ++i) {
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v + i), wanted)));
        mask |= static_cast<unsigned long long>(bits) << (16 * i);
    }
    return mask;
}
#endif

// The n-th (from 1) `c` in [p, end), or end.
inline const char* FindNthByte(const char* p, const char* end, char c, int n) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted)));
        for (; mask != 0; mask &= mask - 1) {
            if (--n == 0) return p + __builtin_ctz(mask);
        }
    }
#endif
    for (; p < end; ++p) {
        if (*p == c && --n == 0) return p;
    }
    return end;
}

}  // namespace tribolog
