// The input as a calibration table and as a printer id, through to the dot tables that they reshape.
#include "fuzz/fuzz_target.h"
#include "halftone/pipeline/stage/halftone_curves.h"
#include "halftone/resources/hlc_table.h"
#include "halftone/resources/ink_resource.h"
#include "samples/halftone/halftone_resources.h"
#include "tests/halftone/pipeline/stage/calibration_block.h"

namespace kova::fuzz {

using namespace halftone;
using namespace samples;

std::vector<Input> Seeds() {
    return {test::CalibrationBlock({INK_BLACK}, [](int, int level) { return 12 * level; }),
            {0x20, 3, 0, 90, 110},
            {0x30, 3, 0, 0, 90, 110}};
}

// Tries the same bytes in two roles, first as the calibration table alone, then as the printer id
// together with the sample HLC table and ink resource.
void Run(std::span<const uint8_t> input) {
    constexpr NqmHalftone JOB{.output_type = SAMPLE_INK_SET_MONO, .bit_per_color = 2};
    const auto& resources = SampleHalftoneResources().resources;
    // The ink set and the three parsed resources come from the samples and not from the input, so
    // an empty optional here throws and points to the samples.
    const InkSetList ink_set = CreateInkSetList(JOB.output_type, JOB.bit_per_color).value();
    const DotDescription dots = ParseDotDescription(resources.at(SAMPLE_DOTS + JOB.bit_per_color), NQM_BUILD).value();
    const HlcTable hlc_table = ParseHlcTable(resources.at(HLC_TABLE_RESOURCE), NQM_BUILD).value();
    const InkResource ink_resource = ParseInkResource(resources.at(SAMPLE_INK_RESOURCE), NQM_BUILD).value();

    const ToneCorrection corrections[] = {
        {.calib_table = input}, {.printer_id = input, .hlc_table = &hlc_table, .ink_resource = &ink_resource}};
    for (const ToneCorrection& correction : corrections) {
        // A fresh pool for each correction, so nothing that one pass allocates carries over to the
        // next.
        MemoryPool pool;
        const HalftoneCurves* curves = CreateHalftoneCurves(dots, correction, JOB, ink_set, pool);
        // Null means that the correction was refused, which is a normal outcome for arbitrary
        // bytes; the coverage check applies to accepted input.
        if (!curves) continue;
        // Each size is rounded on its own.
        for (const DotAmounts& amounts : MapDotSizesThroughCurve(curves->tables[0], curves->curves[0]).levels)
            Expect(TotalAmount(amounts) <= FULL_COVERAGE + 1);
    }
}

}  // namespace kova::fuzz
