/*
 * Opens a profile, decodes its header and tag directory once, and fetches tag contents on demand.
 * The constructor runs in a fixed order: the stream, its length, the header, the directory, and
 * last the class check. Every read goes through ReadAt, which seeks to an absolute offset first,
 * so no method relies on where another left the stream.
 */
#include "cmm/icc/icc_profile.h"

#include <algorithm>

#include "cmm/icc/cmm_error.h"

namespace kova::cmm {
namespace {

constexpr uint32_t DIRECTORY_OFFSET = ICC_HEADER_SIZE + sizeof(uint32_t);
constexpr uint32_t DIRECTORY_ENTRY_SIZE = 12;

void CheckNotNamedColour(const IccRawHeader& header) {
    Require(header.profile_class != "nmcl", CmmError::UnsupportedProfile);
}

}  // namespace

IccProfile::IccProfile(const CmmProfileLocation& location) {
    m_Stream = ReportingNoMemoryAs(CmmError::Unreadable, [&] { return OpenCmmStream(location, true, false); });
    Require(m_Stream != nullptr, CmmError::Unreadable);
    // Holds compares against this length, so it must be set before the directory is read.
    m_Length = static_cast<uint32_t>(m_Stream->Length());
    ReadRawHeader();
    ReportingNoMemoryAs(CmmError::Unreadable, [this] { ReadTagDirectory(); });
    CheckNotNamedColour(m_Header);
}

const IccTagInfo& IccProfile::GetTagInfo(int32_t index) const {
    Require(index >= 0 && index < GetTagCount(), CmmError::BadArgument);
    return m_Directory[index];
}

const IccTagInfo* IccProfile::FindTag(Signature signature) const {
    const auto found = std::ranges::find(m_Directory, signature, &IccTagInfo::signature);
    return found == m_Directory.end() ? nullptr : &*found;
}

std::vector<uint8_t> IccProfile::ReadTagBytes(const IccTagInfo& info) {
    Require(info.size > 0, CmmError::BadArgument);
    const IccTagInfo* tag = FindTag(info.signature);
    // The offset comes from the directory, not from the caller's entry. If a signature occurs
    // twice, the first one counts, and a second entry of another size fails here. Holds also
    // bounds the allocation below by the stream's length.
    Require(tag && tag->size == info.size && Holds(tag->offset, tag->size), CmmError::BadProfile);
    std::vector<uint8_t> bytes(tag->size);
    Require(ReadAt(tag->offset, bytes), CmmError::BadProfile);
    return bytes;
}

bool IccProfile::ReadAt(uint32_t offset, std::span<uint8_t> buffer) {
    if (!m_Stream->Seek(static_cast<int32_t>(offset), SeekOrigin::Start)) return false;
    // A stream may deliver less than was asked for, so reading goes on until the buffer is full; 0
    // bytes means the end or a failure.
    while (!buffer.empty()) {
        const size_t count = m_Stream->Read(buffer);
        if (count == 0) return false;
        buffer = buffer.subspan(count);
    }
    return true;
}

void IccProfile::ReadRawHeader() {
    std::array<uint8_t, ICC_HEADER_SIZE> bytes;
    Require(ReadAt(0, bytes), CmmError::BadProfile);
    m_Header = DecodeIccHeader(bytes);
    Require(m_Header.file_signature == ICC_FILE_SIGNATURE, CmmError::BadProfile);
}

void IccProfile::ReadTagDirectory() {
    std::array<uint8_t, sizeof(uint32_t)> count_bytes;
    Require(ReadAt(ICC_HEADER_SIZE, count_bytes), CmmError::Unreadable);
    const uint32_t count = LoadBig<uint32_t>(count_bytes.data());
    // The product is taken in 64 bits: 357913942 entries need 4294967304 bytes, which would wrap
    // to 8 in 32 bits. Once this has passed, the 32-bit product below is exact.
    Require(Holds(DIRECTORY_OFFSET, uint64_t{count} * DIRECTORY_ENTRY_SIZE), CmmError::Unreadable);

    std::vector<uint8_t> entries(count * DIRECTORY_ENTRY_SIZE);
    Require(ReadAt(DIRECTORY_OFFSET, entries), CmmError::Unreadable);
    ByteReader in(entries, ByteOrder::Big);
    m_Directory.resize(count);
    for (IccTagInfo& tag : m_Directory) ReadFields(in, tag.signature, tag.offset, tag.size);
}

}  // namespace kova::cmm
