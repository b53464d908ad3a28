// Arithmetic that is defined for every input and gives the same result in every build.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

namespace kova {

// Truncates towards zero, saturating at the ends of T; NaN gives 0.
template <std::integral T = int32_t>
constexpr T SaturatingCast(double value) {
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value > static_cast<double>(std::numeric_limits<T>::min())) return static_cast<T>(value);
    return value < 0 ? std::numeric_limits<T>::min() : 0;
}

// The product of some counts and sizes; none when a factor is negative or the product passes INT32_MAX.
constexpr std::optional<int32_t> CheckedProduct(std::initializer_list<int64_t> factors) {
    constexpr int64_t LIMIT = std::numeric_limits<int32_t>::max();
    int64_t product = 1;
    for (const int64_t factor : factors) {
        if (factor < 0 || factor > LIMIT) return std::nullopt;
        product *= factor;
        if (product > LIMIT) return std::nullopt;
    }
    return static_cast<int32_t>(product);
}

// The true ceiling of value / divisor, also for a negative value. The divisor is positive.
template <std::integral T>
constexpr T CeilDiv(T value, std::type_identity_t<T> divisor) {
    return static_cast<T>(value / divisor + (value % divisor > 0 ? 1 : 0));
}

// Division that rounds down, and its remainder, which is never negative. The divisor is positive.
template <std::signed_integral T>
constexpr T FloorDiv(T value, std::type_identity_t<T> divisor) {
    return static_cast<T>(value / divisor - (value % divisor < 0 ? 1 : 0));
}

template <std::signed_integral T>
constexpr T FloorMod(T value, std::type_identity_t<T> divisor) {
    return static_cast<T>(value % divisor + (value % divisor < 0 ? divisor : 0));
}

template <std::integral T>
constexpr T RoundUp(T value, std::type_identity_t<T> multiple) {
    return static_cast<T>(CeilDiv(value, multiple) * multiple);
}

}  // namespace kova
