// A print-mode container as KOVA_KG uses it: definitions, modes, overrides, rules, and the limits of a page.

#include "base/util/kova_exception.h"
#include "fuzz/fuzz_target.h"
#include "render/api/page_setup.h"
#include "render/params/checker.h"
#include "render/params/hs_ctrl.h"
#include "render/params/pmi_container_pair.h"
#include "render/params/prt_info_set.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_page.h"

namespace kova::fuzz {
namespace {

using namespace render;

// The input decides how many modes there are, and each one tried costs a whole page start.
constexpr size_t MODES_TRIED = 4;

// Every parameter is read, and written back through whatever that sets off.
void RewriteParameters(CPRTInfoSet& params) {
    for (ParamID id = 0; id < PARAM_ID_END; ++id) {
        ParamEntry* entry = params.Table().Find(id);
        // Not the resource directory, through which the input could name any file.
        if (!entry || entry->Definition().id == 0 || id == PARAM_RESOURCE_DIRECTORY) continue;
        Input value(entry->Block().size());
        // Goes in as the room and comes back as the number of values read, which is what SetValue
        // is given. A value that cannot be read is not written back, and a refused write is no
        // failure.
        int32_t count = entry->Count();
        if (params.GetValue(id, value.data(), &count) == KOVA_OK) params.SetValue(id, value.data(), count);
    }
}

// Takes a tiny page through set-up and on to the halftone control, for whichever print mode was
// set before the call.
void StartPage(CPRTInfoSet& params) {
    static const test::TestPage page = {{test::FlatRgb(1, 1, 0, 0, 0)}};
    test::PageRecords records(page);
    // The container can supply these paths too, so they are cleared before anything opens them.
    // This is repeated for each page, as choosing a mode may fill them again.
    for (const ParamID path : {PARAM_CALIB_TABLE_PATH, PARAM_SECOND_TABLE_PATH, PARAM_HALFTONE_RESOURCE_PATH})
        params.Table().Find(path)->ResetStorage();

    MessageText message;
    CatchErrors([&] {
        SetUpPage(params, records.base, Checker(message));
        return KOVA_OK;
    });
    // Runs even when the set-up above was refused, so it must cope with records that are only
    // partly filled.
    HSCtrl(params).SetPage(&records.base, 1, records.images.data(), 1, records.conversions.data());
}

}  // namespace

std::vector<Input> Seeds() {
    samples::PrintModeSet set = samples::SamplePrintModes();
    // Both amounts lie within 0 to 2048, and their number, two, within 1 to 6, so the override is
    // a sound one.
    set.modes[samples::MODE_LAYERED].overrides[PARAM_INK_AMOUNTS] = {
        samples::AllowedValues{{{0, 2048}}}, samples::AllowedCounts{{{1, 6}}}, {512, 1024}};
    return {MakePrintModeContainer(set).Build()};
}

void Run(std::span<const uint8_t> input) {
    static const test::TempDirectory directory;
    ParamIDTable table;
    PmiContainerPair containers;
    CPRTInfoSet params(table, containers);
    // Either step ends the run by returning anything but zero, and the parameters are initialised
    // only once the container has loaded.
    if (containers.LoadFirst(directory.Write("modes.tdf", input).c_str()) || params.Initialize({})) return;

    std::vector<int32_t> modes;
    containers.EnumPmIndex(modes);
    // The minimum makes this only ever shorten the list; a plain resize would add modes numbered
    // 0.
    modes.resize(std::min(modes.size(), MODES_TRIED));
    for (const int32_t mode : modes) {
        PmValue value;
        containers.GetPmInfoValue(mode, KVIDS32_PRT_INKSET_ALL, value);
        params.SetInt(PARAM_PRINT_MODE, mode);
        StartPage(params);
    }
    // Left until last because it writes to nearly every parameter, which would disturb the page
    // starts. It runs even when the container lists no modes.
    RewriteParameters(params);
}

}  // namespace kova::fuzz
