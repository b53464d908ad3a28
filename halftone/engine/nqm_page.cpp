// The calls of an NQM page. Each hands its work to the colour pipeline and notes which step refused it.
#include <cstring>

#include "base/util/byte_order.h"
#include "halftone/engine/nqm.h"
#include "halftone/engine/nqm_instance.h"
#include "halftone/pipeline/colour/black_white_fix.h"
#include "halftone/pipeline/colour/colour_pipeline.h"
#include "halftone/pipeline/stage/halftone_stage.h"

namespace kova::halftone {
namespace {

// These detail codes go to the last error through Conclude, while the caller gets the broader
// result of the function. Each names one step that can refuse.
constexpr int32_t BRS_REFUSED = 8202;
constexpr int32_t DATA_SHIFT_REFUSED = 8212;

constexpr int32_t SWITCHING_NO_PIPELINE = 8231;
constexpr int32_t SWITCHING_REFUSED = 8232;

constexpr int32_t PAGE_SWITCHING_REFUSED = 8242;
constexpr int32_t PAGE_NOT_RESEEDED = 8243;

constexpr int32_t HALFTONE_NO_PIPELINE = 8251;
constexpr int32_t HALFTONE_NEGATIVE_ARGUMENT = 8252;
constexpr int32_t HALFTONE_NOT_SEPARATED = 8253;
constexpr int32_t HALFTONE_ROWS_FAILED = 8254;
constexpr int32_t HALFTONE_FIX_FAILED = 8255;

constexpr int32_t CONVERT_NO_PIPELINE = 8261;
constexpr int32_t CONVERT_NEGATIVE_ARGUMENT = 8262;
constexpr int32_t CONVERT_NO_LUT = 8263;
constexpr int32_t CONVERT_NOT_SEPARATED = 8264;
constexpr int32_t CONVERT_NOT_COPIED = 8265;

// Turns the detail code of a function's steps, 0 when all went well, into its result.
NqmResult Conclude(int32_t detail, NqmResult failure) {
    // Success returns before the last error is touched, so this function leaves an earlier detail
    // in place.
    if (detail == 0) return NQM_OK;
    NqmSetLastError(detail);
    return failure;
}

// Zero passes, so a line of no width is no error at this check.
bool HasNegativeArgument(const InputLines& lines) {
    return lines.h_size < 0 || lines.h_offset < 0 || lines.v_position < 0;
}

// Needs a pipeline, so callers test that the job has started. A page start creates the positions,
// and a reset within the page updates them.
bool SetSwitching(NqmInstance& instance, const HtSwitch* switching, SwitchingChange change) {
    return Succeeds([&] { return instance.pipeline->stage->SetSwitchingPositions(switching, change, *instance.pool); });
}

// Runs one band through three steps that depend on their order: separation fills the ink buffer,
// halftoning reads that buffer into the output lines, and the black and white fix then works on
// those lines. The first step that fails gives the detail code. When the fix fails, the lines have
// already been halftoned.
int32_t HalftoneLines(ColourPipeline* pipeline, const InputLines& lines, uint8_t* const* output_lines,
                      int32_t* generate_flag) {
    // NQM_Halftone does not look at the started flag. The pipeline stays null until a start has
    // succeeded, so this test covers a job that has not started.
    if (!pipeline) return HALFTONE_NO_PIPELINE;
    if (HasNegativeArgument(lines)) return HALFTONE_NEGATIVE_ARGUMENT;
    if (!SeparateBand(pipeline->conversion, *pipeline->ink_buffer, lines)) return HALFTONE_NOT_SEPARATED;
    const bool halftoned = Succeeds([&] {
        return pipeline->stage->HalftoneBandRows(*pipeline->ink_buffer, output_lines, generate_flag, lines.v_size,
                                                 lines.v_position);
    });
    if (!halftoned) return HALFTONE_ROWS_FAILED;
    return FixBlackWhitePairsInBand(*pipeline, lines, output_lines) ? 0 : HALFTONE_FIX_FAILED;
}

// Stops after separation and leaves the inks in the pipeline's buffer, from which CopyInkPlanes
// takes them.
int32_t ConvertLines(ColourPipeline* pipeline, const InputLines& lines) {
    if (!pipeline) return CONVERT_NO_PIPELINE;
    if (HasNegativeArgument(lines)) return CONVERT_NEGATIVE_ARGUMENT;
    // Tested before separation, so a job without a look-up table leaves the ink buffer alone.
    if (pipeline->conversion.GetLutKind() == LutKind::None) return CONVERT_NO_LUT;
    return SeparateBand(pipeline->conversion, *pipeline->ink_buffer, lines) ? 0 : CONVERT_NOT_SEPARATED;
}

// A gray job separates into one plane of gray levels, which its table spreads over the inks.
void CopyGrayRow(const uint8_t* levels, const GrayLut& gray, int ink, InkPlaneRange range, uint8_t* output) {
    // Widened before adding, so the sum cannot overflow the types of the range.
    const size_t end = static_cast<size_t>(range.first) + static_cast<size_t>(range.count);
    for (size_t x = range.first; x < end; ++x) {
        // The table holds one entry per ink for each level in turn. With 4 inks, level 3 and ink 2
        // read entry 3 * 4 + 2 = 14.
        const uint32_t value = gray.table[levels[x] * gray.ink_count + ink];
        // Samples are 16 bits wide, low byte first, and placed by their position in the whole
        // line. A range of 4 from position 10 fills bytes 20 to 27 of the output.
        StoreLittle(output + x * sizeof(uint16_t), static_cast<uint16_t>(value));
    }
}

int32_t CopyInkPlanes(const ColourPipeline& pipeline, int32_t line_count, uint8_t* const* output_lines,
                      int32_t* output_offset, int32_t* output_size) {
    if (!output_lines || !output_offset || !output_size) return CONVERT_NOT_COPIED;
    const InkPlaneBuffer& planes = *pipeline.ink_buffer;
    const GrayLut* gray = pipeline.conversion.GetConversionGrayLut(0);
    const InkPlaneRange range = planes.GetInkPlaneRange();
    for (int line = 0; line < line_count; ++line) {
        for (int ink = 0; ink < planes.GetInkPlaneCount(); ++ink) {
            // The list advances before the null test, so a null entry skips its own plane and the
            // later ones still match their inks.
            uint8_t* output = *output_lines++;
            if (!output) continue;
            // A gray job fills only plane 0, so every ink reads its levels from there.
            const uint8_t* row = planes.GetInkPlane8(gray ? 0 : ink, line);
            if (!row) return CONVERT_NOT_COPIED;
            if (gray) {
                CopyGrayRow(row, *gray, ink, range, output);
            } else {
                std::memcpy(output + range.first, row + range.first, range.count);
            }
        }
    }
    // Offset and size are in bytes of one output row. A range of 4 from position 10 gives 20 and 8
    // for a gray job, 10 and 4 otherwise. Both are written only after all rows are copied, so a
    // failure leaves them unchanged.
    const int32_t sample_size = gray ? 2 : 1;
    *output_offset = range.first * sample_size;
    *output_size = range.count * sample_size;
    return 0;
}

}  // namespace

int32_t NQM_SetBRSFunc(NqmInstance* instance, const int32_t* function) {
    if (!instance) return NQM_BRS_NULL;
    if (!instance->started) return NQM_BRS_NOT_STARTED;
    // A started job has a pipeline, because job start sets the flag after the pointer. The stage
    // decides whether the function is acceptable.
    return Conclude(instance->pipeline->stage->SetBrsFunction(function) ? 0 : BRS_REFUSED, NQM_BRS_REFUSED);
}

int32_t NQM_SetDataShiftFunc(NqmInstance* instance, const int32_t* function_pair) {
    if (!instance) return NQM_DATA_SHIFT_NULL;
    if (!instance->started) return NQM_DATA_SHIFT_NOT_STARTED;
    const bool accepted = instance->pipeline->stage->SetDataShiftFunction(function_pair);
    return Conclude(accepted ? 0 : DATA_SHIFT_REFUSED, NQM_DATA_SHIFT_REFUSED);
}

// The second argument is not read; the call only reports whether the job has started.
int32_t NQM_SetABRFunc(NqmInstance* instance, const int32_t*) {
    if (!instance) return NQM_ABR_NULL;
    return instance->started ? NQM_OK : NQM_ABR_NOT_STARTED;
}

// Switching positions are created before the diffusion noise is reseeded. If reseeding is refused,
// the new positions remain, and the detail code tells the two failures apart.
int32_t NQM_StartPage(NqmInstance* instance, const HtSwitch* switching) {
    if (!instance) return NQM_START_PAGE_NULL;
    if (!instance->started) return NQM_START_PAGE_NOT_STARTED;
    if (!SetSwitching(*instance, switching, SwitchingChange::Create))
        return Conclude(PAGE_SWITCHING_REFUSED, NQM_START_PAGE_REFUSED);
    return Conclude(instance->pipeline->stage->ReseedDiffusionNoise() ? 0 : PAGE_NOT_RESEEDED, NQM_START_PAGE_REFUSED);
}

// Returns the same result for a job that has not started and for refused positions; only the last
// error separates them.
int32_t NQM_ResetSwitchingPos(NqmInstance* instance, const HtSwitch* switching) {
    if (!instance) return NQM_SWITCHING_NULL;
    if (!instance->started) return Conclude(SWITCHING_NO_PIPELINE, NQM_SWITCHING_REFUSED);
    const bool accepted = SetSwitching(*instance, switching, SwitchingChange::Update);
    return Conclude(accepted ? 0 : SWITCHING_REFUSED, NQM_SWITCHING_REFUSED);
}

// A page holds nothing that must be closed here, so any instance is accepted, with or without an
// open page.
int32_t NQM_EndPage(NqmInstance* instance) {
    return instance ? NQM_OK : NQM_END_PAGE_NULL;
}

int32_t NQM_Halftone(NqmInstance* instance, uint8_t* const* output_lines, int32_t* generate_flag,
                     const uint8_t* const* input_lines, const uint8_t* const* intent_lines, int32_t h_size,
                     int32_t h_offset, int32_t v_size, int32_t v_position) {
    if (!instance) return NQM_HALFTONE_NULL;
    const InputLines lines{input_lines, intent_lines, h_size, h_offset, v_size, v_position};
    return Conclude(HalftoneLines(instance->pipeline, lines, output_lines, generate_flag), NQM_HALFTONE_FAILED);
}

int32_t NQM_ConvertColor(NqmInstance* instance, uint8_t* const* output_lines, int32_t* output_offset,
                         int32_t* output_size, const uint8_t* const* input_lines, const uint8_t* const* intent_lines,
                         int32_t h_size, int32_t h_offset, int32_t v_size, int32_t v_position) {
    if (!instance) return NQM_CONVERT_NULL;
    int32_t detail =
        ConvertLines(instance->pipeline, {input_lines, intent_lines, h_size, h_offset, v_size, v_position});
    // Copying needs the buffer that a successful separation has just filled, and it uses the
    // pipeline that ConvertLines has found to exist.
    if (detail == 0) detail = CopyInkPlanes(*instance->pipeline, v_size, output_lines, output_offset, output_size);
    return Conclude(detail, NQM_CONVERT_FAILED);
}

// Converts a single colour without touching the ink buffer or the last error. The image given
// here, not the one of the job, decides how the colour is read.
int32_t NQM_GetColorConvertData(NqmInstance* instance, const uint8_t* colour, uint8_t* inks, const NqmImage* image) {
    if (!instance || !instance->started) return NQM_COLOUR_NOT_STARTED;
    if (!colour || !inks || !image) return NQM_COLOUR_NULL;
    if (image->input_type != INPUT_TYPE_RGB && image->input_type != INPUT_TYPE_CMYK) return NQM_COLOUR_BAD_INPUT_TYPE;

    // Only RGB and CMYK get past the check above, so anything that is not RGB is CMYK here.
    const auto convert = image->input_type == INPUT_TYPE_RGB ? ConvertRgbColour : ConvertCmykColour;
    // The caller's buffer must have one byte for each ink of the output order.
    const std::span output(inks, instance->ink_set.output_order.Codes().size());
    const bool converted = Succeeds([&] { return convert(instance->pipeline->conversion, *image, colour, output); });
    return converted ? NQM_OK : NQM_COLOUR_FAILED;
}

}  // namespace kova::halftone
