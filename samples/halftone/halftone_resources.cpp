#include "samples/halftone/halftone_resources.h"

#include "cmm/codec/packed_table.h"
#include "samples/container_builder.h"

namespace kova::samples {
namespace {

// The table knows halftones, media and document types by name, and numbers them by their place in a line.
constexpr int NAMES_IN_A_LINE = 16;

std::string Name(char kind, int32_t number) {
    return kind + std::to_string(number);
}

std::string NameLine(char kind) {
    std::string line;
    for (int number = 0; number < NAMES_IN_A_LINE; ++number) line += Name(kind, number) + ' ';
    return line;
}

ModeTableSource::Record RecordOf(const HalftoneMode& mode) {
    const std::map<std::string, int32_t> numbers = {
        {"CMM-ID", mode.colour_set},
        {"SMB-ID", mode.dots},
        {"bSMB-ID", mode.second_pass_dots},
        {"wenu_dither", mode.screen},
        {"wenu_vinfo", mode.vinfo},
        {"INK-ID", mode.ink_resource},
        {"CorrectExe-ID", mode.ink_select_list},
        {"ink_set", mode.black_output_id},
        {"H-RES", mode.h_resolution},
        {"V-RES", mode.v_resolution},
        {"subType", mode.cm_sub_type},
        {"OUT_BIT", mode.bit_per_color},
        {"cDbG0", mode.double_gamma[0]},
        {"cDbG255", mode.double_gamma[1]},
        {"mDbg0", mode.double_gamma[0]},
        {"mDbg255", mode.double_gamma[1]},
    };
    ModeTableSource::Record record = {{"Halftone", Name('h', mode.ht_type)},
                                      {"media", Name('m', mode.media_type)},
                                      {"DocType", Name('d', mode.intent_type)},
                                      {"Micro", "simple"}};
    for (const auto& [key, number] : numbers)
        if (number >= 0) record[key] = std::to_string(number);
    return record;
}

Resource WriteModes(const std::vector<HalftoneMode>& modes) {
    ModeTableSource table{.halftone_names = NameLine('h'),
                          .media_names = NameLine('m'),
                          .colour_doc_types = NameLine('d'),
                          .mono_doc_types = NameLine('d')};
    for (const HalftoneMode& mode : modes) table.records.push_back(RecordOf(mode));
    return WriteModeTable(table);
}

}  // namespace

Resource PackResource(const Resource& resource) {
    Resource packed;
    return cmm::PackTable(resource, packed) == 0 ? packed : resource;
}

std::map<int32_t, Resource> HalftoneResources::Stored() const {
    std::map<int32_t, Resource> stored = resources;
    stored.try_emplace(MODE_TABLE_RESOURCE, WriteModes(modes));
    if (packed)
        for (auto& [id, resource] : stored) resource = PackResource(resource);
    return stored;
}

std::vector<uint8_t> HalftoneResources::BuildContainer() const {
    ContainerBuilder container(tdff::ResourceKind::Halftone);
    for (const auto& [id, resource] : Stored()) container.Bytes({tdff::ID_HALFTONE_RESOURCES, id}, resource);
    return container.Build();
}

}  // namespace kova::samples
