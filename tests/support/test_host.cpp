/*
 * Drives a print job through the library's C interface and collects what its callbacks deliver.
 * Create() passes the host itself as user data, and each callback goes through Callbacks::Accept,
 * which counts it and decides whether it is taken, before anything is stored in the output, tagged
 * or planes fields. Calls follow the order create, set the mode, start the job, print pages, end
 * the job, delete. The library table and the sample printer are shared by all hosts of the process
 * and built on first use.
 */
#include "tests/support/test_host.h"

#include <algorithm>

namespace kova::test {
namespace {

// Asks twice: the first call, without a buffer, yields the element count, and the second fills the
// buffer. The buffer holds one 32-bit word for each element, which is aligned and large enough for
// both element types in use: 10 bytes get 40 bytes of room, of which the first 10 are returned.
template <typename Element>
std::vector<Element> ReadParameter(KovaHandle handle, ParamID id) {
    int32_t count = 0;
    Kova().PrvGetValue(handle, id, nullptr, &count);
    std::vector<int32_t> words(static_cast<size_t>(count));
    if (Kova().PrvGetValue(handle, id, words.data(), &count) != KOVA_OK)
        throw std::runtime_error("cannot read parameter " + std::to_string(id));
    const auto* first = reinterpret_cast<const Element*>(words.data());
    return {first, first + count};
}

}  // namespace

// KovaLibrary declares m_Modules ahead of its function pointers, so the libraries are loaded
// before Bind looks up the first name.
KovaLibrary::Modules::Modules() {
    if (!rendering.Load(KOVA_KG_PATH) || !halftone.Load(KOVA_HT_PATH) || !microweave.Load(KOVA_MW_PATH))
        throw std::runtime_error("cannot load the libraries beside " KOVA_KG_PATH);
}

const KovaLibrary& Kova() {
    // Never destroyed: leaks are looked for after static objects have gone.
    static const KovaLibrary& library = *new KovaLibrary;
    return library;
}

// Each TestHost copies this printer into its own field, so a test that changes INI entries does
// not affect other hosts.
const samples::SamplePrinter& BuiltSamplePrinter() {
    static const samples::SamplePrinter printer(KOVA_HT_PATH, KOVA_MW_PATH);
    return printer;
}

struct TestHost::Callbacks {
    static TestHost* Accept(void* user_data) {
        auto* host = static_cast<TestHost*>(user_data);
        ++host->callbacks_made;
        // The count is taken after the test: with callbacks_left at 2, two calls are accepted and
        // the third and later ones refused. callbacks_made includes the refused ones.
        return host->callbacks_left-- > 0 ? host : nullptr;
    }

    static int32_t KOVA_CALL Spool(void* user_data, const uint8_t* bytes, int32_t length) {
        TestHost* host = Accept(user_data);
        if (host) host->output.insert(host->output.end(), bytes, bytes + length);
        return host != nullptr;
    }

    static int32_t KOVA_CALL TaggedSpool(void* user_data, const uint8_t* bytes, int32_t length, int32_t tag) {
        // Spool does the counting and appends to output, so a refused call must leave here before
        // tagged changes; otherwise the two would no longer hold the same bytes.
        if (!Spool(user_data, bytes, length)) return 0;
        auto& tagged = static_cast<TestHost*>(user_data)->tagged;
        // Only neighbouring calls are merged: tags 1, 1, 2, 1 give three entries, for 1, 2 and 1.
        if (tagged.empty() || tagged.back().tag != tag) tagged.push_back({tag});
        tagged.back().bytes.insert(tagged.back().bytes.end(), bytes, bytes + length);
        return 1;
    }

    static int32_t KOVA_CALL Raster(void* user_data, const uint8_t* const* data, int32_t ink_count, const int32_t* inks,
                                    const KOVA_RECT* rect, int32_t bits, int32_t stride, int32_t group) {
        TestHost* host = Accept(user_data);
        for (int32_t ink = 0; host && ink < ink_count; ++ink) {
            // Later bands of the same group and ink find the plane that the first one made; bits
            // matters only when it is made.
            samples::DotPlane& plane = host->planes.try_emplace({group, inks[ink]}, bits).first->second;
            for (int32_t y = rect->top; y < rect->bottom; ++y) {
                // The data begins at line rect->top, but x counts from the left edge of the line,
                // not from rect->left.
                const uint8_t* line = data[ink] + (y - rect->top) * stride;
                for (int32_t x = rect->left; x < rect->right; ++x) {
                    // Dots are packed from the high bit down. With 2 bits and x = 5, the dot
                    // starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
                    const int dot = line[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
                    if (dot != 0) plane.Put(static_cast<size_t>(x), static_cast<size_t>(y), dot);
                }
            }
        }
        return host != nullptr;
    }

    // The cast drops the signature, so the function chosen here must match what the spool type
    // calls. Types not listed get the plain byte callback.
    static KovaCallback For(int32_t spool_type) {
        switch (spool_type) {
            case KOVA_SPOOL_TAGGED: return reinterpret_cast<KovaCallback>(TaggedSpool);
            case KOVA_SPOOL_INK_AMOUNT:
            case KOVA_SPOOL_HALFTONE: return reinterpret_cast<KovaCallback>(Raster);
            default: return reinterpret_cast<KovaCallback>(Spool);
        }
    }
};

TestHost::~TestHost() {
    // A test may have used up its callbacks; bytes sent during deletion must still be accepted.
    // Deleting in the body also keeps the output fields and the directory alive while callbacks
    // can arrive.
    callbacks_left = std::numeric_limits<int64_t>::max();
    Delete();
}

KovaErrorCode TestHost::Create(int32_t spool_type) {
    const std::string ini = printer.Write(directory.Path());
    // The library keeps getting this address as user data, so the host must stay in place while
    // the instance lives.
    return Kova().CreateInstance2(&handle, (ini_path.empty() ? ini : ini_path).c_str(), spool_type,
                                  Callbacks::For(spool_type), this);
}

KovaErrorCode TestHost::Begin(int32_t mode, int32_t spool_type) {
    if (const KovaErrorCode code = Create(spool_type)) return code;
    if (const KovaErrorCode code = Set(KOVA_PARAM_PRINT_MODE, {mode})) return code;
    return StartJob();
}

KovaErrorCode TestHost::Delete() {
    const KovaErrorCode code = Kova().DeleteInstance(handle);
    // After a failure the handle stays, so that the deletion can be made again, at the latest by
    // the destructor.
    if (code == KOVA_OK) handle = nullptr;
    return code;
}

KovaErrorCode TestHost::Set(int32_t param_id, const Values& values) {
    return Kova().SetValue(handle, param_id, values.data(), static_cast<int32_t>(values.size()));
}

Values TestHost::Ints(ParamID id) const {
    return ReadParameter<int32_t>(handle, id);
}

std::vector<uint8_t> TestHost::Bytes(ParamID id) const {
    return ReadParameter<uint8_t>(handle, id);
}

KovaErrorCode StartRecordedPage(KovaHandle handle, PageRecords& records) {
    return Kova().StartPage(handle, &records.base, records.image_count, records.images.data(), records.conversion_count,
                            records.conversions.data());
}

KovaErrorCode TestHost::StartPage(PageRecords& records) {
    return StartRecordedPage(handle, records);
}

KovaErrorCode TestHost::StartPage(const TestPage& page) {
    PageRecords records(page);
    return StartPage(records);
}

KovaErrorCode TestHost::Band(const TestPage& page, int32_t top, int32_t bottom) {
    const area_info area = {{0, top, page.images.front().Info().image_size_x, bottom},
                            {KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP, KOVA_NO_CLIP}};
    // by_channel points into the inner vectors. When the outer vector grows it moves them, and a
    // moved vector keeps its buffer, so the pointers hold until the call below.
    std::vector<std::vector<const uint8_t*>> lines;
    std::vector<bandbmp_info> interleaved;
    std::vector<bandbmp_info2> by_channel;
    for (const HostImage& image : page.images) {
        const auto& line = lines.emplace_back(image.Line(top));
        interleaved.push_back({line.front(), image.Stride(), 0});
        by_channel.push_back({line.data(), image.Stride(), 0});
    }

    const auto count = static_cast<int32_t>(page.images.size());
    // One planar image sends the whole band by channel pointers; interleaved images can go along,
    // because Line() gives a pointer for each of their channels too.
    if (std::ranges::any_of(page.images, &HostImage::IsPlanar))
        return Kova().BandOut2(handle, 1, &area, count, by_channel.data(), 0);
    return Kova().BandOut(handle, 1, &area, count, interleaved.data());
}

KovaErrorCode TestHost::PrintPage(const TestPage& page, const Values& band_heights) {
    if (const KovaErrorCode code = StartPage(page)) return code;
    const int32_t height = page.images.front().Info().image_size_y;
    size_t band = 0;
    for (int32_t top = 0, bottom = 0; top < height; top = bottom) {
        // The heights repeat and the last band is cut: height 200 with {64, 32} gives bands ending
        // at 64, 96, 160, 192 and 200. The list must not be empty, and heights must be positive
        // for the loop to advance.
        bottom = std::min(top + band_heights[band++ % band_heights.size()], height);
        if (const KovaErrorCode code = Band(page, top, bottom)) return code;
    }
    return EndPage();
}

std::string TestHost::Message() const {
    // Stays an empty string if the call sets no message.
    const char* message = "";
    Kova().GetErrDetails(handle, nullptr, nullptr, &message);
    return message;
}

KovaErrorCode TestHost::OriginAndDetail() const {
    int32_t origin = 0;
    int32_t detail = 0;
    Kova().GetErrDetails(handle, &origin, &detail, nullptr);
    return origin | detail;
}

std::string TestHost::Log(std::string_view suffix) const {
    const auto names = directory.Find(suffix);
    if (names.empty()) return {};
    // Find() sorts, so with several matches the last name wins.
    return names.back().ends_with(".log") ? directory.ReadText(names.back()) : directory.Read(names.back());
}

}  // namespace kova::test
