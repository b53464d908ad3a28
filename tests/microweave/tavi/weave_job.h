// A job on a weave design, and the virtual head that fits the design.
#pragma once

#include <algorithm>
#include <numeric>
#include <utility>

#include "microweave/tavi/resource/microweave_resource.h"
#include "samples/weave_designs.h"
#include "tests/support/dot_pages.h"
#include "tests/support/virtual_head.h"

namespace kova::test {

inline constexpr int32_t CORE_PATH = 0;

inline samples::WeaveDesign OnPaper(samples::WeaveDesign design, int paper_source) {
    design.Unit().papers = {{paper_source, design.Paper()}};
    return design;
}

struct WeaveJob : TaviRig {
    explicit WeaveJob(samples::WeaveDesign design) {
        resources[microweave::WEAVE_RESOURCE_KEY] = BuildWeaveResource(design);
        identifier.paper_source = design.Unit().papers.begin()->first;
        std::iota(inks.begin(), inks.end(), uint8_t{0});

        const samples::UnitDesign& unit = design.Unit();
        head = {design.Pattern().pitch, unit.page_resolution / std::max(unit.commands.pass_resolution, 1),
                design.Paper().start_position};
        for (int ink = 0; ink < std::ssize(unit.row_offsets); ++ink)
            head.rows[static_cast<uint8_t>(ink)] = {ink, std::ranges::min(unit.row_offsets) - unit.row_offsets[ink]};
    }

    Code Start(const DotPage& page) { return StartJob(page, CORE_PATH); }
    Code StartPage(int32_t left_offset = 0) { return MW_StartPage(job, left_offset, inks.data()); }

    // Starts the job if need be. The first failure's code.
    Code Print(const DotPage& page, int32_t left_offset = 0, int32_t band = 16) {
        if (const Code code = job ? microweave::TAVI_OK : Start(page)) return code;
        return PrintPage(page, inks, left_offset, band);
    }

    // Whether the output so far, which this takes, puts each of the page's dots in its place once.
    testing::AssertionResult HasPrinted(const DotPage& page, int32_t left_offset = 0) {
        auto planes = head.Print(std::exchange(output, {}));
        for (int32_t ink = 0; ink < page.inks; ++ink) {
            auto result = ShowsInk(planes.try_emplace(ink, page.bits).first->second, page, ink, left_offset);
            if (!result) return result << " on a page of " << page.rasters << " at " << left_offset;
        }
        if (std::ssize(planes) != page.inks) return testing::AssertionFailure() << "an ink that the page does not have";
        return testing::AssertionSuccess();
    }

    // A solid page shows gaps and doubles, a random one dots out of place.
    testing::AssertionResult PrintsOnce(const DotPage& blank, int32_t left_offset = 0, int32_t band = 16) {
        for (const DotPage& page : {SolidDots(blank), RandomDots(blank, static_cast<uint32_t>(blank.rasters))}) {
            if (const Code code = Print(page, left_offset, band))
                return testing::AssertionFailure() << "code " << code << " on a page of " << page.rasters;
            if (auto result = HasPrinted(page, left_offset); !result) return result;
            left_offset /= 2;
        }
        EndJob();
        writes_left = SIZE_MAX;
        return testing::AssertionSuccess();
    }

    // The same for every length from `shortest` on, over several cycles of the weave.
    testing::AssertionResult PrintsOnceAtAnyLength(DotPage shape, int32_t shortest = 1) {
        for (int32_t rasters = shortest; rasters < shortest + 70; ++rasters) {
            auto result =
                PrintsOnce({shape.bits, shape.line_bytes, shape.inks, rasters}, rasters % 37, 1 + rasters % 9);
            if (!result) return result;
        }
        return testing::AssertionSuccess();
    }

    // On endless paper, for each length from `shortest` on, pages that start so long and grow three times.
    testing::AssertionResult PrintsOnceAsThePageGrows(DotPage shape, int32_t shortest) {
        for (int32_t length = shortest; length < shortest + 15; ++length) {
            if (const Code code = Start({shape.bits, shape.line_bytes, shape.inks, length}))
                return testing::AssertionFailure() << "code " << code << " for a length of " << length;
            auto result =
                PrintsOnce({shape.bits, shape.line_bytes, shape.inks, 3 * length + length / 2 + 1}, 3, 1 + length % 3);
            if (!result) return result << ", grown from " << length;
        }
        return testing::AssertionSuccess();
    }

    std::vector<int32_t> Feeds() const {
        std::vector<int32_t> feeds;
        for (const auto& command : samples::ParsePrinterCommands(output))
            if (command.kind == samples::PrinterCommand::Kind::Feed) feeds.push_back(command.amount);
        return feeds;
    }

    std::vector<samples::RasterRows> Blocks() const {
        std::vector<samples::RasterRows> blocks;
        for (const auto& command : samples::ParsePrinterCommands(output))
            if (command.kind == samples::PrinterCommand::Kind::Raster) blocks.push_back(command.raster);
        return blocks;
    }

    std::vector<uint8_t> inks = std::vector<uint8_t>(microweave::MAX_INKS);
    VirtualHead head;
};

// Edges, an overlap and two inks, with the sources of every kind of generated mask.
inline samples::WeaveDesign SharingWeave() {
    samples::WeaveDesign design =
        samples::InterleavedWeave({.overlap = 2, .row_offsets = {0, 2}, .upper_edge = true, .lower_edge = true});
    design.masks = {.patterns = {0xF0C3330F, 0xCC0F3CC0, 0x3F00FC03, 0x0CF3C0FF},
                    .period_pattern_2bit = {0xF0C3330F, 0xCC0F3CC0},
                    .grids = {{3, 2, {10, 250, 90, 170, 130, 50}}},
                    .plane_records = {{2, 4, {0x1E, 0x47, 0xA5, 0x0F, 0xE1, 0xB8, 0x5A, 0xF0}}},
                    .row_rotations = {0, 5}};
    design.Unit().row_phases = {3, 9};
    return design;
}

// A mode of each kind that SharingWeave() has the sources for.
inline std::vector<samples::ModeDesign> GeneratedModes() {
    using namespace microweave;
    return {
        {0x0002, 2, {1, 0}},
        {.flags = 0x4002 | MODE_PHASE_BY_COLUMN, .mask_count = 3, .spread = {1, 2}},
        {0x0008, 2},
        {.flags = MODE_THRESHOLD, .mask_count = 2, .values = {100, 200}, .threshold = {3, 0, 1}},
        {.flags = MODE_TABLE, .mask_count = 2, .table = {5, 0}},
    };
}

}  // namespace kova::test
