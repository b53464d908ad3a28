#pragma once

#include "base/util/kova_exception.h"
#include "render/output/worker_pool.h"
#include "render/params/api_logger.h"
#include "render/params/checker.h"
#include "render/params/hs_ctrl.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// The objects that every stage of a job works with. They outlive the stages.
struct JobContext {
    CPRTInfoSet& params;
    ApiLogger& logger;
    const HSCtrl& description;
    WorkerPool& workers;

    // Reports the message and returns the code.
    KovaErrorCode Fail(KovaErrorCode code, const char* message) const {
        logger.Report(message);
        return code;
    }

    // Passes a result on, reporting the message if it is a failure.
    KovaErrorCode Reported(KovaErrorCode code, const char* message) const { return code ? Fail(code, message) : code; }

    // Runs `checks(const Checker&)`; the first that fails is reported and gives the result.
    template <typename Checks>
    KovaErrorCode RunChecks(Checks&& checks) const {
        MessageText message;
        const KovaErrorCode code = CatchErrors([&] {
            checks(Checker(message));
            return KOVA_OK;
        });
        return Reported(code, message.CStr());
    }

    // For an allocation whose failure has a message of its own.
    template <typename Allocation>
    KovaErrorCode Allocate(const char* message, Allocation&& allocation) const {
        const KovaErrorCode code = CatchErrors([&] {
            allocation();
            return KOVA_OK;
        });
        return Reported(code, message);
    }
};

constexpr KovaErrorCode WithOrigin(KovaErrorCode code, KovaErrorCode origin) {
    return code ? code | origin : KOVA_OK;
}

}  // namespace kova::render
