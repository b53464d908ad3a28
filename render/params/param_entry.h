#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/tdff/param_info.h"
#include "base/util/host_reads.h"
#include "include/kova/parameters.h"

namespace kova::render {

// Whose request it is. Only the host is held to a parameter's access mode.
enum class Caller { Internal, Public };

// Any other number grants the host nothing.
enum class ParamAccess : int32_t { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2 };

// Both ends are included.
using tdff::ParamRange;

struct ValueCheck {
    // Any other number checks nothing.
    enum class Mode : int32_t { None = 0, Ranges = 1, List = 2, ExistingFile = 3 };

    Mode mode = Mode::None;
    std::vector<ParamRange> ranges;
    std::vector<int32_t> list;
};

// For arrays only.
struct CountCheck {
    enum class Mode : int32_t { None = 0, Ranges = 1 };

    Mode mode = Mode::None;
    std::vector<ParamRange> ranges;
    bool empty_allowed = false;
};

inline constexpr int32_t NO_PUBLIC_ID = -1;

struct ParamDefinition {
    ParamID id = 0;  // 0 while the print-mode container defines no such parameter
    int32_t public_id = NO_PUBLIC_ID;
    ParamType type = ParamType::Undefined;
    ParamAccess access = ParamAccess::ReadWrite;
    std::string name;
    ValueCheck value_check;
    CountCheck count_check;
};

// One parameter: its definition, its value and its default. Counts are in elements, which are int32_t or bytes by type.
// The value's block is aligned for any type and stays where it is until a longer value is stored.
class ParamEntry {
public:
    // Starts afresh with ResetStorage() and no default.
    void Define(ParamDefinition definition);
    void Replace(ValueCheck check) { m_Definition.value_check = std::move(check); }
    void Replace(CountCheck check) { m_Definition.count_check = std::move(check); }
    const ParamDefinition& Definition() const { return m_Definition; }

    bool MayRead(Caller caller) const;
    bool MayWrite(Caller caller) const;
    bool IsScalar() const;
    // Bytes of one stored element; 0 for a type that holds no values.
    size_t ElementSize() const;

    int32_t Count() const;
    // Both are empty when the elements are of the other size.
    std::span<int32_t> Ints();
    std::span<uint8_t> Bytes();
    // The stored bytes, whatever the type.
    std::span<uint8_t> Block() { return m_Value; }

    // With `reads`, notes in it every byte of `data` that the checks read.
    KovaErrorCode Check(const void* data, int32_t count, HostReads* reads = nullptr) const;
    // The part of Check() that reads no element. Check() then reads elements up to the first that it refuses.
    KovaErrorCode CheckCount(const void* data, int32_t count) const;
    // Check(), then store. `data` may point into the value itself.
    KovaErrorCode Set(const void* data, int32_t count);
    // Takes the block as the value of a byte or text parameter, unchecked.
    KovaErrorCode Adopt(std::vector<uint8_t> block);
    // A scalar becomes 0 and an array empty.
    void ResetStorage();

    KovaErrorCode SetDefault(const void* data, int32_t count);
    KovaErrorCode ResetToDefault();

    // From the smallest minimum to the largest maximum of an integer parameter's ranges.
    std::optional<ParamRange> OverallRange() const;

private:
    KovaErrorCode CheckElements(const void* data, int32_t count, HostReads* reads) const;
    std::span<const uint8_t> View(const void* data, int32_t count) const;
    void Store(std::span<const uint8_t> bytes);

    ParamDefinition m_Definition;
    std::vector<uint8_t> m_Value;
    std::vector<uint8_t> m_Default;
};

}  // namespace kova::render
