#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cmm/colourset/colour_set_tag.h"

namespace kova::cmm {

// The header, the directory and the tags of a colour set, with no regard to what they mean. Where entries share a
// signature, the last one counts. Pointers to tags stay valid until one is added or removed.
class ColourSetTagTable {
public:
    static constexpr size_t MAX_TAGS = 64;

    // The header of the current version, and no tags.
    ColourSetTagTable();

    // A failure leaves the table as it was.
    bool LoadBytes(std::span<const uint8_t> data);
    bool LoadFromFile(const char* path);

    // Lays the tags out in directory order, each padded with zeros to a multiple of four bytes.
    std::vector<uint8_t> ToBytes() const;
    bool SaveToFile(const char* path) const;

    size_t TagCount() const { return m_Entries.size(); }
    ColourSetSignature TagSignature(size_t index) const { return m_Entries[index].signature; }

    // Null also when the directory's entry leads to a tag of another kind.
    const ColourSetTag* FindTag(ColourSetSignature signature) const;
    ColourSetTag* FindTag(ColourSetSignature signature);

    // An empty tag that suits this table's version.
    ColourSetTag CreateColourSetTag(ColourSetSignature signature) const;
    // Takes the place of an entry with the same signature, else the next one. Null when the table is full.
    ColourSetTag* AddTag(ColourSetTag tag);
    void RemoveTag(ColourSetSignature signature);

private:
    struct Entry {
        ColourSetSignature signature;
        ColourSetTag tag;
    };

    bool ReadTags(ByteReader in);
    // TagCount() when there is none.
    size_t FindEntry(ColourSetSignature signature) const;

    std::string m_Header;
    std::vector<Entry> m_Entries;
};

}  // namespace kova::cmm
