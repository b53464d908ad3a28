/*
 * Loads a command resource from the input and sends its groups, one at a time, to a spool that
 * records the writes. A resource that does not load ends the run, while one that loads must call
 * itself valid. The same parameter source serves loading and measuring, and each group is measured
 * before it is sent, so that oversized ones are left out.
 */
#include "fuzz/fuzz_target.h"
#include "render/output/commands/command_resource.h"
#include "samples/command_resource_builder.h"
#include "samples/sample_commands.h"
#include "tests/support/command_parameters.h"
#include "tests/support/spool_recorder.h"

namespace kova::fuzz {
namespace {

// A small file may ask for a command of up to 2 GiB.
constexpr uint64_t LARGEST_COMMAND = 1 << 16;

}  // namespace

std::vector<Input> Seeds() {
    using namespace samples;
    using enum ElementWidth;
    const CommandSpec every_kind = {
        ConstElement("\x1B("),
        LengthElement(Word, 2, 6).BigEndian(),
        ChecksumElement(Long, 3, 7),
        RepeatElement("ab", 3),
        ParameterElement(test::LIST_0102_3, Long),
        PaddedParameterElement(test::TEXT_AB, ByteString, 4, ' '),
        PaddedParameterElement(test::MISSING_PARAMETER, Byte, 0, 0).Optional(),
        ChecksumElement(Byte, 3, 5),
    };
    std::vector<Input> seeds = {BuildSampleCommands()};
    // The same command, holding every element above, is built once for each of three format
    // versions.
    for (const int32_t version : {100, 101, 110}) seeds.push_back(BuildCommandResource({{0, {every_kind}}}, version));
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    using namespace render;
    const ParameterSource parameters = {nullptr, test::GetCommandParameter};
    CommandResource resource;
    if (!resource.Load(input, parameters)) return;
    Expect(resource.IsValid());

    // Numbers without a group in this resource give null and are skipped.
    for (int32_t number = 0; number <= static_cast<int32_t>(CommandGroupID::EndRepeat); ++number) {
        const CommandGroup* group = resource.FindGroup(static_cast<CommandGroupID>(number));
        if (!group || group->LargestCommandSize(parameters) > LARGEST_COMMAND) continue;
        test::SpoolRecorder host;
        SpoolOutput spool({KOVA_SPOOL_TAGGED, test::SpoolRecorder::Callback(), &host});
        Expect(resource.SendGroup(group->id, spool) == KOVA_OK);
        // The recorder is new for each group, so the count is this group's alone: a command may
        // cause one write at most on average, and fewer are accepted.
        Expect(host.writes.size() <= group->commands.size());
    }
}

}  // namespace kova::fuzz
