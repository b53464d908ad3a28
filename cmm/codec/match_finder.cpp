#include "cmm/codec/match_finder.h"

#include <algorithm>
#include <bit>

#include "base/util/byte_order.h"

namespace kova::cmm {
namespace {

constexpr uint32_t MIN_COPY_LENGTH = 3;
constexpr uint32_t FAR_DISTANCE = 256;  // from here on a copy yields to an equally long one that starts a byte later

uint32_t ThreeBytesAt(const uint8_t* bytes) {
    return LoadLittle<uint32_t>(bytes) & 0xFFFFFF;
}

}  // namespace

MatchFinder::MatchFinder(std::span<const uint8_t> input) : m_Unread(input) {
    for (uint32_t position = 0; position < LOOKAHEAD; ++position) ReadInto(position);
}

std::optional<MatchFinder::Token> MatchFinder::Next() {
    if (m_Available == 0) return std::nullopt;
    const Token literal{.length = 1, .literal = m_Window[m_Position]};
    const Candidates candidates = m_Available >= MIN_COPY_LENGTH ? FindCandidates() : Candidates{};
    Advance();
    if (candidates.count == 0) return literal;

    const Token copy = LongestCopy(candidates);
    if (HasMatchOf(copy.distance >= FAR_DISTANCE ? copy.length : copy.length + 1)) return literal;
    for (uint32_t i = 1; i < copy.length; ++i) Advance();
    return copy;
}

uint32_t MatchFinder::BucketIndex() const {
    const uint8_t* bytes = &m_Window[m_Position];
    return (3u * bytes[0] ^ 2u * bytes[1] ^ bytes[2]) % BUCKET_COUNT;
}

// The remembered positions within reach that begin with the same three bytes as the current one.
MatchFinder::Candidates MatchFinder::FindCandidates() const {
    const uint32_t wanted = ThreeBytesAt(&m_Window[m_Position]);
    Candidates found;
    found.count = 0;
    for (const uint16_t position : m_Buckets[BucketIndex()].positions) {
        const uint32_t distance = (m_Position - position) % WINDOW_SIZE;
        // Stored first and kept by counting: a branch here is mispredicted all the time.
        found.distances[found.count] = static_cast<uint16_t>(distance);
        found.count += (ThreeBytesAt(&m_Window[position]) == wanted) & (distance - 1 < MAX_DISTANCE);
    }
    return found;
}

uint32_t MatchFinder::MatchLength(uint32_t distance, uint32_t limit) const {
    const uint8_t* current = &m_Window[m_Position];
    const uint8_t* earlier = &m_Window[(m_Position - distance) % WINDOW_SIZE];
    for (uint32_t length = 0; length < limit; length += sizeof(uint64_t)) {
        const uint64_t difference = LoadLittle<uint64_t>(current + length) ^ LoadLittle<uint64_t>(earlier + length);
        if (difference != 0) return std::min(limit, length + static_cast<uint32_t>(std::countr_zero(difference)) / 8);
    }
    return limit;
}

// The candidates were found one position back. Of equally long copies the nearest wins.
MatchFinder::Token MatchFinder::LongestCopy(const Candidates& candidates) const {
    Token best{};
    for (const uint32_t distance : std::span(candidates.distances).first(candidates.count)) {
        const uint32_t length = 1 + MatchLength(distance, m_Available);
        if (length > best.length || (length == best.length && distance < best.distance)) best = {length, distance};
    }
    return best;
}

bool MatchFinder::HasMatchOf(uint32_t length) const {
    if (length > LOOKAHEAD) return false;
    const Candidates candidates = FindCandidates();
    return std::ranges::any_of(std::span(candidates.distances).first(candidates.count), [&](uint32_t distance) {
        return length <= m_Available + distance && MatchLength(distance, length) == length;
    });
}

void MatchFinder::ReadInto(uint32_t position) {
    if (m_Unread.empty()) return;
    m_Window[position] = m_Unread.front();
    if (position < MIRROR_SIZE) m_Window[WINDOW_SIZE + position] = m_Unread.front();
    m_Unread = m_Unread.subspan(1);
    ++m_Available;
}

// Remembers the current position and slides the look-ahead on by one byte.
void MatchFinder::Advance() {
    Bucket& bucket = m_Buckets[BucketIndex()];
    bucket.positions[bucket.next_slot] = static_cast<uint16_t>(m_Position);
    if (++bucket.next_slot == BUCKET_SLOTS) bucket.next_slot = 0;

    ReadInto((m_Position + LOOKAHEAD) % WINDOW_SIZE);
    m_Position = (m_Position + 1) % WINDOW_SIZE;
    --m_Available;
}

}  // namespace kova::cmm
