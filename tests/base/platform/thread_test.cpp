/*
 * Runs thread records through start, wait and close, checking that a returned code or a thrown
 * exception ends up in the record's result.
 */
#include "base/platform/thread.h"

#include <gtest/gtest.h>

#include <array>

namespace kova::platform {
namespace {

TEST(Threads, HandBackTheirResultOrWhatTheyThrew) {
    std::array<ThreadRecord, MAX_THREADS + 1> records;
    records[0].start = [] { return KOVA_ERR_OUTPUT; };
    records[1].start = []() -> KovaErrorCode { throw std::bad_alloc(); };
    EXPECT_EQ(StartThread(records[0]), KOVA_OK);
    EXPECT_EQ(StartThread(records[1]), KOVA_OK);
    // This record has no start function; CloseThreads still accepts it among the first three,
    // while WaitThreads refuses MAX_THREADS + 1 records.
    EXPECT_EQ(StartThread(records[2]), KOVA_ERR_PARAM);

    EXPECT_EQ(WaitThreads(records), KOVA_ERR_PARAM);
    EXPECT_EQ(CloseThreads(std::span(records).first(3)), KOVA_OK);
    EXPECT_EQ(records[0].result, KOVA_ERR_OUTPUT);
    EXPECT_EQ(records[1].result, KOVA_ERR_MEMORY);
}

}  // namespace
}  // namespace kova::platform
