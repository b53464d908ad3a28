// The smallest complete host: prints one RGB page into a file. A driver does the same, with its spooler in place of the
// file. This file holds every call of the engine.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "examples/print_page/options.h"
#include "examples/print_page/page_source.h"
#include "examples/print_page/preview.h"
#include "include/kova/kova.h"

namespace print_page {
namespace {

using Instance = std::unique_ptr<KovaInstance, decltype(&KOVA_DeleteInstance)>;

// The engine gets this object's address as user data, so it must stay in place and outlive the
// instance.
struct Spool {
    std::ofstream file;
    uint64_t size = 0;
    // Set only for a preview, since the copy holds the whole output in memory.
    bool keep_copy = false;
    std::vector<uint8_t> copy;
};

// An exception must not cross the engine; returning 0 makes the call fail instead.
int32_t KOVA_CALL WriteToSpool(void* user_data, const uint8_t* bytes, int32_t length) try {
    Spool& spool = *static_cast<Spool*>(user_data);
    spool.size += static_cast<uint64_t>(length);
    if (spool.keep_copy) spool.copy.insert(spool.copy.end(), bytes, bytes + length);
    return spool.file.write(reinterpret_cast<const char*>(bytes), length).good();
} catch (const std::exception&) {
    return 0;
}

const char* Describe(KovaErrorCode code) {
    switch (code) {
        case KOVA_ERR_PARAM_OUTRANGE:
        case KOVA_ERR_PARAM_NOT_SUPPORT: return "the printer does not support that";
        case KOVA_ERR_FILE_OPEN: return "a file is missing";
        case KOVA_ERR_PARAM_INIT:
        case KOVA_ERR_FILE_INVALID: return "a file is damaged or of the wrong kind";
        case KOVA_ERR_MEMORY: return "out of memory";
        case KOVA_ERR_OUTPUT: return "the output cannot be written";
        default: return "the engine failed";
    }
}

// Throws unless the call succeeded. The code, its origin and its detail are ORed into one
// hexadecimal number for the message. Call it right after the engine call, before another one can
// change the details.
void Check(KovaHandle kova, KovaErrorCode code, const std::string& action) {
    if (code == KOVA_OK) return;
    int32_t origin = 0;
    int32_t detail = 0;
    KOVA_GetErrDetails(kova, &origin, &detail, nullptr);
    char number[16];
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(code | origin | detail));
    throw std::runtime_error("cannot " + action + ": " + Describe(code) + " (" + number + ")");
}

void Set(KovaHandle kova, int32_t param_id, int32_t value, const std::string& name) {
    Check(kova, KOVA_SetValue(kova, param_id, &value, 1), "set " + name + " to " + std::to_string(value));
}

// Asks for the size first, then for the value.
template <typename Element = int32_t>
std::vector<Element> Get(KovaHandle kova, int32_t param_id) {
    int32_t count = 0;
    KOVA_GetValue(kova, param_id, nullptr, &count);
    // At least one element, so that data() and front() stay valid when the size query fails or
    // reports 0. The code of that first query is ignored; the second call is the one that is
    // checked.
    std::vector<Element> value(static_cast<size_t>(std::max(count, 1)));
    Check(kova, KOVA_GetValue(kova, param_id, value.data(), &count), "read parameter " + std::to_string(param_id));
    return value;
}

Instance CreateInstance(const Options& options, Spool& spool) {
    KovaHandle kova = nullptr;
    // The cast hides the real signature from the compiler, so WriteToSpool's parameters must stay
    // those that KOVA_SPOOL_BYTES calls for.
    const auto callback = reinterpret_cast<KovaCallback>(WriteToSpool);
    Check(nullptr, KOVA_CreateInstance2(&kova, options.ini.c_str(), KOVA_SPOOL_BYTES, callback, &spool),
          "load " + options.ini);
    // Ownership passes here, before the settings, so that a Set that throws still deletes the
    // instance.
    Instance instance(kova, KOVA_DeleteInstance);
    if (options.mode) Set(kova, KOVA_PARAM_PRINT_MODE, *options.mode, "the print mode");
    if (options.threads) Set(kova, KOVA_PARAM_THREAD_COUNT, *options.threads, "the thread count");
    // PrintDotCounts reads these counters after the job.
    Set(kova, KOVA_PARAM_DOT_COUNT_MODE, KOVA_DOT_COUNT_ON, "the dot-count mode");
    return instance;
}

// Describes one interleaved image and one conversion of it to all inks. The single channel code
// KOVA_CH_RGB stands for the whole pixel, and the step is sizeof(Pixel), so the layout of Pixel is
// part of what the engine is told.
void StartPage(KovaHandle kova, const PageSource& source, int32_t dpi) {
    const int32_t channels = KOVA_CH_RGB;
    const int32_t inks = KOVA_INKSET_ALL;
    const IMAGE_INFO image = {.image_res_x = dpi,
                              .image_res_y = dpi,
                              .image_size_x = source.width,
                              .image_size_y = source.height,
                              .data_type = KOVA_DATA_RGB,
                              .data_ch_num = 1,
                              .p_data_ch_code = &channels,
                              .bytes_for_next_pixel = sizeof(Pixel)};
    const CONV_INFO conversion = {.image_index = 0,
                                  .out_ink_num = 1,
                                  .p_out_ink_code = &inks,
                                  .color_reproduction = Get(kova, KOVA_PARAM_COLOR_REPRODUCTION).front()};
    // The engine enlarges the paper until the image and the margins fit.
    BASE_INFO paper = {.paper_size_id = 0, .paper_size_x = 1, .paper_size_y = 1};
    Check(kova, KOVA_StartPage(kova, &paper, 1, &image, 1, &conversion), "start the page");
}

// The next band is read while the engine prints this one, so that a slow file costs little time. The engine keeps no
// pointer into a band once the call returns, so two buffers take turns.
void PrintBands(KovaHandle kova, PageSource& source, int32_t band_lines) {
    const auto width = static_cast<size_t>(source.width);
    // Keeps a huge --band from allocating more than the page: for a chart of 1440 lines, a band of
    // 100000 becomes 1440. It also keeps top + band_lines below twice the height, so the sum
    // cannot overflow.
    band_lines = std::min(band_lines, source.height);
    std::vector<Pixel> bands[2];
    for (std::vector<Pixel>& band : bands) band.resize(width * static_cast<size_t>(band_lines));
    // read_line carries its own position, so two reads must never overlap or change order. The
    // lambda only uses top to find how many lines are left.
    const auto read_band = [&](int32_t top, std::vector<Pixel>& pixels) {
        const int32_t lines = std::min(band_lines, source.height - top);
        for (int32_t line = 0; line < lines; ++line)
            source.read_line(std::span(pixels).subspan(static_cast<size_t>(line) * width, width));
    };

    // Declared after the buffers and the lambda: if a call below throws, the future's destructor
    // waits for the running read before they are destroyed.
    std::future<void> reading = std::async(std::launch::async, read_band, 0, std::ref(bands[0]));
    for (int32_t top = 0, turn = 0; top < source.height; top += band_lines, turn ^= 1) {
        // Waits for this band and rethrows what read_line threw. Only then may the next read
        // start, into the other buffer. With 600 lines and bands of 256, the tops are 0, 256 and
        // 512, the buffers 0, 1 and 0, and the last band has 88 lines.
        reading.get();
        if (top + band_lines < source.height)
            reading = std::async(std::launch::async, read_band, top + band_lines, std::ref(bands[turn ^ 1]));

        const int32_t lines = std::min(band_lines, source.height - top);
        const bandbmp_info bitmap = {.p_bits = reinterpret_cast<const uint8_t*>(bands[turn].data()),
                                     .bytes_for_next_line = static_cast<int32_t>(width * sizeof(Pixel)),
                                     .area_info_index = 0};
        const area_info area = {.band_rect = {0, top, source.width, top + lines},
                                .clip_rect = {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
        Check(kova, KOVA_BandOut(kova, 1, &area, 1, &bitmap), "print the band at line " + std::to_string(top));
    }
}

// Takes the counter bytes as equal shares, in the order of the ink list, and adds up the sizes of
// each ink. The shift starts again at 0 every 8 bytes, so a share of 16 bytes is summed as two
// 64-bit counters.
void PrintDotCounts(KovaHandle kova) {
    const auto inks = Get(kova, KOVA_PARAM_INKSET_ALL);
    const auto counters = Get<uint8_t>(kova, KOVA_PARAM_DOT_COUNT);
    const size_t bytes_per_ink = counters.size() / inks.size();
    for (size_t ink = 0; ink < inks.size(); ++ink) {
        // One little-endian counter for each dot size.
        uint64_t dots = 0;
        for (size_t i = 0; i < bytes_per_ink; ++i)
            dots += uint64_t{counters[ink * bytes_per_ink + i]} << (8 * (i % sizeof dots));
        std::printf("ink %d: %" PRIu64 " dots\n", inks[ink], dots);
    }
}

// Runs one job from source to finished file. The source is opened first, so an unreadable input
// does not empty an existing output. The spool is declared before the instance and so is destroyed
// after it, which matters because deleting the instance may still write.
void Run(const Options& options) {
    PageSource source = options.input.empty() ? TestChart(options.dpi) : OpenPpmFile(options.input);
    Spool spool = {.file = std::ofstream(options.output, std::ios::binary), .keep_copy = !options.preview.empty()};
    if (!spool.file) throw std::runtime_error("cannot create " + options.output);

    const auto start = std::chrono::steady_clock::now();
    Instance instance = CreateInstance(options, spool);
    KovaHandle kova = instance.get();
    Check(kova, KOVA_StartJob(kova), "start the job");
    StartPage(kova, source, options.dpi);
    PrintBands(kova, source, options.band_lines);
    // The 1 finishes the page; 0 would cancel it.
    Check(kova, KOVA_EndPage(kova, 1), "end the page");
    Check(kova, KOVA_EndJob(kova), "end the job");
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;

    // Converts pixels at the image's resolution to printed dots: 2160 pixels at 360 dpi make 4320
    // dots at a print resolution of 720. The product is 64-bit because a tall PPM times the
    // resolution exceeds int32_t. It asks the engine, so it must run before the instance is
    // deleted.
    const auto in_dots = [&](int32_t pixels, int32_t resolution_id) {
        return static_cast<size_t>(int64_t{pixels} * Get(kova, resolution_id).front() / options.dpi);
    };
    const size_t width = in_dots(source.width, KOVA_PARAM_PRINT_RES_X);
    const size_t height = in_dots(source.height, KOVA_PARAM_PRINT_RES_Y);
    PrintDotCounts(kova);

    // Deleting the instance may send closing commands, so it comes before the file is closed.
    Check(kova, KOVA_DeleteInstance(instance.release()), "delete the instance");
    // Closing flushes the last buffered bytes, so a full disk may show only now; the stream is
    // tested after it.
    spool.file.close();
    if (!spool.file) throw std::runtime_error("cannot write " + options.output);
    std::printf("%d x %d pixels at %d dpi: %" PRIu64 " bytes in %.2f s\n", source.width, source.height, options.dpi,
                spool.size, time.count());
    // Comes last, so a preview that fails leaves the printed output complete, though the program
    // still reports failure.
    if (spool.keep_copy) WritePreview(spool.copy, width, height, options.preview);
}

}  // namespace
}  // namespace print_page

int main(int argc, char** argv) {
    try {
        print_page::Run(print_page::ParseOptions(argc, argv));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "print_page: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
