/*
 * Checks which container a handle takes its screens from: the main one, or an overlay found by
 * print mode in the resource directory. The tests write files, start a mode, and compare either
 * the printed dots with those of the directly driven engine or the code that the start returns.
 */
#include <gtest/gtest.h>

#include "base/platform/path.h"
#include "samples/container_builder.h"
#include "tests/halftone/frontend/halftone_host.h"

namespace kova::test {
namespace {

constexpr int WIDTH = 24;
constexpr int32_t ADDED_MODE = 100000001;

class HalftoneResourceFiles : public testing::Test {
protected:
    HalftoneResourceFiles() { instance.texts[PARAM_RESOURCE_DIRECTORY] = instance.directory.Path(); }

    // The second layer's screen in place of the first, behind a dozen resources that nobody asks for.
    void WriteOverlay(int32_t print_mode) { WriteOverlay(instance.directory, print_mode); }

    static void WriteOverlay(const TempDirectory& directory, int32_t print_mode) {
        samples::ContainerBuilder overlay(tdff::ResourceKind::Halftone);
        for (int32_t id = 500; id < 512; ++id) overlay.Bytes({tdff::ID_HALFTONE_RESOURCES, id}, Bytes(4));
        // Files the data of SAMPLE_SCREEN + 1 under the id SAMPLE_SCREEN, so the dots tell which
        // container supplied the screen.
        overlay.Bytes({tdff::ID_HALFTONE_RESOURCES, samples::SAMPLE_SCREEN},
                      samples::SampleHalftoneResources().resources.at(samples::SAMPLE_SCREEN + 1));
        directory.Write(OverlayName(print_mode), overlay.Build());
    }

    static std::string OverlayName(int32_t print_mode) { return "kvmc_rsp" + std::to_string(print_mode) + ".tdf"; }

    KovaErrorCode StartMode(int32_t print_mode) {
        instance.ints[PARAM_PRINT_MODE] = {print_mode};
        return host.Start();
    }

    HostInstance instance;
    HostHandle host{instance, WIDTH};
    const TestImage rgb = Photograph(WIDTH, 8, 3);
};

TEST_F(HalftoneResourceFiles, AnOverlayHidesTheResourcesThatItLists) {
    const Planes main_screen = EngineDots(rgb, halftone::INPUT_TYPE_RGB);
    // Sub type 1 picks that second screen from the main container, which gives the dots to expect
    // from an overlay in force.
    const Planes overlay_screen = EngineDots(rgb, halftone::INPUT_TYPE_RGB, {.cm_sub_type = 1});
    ASSERT_NE(main_screen, overlay_screen);
    WriteOverlay(ADDED_MODE - 1);
    WriteOverlay(ADDED_MODE);
    instance.directory.Write(OverlayName(ADDED_MODE + 1),
                             samples::ContainerBuilder(tdff::ResourceKind::Halftone).Build());

    // Below ADDED_MODE the overlay exists but is not used; above it, the overlay lists nothing and
    // so hides nothing.
    for (const int32_t mode : {ADDED_MODE - 1, ADDED_MODE, ADDED_MODE + 1}) {
        ASSERT_EQ(StartMode(mode), KOVA_OK);
        EXPECT_EQ(host.Print(rgb), mode == ADDED_MODE ? overlay_screen : main_screen) << mode;
    }
}

TEST_F(HalftoneResourceFiles, AnAddedModeNeedsItsOverlay) {
    EXPECT_EQ(StartMode(ADDED_MODE), KOVA_ERR_RESOURCE);
    instance.directory.Write(OverlayName(ADDED_MODE), "no container");
    EXPECT_EQ(StartMode(ADDED_MODE), KOVA_ERR_RESOURCE);

    WriteOverlay(ADDED_MODE);
    // Repeated slashes still name the same directory, so it is the length that makes this start
    // fail.
    instance.texts[PARAM_RESOURCE_DIRECTORY] += std::string(platform::PATH_CAPACITY, '/');
    EXPECT_EQ(StartMode(ADDED_MODE), KOVA_ERR_RESOURCE);
    instance.texts.erase(PARAM_RESOURCE_DIRECTORY);
    // A directory that was never named is a parameter error, unlike one without a usable overlay.
    EXPECT_EQ(StartMode(ADDED_MODE), KOVA_ERR_PARAM);
}

TEST_F(HalftoneResourceFiles, AreReadAgainOnlyWhenTheHostNamesOthers) {
    ASSERT_EQ(host.Start(), KOVA_OK);
    instance.directory.Write("halftone.tdf", "damaged since");
    // The path is the same, so the damaged content goes unnoticed until another name makes the
    // handle read a file again.
    EXPECT_EQ(host.Start(), KOVA_OK);
    instance.texts[PARAM_HALFTONE_RESOURCE_PATH] = instance.directory.Write("other.tdf", "damaged too");
    EXPECT_EQ(host.Start(), HT_ENGINE_ERROR | 20205);
}

TEST_F(HalftoneResourceFiles, AnotherDirectoryBringsItsOwnOverlay) {
    const Planes main_screen = EngineDots(rgb, halftone::INPUT_TYPE_RGB);
    const Planes overlay_screen = EngineDots(rgb, halftone::INPUT_TYPE_RGB, {.cm_sub_type = 1});
    TempDirectory plain;
    WriteOverlay(ADDED_MODE);
    plain.Write(OverlayName(ADDED_MODE), samples::ContainerBuilder(tdff::ResourceKind::Halftone).Build());

    ASSERT_EQ(StartMode(ADDED_MODE), KOVA_OK);
    EXPECT_EQ(host.Print(rgb), overlay_screen);
    // Print mode and file name stay the same; the change of directory alone has to bring in the
    // other overlay.
    instance.texts[PARAM_RESOURCE_DIRECTORY] = plain.Path();
    ASSERT_EQ(host.Start(), KOVA_OK);
    EXPECT_EQ(host.Print(rgb), main_screen);
}

}  // namespace
}  // namespace kova::test
