/*
 * The writing functions share one way to fail: StrCat() and StrVFormat() empty the buffer through
 * StrCopy(), which also ends every text that it writes with a zero. StrCat() relies on StrLength()
 * to find the end of the present text without reading past the capacity.
 */
#include "base/util/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kova {

char* StrCopy(char* destination, size_t capacity, std::string_view source) {
    if (capacity == 0) return destination;
    const size_t length = source.size() < capacity ? source.size() : 0;
    // move() permits a source that overlaps the destination.
    std::char_traits<char>::move(destination, source.data(), length);
    destination[length] = '\0';
    return destination;
}

char* StrCat(char* destination, size_t capacity, std::string_view source) {
    const std::optional<size_t> length = StrLength(destination, capacity);
    // With a capacity of 8 and "abcde" in place, "fg" fits but "fgh" leaves no room for the zero.
    // An unterminated destination is emptied too.
    if (!length || source.size() >= capacity - *length) return StrCopy(destination, capacity, "");
    StrCopy(destination + *length, capacity - *length, source);
    return destination;
}

int StrVFormat(char* buffer, size_t capacity, const char* format, va_list arguments) {
    const int length = std::vsnprintf(buffer, capacity, format, arguments);
    if (length >= 0 && static_cast<size_t>(length) < capacity) return length;
    StrCopy(buffer, capacity, "");
    return -1;
}

int StrFormat(char* buffer, size_t capacity, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = StrVFormat(buffer, capacity, format, arguments);
    va_end(arguments);
    return length;
}

std::optional<size_t> StrLength(const char* text, size_t limit) {
    for (size_t length = 0; text && length < limit; ++length) {
        if (text[length] == '\0') return length;
    }
    return std::nullopt;
}

int StrCompare(std::string_view a, std::string_view b) {
    return std::clamp(a.compare(b), -1, 1);
}

int32_t StrToInt(std::string_view text) {
    using Limits = std::numeric_limits<int32_t>;
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const int sign = text.starts_with('-') ? -1 : 1;
    if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);

    int64_t value = 0;
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789"))) {
        // Digits are subtracted for a negative number, so -2147483648 is reached exactly. Clamping
        // at each digit keeps the product within 64 bits.
        value = std::clamp<int64_t>(value * 10 + int64_t{sign} * (digit - '0'), Limits::min(), Limits::max());
    }
    return static_cast<int32_t>(value);
}

}  // namespace kova
