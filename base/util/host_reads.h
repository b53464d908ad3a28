// The parts of a host's records that checks have read. A host may pass a count that its array does not hold; the
// checks then refuse it, perhaps before they reach the missing elements. Whatever reads the records after the checks,
// such as a log, reads no element that they have not read, and so faults no more often than they do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kova {

class HostReads {
public:
    // Notes the bytes as read; called as they are.
    void Note(const void* first, size_t bytes) {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
        const uintptr_t end = begin + bytes;
        // Elements are mostly read in order, so most notes extend the last one.
        if (!m_Spans.empty() && m_Spans.back().end == begin) {
            m_Spans.back().end = end;
        } else if (!Covers(first, bytes)) {
            m_Spans.push_back({begin, end});
        }
    }

    // The element, once noted.
    template <typename T>
    const T& Read(const T& element) {
        Note(&element, sizeof(T));
        return element;
    }

    bool Covers(const void* first, size_t bytes) const {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
        return std::ranges::any_of(m_Spans,
                                   [&](Span span) { return span.begin <= begin && begin + bytes <= span.end; });
    }

    // How many of the bytes from `first` on, at most `bytes`, have been read without a gap.
    size_t ReadFrom(const void* first, size_t bytes) const {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
        uintptr_t end = begin;
        for (bool extended = true; extended && end - begin < bytes;) {
            extended = false;
            for (const Span span : m_Spans) {
                if (span.begin <= end && end < span.end) {
                    end = span.end;
                    extended = true;
                }
            }
        }
        return std::min<size_t>(end - begin, bytes);
    }

private:
    struct Span {
        uintptr_t begin;
        uintptr_t end;
    };

    std::vector<Span> m_Spans;
};

}  // namespace kova
