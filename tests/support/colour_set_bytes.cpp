/*
 * Writes tags and whole colour sets as little-endian bytes. Tag() and GridTag() each produce one
 * tag that starts with its signature; ColourSetBytes() puts such tags behind a header and a
 * directory, and the last two functions feed it selections of their own.
 */
#include "tests/support/colour_set_bytes.h"

#include "base/util/byte_writer.h"

namespace kova::test {
namespace {

// Adds one coordinate for each level of recursion, so the last axis changes fastest: axes {0, 255}
// and {0, 99} give (0, 0), (0, 99), (255, 0), (255, 99). Each coordinate is taken off again, which
// leaves the node as it came.
void VisitNodes(const std::vector<Numbers>& axes, Numbers& node, const std::function<void()>& visit) {
    if (node.size() == axes.size()) return visit();
    for (const int32_t coordinate : axes[node.size()]) {
        node.push_back(coordinate);
        VisitNodes(axes, node, visit);
        node.pop_back();
    }
}

}  // namespace

TagBytes Tag(std::string_view signature, const std::vector<uint8_t>& head, size_t filler) {
    ByteWriter out(ByteOrder::Little);
    out.Text(signature).Bytes(head);
    // Runs from 1 to 251 and starts over, so the filler has no zero bytes.
    for (size_t i = 0; i < filler; ++i) out.U8(1 + i % 251);
    return out.Release();
}

TagBytes GridTag(std::string_view signature, const std::vector<Numbers>& axes, const std::vector<uint8_t>& ink_codes,
                 const NodeFunction& outputs) {
    ByteWriter out(ByteOrder::Little);
    const auto write = [&](const Numbers& numbers) {
        for (const int32_t number : numbers) signature.starts_with('w') ? out.U16(number) : out.U8(number);
    };
    out.Text(signature).U8(axes.size()).U8(ink_codes.size()).U8(7);
    for (const Numbers& axis : axes) out.U8(axis.size());
    out.Bytes(ink_codes);
    for (const Numbers& axis : axes) write(axis);
    Numbers node;
    VisitNodes(axes, node, [&] { write(outputs(node)); });
    return out.Release();
}

std::vector<uint8_t> ColourSetBytes(const std::vector<TagBytes>& tags, std::string_view version) {
    ByteWriter out(ByteOrder::Little);
    out.Text("KV").Text("twelve bytes").Text("35").Text(version).U32(tags.size());
    const size_t directory = out.Size();
    for (const TagBytes& tag : tags) out.Bytes(std::span(tag).first(4)).U32(0);
    // The offset field follows the four signature bytes of an 8-byte entry, so for tag 1 it lies
    // 12 bytes into the directory. The size is read before the tag is appended, which makes it the
    // tag's start.
    for (size_t i = 0; i < tags.size(); ++i)
        out.Patch(directory + 8 * i + 4, static_cast<uint32_t>(out.Size())).Bytes(tags[i]).PadTo(4);
    return out.Release();
}

std::vector<uint8_t> ColourSetOfEveryKind(bool wide) {
    const size_t width = wide ? 2 : 1;
    // Node (50) gives 50 and 205, node (0, 99, 255) gives 0 and 0; the middle axis has no effect.
    const auto two_inks = [](const Numbers& node) { return Numbers{node.front(), 255 - node.back()}; };
    // Where a head gives dimensions, the filler length follows from them: the mlut tag has 2 * 4 +
    // 3 * 4 * 4 = 56 numbers, which take 112 bytes when wide. A changed head needs its length
    // changed too.
    return ColourSetBytes(
        {
            GridTag(wide ? "wlut" : "clut", {{0, 255}, {0, 99, 255}, {0, 255}}, {1, 2}, two_inks),
            GridTag(wide ? "wgry" : "cgry", {{0, 50, 255}}, {1, 2}, two_inks),
            Tag(wide ? "wmlt" : "mlut", {2, 3, 0, 4}, width * (2 * 4 + 3 * 4 * 4)),
            Tag(wide ? "wgcn" : "gmcn", {1, 1}, wide ? 2 * 65536 : 256),
            Tag("egry", {2, 3, 0, 4, 5}, 6 + 3 + (4 + 5) + 2 * 3 * 4 * 5),
            Tag("abwp", {1, 2, 0, 1, 1}, 6 + 2 + 257 + 2 * 2 * 257),
            Tag("ctcn", {3, 9, 4, 9}, 3 + 2 * 6 + 2 * 3 * 4 + 2 * (4 + 2) * 3),
            wide ? Tag("inkd", {}, 38) : Tag("inkd", {9, 5}, 5 + 2 * 5),
            Tag("hucn", {}, 3),
            Tag("cspc", {}, 18),
            Tag("csin", {}, 18),
            Tag("reso", {}, 4),
            Tag("rstp", {}, 1),
            Tag("modl", {}, 4),
            Tag("chcn", {}, 1),
            Tag("dncn", {}, 7),
            Tag("mdia", {}, 2),
            Tag("gama", {}, 2),
            Tag("cdbg", {}, 4),
            Tag("mdbg", {}, 4),
            Tag("encd", {}, 8),
        },
        wide ? "5099" : "5100");
}

std::vector<uint8_t> CmykColourSet(const Numbers& axis, const std::vector<uint8_t>& ink_codes,
                                   const NodeFunction& outputs, std::string_view signature) {
    // The grid grows with the fourth power of the axis: 3 points make 81 nodes, and outputs runs
    // once for each.
    return ColourSetBytes({GridTag(signature, {axis, axis, axis, axis}, ink_codes, outputs), Tag("rstp", {1})});
}

}  // namespace kova::test
