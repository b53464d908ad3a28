// The sample printer's side of a job: puts the dots of a byte stream on paper.
//
// A page starts at raster 0. ESC ( v feeds the paper, row i of an ESC i lands i rasters below the paper's position,
// and FF ejects the page. Job and page settings are kept for inspection and change nothing.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "samples/printer_commands.h"

namespace kova::samples {

// One ink's dots: 0 none, else 1 or, with two bits, 1 small, 2 medium, 3 large. Everything beyond the last dot is 0.
class DotPlane {
public:
    explicit DotPlane(int bits_per_dot) : m_BitsPerDot(bits_per_dot) {}

    int BitsPerDot() const { return m_BitsPerDot; }
    // One past the rightmost and the lowest dot.
    size_t Width() const { return m_Width; }
    size_t Height() const { return m_Rows.size(); }

    int At(size_t x, size_t y) const;
    // A raster from dot 0 on, packed most significant bit first, and cut or padded to `size` bytes.
    std::vector<uint8_t> Row(size_t y, size_t size) const;
    // How many dots have this code, which is not 0.
    size_t Count(int code) const;

    // Where a dot already is, the larger one stays.
    void Put(size_t x, size_t y, int code);
    // Dots that landed on another. Layers do that when short headers cannot tell them apart.
    size_t Overprints() const { return m_Overprints; }

    bool operator==(const DotPlane&) const = default;

private:
    int Shift(size_t x) const;

    int m_BitsPerDot;
    size_t m_Width = 0;
    size_t m_Overprints = 0;
    std::vector<std::vector<uint8_t>> m_Rows;
};

struct PlaneId {
    int layer;    // the long header's head number, from 1; 0 with short headers
    uint8_t ink;  // the printer's code

    auto operator<=>(const PlaneId&) const = default;
};

struct PrintedPage {
    std::map<PlaneId, DotPlane> planes;
    size_t fed_rasters = 0;
    bool ejected = false;  // false for a last page that the stream leaves in the printer
};

struct PrintedJob {
    std::vector<PrintedPage> pages;
    std::vector<PrinterCommand> settings;  // in the stream's order
};

// Throws MalformedStream for whatever ParsePrinterCommands() refuses, and for an ESC i without its carriage return, an
// ink whose bit length changes within a page, or a dot beyond any paper.
PrintedJob ReadPrinterStream(std::span<const uint8_t> stream);

}  // namespace kova::samples
