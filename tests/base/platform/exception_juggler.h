// A round of throws and catches that uses every part of a thread's record of the exceptions in flight: nested
// throws inside catch blocks and inside destructors run by unwinding, std::current_exception and a rethrow of it,
// and std::uncaught_exceptions. Returns the number of steps that went wrong.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace kova::platform {

// What the library of these tests exports: `rounds` rounds, and the number of steps that went wrong.
using JuggleExceptionsFunction = int (*)(int rounds);

// Counts, as it is unwound past, how many exceptions are thrown and not yet caught, and throws and catches one more.
struct UnwindingWitness {
    int& faults;
    int expected_in_flight;
    ~UnwindingWitness() {
        if (std::uncaught_exceptions() != expected_in_flight) ++faults;
        try {
            throw std::runtime_error("inner");
        } catch (const std::runtime_error& inner) {
            if (std::uncaught_exceptions() != expected_in_flight || std::string(inner.what()) != "inner") ++faults;
        }
    }
};

inline int JuggleExceptionsOnce(int round) {
    int faults = 0;
    std::exception_ptr kept;
    try {
        try {
            const UnwindingWitness witness{faults, 1};
            throw std::out_of_range(std::to_string(round));
        } catch (const std::out_of_range& outer) {
            if (std::uncaught_exceptions() != 0) ++faults;
            try {
                throw round;
            } catch (int thrown) {
                if (thrown != round) ++faults;
            }
            // The outer exception is the one in hand again.
            kept = std::current_exception();
            if (std::string(outer.what()) != std::to_string(round)) ++faults;
            throw;
        }
    } catch (const std::logic_error& rethrown) {
        if (std::string(rethrown.what()) != std::to_string(round)) ++faults;
    }
    if (std::current_exception() != nullptr || std::uncaught_exceptions() != 0) ++faults;
    try {
        std::rethrow_exception(kept);
    } catch (const std::out_of_range& again) {
        if (std::string(again.what()) != std::to_string(round)) ++faults;
    }
    return faults;
}

}  // namespace kova::platform
