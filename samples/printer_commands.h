// The sample printer's command parser. It is written from the command formats alone and shares nothing with the
// libraries that write them, so that it can judge their output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kova::samples {

class MalformedStream : public std::runtime_error {
public:
    MalformedStream(size_t offset, const std::string& reason)
        : std::runtime_error("printer stream, byte " + std::to_string(offset) + ": " + reason) {}
};

// The rows of one ESC i, decoded.
struct RasterRows {
    uint8_t ink = 0;
    int layer = 0;  // the long form's head number; 0 for the short form
    bool long_form = false;
    bool coded = false;
    int bits_per_dot = 0;
    size_t row_bytes = 0;
    size_t rows = 0;
    std::vector<uint8_t> bytes;

    size_t DotsPerRow() const { return row_bytes * 8 / static_cast<size_t>(bits_per_dot); }

    // Calls visit(column, row, dot code) for every dot that is not blank.
    template <typename Visit>
    void ForEachDot(Visit&& visit) const {
        const int dots_per_byte = 8 / bits_per_dot;
        for (size_t i = 0; i < bytes.size(); ++i) {
            for (int dot = 0; bytes[i] != 0 && dot < dots_per_byte; ++dot) {
                const int code = bytes[i] >> (8 - (dot + 1) * bits_per_dot) & ((1 << bits_per_dot) - 1);
                const auto column = static_cast<int64_t>(i % row_bytes) * dots_per_byte + dot;
                if (code != 0) visit(column, static_cast<int64_t>(i / row_bytes), code);
            }
        }
    }
};

struct PrinterCommand {
    enum class Kind {
        Feed,            // ESC ( v: `amount` rasters down
        Position,        // ESC ( $: to dot `amount`
        Raster,          // ESC i
        CarriageReturn,  // CR: back to dot 0
        FormFeed,        // FF: the page is done
        Setting,         // ESC @, ESC U n, and every other ESC ( command: `letter` and `parameters`
    };

    Kind kind;
    size_t offset;  // of the command's first byte
    int32_t amount = 0;
    RasterRows raster;
    char letter = 0;
    std::vector<uint8_t> parameters;
};

// Throws MalformedStream for an unknown or cut command, a field out of range, a packet that crosses the end of its
// row, or a byte count that disagrees with the rows.
std::vector<PrinterCommand> ParsePrinterCommands(std::span<const uint8_t> stream);

}  // namespace kova::samples
