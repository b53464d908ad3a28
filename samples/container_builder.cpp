#include "samples/container_builder.h"

namespace kova::samples {

using tdff::IdPath;
using tdff::TdffType;

ContainerBuilder::ContainerBuilder(tdff::ResourceKind kind) {
    tdff::Check(m_Document.CreateEmpty());
    Text({tdff::ID_KIND}, std::string(tdff::KindText(kind)));
}

ContainerBuilder& ContainerBuilder::Int(IdPath path, int32_t value, TdffType type) {
    return Ints(path, {value}, type);
}

ContainerBuilder& ContainerBuilder::Ints(IdPath path, const std::vector<int32_t>& values, TdffType type) {
    tdff::Require(tdff::GetTdffTypeSize(type) == sizeof(int32_t), tdff::TDFF_ERR_PARAM);
    return Value(path, type, values.size(), values.data());
}

ContainerBuilder& ContainerBuilder::Bytes(IdPath path, std::span<const uint8_t> bytes) {
    return Value(path, TdffType::UInt8, bytes.size(), bytes.data());
}

ContainerBuilder& ContainerBuilder::Text(IdPath path, const std::string& text) {
    return Value(path, TdffType::Text, text.size() + 1, text.c_str());
}

ContainerBuilder& ContainerBuilder::EmptyTable(IdPath path) {
    constexpr int32_t NO_ENTRIES = 0;
    return Value(path, TdffType::Table, sizeof NO_ENTRIES, &NO_ENTRIES);
}

ContainerBuilder& ContainerBuilder::Value(IdPath path, TdffType type, size_t count, const void* elements) {
    // A null pointer would leave an earlier value in place.
    tdff::Check(m_Document.SetValue(path, type, static_cast<int32_t>(count), count == 0 ? "" : elements));
    return *this;
}

std::vector<uint8_t> ContainerBuilder::Build(uint16_t mark) {
    int32_t size = 0;
    m_Document.SaveMemory({}, size, mark);
    std::vector<uint8_t> bytes(size);
    tdff::Check(m_Document.SaveMemory(bytes, size, mark));
    return bytes;
}

}  // namespace kova::samples
