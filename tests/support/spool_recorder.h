#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "include/kova/kova.h"

namespace kova::test {

// The receiving end of a TaggedSpoolFunc. Read it only while no writer thread can be calling.
struct SpoolRecorder {
    using Write = std::pair<int32_t, std::string>;  // tag, bytes

    std::vector<Write> writes;
    std::function<bool(const std::string&)> accepts = [](const std::string&) { return true; };

    static KovaCallback Callback() { return reinterpret_cast<KovaCallback>(&Receive); }

    std::string Bytes() const {
        std::string bytes;
        for (const Write& write : writes) bytes += write.second;
        return bytes;
    }

private:
    static int32_t KOVA_CALL Receive(void* self, const uint8_t* bytes, int32_t length, int32_t tag) {
        auto& recorder = *static_cast<SpoolRecorder*>(self);
        std::string text(bytes, bytes + length);
        if (!recorder.accepts(text)) return 0;
        recorder.writes.emplace_back(tag, std::move(text));
        return 1;
    }
};

}  // namespace kova::test
