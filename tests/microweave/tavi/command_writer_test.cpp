/*
 * Checks the command bytes that CommandWriter sends, the position it keeps between moves, and the
 * code for each value or write that is refused. The rig gathers the bytes, and its writes_left
 * sets how many writes it still accepts.
 */
#include "microweave/tavi/command/command_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/support/tavi_rig.h"

namespace kova::microweave {
namespace {

using Bytes = std::vector<uint8_t>;

class CommandWriterTest : public testing::Test {
protected:
    Bytes Sent() { return std::exchange(rig.output, {}); }
    static Bytes Move(uint8_t rasters) { return {0x1B, '(', 'v', 4, 0, rasters, 0, 0, 0}; }
    static TaviErrorCode Result(const std::function<void()>& step) { return ResultOf(ERR_NO_MEMORY_WRITER, step); }

    test::TaviRig rig;
    // Made after the rig, whose environment it takes, and before the parameters and the writer, so
    // it is in force while those are built and destroyed.
    EngineMemoryScope memory{rig.environment};
    CommandParams params{.dot_size = 0x21,
                         .print_method = 0x0A0B0C0D,
                         .extra_bytes = {7, 8},
                         .resolution_base = 14400,
                         .horizontal_resolution = 720,
                         .nozzle_resolution = 180,
                         .bit_length = 2};
    // The writer sees later changes to params, which the tests make after it has been built.
    CommandWriter writer{rig.environment, params};
};

TEST_F(CommandWriterTest, MovesAreRelativeAndAPendingMoveReplacesTheDistance) {
    writer.MoveTo(0);
    EXPECT_EQ(Sent(), Bytes{});
    writer.MoveTo(90);
    EXPECT_EQ(Sent(), Move(90));

    // The pending 5 is sent instead of the 110 rasters from 90 to 200. It outlasts the refused
    // write and is used by the next move.
    writer.AddPendingMove(5);
    rig.writes_left = 0;
    EXPECT_EQ(Result([&] { writer.MoveTo(200); }), 4016);
    rig.writes_left = 100;
    writer.MoveTo(200);
    EXPECT_EQ(Sent(), Move(5));

    writer.SetOption({.flags = OPTION_NO_VERTICAL_MOVE});
    writer.MoveTo(300);
    writer.SendZeroMove();
    EXPECT_EQ(Sent(), Bytes{});
    // The suppressed move still counted: the position went to 300 and is now 304, which leaves 6
    // to 310.
    writer.AdvancePosition(4);
    EXPECT_EQ(writer.TakeMove(310), 6);
}

TEST_F(CommandWriterTest, WritesBothFormsOfTheRasterHeader) {
    const RasterBlock block{.ink = 5, .head = 1, .width = 1200, .rows = 90};
    writer.SendBandHeader(block, HeaderForm::Short, 2);
    EXPECT_EQ(Sent(), (Bytes{0x1B, 0x69, 5, 0, 2, 0xB0, 0x04, 0x5A, 0}));
    // The long form adds the head and the block's size in four bytes: 1200 times 90 is 108000, or
    // 01A5E0 in hex, low byte first.
    writer.SendBandHeader(block, HeaderForm::Long, 2);
    EXPECT_EQ(Sent(), (Bytes{0x1B, 0x69, 5, 4, 2, 0xB0, 0x04, 0x5A, 0, 1, 0xE0, 0xA5, 0x01, 0}));

    // Ink 5 is listed twice, and the later entry decides, so 51 is sent.
    params.remap_inputs = {5, 6, 5};
    params.remap_outputs = {0x50, 0x60, 0x51};
    writer.SendPassHeader(block, HeaderForm::Short);
    EXPECT_EQ(Sent(), (Bytes{0x1B, 0x69, 0x51, 0, 3, 0xB0, 0x04, 0x5A, 0}));

    const RasterBlock wide{.width = 0x8000, .rows = 1};
    EXPECT_EQ(Result([&] { writer.SendBandHeader(wide, HeaderForm::Long, 1); }), 4003);
    EXPECT_EQ(Result([&] { writer.SendPassHeader(wide, HeaderForm::Short); }), 4002);
    EXPECT_EQ(Result([&] { writer.SendPassHeader(wide, HeaderForm::Long); }), 0);
    EXPECT_EQ(Result([&] { writer.SendPassHeader({.width = 1, .rows = 0x10000}, HeaderForm::Long); }), 4003);
}

TEST_F(CommandWriterTest, WritesThePageSetupThatTheOptionsAskFor) {
    // The first command gives the base of 14400 as 40 38, then the base divided by the nozzle
    // resolution, 80, and by the horizontal one, 20.
    writer.SendPageSetup();
    EXPECT_EQ(Sent(), (Bytes{0x1B, '(', 'D', 4, 0, 0x40, 0x38, 80,   20,    //
                             0x1B, '(', 'm', 4, 0, 0x0D, 0x0C, 0x0B, 0x0A,  //
                             0x1B, '(', 'f', 3, 0, 1,    7,    8,           //
                             0x1B, '(', 'e', 2, 0, 0,    0x21}));

    params.options = COMMAND_SHORT_PRINT_METHOD;
    writer.SetOption({.flags = OPTION_NO_DOT_SIZE});
    writer.SendPageSetup();
    writer.SendHeadSwitch(2);
    writer.MoveToFirstData(0);
    writer.SendHorizontalPosition(12345);
    EXPECT_EQ(Sent(), (Bytes{0x1B, '(', 'D', 4, 0, 0x40, 0x38, 80, 20,  //
                             0x1B, '(', 'm', 1, 0, 0x0D,                //
                             0x1B, '(', 'f', 3, 0, 1,    7,    8,       //
                             0x1B, '(', 'K', 2, 0, 0,    2,             //
                             0x1B, '(', 'd', 1, 0, 0,                   //
                             0x1B, '(', '$', 4, 0, 0x39, 0x30, 0,  0}));
    EXPECT_EQ(Result([&] { writer.SendHorizontalPosition(-1); }), 4001);

    // Brings the dot size command back, so that five writes can be refused in turn, each with its
    // own code.
    writer.SetOption({});
    size_t accepted = 0;
    for (const int code : {4012, 4013, 4014, 4015, 4022}) {
        rig.writes_left = accepted++;
        EXPECT_EQ(Result([&] { writer.SendPageSetup(); }), code);
    }
}

}  // namespace
}  // namespace kova::microweave
