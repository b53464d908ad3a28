// Any sequence of calls through the three libraries, with records of any shape. The indexes are valid and the
// host's arrays are as large as its records say.

#include "base/util/byte_reader.h"
#include "base/util/byte_writer.h"
#include "fuzz/fuzz_target.h"
#include "tests/support/test_host.h"

namespace kova::fuzz {
namespace {

using namespace samples;
using namespace test;

enum Call : uint8_t {
    START_JOB,
    END_JOB,
    START_PAGE,
    END_PAGE,
    BAND,
    START_REPEAT,
    DO_REPEAT,
    END_REPEAT,
    SET_VALUE,
    GET_VALUE,
    SEPARATE_COLOUR,
    REFUSE_OUTPUT,
    CALL_COUNT
};

constexpr int CALLS_MAX = 40;

const Values SPOOL_TYPES = {KOVA_SPOOL_BYTES, KOVA_SPOOL_TAGGED, KOVA_SPOOL_INK_AMOUNT, KOVA_SPOOL_HALFTONE,
                            KOVA_SPOOL_PAGE_IMAGE};
const Values PARAMETERS = {KOVA_PARAM_PRINT_MODE,
                           KOVA_PARAM_PAGE_KIND,
                           KOVA_PARAM_THREAD_COUNT,
                           KOVA_PARAM_DOT_COUNT_MODE,
                           KOVA_PARAM_INK_AMOUNT_MODE,
                           KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL,
                           KOVA_PARAM_RESET,
                           KOVA_PARAM_INK_DUTY,
                           KOVA_PARAM_INK_PERCENT,
                           KOVA_PARAM_COLOR_INK_PERCENT,
                           KOVA_PARAM_COLOR_ADJUST_FIRST,
                           KOVA_PARAM_PRINTER_ID,
                           KOVA_PARAM_CALIB_TABLE,
                           KOVA_PARAM_DOT_COUNT};
const Values INK_CODES = {KOVA_INKSET_ALL, KOVA_INKSET_COLOR, KOVA_INKSET_TINTED_WHITE, INK_BLACK, INK_CYAN,
                          INK_YELLOW,      INK_LIGHT_CYAN};
const Values REPRODUCTIONS = {REPRODUCTION_COLOR, REPRODUCTION_CMYK, REPRODUCTION_GRAY};
const std::vector<ImageFormat> FORMATS = {
    {},
    {KOVA_DATA_RGB_16},
    {KOVA_DATA_CMYK, {KOVA_CH_CMYK}},
    {KOVA_DATA_CMYK_16, {KOVA_CH_CMYK_INTENT}, 5},
    InkFormat(6),
    InkFormat(6, KOVA_DATA_INK_16),
    {KOVA_DATA_INK, {INK_BLACK, INK_LIGHT_CYAN}, 2},
    {KOVA_DATA_INK, {KOVA_INKSET_TINTED_WHITE}, 1},
    DotFormat(6, 1),
    DotFormat(6, 2),
    CccFormat(),
};

class Session {
public:
    explicit Session(std::span<const uint8_t> input) : m_In(input, ByteOrder::Little) {
        m_Host.printer.print_modes.modes[MODE_DIFFUSED].values[PARAM_HEAD_SPLIT_NUM] = {2};
        const uint8_t options = m_In.U8();
        m_Host.printer.ini["MW_SpoolBufferSize"] = options & 1 ? "1" : "0";
        // The logs and dumps read the host's records and pixels too. They go to the host's own folder, which goes
        // with it.
        const int diagnostics = (options >> 1) % 3;
        if (diagnostics > 0) m_Host.EnableLogs();
        if (diagnostics > 1) m_Host.printer.ini["LogLevel"] = "2";
        Expect(m_Host.Create(Pick(SPOOL_TYPES)) == KOVA_OK);
        for (int calls = 0; calls < CALLS_MAX && m_In.Remaining() > 0; ++calls)
            Expect((MakeCall(static_cast<Call>(Below(CALL_COUNT))) & ~KOVA_CATEGORY_MASK) == 0);
        m_Host.callbacks_left = INT32_MAX;
        Expect(m_Host.Delete() == KOVA_OK);
    }

private:
    int32_t Below(size_t limit) { return static_cast<int32_t>(m_In.U8() % limit); }

    template <typename T>
    T Pick(const std::vector<T>& choices) {
        return choices[static_cast<size_t>(Below(choices.size()))];
    }

    template <typename Make>
    auto Several(size_t least, Make make) {
        std::vector<decltype(make())> made;
        for (size_t count = least + static_cast<size_t>(Below(3)); made.size() < count;) made.push_back(make());
        return made;
    }

    KovaErrorCode MakeCall(Call call) {
        switch (call) {
            case START_JOB: return m_Host.StartJob();
            case END_JOB: return m_Host.EndJob();
            case START_PAGE: return StartPage();
            case END_PAGE: return m_Host.EndPage(Below(2));
            case BAND: return Band();
            case START_REPEAT: return Kova().StartRepeatMode(m_Host.handle);
            case DO_REPEAT: return Kova().DoRepeat(m_Host.handle);
            case END_REPEAT: return Kova().EndRepeatMode(m_Host.handle);
            case SET_VALUE: return SetValue();
            case GET_VALUE: return GetValue();
            case SEPARATE_COLOUR: return SeparateColour();
            default: m_Host.callbacks_left = m_In.U8(); return KOVA_OK;
        }
    }

    Values Numbers() {
        return Several(1, [&] { return int32_t{m_In.S8()}; });
    }

    KovaErrorCode SetValue() {
        const int32_t id = Pick(PARAMETERS);
        return m_Host.Set(id, Numbers());
    }

    KovaErrorCode GetValue() {
        int32_t count = Below(8);
        Values buffer(static_cast<size_t>(count));
        return Kova().GetValue(m_Host.handle, Pick(PARAMETERS), buffer.data(), &count);
    }

    KovaErrorCode SeparateColour() {
        if (m_Page.images.empty()) return KOVA_OK;
        const Input pixel(static_cast<size_t>(std::abs(m_Page.images[0].Info().bytes_for_next_pixel)));
        Input inks(pixel.size() * SIX_INKS.size());
        const intptr_t in[] = {reinterpret_cast<intptr_t>(pixel.data()), std::ssize(pixel)};
        const intptr_t out[] = {reinterpret_cast<intptr_t>(inks.data())};
        return Kova().PrvGetIDFData1(m_Host.handle, out, in) & KOVA_CATEGORY_MASK;
    }

    KovaErrorCode StartPage() {
        const int32_t width = 1 + Below(40);
        const int32_t height = 1 + Below(200);
        const int32_t dpi = Below(2) ? 360 : 720;
        const auto inks = [&] { return Several(1, [&] { return Pick(INK_CODES); }); };
        std::vector<Values> custom_values;
        TestPage page;
        const auto indexes = [&] { return Several(1, [&] { return Below(page.conversions.size()); }); };

        page.images = Several(1, [&] {
            ImageFormat format = Pick(FORMATS);
            format.dpi = dpi;
            format.planar |= Below(2);
            return HostImage(format, width, height, Noise(format.data_type == KOVA_HALFTONE_DIRECT ? 2 : 256));
        });
        page.conversions = Several(1, [&] {
            return TestPage::Conversion{
                Below(page.images.size()), inks(), Pick(REPRODUCTIONS), Several(0, [&] {
                    const Values& values = custom_values.emplace_back(Numbers());
                    return KOVA_CUSTOM_PARAM{Pick(PARAMETERS), static_cast<int32_t>(values.size()), values.data()};
                })};
        });
        page.groups = Several(0, [&] { return TestPage::Group{inks(), indexes()}; });
        page.cccs = Several(0, [&] { return TestPage::Ccc{Below(page.images.size()), indexes(), {0, 1, 2}}; });

        const KovaErrorCode code = m_Host.StartPage(page);
        if (code == KOVA_OK) m_Page = std::move(page);
        return code;
    }

    // Each image's band lies inside that image; its clip may be anywhere.
    KovaErrorCode Band() {
        if (m_Page.images.empty()) return KOVA_OK;
        const IMAGE_INFO size = m_Page.images[0].Info();
        const int32_t top = Below(static_cast<size_t>(size.image_size_y));
        const int32_t bottom = size.image_size_y - Below(static_cast<size_t>(size.image_size_y - top));
        const auto areas = Several(1, [&] {
            const int32_t left = Below(static_cast<size_t>(size.image_size_x));
            const int32_t right = size.image_size_x - Below(static_cast<size_t>(size.image_size_x));
            const KOVA_RECT clip = {Below(16) - 1, Below(16), right - left - m_In.S8(), bottom - top - m_In.S8()};
            return area_info{{left, top, right, bottom}, clip};
        });

        std::vector<std::vector<const uint8_t*>> lines;
        std::vector<bandbmp_info2> records;
        for (const HostImage& image : m_Page.images)
            records.push_back({lines.emplace_back(image.Line(top)).data(), image.Stride(), Below(areas.size())});
        return Kova().BandOut2(m_Host.handle, static_cast<int32_t>(areas.size()), areas.data(),
                               static_cast<int32_t>(records.size()), records.data(), 0);
    }

    ByteReader m_In;
    TestHost m_Host;
    TestPage m_Page;
};

}  // namespace

// One whole job for each spool type and image format: a page of 20 x 100 with one conversion, in one band. The first
// byte, which sets the options, runs through them as well.
std::vector<Input> Seeds() {
    std::vector<Input> seeds;
    for (int32_t type = 0; type < std::ssize(SPOOL_TYPES); ++type) {
        for (int32_t format = 0; format < std::ssize(FORMATS); format += type + 1) {
            ByteWriter out(ByteOrder::Little);
            out.U8(format).U8(type).U8(START_JOB);
            out.U8(START_PAGE).U8(19).U8(99).U8(0).U8(0).U8(format).Zeros(9);
            out.U8(BAND).Zeros(10).U8(SEPARATE_COLOUR).U8(END_PAGE).U8(1).U8(END_JOB);
            seeds.push_back(out.Release());
        }
    }
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    Session{input};
}

}  // namespace kova::fuzz
