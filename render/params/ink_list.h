#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "include/kova/kova.h"

namespace kova::render {

inline bool Contains(std::span<const int32_t> list, int32_t value) {
    return std::ranges::find(list, value) != list.end();
}

// Up to KOVA_INK_NUM_MAX ink or channel codes, in order. It converts to a span.
class InkList {
public:
    // False, and nothing is added, when the codes do not fit.
    bool Append(std::span<const int32_t> codes) {
        if (codes.size() > static_cast<size_t>(KOVA_INK_NUM_MAX - m_Count)) return false;
        for (const int32_t code : codes) m_Codes[static_cast<size_t>(m_Count++)] = code;
        return true;
    }

    bool Append(int32_t code) { return Append({&code, 1}); }

    InkList WithoutUnusedSlots() const {
        InkList used;
        for (const int32_t code : *this) {
            if (code >= 0) used.Append(code);
        }
        return used;
    }

    int32_t Count() const { return m_Count; }
    bool Contains(int32_t code) const { return render::Contains(*this, code); }

    const int32_t* data() const { return m_Codes.data(); }
    const int32_t* begin() const { return data(); }
    const int32_t* end() const { return data() + m_Count; }
    int32_t operator[](size_t position) const { return m_Codes[position]; }

private:
    std::array<int32_t, KOVA_INK_NUM_MAX> m_Codes{};
    int32_t m_Count = 0;
};

}  // namespace kova::render
