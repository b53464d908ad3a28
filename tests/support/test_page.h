// Pages for whole-job tests: the pixels and the description that a host holds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "include/kova/kova.h"
#include "samples/sample_printer.h"

namespace kova::test {

using samples::Values;

// A sample of an image, or a dot code of one that is already halftoned.
using SampleFunction = std::function<int(int32_t x, int32_t y, int32_t channel)>;

struct ImageFormat {
    int32_t data_type = KOVA_DATA_RGB;
    Values channel_codes = {KOVA_CH_RGB};
    int32_t channels = 4;  // what the codes come to
    int32_t dpi = samples::SAMPLE_PRINT_RESOLUTION;
    bool planar = false;  // ready-made dots always are
    int32_t dot_bits = 2;
    int32_t line_padding = 0;
};

ImageFormat InkFormat(int32_t inks, int32_t data_type = KOVA_DATA_INK);
ImageFormat DotFormat(int32_t inks, int32_t bits);
ImageFormat CccFormat();

class HostImage {
public:
    HostImage(ImageFormat format, int32_t width, int32_t height, const SampleFunction& sample);

    // It points into this object.
    IMAGE_INFO Info() const;
    bool IsPlanar() const { return m_Format.planar; }
    int32_t Stride() const { return m_Stride; }
    // One pointer for each channel.
    std::vector<const uint8_t*> Line(int32_t y) const;

private:
    int32_t SampleBits() const;
    int32_t PixelBits() const { return SampleBits() * (m_Format.planar ? 1 : m_Format.channels); }
    size_t ChannelOffset(int32_t channel, int32_t y) const;

    ImageFormat m_Format;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Stride;
    std::vector<uint8_t> m_Bytes;
};

// RGB in one colour, and RGB with the statistics of a photograph.
HostImage FlatRgb(int32_t width, int32_t height, int red, int green, int blue);
HostImage RgbPhotograph(int32_t width, int32_t height, int32_t dpi = samples::SAMPLE_PRINT_RESOLUTION);

// Values below `limit` that look random, and are the same for the same arguments.
SampleFunction Noise(int limit, uint32_t seed = 0);

struct TestPage {
    struct Conversion {
        int32_t image = 0;
        Values inks = {KOVA_INKSET_ALL};
        int32_t color_reproduction = samples::REPRODUCTION_COLOR;
        std::vector<KOVA_CUSTOM_PARAM> custom_params;
    };
    struct Group {
        Values inks;
        Values conversions;
    };
    struct Ccc {
        int32_t image;
        Values conversions;
        Values values;
    };

    std::vector<HostImage> images;
    std::vector<Conversion> conversions = {{}};
    std::vector<Group> groups;
    std::vector<Ccc> cccs;
};

// The arguments of KOVA_StartPage. They point into the page and into each other; change any field to make a fault.
struct PageRecords {
    explicit PageRecords(const TestPage& page);
    PageRecords(const PageRecords&) = delete;

    std::vector<IMAGE_INFO> images;
    std::vector<CONV_INFO> conversions;
    std::vector<OUTGROUP> groups;
    std::vector<CCC> cccs;
    BASE_INFO base;
    int32_t image_count;
    int32_t conversion_count;
};

}  // namespace kova::test
