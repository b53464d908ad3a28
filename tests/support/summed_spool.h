// A host's spool that sums the bytes up as they come, and asks for no memory: for tests that refuse allocations.
// With a spool buffer the bytes arrive on the engine's writer thread while the test reads the sums, so they are
// atomic; only one thread delivers at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>

#include "include/kova/kova.h"

namespace kova::test {

struct SummedSpool {
    std::atomic<uint32_t> checksum = 0;
    std::atomic<int64_t> bytes = 0;

    SummedSpool() = default;
    SummedSpool(const SummedSpool& other) : checksum(other.checksum.load()), bytes(other.bytes.load()) {}
    SummedSpool& operator=(const SummedSpool& other) {
        checksum = other.checksum.load();
        bytes = other.bytes.load();
        return *this;
    }

    bool operator==(const SummedSpool& other) const {
        return checksum.load() == other.checksum.load() && bytes.load() == other.bytes.load();
    }
    friend std::ostream& operator<<(std::ostream& out, const SummedSpool& spool) {
        return out << spool.bytes.load() << " bytes, checksum " << spool.checksum.load();
    }

    // A SpoolFunc whose user data is the SummedSpool.
    static KovaCallback Callback() { return reinterpret_cast<KovaCallback>(&Receive); }

private:
    static int32_t KOVA_CALL Receive(void* user_data, const uint8_t* bytes, int32_t length) {
        auto& spool = *static_cast<SummedSpool*>(user_data);
        uint32_t sum = spool.checksum.load();
        for (int32_t i = 0; i < length; ++i) sum = sum * 31 + bytes[i];
        spool.checksum = sum;
        spool.bytes += length;
        return 1;
    }
};

}  // namespace kova::test
