#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "halftone/common/nqm_records.h"
#include "halftone/frontend/setup/setup_request.h"

namespace kova::halftone {

// Throws unless the conversion's custom parameters are all ones that halftoning knows.
void CheckCustomParamIds(const SetupRequest& request);

// The host's adjustments of colour and ink. A custom parameter of the conversion stands in for the job's parameter.
class HostOptions {
public:
    // Reads them and enters them into an option record, which then points into this object. `printer_inks` gives the
    // duties their positions.
    void SetOptions(const SetupRequest& request, std::span<const int32_t> printer_inks, NqmOption& option);

    // Whether the request has the values that were entered last. One that has gone missing counts as unchanged.
    bool Match(const SetupRequest& request) const;

private:
    void SetColourControl(const SetupRequest& request, NqmOption& option);
    void SetCustomArrays(const SetupRequest& request, std::span<const int32_t> printer_inks, NqmOption& option);
    void SetUserSpecColor(const SetupRequest& request, NqmOption& option);
    bool ColourControlMatches(const SetupRequest& request) const;

    NqmColorAdj m_ColourControl;
    std::vector<uint8_t> m_PrinterId;
    std::vector<uint8_t> m_CalibTable;
    std::vector<int32_t> m_Duties;
    std::vector<uint8_t> m_UserSpecColor;
};

}  // namespace kova::halftone
