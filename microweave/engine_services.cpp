/*
 * Fills the function table through which the engine gets memory, scans rasters for zeros, sends
 * bytes out and borrows resources. The functions keep no state: the output record or the cache
 * arrives as an untyped pointer and is cast back, so the caller must set each pointer to an object
 * of exactly that type.
 */
#include "microweave/engine_services.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/util/byte_order.h"
#include "base/util/memory.h"
#include "base/util/text.h"
#include "microweave/resource_cache.h"

namespace kova::microweave {
namespace {

constexpr size_t DEBUG_TEXT_CAPACITY = 1025;
// Two 64-bit words, 16 bytes, are tested with one OR.
constexpr int32_t SCAN_STEP = 2 * sizeof(uint64_t);

bool StepIsZero(const uint8_t* bytes) {
    return (LoadLittle<uint64_t>(bytes) | LoadLittle<uint64_t>(bytes + sizeof(uint64_t))) == 0;
}

// A size of 0 or less gives null and leaves the old block allocated. The test also keeps a
// negative size from becoming a huge unsigned one.
void* Reallocate(void* block, int32_t size) {
    return size > 0 ? std::realloc(block, static_cast<size_t>(size)) : nullptr;
}

void* Allocate(int32_t size) {
    return Reallocate(nullptr, size);
}

int Free(void* block) {
    const int freed = block ? 1 : 0;
    std::free(block);
    return freed;
}

void* Move(void* destination, const void* source, size_t size) {
    return std::memmove(destination, source, size);
}

// 0 tells the engine that the write was refused.
int32_t RasterOut(void* record, const uint8_t* bytes, int32_t length, bool) {
    const auto& output = *static_cast<const RasterOutRecord*>(record);
    return output.write ? output.write(output.context, bytes, length) : 0;
}

std::span<const uint8_t> GetResource(void* cache, int32_t key) {
    return static_cast<MicroweaveResourceCache*>(cache)->Load(key);
}

void ReleaseResource(void* cache, const uint8_t* data) {
    static_cast<MicroweaveResourceCache*>(cache)->Release(data);
}

KOVA_PRINTF_FORMAT(1, 2) void DebugPrint(const char* format, ...) {
    FixedText<DEBUG_TEXT_CAPACITY> text;
    va_list arguments;
    va_start(arguments, format);
    text.VFormat(format, arguments);
    va_end(arguments);
    // The finished text is not used as a format again, so a percent sign that came in with an
    // argument prints as it is.
    std::fputs(text.CStr(), stdout);
}

}  // namespace

TaviEnvironment MakeEnvironment() {
    return {
        .allocate = Allocate,
        .reallocate = Reallocate,
        .free = Free,
        .copy = MemCopy,
        .move = Move,
        .fill = MemFill,
        .count_leading_zero_bytes = CountLeadingZeroBytes,
        .count_trailing_zero_bytes = CountTrailingZeroBytes,
        .raster_out = RasterOut,
        .get_resource = GetResource,
        .release_resource = ReleaseResource,
        .debug_print = DebugPrint,
    };
}

// Whole steps are skipped while 16 bytes remain, then single bytes find the exact end, so nothing
// past count is read. With 20 bytes and the first nonzero at index 18, one step reaches 16 and two
// bytes reach 18. An all-zero line gives count.
int32_t CountLeadingZeroBytes(const uint8_t* bytes, int32_t count) {
    int32_t zeros = 0;
    while (count - zeros >= SCAN_STEP && StepIsZero(bytes + zeros)) zeros += SCAN_STEP;
    while (zeros < count && bytes[zeros] == 0) ++zeros;
    return zeros;
}

// The same scan from the end: with 20 bytes and the last nonzero at index 1, one step moves end to
// 4, single bytes move it to 2, and the result is 18.
int32_t CountTrailingZeroBytes(const uint8_t* bytes, int32_t count) {
    int32_t end = count;
    while (end >= SCAN_STEP && StepIsZero(bytes + end - SCAN_STEP)) end -= SCAN_STEP;
    while (end > 0 && bytes[end - 1] == 0) --end;
    return count - end;
}

}  // namespace kova::microweave
