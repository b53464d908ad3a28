/*
 * Builds one set-up product out of the conversion's chunks and the first matrix of each layer's
 * product. Walk locates the matrix count and the first matrix chunk. MergeSetupProducts then
 * copies what comes before that matrix, stores the layer count, appends the layers' matrices and
 * closes with the conversion's remaining bytes.
 */
#include "render/job/halftone/setup_product_merge.h"

#include <algorithm>

#include "base/util/byte_reader.h"

namespace kova::render {
namespace {

constexpr uint32_t TAG_END = 0;
constexpr uint32_t TAG_SCREEN_HEADER = 0x40000;
constexpr uint32_t TAG_FIRST_MATRIX = 0x40010;
constexpr size_t MATRIX_COUNT_FIELD = 4;  // in the screen header's data
constexpr int MAX_CHUNKS = 255;

struct ProductLayout {
    bool damaged = false;
    std::optional<size_t> matrix_count_position;
    size_t matrix_position = 0;
    SetupProduct matrix;  // the whole chunk; empty when there is none
};

// Positions count from the start of the product, and the walk ends at the first matrix. An end tag
// also stops it, without marking the product as damaged.
ProductLayout Walk(SetupProduct product) {
    ProductLayout layout;
    ByteReader in(product, ByteOrder::Little);
    for (int chunk = 0; chunk < MAX_CHUNKS && in.Remaining() > 0; ++chunk) {
        const size_t start = in.Position();
        const uint32_t tag = in.U32();
        const auto data = in.Take(in.U32());
        if (!in.Ok() || tag == TAG_END) break;
        if (tag == TAG_SCREEN_HEADER && data.size() > MATRIX_COUNT_FIELD) {
            // The reader is already past the data, so this steps back: a header chunk at 0 with 20
            // data bytes leaves it at 28, and 28 - 20 + 4 = 12.
            layout.matrix_count_position = in.Position() - data.size() + MATRIX_COUNT_FIELD;
        } else if (tag == TAG_FIRST_MATRIX) {
            layout.matrix_position = start;
            layout.matrix = product.subspan(start, in.Position() - start);
            break;
        }
    }
    layout.damaged = !in.Ok();
    return layout;
}

}  // namespace

std::optional<std::vector<uint8_t>> MergeSetupProducts(SetupProduct conversion, std::span<const SetupProduct> layers) {
    const auto has_no_matrix = [](SetupProduct product) {
        const ProductLayout layout = Walk(product);
        return layout.matrix.empty() && !layout.damaged;
    };
    // A missing conversion product is accepted only if no layer has a matrix or is damaged;
    // otherwise the check below returns none.
    if (conversion.empty() && std::ranges::all_of(layers, has_no_matrix)) return std::vector<uint8_t>();

    const ProductLayout own = Walk(conversion);
    // Without a matrix both terms are zero, so the subspan stays in range until the next line
    // rejects the product.
    const SetupProduct rest = conversion.subspan(own.matrix_position + own.matrix.size());
    if (own.matrix.empty() || !own.matrix_count_position || rest.empty()) return std::nullopt;

    std::vector<uint8_t> merged(conversion.data(), own.matrix.data());
    // Walk stops at the matrix, so the count field lies in the part just copied.
    merged[*own.matrix_count_position] = static_cast<uint8_t>(layers.size());
    uint32_t tag = TAG_FIRST_MATRIX;
    for (const SetupProduct layer : layers) {
        const SetupProduct matrix = Walk(layer).matrix;
        if (matrix.empty()) return std::nullopt;
        // Overwrites the tag at the head of the copied chunk, so three layers get 0x40010, 0x40011
        // and 0x40012. The matrix is known not to be empty here, so the iterator can be
        // dereferenced.
        StoreLittle(&*merged.insert(merged.end(), matrix.begin(), matrix.end()), tag++);
    }
    merged.insert(merged.end(), rest.begin(), rest.end());
    return merged;
}

}  // namespace kova::render
