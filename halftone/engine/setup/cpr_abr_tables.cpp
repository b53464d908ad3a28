/*
 * Gathers the finished plane tables of a CPR job into one CprAbrTables, in which the inks of all
 * planes and passes refer by index to a single list of distinct dot tables. CprBuildSlutMode4
 * walks the planes and FillTones adds to the shared list as it goes. The result points at the
 * source's dot tables, luts and screens instead of copying them, so those must live as long as it
 * does.
 */
#include "halftone/engine/setup/cpr_abr_tables.h"

#include <algorithm>
#include <vector>

#include "halftone/pipeline/colour/lut/duty_factor.h"

namespace kova::halftone {
namespace {

constexpr size_t MAX_DOT_TABLES = 2048;
constexpr int32_t UNCORRECTED_TABLE_TYPE = 1;
constexpr int DROPPED_BITS = 4;

using DotTables = std::vector<const DotSizeTable*>;

int32_t IndexOrAppend(DotTables& tables, const DotSizeTable& table) {
    const auto same = [&](const DotSizeTable* other) { return SameLevelRecords(*other, table); };
    // When nothing matches, the index equals the old size, which is where push_back then puts the
    // table. With two tables in the list, a new one gets index 2.
    const auto index = static_cast<size_t>(std::ranges::find_if(tables, same) - tables.begin());
    if (index == tables.size()) tables.push_back(&table);
    return static_cast<int32_t>(index);
}

void FillTones(const CprToneRecord& record, bool is_gray, DotTables& dot_tables,
               std::span<CprAbrTables::InkTone> tones) {
    // Such a record gets a straight curve, but its dot tables are still listed.
    const bool identity = is_gray || record.table_type == UNCORRECTED_TABLE_TYPE;
    for (size_t ink = 0; ink < record.curves.tables.size(); ++ink) {
        tones[ink].dot_table = IndexOrAppend(dot_tables, record.curves.tables[ink]);
        const LevelPositions positions = ApplyToneCurveToTable(record.curves.curves[ink]);
        for (uint32_t level = 0; level < positions.size(); ++level) {
            const uint32_t position = identity ? level << CURVE_FRACTION_BITS : positions[level];
            // Adds half a step before the shift, so that positions round to the nearest: 103 gives
            // 111 >> 4 = 6, and 104 gives 112 >> 4 = 7.
            tones[ink].curve[level] = static_cast<uint16_t>((position + (1 << DROPPED_BITS) / 2) >> DROPPED_BITS);
        }
    }
}

}  // namespace

const CprAbrTables* CprBuildSlutMode4(const CprJobSetup& job, const CprPlaneTables& tables) {
    MemoryPool& pool = *job.instance.pool;
    const bool is_gray = job.instance.halftone.intent_type == INTENT_TYPE_GRAY;
    const auto planes = pool.NewArray<CprAbrTables::Plane>(tables.planes.size());
    DotTables dot_tables;
    for (size_t i = 0; i < planes.size(); ++i) {
        const CprPlane& source = tables.planes[i];
        const CprPlaneValues& values = job.instance.planes[i];
        const auto duty_factor = GetDutyFactor(values.duty);
        if (!duty_factor) return nullptr;
        // This assigns the whole plane and resets its tones, so it must come before FillTones.
        // Passes without a record keep a dot_table of -1.
        planes[i] = {.grid_lut = source.grid_lut,
                     .gray_lut = source.gray_lut,
                     .duty_factor = *duty_factor,
                     .ink_data = values.ink_data,
                     .ink_data_value_size = values.ink_data_value_size,
                     .screens = source.screens};
        for (size_t pass = 0; pass < PASS_COUNT; ++pass)
            if (source.tones[pass]) FillTones(*source.tones[pass], is_gray, dot_tables, planes[i].tones[pass]);
    }
    if (dot_tables.size() > MAX_DOT_TABLES) return nullptr;
    // The vector is local, so its list of pointers has to be copied into the pool.
    return pool.New<CprAbrTables>(pool.Copy(dot_tables), planes);
}

}  // namespace kova::halftone
