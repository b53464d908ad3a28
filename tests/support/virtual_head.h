// A print head that knows only its own geometry and the bytes that it is sent.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <span>

#include "samples/printer_stream.h"

namespace kova::test {

struct VirtualHead {
    // What prints under one ink code.
    struct NozzleRow {
        int ink;
        int64_t offset = 0;  // rasters from the paper's position to the first nozzle
        // On a row that holds several inks, `ink`, the next ink, and so on.
        int64_t nozzles_per_ink = std::numeric_limits<int64_t>::max();
    };

    int64_t pitch;        // rasters between nozzles
    int64_t column_step;  // dots between two firings
    int64_t start;        // the paper's position before the first feed
    std::map<uint8_t, NozzleRow> rows;

    // One page's dots, by ink. Throws for a malformed stream, a feed backwards, an unknown ink code, or a dot above
    // the page.
    std::map<int, samples::DotPlane> Print(std::span<const uint8_t> stream) const;
};

}  // namespace kova::test
