// KOVA_MW's side of the TaviEnvironment.
#pragma once

#include <cstdint>

#include "include/kova/microweave.h"
#include "microweave/tavi/environment.h"

namespace kova::microweave {

// What TaviEnvironment::raster_out_record points to. Without a function every write is refused.
struct RasterOutRecord {
    void* context;
    RasterOutFunc write;
};

// Every function of the table. The caller adds the record and the two contexts, each a MicroweaveResourceCache.
TaviEnvironment MakeEnvironment();

int32_t CountLeadingZeroBytes(const uint8_t* bytes, int32_t count);
int32_t CountTrailingZeroBytes(const uint8_t* bytes, int32_t count);

}  // namespace kova::microweave
