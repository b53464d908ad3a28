#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/codec/table_stream.h"

namespace kova::cmm {

// Cuts the packer's input into literals and copies. Packed resources are compared byte for byte, so its choices are
// fixed, including two quirks: hash slots that were never written stand for position 0, and the look-ahead may
// compare stale window bytes past the end of the input. About 80 KB: keep it on the heap.
class MatchFinder {
public:
    struct Token {
        uint32_t length;    // 1 for a literal, else the bytes that the copy moves
        uint32_t distance;  // copies only
        uint8_t literal;
    };

    explicit MatchFinder(std::span<const uint8_t> input);

    // None at the end of the input.
    std::optional<Token> Next();

private:
    static constexpr uint32_t WINDOW_SIZE = 16384;
    static constexpr uint32_t LOOKAHEAD = codec::MAX_COPY_LENGTH - 1;
    static constexpr uint32_t MAX_DISTANCE = WINDOW_SIZE - codec::MAX_COPY_LENGTH;
    static constexpr uint32_t MIRROR_SIZE = LOOKAHEAD + sizeof(uint64_t);
    static constexpr uint32_t BUCKET_COUNT = 1024;
    static constexpr uint32_t BUCKET_SLOTS = 30;

    struct Bucket {
        std::array<uint16_t, BUCKET_SLOTS> positions;
        uint16_t next_slot;
    };

    struct Candidates {
        std::array<uint16_t, BUCKET_SLOTS> distances;
        size_t count;
    };

    uint32_t BucketIndex() const;
    Candidates FindCandidates() const;
    uint32_t MatchLength(uint32_t distance, uint32_t limit) const;
    Token LongestCopy(const Candidates& candidates) const;
    bool HasMatchOf(uint32_t length) const;
    void ReadInto(uint32_t position);
    void Advance();

    std::span<const uint8_t> m_Unread;
    uint32_t m_Position = 0;   // in the window
    uint32_t m_Available = 0;  // input bytes in the window from m_Position on
    // A ring whose start is repeated behind its end, so that no comparison has to wrap.
    std::array<uint8_t, WINDOW_SIZE + MIRROR_SIZE> m_Window{};
    std::array<Bucket, BUCKET_COUNT> m_Buckets{};
};

}  // namespace kova::cmm
