#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Xps::Detail {

// Whether each byte is one of Stops (or, for the printable form, outside
// printable ASCII as well), for texts shorter than one block.
template <bool Printable, char... Stops> struct StopBytes
{
    static constexpr std::array<bool, 256> table = [] {
        std::array<bool, 256> stops{};
        for (int byte = 0; byte < 256; ++byte) {
            stops[static_cast<std::size_t>(byte)] = (Printable && (byte < 0x20 || byte >= 0x80)) ||
                                                    ((static_cast<char>(byte) == Stops) || ...);
        }
        return stops;
    }();
};

// The length of the longest prefix of text that holds none of the bytes
// Stops, read sixteen bytes at a time where the processor allows. Markup
// text is long runs of bytes that need no look (path data, glyph indices);
// a byte-by-byte test costs several instructions a byte.
template <char... Stops> std::size_t SpanWithout(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
#if defined(__SSE2__)
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i stop = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)) | ...);
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0) {
            return static_cast<std::size_t>(at - begin) + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        at += 16;
    }
    if (at != end && text.size() >= 16) {
        // The last block, overlapping bytes already looked at (which hold no stop).
        const char* const last = end - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        const int mask = _mm_movemask_epi8((_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)) | ...));
        return mask != 0 ? static_cast<std::size_t>(last - begin) + static_cast<std::size_t>(__builtin_ctz(mask))
                         : text.size();
    }
#endif
    while (at < end && !StopBytes<false, Stops...>::table[static_cast<unsigned char>(*at)]) {
        ++at;
    }
    return static_cast<std::size_t>(at - begin);
}

// The same for the bytes below a space and from 0x80 up as well: the length
// of the prefix of printable ASCII without Stops.
template <char... Stops> std::size_t PrintableSpanWithout(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
#if defined(__SSE2__)
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Signed: bytes from 0x80 up are negative, so below a space as well.
        const __m128i stop =
            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)) | (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)) | ...);
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0) {
            return static_cast<std::size_t>(at - begin) + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        at += 16;
    }
    if (at != end && text.size() >= 16) {
        // The last block, overlapping bytes already looked at (which hold no stop).
        const char* const last = end - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        const __m128i stop =
            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)) | (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)) | ...);
        const int mask = _mm_movemask_epi8(stop);
        return mask != 0 ? static_cast<std::size_t>(last - begin) + static_cast<std::size_t>(__builtin_ctz(mask))
                         : text.size();
    }
#endif
    while (at < end && !StopBytes<true, Stops...>::table[static_cast<unsigned char>(*at)]) {
        ++at;
    }
    return static_cast<std::size_t>(at - begin);
}

} // namespace Platform::Xps::Detail
