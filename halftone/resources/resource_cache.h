// Fetches each resource of a job from the host once, unpacks it, and keeps a copy. The copies and everything parsed
// from them live in the cache's own pool, and go with it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "base/codec/table_decoder.h"
#include "halftone/common/engine_services.h"
#include "halftone/common/memory_pool.h"

namespace kova::halftone {

// What the host is told that a resource is wanted as, in the numbers of each build.
struct ResourceKind {
    int32_t nqm;
    int32_t cpr;
};

inline constexpr ResourceKind MODE_TABLE_KIND{0, 0};
inline constexpr ResourceKind COLOUR_SET_KIND{1, 1};
inline constexpr ResourceKind COLOUR_SET_LIST_KIND{-1, 2};
inline constexpr ResourceKind DOT_DESCRIPTION_KIND{2, 3};
inline constexpr ResourceKind DOT_DESCRIPTION_LIST_KIND{-1, 4};
inline constexpr ResourceKind INK_RESOURCE_KIND{3, 5};
inline constexpr ResourceKind INK_SELECT_LIST_KIND{-1, 6};
inline constexpr ResourceKind HLC_TABLE_KIND{4, 7};
inline constexpr ResourceKind SCREEN_SET_INDEX_KIND{5, 8};
inline constexpr ResourceKind SCREEN_ELEMENT_KIND{6, 9};
inline constexpr ResourceKind SCREEN_SET_INDEX_LIST_KIND{-1, 10};
inline constexpr ResourceKind VINFO_ELEMENT_KIND{7, 11};
inline constexpr ResourceKind VINFO_LIST_KIND{-1, 12};

class ResourceCache {
public:
    using Bytes = std::span<const uint8_t>;

    ResourceCache(const EngineServiceTable& services, EngineBuild build);

    EngineBuild Build() const { return m_Build; }
    MemoryPool& Pool() { return m_Pool; }

    // None when the host lacks the resource or it does not unpack. Ids are unique across kinds, so a later request
    // gets the same bytes whatever kind it names.
    std::optional<Bytes> LoadResource(int32_t id, ResourceKind kind);

    // Whether a resource was there but did not unpack.
    bool HasMetDamage() const { return m_HasMetDamage; }

    // Null when the resource does not load or parse.
    template <typename T>
    T* LoadParsed(int32_t id, ResourceKind kind, std::optional<T> (*parse)(Bytes, EngineBuild)) {
        const auto bytes = LoadResource(id, kind);
        const auto parsed = bytes ? parse(*bytes, m_Build) : std::nullopt;
        return parsed ? m_Pool.New<T>(*parsed) : nullptr;
    }

private:
    std::optional<Bytes> UnwrapCompressedTable(Bytes stored);
    bool DeplanariseTable(std::span<uint8_t> colour_set);

    EngineServiceTable m_Services;
    EngineBuild m_Build;
    MemoryPool m_Pool;
    codec::DecompressWorkArea* m_WorkArea;
    std::map<int32_t, Bytes> m_Entries;
    bool m_HasMetDamage = false;
};

// None, with a code, when the host has no resource services.
std::optional<ResourceCache> CreateResourceCache(const EngineServiceTable& services, EngineBuild build);

}  // namespace kova::halftone
