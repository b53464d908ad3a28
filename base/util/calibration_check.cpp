/*
 * Compares what a calibration block recorded about its ICC profile with the profile at hand.
 * MatchProfile first validates the resource, lets a packed table through, then compares header
 * fields and finally the names. Fields are read through ByteReader, so truncated input yields
 * empty text or no name. Refuse records the reason that TakeMessage later hands out.
 */
#include "base/util/calibration_check.h"

#include <optional>

#include "base/util/byte_reader.h"

namespace kova {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr std::string_view BLOCK_SIGNATURE = "KECC";
constexpr std::string_view PACKED_SIGNATURE = "\x7A\xCF\x86\x5C\x7D\x90\x3C";
// A resource must be longer than this, which covers both embedded fields: the profile header ends
// at 292 + 128 = 420, where the name starts, and the name ends at 676.
constexpr size_t RESOURCE_HEADER_SIZE = 768;
constexpr size_t RESOURCE_PROFILE_OFFSET = 292;
constexpr size_t RESOURCE_NAME_OFFSET = 420;
constexpr size_t NAME_CAPACITY = 256;

struct Field {
    size_t offset;
    size_t size;
};

constexpr size_t PROFILE_HEADER_SIZE = 128;
constexpr Field PROFILE_SIZE = {0, 4};
constexpr Field DEVICE_CLASS = {12, 4};
constexpr Field COLOUR_SPACE = {16, 4};
constexpr Field CREATION_DATE = {24, 12};
constexpr size_t TAG_ENTRY_SIZE = 12;
constexpr size_t DESCRIPTION_COUNT_OFFSET = 8;

// Empty when the bytes end before the field does.
std::string_view Read(Bytes bytes, Field field) {
    return ByteReader(bytes, ByteOrder::Big).At(field.offset).Text(field.size);
}

bool StartsWith(Bytes bytes, std::string_view signature) {
    // Input shorter than the signature reads as empty and so does not match.
    return Read(bytes, {0, signature.size()}) == signature;
}

bool IsPrinterProfile(Bytes profile) {
    return profile.size() >= PROFILE_HEADER_SIZE && Read(profile, DEVICE_CLASS) == "prtr";
}

// The header of anything but a printer profile counts as all zeros.
Bytes HeaderOf(Bytes profile) {
    // Static, because the returned span must outlive the call.
    static constexpr uint8_t BLANK[PROFILE_HEADER_SIZE] = {};
    return IsPrinterProfile(profile) ? profile : Bytes(BLANK);
}

// The ASCII part of the last 'desc' tag, with its terminator.
std::optional<std::string_view> ProfileName(Bytes profile) {
    const ByteReader start(profile, ByteOrder::Big);
    ByteReader table = start.At(PROFILE_HEADER_SIZE);
    const uint32_t tag_count = table.U32();
    // Bounds the loop by the bytes present: with 12 bytes left, a count of 1 passes and 2 is
    // refused. A failed read of the count is caught here too.
    if (!table.Has(tag_count, TAG_ENTRY_SIZE)) return std::nullopt;

    // 64 bits wide, so adding 8 to an offset of 0xFFFFFFFC goes past the end instead of wrapping
    // round to 4.
    std::optional<uint64_t> tag_offset;
    for (uint32_t i = 0; i < tag_count; ++i) {
        ByteReader entry(table.Take(TAG_ENTRY_SIZE), ByteOrder::Big);
        if (entry.Text(4) == "desc") tag_offset = entry.U32();
    }
    if (!tag_offset) return std::nullopt;

    ByteReader tag = start.At(*tag_offset + DESCRIPTION_COUNT_OFFSET);
    // The count is read first, as the argument, and the text starts right after it. One Ok() then
    // covers the seek, the count and the text.
    const std::string_view name = tag.Text(tag.U32());
    return tag.Ok() ? std::optional(name) : std::nullopt;
}

// With its terminator, which must lie inside the field.
std::optional<std::string_view> ResourceName(Bytes resource) {
    const std::string_view field = Read(resource, {RESOURCE_NAME_OFFSET, NAME_CAPACITY});
    const size_t length = field.find('\0');
    // The terminator is kept because ProfileName's count is expected to include it: "ab" must be
    // stored there with a count of 3.
    return length == field.npos ? std::nullopt : std::optional(field.substr(0, length + 1));
}

}  // namespace

bool CalibrationCheck::IsValidResource() {
    // Leaves the message untouched, unlike a wrong signature.
    if (m_Resource.size() <= RESOURCE_HEADER_SIZE) return false;
    return StartsWith(m_Resource, BLOCK_SIGNATURE) || StartsWith(m_Resource, PACKED_SIGNATURE) ||
           Refuse("CALIB:Calib Resource is illegal data.!\n");
}

bool CalibrationCheck::CheckMediaProfile(Bytes profile, bool cmyk_allowed, bool rgb_allowed) {
    if (!IsPrinterProfile(profile)) return Refuse("CALIB:Media Profile is illegal data.!\n");
    const std::string_view space = Read(profile, COLOUR_SPACE);
    // Only these two spaces are subject to the flags; any other passes. The signature is four
    // characters, hence the blank in "RGB ".
    if ((space == "CMYK" && !cmyk_allowed) || (space == "RGB " && !rgb_allowed))
        return Refuse("CALIB:Media Profile is illegal data(color spase).!\n");
    return true;
}

bool CalibrationCheck::MatchProfile(Bytes profile) {
    if (!IsValidResource() || profile.empty()) return false;
    if (StartsWith(m_Resource, PACKED_SIGNATURE)) return true;

    // subspan does no bounds check; the size test in IsValidResource keeps this range inside the
    // resource.
    const Bytes embedded = HeaderOf(m_Resource.subspan(RESOURCE_PROFILE_OFFSET, PROFILE_HEADER_SIZE));
    const auto differs = [&](Field field) { return Read(embedded, field) != Read(HeaderOf(profile), field); };
    if (differs(COLOUR_SPACE))
        return Refuse("CALIB:Color Space of Profile is different in Calib Resouce and Profile!\n");
    if (differs(PROFILE_SIZE)) return Refuse("CALIB:File size of Profile is different in Calib Resouce and Profile!\n");
    if (differs(CREATION_DATE))
        return Refuse("CALIB:Create date of Profile is different in Calib Resouce and Profile!\n");

    const auto name = ProfileName(profile);
    // A resource without a terminated name gives nullopt, which differs from any name found.
    if (!name || name != ResourceName(m_Resource))
        return Refuse("CALIB:File name of Profile is different in Calib Resouce and Profile!\n");
    return true;
}

bool CalibrationCheck::Refuse(std::string_view reason) {
    // Only the view is kept, so the reason must be a string literal or live as long.
    m_Message = reason;
    return false;
}

}  // namespace kova
