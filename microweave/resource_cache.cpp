#include "microweave/resource_cache.h"

#include <new>

#include "base/tdff/document.h"
#include "base/tdff/resource_ids.h"

namespace kova::microweave {

std::span<const uint8_t> MicroweaveResourceCache::Load(int32_t key) noexcept {
    if (const auto stored = Find(key); !stored.empty()) return stored;
    try {
        Block block = Read(key);
        if (block.empty()) return {};
        return m_Lent.emplace_back(std::move(block));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void MicroweaveResourceCache::Release(const uint8_t* data) noexcept {
    std::erase_if(m_Lent, [&](const Block& block) { return block.data() == data; });
}

std::span<const uint8_t> MicroweaveResourceCache::Find(int32_t key) const {
    const auto found = m_Stored.find(key);
    if (found == m_Stored.end()) return {};
    return found->second;
}

MicroweaveResourceCache::Block MicroweaveResourceCache::Read(int32_t key) const {
    tdff::TdffDocument document;
    tdff::TdffValueBuffer value;
    if (document.Open(m_Path.c_str(), tdff::AccessMode::OnFile) != tdff::TDFF_OK) return {};
    if (document.CopyValue({tdff::ID_MICROWEAVE_RESOURCES, key}, value) != tdff::TDFF_OK) return {};
    return std::move(value.data);
}

}  // namespace kova::microweave
