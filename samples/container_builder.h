#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/tdff/document.h"
#include "base/tdff/resource_ids.h"

namespace kova::samples {

// Puts a container together value by value, making the tables on each path. Setting a path again replaces its value.
// A mistake, such as changing a value's type, throws.
class ContainerBuilder {
public:
    explicit ContainerBuilder(tdff::ResourceKind kind);

    ContainerBuilder& Int(tdff::IdPath path, int32_t value, tdff::TdffType type = tdff::TdffType::UInt32);
    ContainerBuilder& Ints(tdff::IdPath path, const std::vector<int32_t>& values,
                           tdff::TdffType type = tdff::TdffType::UInt32);
    ContainerBuilder& Bytes(tdff::IdPath path, std::span<const uint8_t> bytes);
    ContainerBuilder& Text(tdff::IdPath path, const std::string& text);
    ContainerBuilder& EmptyTable(tdff::IdPath path);
    ContainerBuilder& Value(tdff::IdPath path, tdff::TdffType type, size_t count, const void* elements);

    std::vector<uint8_t> Build(uint16_t mark = tdff::MARK_LITTLE_ENDIAN);

private:
    tdff::TdffDocument m_Document;
};

}  // namespace kova::samples
