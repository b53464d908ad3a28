// An independent walk through a set-up product.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/util/byte_reader.h"

namespace kova::test {

using Numbers = std::vector<int64_t>;

// Reads fields of the given sizes, or a run of one size.
struct Fields : ByteReader {
    explicit Fields(std::span<const uint8_t> bytes) : ByteReader(bytes, ByteOrder::Little) {}

    // Size 1 and 2 read one and two bytes; any other size reads four. Running out of bytes fails
    // the calling test.
    Numbers Next(const std::vector<int>& sizes) {
        Numbers values;
        for (const int size : sizes) values.push_back(size == 1 ? U8() : size == 2 ? U16() : U32());
        EXPECT_TRUE(Ok());
        return values;
    }

    Numbers Run(size_t count, int size) { return Next(std::vector<int>(count, size)); }

    // Moves to an absolute offset and returns the object, so a read can be chained to it.
    Fields& From(int64_t offset) {
        Seek(static_cast<uint64_t>(offset));
        return *this;
    }
};

// Expects records of tag, payload length and payload, closed by a zero tag and a zero length with
// nothing behind them. The payloads are views, so the bytes passed in must outlive this object.
struct SetupProduct {
    explicit SetupProduct(std::span<const uint8_t> bytes) {
        ByteReader in(bytes, ByteOrder::Little);
        for (uint32_t tag; (tag = in.U32()) != 0;) {
            tags.push_back(tag);
            payloads[tag] = in.Take(in.U32());
            EXPECT_EQ(payloads[tag].size() % 4, 0u);
        }
        EXPECT_EQ(in.U32(), 0u);
        EXPECT_TRUE(in.Ok() && in.Remaining() == 0);
    }

    Fields operator[](uint32_t tag) const { return Fields(payloads.at(tag)); }
    // The 8 bytes added are the record's tag and length fields. An absent tag throws.
    int32_t RecordSize(uint32_t tag) const { return static_cast<int32_t>(payloads.at(tag).size() + 8); }

    // Tags in the order read, repeats included; payloads keeps just the last record of a repeated
    // tag.
    Numbers tags;
    std::map<uint32_t, std::span<const uint8_t>> payloads;
};

}  // namespace kova::test
