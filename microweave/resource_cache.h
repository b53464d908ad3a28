#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kova::microweave {

// The resources of the microweave container, by key. A stored block stands in for the container's own and lives as
// long as the cache; any other is read anew at each Load() and lives until its Release().
class MicroweaveResourceCache {
public:
    using Block = std::vector<uint8_t>;

    void SetPath(std::string_view path) { m_Path = path; }

    // Empty when the resource is missing or cannot be read.
    std::span<const uint8_t> Load(int32_t key) noexcept;
    void Release(const uint8_t* data) noexcept;

    void Store(int32_t key, Block block) { m_Stored[key] = std::move(block); }
    // Empty when nothing is stored under the key.
    std::span<const uint8_t> Find(int32_t key) const;

private:
    Block Read(int32_t key) const;

    std::string m_Path;
    std::map<int32_t, Block> m_Stored;
    std::vector<Block> m_Lent;
};

}  // namespace kova::microweave
