/*
 * Evaluates a power curve with integer logarithms. GammaCurve scales the logarithmic distance of a
 * level from 255 by the power, then searches upwards for the result whose logarithm fits. The
 * search runs over doubled results, so that the rounding bounds halfway between whole numbers
 * become odd integers that IntLog can take.
 */
#include "halftone/pipeline/colour/tone/gamma_curve.h"

#include <algorithm>
#include <span>

namespace kova::halftone {
namespace {

struct PrimeLog {
    int32_t prime;
    int32_t log;
};

constexpr PrimeLog PrimeLogTable[] = {
    {2, 3466},    {3, 5493},    {5, 8047},    {7, 9730},    {11, 11989},  {13, 12825},  {17, 14166},  {19, 14722},
    {23, 15677},  {29, 16836},  {31, 17170},  {37, 18055},  {41, 18568},  {43, 18806},  {47, 19251},  {53, 19851},
    {59, 20388},  {61, 20554},  {67, 21023},  {71, 21313},  {73, 21452},  {79, 21847},  {83, 22094},  {89, 22443},
    {97, 22874},  {101, 23076}, {103, 23174}, {107, 23364}, {109, 23457}, {113, 23637}, {127, 24221}, {131, 24376},
    {137, 24600}, {139, 24672}, {149, 25020}, {151, 25086}, {157, 25281}, {163, 25469}, {167, 25590}, {173, 25766},
    {179, 25937}, {181, 25992}, {191, 26261}, {193, 26313}, {197, 26416}, {199, 26467}, {211, 26759}, {223, 27036},
    {227, 27125}, {229, 27169}, {233, 27255}, {239, 27382}, {241, 27424}, {251, 27627}, {257, 27745}, {263, 27861},
    {269, 27974}, {271, 28011}, {277, 28120}, {281, 28192}, {283, 28227}, {293, 28401}, {307, 28634}, {311, 28699},
    {313, 28731}, {317, 28795}, {331, 29011}, {337, 29100}, {347, 29247}, {349, 29275}, {353, 29332}, {359, 29417},
    {367, 29527}, {373, 29608}, {379, 29688}, {383, 29740}, {389, 29818}, {397, 29920}, {401, 29970}, {409, 30069},
    {419, 30189}, {421, 30213}, {431, 30331}, {433, 30354}, {439, 30422}, {443, 30468}, {449, 30535}, {457, 30623},
    {461, 30667}, {463, 30689}, {467, 30732}, {479, 30859}, {487, 30941}, {491, 30982}, {499, 31063}, {503, 31103},
    {509, 31162},
};

// Dividing out the primes up to 23 leaves 1 or a single prime of any value that the table covers.
constexpr size_t SMALL_PRIMES = 9;

constexpr int POWER_FRACTION_BITS = 11;
// ln(510) on the scale of the comparison: the search below runs over doubled results.
constexpr int32_t LOG_OF_DOUBLED_RANGE = 63855256;

}  // namespace

int32_t IntLog(int32_t value) {
    int32_t sum = 0;
    for (const auto& [prime, log] : std::span(PrimeLogTable).first(SMALL_PRIMES)) {
        // The test for value > 1 keeps 0 from being divided for ever. IntLog(255) adds 5493, 8047
        // and 14166 for the primes 3, 5 and 17, which makes 27706.
        for (; value > 1 && value % prime == 0; value /= prime) sum += log;
    }
    // A binary search, so the table must stay sorted by prime. A remainder of 1 matches no entry
    // and adds nothing.
    const auto* rest = std::ranges::lower_bound(PrimeLogTable, value, {}, &PrimeLog::prime);
    return rest != std::end(PrimeLogTable) && rest->prime == value ? sum + rest->log : sum;
}

int32_t GammaCurve(int32_t level, int32_t exponent, int32_t unit) {
    if (level == 0 || level == 255) return level;
    const int32_t power = (exponent << POWER_FRACTION_BITS) / unit;
    // Level 128 at power 1 (2048 here) gives (24262 - 27706) * 2048 + 63855256 = 56801944.
    // IntLog(255) shifted is 56741888, still within the target, and IntLog(257) is 56821760, above
    // it, so the search stops at 128.
    const int32_t target = (IntLog(level) - IntLog(255)) * power + LOG_OF_DOUBLED_RANGE;

    // The first result whose upper rounding bound, result + 1/2, lies above the target.
    int32_t result = 0;
    while (result < 255 && IntLog(2 * result + 1) << POWER_FRACTION_BITS <= target) ++result;
    return result;
}

}  // namespace kova::halftone
