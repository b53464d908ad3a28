// The parsed forms of the tag types that describe a profile or its device. No transform depends on them. Texts are
// kept as stored, with their terminating zeros, unless a comment says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cmm/icc/icc_numbers.h"

namespace kova::cmm {

using ColourName = std::array<char, 32>;
using PcsValue = std::array<uint16_t, 3>;

// "chrm"
struct ChromaticityTag {
    // The file stores the channel count ahead of this field. The count is not kept on its own, as
    // it equals the size of coordinates.
    uint16_t colorant_type = 0;
    std::vector<std::array<Fixed16Pair, 2>> coordinates;
};

// "clro"
struct ColorantOrderTag {
    std::vector<uint8_t> order;
};

// "clrt"
struct ColorantTableTag {
    // ReadElements takes sizeof of this struct for the stored size, so it must keep the stored
    // fields and no padding: 32 + 3 x 2 = 38 bytes.
    struct Colorant {
        ColourName name{};
        PcsValue value{};
    };
    std::vector<Colorant> colorants;
};

// "crdi"
struct CrdInfoTag {
    std::string product_name;
    std::array<std::string, 4> crd_names;  // by intent
};

// "data"
struct DataTag {
    // Kept as stored. The parser takes the bytes the same way whatever the flag says.
    uint32_t flag = 0;
    std::vector<uint8_t> bytes;
};

// "dtim"
struct DateTimeTag {
    DateTimeNumber time{};
};

// "devs"
struct DeviceSettingsTag {
    struct Setting {
        Signature signature;
        // The values stay undecoded: value_size x value_count bytes in one run.
        uint32_t value_size = 0;
        uint32_t value_count = 0;
        std::vector<uint8_t> values;
    };
    struct Combination {
        // The stored size in bytes, counted from the start of this field. The parser steps by it
        // to the next combination and refuses less than the 8 bytes of the head.
        uint32_t size = 0;
        std::vector<Setting> settings;
    };
    struct Platform {
        Signature signature;
        uint32_t size = 0;
        std::vector<Combination> combinations;
    };
    std::vector<Platform> platforms;
};

// "meas"
struct MeasurementTag {
    uint32_t observer = 0;
    XyzNumber backing{};
    uint32_t geometry = 0;
    Fixed16Pair flare;
    uint32_t illuminant_type = 0;
};

// "mluc"
struct LocalisedTextTag {
    struct Record {
        uint16_t language = 0;
        uint16_t country = 0;
        std::u16string text;
    };
    // Kept as stored, even when it is smaller than a record. The parser then steps by 12 bytes
    // instead.
    uint32_t record_size = 0;
    std::vector<Record> records;
};

// "ncol". The texts have lost their terminating zeros.
struct NamedColourTag {
    struct Colour {
        std::string root_name;
        // One byte for each channel of the data space in the profile header, or three when that
        // space gives no positive channel count.
        std::vector<uint8_t> coordinates;
    };
    uint32_t vendor_flag = 0;
    std::string prefix;
    std::string suffix;
    std::vector<Colour> colours;
};

// "ncl2"
struct NamedColour2Tag {
    struct Colour {
        ColourName root_name{};
        PcsValue value{};
        // As many as coordinate_count says; here the tag itself sets the number, not the profile
        // header.
        std::vector<uint16_t> coordinates;
    };
    uint32_t vendor_flag = 0;
    uint32_t coordinate_count = 0;
    ColourName prefix{};
    ColourName suffix{};
    std::vector<Colour> colours;
};

// "desc"
struct DescriptionTag {
    std::string ascii;
    uint32_t language_code = 0;
    std::u16string unicode;
    uint16_t script_code = 0;
    uint8_t script_count = 0;
    // At most 67 bytes, and fewer when the tag ends early. It is not cut to script_count, which
    // may differ from its size.
    std::vector<uint8_t> script;
};

// "pseq"
struct ProfileSequenceTag {
    using Description = std::variant<DescriptionTag, LocalisedTextTag>;
    struct Entry {
        Signature manufacturer;
        Signature model;
        uint64_t attributes = 0;
        Signature technology;
        Description manufacturer_description;
        Description model_description;
    };
    std::vector<Entry> entries;
};

// "rcs2"
struct ResponseCurvesTag {
    // Read in bulk by ReadElements, so its size in memory must stay that of the stored point.
    struct Point {
        uint16_t device_value = 0;
        uint16_t reserved = 0;
        Fixed16Pair measurement;
    };
    struct Structure {
        Signature measurement_unit;
        std::vector<XyzNumber> solids;           // by channel
        std::vector<std::vector<Point>> curves;  // by channel
    };
    uint16_t channels = 0;
    std::vector<Structure> structures;
};

// "scrn"
struct ScreeningTag {
    struct Screen {
        Fixed16Pair frequency;
        Fixed16Pair angle;
        uint32_t spot_shape = 0;
    };
    uint32_t flags = 0;
    std::vector<Screen> screens;
};

// "sig "
struct SignatureTag {
    Signature signature;
};

// "bfd "
struct UnderColourRemovalTag {
    std::vector<uint16_t> removal;
    std::vector<uint16_t> black_generation;
    // Runs up to and including the last zero behind the two tables, and is empty when there is no
    // zero.
    std::string description;
};

// "view"
struct ViewingConditionsTag {
    XyzNumber illuminant{};
    XyzNumber surround{};
    uint32_t illuminant_type = 0;
};

}  // namespace kova::cmm
