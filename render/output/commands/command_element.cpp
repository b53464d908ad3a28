#include "render/output/commands/command_element.h"

#include <algorithm>
#include <array>

#include "base/util/arithmetic.h"

namespace kova::render {
namespace {

enum class ElementKind : int32_t { ConstBytes = 0, Parameter = 1, Counted = 2, RepeatBytes = 3 };
enum class CountedKind : int32_t { Length = 0, Checksum = 1 };

constexpr int32_t FLAG_SET = 1;
constexpr int32_t ORDER_BIG_ENDIAN = 2;
constexpr int32_t WIDTH_BYTE_STRING = 6;

size_t NumberSize(int32_t width_code) {
    constexpr std::array<size_t, WIDTH_BYTE_STRING> SIZES = {1, 1, 2, 2, 4, 4};
    return width_code >= 0 && width_code < WIDTH_BYTE_STRING ? SIZES[width_code] : 0;
}

struct ParameterValue {
    bool exists = false;
    std::span<const uint8_t> bytes;  // of a text: without its terminator
    int32_t number = 0;              // 0 for bytes and texts
};

ParameterValue ReadParameter(const ParameterSource& parameters, ParamID id) {
    void* data = nullptr;
    int32_t element_size = 0;
    ParamType type{};
    const int32_t count = parameters.get_value(parameters.context, id, &data, &element_size, &type);
    if (count <= 0 || element_size <= 0 || !data) return {};

    ParameterValue value{true, {static_cast<const uint8_t*>(data), static_cast<size_t>(count) * element_size}};
    if (type == ParamType::Sint32 || type == ParamType::Sint32Array) value.number = *static_cast<const int32_t*>(data);
    if (type == ParamType::Bool) value.number = value.bytes.front();
    if (type == ParamType::Text && value.bytes.back() == 0) value.bytes = value.bytes.first(value.bytes.size() - 1);
    return value;
}

size_t ByteStringSize(const ParamElement& element, size_t stored) {
    if (element.fixed_length <= 0) return stored;
    const auto fixed_length = static_cast<size_t>(element.fixed_length);
    return element.pad ? fixed_length : std::min(stored, fixed_length);
}

RepeatBytesElement ParseBytes(ByteReader& in, ElementKind kind) {
    const int32_t length = in.S32();
    const int32_t repeat_count = kind == ElementKind::RepeatBytes ? in.S32() : 1;
    if (!CheckedProduct({length, repeat_count})) in.Fail();
    const auto pattern = in.Take(length);
    return {{pattern.begin(), pattern.end()}, repeat_count};
}

ParamElement ParseParameter(ByteReader& in) {
    return {.id = in.S32(), .fixed_length = in.S32(), .pad = in.U8() == FLAG_SET, .pad_byte = in.U8()};
}

CountedElement ParseCounted(ByteReader& in) {
    const auto kind = static_cast<CountedKind>(in.S32());
    const int32_t first = in.S32();
    const int32_t last = in.S32();
    if ((kind != CountedKind::Length && kind != CountedKind::Checksum) || first < 0 || last < 0) in.Fail();
    return {kind == CountedKind::Checksum, static_cast<size_t>(first), static_cast<size_t>(last)};
}

}  // namespace

size_t CommandElement::Size(const ParameterSource& parameters) const {
    if (const auto* bytes = std::get_if<RepeatBytesElement>(&body)) return bytes->pattern.size() * bytes->repeat_count;

    if (const auto* parameter = std::get_if<ParamElement>(&body)) {
        const ParameterValue value = ReadParameter(parameters, parameter->id);
        if (!value.exists && !(optional && parameter->pad)) return 0;
        if (width_code == WIDTH_BYTE_STRING) return ByteStringSize(*parameter, value.bytes.size());
    }
    return NumberSize(width_code);
}

void CommandElement::Write(const ParameterSource& parameters, std::span<uint8_t> out) const {
    if (const auto* bytes = std::get_if<RepeatBytesElement>(&body)) {
        for (auto next = out.begin(); next != out.end();) next = std::ranges::copy(bytes->pattern, next).out;
    } else if (const auto* parameter = std::get_if<ParamElement>(&body)) {
        const ParameterValue value = ReadParameter(parameters, parameter->id);
        if (width_code != WIDTH_BYTE_STRING) return WriteNumber(value.number, out);
        const auto stored = value.bytes.first(std::min(value.bytes.size(), out.size()));
        std::fill(std::ranges::copy(stored, out.begin()).out, out.end(), parameter->pad_byte);
    }
}

void CommandElement::WriteNumber(uint32_t value, std::span<uint8_t> out) const {
    for (uint8_t& byte : out) {
        byte = static_cast<uint8_t>(value);
        value >>= 8;
    }
    if (order == ByteOrder::Big) std::ranges::reverse(out);
}

std::optional<CommandElement> ParseCommandElement(ByteReader& in, CommandFileVersion version) {
    CommandElement element;
    const auto kind = static_cast<ElementKind>(in.S32());
    element.width_code = in.S32();
    element.optional = version >= CommandFileVersion::WithOptionalFlag && in.S32() == FLAG_SET;
    if (version >= CommandFileVersion::WithByteOrder && in.S32() == ORDER_BIG_ENDIAN) element.order = ByteOrder::Big;

    switch (kind) {
        case ElementKind::ConstBytes:
        case ElementKind::RepeatBytes: element.body = ParseBytes(in, kind); break;
        case ElementKind::Parameter: element.body = ParseParameter(in); break;
        case ElementKind::Counted: element.body = ParseCounted(in); break;
        default: in.Fail();
    }
    if (!in.Ok()) return std::nullopt;
    return element;
}

}  // namespace kova::render
