// The tables that an NQM job builds from its resources. They live in the engine's pool.
#pragma once

#include <array>
#include <optional>

#include "halftone/engine/duty_mode.h"
#include "halftone/pipeline/colour/colour_pipeline.h"
#include "halftone/pipeline/stage/dot_level_table.h"
#include "halftone/pipeline/stage/halftone_stage.h"
#include "halftone/resources/resource_set.h"

namespace kova::halftone {

// All that the tables of a starting job are made from.
struct JobSetup {
    const ResourceSet& resources;
    const ColourPipeline& pipeline;
    const NqmHalftone& halftone;
    const NqmOption& option;
    const NqmValueBlock& values;
    const InkSetList& ink_set;
    MemoryPool& pool;

    size_t GroupCount() const { return resources.groups.size(); }

    ConversionModel PipelineConversionModel() const { return pipeline.conversion.GetConversionModel(); }
    LutKind PipelineLutKind() const { return pipeline.conversion.GetLutKind(); }
    bool PipelineHasLut() const { return PipelineLutKind() != LutKind::None; }
    bool PipelineIsGridLut() const { return IsGridLutKind(PipelineLutKind()); }
    int PipelineGridSize() const { return GetConversionGridSize(PipelineLutKind()); }
    bool PipelineIsMethod4Only() const { return pipeline.stage->IsMethod4Only(); }
};

// By group, then by pass. What a job does not have is null.
struct PlaneGroupSet {
    std::array<ColourLut*, MAX_PLANE_GROUPS> luts{};
    std::array<std::array<HalftoneCurves*, PASS_COUNT>, MAX_PLANE_GROUPS> curves{};
    const ScreenTables* screens = nullptr;  // the groups have one screen set
    std::array<const DotLevelTableSet*, MAX_PLANE_GROUPS> dot_levels{};
    const DirectInkTable* direct_inks = nullptr;
};

// The tables that the pipeline runs on. None when a resource or an option does not fit the job.
std::optional<PlaneGroupSet> SetupPlaneGroups(const JobSetup& job);

// The steps that the set-up products take as well.

std::optional<DutyMode> ChooseDutyMode(const JobSetup& job, const DutyModeCodes& codes);

bool CreateGroupLuts(const JobSetup& job, LutKind kind, PlaneGroupSet& set);

// A set-up product leaves the printer's measured densities for the printer to apply, and passes no printer id.
bool CreateGroupCurves(const JobSetup& job, DutyMode duty_mode, std::span<const uint8_t> printer_id,
                       PlaneGroupSet& set);

bool CreateGroupScreens(const JobSetup& job, const ScreenBuild& how, PlaneGroupSet& set);

// Leaves null where the screens do not lend themselves to patterns.
void CreateGroupDotLevels(const JobSetup& job, DotLevelLayout layout, bool tone_mapping, PlaneGroupSet& set);

}  // namespace kova::halftone
