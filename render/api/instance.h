#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/util/kova_exception.h"
#include "include/kova/kova.h"
#include "render/api/call_order.h"
#include "render/job/job_ctrl.h"
#include "render/params/api_logger.h"
#include "render/params/checker.h"
#include "render/params/hs_ctrl.h"
#include "render/params/pmi_container_pair.h"
#include "render/params/prt_info_set.h"

namespace kova::render {

// What stands behind a KovaHandle. Each public function is one of kova.h's, logging included; it returns the whole
// result code and never throws.
class Instance {
public:
    Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Exactly one of these comes first. An instance that failed in it can only be destroyed.
    KovaErrorCode CreateInstance(const char* ini_path, KovaCallback callback, void* user_data);
    KovaErrorCode CreateInstance2(const char* ini_path, int32_t spool_func_type, KovaCallback callback,
                                  void* user_data);
    // Ends and drops the job controller, whatever the result.
    KovaErrorCode DeleteInstance();

    KovaErrorCode StartJob();
    KovaErrorCode EndJob();
    KovaErrorCode StartPage(BASE_INFO* base_info, int32_t image_info_num, const IMAGE_INFO* image_info,
                            int32_t conv_info_num, const CONV_INFO* conv_info);
    KovaErrorCode EndPage(int32_t terminate);
    KovaErrorCode StartRepeatMode();
    KovaErrorCode DoRepeat();
    KovaErrorCode EndRepeatMode();

    KovaErrorCode BandOut(const HostBand<bandbmp_info>& band);
    KovaErrorCode BandOut2(const HostBand<bandbmp_info2>& band);
    KovaErrorCode HtBandOutIA(const HostBand<bandbmp_info2>& band);

    KovaErrorCode SetValue(int32_t param_id, const void* value, int32_t count);
    KovaErrorCode GetValue(int32_t param_id, void* value, int32_t* count);
    KovaErrorCode PrvSetValue(ParamID id, const void* value, int32_t count);
    KovaErrorCode PrvGetValue(ParamID id, void* value, int32_t* count);
    KovaErrorCode EnumPmIndex(int32_t* modes, int32_t* count);
    KovaErrorCode EnumPmInfoID(int32_t* param_ids, int32_t* count);
    KovaErrorCode GetPmInfoValue(int32_t mode, int32_t param_id, int32_t* value, int32_t* count);

    KovaErrorCode PrvPrepareReqResource();
    KovaErrorCode PrvReqResource(int32_t index, int32_t flag, const void* p);
    KovaErrorCode GetIDFData1(uint8_t* output, const uint8_t* input, intptr_t input_size);
    KovaErrorCode GetIDFData2(int32_t* lut_gamma0, int32_t* lut_gamma255, int32_t* ink_gamma0, int32_t* ink_gamma255);

    KovaErrorCode LastCode() const { return m_LastCode; }
    const char* LastMessage() const { return m_Logger.GetMessage(); }

private:
    // The frame of every call. `work` returns a code, or refuses through m_Check.
    template <typename Work>
    KovaErrorCode Run(Work work) {
        m_Logger.ClearMessage();
        m_Message.Clear();
        m_LastCode = CatchErrors(work);
        m_Logger.Report(m_Message.CStr());
        return m_LastCode;
    }

    // The same for a call that has its place in the order. A call of a job that has been lost is refused first.
    template <typename Work>
    KovaErrorCode Run(CallEvent event, Work work) {
        const bool job_call = IsJobCall(event);
        const uint64_t handed_on = HandedOn();
        const KovaErrorCode code = Run([&]() -> KovaErrorCode {
            if (job_call) RefuseLostJob();
            if (!m_Order.Check(event)) return KOVA_ERR_SEQUENCE;
            const KovaErrorCode result = work();
            if (result == KOVA_OK) m_Order.Commit(event);
            return result;
        });
        if (job_call) LoseJobAfterSending(code, handed_on);
        return code;
    }

    static bool IsJobCall(CallEvent event);
    // Of the job's spool output; 0 without one.
    uint64_t HandedOn() const;
    bool JobLost() const;
    void RefuseLostJob() const;
    // A job call that failed for want of memory once it had handed bytes or planes on cannot be made again.
    void LoseJobAfterSending(KovaErrorCode code, uint64_t handed_on_before);

    // Ends the call's log entry.
    KovaErrorCode Logged(KovaErrorCode code) const;

    // Refuses when a failed deletion has left no controller.
    JobCtrl& Job() const;

    KovaErrorCode Create(const char* ini_path, int32_t spool_func_type, KovaCallback callback, void* user_data);
    void LoadParameters(const IniSettings& settings);
    KovaErrorCode CreateJobController(int32_t spool_func_type, KovaCallback callback, void* user_data);

    int32_t BandRecordLimit() const;
    // Both note in `reads` what they read of the host's band. `checked` runs once every check has passed, before the
    // band is printed.
    void CheckBandCounts(const HostBand<bandbmp_info2>& band, int32_t record_limit, HostReads& reads) const;
    KovaErrorCode CheckAndPrintBand(const HostBand<bandbmp_info2>& band, int32_t record_limit, BandDump dump,
                                    HostReads& reads, const std::function<void()>& checked);

    ParamType TypeOfPublic(int32_t param_id) const;
    HostReads ValuesRead(int32_t param_id, const void* value, int32_t count);
    KovaErrorCode StoreValue(ParamID id, const void* value, int32_t count, Caller caller);

    ApiLogger m_Logger;
    ParamIDTable m_Table;
    PmiContainerPair m_Containers;
    CPRTInfoSet m_Params{m_Table, m_Containers};
    HSCtrl m_Description{m_Params};
    CallOrderStateMachine m_Order;
    MessageText m_Message;
    Checker m_Check{m_Message};
    KovaErrorCode m_LastCode = KOVA_OK;
    // Last, so that it ends while everything that it refers to is still there.
    std::unique_ptr<JobCtrl> m_Job;
};

}  // namespace kova::render
