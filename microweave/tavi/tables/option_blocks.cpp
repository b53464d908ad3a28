/*
 * Decodes blocks in stream order, with counts and flags deciding how much follows. Each function
 * must consume exactly its own block, as the next read starts where it stops. HasLongForm() picks
 * between two layouts that differ in the fields present.
 */
#include "microweave/tavi/tables/option_blocks.h"

namespace kova::microweave {
namespace {

constexpr uint32_t BLOCK_HAS_BYTES = 1;

bool HasLongForm(const ResourceReader& in) {
    return in.Since(4);
}

Kind2Block::Matrices ReadMatrices(ResourceReader& in) {
    // Braced initializers run left to right, which fixes the read order: width, height, count.
    Kind2Block::Matrices matrices{.width = in.Count(), .height = in.Count(), .count = in.S8()};
    matrices.values = in.List<int16_t>(matrices.width * matrices.height * matrices.count, ERR_NO_MEMORY_KIND2_BLOCK);
    return matrices;
}

Kind2Block::Entry ReadEntry(ResourceReader& in) {
    Kind2Block::Entry entry{.first = ReadMatrices(in)};
    // A zero count means that no second set follows, so nothing may be read for it.
    if (entry.first.count != 0) entry.second = ReadMatrices(in);
    return entry;
}

}  // namespace

StepTable ReadStepTable(ResourceReader& in) {
    return {in.S16(), in.List<int16_t>(in.Count(), ERR_NO_MEMORY_STEP_TABLE)};
}

Kind2Block ReadKind2(ResourceReader& in) {
    // The other form has no flags word, and its row bytes are always present.
    const uint32_t flags = HasLongForm(in) ? in.U32() : BLOCK_HAS_BYTES;
    Kind2Block block{.entries = in.Records(in.Count8(), ERR_NO_MEMORY_KIND2_BLOCK, [&] { return ReadEntry(in); })};
    if (flags & BLOCK_HAS_BYTES) {
        block.row_width = in.U8();
        const int64_t rows = in.Count();
        const int64_t sets = HasLongForm(in) ? in.U8() : 1;
        // A width of 8 with 2 rows and 3 sets reads 48 bytes.
        block.rows = in.List<uint8_t>(block.row_width * rows * sets, ERR_NO_MEMORY_KIND2_BLOCK);
    }
    return block;
}

void ReadKind2Addendum(ResourceReader& in, Kind2Block& block) {
    block.addendum_kind = in.U8();
    if (!HasLongForm(in)) in.Skip(1);
    block.addendum = in.List<uint8_t>(in.Count(), ERR_NO_MEMORY_KIND2_BLOCK);
}

Kind8Block ReadKind8(ResourceReader& in) {
    // One count serves both lists; with the flag clear no count byte is read and both stay empty.
    const uint8_t count = in.U32() & BLOCK_HAS_BYTES ? in.U8() : 0;
    return {in.List<uint8_t>(count, ERR_NO_MEMORY_KIND8_BLOCK), in.List<uint8_t>(count, ERR_NO_MEMORY_KIND8_BLOCK)};
}

}  // namespace kova::microweave
