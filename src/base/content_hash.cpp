/*
 * Hashes the stream as 8-byte words, lowest byte first, carrying up to seven leftover bytes from
 * one Add to the next so that the cuts do not show.
 */
#include "base/content_hash.h"

#include <cstring>

namespace tribolog {

void ContentHash::Mix(std::uint64_t word) {
    state_ ^= word * 0xff51afd7ed558ccdULL;
    state_ = (state_ << 31 | state_ >> 33) * 0xc4ceb9fe1a85ec53ULL;
}

void ContentHash::Add(std::string_view bytes) {
    length_ += bytes.size();
    size_t i = 0;
    // Tops up a word begun earlier: after "abc" the next byte lands at bit 24. It must be finished
    // before the whole words below, or their order would change.
    while (pendingBytes_ > 0 && pendingBytes_ < 8 && i < bytes.size()) {
        pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i++])) << (8 * pendingBytes_++);
    }
    if (pendingBytes_ == 8) {
        Mix(pending_);
        pending_ = 0;
        pendingBytes_ = 0;
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        for (unsigned b = 0; b < 8; ++b)
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
        Mix(word);
    }
    for (; i < bytes.size(); ++i) {
        pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * pendingBytes_++);
    }
}

std::uint64_t ContentHash::Value() const {
    ContentHash last = *this;
    // Done on the copy, so Add can go on afterwards. The count sits at bit 59, above the 56 bits
    // seven pending bytes can fill.
    last.Mix(last.pending_ ^ (static_cast<std::uint64_t>(last.pendingBytes_) << 59));
    last.Mix(length_);
    std::uint64_t h = last.state_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

}  // namespace tribolog
