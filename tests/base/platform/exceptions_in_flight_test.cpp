// The Windows record of the exceptions in flight, which takes the C++ run-time's place in this program as in the
// libraries.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "base/platform/module.h"
#include "tests/base/platform/exception_juggler.h"

namespace kova::platform {
namespace {

constexpr int THREADS = 16;
constexpr int ROUNDS = 2000;

TEST(ExceptionsInFlight, AreKeptApartOnManyThreadsThrowingAtOnce) {
    std::atomic<int> faults = 0;
    std::latch start(THREADS);
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < THREADS; ++thread) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                for (int round = 0; round < ROUNDS; ++round) faults += JuggleExceptionsOnce(round);
            });
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST(ExceptionsInFlight, HaveARecordOfEachThreadsOwnThatStaysPut) {
    std::array<void*, THREADS> records{};
    // All run at once: the block of a thread that has ended may be given to the next.
    std::latch running(THREADS);
    {
        std::vector<std::jthread> threads;
        for (void*& record : records) {
            threads.emplace_back([&] {
                record = abi::__cxa_get_globals();
                if (JuggleExceptionsOnce(0) != 0 || abi::__cxa_get_globals_fast() != record) record = nullptr;
                running.arrive_and_wait();
            });
        }
    }
    std::vector<void*> seen{abi::__cxa_get_globals()};
    for (void* record : records) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), record), 0);
        seen.push_back(record);
    }
}

TEST(ExceptionsInFlight, CrossThreadsInAnExceptionPointer) {
    std::exception_ptr thrown;
    std::jthread([&] {
        try {
            throw std::length_error("from a worker");
        } catch (...) {
            thrown = std::current_exception();
        }
    }).join();
    std::array<int, THREADS> caught{};
    {
        std::vector<std::jthread> threads;
        for (int& count : caught) {
            threads.emplace_back([&] {
                for (int round = 0; round < ROUNDS; ++round) {
                    try {
                        std::rethrow_exception(thrown);
                    } catch (const std::length_error& error) {
                        count += std::string(error.what()) == "from a worker";
                    }
                }
            });
        }
    }
    for (const int count : caught) EXPECT_EQ(count, ROUNDS);
}

// The loader gives a library loaded at run time its thread storage on the threads that already run, too.
TEST(ExceptionsInFlight, AreKeptInALibraryLoadedAfterTheThreadStarted) {
    std::latch loaded(1);
    JuggleExceptionsFunction juggle = nullptr;
    std::atomic<int> faults = -1;
    std::jthread earlier([&] {
        loaded.wait();
        faults = juggle ? juggle(ROUNDS) : -1;
    });
    Module library;
    if (library.Load(EXCEPTION_JUGGLING_LIBRARY_PATH, Residence::ForTheProcess))
        library.Bind("JuggleExceptions", juggle);
    loaded.count_down();
    earlier.join();
    ASSERT_NE(juggle, nullptr);
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(juggle(ROUNDS), 0);
}

}  // namespace
}  // namespace kova::platform
