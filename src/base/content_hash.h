#pragma once
// A fast 64-bit hash of a byte stream, the same however the stream is cut into pieces: it tells whether a file still
// holds what was written into it (a checksum against mix-ups, not against tampering).

#include <cstdint>
#include <string_view>

namespace tribolog {

class ContentHash {
public:
    void Add(std::string_view bytes);
    // The hash of everything added so far, with the byte count mixed in.
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t word);
    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
    std::uint64_t pending_ = 0;  // bytes of an unfinished 8-byte word
    unsigned pendingBytes_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace tribolog
