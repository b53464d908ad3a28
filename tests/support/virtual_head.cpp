/*
 * Replays a printer command stream into dot planes, tracking paper and carriage as it goes. Feeds
 * add up, while a position command replaces the carriage column, so the order of commands decides
 * where each raster lands.
 */
#include "tests/support/virtual_head.h"

namespace kova::test {

std::map<int, samples::DotPlane> VirtualHead::Print(std::span<const uint8_t> stream) const {
    using Kind = samples::PrinterCommand::Kind;
    std::map<int, samples::DotPlane> planes;
    int64_t paper = start;
    int64_t carriage = 0;
    for (const samples::PrinterCommand& command : samples::ParsePrinterCommands(stream)) {
        if (command.kind == Kind::Feed) paper += command.amount;
        if (command.kind == Kind::Position) carriage = command.amount;
        if (command.kind == Kind::CarriageReturn) carriage = 0;
        if (command.kind != Kind::Raster) continue;

        // at() throws for an ink code without a row.
        const NozzleRow& row = rows.at(command.raster.ink);
        command.raster.ForEachDot([&](int64_t firing, int64_t nozzle, int code) {
            const int64_t y = paper + row.offset + nozzle * pitch;
            if (y < 0) throw samples::MalformedStream(command.offset, "a dot above the page");
            // With ink 1 and 180 nozzles per ink, nozzle 200 prints ink 2.
            const int ink = row.ink + static_cast<int>(nozzle / row.nozzles_per_ink);
            samples::DotPlane& plane = planes.try_emplace(ink, command.raster.bits_per_dot).first->second;
            plane.Put(static_cast<size_t>(carriage + firing * column_step), static_cast<size_t>(y), code);
        });
    }
    return planes;
}

}  // namespace kova::test
