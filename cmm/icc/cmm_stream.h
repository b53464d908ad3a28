#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "cmm/icc/cmm_types.h"

namespace kova::cmm {

enum class SeekOrigin { Start = 0, End = 1, Current = 2 };

// The bytes of a profile, in memory or in a file. Destroying the stream closes it.
class CmmStream {
public:
    virtual ~CmmStream() = default;

    // Both return the number of bytes moved: fewer than asked for at the end, 0 on failure.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    virtual size_t Write(std::span<const uint8_t> data) = 0;

    // Fails before the start and beyond INT32_MAX; a position past the end is allowed.
    virtual bool Seek(int32_t offset, SeekOrigin origin) = 0;

    // In bytes; 0 when it cannot be told. May move the position.
    virtual int32_t Length() = 0;
};

// Null for an unknown kind of location or a file that does not open. A memory stream borrows the bytes, which must be
// writable when `write` is set.
std::unique_ptr<CmmStream> OpenCmmStream(const CmmProfileLocation& location, bool read, bool write);

}  // namespace kova::cmm
