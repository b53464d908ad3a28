// The engine exists in two builds. NQM converts and halftones bands; NQM_CPR only describes a job's tables for a
// printer that halftones by itself. Code that serves both takes an EngineBuild and is written once.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace kova::halftone {

// Where the steps below an engine function leave the reason for a failure. The first code stays until 0 clears it.
// There is one record for each build, shared by every instance and thread of the process.
class EngineLastError {
public:
    void Set(int32_t code);
    int32_t Code() const { return m_Code.load(); }
    const char* Text() const { return ""; }

private:
    std::atomic<int32_t> m_Code{0};
};

// One failure, as each build numbers it. 0: that build records nothing.
struct DetailCode {
    int32_t nqm;
    int32_t cpr;
};

inline constexpr int32_t NQM_INK_SLOTS = 16;
inline constexpr int32_t CPR_INK_SLOTS = 32;

struct EngineBuild {
    bool is_cpr;
    int32_t ink_slots;

    template <typename T>
    constexpr T Choose(T nqm, T cpr) const {
        return is_cpr ? cpr : nqm;
    }

    constexpr int32_t Code(DetailCode code) const { return Choose(code.nqm, code.cpr); }

    EngineLastError& LastError() const;

    // Records the code. The result suits a function that returns a std::optional: `return build.Fail(BAD_VERSION);`
    std::nullopt_t Fail(DetailCode code) const;
};

inline constexpr EngineBuild NQM_BUILD{.is_cpr = false, .ink_slots = NQM_INK_SLOTS};
inline constexpr EngineBuild CPR_BUILD{.is_cpr = true, .ink_slots = CPR_INK_SLOTS};

inline void NqmSetLastError(int32_t code) {
    NQM_BUILD.LastError().Set(code);
}

// Records the code and returns false, for a step that answers with a bool.
inline bool NqmFail(int32_t code) {
    NqmSetLastError(code);
    return false;
}

inline void NqmCprSetLastError(int32_t code) {
    CPR_BUILD.LastError().Set(code);
}

}  // namespace kova::halftone
