#include "samples/blue_noise.h"

#include <algorithm>
#include <limits>
#include <random>

namespace kova::samples {
namespace {

constexpr int THRESHOLD_COUNT = 4080;

// How far a dot repels others: twice the spacing of the dots, or of the holes where those are fewer.
int RepulsionRadius(int size, int dots) {
    constexpr int SMALLEST_RADIUS = 5;
    const int minority = std::min(dots, size * size - dots);
    int radius = SMALLEST_RADIUS;
    while (radius < size && radius * radius * minority < 4 * size * size) radius += radius / 3;
    return std::min(radius, (size - 1) / 2);
}

// (1 - distance^2 / radius^2)^8 over a square: close to a bell curve, and integer.
std::vector<int32_t> Repulsion(int radius) {
    constexpr int FRACTION_BITS = 20;
    const int64_t limit = radius * radius + 1;
    std::vector<int32_t> weights;
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            int64_t weight = (std::max<int64_t>(limit - x * x - y * y, 0) << FRACTION_BITS) / limit;
            for (int squarings = 0; squarings < 3; ++squarings) weight = weight * weight >> FRACTION_BITS;
            weights.push_back(static_cast<int32_t>(weight));
        }
    }
    return weights;
}

// How crowded each cell of the tile is by the dots around it.
class Crowding {
public:
    Crowding(int size, int radius, const std::vector<int>& dots)
        : m_Size(size), m_Radius(radius), m_Weights(Repulsion(radius)), m_Cells(size * size), m_Rows(size) {
        // A little noise settles ties, which would otherwise grow into a lattice.
        std::minstd_rand random(static_cast<uint32_t>(dots.size() + 1));
        for (int32_t& cell : m_Cells) cell = static_cast<int32_t>(random() % 4096);
        for (const int dot : dots) m_Cells[dot] += TAKEN;
        // All cells together would crowd each alike, so the holes can stand in for the dots where they are fewer.
        const bool by_dots = 2 * dots.size() <= m_Cells.size();
        for (int cell = 0; cell < size * size; ++cell)
            if ((m_Cells[cell] > TAKEN / 2) == by_dots) Repel(cell, by_dots ? 1 : -1);
        for (int y = 0; y < size; ++y) SearchRow(y);
    }

    int Radius() const { return m_Radius; }

    void AddDot(int cell) {
        Repel(cell, 1);
        m_Cells[cell] += TAKEN;
    }

    // Crowding only grows, so a row needs a new search only when the cell that it offers has changed.
    int LargestVoid() {
        for (;;) {
            const Offer best = *std::ranges::min_element(m_Rows, {}, &Offer::crowding);
            if (m_Cells[best.cell] == best.crowding) return best.cell;
            SearchRow(best.cell / m_Size);
        }
    }

private:
    static constexpr int32_t TAKEN = std::numeric_limits<int32_t>::max() / 2;

    struct Offer {
        int32_t crowding;
        int cell;
    };

    void Repel(int cell, int sign) {
        const int32_t* weight = m_Weights.data();
        const int left = (cell + m_Size - m_Radius) % m_Size;
        for (int dy = -m_Radius; dy <= m_Radius; ++dy) {
            int32_t* row = &m_Cells[(cell / m_Size + dy + m_Size) % m_Size * m_Size];
            for (int x = left; x <= left + 2 * m_Radius; ++x) row[x < m_Size ? x : x - m_Size] += sign * *weight++;
        }
    }

    void SearchRow(int y) {
        const auto row = m_Cells.begin() + y * m_Size;
        const auto least = std::min_element(row, row + m_Size);
        m_Rows[y] = {*least, static_cast<int>(least - m_Cells.begin())};
    }

    int m_Size;
    int m_Radius;
    std::vector<int32_t> m_Weights;
    std::vector<int32_t> m_Cells;
    std::vector<Offer> m_Rows;  // the least crowded cell of each, when it was last searched
};

}  // namespace

// Each dot goes into the largest void that those before it leave.
std::vector<uint16_t> MakeBlueNoise(int size) {
    const int cell_count = size * size;
    std::vector<uint16_t> thresholds(cell_count);
    std::vector<int> dots;
    Crowding crowding(size, RepulsionRadius(size, 0), dots);
    for (int rank = 0; rank < cell_count; ++rank) {
        const int radius = RepulsionRadius(size, rank);
        if (radius != crowding.Radius()) crowding = Crowding(size, radius, dots);
        dots.push_back(crowding.LargestVoid());
        crowding.AddDot(dots.back());
        thresholds[dots.back()] = static_cast<uint16_t>(rank * THRESHOLD_COUNT / cell_count);
    }
    return thresholds;
}

}  // namespace kova::samples
