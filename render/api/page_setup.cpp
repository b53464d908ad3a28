#include "render/api/page_setup.h"

#include "base/util/byte_reader.h"
#include "base/util/byte_writer.h"
#include "render/params/checker.h"
#include "render/params/prt_info_set.h"

namespace kova::render {
namespace {

constexpr uint16_t JPEG_START_OF_IMAGE = 0xFFD8;

// PARAM_PAGE_DATA that is no JPEG image holds up to two chunks {kind, 3 unread bytes, length, bytes}.
enum class ChunkKind : uint8_t { Thumbnail = 1, Info = 2 };
constexpr int CHUNK_COUNT_MAX = 2;
constexpr size_t CHUNK_GAP = 4;

void StorePaperSize(CPRTInfoSet& params, BASE_INFO& base, const Checker& check) {
    const auto store = [&](ParamID id, const char* name, int32_t value) {
        const KovaErrorCode code = params.SetInt(id, value);
        check.Require(code == KOVA_OK, code, "base_info %s(%d) is not support\n", name, value);
    };
    store(PARAM_PAPER_SIZE_ID, "paper_size_id", base.paper_size_id);
    store(PARAM_PAPER_SIZE_X, "paper_size_x", base.paper_size_x);
    store(PARAM_PAPER_SIZE_Y, "paper_size_y", base.paper_size_y);

    const KovaErrorCode derived = params.DeriveInternalParameters();
    check.Require(derived == KOVA_OK, derived, "Internal parameter setting error\n");

    const auto width = params.Int(PARAM_PAPER_SIZE_X);
    const auto length = params.Int(PARAM_PAPER_SIZE_Y);
    check.Require(width && length, KOVA_ERR_INTERNAL, "Internal parameter(PaperSize) error\n");
    base.paper_size_x = *width;
    base.paper_size_y = *length;
}

// Page data is optional: what does not fit, or cannot be stored, is passed over.
void SplitPageData(CPRTInfoSet& params) {
    const auto data = params.Bytes(PARAM_PAGE_DATA);
    if (ByteReader(data, ByteOrder::Big).U16() == JPEG_START_OF_IMAGE) {
        if (params.Bytes(PARAM_PAGE_THUMBNAIL).empty()) params.SetBytes(PARAM_PAGE_THUMBNAIL, data);
        return;
    }

    ByteReader in(data, ByteOrder::Little);
    for (int chunk = 0; chunk < CHUNK_COUNT_MAX; ++chunk) {
        const auto kind = static_cast<ChunkKind>(in.U8());
        in.Skip(3);
        const auto bytes = in.Take(in.U32());
        if (!in.Ok()) return;
        if (kind == ChunkKind::Thumbnail) params.SetBytes(PARAM_PAGE_THUMBNAIL, bytes);
        if (kind == ChunkKind::Info) params.SetBytes(PARAM_PAGE_INFO, bytes);
        in.Skip(CHUNK_GAP);
    }
}

KovaErrorCode MergePageInfo(CPRTInfoSet& params) {
    const auto head = params.Bytes(PARAM_PAGE_INFO_HEAD);
    const auto tail = params.Bytes(PARAM_PAGE_INFO_TAIL);
    if (head.empty() || tail.empty()) return KOVA_OK;
    ByteWriter out(ByteOrder::Little);
    out.U32(std::ssize(head)).Bytes(head).Bytes(tail);
    return params.SetBytes(PARAM_PAGE_INFO, out.View());
}

}  // namespace

void SetUpPage(CPRTInfoSet& params, BASE_INFO& base, const Checker& check) {
    const KovaErrorCode layers = params.SetLayerParameters(base.out_group_info_num);
    check.InRange(layers != KOVA_ERR_PARAM_OUTRANGE, "One pass layer print setting error(out_group_info_num=%d)\n",
                  base.out_group_info_num);
    check.Require(layers == KOVA_OK, layers, "Internal parameter(Set MW Parameters) error\n");

    StorePaperSize(params, base, check);

    const KovaErrorCode reset = params.SetInt(PARAM_WRITE_BEGAN_WITH_ESC_I, 0);
    check.Require(reset == KOVA_OK, reset, "ESC i flag reset error\n");

    SplitPageData(params);
    const KovaErrorCode merged = MergePageInfo(params);
    Checker::Require(merged == KOVA_OK, merged);
}

}  // namespace kova::render
