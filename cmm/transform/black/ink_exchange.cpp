#include "cmm/transform/black/ink_exchange.h"

#include "base/util/arithmetic.h"
#include "cmm/icc/maths/lab.h"

namespace kova::cmm {
namespace {

// The black for each node of a line from which the line counts as having started.
constexpr double STARTED_RATE = 768;

// The nodes with the same C, M and Y.
class BlackLine {
public:
    explicit BlackLine(std::span<int32_t> entries) : m_Entries(entries) {}

    int32_t Points() const { return static_cast<int32_t>(m_Entries.size() / INK_COUNT); }
    InkNode operator[](int32_t node) const { return m_Entries.subspan(node * INK_COUNT).first<INK_COUNT>(); }

private:
    std::span<int32_t> m_Entries;
};

std::vector<BlackLine> BlackLines(ColourGrid& link) {
    const size_t length = link.points[BLACK_INK] * INK_COUNT;
    std::vector<BlackLine> lines;
    for (size_t start = 0; start < link.entries.size(); start += length)
        lines.emplace_back(std::span(link.entries).subspan(start, length));
    return lines;
}

// How much the ink changes with black, at 8 bits and over the steps where both change.
double MeanSlope(const BlackLine& line, size_t ink) {
    double sum = 0;
    int32_t steps = 0;
    for (int32_t node = 1; node < line.Points(); ++node) {
        const int32_t run = ShiftRightRounded(line[node][BLACK_INK] - line[node - 1][BLACK_INK], 8);
        const int32_t rise = ShiftRightRounded(line[node][ink] - line[node - 1][ink], 8);
        if (run == 0 || rise == 0) continue;
        sum += static_cast<double>(rise) / run;
        ++steps;
    }
    return steps == 0 ? 0 : sum / steps;
}

void ExchangeInks(InkNode node, int32_t black, const Vec3& slopes) {
    const int32_t added = black - node[BLACK_INK];
    bool affordable = true;
    for (size_t ink = 0; ink < slopes.size(); ++ink) affordable &= SaturatingCast(added * slopes[ink]) <= node[ink];
    const int32_t gray = std::min({node[CYAN], node[MAGENTA], node[YELLOW]});
    for (size_t ink = 0; ink < slopes.size(); ++ink)
        node[ink] = ClampToTable(int64_t{node[ink]} - (affordable ? SaturatingCast(added * slopes[ink] + 0.5) : gray));
    node[BLACK_INK] = black;
}

void StartBlackEarly(const BlackLine& line, const Vec3& slopes) {
    const auto rate_at = [&](int32_t node) { return static_cast<double>(line[node][BLACK_INK]) / node; };
    int32_t start = 1;
    while (start < line.Points() - 1 && rate_at(start) <= STARTED_RATE) ++start;
    const double rate = rate_at(start);
    for (int32_t node = 0; node < line.Points(); ++node) {
        const int32_t black = node < start ? SaturatingCast(rate * node) : line[node][BLACK_INK];
        ExchangeInks(line[node], std::min(black, TABLE_MAX), slopes);
    }
}

}  // namespace

void PreserveBlackGrid(ColourGrid& link) {
    const std::vector<BlackLine> lines = BlackLines(link);
    Vec3 slopes{};
    for (size_t ink = 0; ink < slopes.size(); ++ink) {
        for (const BlackLine& line : lines) slopes[ink] += MeanSlope(line, ink);
        slopes[ink] /= static_cast<double>(lines.size());
    }
    for (const BlackLine& line : std::span(lines).subspan(1)) StartBlackEarly(line, slopes);
}

}  // namespace kova::cmm
