/*
 * Checks that an extra-ink setting is consistent: Off must carry no flags, while ExtraOnly and All
 * cannot do without COMPUTE_EXTRA.
 */
#include "halftone/common/value_block.h"

namespace kova::halftone {

bool ValidateExtraInk(ExtraInk& extra_ink) {
    switch (extra_ink.type) {
        case ExtraInk::Type::Off: return extra_ink.flags == 0;
        case ExtraInk::Type::OthersOnly: extra_ink.flags &= ~ExtraInk::COMPUTE_EXTRA; return true;
        default: return (extra_ink.flags & ExtraInk::COMPUTE_EXTRA) != 0;
    }
}

}  // namespace kova::halftone
