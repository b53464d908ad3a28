// The pieces that a printer command is put together from; docs/formats/command_resource.md has their layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "base/util/byte_reader.h"
#include "include/kova/parameters.h"

namespace kova::render {

// Where commands read their parameters, anew at every send.
struct ParameterSource {
    void* context = nullptr;
    GetValueFunc get_value = nullptr;
};

// Constant bytes are a pattern that is written once.
struct RepeatBytesElement {
    std::vector<uint8_t> pattern;
    int32_t repeat_count = 1;
};

struct ParamElement {
    ParamID id = 0;
    int32_t fixed_length = 0;  // of a byte string; 0 for none
    bool pad = false;
    uint8_t pad_byte = 0;
};

// The length or the checksum of the command's elements first to last, not counting this one.
struct CountedElement {
    bool is_checksum = false;
    size_t first = 0;
    size_t last = 0;
};

struct CommandElement {
    int32_t width_code = 0;
    bool optional = false;  // with nothing to write it is skipped, where any other drops its command
    ByteOrder order = ByteOrder::Little;
    std::variant<RepeatBytesElement, ParamElement, CountedElement> body;

    // The bytes that it writes now; 0 for nothing.
    size_t Size(const ParameterSource& parameters) const;

    // `out` has that size. Counted elements depend on their command, which writes them with WriteNumber().
    void Write(const ParameterSource& parameters, std::span<uint8_t> out) const;
    void WriteNumber(uint32_t value, std::span<uint8_t> out) const;
};

// The file versions, each of which added a field to the element header.
enum class CommandFileVersion { Plain = 100, WithOptionalFlag = 101, WithByteOrder = 110 };

std::optional<CommandElement> ParseCommandElement(ByteReader& in, CommandFileVersion version);

}  // namespace kova::render
