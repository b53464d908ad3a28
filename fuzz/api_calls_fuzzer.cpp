// Whole jobs through the three libraries, driven as a host drives them: pages of a few hundred lines printed band by
// band through all three band calls, each band in memory of exactly its own size, with strides longer than a line;
// parameters written and read across the printer's table; logs and dumps on or off; any call out of its place.
//
// The host is honest about its memory: every array is as large as its records say, and each image's channel count
// follows the ink sets that the printer reports. What the records say may be anything.
//
// An input may ask for the same calls again with logs, dumps and the spool buffer off: they must give the same codes,
// and, where the input leaves the output defined, the same bytes.
//
// Most of a run goes into the colour tables that each halftoning thread builds at each page start of an RGB or CMYK
// image, so pages come with one thread unless the input asks for more.

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "base/util/arithmetic.h"
#include "base/util/byte_reader.h"
#include "base/util/byte_writer.h"
#include "base/util/log_core.h"
#include "fuzz/fuzz_target.h"
#include "include/kova/parameters.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

namespace kova::fuzz {
namespace {

using namespace samples;
using namespace test;

// ---- The input ----

enum Call : uint8_t {
    PRINT_PAGE,  // start, every band top to bottom, end
    START_JOB,
    END_JOB,
    START_PAGE,
    BAND,  // one band anywhere, with areas of any shape
    END_PAGE,
    START_REPEAT,
    DO_REPEAT,
    END_REPEAT,
    SET_VALUE,
    PRIVATE_SET_VALUE,
    GET_VALUE,
    ASK_PRINT_MODES,
    SEPARATE_COLOUR,
    DOUBLE_GAMMA,
    REFUSE_OUTPUT,
    CALL_COUNT
};

// Options, the first byte of an input.
constexpr uint8_t SPOOL_BUFFER = 0x01;
constexpr uint8_t LOGS = 0x02;
constexpr uint8_t DUMPS = 0x04;
constexpr uint8_t COMPARE = 0x08;  // make the calls again with the three above off

// Band calls.
enum BandCall : uint8_t { AS_THE_LAYOUT, INTERLEAVED, BY_CHANNEL, ONE_IMAGE, BAND_CALL_COUNT };

// Bounds that keep a run short.
constexpr int32_t CALLS_MAX = 96;
constexpr int64_t BAND_PIXELS_MAX = 400'000;
constexpr int32_t WIDTH_MAX = 64;
constexpr int32_t HEIGHT_MAX = 400;
constexpr int32_t DEFAULT_BAND_HEIGHT = 64;

const Values SPOOL_TYPES = {KOVA_SPOOL_BYTES, KOVA_SPOOL_TAGGED, KOVA_SPOOL_INK_AMOUNT, KOVA_SPOOL_HALFTONE,
                            KOVA_SPOOL_PAGE_IMAGE};
const Values INK_CODES = {KOVA_INKSET_ALL, KOVA_INKSET_COLOR, KOVA_INKSET_TINTED_WHITE, INK_BLACK, INK_CYAN,
                          INK_YELLOW,      INK_LIGHT_CYAN};
const Values REPRODUCTIONS = {REPRODUCTION_COLOR, REPRODUCTION_CMYK, REPRODUCTION_GRAY};
const Values PAPER_SIZES = {PAPER_CUSTOM, PAPER_A4, PAPER_LETTER};
// Those that a conversion may replace, and a few that it may not.
const Values CUSTOM_IDS = {KOVA_PARAM_COLOR_ADJUST_FIRST, KOVA_PARAM_COLOR_ADJUST_FIRST + 3,
                           KOVA_PARAM_COLOR_ADJUST_LAST,  KOVA_PARAM_PRINTER_ID,
                           KOVA_PARAM_CALIB_TABLE,        KOVA_PARAM_INK_DUTY,
                           KOVA_PARAM_INK_PERCENT,        KOVA_PARAM_COLOR_INK_PERCENT,
                           KOVA_PARAM_INK_218_PERCENT,    KOVA_PARAM_INK_219_PERCENT,
                           KOVA_PARAM_PRINT_MODE,         KOVA_PARAM_THREAD_COUNT};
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
    {KOVA_DATA_GRAY, {INK_BLACK}, 1},
    {KOVA_DATA_GRAY_16, {INK_BLACK}, 1},
    {KOVA_DATA_INK, {KOVA_INKSET_COLOR, INK_BLACK}, 4},
};
const Values STRIDE_PADDINGS = {0, 1, 3, 8, 61};

// ---- The printer ----

// One parameter of the printer's table, as the host may name it.
struct Parameter {
    ParamID id;
    int32_t public_id;  // -1 when the host cannot name it
    ParamType type;
    HostAccess access;
    AllowedValues allowed;
    Values default_value;
};

// The number by which the host names a parameter that its definition gives no number.
int32_t BuiltInPublicId(ParamID id) {
    static const std::vector<std::pair<ParamID, ParamID>> NUMBERED = {
        {256, 259}, {512, 520}, {768, 782}, {1024, 1043}, {1280, 1291}, {1536, 1557}, {1792, 1809}, {2048, 2058}};
    if (id == 796) return 322;
    if (id == 1570) return 622;
    for (const auto& [first, last] : NUMBERED) {
        if (id >= first && id <= last) return (id >> 8) * 100 + (id & 0xFF);
    }
    return -1;
}

// The sample printer in a folder of its own for the whole process, written once, with an INI file for each set of
// options. Logs and dumps go to two folders beside it, which are emptied after each job.
class Printer {
public:
    Printer() {
        SamplePrinter printer = BuiltSamplePrinter();
        // Two out groups, so that pages with groups can print.
        printer.print_modes.modes[MODE_DIFFUSED].values[PARAM_HEAD_SPLIT_NUM] = {2};
        for (const ParameterSpec& definition : printer.print_modes.parameters) {
            m_Parameters.push_back({definition.id, definition.public_id.value_or(BuiltInPublicId(definition.id)),
                                    definition.type, definition.access, definition.allowed, definition.default_value});
        }
        std::ifstream ini(printer.Write(m_Folder.Path()));
        for (std::string line; std::getline(ini, line);) {
            if (!line.starts_with("MW_SpoolBufferSize=") && !line.starts_with("HT_ThreadNum=")) m_Ini += line + "\n";
        }
        std::filesystem::create_directory(m_Folder.Path("logs"));
        std::filesystem::create_directory(m_Folder.Path("dumps"));
    }

    const std::vector<Parameter>& Parameters() const { return m_Parameters; }
    std::string Path(std::string_view name) const { return m_Folder.Path(name); }

    // The INI file for these options; `log_level` counts only with logs.
    std::string Ini(uint8_t options, int32_t log_level, int32_t threads) {
        std::ostringstream text;
        text << m_Ini << "MW_SpoolBufferSize=" << (options & SPOOL_BUFFER ? 1 : 0) << "\nHT_ThreadNum=" << threads
             << "\n";
        if (options & LOGS) text << "OR=" << m_Folder.Path("logs") << "\n";
        if (options & DUMPS) text << "IB=" << m_Folder.Path("dumps") << "\n";
        // Not without logs: the dumps would go to the current folder.
        if (options & LOGS) text << "LogLevel=" << log_level << "\n";
        const std::string name = "kova_" + std::to_string(options) + "_" + std::to_string(log_level) + "_" +
                                 std::to_string(threads) + ".ini";
        if (m_Written.insert(name).second) m_Folder.Write(name, text.str());
        return m_Folder.Path(name);
    }

    void ClearDiagnostics() const {
        for (const char* folder : {"logs", "dumps"}) {
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path(folder), ignored))
                std::filesystem::remove_all(entry.path(), ignored);
        }
    }

private:
    TempDirectory m_Folder;
    std::vector<Parameter> m_Parameters;
    std::string m_Ini;  // without the lines that the options write
    std::set<std::string> m_Written;
};

Printer& ThePrinter() {
    static Printer printer;
    return printer;
}

// ---- What the host sees ----

// Every code and value that came back, and every byte that the callbacks received.
struct Transcript {
    std::vector<int64_t> codes;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> output;  // by tag, cut where it changes
    std::vector<uint8_t> rasters;
};

class Host {
public:
    explicit Host(Transcript& transcript) : m_Transcript(transcript) {}
    Host(const Host&) = delete;
    ~Host() {
        refusals_left = INT64_MAX;
        if (handle) Kova().DeleteInstance(handle);
    }

    KovaErrorCode Create(const std::string& ini, int32_t spool_type) {
        KovaCallback callback = reinterpret_cast<KovaCallback>(Spool);
        if (spool_type == KOVA_SPOOL_TAGGED) callback = reinterpret_cast<KovaCallback>(TaggedSpool);
        if (spool_type == KOVA_SPOOL_HALFTONE || spool_type == KOVA_SPOOL_INK_AMOUNT)
            callback = reinterpret_cast<KovaCallback>(Raster);
        return Kova().CreateInstance2(&handle, ini.c_str(), spool_type, callback, this);
    }

    KovaErrorCode Delete() {
        refusals_left = INT64_MAX;
        const KovaErrorCode code = Kova().DeleteInstance(handle);
        if (code == KOVA_OK) handle = nullptr;
        return code;
    }

    KovaHandle handle = nullptr;
    std::atomic<int64_t> refusals_left = INT64_MAX;  // callbacks that still take what they are given

private:
    bool Take() { return refusals_left-- > 0; }

    void Append(int32_t tag, const uint8_t* bytes, int32_t length) {
        const std::lock_guard lock(m_Lock);
        auto& output = m_Transcript.output;
        if (output.empty() || output.back().first != tag) output.push_back({tag, {}});
        output.back().second.insert(output.back().second.end(), bytes, bytes + length);
    }

    static int32_t KOVA_CALL Spool(void* user_data, const uint8_t* bytes, int32_t length) {
        return TaggedSpool(user_data, bytes, length, 0);
    }

    static int32_t KOVA_CALL TaggedSpool(void* user_data, const uint8_t* bytes, int32_t length, int32_t tag) {
        auto* host = static_cast<Host*>(user_data);
        if (!host->Take()) return 0;
        host->Append(tag, bytes, length);
        return 1;
    }

    // Reads every dot of the rectangle, as a host does.
    static int32_t KOVA_CALL Raster(void* user_data, const uint8_t* const* planes, int32_t ink_count,
                                    const int32_t* inks, const KOVA_RECT* rect, int32_t bits, int32_t stride,
                                    int32_t group) {
        auto* host = static_cast<Host*>(user_data);
        if (!host->Take()) return 0;
        const std::lock_guard lock(host->m_Lock);
        ByteWriter record(ByteOrder::Little);
        record.U32(group).U32(ink_count).U32(rect->left).U32(rect->top).U32(rect->right).U32(rect->bottom).U32(bits);
        for (int32_t ink = 0; ink < ink_count && bits >= 1 && bits <= 8; ++ink) {
            record.U32(inks[ink]);
            for (int32_t row = 0; row < rect->bottom - rect->top; ++row) {
                for (int32_t x = rect->left; x < rect->right; ++x) {
                    const uint8_t byte = planes[ink][static_cast<size_t>(row) * stride + x * bits / 8];
                    record.U8(byte >> (8 - bits - x * bits % 8) & ((1 << bits) - 1));
                }
            }
        }
        const std::vector<uint8_t> bytes = record.Release();
        host->m_Transcript.rasters.insert(host->m_Transcript.rasters.end(), bytes.begin(), bytes.end());
        return 1;
    }

    Transcript& m_Transcript;
    std::mutex m_Lock;
};

// ---- A page as the host holds it ----

struct PageImage {
    ImageFormat format;
    int32_t channels;  // pointers in a band record: one for each internal channel
    int32_t step;      // what IMAGE_INFO says
    int32_t sample_bytes;
};

// The records of KOVA_StartPage. They point into each other, so the object stays where it was made.
struct Page {
    Page() = default;
    Page(const Page&) = delete;

    int32_t width = 1;
    int32_t height = 1;
    std::vector<PageImage> images;
    std::deque<Values> arrays;  // every array that a record points to
    std::vector<std::vector<KOVA_CUSTOM_PARAM>> custom_params;
    std::vector<IMAGE_INFO> infos;
    std::vector<CONV_INFO> conversions;
    std::vector<OUTGROUP> groups;
    std::vector<CCC> cccs;
    BASE_INFO base = {};

    const Values& Keep(Values values) { return arrays.emplace_back(std::move(values)); }
};

// How the bands of a page are laid out in the host's memory and handed over.
struct BandPlan {
    BandCall call = AS_THE_LAYOUT;
    int32_t padding = 0;  // bytes past each line
    bool null_attributes = false;
};

// Memory for one band call, each piece exactly as large as the band's lines need.
class BandMemory {
public:
    const uint8_t* Lines(size_t size, uint32_t seed) {
        auto& piece = m_Pieces.emplace_back(std::make_unique<uint8_t[]>(std::max<size_t>(size, 1)));
        for (size_t index = 0; index < size; ++index) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            piece[index] = static_cast<uint8_t>(seed >> 7);
        }
        return piece.get();
    }
    std::vector<const uint8_t*>& Pointers() { return m_Pointers.emplace_back(); }

private:
    std::vector<std::unique_ptr<uint8_t[]>> m_Pieces;
    std::deque<std::vector<const uint8_t*>> m_Pointers;
};

// ---- One job ----

class Session {
public:
    Session(std::span<const uint8_t> input, bool plain, Transcript& transcript)
        : m_In(input, ByteOrder::Little), m_Host(transcript), m_Transcript(transcript) {
        m_Options = m_In.U8();
        const int32_t log_level = m_In.U8() & 0x1F;
        const int32_t threads = m_In.U8() % 8 == 7 ? 2 : 1;
        const int32_t spool_type = Pick(SPOOL_TYPES);
        m_Buffered =
            (m_Options & SPOOL_BUFFER) && spool_type != KOVA_SPOOL_HALFTONE && spool_type != KOVA_SPOOL_INK_AMOUNT;
        const uint8_t options = plain ? 0 : m_Options;
        Expect(m_Host.Create(ThePrinter().Ini(options, log_level, threads), spool_type) == KOVA_OK);
        for (int32_t calls = 0; calls < CALLS_MAX && m_In.Remaining() > 0; ++calls) {
            const KovaErrorCode code = MakeCall(static_cast<Call>(Below(CALL_COUNT)));
            Expect((code & ~KOVA_CATEGORY_MASK) == 0);
            m_Transcript.codes.push_back(code);
        }
        Expect(m_Host.Delete() == KOVA_OK);
        ThePrinter().ClearDiagnostics();
    }

    bool Compared() const { return (m_Options & COMPARE) != 0; }
    bool Buffered() const { return m_Buffered; }
    bool Refused() const { return m_Refused; }
    bool Cancelled() const { return m_Cancelled; }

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

    Values Numbers() {
        return Several(1, [&] { return int32_t{m_In.S8()}; });
    }

    void Note(int64_t value) { m_Transcript.codes.push_back(value); }

    KovaErrorCode MakeCall(Call call) {
        switch (call) {
            case PRINT_PAGE: return PrintPage();
            case START_JOB: return Kova().StartJob(m_Host.handle);
            case END_JOB: return Kova().EndJob(m_Host.handle);
            case START_PAGE: return StartPage();
            case BAND: return LooseBand();
            case END_PAGE: return EndPage(m_In.U8() % 4 != 1);
            case START_REPEAT: return Kova().StartRepeatMode(m_Host.handle);
            case DO_REPEAT: return Kova().DoRepeat(m_Host.handle);
            case END_REPEAT: return Kova().EndRepeatMode(m_Host.handle);
            case SET_VALUE: return SetValue(false);
            case PRIVATE_SET_VALUE: return SetValue(true);
            case GET_VALUE: return GetValue();
            case ASK_PRINT_MODES: return AskPrintModes();
            case SEPARATE_COLOUR: return SeparateColour();
            case DOUBLE_GAMMA: return DoubleGamma();
            default:
                m_Refused = true;
                m_Host.refusals_left = m_In.U8();
                return KOVA_OK;
        }
    }

    KovaErrorCode EndPage(bool finish) {
        m_Cancelled |= !finish;
        return Kova().EndPage(m_Host.handle, finish);
    }

    // ---- Parameters ----

    const Parameter& PickParameter(bool private_call) {
        const auto& all = ThePrinter().Parameters();
        for (;;) {
            const Parameter& parameter = all[static_cast<size_t>(m_In.U16() % all.size())];
            if (private_call ? parameter.access != HostAccess::None : parameter.public_id >= 0) return parameter;
            if (!m_In.Ok()) return all[1];
        }
    }

    // Mostly values that the parameter's checks are about: its default, the ends of its ranges and the values just
    // outside them, its list; now and then any number.
    int32_t Element(const Parameter& parameter, size_t index) {
        const uint8_t choice = m_In.U8();
        const auto& [ranges, list, existing_file] = parameter.allowed;
        // Few threads, and the values just outside their range.
        if (parameter.id == PARAM_THREAD_COUNT) return Values{1, 2, 0, 17}[choice % 4];
        switch (choice % 8) {
            case 0: return index < parameter.default_value.size() ? parameter.default_value[index] : 0;
            case 1:
            case 2:
            case 3:
            case 4:
                if (!list.empty()) return list[static_cast<size_t>(m_In.U8() % list.size())];
                if (!ranges.empty()) {
                    const auto& range = ranges[static_cast<size_t>(m_In.U8() % ranges.size())];
                    const int64_t ends[] = {range.min, range.max, int64_t{range.min} - 1, int64_t{range.max} + 1};
                    return static_cast<int32_t>(std::clamp<int64_t>(ends[choice % 8 - 1], INT32_MIN, INT32_MAX));
                }
                return choice / 8 % 4;
            case 5: return choice / 8 % 4;
            case 6: return m_In.S8();
            default: return m_In.S32();
        }
    }

    std::vector<uint8_t> Text() {
        const std::string texts[] = {ThePrinter().Path("halftone.tdf"), "", ThePrinter().Path("missing.tdf"),
                                     ThePrinter().Path("")};
        const uint8_t choice = m_In.U8();
        const std::string& text = texts[choice % std::size(texts)];
        std::vector<uint8_t> bytes(text.begin(), text.end());
        if (choice / 4 % 8 != 7) bytes.push_back(0);  // else no terminator
        return bytes;
    }

    KovaErrorCode SetValue(bool private_call) {
        const Parameter& parameter = PickParameter(private_call);
        const uint8_t shape = m_In.U8();
        std::vector<uint8_t> bytes;
        Values ints;
        const void* data = nullptr;
        int32_t count = 0;
        if (parameter.type == ParamType::Text) {
            bytes = Text();
            data = bytes.data();
            count = static_cast<int32_t>(bytes.size());
        } else {
            const bool scalar = parameter.type == ParamType::Sint32 || parameter.type == ParamType::Bool;
            const size_t elements = shape % 8 == 0 ? std::max<size_t>(parameter.default_value.size(), scalar)
                                    : scalar       ? (shape % 8 == 7 ? 2 : 1)
                                                   : shape % 8 - 1;
            for (size_t index = 0; index < elements; ++index) ints.push_back(Element(parameter, index));
            if (parameter.type == ParamType::Uint08Array) {
                bytes.assign(ints.begin(), ints.end());
                data = bytes.data();
            } else {
                data = ints.data();
            }
            count = static_cast<int32_t>(ints.size());
        }
        if (shape / 8 % 16 == 15) data = nullptr;
        if (shape / 8 % 16 == 14) count = -count;
        return private_call ? Kova().PrvSetValue(m_Host.handle, parameter.id, data, count)
                            : Kova().SetValue(m_Host.handle, parameter.public_id, data, count);
    }

    KovaErrorCode GetValue() {
        const Parameter& parameter = PickParameter(false);
        int32_t count = Below(40);
        Values buffer(static_cast<size_t>(count));
        const KovaErrorCode code =
            Kova().GetValue(m_Host.handle, parameter.public_id, m_In.U8() % 8 == 7 ? nullptr : buffer.data(), &count);
        Note(count);
        if (code == KOVA_OK) Noted(buffer);
        return code;
    }

    void Noted(const Values& values) {
        for (const int32_t value : values) Note(value);
    }

    // The two-call protocol, with a buffer of any size.
    KovaErrorCode AskPrintModes() {
        int32_t count = Below(8);
        Values buffer(static_cast<size_t>(count));
        KovaErrorCode code = KOVA_OK;
        switch (Below(3)) {
            case 0: code = Kova().EnumPmIndex(m_Host.handle, buffer.data(), &count); break;
            case 1: code = Kova().EnumPmInfoID(m_Host.handle, buffer.data(), &count); break;
            default: {
                const int32_t mode = Below(5);
                const Parameter& parameter = PickParameter(false);
                code = Kova().GetPmInfoValue(m_Host.handle, mode, parameter.public_id, buffer.data(), &count);
            }
        }
        Note(count);
        if (code == KOVA_OK) Noted(buffer);
        return code;
    }

    // Pixels of the page's first image, into as many inks as a conversion may have.
    KovaErrorCode SeparateColour() {
        if (!m_Page) return KOVA_OK;
        const int32_t step = std::abs(m_Page->infos[0].bytes_for_next_pixel);
        const std::vector<uint8_t> pixels(static_cast<size_t>(step * (1 + Below(4))), m_In.U8());
        std::vector<uint8_t> inks(pixels.size() * KOVA_INK_NUM_MAX);
        const intptr_t in[] = {reinterpret_cast<intptr_t>(pixels.data()), std::ssize(pixels)};
        const intptr_t out[] = {reinterpret_cast<intptr_t>(inks.data())};
        const KovaErrorCode code = Kova().PrvGetIDFData1(m_Host.handle, out, in);
        if (code == KOVA_OK) Noted({inks.begin(), inks.end()});
        return code & KOVA_CATEGORY_MASK;
    }

    KovaErrorCode DoubleGamma() {
        int32_t lut[2] = {};
        Values inks(2 * KOVA_INK_NUM_MAX);
        const KovaErrorCode code =
            Kova().PrvGetIDFData2(m_Host.handle, &lut[0], &lut[1], &inks[0], &inks[KOVA_INK_NUM_MAX]);
        if (code == KOVA_OK) Noted({lut[0], lut[1]});
        return code;
    }

    // ---- Pages ----

    // The channels that a list of codes comes to in an image, with the ink sets that the printer reports now.
    int32_t ChannelCount(const ImageFormat& format) {
        switch (format.data_type) {
            case KOVA_DATA_RGB:
            case KOVA_DATA_RGB_16:
            case KOVA_DATA_CMYK:
            case KOVA_DATA_CMYK_16: return format.channels;
            default: break;
        }
        int32_t count = 0;
        for (const int32_t code : format.channel_codes) {
            const ParamID set = code == KOVA_INKSET_ALL            ? PARAM_SRC_INKSET_ALL
                                : code == KOVA_INKSET_COLOR        ? PARAM_SRC_INKSET_COLOR
                                : code == KOVA_INKSET_TINTED_WHITE ? PARAM_INKSET_TINTED_WHITE
                                                                   : 0;
            count += set ? InkSetSize(set) : 1;
        }
        return std::clamp(count, 1, KOVA_INK_NUM_MAX);
    }

    int32_t InkSetSize(ParamID set) {
        Values codes(KOVA_INK_NUM_MAX);
        auto count = static_cast<int32_t>(codes.size());
        if (Kova().PrvGetValue(m_Host.handle, set, codes.data(), &count) != KOVA_OK) return KOVA_INK_NUM_MAX;
        return static_cast<int32_t>(
            std::count_if(codes.begin(), codes.begin() + count, [](int32_t c) { return c >= 0; }));
    }

    // What IMAGE_INFO says of the step from one pixel to the next: mostly the truth, now and then a step too short,
    // too long, or of another kind.
    int32_t Step(int32_t natural, uint8_t choice) {
        switch (choice % 16) {
            case 1:
            case 2:
            case 3:
            case 4: return choice % 16;
            case 5: return natural + 1;
            case 6: return natural * 2;
            case 7: return natural - 1;
            case 8: return KOVA_HALFTONE_1BIT_PER_PIXEL;
            case 9: return KOVA_HALFTONE_2BIT_PER_PIXEL;
            case 10: return 0;
            default: return natural;
        }
    }

    PageImage Image() {
        ImageFormat format = Pick(FORMATS);
        const uint8_t layout = m_In.U8();
        format.planar |= (layout & 1) != 0;
        format.dpi = m_Dpi;
        PageImage image{format, ChannelCount(format), 0, format.data_type < 0 ? 2 : 1};
        const int32_t natural = format.data_type == KOVA_HALFTONE_DIRECT ? -format.dot_bits
                                : format.planar                          ? image.sample_bytes
                                                                         : image.sample_bytes * image.channels;
        image.step = Step(natural, layout >> 1);
        return image;
    }

    std::unique_ptr<Page> ReadPage() {
        auto page = std::make_unique<Page>();
        page->width = 1 + Below(WIDTH_MAX);
        page->height = 1 + m_In.U16() % HEIGHT_MAX;
        m_Dpi = m_In.U8() & 1 ? 360 : 720;
        page->images = Several(1, [&] { return Image(); });
        const auto image_count = page->images.size();
        const auto conversion_indexes = [&] { return Several(1, [&] { return Below(4); }); };
        const auto inks = [&] { return Several(1, [&] { return Pick(INK_CODES); }); };

        for (const PageImage& image : page->images) {
            page->infos.push_back({m_Dpi, m_Dpi, page->width, page->height, image.format.data_type,
                                   static_cast<int32_t>(image.format.channel_codes.size()),
                                   image.format.channel_codes.data(), image.step});
        }
        for (size_t index = 0, count = 1 + static_cast<size_t>(Below(3)); index < count; ++index) {
            const Values& out = page->Keep(inks());
            const int32_t image = Below(image_count);
            const int32_t reproduction = Pick(REPRODUCTIONS);
            auto& custom = page->custom_params.emplace_back(Several(0, [&] {
                const int32_t id = Pick(CUSTOM_IDS);
                const Values& values = page->Keep(Numbers());
                return KOVA_CUSTOM_PARAM{id, static_cast<int32_t>(values.size()), values.data()};
            }));
            page->conversions.push_back({image, static_cast<int32_t>(out.size()), out.data(), reproduction,
                                         static_cast<int32_t>(custom.size()), custom.data()});
        }
        for (size_t index = 0, count = static_cast<size_t>(Below(3)); index < count; ++index) {
            const Values& out = page->Keep(inks());
            const Values& used = page->Keep(conversion_indexes());
            page->groups.push_back(
                {static_cast<int32_t>(out.size()), out.data(), static_cast<int32_t>(used.size()), used.data()});
        }
        for (size_t index = 0, count = static_cast<size_t>(Below(2)); index < count; ++index) {
            const int32_t image = Below(image_count);
            const Values& used = page->Keep(conversion_indexes());
            const Values& values = page->Keep(Values(used.size(), Below(4)));
            page->cccs.push_back({image, static_cast<int32_t>(used.size()), used.data(), values.data()});
        }
        page->base = {Pick(PAPER_SIZES),
                      1,
                      1,
                      static_cast<int32_t>(page->groups.size()),
                      page->groups.data(),
                      static_cast<int32_t>(page->cccs.size()),
                      page->cccs.data()};
        return page;
    }

    KovaErrorCode StartPage(std::unique_ptr<Page> page) {
        const KovaErrorCode code =
            Kova().StartPage(m_Host.handle, &page->base, static_cast<int32_t>(page->infos.size()), page->infos.data(),
                             static_cast<int32_t>(page->conversions.size()), page->conversions.data());
        if (code == KOVA_OK) m_Page = std::move(page);
        return code;
    }

    KovaErrorCode StartPage() { return StartPage(ReadPage()); }

    BandPlan Plan() {
        const uint8_t choice = m_In.U8();
        return {static_cast<BandCall>(choice % BAND_CALL_COUNT), STRIDE_PADDINGS[choice / 4 % STRIDE_PADDINGS.size()],
                choice / 64 % 2 == 1};
    }

    // What a host does for a page: every band from top to bottom, with gaps where it has nothing to print, then the
    // end. It stops at a band that fails.
    KovaErrorCode PrintPage() {
        std::unique_ptr<Page> described = ReadPage();
        const Values heights = Several(1, [&] { return int32_t{m_In.U8()}; });
        const int32_t gap = m_In.U8() % 8 == 7 ? 1 + Below(16) : 0;
        const BandPlan plan = Plan();
        const uint8_t clip = m_In.U8();
        if (const KovaErrorCode code = StartPage(std::move(described))) return code;
        const Page& page = *m_Page;
        size_t band = 0;
        for (int32_t top = 0; top < page.height;) {
            const int32_t height = heights[band++ % heights.size()];
            const int32_t bottom = std::min(page.height, top + (height == 0 ? DEFAULT_BAND_HEIGHT : height));
            std::vector<area_info> areas = {{{0, top, page.width, bottom}, {-1, -1, -1, -1}}};
            if (clip % 4 == 1) areas[0].clip_rect = {clip / 4 % 4, 0, page.width - clip / 16 % 4, bottom - top};
            if (clip % 4 == 2 && page.width > 1 && page.images.size() > 1) {
                areas.push_back(areas[0]);
                areas[0].band_rect.right = areas[1].band_rect.left = page.width / 2;
            }
            Values area_indexes(page.images.size());
            for (size_t index = 0; index < area_indexes.size(); ++index)
                area_indexes[index] = static_cast<int32_t>(index % areas.size());
            if (const KovaErrorCode code = Band(areas, area_indexes, plan)) {
                Note(code);
                break;
            }
            top = bottom + gap;
        }
        return EndPage(true);
    }

    // A band of any lines, with areas of any shape; band records for each image, or one more or less.
    KovaErrorCode LooseBand() {
        if (!m_Page) return KOVA_OK;
        const int32_t width = m_Page->width;
        const int32_t height = m_Page->height;
        const int32_t top = Below(static_cast<size_t>(height));
        const int32_t bottom = height - Below(static_cast<size_t>(height - top));
        const auto areas = Several(1, [&] {
            const int32_t left = Below(static_cast<size_t>(width));
            const int32_t right = width - Below(static_cast<size_t>(width));
            const KOVA_RECT clip = {Below(16) - 1, Below(16), right - left - m_In.S8(), bottom - top - m_In.S8()};
            return area_info{{left, top, right, bottom}, clip};
        });
        const int32_t more[] = {0, 1, -1};
        Values area_indexes(m_Page->images.size() + static_cast<size_t>(more[Below(3)]));
        for (int32_t& index : area_indexes) index = Below(areas.size());
        return Band(areas, area_indexes, Plan());
    }

    // One band call: record i for image i (the first image again past the last), pointing at area area_indexes[i].
    KovaErrorCode Band(const std::vector<area_info>& areas, const Values& area_indexes, const BandPlan& plan) {
        const Page& page = *m_Page;
        BandMemory memory;
        std::vector<bandbmp_info> interleaved;
        std::vector<bandbmp_info2> by_channel;
        bool all_interleaved = true;
        for (size_t record = 0; record < area_indexes.size(); ++record) {
            const PageImage& image = page.images[record < page.images.size() ? record : 0];
            const KOVA_RECT& rect = areas[static_cast<size_t>(area_indexes[record])].band_rect;
            const int64_t width = std::max(0, rect.right - rect.left);
            const int64_t rows = std::max(0, rect.bottom - rect.top);
            m_BandPixels += width * rows;
            if (m_BandPixels > BAND_PIXELS_MAX) return KOVA_OK;

            const int64_t line = image.step > 0 ? width * image.step : CeilDiv(width * -image.step, 8);
            const auto stride = static_cast<int32_t>(std::max<int64_t>(line + plan.padding, 1));
            const auto size = static_cast<size_t>(rows > 0 ? (rows - 1) * stride + line : 0);
            const auto seed =
                static_cast<uint32_t>(rect.top * 7919 + rect.left * 31 + static_cast<int32_t>(record)) | 1;
            std::vector<const uint8_t*>& pointers = memory.Pointers();
            if (image.format.planar) {
                for (int32_t channel = 0; channel < image.channels; ++channel)
                    pointers.push_back(memory.Lines(size, seed + static_cast<uint32_t>(channel) * 2));
            } else {
                const uint8_t* lines = memory.Lines(size, seed);
                for (int32_t channel = 0; channel < image.channels; ++channel)
                    pointers.push_back(lines + channel * std::max(image.step, 0) / image.channels);
            }
            all_interleaved &= !image.format.planar;
            // Channels that give no ink: the intent of RGB and of CMYK with intent.
            if (plan.null_attributes && (image.format.channel_codes[0] == KOVA_CH_RGB ||
                                         image.format.channel_codes[0] == KOVA_CH_CMYK_INTENT)) {
                pointers.back() = nullptr;
            }
            interleaved.push_back({pointers.front(), stride, area_indexes[record]});
            by_channel.push_back({pointers.data(), stride, area_indexes[record]});
        }

        const auto area_count = static_cast<int32_t>(areas.size());
        const auto record_count = static_cast<int32_t>(area_indexes.size());
        const BandCall call = plan.call != AS_THE_LAYOUT ? plan.call : all_interleaved ? INTERLEAVED : BY_CHANNEL;
        switch (call) {
            case INTERLEAVED:
                return Kova().BandOut(m_Host.handle, area_count, areas.data(), record_count, interleaved.data());
            case BY_CHANNEL:
                return Kova().BandOut2(m_Host.handle, area_count, areas.data(), record_count, by_channel.data(), 0);
            default:
                return Kova().HtBandOutIA(m_Host.handle, area_count, areas.data(), record_count, by_channel.data(), 0);
        }
    }

    ByteReader m_In;
    Host m_Host;
    Transcript& m_Transcript;
    uint8_t m_Options = 0;
    bool m_Buffered = false;
    bool m_Refused = false;
    bool m_Cancelled = false;
    int32_t m_Dpi = 720;
    int64_t m_BandPixels = 0;
    std::unique_ptr<Page> m_Page;
};

// Where the two transcripts part, for the report.
template <typename T>
void ExpectSame(const std::vector<T>& first, const std::vector<T>& plain, const char* what) {
    if (first == plain) return;
    const auto [at, _] = std::ranges::mismatch(first, plain);
    std::fprintf(stderr, "%s differ without logs, dumps and spool buffer, from entry %td of %zu and %zu\n", what,
                 at - first.begin(), first.size(), plain.size());
    std::abort();
}

}  // namespace

// Writes the description of a page: one image of `format` as its layout is, and one conversion of all inks.
void WritePageRecords(ByteWriter& out, size_t format, int32_t width, int32_t height) {
    const int32_t data_type = FORMATS[format].data_type;
    const bool cmyk = data_type == KOVA_DATA_CMYK || data_type == KOVA_DATA_CMYK_16;
    out.U8(width - 1).U16(height - 1).U8(0).U8(0).U8(format).U8(0);
    out.U8(0).U8(0).U8(0).U8(0).U8(cmyk ? 1 : 0).U8(0);  // the conversion
    out.U8(0).U8(0).U8(0);                               // no groups, no CCC, no paper size
}

// Writes a PRINT_PAGE call of such a page in bands of `heights` in turn.
void WritePage(ByteWriter& out, size_t format, int32_t width, int32_t height, const Values& heights, uint8_t plan,
               uint8_t clip) {
    WritePageRecords(out.U8(PRINT_PAGE), format, width, height);
    out.U8(heights.size() - 1);
    for (const int32_t band : heights) out.U8(band);
    out.U8(0).U8(plan).U8(clip);
}

// Whole jobs of one page of 23 x 300 in bands of 64 for each spool type and image format, with the logs, dumps and
// spool buffer off and on, which end with a look at the dot counts; and a longer job in several print modes, with
// repeat mode, all three band calls and padded lines.
std::vector<Input> Seeds() {
    const auto& parameters = SamplePrintModes().parameters;
    const auto index = [&](ParamID id) {
        return std::ranges::find(parameters, id, &ParameterSpec::id) - parameters.begin();
    };
    std::vector<Input> seeds;
    for (int32_t type = 0; type < std::ssize(SPOOL_TYPES); ++type) {
        for (size_t format = 0; format < FORMATS.size(); format += static_cast<size_t>(type) + 1) {
            const uint8_t options[] = {0, LOGS | DUMPS | COMPARE, SPOOL_BUFFER | LOGS | COMPARE};
            ByteWriter out(ByteOrder::Little);
            out.U8(options[(format + type) % 3]).U8(LOG_LEVEL_API | LOG_LEVEL_DATA).U8(0).U8(type).U8(START_JOB);
            WritePage(out, format, 23, 300, {0}, 0, 0);
            out.U8(GET_VALUE).U16(index(IDU08_J_DOT_COUNT_VALUE)).U8(39).U8(0);
            out.U8(END_JOB);
            seeds.push_back(out.Release());
        }
    }

    constexpr uint8_t MODE_3 = 3 * 8 + 1;  // the value 3, when a parameter has no list or range
    constexpr uint8_t BY_CHANNEL_PADDED = BY_CHANNEL + 4 * 2;
    ByteWriter out(ByteOrder::Little);
    out.U8(LOGS | DUMPS | COMPARE).U8(LOG_LEVEL_API | LOG_LEVEL_DATA | LOG_LEVEL_LIBRARY_API).U8(0).U8(0);
    out.U8(SET_VALUE).U16(index(PARAM_PRINT_MODE)).U8(1).U8(MODE_3).U8(START_JOB);
    WritePage(out, 4, 40, 200, {16, 40}, BY_CHANNEL_PADDED, 1);
    out.U8(GET_VALUE).U16(index(IDU08_J_DOT_COUNT_VALUE)).U8(39).U8(0);
    WritePage(out, 8, 33, 120, {30}, ONE_IMAGE, 0);
    out.U8(START_REPEAT);
    WritePage(out, 5, 17, 90, {7}, INTERLEAVED + 4 * 4, 2);
    out.U8(DO_REPEAT);
    WritePage(out, 6, 9, 250, {100, 1}, BY_CHANNEL, 0);
    out.U8(END_REPEAT);
    constexpr uint8_t RANGE_MAX = 2;
    out.U8(SET_VALUE).U16(index(PARAM_DOT_COUNT_MODE)).U8(1).U8(RANGE_MAX).U8(0);
    WritePage(out, 13, 50, 64, {0}, ONE_IMAGE, 0);
    constexpr uint8_t MODE_1 = 1 * 8 + 1;
    out.U8(SET_VALUE).U16(index(PARAM_PRINT_MODE)).U8(1).U8(MODE_1);
    WritePage(out, 11, 12, 300, {64, 3}, AS_THE_LAYOUT + 4 * 4, 1);
    // A page of two bands of lines 10 to 29 and 30 to 59 in areas of columns 2 to 14, then the end.
    WritePageRecords(out.U8(START_PAGE), 0, 16, 60);
    out.U8(BAND).U8(10).U8(30).U8(0).U8(2).U8(2).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(INTERLEAVED);
    out.U8(BAND).U8(30).U8(0).U8(0).U8(2).U8(2).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(BY_CHANNEL);
    out.U8(END_PAGE).U8(0);
    out.U8(ASK_PRINT_MODES).U8(7).U8(0).U8(GET_VALUE).U16(index(KVIDS32_J_INKAMOUNT_DATA)).U8(20).U8(0);
    out.U8(DOUBLE_GAMMA).U8(SEPARATE_COLOUR).U8(3).U8(0x80).U8(END_JOB);
    seeds.push_back(out.Release());
    return seeds;
}

void Run(std::span<const uint8_t> input) {
    Transcript first;
    const Session session(input, false, first);
    if (!session.Compared()) return;
    Transcript plain;
    Session(input, true, plain);
    // A buffered job learns late that the host refused its bytes, and a cancelled page drops what is still buffered.
    if (session.Buffered() && session.Refused()) return;
    ExpectSame(first.codes, plain.codes, "Codes");
    if (session.Buffered() && session.Cancelled()) return;
    ExpectSame(first.output, plain.output, "Spooled bytes");
    ExpectSame(first.rasters, plain.rasters, "Rasters");
}

}  // namespace kova::fuzz
