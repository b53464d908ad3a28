#pragma once

#include <cstdint>

#include "microweave/tavi/tavi.h"
#include "microweave/tavi/version.h"

namespace kova::microweave {

// What MW_StartJob was given. The shifts are the caller's, and are read during that call only.
struct JobSettings {
    int32_t unit_no;
    int32_t paper_source;
    Version version;
    PrintDataInfo data;
    JobOption option;
    TaviEnvironment environment;
    bool feed_after_pass = false;  // Core: feed after each pass instead of before it; MW_StartJob never asks for it
};

// A job of either path: its state, and the calls that move it. Failures are thrown as TaviException.
class TaviJob {
public:
    TaviJob(const TaviJob&) = delete;
    TaviJob& operator=(const TaviJob&) = delete;
    virtual ~TaviJob() = default;

    virtual OffArea GetOffArea() const { return {}; }
    bool NeedsEndPage() const { return m_State == State::Page || m_State == State::DataError; }
    const TaviEnvironment& Environment() const { return m_Settings.environment; }

    virtual void StartPage(int32_t left_offset, const uint8_t* inks) = 0;
    virtual void DrawData(RasterData data) = 0;
    virtual void EndPage() = 0;
    virtual void GetValue(GetKind kind, void* value) = 0;
    virtual void SetValue(SetKind kind, const void* value) = 0;

protected:
    enum class State { Job, Page, DataError, Failed };

    // The first version that knows the head number, the command option and the band height.
    static constexpr Version OPTIONS_VERSION{1, 5};

    explicit TaviJob(const JobSettings& settings) : m_Settings(settings) {}

    template <typename Step>
    void RunOrEnter(State on_failure, Step&& step) {
        try {
            step();
        } catch (...) {
            m_State = on_failure;
            throw;
        }
    }

    bool IsSound() const { return m_State == State::Job || m_State == State::Page; }

    void SetUnitRaster(const void* value) {
        Require(IsSound(), ERR_SET_VALUE_STATE);
        const int32_t unit = *static_cast<const int32_t*>(value);
        Require(unit != 0, ERR_UNIT_RASTER_ZERO);
        m_UnitRaster = static_cast<uint32_t>(unit);
    }

    // The value of a kind that is set between pages and needs OPTIONS_VERSION.
    template <typename T>
    const T& OptionValue(const void* value) const {
        Require(m_State == State::Job, ERR_SET_VALUE_STATE);
        Require(m_Settings.version >= OPTIONS_VERSION, ERR_SET_VALUE_ARGUMENT);
        return *static_cast<const T*>(value);
    }

    const JobSettings m_Settings;
    State m_State = State::Job;
    uint32_t m_UnitRaster = 0;  // 0 until set
};

}  // namespace kova::microweave
