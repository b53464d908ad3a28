#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "halftone/common/engine_build.h"
#include "samples/halftone/resource_writers.h"

namespace kova::halftone {

// What a parser records for a resource that it accepts; every real code is positive, and 0 is a silent refusal.
inline constexpr int32_t ACCEPTED = -1;

template <typename Parse>
int32_t Verdict(Parse parse, const samples::Resource& resource, EngineBuild build = NQM_BUILD) {
    build.LastError().Set(0);
    return parse(resource, build) ? ACCEPTED : build.LastError().Code();
}

struct Damage {
    size_t offset;
    uint8_t byte;
    int32_t verdict;
};

template <typename Parse>
void ExpectVerdicts(Parse parse, const samples::Resource& sound, std::initializer_list<Damage> damages) {
    ASSERT_EQ(Verdict(parse, sound), ACCEPTED);
    for (const Damage& damage : damages) {
        samples::Resource damaged = sound;
        damaged.at(damage.offset) = damage.byte;
        EXPECT_EQ(Verdict(parse, damaged), damage.verdict) << "byte " << damage.offset << " = " << int{damage.byte};
    }
}

// For a resource whose last byte is needed. Each piece is a buffer of its own, for the sanitizer's sake.
template <typename Parse>
void ExpectEveryTruncationRefused(Parse parse, const samples::Resource& sound) {
    for (auto end = sound.begin(); end != sound.end(); ++end)
        ASSERT_NE(Verdict(parse, {sound.begin(), end}), ACCEPTED) << end - sound.begin() << " of " << sound.size();
}

}  // namespace kova::halftone
