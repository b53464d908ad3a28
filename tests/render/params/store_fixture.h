/*
 * Builds a print mode container, writes it to a temporary directory and loads it into a parameter
 * store that a test then sets and reads. Load() without a container builds one from `modes` at
 * that moment, so a later Define() does not change what is already loaded.
 */
#pragma once

#include <gtest/gtest.h>

#include "render/params/pmi_container_pair.h"
#include "render/params/prt_info_set.h"
#include "samples/sample_printer.h"
#include "tests/support/temp_directory.h"

namespace kova::render {

using samples::Values;

// A parameter store over the sample printer's print modes, which a test may change before Load().
struct Store {
    KovaErrorCode Load(const IniSettings& settings = {}) { return Load(MakePrintModeContainer(modes), settings); }

    KovaErrorCode Load(samples::ContainerBuilder container, const IniSettings& settings = {}) {
        const KovaErrorCode code = containers.LoadFirst(directory.Write("modes.tdf", container.Build()).c_str());
        // A failed load is returned before Initialize() runs, so a nonzero result can come from
        // either step.
        return code ? code : params.Initialize(settings);
    }

    // Defines the parameter, in place of the sample printer's definition.
    samples::ParameterSpec& Define(ParamID id, ParamType type, Values default_value = {}) {
        modes.Undefine(id);
        modes.parameters.push_back({id, "TEST", type, samples::HostAccess::ReadWrite, std::move(default_value)});
        // The reference points into modes.parameters, so finish with it before the next Define(),
        // which may move the elements.
        return modes.parameters.back();
    }

    KovaErrorCode Set(ParamID id, const Values& values, Caller caller = Caller::Public) {
        return params.SetValue(id, values.data(), static_cast<int32_t>(values.size()), caller);
    }

    Values Get(ParamID id) const { return {params.Ints(id).begin(), params.Ints(id).end()}; }
    Values GetBytes(ParamID id) const { return {params.Bytes(id).begin(), params.Bytes(id).end()}; }
    std::string Message() const { return params.Message(); }

    samples::PrintModeSet modes = samples::SamplePrintModes();
    test::TempDirectory directory;
    ParamIDTable table;
    PmiContainerPair containers;
    // Declared after the table and the containers, since it is constructed from both and members
    // are initialised in this order.
    CPRTInfoSet params{table, containers};
};

struct StoreTest : testing::Test, Store {};

}  // namespace kova::render
