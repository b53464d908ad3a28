#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "include/kova/halftone.h"
#include "render/job/halftone/halftone_module.h"
#include "render/job/halftone/line_pair_buffer.h"

namespace kova::render {

// The KOVA_HT handles with which one worker runs one conversion. They live from page to page, so that an engine whose
// settings stay the same keeps its tables, and end with the lane.
class ConversionLane {
public:
    enum class Pass {
        Rows,      // the next lines of the chunk; a last row without partner is held for the next band
        HeldLine,  // that row alone
    };

    explicit ConversionLane(const HalftoneModule& module) : m_Module(module) {}
    virtual ~ConversionLane() { SetHandleCount(0); }
    ConversionLane(const ConversionLane&) = delete;
    ConversionLane& operator=(const ConversionLane&) = delete;

    // Creates the handles, or sets them up again.
    virtual KovaErrorCode Initialize(const HtInitParam& record) = 0;
    virtual KovaErrorCode StartPage() = 0;

    // The rows that the following passes take. They are read only during Pass::Rows.
    void SetChunk(const HtDoParam& chunk) { m_Chunk = chunk; }
    // Produces lines into a cleared buffer; none once the chunk is used up.
    virtual KovaErrorCode Run(Pass pass, LinePairBuffer& out, LineRun& lines) = 0;

    std::span<const HtHandle> Handles() const { return m_Handles; }
    // The engine that takes the image's rows, and the one that makes the first layer's dots.
    HtHandle InputEngine() const { return m_Handles.empty() ? nullptr : m_Handles.front(); }
    virtual HtHandle OutputEngine() const { return InputEngine(); }

protected:
    // Ends the surplus; new ones are null.
    void SetHandleCount(size_t count) {
        for (; m_Handles.size() > count; m_Handles.pop_back()) {
            if (m_Handles.back()) m_Module.Terminate(m_Handles.back(), 0);
        }
        m_Handles.resize(count);
    }

    const HalftoneModule& m_Module;
    std::vector<HtHandle> m_Handles;
    HtDoParam m_Chunk{};
};

}  // namespace kova::render
