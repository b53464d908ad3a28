// What the extra-ink settings do to a node of the colour table before a kernel uses it.
#pragma once

#include <cstdint>

#include "halftone/common/value_block.h"
#include "halftone/pipeline/colour/tone/double_gamma.h"

namespace kova::halftone {

// Copies a packed node, with the extra ink computed from the others and every ink scaled by the ratio for
// `brightness` (the colour's largest channel), as far as the flags ask for either.
void TreatExtraInkNode(const ExtraInk& settings, const GammaTables& gamma, int brightness, int ink_count,
                       const uint32_t* node, uint32_t* treated);

// Whether the output type lets this plane have its ink.
constexpr bool ReceivesInk(const ExtraInk& settings, int plane) {
    return settings.type == ExtraInk::Type::All ||
           (settings.type == ExtraInk::Type::ExtraOnly) == (plane == settings.extra_plane);
}

}  // namespace kova::halftone
