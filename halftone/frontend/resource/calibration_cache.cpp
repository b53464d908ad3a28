/*
 * Converts colour resources with the host's calibration on first demand, keeps the results, and
 * describes them to the host in a block of fixed layout. Share finds or makes a cache through a
 * process-wide list, and the destructor takes the cache off that list again. Get answers from the
 * kept entries if it can; otherwise it fetches the raw bytes from the provider and converts them
 * when a calibration is active and the id is listed. The list has one mutex for joining and
 * leaving, and each cache has another for its entries.
 */
#include "halftone/frontend/resource/calibration_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "base/util/memory.h"
#include "cmm/converter/colour_converter.h"
#include "halftone/frontend/resource/calibration_payload.h"

namespace kova::halftone {
namespace {

// Get stops adding at this number, which keeps the write index in PublishBlock within the block's
// array.
constexpr size_t MAX_ENTRIES = 16;

// As the host finds it in PARAM_CALIBRATION_CACHE. The address fields hold 32 bits; where addresses are wider, an
// entry's whole address also fills its first two words, which are zero otherwise.
struct CalibrationCacheBlock {
    struct Entry {
        int32_t wide_address[2];
        int32_t id;
        int32_t size;
        uint32_t address;
    };

    int32_t reserved1[7];
    int32_t target_ink_rate;
    int32_t calibration_option;
    int32_t reserved2[125];
    int32_t entry_count;
    Entry entries[MAX_ENTRIES];
    int32_t payload_length;
    uint32_t payload_address;
    int32_t reserved3[6];
};

// The 135 words before the entries make 540 bytes, 16 entries of 20 bytes make 320, and the 8
// words after them make 32.
static_assert(sizeof(CalibrationCacheBlock) == 892);

uint32_t LowAddress(const void* address) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

// The entry only borrows the bytes. Its address holds because the cache keeps a share of the data
// for as long as it lives.
CalibrationCacheBlock::Entry EntryOf(int32_t id, const std::vector<uint8_t>& data) {
    CalibrationCacheBlock::Entry entry{
        .id = id, .size = static_cast<int32_t>(data.size()), .address = LowAddress(data.data())};
    if constexpr (sizeof(uintptr_t) > sizeof(entry.address)) {
        static_assert(sizeof(uintptr_t) <= sizeof(entry.wide_address));
        const auto address = reinterpret_cast<uintptr_t>(data.data());
        std::memcpy(entry.wide_address, &address, sizeof address);
    }
    return entry;
}

// The caches of all instances in the process.
struct LiveCaches {
    struct Member {
        const CalibrationCache* cache;
        std::weak_ptr<CalibrationCache> owners;
    };

    std::recursive_mutex mutex;  // a cache that fails to join is destroyed under it
    std::vector<Member> members;
};

// Built on first use, which the language makes safe between threads.
LiveCaches& Live() {
    static LiveCaches live;
    return live;
}

std::span<const uint8_t> HeadOf(std::span<const uint8_t> calibration) {
    return calibration.first(std::min(calibration.size(), CalibrationCache::COMPARED_BYTES));
}

SharedResource Convert(std::span<const uint8_t> colour_set, std::span<const uint8_t> calibration) {
    const std::optional<std::span<const uint8_t>> payload = GetPayload(calibration);
    cmm::ColourConverter converter;
    // The first Convert call has no buffer and only yields the size, with which the second one
    // fills the vector. A damaged calibration ends here, while an empty payload still goes to the
    // converter.
    int32_t size = 0;
    if (!payload || converter.Open(colour_set) != KOVA_OK ||
        converter.SetParam(cmm::ConverterParam::Calibration, static_cast<int32_t>(payload->size()), payload->data()) !=
            KOVA_OK ||
        converter.Convert(cmm::CONVERT_COLOUR_SET, size, nullptr) != KOVA_OK)
        return nullptr;

    const auto converted = std::make_shared<std::vector<uint8_t>>(size);
    return converter.Convert(cmm::CONVERT_COLOUR_SET, size, converted->data()) == KOVA_OK ? converted : nullptr;
}

}  // namespace

bool IsCalibrationActive(const CallbackParameters& params) {
    return !params.Bytes(PARAM_CALIBRATION_RESOURCE).empty() && params.Int(PARAM_CALIBRATION_CHECKED).value_or(0) != 0;
}

std::shared_ptr<CalibrationCache> CalibrationCache::Share(const HtInitParam& init, const ResourceSource& source) {
    const auto calibration =
        CallbackParameters(init.m_getValueFunc, init.m_getValueParam).Bytes(PARAM_CALIBRATION_RESOURCE);
    // Held over both search and insertion, so that two handles starting together cannot each make
    // a cache for the same calibration.
    const std::lock_guard lock(Live().mutex);
    for (const auto& [cache, owners] : Live().members) {
        if (cache->m_Host != init.m_getValueParam || cache->m_Source != source || !cache->IsFor(calibration)) continue;
        // The lock fails for a cache whose last owner has gone but whose destructor still waits
        // for this mutex. Its raw pointer can still be read, as members are destroyed only after
        // the destructor body. The search then goes on, and a new cache is made if nothing else
        // fits.
        if (std::shared_ptr<CalibrationCache> shared = owners.lock()) return shared;
    }
    auto created = std::make_shared<CalibrationCache>(init, source);
    Live().members.push_back({created.get(), created});
    return created;
}

CalibrationCache::CalibrationCache(const HtInitParam& init, const ResourceSource& source)
    : m_Host(init.m_getValueParam),
      m_Params(init.m_getValueFunc, init.m_getValueParam),
      m_SetValueParam(init.m_setValueParam),
      m_SetValueFunc(init.m_setValueFunc),
      m_Source(source) {
    // Copied, so that later comparisons go by the calibration as it was at the start, whatever the
    // host does with its own bytes.
    const auto head = HeadOf(m_Params.Bytes(PARAM_CALIBRATION_RESOURCE));
    m_CalibrationHead.assign(head.begin(), head.end());
}

CalibrationCache::~CalibrationCache() {
    const std::lock_guard lock(Live().mutex);
    // Must come before the search below, which would otherwise find this very cache as its own
    // successor.
    std::erase_if(Live().members, [this](const LiveCaches::Member& member) { return member.cache == this; });
    // While the handles move to another calibration one by one, the block already describes that one's cache.
    const bool has_successor = std::ranges::any_of(
        Live().members, [this](const LiveCaches::Member& member) { return member.cache->m_Host == m_Host; });
    // An empty span reaches the host as a null pointer with length 0, which withdraws the
    // addresses before the entries are freed.
    if (!has_successor) SetBlock({});
}

bool CalibrationCache::IsFor(std::span<const uint8_t> calibration) const {
    return std::ranges::equal(HeadOf(calibration), m_CalibrationHead);
}

SharedResource CalibrationCache::Get(const ResourceProvider& provider, int32_t table, int32_t id) {
    const std::lock_guard lock(m_Mutex);
    // The first call publishes the block even with no entries, so the host gets the payload and
    // the options before anything is converted.
    if (!std::exchange(m_Published, true)) PublishBlock();
    if (const auto entry = std::ranges::find(m_Entries, id, &Entry::id); entry != m_Entries.end()) return entry->data;

    SharedResource raw = provider.GetEntry(table, id);
    // This stands before the capacity test, so resources that need no conversion still come when
    // the cache is full. They are not kept either, and are fetched anew each time.
    if (!raw || !IsListed(id) || !IsCalibrationActive(m_Params)) return raw;
    if (m_Entries.size() == MAX_ENTRIES) return nullptr;

    SharedResource converted = Convert(*raw, m_Params.Bytes(PARAM_CALIBRATION_RESOURCE));
    if (!converted) return nullptr;
    // The entry has to be in the list first, because PublishBlock rebuilds the whole block from
    // it.
    m_Entries.push_back({id, converted});
    PublishBlock();
    return converted;
}

bool CalibrationCache::IsListed(int32_t id) const {
    constexpr std::array LISTS = {PARAM_CALIBRATED_RESOURCES_1, PARAM_CALIBRATED_RESOURCES_2,
                                  PARAM_CALIBRATED_RESOURCES_3};
    return std::ranges::any_of(LISTS, [&](ParamID list) { return FindIdIndex(m_Params.Ints(list), id) >= 0; });
}

void CalibrationCache::PublishBlock() const {
    // A damaged calibration is published like an unknown one, with payload length and address 0.
    const auto payload = GetPayload(m_Params.Bytes(PARAM_CALIBRATION_RESOURCE)).value_or(std::span<const uint8_t>());
    CalibrationCacheBlock block{.target_ink_rate = m_Params.Int(PARAM_TARGET_INK_RATE).value_or(0),
                                .calibration_option = m_Params.Int(PARAM_CALIBRATION_OPTION).value_or(0),
                                .payload_length = static_cast<int32_t>(payload.size()),
                                .payload_address = LowAddress(payload.data())};
    // Fields not named in the initialiser start at zero. That includes entry_count, which serves
    // as the write index here and ends as the number of entries.
    for (const auto& [id, data] : m_Entries) block.entries[block.entry_count++] = EntryOf(id, *data);
    SetBlock({reinterpret_cast<const uint8_t*>(&block), sizeof block});
}

void CalibrationCache::SetBlock(std::span<const uint8_t> block) const {
    if (m_SetValueFunc && m_SetValueParam)
        m_SetValueFunc(m_SetValueParam, PARAM_CALIBRATION_CACHE, block.data(), static_cast<int32_t>(block.size()));
}

}  // namespace kova::halftone
