// Weaves that print every dot once, worked out from a head's size.
#pragma once

#include <array>

#include "samples/weave_resource.h"

namespace kova::samples {

// The numbers of planes that InterleavedWeave() builds; it throws std::invalid_argument for any other. A design has as
// many phases as planes, and the engine's raster buffer packs no other such pair: it refuses them with 5006.
inline constexpr std::array PLANE_COUNTS = {1, 2, 4, 8, 16};

// The feed is (nozzles - overlap) / planes. It must be whole and have no factor in common with the pitch, nor may the
// planes; for the edges it must be at least planes x pitch - 1. A design prints every dot once at any page length, or
// with an edge at any length of at least twice the head's, 2 x nozzles x pitch rasters; a shorter page may be refused
// or misprinted. On endless paper the same holds for the length that the page starts with.
struct Interleave {
    int nozzles = 7;
    int pitch = 4;
    int planes = 1;  // one of PLANE_COUNTS
    // Nozzles at each end of the head that share their rasters with another pass, under mode 0. The two ends may not
    // meet: InterleavedWeave() throws std::invalid_argument for more than half the nozzles.
    int overlap = 0;
    int bits_per_dot = 2;
    Numbers row_offsets = {0};  // one row for each of the inks 0, 1, 2 and so on, which it prints under its own code
    bool upper_edge = false;    // short feeds at the top, instead of passes that begin above the page
    bool lower_edge = false;    // short feeds at the bottom; the page must be twice as long as the head

    int Feed() const { return (nozzles - overlap) / planes; }
};

WeaveDesign InterleavedWeave(const Interleave& interleave);

}  // namespace kova::samples
