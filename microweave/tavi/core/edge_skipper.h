#pragma once

#include <cstdint>
#include <optional>

#include "microweave/tavi/core/pass_writer.h"

namespace kova::microweave {

// Where a page's passes have got to.
struct PassProgress {
    int64_t print_length = 0;
    int64_t pass_number = 0;  // passes done, also those that were skipped or only signalled
    bool page_done = false;
};

// Passes over blank paper without printing, and starts the pattern afresh at the next dots. It is idle until
// Activate(), which no job calls as long as the RasterBuffer cannot tell blank rasters from others.
class EdgeSkipper {
public:
    explicit EdgeSkipper(const CoreModules& modules) : m_Modules(modules) {}

    // Skipping ends at `limit`, or else at the page's end.
    void Activate(std::optional<int64_t> limit);

    // Called before each pass. True when it has moved the LogicEngine to another one.
    bool Skip(PassProgress& progress);

private:
    static constexpr int64_t JUST_RESTARTED = -1;

    bool StartsPeriod(const PassProgress& progress) const;
    bool AreOffsetInksBlank(int64_t start) const;
    void SkipPasses(PassProgress& progress, int64_t end, bool to_next_period);
    int64_t BlankLead(int64_t raster, int64_t position) const;

    CoreModules m_Modules;
    bool m_Active = false;
    std::optional<int64_t> m_Limit;
    int64_t m_NextStart = 0;  // 0: the search starts at the head
};

}  // namespace kova::microweave
