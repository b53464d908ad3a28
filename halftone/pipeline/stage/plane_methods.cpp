/*
 * Gives each plane its halftoning method from the job's output type and plane count. A job without
 * error diffusion screens all its planes; otherwise a table lookup tells how many planes, counted
 * from the first, are diffused.
 */
#include "halftone/pipeline/stage/plane_methods.h"

#include <algorithm>

namespace kova::halftone {
namespace {

// The ink sets that can be diffused, and how many of their planes.
struct InkSetMethods {
    int32_t ink_set_id;
    int32_t diffused_planes;
};

constexpr InkSetMethods INK_SET_METHOD_TABLE[] = {
    {0, 1},   {1, 4},   {2, 3},  {3, 6},   {4, 7},   {5, 4},   {6, 7},    {7, 7},     {8, 6},  {9, 8},   {10, 8},
    {12, 7},  {13, 6},  {14, 8}, {15, 8},  {16, 10}, {17, 7},  {18, 5},   {19, 8},    {20, 9}, {24, 5},  {25, 5},
    {26, 4},  {27, 8},  {28, 5}, {29, 8},  {30, 9},  {31, 10}, {33, 8},   {34, 5},    {35, 6}, {36, 7},  {37, 8},
    {38, 12}, {39, 8},  {40, 9}, {41, 10}, {42, 10}, {43, 6},  {45, 8},   {46, 6},    {47, 7}, {48, 10}, {49, 7},
    {50, 12}, {51, 11}, {52, 6}, {53, 6},  {54, 6},  {56, 10}, {1008, 8}, {1016, 16},
};

}  // namespace

PlaneMethods AssignPlaneMethods(const NqmHalftone& halftone, int32_t plane_count) {
    PlaneMethods methods{};
    const auto row = std::ranges::find(INK_SET_METHOD_TABLE, halftone.output_type, &InkSetMethods::ink_set_id);
    if (!halftone.IsErrorDiffusion()) {
        std::fill_n(methods.begin(), plane_count, PlaneMethod::Screen);
    } else if (row != std::end(INK_SET_METHOD_TABLE)) {
        // Ink set 2 with four planes diffuses planes 0 to 2 and leaves plane 3 at None. The
        // smaller count also keeps entries behind plane_count untouched.
        std::fill_n(methods.begin(), std::min(plane_count, row->diffused_planes), PlaneMethod::ErrorDiffusion);
    }
    // An ink set that the table lacks returns with None throughout.
    return methods;
}

}  // namespace kova::halftone
