/*
 * Checks the table encoder against streams worked out by hand, against the plain packer and by
 * decoding its output again. Patchwork makes the larger inputs and Compress trims each stream to
 * the length the encoder returns. Further tests run the encoder on several threads and give it too
 * small a buffer.
 */
#include "cmm/codec/table_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include "base/codec/table_decoder.h"
#include "tests/cmm/codec/reference_packer.h"

namespace kova::cmm {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& input) {
    // Twice the input is ample, as the plain packer's codes have at most 12 bits for a literal.
    Bytes stream(2 * input.size() + 8);
    stream.resize(CompressTable(input, stream));
    return stream;
}

Bytes Text(std::string_view text) {
    return {text.begin(), text.end()};
}

// Random bytes from a small or a large alphabet, mixed with repeats of any length and distance.
Bytes Patchwork(size_t size, uint32_t alphabet) {
    // Seeding with the size makes each input repeatable. Distances reach 32768 and repeats 511
    // bytes, beyond the 16127 and 257 that one copy of the plain packer can span.
    std::mt19937 random(static_cast<uint32_t>(size));
    Bytes bytes;
    while (bytes.size() < size) {
        bytes.push_back(static_cast<uint8_t>(random() % alphabet));
        if (random() % 12 != 0) continue;
        const size_t distance = 1 + random() % std::min<size_t>(bytes.size(), 1u << random() % 16);
        for (size_t count = random() % (1u << random() % 10); count > 0; --count)
            bytes.push_back(bytes[bytes.size() - distance]);
    }
    bytes.resize(size);
    return bytes;
}

TEST(TableEncoder, WritesStreamsWorkedOutByHand) {
    EXPECT_EQ(Compress(Text("abc")), (Bytes{3, 0, 0, 0, 0x61, 0x62, 0x63}));
    // The copy has distance 3 and length 9, stored as 7, so its symbol is 257 + 9 * 2 + 3 = 278
    // with the 9-bit code 398. The bits 110001110, 1 and 11 make C7 70.
    EXPECT_EQ(Compress(Text("abcabcabcabc")), (Bytes{12, 0, 0, 0, 0x61, 0x62, 0x63, 0xC7, 0x70}));
    // A literal, three copies of 257 bytes (9 + 7, 9 and 9 bits), then 228 literals.
    EXPECT_EQ(Compress(Bytes(1000)).size(), 4u + (8 + 34 + 228 * 8 + 7) / 8);
}

TEST(TableEncoder, AgreesWithThePlainPackerAndDecodesBack) {
    codec::DecompressWorkArea work_area;
    for (const uint32_t alphabet : {2, 5, 256}) {
        // The sizes lie around the longest copy of 257 bytes and at the window size, and 70000
        // goes round the window four times.
        for (const size_t size : {1, 2, 3, 4, 255, 256, 257, 258, 259, 3000, 16384, 70000}) {
            SCOPED_TRACE(testing::Message() << size << " bytes of " << alphabet);
            const Bytes input = Patchwork(size, alphabet);
            const Bytes stream = Compress(input);
            EXPECT_TRUE(stream == test::ReferenceCompress(input));

            Bytes output(size);
            EXPECT_EQ(codec::DecompressTable(stream, output, work_area), size);
            EXPECT_TRUE(output == input);
        }
    }
}

TEST(TableEncoder, PacksOnSeveralThreadsAtOnce) {
    std::vector<Bytes> inputs;
    for (uint32_t i = 0; i < 8; ++i) inputs.push_back(Patchwork(20000 + 1000 * i, i % 2 == 0 ? 5 : 256));
    std::vector<Bytes> streams(inputs.size());
    {
        // Each thread writes its own element, and the jthreads join at the end of this block,
        // before the streams are read.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < inputs.size(); ++i) {
            threads.emplace_back([&, i] {
                for (int round = 0; round < 3; ++round) streams[i] = Compress(inputs[i]);
            });
        }
    }
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_TRUE(streams[i] == test::ReferenceCompress(inputs[i])) << i;
}

TEST(TableEncoder, DropsWhatDoesNotFit) {
    Bytes stream(6);
    // The whole stream would take ten bytes. The size field still counts all six letters, though
    // only two follow.
    EXPECT_EQ(CompressTable(Text("abcdef"), stream), 6u);
    EXPECT_EQ(stream, (Bytes{6, 0, 0, 0, 'a', 'b'}));
}

}  // namespace
}  // namespace kova::cmm
