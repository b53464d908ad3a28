/*
 * Turns the job geometry, margins and paper size into the unit, length and pitch values of the job
 * and page commands. All writes go through two helpers that store into the spans the callback
 * parameters hand out and pass over an empty one. The divisions rely on resolutions that were
 * already checked to be positive when the geometry was derived.
 */
#include "microweave/command_parameters.h"

#include <algorithm>

namespace kova::microweave {
namespace {

constexpr int32_t DEFAULT_RESOLUTION_BASE = 14400;

void WriteValue(const CallbackParameters& parameters, ParamID id, int64_t value) {
    const std::span<int32_t> elements = parameters.Ints(id);
    if (!elements.empty()) elements[0] = static_cast<int32_t>(value);
}

// The second element tells the command resource that the first is set.
void WriteValueAndFlag(const CallbackParameters& parameters, ParamID id, int64_t value) {
    WriteValue(parameters, id, value);
    const std::span<int32_t> elements = parameters.Ints(id);
    if (elements.size() >= 2) elements[1] = 1;
}

// Above 1440 dpi the finer resolution is its own base: 5760 x 1440 gives 5760. Below that, 600 x
// 600 gives 2400, a multiple of 300, and 1440 x 720 gives 2880.
int32_t UnitBase(const JobGeometry& geometry) {
    const int32_t finer = std::max(geometry.printer_res_x, geometry.printer_res_y);
    if (finer > 1440) return finer;
    return finer % 300 == 0 ? 2400 : 2880;
}

// The printer feeds a 540 dpi mode in steps of 1/5760 inch.
int32_t FeedResolution(const JobGeometry& geometry) {
    return geometry.printer_res_y == 540 ? 5760 : geometry.printer_res_y;
}

}  // namespace

void WriteUnitParameters(const CallbackParameters& parameters, const JobGeometry& geometry) {
    const int32_t base = UnitBase(geometry);
    WriteValueAndFlag(parameters, PARAM_CMD_UNIT_BASE, base);
    // value() throws when the parameter is missing, but no geometry can be derived without it. A
    // base of 2880 at 360 units per inch gives 8.
    WriteValueAndFlag(parameters, PARAM_CMD_PAGE_UNIT, base / parameters.Int(PARAM_PAGE_RES_X).value());
    WriteValueAndFlag(parameters, PARAM_CMD_VERTICAL_UNIT, base / FeedResolution(geometry));
    WriteValueAndFlag(parameters, PARAM_CMD_HORIZONTAL_UNIT, base / geometry.printer_res_x);
}

bool WritePageParameters(const CallbackParameters& parameters, const JobGeometry& geometry, const BASE_INFO& paper) {
    const auto top = parameters.Int(PARAM_TOP_MARGIN);
    const auto bottom = parameters.Int(PARAM_BOTTOM_MARGIN);
    if (!top || !bottom) return false;

    if (const auto mode = parameters.Int(PARAM_MODE_BYTES))
        WriteValueAndFlag(parameters, PARAM_CMD_MODE_BYTE, static_cast<uint8_t>(*mode));
    // A missing switch is not equal to 0, so just a switch that is present and 0 writes 1 here.
    WriteValueAndFlag(parameters, PARAM_CMD_MODE_SWITCH_OFF, parameters.Int(PARAM_MODE_SWITCH) == 0);
    WriteValueAndFlag(parameters, PARAM_CMD_RESERVED, 0);

    // The bottom margin counts from the lower edge, and 64 bits keep the subtraction from
    // overflowing. A paper length of 1000 with margins of 30 and 50 gives a print bottom of 950
    // and a print length of 920.
    const int64_t print_bottom = int64_t{paper.paper_size_y} - *bottom;
    WriteValueAndFlag(parameters, PARAM_CMD_PRINT_LENGTH, print_bottom - *top);
    WriteValueAndFlag(parameters, PARAM_CMD_PRINT_TOP, *top);
    WriteValueAndFlag(parameters, PARAM_CMD_PRINT_BOTTOM, print_bottom);
    WriteValueAndFlag(parameters, PARAM_CMD_PAPER_WIDTH, paper.paper_size_x);
    WriteValueAndFlag(parameters, PARAM_CMD_PAPER_LENGTH, paper.paper_size_y);

    const int32_t base = parameters.Int(PARAM_CMD_RESOLUTION_BASE).value_or(DEFAULT_RESOLUTION_BASE);
    // The pitches go out without the flag element. With the default base, 720 dpi gives 14400 /
    // 720 = 20.
    WriteValue(parameters, PARAM_CMD_DOT_PITCH_X, base / geometry.printer_res_x);
    WriteValue(parameters, PARAM_CMD_DOT_PITCH_Y, base / geometry.printer_res_y);
    return true;
}

}  // namespace kova::microweave
