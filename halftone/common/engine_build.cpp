/*
 * Keeps one failure record for each build, which Fail fills with that build's number for the
 * failure.
 */
#include "halftone/common/engine_build.h"

namespace kova::halftone {

void EngineLastError::Set(int32_t code) {
    int32_t none = 0;
    if (code == 0) {
        m_Code.store(0);
    } else {
        // Swaps only while the record holds 0, so when two threads fail together one code stays
        // and the other is dropped.
        m_Code.compare_exchange_strong(none, code);
    }
}

EngineLastError& EngineBuild::LastError() const {
    static constinit EngineLastError nqm_record;
    static constinit EngineLastError cpr_record;
    return is_cpr ? cpr_record : nqm_record;
}

std::nullopt_t EngineBuild::Fail(DetailCode code) const {
    // A 0 must not reach Set, where it would clear an earlier failure.
    if (Code(code) != 0) LastError().Set(Code(code));
    return std::nullopt;
}

}  // namespace kova::halftone
