// Writes command resources, the files that hold a printer's job and page commands.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/util/byte_order.h"
#include "include/kova/parameters.h"

namespace kova::samples {

enum class ElementWidth : int32_t { Byte = 0, Word = 2, Long = 4, ByteString = 6 };

struct ElementSpec {
    int32_t kind = 0;
    ElementWidth width = ElementWidth::ByteString;
    bool optional = false;
    ByteOrder order = ByteOrder::Little;
    std::vector<uint8_t> body;

    ElementSpec Optional() const;   // kept from version 101 on
    ElementSpec BigEndian() const;  // kept from version 110 on
};

ElementSpec ConstElement(std::string_view bytes);
ElementSpec RepeatElement(std::string_view pattern, int32_t repeat_count);
// A byte string is cut at fixed_length, unless that is 0.
ElementSpec ParameterElement(ParamID id, ElementWidth width, int32_t fixed_length = 0);
// A shorter byte string is filled up to fixed_length.
ElementSpec PaddedParameterElement(ParamID id, ElementWidth width, int32_t fixed_length, uint8_t pad_byte);
// Over the command's elements first to last.
ElementSpec LengthElement(ElementWidth width, int32_t first, int32_t last);
ElementSpec ChecksumElement(ElementWidth width, int32_t first, int32_t last);

using CommandSpec = std::vector<ElementSpec>;

struct CommandGroupSpec {
    int32_t id = 0;
    std::vector<CommandSpec> commands;
};

inline constexpr int32_t LATEST_COMMAND_RESOURCE_VERSION = 110;

std::vector<uint8_t> BuildCommandResource(const std::vector<CommandGroupSpec>& groups,
                                          int32_t version = LATEST_COMMAND_RESOURCE_VERSION);

}  // namespace kova::samples
