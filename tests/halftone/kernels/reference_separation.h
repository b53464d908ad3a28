// A slow separation that the kernels are held against. It shares no code with them: it works ink by ink on plain
// integers, walks the input with a countdown, and keeps each role as a loop of its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "halftone/kernels/separation_kernel.h"

namespace kova::test {

enum class ReferenceRole { OneRow, TwoRow, DirectInk, HalfScale };

struct ReferenceOptions {
    int channels = 3;
    bool threshold = false;
    bool blank = false;
    bool extra_ink = false;
};

struct ReferenceJob {
    ReferenceOptions options;
    ReferenceRole role;
    int inks;
    int blank_clear_ink;
    bool gamma_average;
};

// Two rows for every ink, then two rows of attribute bytes.
using ReferenceRows = std::vector<std::array<std::vector<uint8_t>, 2>>;

// Overwrites the pixels that a kernel must write, and no others.
void SeparateSlowly(const ReferenceJob& job, const halftone::SeparationArgs& args, ReferenceRows& rows);

}  // namespace kova::test
