/*
 * Gets resources from the host, unpacks them into pool memory and remembers the result by id. The
 * host's buffer is held only while LoadResource runs, so whatever is kept must be a copy or
 * freshly unpacked. Failures are not remembered, and a later request for the same id asks the host
 * again.
 */
#include "halftone/resources/resource_cache.h"

#include <memory>

#include "base/codec/planar_lut.h"
#include "base/codec/table_wrapper.h"

namespace kova::halftone {
namespace {

constexpr DetailCode NO_RESOURCE_CACHE{9023, 2030003};

}  // namespace

// The work area is allocated from the pool, so m_Pool must stay declared before m_WorkArea.
ResourceCache::ResourceCache(const EngineServiceTable& services, EngineBuild build)
    : m_Services(services),
      m_Build(build),
      m_Pool(services, build),
      m_WorkArea(m_Pool.New<codec::DecompressWorkArea>()) {}

std::optional<ResourceCache::Bytes> ResourceCache::LoadResource(int32_t id, ResourceKind kind) {
    if (const auto entry = m_Entries.find(id); entry != m_Entries.end()) return entry->second;

    int32_t size = 0;
    const auto release = [this](void* buffer) { m_Services.release_resource(m_Services.context, buffer); };
    // The buffer goes back to the host on every way out; a null pointer is never released.
    const std::unique_ptr<void, decltype(release)> buffer(
        m_Services.get_resource(m_Services.context, &size, id, m_Build.Choose(kind.nqm, kind.cpr)), release);
    if (!buffer || size < 0) return std::nullopt;

    const auto bytes = UnwrapCompressedTable({static_cast<const uint8_t*>(buffer.get()), static_cast<size_t>(size)});
    if (bytes) {
        m_Entries.emplace(id, *bytes);
    } else {
        m_HasMetDamage = true;
    }
    return bytes;
}

std::optional<ResourceCache::Bytes> ResourceCache::UnwrapCompressedTable(Bytes stored) {
    const codec::CompressedTableWrapper wrapper = codec::ReadTableWrapper(stored);
    // An unwrapped resource still has to be copied, because the host's buffer is released when the
    // caller returns.
    if (wrapper.kind == codec::WrapperKind::None) return m_Pool.Copy(stored);
    if (wrapper.kind == codec::WrapperKind::Damaged) return std::nullopt;

    const auto table = m_Pool.NewArray<uint8_t>(wrapper.unpacked_length);
    if (codec::DecompressTable(wrapper.stream, table, *m_WorkArea) == 0) return std::nullopt;
    if (wrapper.kind == codec::WrapperKind::Planar && !DeplanariseTable(table)) return std::nullopt;
    return table;
}

// Reorders the values within the table itself; the scratch array is needed only during that step
// and goes back to the pool at once.
bool ResourceCache::DeplanariseTable(std::span<uint8_t> colour_set) {
    const auto lut = codec::FindLutValues(colour_set);
    if (!lut) return false;
    const auto scratch = m_Pool.NewArray<uint8_t>(lut->bytes.size());
    codec::MakeLutInterleaved(*lut, scratch);
    m_Pool.PoolFree(scratch.data());
    return true;
}

std::optional<ResourceCache> CreateResourceCache(const EngineServiceTable& services, EngineBuild build) {
    std::optional<ResourceCache> cache;
    const bool has_services = services.get_resource && services.release_resource;
    // The services are tested first, so no cache is built without both of them.
    if (!has_services || !Succeeds([&] { return &cache.emplace(services, build); })) build.Fail(NO_RESOURCE_CACHE);
    return cache;
}

}  // namespace kova::halftone
