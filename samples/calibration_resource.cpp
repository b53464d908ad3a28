#include "samples/calibration_resource.h"

#include "base/util/byte_writer.h"
#include "samples/icc_profile_builder.h"

namespace kova::samples {
namespace {

constexpr size_t HEADER_SIZE = 768;
constexpr size_t TOTAL_LENGTH_OFFSET = 284;
constexpr size_t PROFILE_HEADER_OFFSET = 292;
constexpr size_t PROFILE_HEADER_SIZE = 128;

}  // namespace

std::vector<uint8_t> MediaProfile(std::string_view name) {
    ByteWriter description(ByteOrder::Big);
    description.Text("desc").U32(0).U32(std::ssize(name) + 1).Text(name).U8(0);
    return IccProfileBuilder("prtr", "CMYK", "Lab ").Set("desc", description.Release()).Build();
}

std::vector<uint8_t> CalibrationResource(std::span<const uint8_t> link, std::string_view media_name) {
    const std::vector<uint8_t> profile = MediaProfile(media_name);
    ByteWriter out(ByteOrder::Little);
    out.Text("KECC");
    out.U32(HEADER_SIZE - out.Size() - sizeof(uint32_t)).PadTo(TOTAL_LENGTH_OFFSET);
    out.U32(HEADER_SIZE + link.size()).PadTo(PROFILE_HEADER_OFFSET);
    out.Bytes(std::span(profile).first(PROFILE_HEADER_SIZE)).Text(media_name).PadTo(HEADER_SIZE);
    return out.Bytes(link).Release();
}

}  // namespace kova::samples
