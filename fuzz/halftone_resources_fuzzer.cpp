// One resource of a small print mode replaced by the input, through job start and a band, in both engine builds.
// The input is a byte for the job, a byte for the resource id, and the resource.

#include "fuzz/fuzz_target.h"
#include "tests/support/cpr_rig.h"
#include "tests/support/small_halftone_resources.h"

namespace kova::fuzz {
namespace {

using namespace halftone;
using namespace samples;
using namespace test;

enum Job : uint8_t { SCREENED_INKS, DIFFUSED_INKS, GRAY, RGB, MONO, CPR_LISTS, CPR_BYTE_LISTS, CPR_GRAY, JOB_COUNT };

constexpr uint8_t HLC_ID_BYTE = FIRST_FREE_RESOURCE_ID;
constexpr uint8_t PRINTER_ID[] = {0x20, 4, 0, 90, 100, 110};

// A few bytes can ask for a huge table. That is for the host to refuse, as this one does. Only RGB and MONO get room
// for a grid of the built-in size, which takes as long to fill as thirty other runs.
constexpr size_t SMALL_BLOCK = 256 << 10;
constexpr size_t GRID_BLOCK = 4 << 20;

template <size_t MaxBlock>
void* AllocateUpTo(size_t count, size_t size) {
    return count > MaxBlock ? nullptr : std::calloc(count, size);
}

bool NeedsFullGrid(Job job) {
    return job == RGB || job == MONO;
}

HalftoneMode ModeOf(Job job) {
    HalftoneMode mode = job == CPR_LISTS || job == CPR_BYTE_LISTS ? SMALL_LIST_MODE : SMALL_MODE;
    if (job == DIFFUSED_INKS) mode.ht_type = SAMPLE_HT_DIFFUSION;
    if (job == GRAY || job == CPR_GRAY) mode.intent_type = SAMPLE_INTENT_GRAY;
    return mode;
}

const HalftoneResources& SoundResources() {
    static const HalftoneResources sound = [] {
        HalftoneResources resources = SmallHalftoneResources();
        resources.modes.push_back(ModeOf(DIFFUSED_INKS));
        resources.modes.push_back(ModeOf(GRAY));
        resources.resources = resources.Stored();
        resources.modes.clear();
        return resources;
    }();
    return sound;
}

int32_t IdOfByte(uint8_t byte) {
    const int32_t id = byte % (HLC_ID_BYTE + 1);
    return id == HLC_ID_BYTE ? HLC_TABLE_RESOURCE : id;
}

void Prepare(ResourceHost& host, Job job, std::span<const uint8_t> input) {
    host.resources[IdOfByte(input[1])].assign(input.begin() + 2, input.end());
    host.services.alloc = NeedsFullGrid(job) ? AllocateUpTo<GRID_BLOCK> : AllocateUpTo<SMALL_BLOCK>;
}

void RunNqm(Job job, std::span<const uint8_t> input) {
    const bool in_inks = job == SCREENED_INKS || job == DIFFUSED_INKS;
    TestImage image{37, 3, in_inks ? 4 : 3};
    for (int i = 0; i < image.width * image.height * image.channels; ++i)
        image.samples.push_back(static_cast<uint8_t>(i * 51));

    NqmRig rig(SoundResources(), image.Describe(in_inks ? DIRECT_INK_INPUT_BASE + 4 : INPUT_TYPE_RGB),
               HalftoneOf(ModeOf(job), job == MONO ? SAMPLE_INK_SET_MONO : SAMPLE_INK_SET_FOUR));
    Prepare(rig.host, job, input);
    rig.option.printer_id = PRINTER_ID;
    if (job == GRAY) {
        rig.option.abwp_adj = {.circle_x = 20, .mono_brightness = 5};
        rig.create_mode = CREATE_SLUT;
    }
    if (job == RGB) rig.option.color_adj.brightness = 5;
    if (rig.Start() == 0) rig.Halftone(image);
    Expect(rig.host.LentBuffers() == 0);
}

void RunCpr(Job job, std::span<const uint8_t> input) {
    CprRig rig(SoundResources(), HalftoneOf(ModeOf(job)));
    Prepare(rig.host, job, input);
    rig.option.printer_id = PRINTER_ID;
    rig.plane_count = 2;
    rig.settings.no_extras = 0;
    if (job == CPR_BYTE_LISTS) rig.settings = {.lut_depth = 1, .lut_variant = 1, .matrix_layout = 1};
    const bool started = rig.Start() == 0;
    Expect(started == !rig.Product().empty());
}

Input Seed(Job job, uint8_t id_byte, const Resource& resource) {
    return ByteWriter(ByteOrder::Little).U8(job).U8(id_byte).Bytes(resource).Release();
}

}  // namespace

std::vector<Input> Seeds() {
    const auto& sound = SoundResources().resources;
    std::vector<Input> seeds;
    for (uint8_t id = 0; id <= HLC_ID_BYTE; ++id) {
        for (const Job job : {SCREENED_INKS, DIFFUSED_INKS, CPR_LISTS})
            seeds.push_back(Seed(job, id, sound.at(IdOfByte(id))));
    }
    for (const Job job : {GRAY, CPR_GRAY}) seeds.push_back(Seed(job, SMALL_COLOUR_SET, sound.at(SMALL_COLOUR_SET)));
    // Without the 256 rows of gray printing, which these jobs never read.
    for (const Job job : {RGB, MONO}) seeds.push_back(Seed(job, SMALL_COLOUR_SET, SmallGridColours().Build()));
    seeds.push_back(Seed(GRAY, SMALL_COLOUR_SET, PackResource(sound.at(SMALL_COLOUR_SET))));
    seeds.push_back(Seed(CPR_LISTS, SMALL_LISTED_COLOUR_SET,
                         ColourSetBuilder().WideGrid(ComplementTable()).DoubleGamma().Gamma().Build()));
    // The grid builder is the same for both builds, and a list lets it work on three nodes.
    seeds.push_back(Seed(CPR_BYTE_LISTS, SMALL_LISTED_COLOUR_SET, SmallGridColours().Build()));
    seeds.push_back(
        Seed(CPR_BYTE_LISTS, SMALL_COLOUR_SET_LIST,
             WriteColourSetList(std::vector<ColourSetListEntry>(2, {SMALL_LISTED_COLOUR_SET, {0, 99, 255}}))));
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    if (input.size() < 2) return;
    const auto job = static_cast<Job>(input[0] % JOB_COUNT);
    // The faster jobs read every other resource just as well.
    if (NeedsFullGrid(job) && IdOfByte(input[1]) != SMALL_COLOUR_SET) return;
    job >= CPR_LISTS ? RunCpr(job, input) : RunNqm(job, input);
}

}  // namespace kova::fuzz
