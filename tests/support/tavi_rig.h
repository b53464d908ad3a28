// A host for the weave engine's call API: resources from memory, output into a vector, and failures on demand.
// Its users link kova_microweave.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <vector>

#include "microweave/engine_services.h"
#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/tavi.h"

namespace kova::test {

// A page of halftoned lines; each line holds one raster for each ink.
struct DotPage {
    int32_t bits;
    int32_t line_bytes;
    int32_t inks;
    int32_t rasters;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(line_bytes * inks * rasters));

    const uint8_t* Line(int32_t y) const { return &bytes[static_cast<size_t>(y * inks * line_bytes)]; }
    std::span<uint8_t> Raster(int32_t ink, int32_t y) {
        return {&bytes[static_cast<size_t>((y * inks + ink) * line_bytes)], static_cast<size_t>(line_bytes)};
    }

    int32_t Width() const { return line_bytes * 8 / bits; }
    // 0 off the page.
    int Dot(int32_t ink, int64_t x, int64_t y) const {
        if (x < 0 || x >= Width() || y < 0 || y >= rasters) return 0;
        const uint8_t byte = Line(static_cast<int32_t>(y))[ink * line_bytes + x * bits / 8];
        return byte >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
    }
};

// For a test that builds the engine's modules itself, outside a call of the engine: their memory, for as long as this
// lives. The blocks go back to this environment's free function wherever they are freed.
class ModuleMemory {
public:
    ModuleMemory() = default;
    ModuleMemory(const ModuleMemory&) = delete;
    ModuleMemory& operator=(const ModuleMemory&) = delete;

private:
    microweave::TaviEnvironment m_Environment = microweave::MakeEnvironment();
    microweave::EngineMemoryScope m_Scope{m_Environment};
};

class TaviRig {
public:
    using Code = microweave::TaviErrorCode;

    TaviRig() {
        environment.raster_out = Write;
        environment.get_resource = Get;
        environment.release_resource = Release;
        environment.raster_out_record = environment.resource_context = environment.table_context = this;
    }
    TaviRig(const TaviRig&) = delete;
    TaviRig& operator=(const TaviRig&) = delete;
    ~TaviRig() { EndJob(); }

    Code StartJob(const DotPage& page, int32_t instruction) {
        const microweave::PrintDataInfo data{page.line_bytes, page.rasters, static_cast<int16_t>(page.inks)};
        const microweave::JobOption option{correction, shifts.data(), instruction};
        return MW_StartJob(&job, &identifier, &data, &option, &off_area, &environment);
    }

    void EndJob() {
        if (!job) return;
        writes_left = 0;
        MW_EndPage(job);
        MW_EndJob(job);
        job = nullptr;
    }

    // The environment grants this many more blocks. The count is shared by all rigs.
    void LimitAllocations(int blocks) {
        static int blocks_left;
        blocks_left = blocks;
        environment.allocate = [](int32_t size) {
            return blocks_left-- > 0 ? microweave::MakeEnvironment().allocate(size) : nullptr;
        };
    }

    template <typename T>
    Code Set(microweave::SetKind kind, const T& value) {
        return MW_SetValue(job, kind, &value);
    }

    // Hands over rasters first to end - 1, `band` at a time.
    Code Draw(const DotPage& page, int32_t first, int32_t end, int32_t band = 16) {
        for (int32_t y = first; y < end; y += band) {
            m_Lines.clear();
            for (int32_t line = y; line < end && line < y + band; ++line) m_Lines.push_back(page.Line(line));
            const microweave::RasterData data{m_Lines.data(), page.line_bytes, static_cast<int16_t>(m_Lines.size()), y};
            if (const Code code = MW_DrawData(job, &data)) return code;
        }
        return microweave::TAVI_OK;
    }

    Code PrintPage(const DotPage& page, std::span<const uint8_t> inks, int32_t left_offset = 0, int32_t band = 16) {
        if (const Code code = MW_StartPage(job, left_offset, inks.data())) return code;
        if (const Code code = Draw(page, 0, page.rasters, band)) return code;
        return MW_EndPage(job);
    }

    // Set these before StartJob().
    microweave::TaviEnvironment environment = microweave::MakeEnvironment();
    microweave::JobIdentifier identifier{.version_major = 1, .version_minor = 5};
    int16_t correction = 0;
    std::vector<int8_t> shifts = std::vector<int8_t>(microweave::MAX_INKS);
    std::map<int32_t, std::vector<uint8_t>> resources;

    size_t writes_left = std::numeric_limits<size_t>::max();  // later ones are refused
    std::vector<uint8_t> output;
    int resources_on_loan = 0;
    microweave::OffArea off_area{};
    microweave::TaviJob* job = nullptr;

private:
    static int32_t Write(void* record, const uint8_t* bytes, int32_t length, bool) {
        auto& rig = *static_cast<TaviRig*>(record);
        if (rig.writes_left == 0) return 0x100;  // only the low byte counts
        --rig.writes_left;
        rig.output.insert(rig.output.end(), bytes, bytes + length);
        return 1;
    }

    static std::span<const uint8_t> Get(void* context, int32_t key) {
        auto& rig = *static_cast<TaviRig*>(context);
        const auto found = rig.resources.find(key);
        if (found == rig.resources.end() || found->second.empty()) return {};
        ++rig.resources_on_loan;
        return found->second;
    }

    static void Release(void* context, const uint8_t*) { --static_cast<TaviRig*>(context)->resources_on_loan; }

    std::vector<const uint8_t*> m_Lines;
};

}  // namespace kova::test
