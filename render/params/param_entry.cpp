#include "render/params/param_entry.h"

#include <algorithm>
#include <cstring>

#include "base/util/byte_order.h"
#include "base/util/file_object.h"
#include "render/params/ink_list.h"

namespace kova::render {
namespace {

bool InAnyRange(std::span<const ParamRange> ranges, int32_t value) {
    return std::ranges::any_of(ranges, [&](ParamRange range) { return range.min <= value && value <= range.max; });
}

int32_t ElementAt(std::span<const uint8_t> bytes, size_t offset, ParamType type) {
    switch (type) {
        case ParamType::Uint08Array: return bytes[offset];
        case ParamType::Text: return static_cast<signed char>(bytes[offset]);
        default: return Load<int32_t>(&bytes[offset], NATIVE_BYTE_ORDER);
    }
}

}  // namespace

void ParamEntry::Define(ParamDefinition definition) {
    ParamEntry fresh;
    fresh.m_Definition = std::move(definition);
    fresh.ResetStorage();
    *this = std::move(fresh);
}

bool ParamEntry::MayRead(Caller caller) const {
    const ParamAccess access = m_Definition.access;
    return caller == Caller::Internal || access == ParamAccess::ReadWrite || access == ParamAccess::ReadOnly;
}

bool ParamEntry::MayWrite(Caller caller) const {
    const ParamAccess access = m_Definition.access;
    return caller == Caller::Internal || access == ParamAccess::ReadWrite || access == ParamAccess::WriteOnly;
}

bool ParamEntry::IsScalar() const {
    return m_Definition.type == ParamType::Sint32 || m_Definition.type == ParamType::Bool;
}

size_t ParamEntry::ElementSize() const {
    switch (m_Definition.type) {
        case ParamType::Sint32:
        case ParamType::Bool:
        case ParamType::Sint32Array: return sizeof(int32_t);
        case ParamType::Uint08Array:
        case ParamType::Text: return 1;
        default: return 0;
    }
}

int32_t ParamEntry::Count() const {
    return ElementSize() == 0 ? 0 : static_cast<int32_t>(m_Value.size() / ElementSize());
}

std::span<int32_t> ParamEntry::Ints() {
    if (ElementSize() != sizeof(int32_t)) return {};
    return {reinterpret_cast<int32_t*>(m_Value.data()), m_Value.size() / sizeof(int32_t)};
}

std::span<uint8_t> ParamEntry::Bytes() {
    return ElementSize() == 1 ? Block() : std::span<uint8_t>();
}

KovaErrorCode ParamEntry::Check(const void* data, int32_t count, HostReads* reads) const {
    if (const KovaErrorCode code = CheckCount(data, count)) return code;
    if (!data || count == 0) return KOVA_OK;
    if (m_Definition.type == ParamType::Text) {
        const void* end = std::memchr(data, '\0', static_cast<size_t>(count));
        const auto read = end ? static_cast<const char*>(end) + 1 - static_cast<const char*>(data) : count;
        if (reads) reads->Note(data, static_cast<size_t>(read));
        if (!end) return KOVA_ERR_PARAM_OUTRANGE;
    }
    return CheckElements(data, count, reads);
}

KovaErrorCode ParamEntry::CheckCount(const void* data, int32_t count) const {
    if (ElementSize() == 0) return KOVA_ERR_INTERNAL;
    if (IsScalar()) {
        if (!data || count == 0) return KOVA_ERR_PARAM_NOT_SUPPORT;
        return count == 1 ? KOVA_OK : KOVA_ERR_PARAM_OUTRANGE;
    }

    const CountCheck& check = m_Definition.count_check;
    if (count < 0 || static_cast<size_t>(count) > INT32_MAX / ElementSize()) return KOVA_ERR_PARAM_OUTRANGE;
    if (!data || count == 0) return check.empty_allowed ? KOVA_OK : KOVA_ERR_PARAM_OUTRANGE;
    if (check.mode == CountCheck::Mode::Ranges && !InAnyRange(check.ranges, count)) return KOVA_ERR_PARAM_OUTRANGE;
    return KOVA_OK;
}

KovaErrorCode ParamEntry::CheckElements(const void* data, int32_t count, HostReads* reads) const {
    const ValueCheck& check = m_Definition.value_check;
    if (check.mode == ValueCheck::Mode::ExistingFile) {
        if (m_Definition.type != ParamType::Text) return KOVA_ERR_INTERNAL;
        return FileExists(static_cast<const char*>(data)) ? KOVA_OK : KOVA_ERR_FILE_OPEN;
    }
    if (check.mode != ValueCheck::Mode::Ranges && check.mode != ValueCheck::Mode::List) return KOVA_OK;

    const auto bytes = View(data, count);
    for (size_t offset = 0; offset < bytes.size(); offset += ElementSize()) {
        if (reads) reads->Note(&bytes[offset], ElementSize());
        const int32_t value = ElementAt(bytes, offset, m_Definition.type);
        const bool allowed =
            check.mode == ValueCheck::Mode::Ranges ? InAnyRange(check.ranges, value) : Contains(check.list, value);
        if (!allowed) return KOVA_ERR_PARAM_OUTRANGE;
    }
    return KOVA_OK;
}

KovaErrorCode ParamEntry::Set(const void* data, int32_t count) {
    if (const KovaErrorCode code = Check(data, count)) return code;
    Store(View(data, count));
    return KOVA_OK;
}

KovaErrorCode ParamEntry::Adopt(std::vector<uint8_t> block) {
    if (ElementSize() != 1) return KOVA_ERR_RESOURCE;
    m_Value = std::move(block);
    return KOVA_OK;
}

void ParamEntry::ResetStorage() {
    m_Value.assign(IsScalar() ? sizeof(int32_t) : 0, 0);
}

KovaErrorCode ParamEntry::SetDefault(const void* data, int32_t count) {
    if (ElementSize() == 0) return KOVA_ERR_INTERNAL;
    if (count < 0) return KOVA_ERR_PARAM_OUTRANGE;
    const auto bytes = View(data, count);
    m_Default.assign(bytes.begin(), bytes.end());
    return KOVA_OK;
}

KovaErrorCode ParamEntry::ResetToDefault() {
    if (ElementSize() == 0 || (IsScalar() && m_Default.empty())) return KOVA_ERR_INTERNAL;
    Store(std::span(m_Default).first(IsScalar() ? sizeof(int32_t) : m_Default.size()));
    return KOVA_OK;
}

std::optional<ParamRange> ParamEntry::OverallRange() const {
    const auto& ranges = m_Definition.value_check.ranges;
    const bool integer = m_Definition.type == ParamType::Sint32 || m_Definition.type == ParamType::Sint32Array;
    if (!integer || ranges.empty()) return std::nullopt;
    return ParamRange{std::ranges::min(ranges, {}, &ParamRange::min).min,
                      std::ranges::max(ranges, {}, &ParamRange::max).max};
}

std::span<const uint8_t> ParamEntry::View(const void* data, int32_t count) const {
    if (!data) return {};
    return {static_cast<const uint8_t*>(data), static_cast<size_t>(count) * ElementSize()};
}

void ParamEntry::Store(std::span<const uint8_t> bytes) {
    // Bytes that lie inside the value are no longer than it, so growing cannot move them.
    if (bytes.size() > m_Value.size()) m_Value.resize(bytes.size());
    if (!bytes.empty()) std::memmove(m_Value.data(), bytes.data(), bytes.size());
    m_Value.resize(bytes.size());
    if (m_Definition.type == ParamType::Bool) Ints().front() = Ints().front() != 0;
}

}  // namespace kova::render
