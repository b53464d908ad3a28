/*
 * Holds the creation steps and output-order queries that both builds share, with `build` picking
 * the codes to record or return. OpenInstance fills a plain record whose pool the caller still
 * owns; the option blocks are then adopted into that pool one at a time.
 */
#include "halftone/engine/engine_instance.h"

namespace kova::halftone {
namespace {

constexpr DetailCode MISSING_SERVICE{9021, 2030001};
constexpr DetailCode NO_POOL{9022, 2030002};
constexpr DetailCode NO_INK_SET{9012, 0};

constexpr uint8_t NO_OUTPUT_ID = 255;

NqmResult Refuse(NqmResult result, DetailCode detail, EngineBuild build) {
    build.Fail(detail);
    return result;
}

}  // namespace

NqmResult OpenInstance(EngineInstance& instance, HostedPool& pool, const EngineServiceTable& services,
                       const NqmImage& image, const NqmHalftone& halftone, EngineBuild build) {
    if (!HasMemoryAndStringServices(services)) return Refuse(NQM_CREATE_MISSING_SERVICE, MISSING_SERVICE, build);
    pool = PoolCreate(services, build);
    if (!pool) return Refuse(NQM_CREATE_NO_POOL, NO_POOL, build);
    const auto ink_set = CreateInkSetList(halftone.output_type, halftone.bit_per_color);
    if (!ink_set) return Refuse(build.Choose(NQM_CREATE_NO_INK_SET, CPR_CREATE_NO_INK_SET), NO_INK_SET, build);

    // The pool pointer is only borrowed here: `pool` keeps the ownership. The fields not named
    // fall back to their defaults, so create_mode is 0 until the caller sets it.
    instance = {.pool = pool.get(), .services = services, .image = image, .halftone = halftone, .ink_set = *ink_set};
    return NQM_OK;
}

bool AdoptOptionBlock(const uint8_t*& block, MeasureBlock measure, MemoryPool& pool) {
    if (!block) return true;
    const auto bytes = measure(block);
    if (bytes.empty()) return false;
    // `block` is changed only after it has been measured, so a refused block still points to the
    // caller's bytes.
    block = pool.Copy(bytes).data();
    return true;
}

void FreeOptionBlock(const uint8_t*& block, MemoryPool& pool) {
    pool.PoolFree(std::exchange(block, nullptr));
}

int32_t CopyOutputOrder(const InkSetList& ink_set, uint8_t* order) {
    if (!order) return 0;
    for (int32_t i = 0; i < ink_set.GetOutputOrderCount(); ++i) {
        order[i] = static_cast<uint8_t>(ink_set.GetOutputOrderCode(i));
        // The ids before this one have already been written, so the buffer means nothing when the
        // result is 0.
        if (order[i] == NO_OUTPUT_ID) return 0;
    }
    return ink_set.GetOutputOrderCount();
}

int32_t CopyRoughOutputOrder(int32_t ink_set_id, uint8_t* order, const EngineServiceTable* services,
                             EngineBuild build) {
    // This pool only proves that the services can supply one; it is destroyed before the ink set
    // is looked up.
    if (!services || !PoolCreate(*services, build)) return 0;
    // The first bit code for which the ink set exists decides the order.
    for (const int32_t bit_code : {1, BIT_CODE_SPLIT_2})
        if (const auto ink_set = CreateInkSetList(ink_set_id, bit_code)) return CopyOutputOrder(*ink_set, order);
    return 0;
}

}  // namespace kova::halftone
