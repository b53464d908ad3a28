/*
 * Collects the host's colour controls, printer id, calibration table, ink duties and spot colours
 * into the engine's option record, and later compares them with another request. A custom
 * parameter sent with the request takes precedence over the job's parameter of the same meaning.
 * HostOptions copies the arrays into its members and gives the engine pointers to those copies, so
 * it has to live as long as the option record is in use. Blocks that declare their own length are
 * checked against their real size before a pointer is handed on.
 */
#include "halftone/frontend/setup/host_options.h"

#include <algorithm>
#include <type_traits>

#include "halftone/common/option_blocks.h"
#include "halftone/frontend/log/engine_dumps.h"

namespace kova::halftone {
namespace {

constexpr const char* COLOUR_CONTROL_ERROR = "HT: color control parameter error\n";
constexpr int64_t MAX_DUTY = 4096;

// A custom parameter's public id and the job's parameter that it stands in for.
struct CustomKey {
    int32_t public_id;
    ParamID parameter;
};

// Pairs a key with the record's field, so that setting and matching walk the same table and a new
// control needs just one more row.
struct ColourControl {
    CustomKey key;
    int32_t NqmColorAdj::*field;
};

constexpr ColourControl COLOUR_CONTROLS[] = {
    {{607, PARAM_HT_GAMMA}, &NqmColorAdj::gamma},
    {{601, PARAM_HT_BRIGHTNESS}, &NqmColorAdj::brightness},
    {{602, PARAM_HT_CONTRAST}, &NqmColorAdj::contrast},
    {{603, PARAM_HT_SATURATION}, &NqmColorAdj::saturation},
    {{604, PARAM_HT_RED_STRENGTH}, &NqmColorAdj::r_strength},
    {{605, PARAM_HT_GREEN_STRENGTH}, &NqmColorAdj::g_strength},
    {{606, PARAM_HT_BLUE_STRENGTH}, &NqmColorAdj::b_strength},
};

constexpr CustomKey PRINTER_ID_KEY = {KOVA_PARAM_PRINTER_ID, PARAM_HT_PRINTER_ID};
constexpr CustomKey CALIB_TABLE_KEY = {KOVA_PARAM_CALIB_TABLE, PARAM_HT_CALIB_TABLE};
constexpr CustomKey DUTY_KEY = {KOVA_PARAM_INK_DUTY, PARAM_INK_AMOUNTS};

// The path and the data of the second table: accepted, but of no use to the engine.
constexpr int32_t IGNORED_IDS[] = {616, 617};

bool IsKnownId(int32_t id) {
    return (id >= KOVA_PARAM_COLOR_ADJUST_FIRST && id <= KOVA_PARAM_COLOR_ADJUST_LAST) ||
           id == PRINTER_ID_KEY.public_id || id == CALIB_TABLE_KEY.public_id || id == DUTY_KEY.public_id ||
           std::ranges::count(IGNORED_IDS, id) > 0;
}

// Of several custom parameters with the key, the last one counts.
template <typename T>
std::span<const T> LookUp(const SetupRequest& request, CustomKey key) {
    const KOVA_CUSTOM_PARAM* last = nullptr;
    for (const KOVA_CUSTOM_PARAM& custom : request.CustomParams()) {
        if (custom.id == key.public_id) last = &custom;
    }
    // A custom parameter that is found hides the job's parameter even when its count is 0, and a
    // negative count is taken as 0.
    if (last) return HostArray(static_cast<const T*>(last->the_value), std::max(last->num, 0));
    // Bytes and integers come from different getters; the choice is made at compile time, so only
    // the one that returns T's span is compiled.
    if constexpr (std::is_same_v<T, uint8_t>) {
        return request.Params().Bytes(key.parameter);
    } else {
        return request.Params().Ints(key.parameter);
    }
}

// One for each printer ink that exists, in 1/1024.
std::vector<int32_t> ReadDuties(const SetupRequest& request) {
    const std::span<const int32_t> amounts = LookUp<int32_t>(request, DUTY_KEY);
    const bool is_white = request.Init().ht_input_img_is_white == 1;
    // For a white input image, the tinted white amounts are the base and the ordinary amounts
    // scale them. Otherwise, the ordinary amounts are used at neutral scale.
    const std::span<const int32_t> base = is_white ? request.Params().Ints(PARAM_TINTED_WHITE_INK_AMOUNTS) : amounts;

    std::vector<int32_t> duties(base.size());
    for (size_t ink = 0; ink < base.size(); ++ink) {
        // Inks beyond the end of the ordinary amounts keep their base value. Surplus ordinary
        // amounts are not used, as the base sets the length.
        const int64_t scale = is_white && ink < amounts.size() ? amounts[ink] : NEUTRAL_DUTY;
        // The product is formed in 64 bits, so two large 32-bit amounts cannot overflow before the
        // division. At neutral scale 5000 becomes 4096 and -3 becomes 0.
        duties[ink] = static_cast<int32_t>(std::clamp<int64_t>(base[ink] * scale / NEUTRAL_DUTY, 0, MAX_DUTY));
    }
    return duties;
}

// False when a duty falls beyond the engine's inks.
bool PlaceDuties(std::span<const int32_t> duties, std::span<const int32_t> printer_inks, DutyBlock& multi_duty) {
    auto duty = duties.begin();
    for (size_t position = 0; position < printer_inks.size() && duty != duties.end(); ++position) {
        if (printer_inks[position] < 0) continue;
        if (position >= multi_duty.size()) return false;
        multi_duty[position] = *duty++;
    }
    return true;
}

// The engine goes by the lengths that its blocks declare, and never learns how many bytes there really are.
bool HoldsPrinterId(std::span<const uint8_t> block) {
    // The first byte decides how long the header is, so the block must not be empty; CheckedBlock
    // sees to that. The header has to be there in full before the declared length is worked out
    // from it.
    const size_t header = block[0] == PRINTER_ID_SHORT ? 2 : block[0] == PRINTER_ID_LONG ? 3 : DUMPED_BLOCK_BYTES;
    return block.size() >= header && PrinterIdBytes(block.data()).size() <= block.size();
}

bool HoldsCalibTable(std::span<const uint8_t> block) {
    // The first four bytes give the table's length, low byte first. The bytes 10 00 00 00 declare
    // 16, so a block of 20 bytes passes and one of 12 does not.
    return block.size() >= sizeof(uint32_t) && LoadLittle<uint32_t>(block.data()) <= block.size();
}

bool HoldsUserSpecColor(std::span<const uint8_t> block) {
    return block.size() >= sizeof(uint32_t) && UserSpecColorBytes(block.data()).size() <= block.size();
}

const uint8_t* CheckedBlock(const SetupRequest& request, std::span<const uint8_t> block,
                            bool (*is_whole)(std::span<const uint8_t>), const char* message) {
    // No block is not an error: the engine gets a null pointer, and the length check is skipped.
    if (block.empty()) return nullptr;
    if (!is_whole(block)) request.Fail(KOVA_ERR_PARAM_OUTRANGE, message);
    return block.data();
}

template <typename Current, typename Stored>
bool SameOrAbsent(const Current& current, const Stored& stored) {
    // Something the request does not supply cannot contradict what the engines already have. A
    // value that is supplied now but was empty before does count as a difference.
    return current.empty() || std::ranges::equal(current, stored);
}

std::vector<uint8_t> CopyOf(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

void CheckCustomParamIds(const SetupRequest& request) {
    // A request without custom parameters passes.
    if (!std::ranges::all_of(request.CustomParams(), IsKnownId, &KOVA_CUSTOM_PARAM::id))
        request.Fail(KOVA_ERR_PARAM_OUTRANGE, "HT: CUSTOM_PARAM ID error\n");
}

void HostOptions::SetOptions(const SetupRequest& request, std::span<const int32_t> printer_inks, NqmOption& option) {
    SetColourControl(request, option);
    SetCustomArrays(request, printer_inks, option);
    SetUserSpecColor(request, option);
}

void HostOptions::SetColourControl(const SetupRequest& request, NqmOption& option) {
    for (const ColourControl& control : COLOUR_CONTROLS) {
        const auto values = LookUp<int32_t>(request, control.key);
        // Every control must have a value from one of its two sources. Only the first element of
        // an array is used.
        if (values.empty()) request.Fail(KOVA_ERR_PARAM_OUTRANGE, COLOUR_CONTROL_ERROR);
        m_ColourControl.*control.field = values.front();
    }
    option.color_adj = m_ColourControl;
}

void HostOptions::SetCustomArrays(const SetupRequest& request, std::span<const int32_t> printer_inks,
                                  NqmOption& option) {
    // The copy is made first, because the option points into it. Setting the options again
    // replaces the vectors, so pointers given out earlier must no longer be used.
    m_PrinterId = CopyOf(LookUp<uint8_t>(request, PRINTER_ID_KEY));
    option.printer_id = CheckedBlock(request, m_PrinterId, HoldsPrinterId, COLOUR_CONTROL_ERROR);

    m_CalibTable = CopyOf(LookUp<uint8_t>(request, CALIB_TABLE_KEY));
    // Dumped ahead of the check, so a table that is then rejected is dumped as well.
    request.Logger().DumpBinary("_CB", m_CalibTable);
    option.calib_table = CheckedBlock(request, m_CalibTable, HoldsCalibTable, COLOUR_CONTROL_ERROR);

    m_Duties = ReadDuties(request);
    if (!PlaceDuties(m_Duties, printer_inks, option.multi_duty))
        request.Fail(KOVA_ERR_PARAM_OUTRANGE, COLOUR_CONTROL_ERROR);
}

void HostOptions::SetUserSpecColor(const SetupRequest& request, NqmOption& option) {
    // Copied even when there is no intent channel, since Match compares the table in either case.
    // The option's own pointer is then left untouched.
    m_UserSpecColor = CopyOf(request.Params().Bytes(PARAM_HT_SPOT_COLOR_TABLE));
    request.Logger().DumpBinary("_USC", m_UserSpecColor);
    // Spot colours are chosen by the attribute bytes.
    if (!request.HasIntentChannel()) return;
    option.user_spec_color = CheckedBlock(request, m_UserSpecColor, HoldsUserSpecColor, "HT: spot color table error\n");
}

bool HostOptions::Match(const SetupRequest& request) const {
    // Duties are compared after scaling and clamping, so different amounts that come to the same
    // duties still match.
    return ColourControlMatches(request) && SameOrAbsent(LookUp<uint8_t>(request, PRINTER_ID_KEY), m_PrinterId) &&
           SameOrAbsent(LookUp<uint8_t>(request, CALIB_TABLE_KEY), m_CalibTable) &&
           SameOrAbsent(ReadDuties(request), m_Duties) &&
           SameOrAbsent(request.Params().Bytes(PARAM_HT_SPOT_COLOR_TABLE), m_UserSpecColor);
}

bool HostOptions::ColourControlMatches(const SetupRequest& request) const {
    for (const ColourControl& control : COLOUR_CONTROLS) {
        const auto values = LookUp<int32_t>(request, control.key);
        if (values.empty()) {
            request.Logger().Report(COLOUR_CONTROL_ERROR);
            break;
        }
        // One differing control settles the comparison.
        if (values.front() != m_ColourControl.*control.field) return false;
    }
    return true;
}

}  // namespace kova::halftone
