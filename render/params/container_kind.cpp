#include "render/params/container_kind.h"

#include <string>

#include "base/tdff/resource_file.h"

namespace kova::render {
namespace {

KovaErrorCode CategoryOf(tdff::TdffResult code) {
    constexpr tdff::TdffResult FAMILY_MASK = 0xFF00;
    switch (code & FAMILY_MASK) {
        case tdff::TDFF_ERR_FILE: return KOVA_ERR_PARAM_INIT;
        case tdff::TDFF_ERR_FILE_OPEN: return KOVA_ERR_FILE_OPEN;
        case tdff::TDFF_ERR_FILE_READ: return KOVA_ERR_FILE_INVALID;
        case tdff::TDFF_ERR_FILE_WRITE: return KOVA_ERR_FILE_WRITE;
        case tdff::TDFF_ERR_ALLOC_MEM: return KOVA_ERR_MEMORY;
        case tdff::TDFF_ERR_PARAM: return KOVA_ERR_PARAM;
        case tdff::TDFF_ERR_INSUFFICENT_BUFFER: return KOVA_ERR_BUFFER;
        case tdff::TDFF_ERR_NOTSUPPORT: return KOVA_ERR_PARAM_OUTRANGE;
        default: return KOVA_ERR_INTERNAL;
    }
}

KovaErrorCode CompareKind(const tdff::ResourceFile& file, std::string_view kind) {
    const std::string expected = std::string(kind) + '\0';
    std::string stored(expected.size(), ' ');
    auto size = static_cast<int32_t>(stored.size());
    const tdff::TdffResult code = file.GetKind(stored.data(), size);
    if (code == tdff::TDFF_ERR_ALLOC_MEM) return KOVA_ERR_MEMORY;
    return code == tdff::TDFF_OK && stored == expected ? KOVA_OK : KOVA_ERR_FILE_INVALID;
}

}  // namespace

KovaErrorCode MapReaderError(int32_t tdff_code) {
    if (tdff_code == tdff::TDFF_OK) return KOVA_OK;
    return CategoryOf(tdff_code) | KOVA_ORIGIN_TDFF | (tdff_code & KOVA_DETAIL_MASK);
}

KovaErrorCode CheckKind(const char* path, std::string_view kind) {
    tdff::ResourceFile file;
    const tdff::TdffResult code = file.Open(path, tdff::AccessMode::OnFile);
    return code ? CategoryOf(code) : CompareKind(file, kind);
}

KovaErrorCode CheckKindMemory(std::span<const uint8_t> bytes, std::string_view kind) {
    tdff::ResourceFile file;
    const tdff::TdffResult code = file.OpenMemory(bytes, tdff::AccessMode::OnFile);
    return code ? CategoryOf(code) : CompareKind(file, kind);
}

}  // namespace kova::render
