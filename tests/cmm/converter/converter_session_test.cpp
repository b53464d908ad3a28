/*
 * Checks a session that loads a colour set, runs the requested steps on it and keeps the result.
 * Load comes first, then callbacks and options, then Execute, whose output is read through Result.
 * Failed runs and refused replacements leave the earlier result or source in place.
 */
#include "cmm/converter/converter_session.h"

#include <gtest/gtest.h>

#include "tests/support/colour_set_bytes.h"

namespace kova::cmm {
namespace {

using test::Numbers;

ByteBuffer TwoInkSet(const test::NodeFunction& outputs, const std::vector<uint8_t>& inks = {1, 2}) {
    return test::CmykColourSet({0, 100, 200}, inks, outputs);
}

Numbers CyanAndBlack(const Numbers& node) {
    return {node[0], node[3]};
}

// std::span has no equality operator, and a copy lets a session load its own result from bytes
// that it does not hold.
ByteBuffer Copy(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(ConverterSession, PacksItsResultUnlessToldNotTo) {
    const ByteBuffer source = TwoInkSet(CyanAndBlack);
    ConverterSession session;
    ASSERT_EQ(session.Load(source), CONV_OK);
    EXPECT_TRUE(session.Result().empty());

    // Even without a step the set is packed. Loading that and keeping it unpacked must restore the
    // source byte for byte.
    ASSERT_EQ(session.Execute(0), CONV_OK);
    EXPECT_EQ(codec::ReadTableWrapper(session.Result()).kind, codec::WrapperKind::Planar);
    ASSERT_EQ(session.Load(Copy(session.Result())), CONV_OK);
    session.SetKeepUnpacked(true);
    ASSERT_EQ(session.Execute(0), CONV_OK);
    EXPECT_EQ(Copy(session.Result()), source);
}

TEST(ConverterSession, RunsCallbacksInChannelOrderAndAlwaysFromTheSource) {
    ConverterSession session;
    ASSERT_EQ(session.Load(TwoInkSet(CyanAndBlack)), CONV_OK);
    session.SetKeepUnpacked(true);
    EXPECT_EQ(session.Execute(CONV_STEP_INK_CALLBACKS), CONV_ERR_NO_DATA);
    EXPECT_EQ(session.SetInkCallback(3, nullptr), CONV_ERR_UNKNOWN_INK);

    session.SetInkCallback(2, [](std::span<const int32_t> node) { return node[0] + 2; });
    session.SetInkCallback(1, [](std::span<const int32_t> node) { return node[0] + 1; });
    // Ink 1 runs first although its callback was set last, and ink 2 reads the changed value: 100
    // becomes 101, then 101 + 2 = 103. A second run that began from the result would give 102 and
    // 104.
    const ByteBuffer expected = TwoInkSet([](const Numbers& node) { return Numbers{node[0] + 1, node[0] + 3}; });
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(session.Execute(CONV_STEP_INK_CALLBACKS), CONV_OK);
        EXPECT_EQ(Copy(session.Result()), expected);
    }

    // A callback that returns no value fails the whole run, and the last good result stays.
    session.SetInkCallback(1, [](std::span<const int32_t>) { return std::nullopt; });
    EXPECT_EQ(session.Execute(CONV_STEP_INK_CALLBACKS), CONV_ERR_NO_DATA);
    EXPECT_EQ(session.Execute(CONV_STEP_CALIBRATION), CONV_ERR_NO_DATA);
    EXPECT_EQ(session.Execute(4), CONV_ERR_UNKNOWN_COMMAND);
    EXPECT_EQ(Copy(session.Result()), expected);
}

TEST(ConverterSession, KeepsItsSourceWhenTheNewOneHasOtherInks) {
    const ByteBuffer first = TwoInkSet(CyanAndBlack);
    const ByteBuffer second = TwoInkSet([](const Numbers&) { return Numbers{1, 2}; });
    ConverterSession session;
    ASSERT_EQ(session.Load(first), CONV_OK);
    // The same two inks in another order count as other inks.
    EXPECT_EQ(session.ReplaceSource(TwoInkSet(CyanAndBlack, {2, 1})), CONV_ERR_BAD_COLOUR_SET);
    EXPECT_EQ(Copy(session.Source()), first);
    EXPECT_EQ(session.ReplaceSource(second), CONV_OK);
    EXPECT_EQ(Copy(session.Source()), second);
}

}  // namespace
}  // namespace kova::cmm
