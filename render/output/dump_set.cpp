#include "render/output/dump_set.h"

#include <cstdarg>
#include <utility>

#include "include/kova/halftone.h"

namespace kova::render {

std::string DumpName(const char* format, ...) {
    PathText name;
    va_list arguments;
    va_start(arguments, format);
    name.VFormat(format, arguments);
    va_end(arguments);
    return name.CStr();
}

void DumpSet::StartJob() {
    m_Dumps.clear();
    m_Enabled = *m_Context.logger.GetDumpFolder() != '\0';
}

DumpImage DumpSet::Describe(const IMAGE_INFO& image, std::span<const int32_t> ink_codes) const {
    return {.h_resolution = m_Context.params.Int(KVIDS32_PRT_RES_X).value_or(0),
            .v_resolution = m_Context.params.Int(KVIDS32_PRT_RES_y).value_or(0),
            .h_size = image.image_size_x,
            .v_size = image.image_size_y,
            .ink_codes = {ink_codes.begin(), ink_codes.end()}};
}

KovaErrorCode DumpSet::OpenDots(const std::string& name, DumpImage image) {
    const int32_t bits = m_Context.params.Int(IDS32_H_PRT_BIT_P_COLOR).value_or(0);
    return Opened((*this)[name].Open(Prefix(name), std::move(image), 1, bits));
}

KovaErrorCode DumpSet::OpenConverted(const std::string& name, DumpImage image, int32_t conversion) {
    return Opened((*this)[name].OpenConverted(Prefix(name), std::move(image), conversion));
}

KovaErrorCode DumpSet::OpenConvertedPlanes(const std::string& name, DumpImage image, int32_t bytes_for_next_pixel,
                                           int32_t conversion) {
    return Opened((*this)[name].OpenConvertedPlanes(Prefix(name), std::move(image), HT_PROCESS_LINES,
                                                    bytes_for_next_pixel, conversion));
}

KovaErrorCode DumpSet::Close(const std::string& name) {
    return (*this)[name].Close() ? m_Context.Fail(KOVA_ERR_OUTPUT, "Fail [Debug] file terminate()\n") : KOVA_OK;
}

RawImageDump& DumpSet::operator[](const std::string& name) {
    const auto [entry, is_new] = m_Dumps.try_emplace(name);
    if (is_new) entry->second.Enable(m_Enabled);
    return entry->second;
}

KovaErrorCode DumpSet::Opened(KovaErrorCode code) const {
    return code ? m_Context.Fail(KOVA_ERR_OUTPUT, "Fail [Debug] file open()\n") : KOVA_OK;
}

}  // namespace kova::render
