// What the instances of both builds have in common, and the steps of their creation.
#pragma once

#include <cstdint>

#include "halftone/common/ink_set_list.h"
#include "halftone/common/memory_pool.h"
#include "halftone/common/nqm_records.h"
#include "halftone/engine/result_codes.h"

namespace kova::halftone {

// An instance lives in the pool that it owns, so destroying the pool deletes it with all that it holds.
struct EngineInstance {
    MemoryPool* pool = nullptr;
    EngineServiceTable services{};
    NqmImage image{};
    NqmHalftone halftone{};
    int32_t create_mode = 0;
    InkSetList ink_set;  // job start gives ink 0 its output id
    bool started = false;
};

// Checks the arguments, makes the pool and the ink set, and fills `instance` with them and copies of the records.
NqmResult OpenInstance(EngineInstance& instance, HostedPool& pool, const EngineServiceTable& services,
                       const NqmImage& image, const NqmHalftone& halftone, EngineBuild build);

// Replaces the pointer to a block of the caller's with one to a copy. False for a block that cannot be measured.
using MeasureBlock = std::span<const uint8_t> (*)(const uint8_t*);
bool AdoptOptionBlock(const uint8_t*& block, MeasureBlock measure, MemoryPool& pool);
void FreeOptionBlock(const uint8_t*& block, MemoryPool& pool);

// Writes the output ids as bytes and returns their number; 0 for a null buffer or an id that reads as 255.
int32_t CopyOutputOrder(const InkSetList& ink_set, uint8_t* order);
int32_t CopyRoughOutputOrder(int32_t ink_set_id, uint8_t* order, const EngineServiceTable* services, EngineBuild build);

}  // namespace kova::halftone
