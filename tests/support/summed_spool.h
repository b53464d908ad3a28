// A host's spool that sums the bytes up as they come, and asks for no memory: for tests that refuse allocations.
#pragma once

#include <cstdint>
#include <ostream>

#include "include/kova/kova.h"

namespace kova::test {

struct SummedSpool {
    uint32_t checksum = 0;
    int64_t bytes = 0;

    bool operator==(const SummedSpool&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SummedSpool& spool) {
        return out << spool.bytes << " bytes, checksum " << spool.checksum;
    }

    // A SpoolFunc whose user data is the SummedSpool.
    static KovaCallback Callback() { return reinterpret_cast<KovaCallback>(&Receive); }

private:
    static int32_t KOVA_CALL Receive(void* user_data, const uint8_t* bytes, int32_t length) {
        auto& spool = *static_cast<SummedSpool*>(user_data);
        for (int32_t i = 0; i < length; ++i) spool.checksum = spool.checksum * 31 + bytes[i];
        spool.bytes += length;
        return 1;
    }
};

}  // namespace kova::test
