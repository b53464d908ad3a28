// Bounded 8-bit texts. A result that does not fit leaves its buffer empty, never cut: half a path names another file.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/platform/path.h"
#include "base/platform/printf_format.h"

namespace kova {

// Capacities include the terminating zero. Both return `destination`.
char* StrCopy(char* destination, size_t capacity, std::string_view source);
char* StrCat(char* destination, size_t capacity, std::string_view source);

// The length, or -1 when the result does not fit.
int StrVFormat(char* buffer, size_t capacity, const char* format, va_list arguments) KOVA_PRINTF_FORMAT(3, 0);
int StrFormat(char* buffer, size_t capacity, const char* format, ...) KOVA_PRINTF_FORMAT(3, 4);

// None for a null text, or one without a terminating zero among its first `limit` characters.
std::optional<size_t> StrLength(const char* text, size_t limit);

// -1, 0 or 1, comparing unsigned bytes.
int StrCompare(std::string_view a, std::string_view b);

// atoi() that saturates at the ends of its range.
int32_t StrToInt(std::string_view text);

// A text in a buffer of its own. It never allocates, so it is safe on any error path.
template <size_t Capacity>
class FixedText {
public:
    bool Format(const char* format, ...) KOVA_PRINTF_FORMAT(2, 3) {
        va_list arguments;
        va_start(arguments, format);
        const bool fits = VFormat(format, arguments);
        va_end(arguments);
        return fits;
    }

    bool VFormat(const char* format, va_list arguments) KOVA_PRINTF_FORMAT(2, 0) {
        return StrVFormat(m_Text, Capacity, format, arguments) >= 0;
    }

    void Assign(std::string_view text) { StrCopy(m_Text, Capacity, text); }
    void Append(std::string_view text) { StrCat(m_Text, Capacity, text); }
    void Clear() { m_Text[0] = '\0'; }

    bool Empty() const { return m_Text[0] == '\0'; }
    const char* CStr() const { return m_Text; }
    std::string_view View() const { return m_Text; }

private:
    char m_Text[Capacity] = {};
};

inline constexpr size_t MESSAGE_CAPACITY = 2048;

using PathText = FixedText<platform::PATH_CAPACITY>;
using MessageText = FixedText<MESSAGE_CAPACITY>;

}  // namespace kova
