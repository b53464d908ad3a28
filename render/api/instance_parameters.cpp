// The host's questions about parameters and print modes, and its changes to them.
#include "render/api/instance.h"
#include "render/params/caller_buffer.h"
#include "render/params/container_kind.h"

namespace kova::render {
namespace {

// A list of the print-mode container that does not fit is reported as the container's reader would.
KovaErrorCode FromContainer(KovaErrorCode filled) {
    return filled == KOVA_ERR_BUFFER ? MapReaderError(tdff::TDFF_ERR_INSUFFICENT_BUFFER) : filled;
}

KovaErrorCode FillWithPmValue(const PmValue& value, int32_t* buffer, int32_t& capacity) {
    if (value.is_text) {
        const std::span text(reinterpret_cast<const uint8_t*>(value.words.data()), value.words.size());
        return FromContainer(FillBuffer(text, static_cast<int32_t>(text.size()), buffer, capacity));
    }
    if (!HasUnusedSlots(value.id)) return FromContainer(FillBuffer(value.words, buffer, capacity));

    InkList inks;
    if (!inks.Append(value.words)) return FromContainer(KOVA_ERR_BUFFER);
    const InkList used = inks.WithoutUnusedSlots();
    // Without a buffer the host asks for the count, even of a set that has no inks.
    if (!buffer) {
        capacity = used.Count();
        return KOVA_ERR_BUFFER;
    }
    return FillBuffer(used, buffer, capacity);
}

}  // namespace

ParamType Instance::TypeOfPublic(int32_t param_id) const {
    const auto id = m_Params.ConvertParamID(param_id);
    return id ? m_Params.Table().Find(*id)->Definition().type : ParamType::Undefined;
}

// Even a value that is accepted may leave a message, such as a calibration that suits another profile.
KovaErrorCode Instance::StoreValue(ParamID id, const void* value, int32_t count, Caller caller) {
    const KovaErrorCode code = CatchErrors([&] { return m_Params.SetValue(id, value, count, caller); });
    m_Logger.Report(m_Params.Message());
    return code;
}

// The log, which comes first, shows no more of the host's values than the write reads: none when the call is refused
// before the parameter store looks at them. Worked out only for the log.
HostReads Instance::ValuesRead(int32_t param_id, const void* value, int32_t count) {
    HostReads reads;
    const auto id = m_Params.ConvertParamID(param_id);
    if (!m_Logger.IsLevel(LOG_LEVEL_API) || !m_Order.Check(CallEvent::WriteParameter) || !m_Job || count < 0 || !id)
        return reads;
    CatchErrors([&] {
        m_Params.NoteValuesRead(*id, value, count, Caller::Public, reads);
        return KOVA_OK;
    });
    return reads;
}

KovaErrorCode Instance::SetValue(int32_t param_id, const void* value, int32_t count) {
    m_Logger.LogSetValue(param_id, TypeOfPublic(param_id), value, count, ValuesRead(param_id, value, count));
    return Logged(Run(CallEvent::WriteParameter, [&] {
        m_Check.InRange(count >= 0, "SetValue num(%d) < 0\n", count);
        JobCtrl& job = Job();
        const auto id = m_Params.ConvertParamID(param_id);
        if (!id) return KOVA_ERR_PARAM_OUTRANGE;
        const KovaErrorCode code = StoreValue(*id, value, count, Caller::Public);
        job.ParametersChanged(true);
        return code;
    }));
}

KovaErrorCode Instance::GetValue(int32_t param_id, void* value, int32_t* count) {
    const KovaErrorCode code = Run(CallEvent::Query, [&] {
        m_Check.Supported(count, "pNum = KV_NULL\n");
        const auto id = m_Params.ConvertParamID(param_id);
        m_Check.InRange(id.has_value(), "ParamID convert error -> ConvertParamID()\n");
        return m_Params.GetValue(*id, value, count, Caller::Public);
    });
    m_Logger.LogGetValue(param_id, TypeOfPublic(param_id), value, count, code == KOVA_OK);
    return Logged(code);
}

KovaErrorCode Instance::PrvSetValue(ParamID id, const void* value, int32_t count) {
    return Run(CallEvent::WriteParameter, [&] {
        m_Check.Supported(value, "the_value = NULL\n");
        m_Check.InRange(count > 0, "num(%d) < 0\n", count);
        return StoreValue(id, value, count, Caller::Internal);
    });
}

KovaErrorCode Instance::PrvGetValue(ParamID id, void* value, int32_t* count) {
    return Run(CallEvent::Query, [&] { return m_Params.GetValue(id, value, count); });
}

KovaErrorCode Instance::EnumPmIndex(int32_t* modes, int32_t* count) {
    const KovaErrorCode result = Run(CallEvent::Query, [&] {
        m_Check.Supported(count, "p_data_num = NULL\n");
        if (*count < 0) return KOVA_ERR_PARAM_OUTRANGE;
        std::vector<int32_t> numbers;
        if (const KovaErrorCode code = m_Containers.EnumPmIndex(numbers)) return code;
        const KovaErrorCode filled = FromContainer(FillBuffer(numbers, modes, *count));
        return numbers.empty() ? KOVA_ERR_INTERNAL : filled;
    });
    m_Logger.LogEnumPmIndex({modes, count, result == KOVA_OK});
    return Logged(result);
}

KovaErrorCode Instance::EnumPmInfoID(int32_t* param_ids, int32_t* count) {
    const KovaErrorCode result = Run(CallEvent::Query, [&] {
        m_Check.Supported(count, "p_data_num = KV_NULL\n");
        if (*count < 0) return KOVA_ERR_PARAM_OUTRANGE;
        std::vector<ParamID> ids;
        if (const KovaErrorCode code = m_Containers.GetInfoIdList(ids)) return code;
        if (const KovaErrorCode code = FillBuffer(ids, param_ids, *count)) return FromContainer(code);

        for (int32_t& id : std::span(param_ids, ids.size())) {
            const auto public_id = m_Params.ToPublicID(id);
            if (!public_id) {
                *count = 0;
                return KOVA_ERR_INTERNAL;
            }
            id = *public_id;
        }
        return KOVA_OK;
    });
    m_Logger.LogEnumPmInfoID({param_ids, count, result == KOVA_OK});
    return Logged(result);
}

KovaErrorCode Instance::GetPmInfoValue(int32_t mode, int32_t param_id, int32_t* value, int32_t* count) {
    PmValue found;
    const KovaErrorCode result = Run(CallEvent::Query, [&] {
        m_Check.Supported(count, "p_data_num = KV_NULL\n");
        const auto id = m_Params.ConvertParamID(param_id);
        m_Check.InRange(id.has_value(), "KOVA_GetPmInfoValue : specified wrong ParameterID.\n");
        // An ink set is counted before it is handed out, so any count short of it, a negative one too, learns it.
        if (*count < 0 && !HasUnusedSlots(*id)) return KOVA_ERR_PARAM_OUTRANGE;

        const KovaErrorCode code = m_Containers.GetPmInfoValue(mode, *id, found);
        m_Check.Require((code & KOVA_DETAIL_MASK) != tdff::TDFF_ERR_NOTSUPPORT, code,
                        "KOVA_GetPmInfoValue : specified wrong PrintModeIndex or ParameterID.\n");
        return code ? code : FillWithPmValue(found, value, *count);
    });
    // The count of a text is in bytes, so the host's buffer may hold fewer words than that.
    m_Logger.LogGetPmInfoValue(mode, param_id,
                               {found.is_text && value ? found.words.data() : value, count, result == KOVA_OK});
    return Logged(result);
}

KovaErrorCode Instance::PrvPrepareReqResource() {
    return Run([&] { return m_Params.Int(PARAM_PRINT_MODE) ? KOVA_OK : KOVA_ERR_PARAM; });
}

KovaErrorCode Instance::PrvReqResource(int32_t index, int32_t flag, const void* p) {
    return Run([&] {
        if (!p) return KOVA_ERR_PARAM_NOT_SUPPORT;
        if (index < 0) return KOVA_ERR_PARAM_OUTRANGE;
        return flag == 0 ? KOVA_ERR_BUFFER : KOVA_OK;
    });
}

}  // namespace kova::render
