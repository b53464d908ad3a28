#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/util/byte_writer.h"

namespace kova::test {

// The least ICC printer profile that the calibration check reads, and the header of a resource that was made for it.
struct CalibrationPair {
    explicit CalibrationPair(std::string_view colour_space = "RGB ") {
        ByteWriter icc(ByteOrder::Big);
        icc.U32(163).Zeros(8).Text("prtr").Text(colour_space).Zeros(4);
        icc.U16(2024).U16(5).U16(17).U16(9).U16(30).U16(0).PadTo(128);
        icc.U32(1).Text("desc").U32(144).U32(19);
        icc.Text("desc").Zeros(4).U32(7).Text("Glossy").Zeros(1);
        profile = icc.Release();

        ByteWriter block(ByteOrder::Little);
        block.Text("KECC").PadTo(292).Bytes(std::span(profile).first(128)).Text("Glossy").PadTo(1024);
        resource = block.Release();
    }

    std::vector<uint8_t> profile;
    std::vector<uint8_t> resource;
};

}  // namespace kova::test
