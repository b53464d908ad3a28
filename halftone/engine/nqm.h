// The NQM build of the halftone engine: it converts colours to inks and inks to dots, one or two lines at a call.
//
// An instance is created, takes values, starts its one job, prints pages and is deleted. It belongs to one thread at
// a time. Unless a function says otherwise its result is 0 or a decimal code of its own (result_codes.h), and
// NQM_GetErrorInfo may then name the deeper reason. Nothing here throws.
#pragma once

#include <cstdint>

#include "halftone/common/engine_services.h"
#include "halftone/common/nqm_records.h"
#include "halftone/engine/value_records.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

struct NqmInstance;

// Create modes. For NQM they are bits, and the pipeline is built in any case; NQM_CPR takes one of the last two.
inline constexpr int32_t CREATE_PIPELINE = 1;
inline constexpr int32_t CREATE_SLUT = 2;
inline constexpr int32_t CREATE_ABR = 4;

int32_t NQM_GetDefaultValue(NqmOption* option);

// Writes the ids of an ink set's output planes, at most 16, and returns their number; 0 on failure.
int32_t NQM_GetOutputColorOrderRough(int32_t ink_set_id, uint8_t* order, const EngineServiceTable* services);

// Copies all that it is given. A null option stands for the defaults.
int32_t NQM_CreateInstanceEx(NqmInstance** instance, const NqmImage* image, const NqmHalftone* halftone,
                             const NqmOption* option, const EngineServiceTable* services, int32_t create_mode);
void NQM_DeleteInstance(NqmInstance* instance);

// Before the job starts. `values` is the record that value_records.h gives for the kind.
int32_t NQM_SetValue(NqmInstance* instance, int32_t kind, const void* values);

int32_t NQM_StartJob(NqmInstance* instance);
int32_t NQM_EndJob(NqmInstance* instance);

// The engine installs no such functions: the first two accept only "none", and the third ignores its argument.
int32_t NQM_SetBRSFunc(NqmInstance* instance, const int32_t* function);
int32_t NQM_SetDataShiftFunc(NqmInstance* instance, const int32_t* function_pair);
int32_t NQM_SetABRFunc(NqmInstance* instance, const int32_t* function);

// The switching positions are the lines from which the next screen row applies; they may be null.
int32_t NQM_StartPage(NqmInstance* instance, const HtSwitch* switching);
int32_t NQM_ResetSwitchingPos(NqmInstance* instance, const HtSwitch* switching);
int32_t NQM_EndPage(NqmInstance* instance);

// Halftones `v_size` lines (1 or 2) of `h_size` input pixels, which begin `h_offset` input pixels from the left edge
// and at page line `v_position`. Each table holds the pointers of its first line, then those of its second: the input
// one for each channel, the output one for each colour code, the intents one. The generate flag and the intents may
// be null.
int32_t NQM_Halftone(NqmInstance* instance, uint8_t* const* output_lines, int32_t* generate_flag,
                     const uint8_t* const* input_lines, const uint8_t* const* intent_lines, int32_t h_size,
                     int32_t h_offset, int32_t v_size, int32_t v_position);

// As NQM_Halftone, but stops at the ink values: a line for each ink in LUT order, of bytes, or of 16-bit little-endian
// values for gray printing. Null output lines are skipped. The range that was written is reported in bytes.
int32_t NQM_ConvertColor(NqmInstance* instance, uint8_t* const* output_lines, int32_t* output_offset,
                         int32_t* output_size, const uint8_t* const* input_lines, const uint8_t* const* intent_lines,
                         int32_t h_size, int32_t h_offset, int32_t v_size, int32_t v_position);

// Converts one colour (3 or 4 samples, then an attribute byte if the image has them) to a byte for each output plane.
int32_t NQM_GetColorConvertData(NqmInstance* instance, const uint8_t* colour, uint8_t* inks, const NqmImage* image);

// As the rough order, for the started job.
int32_t NQM_GetOutputColorOrder(const NqmInstance* instance, uint8_t* order);

// The bytes of an output line of NQM_Halftone, once for each output plane, and of one of NQM_ConvertColor.
int32_t NQM_GetOutputBufferSize(const NqmInstance* instance, int32_t* sizes);
int32_t NQM_GetInkBufferSize(const NqmInstance* instance, int32_t* size);

// The engine counts no dots: these always fail.
int32_t NQM_GetDotCount(const NqmInstance* instance, int32_t* counts, int32_t unit);
int32_t NQM_GetDotCount64(const NqmInstance* instance, int64_t* counts);

// The double-gamma pair of the colour set, and that of each ink's dot description. Fails unless all agree, but
// writes them first.
int32_t NQM_GetDoubleGamma(const NqmInstance* instance, int32_t* dg_lut0, int32_t* dg_lut255, int32_t* dg_sml0,
                           int32_t* dg_sml255);

// The set-up product of CREATE_SLUT, which lives as long as the instance.
int32_t NQM_GetSlut(const NqmInstance* instance, const uint8_t** data, int32_t* size);

// Returns the first detail code since the record was last cleared, by any instance. `text` may be null.
int32_t NQM_GetErrorInfo(const char** text);

}  // namespace kova::halftone
