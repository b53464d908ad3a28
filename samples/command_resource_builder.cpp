#include "samples/command_resource_builder.h"

#include <string>

#include "base/util/byte_writer.h"

namespace kova::samples {
namespace {

constexpr int32_t KIND_CONST = 0;
constexpr int32_t KIND_PARAMETER = 1;
constexpr int32_t KIND_COUNTED = 2;
constexpr int32_t KIND_REPEAT = 3;

constexpr int32_t COUNTED_LENGTH = 0;
constexpr int32_t COUNTED_CHECKSUM = 1;

constexpr int32_t ORDER_LITTLE = 1;
constexpr int32_t ORDER_BIG = 2;

constexpr int32_t VERSION_WITH_OPTIONAL_FLAG = 101;
constexpr int32_t VERSION_WITH_BYTE_ORDER = 110;

ByteWriter Writer() {
    return ByteWriter(ByteOrder::Little);
}

ElementSpec Element(int32_t kind, ElementWidth width, ByteWriter& body) {
    return {.kind = kind, .width = width, .body = body.Release()};
}

void WriteCommand(ByteWriter& out, const CommandSpec& command, int32_t version) {
    out.U32(std::ssize(command));
    for (const ElementSpec& element : command) {
        out.U32(element.kind).U32(static_cast<int32_t>(element.width));
        if (version >= VERSION_WITH_OPTIONAL_FLAG) out.U32(element.optional);
        if (version >= VERSION_WITH_BYTE_ORDER) out.U32(element.order == ByteOrder::Big ? ORDER_BIG : ORDER_LITTLE);
        out.Bytes(element.body);
    }
}

}  // namespace

ElementSpec ElementSpec::Optional() const {
    return {kind, width, true, order, body};
}

ElementSpec ElementSpec::BigEndian() const {
    return {kind, width, optional, ByteOrder::Big, body};
}

ElementSpec ConstElement(std::string_view bytes) {
    return Element(KIND_CONST, ElementWidth::ByteString, Writer().U32(std::ssize(bytes)).Text(bytes));
}

ElementSpec RepeatElement(std::string_view pattern, int32_t repeat_count) {
    return Element(KIND_REPEAT, ElementWidth::ByteString,
                   Writer().U32(std::ssize(pattern)).U32(repeat_count).Text(pattern));
}

ElementSpec ParameterElement(ParamID id, ElementWidth width, int32_t fixed_length) {
    return Element(KIND_PARAMETER, width, Writer().U32(id).U32(fixed_length).U8(false).U8(0));
}

ElementSpec PaddedParameterElement(ParamID id, ElementWidth width, int32_t fixed_length, uint8_t pad_byte) {
    return Element(KIND_PARAMETER, width, Writer().U32(id).U32(fixed_length).U8(true).U8(pad_byte));
}

ElementSpec LengthElement(ElementWidth width, int32_t first, int32_t last) {
    return Element(KIND_COUNTED, width, Writer().U32(COUNTED_LENGTH).U32(first).U32(last));
}

ElementSpec ChecksumElement(ElementWidth width, int32_t first, int32_t last) {
    return Element(KIND_COUNTED, width, Writer().U32(COUNTED_CHECKSUM).U32(first).U32(last));
}

std::vector<uint8_t> BuildCommandResource(const std::vector<CommandGroupSpec>& groups, int32_t version) {
    ByteWriter out = Writer();
    out.Text("COMRES_").Text(std::to_string(version)).U32(std::ssize(groups));
    for (const CommandGroupSpec& group : groups) {
        out.U32(group.id).U32(std::ssize(group.commands));
        for (const CommandSpec& command : group.commands) WriteCommand(out, command, version);
    }
    return out.Release();
}

}  // namespace kova::samples
