/*
 * Reads a colour set into a header and a list of entries, and writes it back with a newly built
 * directory. The digits in the header give the version by which CreateColourSetTag() chooses a
 * layout, so the header must be in place before the tags are read. Lookup, replacement and removal
 * all go through FindEntry().
 */
#include "cmm/colourset/colour_set_tag_table.h"

#include <string_view>
#include <utility>

#include "base/codec/planar_lut.h"
#include "base/util/arithmetic.h"
#include "base/util/file_object.h"

namespace kova::cmm {
namespace {

using namespace std::string_view_literals;

// The text is split because a zero escape followed by the digit 3 would be read as one octal
// escape. The sv suffix keeps the zeros, which makes 20 bytes in all.
constexpr std::string_view NEW_HEADER =
    "KV\0\0\0\0\0\0\0\0\0\0\0\0"
    "355100"sv;
constexpr size_t LAYOUT_MARK_OFFSET = 15;
constexpr size_t VERSION_OFFSET = 16;
constexpr size_t ENTRY_SIZE = 8;
constexpr size_t TAG_ALIGNMENT = 4;

// Stops at the first character that is no digit: 51A0 gives 51, and text that starts with a letter
// gives 0.
int32_t LeadingNumber(std::string_view text) {
    int32_t number = 0;
    for (const char digit : text.substr(0, text.find_first_not_of("0123456789"))) number = number * 10 + (digit - '0');
    return number;
}

}  // namespace

ColourSetTagTable::ColourSetTagTable() : m_Header(NEW_HEADER) {}

bool ColourSetTagTable::LoadBytes(std::span<const uint8_t> data) {
    ByteReader in(data, ByteOrder::Little);
    ColourSetTagTable loaded;
    loaded.m_Header = in.Text(NEW_HEADER.size());
    if (!in.Ok() || !codec::HasColourSetMark(data) ||
        loaded.m_Header[LAYOUT_MARK_OFFSET] != NEW_HEADER[LAYOUT_MARK_OFFSET] || !loaded.ReadTags(in))
        return false;
    *this = std::move(loaded);
    return true;
}

// The reader stands at the directory.
bool ColourSetTagTable::ReadTags(ByteReader in) {
    const uint32_t count = in.U32();
    if (count > MAX_TAGS || !in.Has(count, ENTRY_SIZE)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const ColourSetSignature listed = in.U32();
        const uint32_t offset = in.U32();
        ByteReader tag_bytes = in.At(offset);
        // The word at the offset picks the layout, not the listed signature. When the two differ
        // the entry is still kept, but FindTag() gives null for it.
        ColourSetTag tag = CreateColourSetTag(in.At(offset).U32());
        if (!tag.Read(tag_bytes)) return false;
        m_Entries.push_back({listed, std::move(tag)});
    }
    return true;
}

bool ColourSetTagTable::LoadFromFile(const char* path) {
    std::vector<uint8_t> data;
    return path && ReadWholeFile(path, data) == KOVA_OK && LoadBytes(data);
}

std::vector<uint8_t> ColourSetTagTable::ToBytes() const {
    ByteWriter out(ByteOrder::Little);
    out.Text(m_Header).U32(m_Entries.size());
    // With two tags the first is at 20 + 4 + 2 * 8 = 40, and if it has 5 bytes the second is at
    // 48. The rounding has to match the PadTo() below.
    size_t offset = out.Size() + m_Entries.size() * ENTRY_SIZE;
    for (const Entry& entry : m_Entries) {
        out.U32(entry.signature).U32(offset);
        offset += RoundUp(entry.tag.GetLength(), TAG_ALIGNMENT);
    }
    for (const Entry& entry : m_Entries) {
        entry.tag.Write(out);
        out.PadTo(TAG_ALIGNMENT);
    }
    return out.Release();
}

bool ColourSetTagTable::SaveToFile(const char* path) const {
    const std::vector<uint8_t> data = ToBytes();
    FileObject file(path, FileMode::WriteBinary);
    return file.Open() && file.Write(data.data(), data.size()) == data.size() && file.Close();
}

size_t ColourSetTagTable::FindEntry(ColourSetSignature signature) const {
    for (size_t index = m_Entries.size(); index-- > 0;) {
        if (m_Entries[index].signature == signature) return index;
    }
    return TagCount();
}

// Only the last entry with the signature is looked at: if its tag is of another kind, earlier ones
// are not tried.
const ColourSetTag* ColourSetTagTable::FindTag(ColourSetSignature signature) const {
    const size_t index = FindEntry(signature);
    return index < TagCount() && m_Entries[index].tag.GetSignature() == signature ? &m_Entries[index].tag : nullptr;
}

ColourSetTag* ColourSetTagTable::FindTag(ColourSetSignature signature) {
    return const_cast<ColourSetTag*>(std::as_const(*this).FindTag(signature));
}

ColourSetTag ColourSetTagTable::CreateColourSetTag(ColourSetSignature signature) const {
    return {signature, LeadingNumber(std::string_view(m_Header).substr(VERSION_OFFSET))};
}

ColourSetTag* ColourSetTagTable::AddTag(ColourSetTag tag) {
    const ColourSetSignature signature = tag.GetSignature();
    const size_t index = FindEntry(signature);
    if (index < TagCount()) return &(m_Entries[index].tag = std::move(tag));
    // Tested after the replacement, so a full table can still exchange a tag.
    if (TagCount() == MAX_TAGS) return nullptr;
    m_Entries.push_back({signature, std::move(tag)});
    return &m_Entries.back().tag;
}

// Takes out the last match only. An earlier entry with the same signature then becomes the one
// that is found.
void ColourSetTagTable::RemoveTag(ColourSetSignature signature) {
    const size_t index = FindEntry(signature);
    if (index < TagCount()) m_Entries.erase(m_Entries.begin() + static_cast<ptrdiff_t>(index));
}

}  // namespace kova::cmm
