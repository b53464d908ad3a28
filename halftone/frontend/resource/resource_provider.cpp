/*
 * Fetches resources by table and id, either from one container or from a main container with an
 * overlay. The print mode decides which provider is made. The overlay's ids are listed once, when
 * its provider is constructed, and that list later picks the container for each fetch. Failures
 * during setup throw, while a failed fetch gives null.
 */
#include "halftone/frontend/resource/resource_provider.h"

#include "base/tdff/document.h"
#include "base/tdff/resource_ids.h"
#include "base/util/kova_exception.h"
#include "base/util/memory.h"
#include "base/util/text.h"

namespace kova::halftone {
namespace {

using namespace tdff;

// Mode 100000000 itself still uses the single container; 100000001 is the first to need an
// overlay.
constexpr int32_t LAST_SINGLE_FILE_MODE = 100000000;

[[noreturn]] void ThrowUnusableOverlay() {
    throw KovaException(KOVA_ERR_RESOURCE, "KOVA_ERR_RESOURCE");
}

[[noreturn]] void ThrowMissingPath() {
    throw KovaException(KOVA_ERR_PARAM, "KOVA_ERR_PARAM");
}

// With the directory "res", a separator of '/' and mode 100000001, the path is
// "res/kvmc_rsp100000001.tdf".
std::string OverlayPath(const ResourceSource& source) {
    if (source.directory.empty()) ThrowMissingPath();
    PathText path;
    if (!path.Format("%s%ckvmc_rsp%d.tdf", source.directory.c_str(), platform::PATH_SEPARATOR, source.print_mode))
        ThrowUnusableOverlay();
    return path.CStr();
}

std::vector<int32_t> LoadResourceIdList(const std::string& path) {
    TdffDocument document;
    if (document.Open(path.c_str(), AccessMode::OnFile) != TDFF_OK) ThrowUnusableOverlay();
    int32_t count = 0;
    const TdffResult counted = document.GetCount({ID_HALFTONE_RESOURCES}, count);
    // An overlay that answers this way counts as having no resources of its own, so every id goes
    // to the main container.
    if (counted == TDFF_ERR_NOTSUPPORT) return {};
    if (counted != TDFF_OK) ThrowUnusableOverlay();

    std::vector<int32_t> ids;
    for (int32_t index = 0; index < count; ++index) {
        EntryHead entry;
        // Any result other than zero is an error. It ends the listing, since a partial list would
        // send hidden ids to the main container.
        if (const TdffResult result = document.GetEntry({ID_HALFTONE_RESOURCES}, index, entry))
            throw KovaException(result);
        ids.push_back(entry.id);
    }
    return ids;
}

}  // namespace

SharedResource SingleFileResourceProvider::GetEntry(int32_t table, int32_t id) const {
    TdffDocument document;
    TdffValueBuffer value;
    if (document.Open(m_Path.c_str(), AccessMode::OnFile) != TDFF_OK ||
        document.CopyValue({table, id}, value) != TDFF_OK || value.data.empty())
        return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(std::move(value.data));
}

OverlayResourceProvider::OverlayResourceProvider(const ResourceSource& source)
    : m_Main(source.path), m_Overlay(OverlayPath(source)), m_OverlayIds(LoadResourceIdList(OverlayPath(source))) {}

SharedResource OverlayResourceProvider::GetEntry(int32_t table, int32_t id) const {
    // An id on the list is looked for in the overlay alone. If it cannot be read there, the result
    // is null, without a second try in the main container.
    return (FindIdIndex(m_OverlayIds, id) >= 0 ? m_Overlay : m_Main).GetEntry(table, id);
}

std::unique_ptr<ResourceProvider> OpenResourceProvider(const ResourceSource& source) {
    if (source.path.empty()) ThrowMissingPath();
    if (source.print_mode <= LAST_SINGLE_FILE_MODE) return std::make_unique<SingleFileResourceProvider>(source.path);
    return std::make_unique<OverlayResourceProvider>(source);
}

}  // namespace kova::halftone
