// How a pixel's error is shared out. The nearer a level is to no ink or to full coverage, the rarer its minority
// pixels (dots in highlights, holes in shadows) and the wider they spread their error, which keeps them evenly apart.
#pragma once

#include <cstdint>
#include <string_view>

namespace kova::halftone {

// Even: both resolutions alike, one filter for each of halftone modes 6 and 5. H2, H4: the horizontal resolution is
// twice or four times the vertical one. V2: the vertical one is twice the horizontal one.
enum class DiffusionFilter { Even6, Even5, H2, H4, V2 };

// By the level's distance from the nearer end of the scale, and by whether the pixel came out as the rarer kind.
enum class PixelClass : uint8_t { Extreme, Plain, Majority, MinorityFar, MinorityNear, MinorityNearest };
inline constexpr int PIXEL_CLASS_COUNT = 6;

// How far a share can land from its pixel, on either side.
inline constexpr int DIFFUSION_REACH = 15;

// One digit for each neighbour: its share in 32nds.
struct ErrorShares {
    std::string_view next_line;     // left to right, ending at x + 1
    std::string_view current_line;  // from x + 1 on

    constexpr int OnNextLine(int offset) const { return Digit(next_line, offset + std::ssize(next_line) - 2); }
    constexpr int OnCurrentLine(int offset) const { return Digit(current_line, offset - 1); }

private:
    static constexpr int Digit(std::string_view digits, std::ptrdiff_t index) {
        return index >= 0 && index < std::ssize(digits) ? digits[index] - '0' : 0;
    }
};

// Extreme pixels pass on 29/32 of their error and the nearest minority pixels 31/32, so that it dies out in blank and
// solid areas. All others pass on the whole.
// clang-format off
inline constexpr ErrorShares DIFFUSION_SHARES[][PIXEL_CLASS_COUNT] = {
    {   // Even6
        {             "4680", "83"},
        {            "12362", "8433"},
        {            "12362", "8433"},
        {         "11112444", "442211"},
        {        "111222241", "4332211"},
        {     "111111111220", "2222222211"},
    },
    {   // Even5
        {             "4680", "83"},
        {            "12484", "841"},
        {             "3480", "8441"},
        {           "112464", "6521"},
        {         "11122362", "622211"},
        {      "11111222232", "322111111"},
    },
    {   // H2
        {           "223443", "4322"},
        {           "333343", "4333"},
        {           "224442", "4442"},
        {     "111111222222", "2222111111"},
        {   "11111111112222", "221111111111"},
        {"11111111111111110", "111111111111111"},
    },
    {   // H4
        {             "1242", "8444"},
        {           "111472", "6442"},
        {             "2262", "8444"},
        {     "111111111243", "4211111111"},
        {    "1111111111232", "321111111111"},
        {"11111111111111110", "111111111111111"},
    },
    {   // V2
        {             "4484", "54"},
        {            "12484", "841"},
        {             "1882", "841"},
        {            "22484", "8211"},
        {           "112282", "84211"},
        {       "1111122333", "33211111"},
    },
};
// clang-format on

constexpr ErrorShares SharesOf(DiffusionFilter filter, PixelClass pixel_class) {
    return DIFFUSION_SHARES[static_cast<int>(filter)][static_cast<int>(pixel_class)];
}

}  // namespace kova::halftone
