/*
 * Replays parsed commands on a model of the printer that keeps a page, a column and a paper
 * position. Feeds and positions only move; rasters put dots into one DotPlane per layer and ink; a
 * form feed closes the page. Finish() must come last, since it moves the collected job out of the
 * printer.
 */
#include "samples/printer_stream.h"

#include <algorithm>
#include <utility>

namespace kova::samples {
namespace {

using Kind = PrinterCommand::Kind;

constexpr size_t MAX_DOTS_ACROSS = size_t{1} << 20;
constexpr size_t MAX_RASTERS = size_t{1} << 22;

class Printer {
public:
    void Run(const PrinterCommand& command) {
        // A raster leaves the column where it was, and only a carriage return may follow it, not
        // even a feed or a setting.
        if (m_ReturnIsDue && command.kind != Kind::CarriageReturn)
            throw MalformedStream(command.offset, "a raster must be followed by a carriage return");
        m_ReturnIsDue = command.kind == Kind::Raster;
        switch (command.kind) {
            case Kind::Feed: return Feed(command);
            case Kind::Position: m_Column = static_cast<size_t>(command.amount); return;
            case Kind::CarriageReturn: m_Column = 0; return;
            case Kind::Raster: return Print(command);
            case Kind::FormFeed: return Eject();
            case Kind::Setting: return m_Job.settings.push_back(command);
        }
    }

    PrintedJob Finish(size_t stream_size) {
        if (m_ReturnIsDue) throw MalformedStream(stream_size, "the last raster has no carriage return");
        // A page that was neither fed nor printed on is dropped here, whereas Eject() keeps even a
        // blank one.
        if (!m_Page.planes.empty() || m_Page.fed_rasters > 0) m_Job.pages.push_back(std::move(m_Page));
        return std::move(m_Job);
    }

private:
    void Feed(const PrinterCommand& command) {
        m_Page.fed_rasters += static_cast<size_t>(command.amount);
        if (m_Page.fed_rasters > MAX_RASTERS) throw MalformedStream(command.offset, "the feed passes the paper's end");
    }

    void Print(const PrinterCommand& command) {
        const RasterRows& raster = command.raster;
        // The first raster of a layer and ink creates the plane and fixes its bit length for the
        // page, even if all its dots are blank.
        DotPlane& plane = m_Page.planes.try_emplace({raster.layer, raster.ink}, raster.bits_per_dot).first->second;
        if (plane.BitsPerDot() != raster.bits_per_dot)
            throw MalformedStream(command.offset, "the ink's bit length changes within the page");
        // Blank dots count too: at column 1048500, a row of 80 dots ends at 1048580, past the
        // limit of 1048576.
        if (m_Column + raster.DotsPerRow() > MAX_DOTS_ACROSS)
            throw MalformedStream(command.offset, "the raster passes the paper's edge");
        raster.ForEachDot([&](int64_t column, int64_t row, int code) {
            plane.Put(m_Column + static_cast<size_t>(column), m_Page.fed_rasters + static_cast<size_t>(row), code);
        });
    }

    void Eject() {
        m_Page.ejected = true;
        // The fresh page starts with no feed, so its rasters count from 0 again.
        m_Job.pages.push_back(std::exchange(m_Page, {}));
        m_Column = 0;
    }

    PrintedJob m_Job;
    PrintedPage m_Page;
    size_t m_Column = 0;
    bool m_ReturnIsDue = false;
};

}  // namespace

// The first dot sits in the top bits. With two bits, dot 5 is in byte 1 and is shifted by 8 - 2 -
// 2 = 4.
int DotPlane::Shift(size_t x) const {
    return 8 - m_BitsPerDot - static_cast<int>(x * static_cast<size_t>(m_BitsPerDot) % 8);
}

int DotPlane::At(size_t x, size_t y) const {
    const size_t byte = x * static_cast<size_t>(m_BitsPerDot) / 8;
    // Rows are only as long as their dots required, so each is checked for itself.
    if (y >= m_Rows.size() || byte >= m_Rows[y].size()) return 0;
    return m_Rows[y][byte] >> Shift(x) & ((1 << m_BitsPerDot) - 1);
}

std::vector<uint8_t> DotPlane::Row(size_t y, size_t size) const {
    std::vector<uint8_t> row = y < m_Rows.size() ? m_Rows[y] : std::vector<uint8_t>{};
    row.resize(size);
    return row;
}

size_t DotPlane::Count(int code) const {
    size_t count = 0;
    for (size_t y = 0; y < Height(); ++y)
        for (size_t x = 0; x < Width(); ++x) count += At(x, y) == code;
    return count;
}

// The code must not be 0: storage and width grow only up to real dots, which keeps trailing blanks
// out of comparisons.
void DotPlane::Put(size_t x, size_t y, int code) {
    const int before = At(x, y);
    // Counted even when the dot already there is the larger and stays.
    if (before != 0) ++m_Overprints;
    const size_t byte = x * static_cast<size_t>(m_BitsPerDot) / 8;
    if (y >= m_Rows.size()) m_Rows.resize(y + 1);
    if (byte >= m_Rows[y].size()) m_Rows[y].resize(byte + 1);
    // The XOR flips just the bits that differ: 1 under 3 flips by 2 and becomes 3, while 3 under 1
    // flips nothing.
    m_Rows[y][byte] ^= static_cast<uint8_t>((before ^ std::max(before, code)) << Shift(x));
    m_Width = std::max(m_Width, x + 1);
}

PrintedJob ReadPrinterStream(std::span<const uint8_t> stream) {
    Printer printer;
    for (const PrinterCommand& command : ParsePrinterCommands(stream)) printer.Run(command);
    return printer.Finish(stream.size());
}

}  // namespace kova::samples
