/*
 * Packs tables into a wrapper made of a signature, a mark, the stream length and the compressed
 * stream, and unpacks them again. A colour set is put into planar order before compression, and
 * the mark records this so that unpacking can reverse it. Tables that do not shrink are stored
 * plain, and unpacking passes data without a wrapper through, so callers need not know which form
 * they hold. PackTable and UnpackTable are the simple fronts of the two functions that do the
 * work.
 */
#include "cmm/codec/packed_table.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "base/codec/planar_lut.h"
#include "base/codec/table_decoder.h"
#include "base/util/byte_order.h"
#include "base/util/file_object.h"
#include "cmm/codec/table_encoder.h"

namespace kova::cmm {
namespace {

using codec::WrapperKind;

constexpr size_t MIN_TABLE_SIZE = 9;
// Keeps every stream length within the wrapper's 32-bit field.
constexpr size_t MAX_TABLE_SIZE = std::numeric_limits<int32_t>::max();

// The caller chooses the code for exhausted memory, because packing and unwrapping report it
// differently. Any other exception becomes TABLE_ERR_UNEXPECTED.
template <typename Body>
int32_t Guarded(int32_t out_of_memory, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return out_of_memory;
    } catch (...) {
        return TABLE_ERR_UNEXPECTED;
    }
}

// Rearranges the values in place, with a scratch buffer of their size. Without a lookup table it
// returns false and changes nothing.
bool RearrangeLut(std::span<uint8_t> colour_set, void (*rearrange)(codec::LutValues, std::span<uint8_t>)) {
    const auto lut = codec::FindLutValues(colour_set);
    if (!lut) return false;
    ByteBuffer scratch(lut->bytes.size());
    rearrange(*lut, scratch);
    return true;
}

bool PlanariseTable(std::span<uint8_t> colour_set) {
    return RearrangeLut(colour_set, codec::MakeLutPlanar);
}

bool DeplanariseTable(std::span<uint8_t> colour_set) {
    return RearrangeLut(colour_set, codec::MakeLutInterleaved);
}

// Empty when the stream would not be shorter than the table.
ByteBuffer MakeWrapper(std::span<const uint8_t> table, uint8_t mark) {
    ByteBuffer wrapper(codec::TABLE_WRAPPER_SIZE + table.size());
    const size_t stream_size = CompressTable(table, std::span(wrapper).subspan(codec::TABLE_WRAPPER_SIZE));
    // Compares the stream alone, without the wrapper's own bytes.
    if (stream_size >= table.size()) return {};

    // The header is written last, since the stream length is known only after compression.
    uint8_t* field = std::ranges::copy(codec::TABLE_SIGNATURE_PREFIX, wrapper.data()).out;
    *field++ = mark;
    StoreLittle(field, static_cast<uint32_t>(stream_size));
    wrapper.resize(codec::TABLE_WRAPPER_SIZE + stream_size);
    return wrapper;
}

int32_t SaveTableFile(const char* file_name, std::span<const uint8_t> bytes) {
    FileObject file(file_name, FileMode::WriteBinary);
    if (!file.Open()) return TABLE_ERR_FILE_OPEN;
    // A failed close counts as a write error too, because buffered bytes may reach the file only
    // then.
    return file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close() ? 0 : TABLE_ERR_FILE_WRITE;
}

}  // namespace

int32_t PackTable(std::span<const uint8_t> data, ByteBuffer& packed) {
    return WrapCompressedTable(nullptr, data, packed);
}

int32_t WrapCompressedTable(const char* file_name, std::span<const uint8_t> data, ByteBuffer& packed) {
    if (data.size() < MIN_TABLE_SIZE || data.size() > MAX_TABLE_SIZE) return TABLE_ERR_ARGUMENT;
    return Guarded(TABLE_ERR_MEMORY, [&]() -> int32_t {
        ByteBuffer wrapper;
        if (codec::HasColourSetMark(data)) {
            // The input is read-only, so the reordering works on a copy.
            ByteBuffer planar(data.begin(), data.end());
            if (!PlanariseTable(planar)) return TABLE_ERR_DATA;
            wrapper = MakeWrapper(planar, codec::TABLE_MARK_PLANAR);
        } else if (codec::ReadTableWrapper(data).kind == WrapperKind::None) {
            wrapper = MakeWrapper(data, codec::TABLE_MARK_PACKED);
        }
        // With a file name the result goes to the file and `packed` stays as it was. An empty
        // wrapper means that the input goes out unchanged, which also holds for data that already
        // has a wrapper.
        if (file_name) return SaveTableFile(file_name, wrapper.empty() ? data : wrapper);
        packed = wrapper.empty() ? ByteBuffer(data.begin(), data.end()) : std::move(wrapper);
        return 0;
    });
}

int32_t UnpackTable(std::span<const uint8_t> data, ByteBuffer& table) {
    // Cleared first, so that a failure leaves it empty; `data` must therefore not point into
    // `table`.
    table.clear();
    if (data.empty()) return TABLE_ERR_ARGUMENT;
    return Guarded(TABLE_ERR_MEMORY, [&]() -> int32_t {
        ByteBuffer decoded;
        std::span<const uint8_t> bytes;
        if (UnwrapCompressedTable(data, decoded, bytes) != 0) return TABLE_ERR_DATA;
        // Nothing was decoded if the data had no wrapper; `bytes` then still views the input and
        // has to be copied.
        table = decoded.empty() ? ByteBuffer(bytes.begin(), bytes.end()) : std::move(decoded);
        return 0;
    });
}

// The resulting `table` is a view: of `data` when there is no wrapper, otherwise of `output`.
// Whichever it is must outlive the view and keep its size.
int32_t UnwrapCompressedTable(std::span<const uint8_t> data, ByteBuffer& output, std::span<const uint8_t>& table) {
    const codec::CompressedTableWrapper wrapper = codec::ReadTableWrapper(data);
    if (wrapper.kind == WrapperKind::Damaged) return codec::TABLE_ERR_DECODE;
    if (wrapper.kind == WrapperKind::None) {
        table = data;
        return 0;
    }
    return Guarded(TABLE_ERR_WORK_AREA, [&]() -> int32_t {
        const auto work_area = std::make_unique<codec::DecompressWorkArea>();
        output.resize(wrapper.unpacked_length);
        // A result of zero means that the stream could not be decoded. `table` is set only after
        // the last step, so a failure leaves it as it was.
        if (codec::DecompressTable(wrapper.stream, output, *work_area) == 0) return codec::TABLE_ERR_DECODE;
        if (wrapper.kind == WrapperKind::Planar && !DeplanariseTable(output)) return codec::TABLE_ERR_NO_LUT;
        table = output;
        return 0;
    });
}

}  // namespace kova::cmm
