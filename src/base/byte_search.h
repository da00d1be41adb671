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

// Bit i set where p[i] == c, for the first min(64, end - p) bytes: the fields of a short line found with a few
// loads. Reads nothing outside [p, end).
inline unsigned long long ByteMask64(const char* p, const char* end, char c) {
    const size_t n = end - p < 64 ? static_cast<size_t>(end - p) : 64;
    unsigned long long mask = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    auto block = [&](size_t at) {
        return static_cast<unsigned long long>(static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), wanted))));
    };
    for (; i + 16 <= n; i += 16) mask |= block(i) << i;
    if (i < n && n >= 16) {
        // The last bytes through the sixteen that end with them; the ones already seen are shifted out.
        mask |= (block(n - 16) >> (16 - (n - i))) << i;
        i = n;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == c) mask |= 1ULL << i;
    }
    return mask;
}

}  // namespace tribolog
