/*
 * Checks how the calibration cache converts the colour resources that a host lists, and how it
 * shows them to the host in a binary block. The fixture puts calibration, switch and lists into
 * `instance`; the cache reaches them through the callbacks in `host.init` and fetches the
 * resources from `provider`. The first tests judge the returned bytes, the fetches and the block;
 * the last two run whole handles and count block writes.
 */
#include "halftone/frontend/resource/calibration_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "base/util/byte_order.h"
#include "cmm/codec/packed_table.h"
#include "samples/calibration_resource.h"
#include "samples/icc_profile_builder.h"
#include "tests/halftone/frontend/halftone_host.h"
#include "tests/support/colour_set_bytes.h"

namespace kova::test {
namespace {

using halftone::CalibrationCache;
using halftone::SharedResource;
using samples::UnitColour;

constexpr int32_t TABLE = 1;
constexpr int32_t LISTED = 5;
constexpr size_t ENTRY_COUNT = 536;
// An entry begins 8 bytes before its id, at 540. The fields read below end at 560, and 860 lies
// 320 bytes behind 540, which is sixteen times 20.
constexpr size_t FIRST_ENTRY_ID = 548;

// Turns {1, 0, 0, 0} into {0, 1, 0, 0}.
Bytes SwappingLink() {
    return samples::CmykLinkProfile([](const UnitColour& c) { return UnitColour{c[1], c[0], c[2], c[3]}; }, 5);
}

// Has the same small colour set under every id.
class CountingProvider : public halftone::ResourceProvider {
public:
    // Gives out one and the same pointer, so a test can tell an untouched resource by identity.
    SharedResource GetEntry(int32_t, int32_t) const override {
        ++fetches;
        return colour_set;
    }

    // The outputs are the first two node coordinates. A swapping link exchanges them, which makes
    // a converted set differ from its source.
    SharedResource colour_set = std::make_shared<Bytes>(CmykColourSet({0, 255}, {1, 2}, [](const Numbers& node) {
        return Numbers{node[0], node[1]};
    }));
    // Atomic and mutable because the const GetEntry may run on several threads.
    mutable std::atomic<int> fetches = 0;
};

class CalibrationCacheTest : public testing::Test {
protected:
    CalibrationCacheTest() {
        instance.bytes[PARAM_CALIBRATION_RESOURCE] = samples::CalibrationResource(SwappingLink(), "paper");
        instance.ints[PARAM_CALIBRATION_CHECKED] = {1};
        instance.ints[PARAM_CALIBRATED_RESOURCES_1] = {samples::SAMPLE_CMYK_COLOUR_SET};
        instance.ints[PARAM_CALIBRATED_RESOURCES_3] = {4, LISTED};
    }

    std::shared_ptr<CalibrationCache> Share() { return CalibrationCache::Share(host.init, {}); }
    // Throws when there is no block or the offset lies behind its end, so a missing block fails
    // the test.
    int32_t BlockWord(size_t offset) {
        return LoadLittle<int32_t>(&instance.bytes[PARAM_CALIBRATION_CACHE].at(offset));
    }

    HostInstance instance;
    // Declared after `instance` and so destroyed before it: HTIF_Terminate can still call back
    // into the host.
    HostHandle host{instance, 16};
    CountingProvider provider;
};

TEST_F(CalibrationCacheTest, ConvertsAListedResourceOnceForAllThreads) {
    instance.ints[PARAM_TARGET_INK_RATE] = {77};
    auto cache = Share();
    // An unlisted id comes back as the provider's own pointer. This may fetch too, hence the reset
    // below.
    EXPECT_EQ(cache->Get(provider, TABLE, LISTED + 1), provider.colour_set);
    provider.fetches = 0;

    SharedResource results[3];
    {
        // Leaving this scope joins the threads, so the results are complete before they are read.
        std::vector<std::jthread> threads;
        for (SharedResource& result : results)
            threads.emplace_back([&] { result = Share()->Get(provider, TABLE, LISTED); });
    }
    EXPECT_EQ(provider.fetches, 1);
    ASSERT_TRUE(results[0] && *results[0] != *provider.colour_set);
    EXPECT_EQ(std::ranges::count(results, results[0]), 3);

    ASSERT_EQ(instance.bytes[PARAM_CALIBRATION_CACHE].size(), 892u);
    EXPECT_EQ((Ints{BlockWord(28), BlockWord(ENTRY_COUNT), BlockWord(FIRST_ENTRY_ID), BlockWord(552), BlockWord(860)}),
              (Ints{77, 1, LISTED, int32_t(results[0]->size()), int32_t(SwappingLink().size())}));
    // The host can reach the converted bytes through the entry.
    const uint8_t* entry = &instance.bytes[PARAM_CALIBRATION_CACHE][FIRST_ENTRY_ID - 8];
    // With 32-bit pointers the address is the word at 16 in the entry. With 64-bit ones it is the
    // first 8 bytes, copied because 540 is no multiple of 8.
    uintptr_t address = LoadLittle<uint32_t>(entry + 16);
    if constexpr (sizeof(address) > sizeof(uint32_t)) std::memcpy(&address, entry, sizeof address);
    EXPECT_EQ(address, reinterpret_cast<uintptr_t>(results[0]->data()));
    // The threads' shares were temporaries, so this drops the last owner, and the block is
    // emptied.
    cache.reset();
    EXPECT_TRUE(instance.bytes[PARAM_CALIBRATION_CACHE].empty());
}

TEST_F(CalibrationCacheTest, HoldsSixteenResources) {
    const auto cache = Share();
    instance.bytes[PARAM_CALIBRATION_RESOURCE] = {'o', 't', 'h', 'e', 'r'};
    // Seventeen ids: 100 to 115 are held, and 116 yields null rather than an unconverted resource.
    for (int32_t id = 100; id <= 116; ++id) {
        instance.ints[PARAM_CALIBRATED_RESOURCES_2].push_back(id);
        const SharedResource result = cache->Get(provider, TABLE, id);
        // A calibration of no known kind changes nothing.
        EXPECT_TRUE(id < 116 ? result && *result == *provider.colour_set : !result) << id;
    }
}

TEST_F(CalibrationCacheTest, TakesAPackedLinkButNoDamagedCalibration) {
    const Bytes block = instance.bytes[PARAM_CALIBRATION_RESOURCE];
    const auto convert = [&](const Bytes& calibration) {
        instance.bytes[PARAM_CALIBRATION_RESOURCE] = calibration;
        // The temporary is the one owner, so the next call begins with a new cache and cannot
        // repeat an earlier result.
        const SharedResource result = Share()->Get(provider, TABLE, LISTED);
        return result ? *result : Bytes();
    };
    const auto patched = [&](size_t offset, uint32_t value) {
        Bytes bytes = block;
        StoreLittle(&bytes[offset], value);
        return bytes;
    };

    Bytes packed;
    ASSERT_EQ(cmm::PackTable(SwappingLink(), packed), 0);
    packed.resize(std::max<size_t>(packed.size(), 769));
    EXPECT_EQ(convert(packed), convert(block));
    // Without this, two failed conversions would pass as equal above.
    EXPECT_NE(convert(block), Bytes());

    const Bytes damaged[] = {patched(4, 0xFFFFFFF8), patched(284, block.size() + 1), patched(284, 768),
                             patched(284, block.size() - 100), Bytes(block.begin(), block.begin() + 300)};
    for (const Bytes& calibration : damaged) EXPECT_EQ(convert(calibration), Bytes()) << &calibration - damaged;
}

TEST_F(CalibrationCacheTest, HandlesFollowTheHostFromOneCalibrationToTheNext) {
    HostHandle other(instance, 16);
    const TestImage cyan = TestImage::Flat(16, 4, {255, 0, 0, 0});
    // Whether cyan comes out as cyan, on both handles alike.
    const auto prints_cyan = [&] {
        for (HostHandle* handle : {&host, &other}) {
            handle->UseCmyk();
            EXPECT_EQ(handle->Start(), KOVA_OK);
        }
        const Planes dots = host.Print(cyan);
        EXPECT_EQ(other.Print(cyan), dots);
        return dots[0] > dots[1];
    };
    // The block is written when it is made and after each conversion.
    int& block_writes = instance.writes[PARAM_CALIBRATION_CACHE];

    EXPECT_FALSE(prints_cyan());
    // One write for making the cache and one for the conversion, although two handles started:
    // they share both.
    EXPECT_EQ(block_writes, 2);
    const auto identity = samples::CmykLinkProfile([](const UnitColour& colour) { return colour; }, 2);
    instance.bytes[PARAM_CALIBRATION_RESOURCE] = samples::CalibrationResource(identity, "paper");
    EXPECT_TRUE(prints_cyan());
    EXPECT_EQ(block_writes, 4);
    EXPECT_EQ(BlockWord(FIRST_ENTRY_ID), samples::SAMPLE_CMYK_COLOUR_SET);

    instance.ints[PARAM_CALIBRATION_CHECKED] = {0};
    EXPECT_TRUE(prints_cyan());
    // The identity link prints cyan as well, so it is the empty block that shows that both handles
    // let the cache go.
    EXPECT_TRUE(instance.bytes[PARAM_CALIBRATION_CACHE].empty());
}

TEST_F(CalibrationCacheTest, ACalibrationShorterThanTheComparedHeadIsNewAtEveryStart) {
    const TestImage cyan = TestImage::Flat(16, 4, {255, 0, 0, 0});
    const int& block_writes = instance.writes[PARAM_CALIBRATION_CACHE];
    host.UseCmyk();
    // Whether a second start with the same calibration makes the cache again.
    const auto starts_anew = [&](size_t calibration_bytes) {
        instance.bytes[PARAM_CALIBRATION_RESOURCE] = Bytes(calibration_bytes, 'x');
        EXPECT_EQ(host.Start(), KOVA_OK);
        host.Print(cyan);
        // Read after a page, so that the writes of the first start and its conversion do not count
        // as a new cache.
        const int writes = block_writes;
        EXPECT_EQ(host.Start(), KOVA_OK);
        host.Print(cyan);
        return block_writes != writes;
    };
    EXPECT_FALSE(starts_anew(768));
    EXPECT_FALSE(starts_anew(2000));
    EXPECT_TRUE(starts_anew(767));
    EXPECT_TRUE(starts_anew(1));
}

}  // namespace
}  // namespace kova::test
