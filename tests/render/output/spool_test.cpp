/*
 * Checks the queue between the renderer and the host's write callback, first the ring buffer
 * alone, then the output that tags each write and can work with or without a ring. A writer
 * delivers the pushed records while the test goes on, so the tests stall the host on the record
 * "slow" to get a known queue. What was delivered is read only after a call that waits for the
 * writer. A refusal by the host surfaces later, at a call that waits, and is reported once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <thread>

#include "render/output/spool/spool_output.h"
#include "tests/support/spool_recorder.h"

namespace kova::render {
namespace {

using test::SpoolRecorder;
using Pieces = std::vector<std::string>;

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A ring whose host refuses "bad", and stalls on "slow" until it is released.
struct Ring {
    // The body runs after all members exist, so the callback finds the list and the flag in place.
    // They are declared before the buffer and therefore also outlive it.
    explicit Ring(size_t size) { EXPECT_EQ(buffer.Start(size), KOVA_OK); }

    Pieces delivered;
    std::atomic<bool> released = false;
    SpoolBuffer buffer{[this](std::span<const uint8_t> bytes) {
        const std::string text(bytes.begin(), bytes.end());
        if (text == "slow") released.wait(false);
        // An exception from the host has to count as a refusal and must not end the writer.
        if (text == "throw") throw std::runtime_error("host");
        if (text != "bad") delivered.push_back(text);
        return text != "bad";
    }};

    void Release() {
        released = true;
        released.notify_all();
    }
};

TEST(SpoolBuffer, DeliversAWrappedRecordInTwoPiecesAndAnOversizeOneInItsTurn) {
    Ring ring(20);
    // Two records of ten bytes would just fill the ring of 20, but the second is cut after two
    // bytes, because the ring keeps bytes of its own with the records. The 26-byte record fits in
    // no case and still has to arrive whole and between its neighbours.
    for (const char* record : {"first ten.", "0123456789", "longer than the whole ring", "abcdef", "wrapped word"}) {
        EXPECT_TRUE(ring.buffer.Push(Bytes(record)));
    }
    EXPECT_EQ(ring.buffer.Stop(), KOVA_OK);
    EXPECT_EQ(ring.delivered,
              (Pieces{"first ten.", "01", "23456789", "longer than the whole ring", "abcdef", "wrapped word"}));
}

TEST(SpoolBuffer, DropsTheQueueAtARefusalAndReportsItOnce) {
    for (const char* refused : {"bad", "throw"}) {
        Ring ring(100);
        // The stall keeps the refusal from happening before "lost" is queued; otherwise that push
        // could already meet the failure.
        for (const char* record : {"slow", refused, "lost"}) EXPECT_TRUE(ring.buffer.Push(Bytes(record)));
        ring.Release();
        EXPECT_FALSE(ring.buffer.WaitEmpty());
        // The wait above has taken the failure, so the ring accepts output again until the next
        // refusal, which the stop reports.
        EXPECT_TRUE(ring.buffer.Push(Bytes("next")));
        EXPECT_TRUE(ring.buffer.Push(Bytes("bad")));
        EXPECT_EQ(ring.buffer.Stop(), KOVA_ERR_OUTPUT);
        EXPECT_EQ(ring.delivered, (Pieces{"slow", "next"}));
    }
}

TEST(SpoolBuffer, CancellingCutsTheQueueAtTheNextMarker) {
    // The host must be released after the request has been made, which cannot be seen from here: wait ever longer.
    bool cut = false;
    // If the host is released before the request, all three records arrive and the round proves
    // nothing. The delay doubles from 2 ms, and the last one tried is 8192 ms.
    for (auto delay = std::chrono::milliseconds(2); !cut && delay < std::chrono::seconds(10); delay *= 2) {
        Ring ring(100);
        ring.buffer.Push(Bytes("slow"));
        ring.buffer.Push(Bytes("same operation"));
        ring.buffer.PushMarker();
        ring.buffer.Push(Bytes("next operation"));
        // Declared after the ring, so it is joined before the ring goes away.
        const std::jthread host([&] {
            std::this_thread::sleep_for(delay);
            ring.Release();
        });
        // Only the record behind the marker is dropped; the rest of the running operation still
        // arrives, and the cut is no failure. The call has to wait for the writer, because the
        // list is read right after it.
        EXPECT_TRUE(ring.buffer.DropAfterMarker());
        cut = ring.delivered == Pieces{"slow", "same operation"};
    }
    EXPECT_TRUE(cut);
}

TEST(SpoolBuffer, CancellingAnEmptyQueueLeavesLaterOutputAlone) {
    Ring ring(100);
    // With nothing queued, the request must be over when the call returns. If it stayed pending,
    // the marker pushed below would cut off "end of job".
    EXPECT_TRUE(ring.buffer.DropAfterMarker());
    ring.buffer.Push(Bytes("slow"));
    ring.buffer.PushMarker();
    ring.buffer.Push(Bytes("end of job"));
    ring.Release();
    EXPECT_TRUE(ring.buffer.WaitEmpty());
    EXPECT_EQ(ring.delivered, (Pieces{"slow", "end of job"}));
}

TEST(SpoolOutput, GivesEveryWriteItsOwnTagWithAndWithoutTheRing) {
    for (int32_t megabytes : {0, 1}) {
        SpoolRecorder host;
        std::vector<SpoolRecorder::Write> expected;
        SpoolOutput spool({KOVA_SPOOL_TAGGED, SpoolRecorder::Callback(), &host});
        for (int32_t write = 0; write < 300; ++write) {
            // The first start meets no writer, the second a running one; the last third is direct again.
            if (write % 100 == 0) {
                ASSERT_EQ(write < 200 ? spool.StartBuffer(&megabytes) : spool.StopBuffer(), KOVA_OK);
            }
            // The tag changes after every third write, so a queued record must keep the tag that
            // was set when it was written.
            expected.emplace_back(KOVA_TAG_PAGE + write / 3 % 2, std::to_string(write));
            ASSERT_EQ(spool.SetTag(expected.back().first), KOVA_OK);
            ASSERT_EQ(spool.Write(Bytes(expected.back().second)), KOVA_OK);
        }
        EXPECT_EQ(host.writes, expected);
    }
}

TEST(SpoolOutput, ReportsARefusalThatAChangeOfTagMeets) {
    SpoolRecorder host{.accepts = [](const std::string&) { return false; }};
    SpoolOutput spool({KOVA_SPOOL_TAGGED, SpoolRecorder::Callback(), &host});
    int32_t megabytes = 1;
    ASSERT_EQ(spool.StartBuffer(&megabytes), KOVA_OK);
    EXPECT_EQ(spool.Write(Bytes("queued")), KOVA_OK);
    // The write above was only queued and could not fail. The change of tag waits for the queue
    // under the old tag, meets the refusal and reports it, which leaves nothing for the wait
    // below.
    EXPECT_EQ(spool.SetTag(KOVA_TAG_BAND), KOVA_ERR_OUTPUT);
    EXPECT_EQ(spool.WaitDrained(), KOVA_OK);
}

TEST(SpoolOutput, DeliversDirectlyWhenNoRingSizeWorks) {
    SpoolRecorder host;
    SpoolOutput spool({KOVA_SPOOL_TAGGED, SpoolRecorder::Callback(), &host});
    int32_t megabytes = -5;
    EXPECT_EQ(spool.StartBuffer(&megabytes), KOVA_ERR_MEMORY);
    EXPECT_EQ(megabytes, 0);
    // Read without a wait, so the write itself must have delivered the text.
    EXPECT_EQ(spool.Write(Bytes("now")), KOVA_OK);
    EXPECT_EQ(host.Bytes(), "now");
}

}  // namespace
}  // namespace kova::render
