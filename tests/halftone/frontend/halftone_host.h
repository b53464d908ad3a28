// Stands in for KOVA_KG in front of KOVA_HT's exports.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/util/log_core.h"
#include "include/kova/halftone.h"
#include "tests/support/nqm_rig.h"
#include "tests/support/temp_directory.h"

namespace kova::test {

using Ints = std::vector<int32_t>;
using Bytes = std::vector<uint8_t>;

inline const Ints FOUR_INKS = {201, 202, 203, 200};

// The parameters of a print mode with four inks and 2-bit dots, which all handles of an instance share.
class HostInstance {
public:
    explicit HostInstance(const samples::HalftoneResources& resources = samples::SampleHalftoneResources());

    // Error messages, and with `api_log` the log of each handle, go to the directory.
    void EnableLog(bool api_log = false);
    // The content of the one file whose name ends like this; empty when there is none. Logs (".log") are read as text.
    std::string Log(std::string_view suffix) const;

    static int32_t KOVA_CALL GetValue(void* host, ParamID id, void** value, int32_t* element_size, ParamType* type);
    static int32_t KOVA_CALL SetValue(void* host, ParamID id, const void* data, int32_t count);

    TempDirectory directory;
    std::map<ParamID, Ints> ints;
    std::map<ParamID, Bytes> bytes;
    std::map<ParamID, std::string> texts;
    std::map<ParamID, int> writes;
    LogCore log;

private:
    std::mutex m_Mutex;
};

// Rows of a page that lie in the caller's memory with nothing before or behind them.
struct Band {
    int top;
    int bottom;
    int left = 0;
    int right = -1;  // the image's edge
    int margin = 0;  // columns at each side that the clip leaves out
};

// One handle, for an RGB image with attribute bytes unless its records are changed.
class HostHandle {
public:
    HostHandle(HostInstance& instance, int width);
    HostHandle(const HostHandle&) = delete;
    ~HostHandle() { HTIF_Terminate(handle, 0); }

    void UseCmyk();
    // Planar.
    void UseInks(const Ints& codes);

    // The record, up to date with the members.
    const HtInitParam* Record();
    KovaErrorCode Initialize() { return HTIF_Initialize(&handle, Record()); }
    // Initialises and starts a page.
    KovaErrorCode Start();
    int32_t NeedsReInit();

    // Points a record at a copy of the band, laid out as `image` says; it lasts until the next call.
    HtDoParam ParamFor(const TestImage& source, Band band);
    // Runs the bands through a handle with its own buffers, and flushes it. Lines that never came stay -1.
    Planes Print(const TestImage& source, const std::vector<Band>& bands);
    Planes Print(const TestImage& source) { return Print(source, {{0, source.height}}); }

    HtInitParam init;
    IMAGE_INFO image;
    Ints channel_codes = {0, 1, 2, 3};
    Ints inks = FOUR_INKS;
    int32_t color_reproduction = samples::SAMPLE_INTENT_RGB;
    std::vector<KOVA_CUSTOM_PARAM> custom_params;
    int32_t y_expand = 1;
    // With a CCC image, conversion i prints where it holds ccc_values[i].
    const TestImage* ccc_image = nullptr;
    Ints ccc_values;

    HtHandle handle = nullptr;

private:
    std::vector<IMAGE_INFO> m_Images;
    std::vector<CONV_INFO> m_Conversions;
    CCC m_Ccc{};
    BASE_INFO m_Base{};
    Bytes m_BandBytes;
    const uint8_t* m_CccRows = nullptr;
    bandbmp_info2 m_CccBand{};
};

// Room for exactly the two lines of each ink that one call may produce, which are then added to a page.
class LineCollector {
public:
    LineCollector(HtHandle handle, size_t inks, int width, int height, int bits);

    HtDoOutput* Output();
    // False when the last call produced nothing.
    bool Collect();

    Planes planes;

private:
    int m_Width;
    int m_Bits;
    Bytes m_Buffer;
    HtDoOutput m_Output{};
};

// Photograph-like, so that no two lines are alike.
TestImage Photograph(int width, int height, int channels);

// What the engine makes of the image when it is driven directly.
Planes EngineDots(const TestImage& source, int32_t input_type, const samples::HalftoneMode& mode = {},
                  int32_t scale = 1, const halftone::NqmOption& option = {});

}  // namespace kova::test
