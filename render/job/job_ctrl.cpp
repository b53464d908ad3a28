/*
 * Picks the job controller; the spool type is tested first, so a page-image job gets Vx9JobCtrl
 * whatever its layer count.
 */
#include "render/job/job_ctrl.h"

#include "render/job/layer_job_ctrl.h"
#include "render/job/plain_job_ctrl.h"
#include "render/job/vx9_job_ctrl.h"

namespace kova::render {

std::unique_ptr<JobCtrl> CreateJobCtrl(int32_t spool_func_type, CPRTInfoSet& params, ApiLogger& logger,
                                       const HSCtrl& description) {
    if (spool_func_type == KOVA_SPOOL_PAGE_IMAGE) return std::make_unique<Vx9JobCtrl>(params, logger, description);
    // A missing layer count compares as not greater than 0 and falls through to PlainJobCtrl.
    if (params.Int(PARAM_LAYER_COUNT) > 0) return std::make_unique<LayerJobCtrl>(params, logger, description);
    return std::make_unique<PlainJobCtrl>(params, logger, description);
}

}  // namespace kova::render
