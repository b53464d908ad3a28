// Weaves that print every dot once, worked out from a head's size.
#pragma once

#include "samples/weave_resource.h"

namespace kova::samples {

// The feed is (nozzles - overlap) / planes. It must be whole and have no factor in common with the pitch, nor may the
// planes; for the edges it must be at least planes x pitch - 1. With one plane and a pitch of 1, one page length in
// each feed leaves the lower edge no pass of its own, and the engine refuses that page.
struct Interleave {
    int nozzles = 7;
    int pitch = 4;
    int planes = 1;
    int overlap = 0;  // nozzles at each end of the head that share their rasters with another pass, under mode 0
    int bits_per_dot = 2;
    Numbers row_offsets = {0};  // one row for each of the inks 0, 1, 2 and so on, which it prints under its own code
    bool upper_edge = false;    // short feeds at the top, instead of passes that begin above the page
    bool lower_edge = false;    // short feeds at the bottom; the page must be twice as long as the head

    int Feed() const { return (nozzles - overlap) / planes; }
};

WeaveDesign InterleavedWeave(const Interleave& interleave);

}  // namespace kova::samples
