#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "cmm/icc/cmm_stream.h"
#include "cmm/icc/icc_header.h"

namespace kova::cmm {

// An entry of the tag directory. Nothing about it has been checked.
struct IccTagInfo {
    Signature signature;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// An open ICC profile. The header and the directory are read once; a tag's bytes are read when they are asked for, so
// the stream stays open as long as the profile lives. Failures throw CmmException.
class IccProfile {
public:
    // Unreadable without a stream or a whole directory, BadProfile for what is no profile, UnsupportedProfile for a
    // named-colour profile.
    explicit IccProfile(const CmmProfileLocation& location);

    const IccRawHeader& Header() const { return m_Header; }

    int32_t GetTagCount() const { return static_cast<int32_t>(m_Directory.size()); }
    const IccTagInfo& GetTagInfo(int32_t index) const;

    // The first entry with that signature, or null.
    const IccTagInfo* FindTag(Signature signature) const;

    // The bytes of the first tag with the entry's signature. BadArgument for an entry of no size; BadProfile when
    // there is no such tag, its size is not the entry's or it does not lie within the stream.
    std::vector<uint8_t> ReadTagBytes(const IccTagInfo& info);

private:
    bool Holds(uint64_t offset, uint64_t size) const { return offset + size <= m_Length; }
    bool ReadAt(uint32_t offset, std::span<uint8_t> buffer);
    void ReadRawHeader();
    void ReadTagDirectory();

    std::unique_ptr<CmmStream> m_Stream;
    uint32_t m_Length = 0;
    IccRawHeader m_Header;
    std::vector<IccTagInfo> m_Directory;
};

}  // namespace kova::cmm
