// Parts of the weave resource that are carried along for the printer's sake and, but for one list, not interpreted.
#pragma once

#include <cstdint>

#include "microweave/tavi/engine_memory.h"
#include "microweave/tavi/resource/resource_reader.h"

namespace kova::microweave {

struct StepTable {
    int16_t step;
    EngineVector<int16_t> values;
};

struct Kind2Block {
    // `count` matrices of one size, back to back.
    struct Matrices {
        int64_t width;
        int64_t height;
        int8_t count;
        EngineVector<int16_t> values;
    };

    struct Entry {
        Matrices first;
        Matrices second;
    };

    EngineVector<Entry> entries;
    uint8_t row_width;
    EngineVector<uint8_t> rows;

    // Added by the unit: a mask phase for each head and nozzle row, for units that have no phases of their own.
    uint8_t addendum_kind;
    EngineVector<uint8_t> addendum;
};

struct Kind8Block {
    EngineVector<uint8_t> first;
    EngineVector<uint8_t> second;
};

StepTable ReadStepTable(ResourceReader& in);
Kind2Block ReadKind2(ResourceReader& in);
void ReadKind2Addendum(ResourceReader& in, Kind2Block& block);
Kind8Block ReadKind8(ResourceReader& in);

}  // namespace kova::microweave
