#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "include/kova/parameters.h"

namespace kova {

// Typed, bounded reads through a GetValueFunc. A parameter that is missing, empty or of another element size reads as
// empty. The views point into KOVA_KG's storage: copy what must outlive the current call.
class CallbackParameters {
public:
    CallbackParameters(GetValueFunc get_value, void* context) : m_GetValue(get_value), m_Context(context) {}

    std::span<int32_t> Ints(ParamID id) const { return Elements<int32_t>(id); }
    std::span<uint8_t> Bytes(ParamID id) const { return Elements<uint8_t>(id); }

    // The first element of an integer parameter, or the value of a BOOL.
    std::optional<int32_t> Int(ParamID id) const {
        const Value value = Get(id);
        if (value.count == 0) return std::nullopt;
        if (value.element_size == sizeof(int32_t)) return *static_cast<const int32_t*>(value.data);
        return *static_cast<const uint8_t*>(value.data);
    }

    // The characters before the first zero.
    std::string_view Text(ParamID id) const {
        const auto characters = Elements<char>(id);
        const std::string_view text(characters.data(), characters.size());
        return text.substr(0, text.find('\0'));
    }

private:
    struct Value {
        void* data = nullptr;
        size_t count = 0;
        int32_t element_size = 0;
    };

    Value Get(ParamID id) const {
        Value value;
        ParamType type{};
        const int32_t count = m_GetValue ? m_GetValue(m_Context, id, &value.data, &value.element_size, &type) : 0;
        if (count > 0 && value.data) value.count = static_cast<size_t>(count);
        return value;
    }

    template <typename T>
    std::span<T> Elements(ParamID id) const {
        const Value value = Get(id);
        if (value.count == 0 || value.element_size != sizeof(T)) return {};
        return {static_cast<T*>(value.data), value.count};
    }

    GetValueFunc m_GetValue;
    void* m_Context;
};

}  // namespace kova
