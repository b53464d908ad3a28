/*
 * Builds the table that gives each ink its threshold matrix in each screen row, and works out
 * where the tiles start. BuildScreenSet resolves the dither id to element ids, loads the elements,
 * adds the Vinfo rows and puts the finished set in the cache's pool. Elements and Vinfo rows are
 * both found by rank, while callers pass a position in the ink list, so lookups go through
 * process_order first.
 */
#include "halftone/resources/screen_set.h"

#include <map>
#include <vector>

#include "halftone/resources/resource_cache.h"
#include "halftone/resources/resource_format.h"
#include "halftone/resources/value_array.h"

namespace kova::halftone {
namespace {

constexpr DetailCode VINFO_BAD_SIGNATURE = ResourceCode(5051);
constexpr DetailCode VINFO_BAD_VERSION = ResourceCode(5052);
constexpr DetailCode VINFO_NO_SUCH_ROW = ResourceCode(5053);
constexpr DetailCode VINFO_ZERO_DIVISOR = ResourceCode(5054);
constexpr DetailCode VINFO_OTHER_INK_SET_KIND{5055, 0};
constexpr DetailCode INDEX_LACKS_INK = ResourceCode(5153);
constexpr DetailCode INDEX_NOT_OF_ONE_ROW{0, 510056};

constexpr size_t INDEX_TABLES_OFFSET = 16;
constexpr uint8_t INDEX_OF_ONE_TABLE = 1;
constexpr uint8_t INDEX_OF_TABLES = 2;

// For each screen row, the element id of each ink by rank.
using ScreenSetIndex = std::vector<ValueArray>;

// Records no code: what is not an index is tried as an element.
std::optional<ScreenSetIndex> ParseScreenSetIndex(std::span<const uint8_t> bytes, EngineBuild build) {
    if (!HasSignature(bytes, SCREEN_INDEX_SIGNATURE)) return std::nullopt;
    ByteReader in = ReadResourceAt(bytes, VERSION_OFFSET);
    const uint8_t layout = in.U8();
    const uint8_t ink_count = in.U8();
    const uint8_t table_count = in.U8();
    in.Seek(INDEX_TABLES_OFFSET);
    if (ink_count > build.ink_slots || (layout != INDEX_OF_ONE_TABLE && layout != INDEX_OF_TABLES)) return std::nullopt;
    // ScreenSet has room for MAX_SCREEN_ROWS rows, and LoadElements fills one for each table
    // without a test of its own.
    if (layout == INDEX_OF_TABLES && table_count > MAX_SCREEN_ROWS) return std::nullopt;

    ScreenSetIndex index(layout == INDEX_OF_TABLES ? table_count : 1);
    for (ValueArray& ids : index) {
        // With one table the ids start right at INDEX_TABLES_OFFSET. With several, that place
        // holds a list of 32-bit offsets instead, so three tables have theirs at 16, 20 and 24.
        // Each table gets a reader of its own, which leaves `in` at the next offset.
        const uint64_t offset = layout == INDEX_OF_TABLES ? in.U32() : INDEX_TABLES_OFFSET;
        ByteReader table = in.At(offset);
        ids = {table.Take(ink_count, sizeof(uint16_t)), sizeof(uint16_t)};
        if (!table.Ok()) return std::nullopt;
    }
    return index;
}

using ElementIds = std::vector<std::vector<int32_t>>;

std::optional<ElementIds> LoadElementIds(int32_t dither_id, int32_t ink_count, ResourceCache& cache) {
    const EngineBuild build = cache.Build();
    const auto bytes = cache.LoadResource(dither_id, SCREEN_SET_INDEX_KIND);
    if (!bytes) return std::nullopt;
    const auto index = ParseScreenSetIndex(*bytes, build);
    // The id then names a single element, so the result is one row that repeats it for every ink.
    if (!index) return ElementIds{std::vector<int32_t>(static_cast<size_t>(ink_count), dither_id)};
    // An index may declare no tables at all, which would leave a set without rows. The NQM_CPR
    // build takes exactly one.
    if (index->empty() || (build.is_cpr && index->size() != 1)) return build.Fail(INDEX_NOT_OF_ONE_ROW);

    ElementIds ids;
    for (const ValueArray& table : *index) {
        // A table may list more inks than the job has, and the rest are ignored; one that lists
        // fewer fails.
        if (table.Count() < ink_count) return build.Fail(INDEX_LACKS_INK);
        auto& row = ids.emplace_back();
        for (size_t rank = 0; rank < static_cast<size_t>(ink_count); ++rank) row.push_back(table[rank]);
    }
    return ids;
}

bool LoadElements(const ElementIds& ids, ResourceCache& cache, ScreenSet& set) {
    std::map<int32_t, const ScreenElement*> loaded;
    for (size_t row = 0; row < ids.size(); ++row) {
        for (size_t rank = 0; rank < ids[row].size(); ++rank) {
            // The reference is to the map's own slot, which starts as null. An id met before finds
            // its slot filled, so rows and inks with the same id share one element and it is
            // requested from the cache once.
            const ScreenElement*& element = loaded[ids[row][rank]];
            if (!element) element = cache.LoadParsed(ids[row][rank], SCREEN_ELEMENT_KIND, ParseScreenElement);
            if (!element) return false;
            set.elements[row][rank] = element;
        }
    }
    return true;
}

enum class Axis { X, Y };

int32_t TileOffset(const ScreenSet& set, int32_t row, int32_t ink, Axis axis) {
    // A missing element also covers an ink without a rank, so the start computed below cannot be
    // negative.
    const ScreenElement* element = set.Element(row, ink);
    if (!element) return -1;
    // A Vinfo row has three bytes for X and then three for Y. Rank 2 on the Y axis starts at byte
    // 2 * 6 + 3 = 15.
    const int32_t start =
        set.process_order.At(ink) * VinfoElement::ROW_SIZE + (axis == Axis::X ? 0 : VinfoElement::ROW_SIZE / 2);
    ByteReader in = ReadResourceAt(set.vinfo.rows, static_cast<uint64_t>(start));
    const uint8_t multiplier = in.U8();
    const uint8_t divisor = in.U8();
    const uint8_t addend = in.U8();
    // Parsing does not compare the number of rows with the number of inks, so a missing row shows
    // up only here. The divisor must pass before the division below.
    if (!AllHold({{in.Ok(), VINFO_NO_SUCH_ROW}, {divisor != 0, VINFO_ZERO_DIVISOR}}, set.build)) return -1;

    const int64_t side = axis == Axis::X ? element->width : element->height;
    // The division drops the remainder before the constant is added: a side of 128 with multiplier
    // 1, divisor 3 and addend 2 gives 42 + 2 = 44. The product needs 64 bits, as a large side
    // times 255 would overflow 32.
    const int64_t offset = addend + side * multiplier / divisor;
    return offset <= INT32_MAX ? static_cast<int32_t>(offset) : -1;
}

}  // namespace

std::optional<VinfoElement> ParseVinfoElement(std::span<const uint8_t> bytes, InkSetKind kind, EngineBuild build) {
    if (!HasSignature(bytes, VINFO_SIGNATURE)) return build.Fail(VINFO_BAD_SIGNATURE);
    ByteReader in = ReadResourceAt(bytes, VERSION_OFFSET);
    const auto version = static_cast<InkSetKind>(in.S32());
    // The version field doubles as the kind of ink set that the rows were made for. An unknown
    // value and a known one that differs from the job's kind fail with different codes.
    if (version != InkSetKind::Table && version != InkSetKind::Direct) return build.Fail(VINFO_BAD_VERSION);
    if (version != kind) return build.Fail(VINFO_OTHER_INK_SET_KIND);

    const uint32_t rows_offset = in.U32();
    const uint32_t row_count = in.U32();
    in.Seek(rows_offset);
    const VinfoElement vinfo{in.Take(row_count, VinfoElement::ROW_SIZE)};
    return in.Ok() ? std::optional(vinfo) : std::nullopt;
}

const ScreenElement* ScreenSet::Element(int32_t row, int32_t ink) const {
    const int32_t rank = process_order.At(ink);
    // Both indexes are tested before the array is touched; the rank is negative for an ink outside
    // the process order.
    if (row < 0 || row >= row_count || rank < 0) return nullptr;
    return elements[static_cast<size_t>(row)][static_cast<size_t>(rank)];
}

int32_t ScreenSet::ScreenSetOffsetX(int32_t row, int32_t ink) const {
    return TileOffset(*this, row, ink, Axis::X);
}

int32_t ScreenSet::ScreenSetOffsetY(int32_t row, int32_t ink) const {
    return TileOffset(*this, row, ink, Axis::Y);
}

const ScreenSet* BuildScreenSet(int32_t dither_id, int32_t vinfo_id, const InkSetList& inks, ResourceCache& cache) {
    const EngineBuild build = cache.Build();
    const auto ids = LoadElementIds(dither_id, inks.GetInkCount(), cache);
    if (!ids) return nullptr;
    // Every job that gets this far drops the code that an earlier failure left behind.
    build.LastError().Set(0);

    // The set is filled in a local and copied to the pool only at the end, so a failure on the way
    // leaves no partial set there.
    ScreenSet set{.row_count = static_cast<int32_t>(ids->size()), .process_order = inks.process_order, .build = build};
    if (!LoadElements(*ids, cache, set)) return nullptr;
    const auto bytes = cache.LoadResource(vinfo_id, VINFO_ELEMENT_KIND);
    const auto vinfo = bytes ? ParseVinfoElement(*bytes, inks.GetInkSetKind(), build) : std::nullopt;
    if (!vinfo) return nullptr;
    set.vinfo = *vinfo;
    return cache.Pool().New<ScreenSet>(set);
}

}  // namespace kova::halftone
