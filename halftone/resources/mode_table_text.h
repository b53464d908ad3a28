// The layout of the mode table's text: where its lines lie, and how a line falls into fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halftone/common/engine_build.h"

namespace kova::halftone {

using ModeFields = std::vector<std::string>;

struct ModeTableText {
    ModeFields header;
    std::vector<ModeFields> records;
    ModeFields halftone_names;
    ModeFields media_names;
    ModeFields colour_doc_types;
    ModeFields mono_doc_types;
};

std::optional<ModeTableText> ReadModeTableText(std::string_view text, EngineBuild build);

}  // namespace kova::halftone
