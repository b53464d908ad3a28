/*
 * Parses the bytes of a colour set into tables, and reads rows and tint curves from the result.
 * ParseColourSet checks the signature and version, has LocateChunks find the chunks by tag, and
 * then reads the colour tables before those of gray printing. The chunk readers are tested for
 * having run past the end after the last read and before the gammas are compared. The NQM build
 * uses byte tables only, while NQM_CPR works out the variant from the tables that are present.
 */
#include "halftone/resources/colour_set.h"

#include <algorithm>
#include <string_view>

#include "base/util/text.h"
#include "halftone/common/ink_set_list.h"
#include "halftone/resources/colour_set_chunks.h"
#include "halftone/resources/resource_format.h"

namespace kova::halftone {
namespace {

constexpr DetailCode BAD_VERSION = ResourceCode(4452);
constexpr DetailCode GAMMAS_DIFFER = ResourceCode(4453);

constexpr size_t VERSION_TEXT_OFFSET = 16;
constexpr int32_t VERSION = 5100;
constexpr size_t TAG_SIZE = 4;

// A reader behind the tag of each chunk that the set has.
struct Chunks {
    using Chunk = std::optional<ByteReader>;
    Chunk clut, mlut, egry, cdbg, mdbg, gama, inkd, abwp, ctcn, wlut, wmlt;
};

// Ties a tag to its place in Chunks, so that finding the chunks and testing them at the end go by
// the same list. A chunk without an entry there would get neither.
struct ChunkTag {
    std::string_view text;
    Chunks::Chunk Chunks::*chunk;
    bool cpr_only = false;
};

constexpr ChunkTag CHUNK_TAGS[] = {
    {"clut", &Chunks::clut}, {"mlut", &Chunks::mlut},       {"egry", &Chunks::egry},       {"cdbg", &Chunks::cdbg},
    {"mdbg", &Chunks::mdbg}, {"gama", &Chunks::gama},       {"inkd", &Chunks::inkd},       {"abwp", &Chunks::abwp},
    {"ctcn", &Chunks::ctcn}, {"wlut", &Chunks::wlut, true}, {"wmlt", &Chunks::wmlt, true},
};

std::optional<Chunks> LocateChunks(ByteReader directory, EngineBuild build) {
    Chunks chunks;
    // The count comes from the data, so the loop also ends when the directory runs out, however
    // large the count is.
    for (uint32_t left = directory.U32(); left > 0 && directory.Ok(); --left) {
        const std::string_view tag = directory.Text(TAG_SIZE);
        const uint32_t offset = directory.U32();
        ByteReader chunk = directory.At(offset);
        const ChunkTag* known = std::ranges::find(CHUNK_TAGS, tag, &ChunkTag::text);
        // Unknown tags are passed over, and so are the word tables in the NQM build. If a tag
        // occurs twice, the last entry that leads to a matching chunk counts.
        if (known == std::end(CHUNK_TAGS) || (known->cpr_only && !build.is_cpr)) continue;
        // An entry that leads outside the set is as stray as one that leads to another chunk.
        if (chunk.Text(TAG_SIZE) == tag) chunks.*known->chunk = chunk;
    }
    if (!directory.Ok()) return std::nullopt;
    return chunks;
}

// Has to run after the reads, since a reader shows only then whether it went too far. For cdbg,
// mdbg and gama this is the one test of their length.
bool AllChunksComplete(const Chunks& chunks) {
    return std::ranges::all_of(CHUNK_TAGS, [&](const ChunkTag& tag) {
        const Chunks::Chunk& chunk = chunks.*tag.chunk;
        return !chunk || chunk->Ok();
    });
}

// The grid and the mono table of one variant.
struct Tables {
    std::optional<ColourGrid> grid;
    std::optional<MonoTable> mono;
};

// NQM_CPR goes on without a table that breaks a rule, and sees what the others amount to.
std::optional<Tables> ReadTables(Chunks::Chunk& grid, Chunks::Chunk& mono, LutVariant variant, EngineBuild build) {
    Tables tables;
    if (grid) tables.grid = ReadColourGrid(*grid, variant, build);
    // A missing table is no failure and leaves its place empty. In the NQM build, a table that is
    // there but cannot be read refuses the whole set.
    if (grid && !tables.grid && !build.is_cpr) return std::nullopt;
    if (mono) tables.mono = ReadMonoTable(*mono, variant, build);
    if (mono && !tables.mono && !build.is_cpr) return std::nullopt;
    return tables;
}

// Byte and word tables exclude each other, and a mono table needs a grid of its own kind. A set
// with no tables at all passes as Words if it has a gray table. So clut alone gives Bytes, while
// clut with wmlt, or mlut alone, gives none.
std::optional<LutVariant> ChooseVariant(const Tables& bytes, const Tables& words, bool has_gray_table) {
    const bool has_bytes = bytes.grid || bytes.mono;
    const bool has_words = words.grid || words.mono;
    if (bytes.grid && !has_words) return LutVariant::Bytes;
    if (!has_bytes && (words.grid || (!has_words && has_gray_table))) return LutVariant::Words;
    return std::nullopt;
}

bool ReadColourTables(Chunks& chunks, EngineBuild build, ColourSet& set) {
    const auto bytes = ReadTables(chunks.clut, chunks.mlut, LutVariant::Bytes, build);
    const auto words = ReadTables(chunks.wlut, chunks.wmlt, LutVariant::Words, build);
    if (!bytes || !words) return false;
    if (chunks.egry) {
        set.egry = ReadGrayAxisTable(*chunks.egry, build);
        if (!set.egry) return false;
    }

    // The NQM build does not insist on a grid: a set without one goes on with clut empty.
    const auto variant = build.is_cpr ? ChooseVariant(*bytes, *words, chunks.abwp.has_value()) : LutVariant::Bytes;
    if (!variant) return false;
    const Tables& tables = *variant == LutVariant::Bytes ? *bytes : *words;
    set.variant = *variant;
    set.clut = tables.grid;
    set.mlut = tables.mono;
    return true;
}

bool ReadGrayPrinting(Chunks& chunks, EngineBuild build, ColourSet& set) {
    if (chunks.inkd) {
        const auto limit = ReadInkLimit(*chunks.inkd);
        if (!limit) return false;
        if (*limit > 0) set.inkd = *limit;
    }
    set.abwp = ReadGrayTable(*chunks.abwp, build);
    if (set.abwp && chunks.ctcn) set.ctcn = ReadTintTable(*chunks.ctcn);
    // A missing tint table is accepted, a damaged one is not.
    return set.abwp && (set.ctcn || !chunks.ctcn);
}

}  // namespace

std::optional<ColourSet> ParseColourSet(std::span<const uint8_t> bytes, EngineBuild build) {
    if (!HasSignature(bytes, COLOUR_SET_SIGNATURE, 0)) return build.Fail(NOT_A_COLOUR_SET);
    ByteReader in = ReadResourceAt(bytes, VERSION_TEXT_OFFSET);
    if (StrToInt(in.Text(TAG_SIZE)) != VERSION) return build.Fail(BAD_VERSION);
    // The reader now stands behind the version, at byte 20, where the directory begins with its
    // count.
    auto chunks = LocateChunks(in, build);

    ColourSet set;
    if (!chunks || !ReadColourTables(*chunks, build, set)) return std::nullopt;
    // Values in braces are evaluated from left to right, so the chunk's first number becomes the
    // first of the pair.
    if (chunks->cdbg) set.cdbg = {chunks->cdbg->S16(), chunks->cdbg->S16()};
    if (chunks->mdbg) set.mdbg = {chunks->mdbg->S16(), chunks->mdbg->S16()};
    if (chunks->gama) set.gamma = chunks->gama->S16();
    if (chunks->abwp && !ReadGrayPrinting(*chunks, build, set)) return std::nullopt;
    if (!AllChunksComplete(*chunks)) return std::nullopt;

    // A gamma of -1 is not stated and agrees with every other: 180 beside -1 passes, 180 beside
    // 220 does not.
    const int32_t axis_gamma = set.egry ? set.egry->gamma : -1;
    if (axis_gamma != -1 && set.gamma != -1 && axis_gamma != set.gamma) return build.Fail(GAMMAS_DIFFER);
    return set;
}

bool ColourSet::ColourSetEgryRow(int32_t row, ChannelMask mask, std::span<int32_t> out, EngineBuild build) const {
    if (!egry || !clut || row < 0 || row >= egry->LevelCount()) return false;
    if (egry->ChannelCount() > clut->slots || egry->channel_kinds.size() > out.size()) return false;
    for (int32_t i = 0; i < egry->ChannelCount(); ++i) {
        const int32_t value = egry->Value(row, i, mask);
        // The 16 bits 0xFF00 come out as -256 in the NQM build and as 65280 in NQM_CPR.
        out[static_cast<size_t>(i)] = build.is_cpr ? value : static_cast<int16_t>(value);
    }
    return true;
}

std::optional<std::array<TintCurve, 3>> ColourSet::ColourSetSelectCtcn() const {
    // Without a gray table the count below is 0, which chooses the curves of the full inks.
    const std::span<const uint8_t> kinds = abwp ? abwp->channel_kinds : std::span<const uint8_t>();
    const auto light_inks =
        std::ranges::count_if(kinds, [](uint8_t ink) { return ink == INK_LIGHT_CYAN || ink == INK_LIGHT_MAGENTA; });
    const auto curve = [&](size_t ink) { return ctcn ? ctcn->curves[ink - INK_CYAN] : MISSING_TINT_CURVE; };
    if (light_inks == 0) return std::array{curve(INK_CYAN), curve(INK_MAGENTA), curve(INK_YELLOW)};
    if (light_inks == 2) return std::array{curve(INK_LIGHT_CYAN), curve(INK_LIGHT_MAGENTA), curve(INK_YELLOW)};
    return std::nullopt;
}

}  // namespace kova::halftone
