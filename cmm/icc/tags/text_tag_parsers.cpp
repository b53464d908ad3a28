// Descriptions, names and named colours.

#include "base/util/arithmetic.h"
#include "cmm/icc/colour_space.h"
#include "cmm/icc/tags/tag_parser.h"

namespace kova::cmm {
namespace {

// The script field has this fixed size in the file, whatever its own count says.
constexpr size_t SCRIPT_SIZE = 67;
// Language and country of two bytes each, then length and offset of four.
constexpr size_t LOCALISED_RECORD_SIZE = 12;

std::string ReadCountedText(ByteReader& in) {
    return std::string(in.Text(in.U32()));
}

// The zero is consumed but not stored, which leaves the reader at the next field.
std::string ReadTerminatedText(ByteReader& in) {
    std::string text;
    for (char character; (character = in.Read<char>()) != '\0';) text += character;
    return text;
}

// Tests the two letters of a language code: 0x656E, "en", has no zero byte, while 0x0065 has one.
bool HasZeroByte(uint16_t value) {
    return (value & 0x00FF) == 0 || (value & 0xFF00) == 0;
}

// Leaves `in` behind the description, or at its end when the last description lacks its padding.
ProfileSequenceTag::Description ParseNestedDescription(ByteReader& in, TagContext& context) {
    // The nested tag needs its own offset 0, since the offsets inside "mluc" count from its start.
    // `in` does not move until the skip below.
    ByteReader nested = NestedTagReader(in);
    const Signature type(nested.U32());
    nested.U32();
    ProfileSequenceTag::Description description;
    size_t stored_size = 0;
    if (type == "desc") {
        description = ParseDescription(nested, context);
        stored_size = nested.Position();
    } else if (type == "mluc") {
        description = ParseLocalisedText(nested, context);
        // Texts may end at any byte, and the next description starts at a multiple of four from
        // here: 45 bytes read become 48. "desc" is taken without padding.
        stored_size = RoundUp(nested.Position(), TAG_ALIGNMENT);
    } else {
        nested.Fail();
    }
    // The nested reader fails on its own, so the failure has to be carried over to the caller's
    // reader.
    if (!nested.Ok()) in.Fail();
    in.Skip(std::min(stored_size, in.Remaining()));
    return description;
}

}  // namespace

CrdInfoTag ParseCrdInfo(ByteReader& in, TagContext& context) {
    CrdInfoTag tag = {.product_name = ReadCountedText(in)};
    context.Count(in, 36 + tag.product_name.size());
    for (std::string& name : tag.crd_names) {
        name = ReadCountedText(in);
        context.Count(in, 8 + name.size());
    }
    return tag;
}

DescriptionTag ParseDescription(ByteReader& in, TagContext& context) {
    // Braced initialisers run from left to right, so the text is read before the language code, as
    // stored. Each count likewise is read just ahead of its text.
    DescriptionTag tag = {.ascii = ReadCountedText(in), .language_code = in.U32()};
    ReadElements(in, tag.unicode, in.U32());
    ReadFields(in, tag.script_code, tag.script_count);
    // Many profiles in use end inside the script bytes.
    ReadElements(in, tag.script, std::min(SCRIPT_SIZE, in.Remaining()));
    // The script bytes are not added, so a tag that ends inside them measures the same as a full
    // one.
    context.Count(in, 107 + tag.ascii.size() + sizeof(char16_t) * tag.unicode.size());
    // Both findings only warn, and the tag still parses. An empty text draws no warning, and only
    // the low 16 bits of the language code are looked at.
    if (!tag.ascii.empty() && tag.ascii.back() != '\0') context.Warn(TagWarning::UnterminatedText);
    if (HasZeroByte(static_cast<uint16_t>(tag.language_code))) context.Warn(TagWarning::BadLanguageCode);
    return tag;
}

// Leaves `in` behind the furthest text.
LocalisedTextTag ParseLocalisedText(ByteReader& in, TagContext& context) {
    const uint32_t count = in.U32();
    LocalisedTextTag tag = {.record_size = in.U32()};
    const size_t first_record = in.Position();
    // A stored size of 0 would otherwise read the first record again and again. A larger size is
    // honoured, and the extra bytes of each record are passed over.
    const size_t step = std::max<size_t>(tag.record_size, LOCALISED_RECORD_SIZE);
    context.Count(in, 24);
    size_t end = first_record;
    for (uint64_t i = 0; i < count && in.Ok(); ++i) {
        LocalisedTextTag::Record& record = tag.records.emplace_back();
        uint32_t length, offset;
        // The text of the record before has moved the reader, so each record is found from its
        // index.
        in.Seek(first_record + i * step);
        ReadFields(in, record.language, record.country, length, offset);
        end = std::max(end, in.Position());
        // Counted at full length each time, as many records may share one text.
        context.Count(in, 16 + uint64_t{length});
        in.Seek(offset);
        // The length is in bytes, so 7 gives three characters, and the odd byte is skipped to keep
        // the end position true.
        ReadElements(in, record.text, length / sizeof(char16_t));
        in.Skip(length % sizeof(char16_t));
        end = std::max(end, in.Position());
    }
    // Texts can lie in any order. With two records the heads end at 16 + 2 x 12 = 40; if the first
    // text fills 60 to 70 and the second 40 to 60, the reader must end at 70 for a profile
    // sequence to go on from there.
    in.Seek(end);
    return tag;
}

NamedColourTag ParseNamedColour(ByteReader& in, TagContext& context) {
    const int32_t channels = ChannelCountOfSpaceCode(ColourSpaceCode(context.Header().data_space));
    NamedColourTag tag = {.vendor_flag = in.U32()};
    const uint32_t count = in.U32();
    tag.prefix = ReadTerminatedText(in);
    tag.suffix = ReadTerminatedText(in);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        tag.colours.push_back({ReadTerminatedText(in)});
        // The tag does not store the number of coordinates, so a wrong one would shift every
        // colour that follows.
        ReadElements(in, tag.colours.back().coordinates, channels > 0 ? channels : 3);
    }
    // One count at the end is enough, as the colours are read in sequence and share no bytes.
    context.Count(in, 20 + 12 * uint64_t{count} + in.Position());
    return tag;
}

NamedColour2Tag ParseNamedColour2(ByteReader& in, TagContext& context) {
    NamedColour2Tag tag;
    uint32_t count;
    ReadFields(in, tag.vendor_flag, count, tag.coordinate_count, tag.prefix, tag.suffix);
    context.Count(in, 92);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        NamedColour2Tag::Colour& colour = tag.colours.emplace_back();
        ReadFields(in, colour.root_name, colour.value);
        ReadElements(in, colour.coordinates, tag.coordinate_count);
        // Counted colour by colour, so the loop stops as soon as the limit is passed.
        context.Count(in, 44 + sizeof(uint16_t) * colour.coordinates.size());
    }
    return tag;
}

ProfileSequenceTag ParseProfileSequence(ByteReader& in, TagContext& context) {
    ProfileSequenceTag tag;
    const uint32_t count = in.U32();
    context.Count(in, 20);
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        ProfileSequenceTag::Entry& entry = tag.entries.emplace_back();
        ReadFields(in, entry.manufacturer, entry.model, entry.attributes, entry.technology);
        context.Count(in, 36);
        // The two descriptions follow each other without offsets, so the second is found only by
        // where the first leaves the reader.
        entry.manufacturer_description = ParseNestedDescription(in, context);
        entry.model_description = ParseNestedDescription(in, context);
    }
    return tag;
}

}  // namespace kova::cmm
