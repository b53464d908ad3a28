#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/util/byte_reader.h"
#include "render/output/commands/command_element.h"

namespace kova::render {

// The template of one printer command.
class ResourceCommand {
public:
    // None for damaged bytes, and for checksums that cover each other.
    static std::optional<ResourceCommand> Parse(ByteReader& in, CommandFileVersion version);

    uint64_t Size(const ParameterSource& parameters) const;

    // Fills the template into `buffer`, which holds at least Size() bytes, and returns the part used. None when the
    // command is dropped because an element that it needs has nothing to write.
    std::optional<std::span<const uint8_t>> Build(const ParameterSource& parameters, std::span<uint8_t> buffer) const;

private:
    bool OrderCountedElements();
    const CountedElement& Counted(size_t index) const { return std::get<CountedElement>(m_Elements[index].body); }
    bool DependsOn(size_t counted, size_t other) const;

    std::vector<CommandElement> m_Elements;
    std::vector<size_t> m_CountedOrder;  // the counted elements, each behind those whose bytes it sums
};

}  // namespace kova::render
