#include "render/output/commands/resource_command.h"

#include <algorithm>
#include <numeric>

namespace kova::render {
namespace {

// `fields` holds the bytes of every element of the command.
uint32_t Compute(const CountedElement& element, size_t own_index, std::span<const std::span<uint8_t>> fields) {
    uint32_t sum = 0;
    for (size_t index = element.first; index <= element.last && index < fields.size(); ++index) {
        if (index == own_index) continue;
        const auto field = fields[index];
        sum += element.is_checksum ? std::accumulate(field.begin(), field.end(), uint32_t{0})
                                   : static_cast<uint32_t>(field.size());
    }
    return sum;
}

}  // namespace

std::optional<ResourceCommand> ResourceCommand::Parse(ByteReader& in, CommandFileVersion version) {
    ResourceCommand command;
    for (int32_t left = in.S32(); left > 0; --left) {
        auto element = ParseCommandElement(in, version);
        if (!element) return std::nullopt;
        command.m_Elements.push_back(std::move(*element));
    }
    if (!in.Ok() || !command.OrderCountedElements()) return std::nullopt;
    return command;
}

bool ResourceCommand::DependsOn(size_t counted, size_t other) const {
    const CountedElement& element = Counted(counted);
    return element.is_checksum && other != counted && other >= element.first && other <= element.last;
}

// A topological sort: an element is ready once every counted element that it depends on has its place.
bool ResourceCommand::OrderCountedElements() {
    std::vector<size_t> counted;
    for (size_t index = 0; index < m_Elements.size(); ++index) {
        if (std::holds_alternative<CountedElement>(m_Elements[index].body)) counted.push_back(index);
    }

    std::vector<ptrdiff_t> waiting_for(m_Elements.size());
    for (const size_t index : counted) {
        waiting_for[index] = std::ranges::count_if(counted, [&](size_t other) { return DependsOn(index, other); });
        if (waiting_for[index] == 0) m_CountedOrder.push_back(index);
    }
    for (size_t placed = 0; placed < m_CountedOrder.size(); ++placed) {
        for (const size_t index : counted) {
            if (DependsOn(index, m_CountedOrder[placed]) && --waiting_for[index] == 0) m_CountedOrder.push_back(index);
        }
    }
    return m_CountedOrder.size() == counted.size();
}

uint64_t ResourceCommand::Size(const ParameterSource& parameters) const {
    uint64_t size = 0;
    for (const CommandElement& element : m_Elements) size += element.Size(parameters);
    return size;
}

std::optional<std::span<const uint8_t>> ResourceCommand::Build(const ParameterSource& parameters,
                                                               std::span<uint8_t> buffer) const {
    std::vector<std::span<uint8_t>> fields;
    size_t used = 0;
    for (const CommandElement& element : m_Elements) {
        const size_t size = element.Size(parameters);
        if ((size == 0 && !element.optional) || size > buffer.size() - used) return std::nullopt;
        fields.push_back(buffer.subspan(used, size));
        element.Write(parameters, fields.back());
        used += size;
    }
    for (const size_t index : m_CountedOrder) {
        m_Elements[index].WriteNumber(Compute(Counted(index), index, fields), fields[index]);
    }
    return buffer.first(used);
}

}  // namespace kova::render
