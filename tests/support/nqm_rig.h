// Drives the halftone engine through its NQM_ functions, with resources served from memory. Link kova_halftone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "halftone/common/ink_set_list.h"
#include "halftone/engine/nqm.h"
#include "samples/halftone/halftone_resources.h"

namespace kova::test {

// Hands out each resource in a buffer of exactly its size, so that a sanitizer sees any use past its end or release.
class ResourceHost {
public:
    // One call of get_resource, kept so that tests can compare what was asked for.
    struct Request {
        int32_t id;
        int32_t kind;

        bool operator==(const Request&) const = default;
    };

    // Lambdas without captures convert to plain function pointers, so the host travels through
    // context and is cast back in each callback.
    explicit ResourceHost(const samples::HalftoneResources& source) : resources(source.Stored()) {
        services.context = this;
        services.get_resource = [](void* host, int32_t* size, int32_t id, int32_t kind) {
            return static_cast<ResourceHost*>(host)->Get({id, kind}, *size);
        };
        services.release_resource = [](void* host, void* buffer) {
            static_cast<ResourceHost*>(host)->m_Lent.erase(buffer);
        };
    }
    // A copy's services would still carry the original's address as context.
    ResourceHost(const ResourceHost&) = delete;

    // Anything above 0 once the instance is deleted is a buffer that was not given back.
    size_t LentBuffers() const { return m_Lent.size(); }

    std::map<int32_t, samples::Resource> resources;
    halftone::EngineServiceTable services = halftone::StandardEngineServices();
    std::vector<Request> requests;

private:
    void* Get(Request request, int32_t& size) {
        // Recorded before the lookup, so requests also lists resources that are missing. The kind
        // is recorded but plays no part in the search.
        requests.push_back(request);
        const auto found = resources.find(request.id);
        if (found == resources.end()) return nullptr;
        auto buffer = std::make_unique<uint8_t[]>(found->second.size());
        std::ranges::copy(found->second, buffer.get());
        size = static_cast<int32_t>(found->second.size());
        // std::move is just a cast here, so get() still sees the address whichever argument is
        // evaluated first. The returned key is that address, by which release_resource later finds
        // and frees the buffer.
        return m_Lent.emplace(buffer.get(), std::move(buffer)).first->first;
    }

    std::map<void*, std::unique_ptr<uint8_t[]>> m_Lent;
};

// Interleaved samples, little-endian when they have two bytes.
struct TestImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    int sample_bytes = 1;
    std::vector<uint8_t> samples;
    std::vector<uint8_t> attributes;  // one for each pixel, or none

    // Fills the image with one colour, low byte first: a value of 0x1234 with two bytes is stored
    // as 34 12. There are no attributes.
    static TestImage Flat(int width, int height, const std::vector<int>& colour, int sample_bytes = 1) {
        TestImage image{width, height, static_cast<int>(colour.size()), sample_bytes};
        for (int pixel = 0; pixel < width * height; ++pixel)
            for (const int value : colour)
                for (int byte = 0; byte < sample_bytes; ++byte)
                    image.samples.push_back(static_cast<uint8_t>(value >> 8 * byte));
        return image;
    }

    halftone::NqmImage Describe(int32_t input_type) const {
        return {input_type, sample_bytes, channels, attributes.empty() ? 0 : 1, width};
    }
};

// The record of a job that prints in this mode.
inline halftone::NqmHalftone HalftoneOf(const samples::HalftoneMode& mode,
                                        int32_t ink_set = samples::SAMPLE_INK_SET_FOUR, int32_t scale = 1) {
    return {.output_type = ink_set,
            .media_type = mode.media_type,
            .intent_type = mode.intent_type,
            .cm_sub_type = mode.cm_sub_type,
            .ht_type = mode.ht_type,
            .h_resolution = mode.h_resolution,
            .v_resolution = mode.v_resolution,
            .bit_per_color = mode.bit_per_color,
            .h_expansion = scale,
            .v_expansion = 1};
}

// For each plane a value for each pixel, row by row: dot codes, or ink values. Empty when a call failed.
using Planes = std::vector<std::vector<int>>;

// Change the public records, then Create (only to set values) and Start.
class NqmRig {
public:
    NqmRig(const samples::HalftoneResources& resources, const halftone::NqmImage& job_image,
           const halftone::NqmHalftone& job_halftone)
        : host(resources), image(job_image), halftone(job_halftone) {}
    // The body runs before the members are destroyed, so host can still take back buffers that the
    // engine releases here.
    ~NqmRig() { halftone::NQM_DeleteInstance(instance); }

    // Clears the last error first, so that an error read afterwards comes from this call. It
    // overwrites instance, so call it once for each rig.
    int32_t Create() {
        halftone::NqmSetLastError(0);
        return halftone::NQM_CreateInstanceEx(&instance, &image, &halftone, &option, &host.services, create_mode);
    }

    // Starts the job and a page.
    int32_t Start() {
        // Creates an instance if the test has not done so, and returns the first failing result
        // without going further.
        int32_t result = instance ? 0 : Create();
        if (result == 0) result = halftone::NQM_StartJob(instance);
        return result == 0 ? halftone::NQM_StartPage(instance, nullptr) : result;
    }

    // The record is passed as an untyped pointer, so its type has to be the one that kind stands
    // for; the compiler cannot check it.
    template <typename Record>
    int32_t Set(int32_t kind, const Record& record) {
        return halftone::NQM_SetValue(instance, kind, &record);
    }

    // By colour code, two lines at a call.
    Planes Halftone(const TestImage& source) {
        // The engine reports a size for each plane; the first serves for all of them.
        int32_t sizes[halftone::MAX_INKS] = {};
        halftone::NQM_GetOutputBufferSize(instance, sizes);
        const int bits = halftone::BitsOfBitCode(halftone.bit_per_color);
        return Run(source, InkSet().GetColourCodeCount(), sizes[0], bits, [&](const Call& call) {
            return halftone::NQM_Halftone(instance, call.output.data(), nullptr, call.input.data(), call.Intents(),
                                          source.width, 0, call.lines, call.top);
        });
    }

    // In LUT order.
    Planes Convert(const TestImage& source) {
        int32_t size = 0;
        halftone::NQM_GetInkBufferSize(instance, &size);
        // Gray jobs give 16-bit ink values, others 8-bit ones. The bits decide how ValueAt reads a
        // row.
        const int bits = halftone.intent_type == halftone::INTENT_TYPE_GRAY ? 16 : 8;
        return Run(source, InkSet().GetInkCount(), size, bits, [&](const Call& call) {
            int32_t first = 0;
            int32_t count = 0;
            return halftone::NQM_ConvertColor(instance, call.output.data(), &first, &count, call.input.data(),
                                              call.Intents(), source.width, 0, call.lines, call.top);
        });
    }

    ResourceHost host;
    halftone::NqmImage image;
    halftone::NqmHalftone halftone;
    halftone::NqmOption option;
    int32_t create_mode = halftone::CREATE_PIPELINE;
    halftone::NqmInstance* instance = nullptr;

private:
    // Pointers for one engine call. They refer to the source image and to Run's row buffers, so a
    // Call must not outlive either.
    struct Call {
        int top;
        int lines;
        std::vector<const uint8_t*> input;
        std::vector<const uint8_t*> intents;
        std::vector<uint8_t*> output;

        const uint8_t* const* Intents() const { return intents.empty() ? nullptr : intents.data(); }
    };

    // Built afresh from the halftone record, so changing that record after Create would make the
    // plane count differ from the instance's. Throws when no ink set matches.
    halftone::InkSetList InkSet() const {
        return halftone::CreateInkSetList(halftone.output_type, halftone.bit_per_color).value();
    }

    static Call CallFor(const TestImage& source, int top) {
        // An odd height leaves a last call of one line: 5 lines go as 2, 2 and 1.
        Call call{top, std::min(2, source.height - top)};
        for (int y = top; y < top + call.lines; ++y) {
            for (int channel = 0; channel < source.channels; ++channel)
                call.input.push_back(
                    &source.samples[(y * source.width * source.channels + channel) * source.sample_bytes]);
            if (!source.attributes.empty()) call.intents.push_back(&source.attributes[y * source.width]);
        }
        return call;
    }

    // Packed values start at the high end of a byte. With 2 bits, x = 5 lies in byte 1 and is
    // shifted down by 8 - 2 - 2 = 4. Sizes of 1, 2, 4 and 8 bits work; 16 bits are two bytes, low
    // one first.
    static int ValueAt(const std::vector<uint8_t>& row, int x, int bits) {
        if (bits == 16) return row[2 * x] | row[2 * x + 1] << 8;
        return row[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
    }

    template <typename Process>
    Planes Run(const TestImage& source, size_t plane_count, size_t row_size, int bits, Process process) const {
        // Half scale drops the last pixel of an odd width; otherwise each source pixel becomes
        // h_expansion output pixels.
        const int width = halftone.IsHalfScale() ? source.width / 2 : source.width * halftone.h_expansion;
        Planes planes(plane_count);
        for (int top = 0; top < source.height; top += 2) {
            Call call = CallFor(source, top);
            std::vector<std::vector<uint8_t>> rows(call.lines * plane_count, std::vector<uint8_t>(row_size));
            for (auto& row : rows) call.output.push_back(row.data());
            // One failing call discards the planes gathered so far.
            if (process(call) != 0) return {};
            for (size_t i = 0; i < rows.size(); ++i)
                for (int x = 0; x < width; ++x) planes[i % plane_count].push_back(ValueAt(rows[i], x, bits));
        }
        return planes;
    }
};

}  // namespace kova::test
