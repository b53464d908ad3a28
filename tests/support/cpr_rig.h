// Drives the NQM_CPR build of the halftone engine, as nqm_rig.h does the NQM build.
#pragma once

#include <span>

#include "halftone/engine/nqm_cpr.h"
#include "tests/support/nqm_rig.h"

namespace kova::test {

// The fields are the arguments of the engine calls, so a test changes them before the call that
// reads them: image, option and create_mode before Create(), settings before Start().
class CprRig {
public:
    CprRig(const samples::HalftoneResources& resources, const halftone::NqmHalftone& job_halftone)
        : host(resources), halftone(job_halftone) {}
    ~CprRig() { halftone::NQM_CPR_DeleteInstance(instance); }

    int32_t Create() {
        // Cleared first, so that an error read afterwards does not stem from an earlier call.
        halftone::NqmCprSetLastError(0);
        return halftone::NQM_CPR_CreateInstanceEx(&instance, &image, &halftone, &option, &host.services, create_mode,
                                                  plane_count);
    }

    int32_t Start() {
        // Creates the instance on first use only; a failed creation is returned and no job is
        // started.
        const int32_t result = instance ? 0 : Create();
        return result == 0 ? halftone::NQM_CPR_StartJob(instance, &settings) : result;
    }

    template <typename Record>
    int32_t Set(int32_t kind, int32_t plane, const Record& record) {
        // The engine gets a bare address, so the record's type has to match the kind without help
        // from the compiler.
        return halftone::NQM_CPR_SetValue(instance, kind, plane, &record);
    }

    // Empty when there is none.
    std::span<const uint8_t> Product() const {
        // These starting values give an empty span if the call writes nothing.
        const uint8_t* data = nullptr;
        int32_t size = 0;
        halftone::NQM_CPR_GetSlut(instance, &data, &size);
        return {data, static_cast<size_t>(size)};
    }

    ResourceHost host;
    halftone::NqmImage image{halftone::INPUT_TYPE_RGB, 1, 4, 0, 100};
    halftone::NqmHalftone halftone;
    halftone::NqmCprOption option;
    halftone::CprJobSettings settings{.lut_depth = 2};
    int32_t create_mode = halftone::CREATE_SLUT;
    int32_t plane_count = 1;
    halftone::CprInstance* instance = nullptr;
};

}  // namespace kova::test
