// The weave resource: parsed, planned and printed on both paths. Its four unused header bytes choose the job. Also the
// Simple Transform table and the packed resource, on the same bytes.

#include <algorithm>

#include "base/util/byte_order.h"
#include "fuzz/fuzz_target.h"
#include "microweave/tavi/resource/microweave_resource.h"
#include "samples/microweave_container.h"
#include "samples/weave_designs.h"
#include "tests/support/tavi_rig.h"

namespace kova::fuzz {
namespace {

using namespace microweave;
using samples::InterleavedWeave;
using samples::WeaveDesign;

// An offset, not a length: the job is chosen by bytes 12 to 15, so an input needs at least 16
// bytes.
constexpr size_t JOB_BYTES = 12;
constexpr uint8_t INKS[] = {0, 1};

// A sound resource may ask for a head, masks or margins that take minutes.
bool IsSmall(const MicroweaveResource& resource) {
    const WeaveJobParams& params = resource.params;
    // Margins are limited on the negative side alone: -255 passes and -256 does not.
    bool small = params.ring_size < 1024 && params.top_margin > -256 && params.bottom_margin > -256;
    small &= resource.layout.nozzle_counts.size() <= 8 && resource.row_grid.GetColumnCount() <= 8;
    for (const int32_t nozzles : resource.layout.nozzle_counts) small &= nozzles <= 64;
    for (const ModeRecord& mode : params.modes) small &= mode.mask_count <= 64;
    for (const WeavePattern& pattern : resource.layout.patterns) {
        small &= pattern.pitch <= 16;
        for (const WeaveRule& rule : pattern.rules)
            for (const RuleStep& step : rule.steps) small &= step.nozzles.end <= 64;
    }
    return small;
}

// Takes one page through the engine in its call order: start the job, set the bit length, start
// the page, query, draw, end the page.
void Print(test::TaviRig& rig, int32_t instruction, int32_t rasters, int32_t left_offset) {
    test::DotPage page{2, 5, std::size(INKS), rasters};
    std::ranges::fill(page.bytes, 0x9D);
    // A job refused at its start ends the run here, but it must have handed back each resource
    // that it borrowed from the rig.
    if (rig.StartJob(page, instruction) != TAVI_OK) return Expect(rig.resources_on_loan == 0);
    rig.Set(SetKind::BITLEN, page.bits);
    MW_StartPage(rig.job, left_offset, INKS);
    for (const GetKind kind : {GetKind::ZERO_STARTJOB, GetKind::ZERO_STARTPAGE, GetKind::SWITCHING_POSITION}) {
        // One buffer large enough and aligned for either answer, since MW_GetValue writes through
        // an untyped pointer. The values themselves are not looked at.
        union {
            ZeroPosition zero;
            SwitchingPosition switching;
        } answer;
        MW_GetValue(rig.job, kind, &answer);
    }
    // Sets LENGTH to half of what is then drawn, for one left offset in four: with an offset of 7
    // and 100 rasters, LENGTH is 50 while Draw still sends all 100.
    if (left_offset % 4 == 3) rig.Set(SetKind::LENGTH, rasters / 2);
    rig.Draw(page, 0, rasters);
    MW_EndPage(rig.job);
}

void RunWeaveResource(std::span<const uint8_t> input) {
    if (input.size() < JOB_BYTES + 4) return;
    const auto job = input.subspan(JOB_BYTES, 4);
    const int32_t paper_source = job[0] % PAPER_SOURCE_COUNT;
    // A parse that never reaches the assignment below leaves this true, so an unsound resource
    // still goes to the engine. Only one that parsed and proved too large is skipped.
    bool small = true;
    {
        // Parsed here, outside a call of the engine.
        const test::ModuleMemory memory;
        ResultOf(ERR_NO_MEMORY_RESOURCE, [&] { small = IsSmall(MicroweaveResourceParse(input, 0, paper_source)); });
    }
    if (!small) return;

    // The same resource runs once with no instruction bits and once through the Simple Transform
    // with a plan, each time in a new rig so that the runs share no state.
    for (const int32_t instruction : {0, INSTRUCTION_SIMPLE_TRANSFORM | INSTRUCTION_WITH_PLAN}) {
        test::TaviRig rig;
        rig.resources[WEAVE_RESOURCE_KEY] = {input.begin(), input.end()};
        rig.resources[SIMPLE_TRANSFORM_TABLE_KEY] = samples::BuildSimpleTransformTable({});
        rig.identifier.paper_source = paper_source;
        // The signed cast lets the byte give negative corrections too: 0xFF becomes -1.
        rig.correction = static_cast<int8_t>(job[1]);
        // Gives 1 to 128 rasters, never 0. A zero byte gives 1 + 63 = 64, byte 64 gives the
        // maximum of 128, and byte 65 wraps round to 1.
        Print(rig, instruction, 1 + (job[2] + 63) % 128, job[3]);
    }
}

void RunTable(std::span<const uint8_t> input) {
    constexpr size_t BAND_RASTERS_OFFSET = 5;
    // The band height is read straight from the raw bytes, which takes 9 of them, and a value
    // above 1024 is skipped for its running time. Shorter inputs and negative heights still go on
    // to the engine.
    if (input.size() >= BAND_RASTERS_OFFSET + 4 && LoadLittle<int32_t>(&input[BAND_RASTERS_OFFSET]) > 1024) return;
    test::TaviRig rig;
    rig.resources[SIMPLE_TRANSFORM_TABLE_KEY] = {input.begin(), input.end()};
    Print(rig, INSTRUCTION_SIMPLE_TRANSFORM, 9, 5);
}

void RunPacked(std::span<const uint8_t> input) {
    const TaviEnvironment environment = MakeEnvironment();
    Input unpacked(1024);
    // The result is ignored. The call is told that the output holds 1024 bytes, however much the
    // packed input would expand to.
    MW_DecompressResource(input.data(), static_cast<int32_t>(input.size()), unpacked.data(),
                          static_cast<int32_t>(unpacked.size()), nullptr, &environment);
}

// Works on its own copy of the design and returns it, so the caller's stays as it was. The two
// rules are added after those that the design already has.
WeaveDesign WithMasksAndTwoHeads(WeaveDesign design) {
    design.nozzle_counts = {5, 4};
    design.overlaps = {2};
    design.masks = {{1, 2}, {3, 4}, {5, 6}, {7}, {8}, {{2, 1, {9, 99}}}, {{1, 4, {1, 2, 3, 4}, {0, 1, 9}}}, {13}, {14}};
    design.Unit().modes = {
        {0x8002, 1, {0}}, {0x0008, 0}, {0x4040, 2, {}, {3, 0, 1}, {4, 5}}, {0x200, 2, {}, {}, {}, {6, 0}}};
    design.Unit().mode_table = {0, 1, 2, 3};
    design.Unit().mode_ink_map = {0, 1, 2, 3, 4, 5, 6, 7};
    design.Pattern().rules.push_back({RULE_BODY_OVERLAP + RULE_CODE_STEP, 0, 0, {{0, 3, 5, 2}}});
    design.Pattern().rules.push_back({RULE_LEADING_EXTENSION, 4, 14, {{5, 0, 3, 3}}});
    return design;
}

}  // namespace

std::vector<Input> Seeds() {
    const WeaveDesign plain = InterleavedWeave({.nozzles = 10, .pitch = 3, .planes = 2, .row_offsets = {0, 3}});
    WeaveDesign edges = InterleavedWeave({.overlap = 2, .row_offsets = {2, 0}, .upper_edge = true, .lower_edge = true});
    edges.Pattern().options = PATTERN_HAS_ZERO_DATA;
    edges.Paper().lower_mode = 1;
    // Entries 0 to 2 start from the plain design and 3 to 7 from the one with edges; each is then
    // given its own features below.
    std::vector<WeaveDesign> designs = {plain, plain, plain, edges, edges, edges, edges, edges};

    designs[0].minor_version = 1;
    designs[0].with_carried_parts = true;
    designs[0].Unit().feed_steps = {1440, {{0, 1}}};
    designs[0].Unit().head_cycle = {1440, {{2}, {0, 1}}};
    designs[1].Unit().expanded_rows = {2, {{1, 2, 3, 4}}};
    designs[1].Unit().grouping = {2, {{0, 0}, {0, 1}, {0, 10}}};
    designs[2].Unit().row_grid = {2, {{0, 5, 0, 5}, {0, 1, 0, 1}, {0, 1, 2, 3}}};
    designs[3].Unit().edge_direction = 2;
    designs[4] = WithMasksAndTwoHeads(edges);
    // Entries 5 and 7 copy entry 4, so it must be complete before either of them. Entry 7 also
    // borrows the row grid that entry 2 was given above.
    designs[5] = designs[4];
    designs[5].Pattern().flags = PATTERN_SWITCHING_MASKS;
    designs[5].Pattern().switching_steps = {{5}};
    designs[5].Pattern().rules.push_back({RULE_SWITCHING, -25, -16, {{3, 0, 7}}});
    designs[5].Pattern().rules.push_back({RULE_SWITCHING_MASKS, -25, -16, {{3, 0, 0, 1}}});
    designs[6].Pattern().transition_steps = {{5}};
    // Goes in as the third rule instead of at the end, so the design must already hold at least
    // two rules.
    designs[6].Pattern().rules.insert(designs[6].Pattern().rules.begin() + 2, {RULE_TRANSITION, -25, -16, {{3, 0, 7}}});
    designs[7] = designs[4];
    designs[7].Pattern().flags = PATTERN_RANGED;
    designs[7].Unit().row_grid = designs[2].Unit().row_grid;

    std::vector<Input> seeds = {samples::BuildSimpleTransformTable({}),
                                samples::PackWeaveResource(BuildWeaveResource(plain))};
    for (const WeaveDesign& design : designs) seeds.push_back(BuildWeaveResource(design));
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    RunWeaveResource(input);
    RunTable(input);
    RunPacked(input);
}

}  // namespace kova::fuzz
