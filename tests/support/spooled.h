// What a job sent, summed up as it comes, for hosts that must allocate nothing while the job runs.
#pragma once

#include <cstdint>
#include <ostream>

#include "include/kova/kova.h"

namespace kova::test {

struct Spooled {
    uint32_t checksum = 0;
    int64_t bytes = 0;

    bool operator==(const Spooled&) const = default;

    // A SpoolFunc whose user data is a Spooled.
    static KovaCallback Callback() { return reinterpret_cast<KovaCallback>(&Receive); }

private:
    static int32_t KOVA_CALL Receive(void* self, const uint8_t* bytes, int32_t length) {
        auto& spooled = *static_cast<Spooled*>(self);
        for (int32_t i = 0; i < length; ++i) spooled.checksum = spooled.checksum * 31 + bytes[i];
        spooled.bytes += length;
        return 1;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Spooled& spooled) {
    return out << spooled.bytes << " bytes, checksum " << spooled.checksum;
}

}  // namespace kova::test
