#include "base/tdff/resource_ids.h"

namespace kova::tdff {
namespace {

struct SchemaRun {
    int32_t first_id;
    int32_t last_id;
    IdSchema schema;
};

constexpr IdSchema TABLE = {TdffType::Table, IdSchema::ANY_COUNT};
constexpr IdSchema TEXT = {TdffType::Text, IdSchema::ANY_COUNT};
constexpr IdSchema RECORD = {TdffType::Record, 1};
constexpr IdSchema SIGNED = {TdffType::Int32, 1};
constexpr IdSchema WORD = {TdffType::UInt32, 1};
constexpr IdSchema WORDS = {TdffType::UInt32, IdSchema::ANY_COUNT};
constexpr IdSchema BYTES = {TdffType::Int8, IdSchema::ANY_COUNT};

constexpr SchemaRun STRUCTURE[] = {
    {ID_KIND, ID_KIND, TEXT},
    {ID_RESERVED_PAIR, ID_RESERVED_PAIR, {TdffType::Int16, 2}},
    {ID_FILE_ID, ID_MODE_MASK, SIGNED},
    {ID_FILE_RECORD_A, ID_FILE_RECORD_B, RECORD},
    {ID_PRINT_MODE_AREA, ID_RULES, TABLE},
    {ID_RESERVED_TEXT, ID_RESERVED_TEXT, TEXT},
    {ID_DEFINITION_AREA, ID_DEFINITION_AREA, TABLE},
    {ID_HALFTONE_RESOURCES, ID_LAYER_BLOCKS, TABLE},
    {0x4000001f, 0x40000021, TABLE},
    {ID_PRINT_MODES, ID_SHARED_GROUPS, TABLE},
    {ID_INFO_ID_LIST, ID_EXTRA_ID_LIST, WORDS},
    {ID_DEFINITIONS, ID_DEFINITIONS, TABLE},
    {ID_BASE_PRINT_MODE, ID_BASE_PRINT_MODE, WORD},
    {ID_MODE_FLAGS, ID_MODE_FLAGS, SIGNED},
    {ID_GROUP_LINK, ID_SHARED_LINK, WORD},
    {ID_MODE_RECORD_A, ID_MODE_RECORD_B, RECORD},
};

// Runs of ParamIDs that a print mode may hold. They describe stored files, whether or not anything reads them.
constexpr SchemaRun PRINT_MODE_VALUES[] = {
    {518, 518, WORDS},   {768, 768, SIGNED},  {769, 775, WORD},    {786, 786, WORDS},   {791, 794, WORD},
    {804, 810, WORD},    {1046, 1047, WORD},  {1049, 1049, WORD},  {1536, 1536, WORD},  {1554, 1554, WORD},
    {1555, 1556, WORDS}, {1558, 1563, WORD},  {1566, 1568, WORD},  {1569, 1571, WORDS}, {1591, 1591, WORDS},
    {1592, 1594, WORD},  {1597, 1597, WORD},  {1598, 1599, WORDS}, {1600, 1603, WORD},  {1604, 1605, WORDS},
    {1606, 1607, WORD},  {1608, 1608, BYTES}, {1792, 1812, WORD},  {2316, 2316, WORD},
};

}  // namespace

std::optional<IdSchema> FindIdSchema(int32_t id) {
    using Runs = std::span<const SchemaRun>;
    for (const SchemaRun& run : id >= ID_KIND ? Runs(STRUCTURE) : Runs(PRINT_MODE_VALUES)) {
        if (id >= run.first_id && id <= run.last_id) return run.schema;
    }
    return std::nullopt;
}

}  // namespace kova::tdff
