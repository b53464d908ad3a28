// The container format in both access modes, and every query of the print-mode file on top of it.

#include "base/tdff/print_mode_file.h"
#include "fuzz/fuzz_target.h"
#include "tests/support/small_print_mode_file.h"

namespace kova::fuzz {
namespace {

using namespace tdff;

// The first call has no room to write and serves only to learn the size, so its result is ignored.
// The second must then succeed with exactly that much room.
Input Save(TdffDocument& document, uint16_t mark) {
    int32_t size = 0;
    document.SaveMemory({}, size, mark);
    Input bytes(size);
    Expect(document.SaveMemory(bytes, size, mark) == TDFF_OK);
    return bytes;
}

// Whatever was read survives a trip through the other byte order.
void CheckRoundTrip(std::span<const uint8_t> input) {
    TdffDocument document;
    if (document.OpenMemory(input, AccessMode::InMemory) != TDFF_OK) return;
    const Input little = Save(document, MARK_LITTLE_ENDIAN);
    // The argument is saved in full before OpenMemory starts, so the document can be reopened from
    // its own output. Only the two little-endian savings are compared, never the input, whose
    // layout may differ.
    Expect(document.OpenMemory(Save(document, MARK_BIG_ENDIAN), AccessMode::InMemory) == TDFF_OK);
    Expect(Save(document, MARK_LITTLE_ENDIAN) == little);
}

// Asks twice: with no block, to learn the size, then with one that fits. The block is measured in
// bytes, not as count times the size of Head. Any first answer but a short buffer, or a size of
// zero, means there is nothing to fetch.
template <typename Head, typename Enumerate>
void ReadFlatRecords(Enumerate enumerate) {
    int32_t count = 0;
    int32_t size = 0;
    if (enumerate(nullptr, count, size) != TDFF_ERR_INSUFFICENT_BUFFER || size == 0) return;
    Input block(size);
    Expect(enumerate(reinterpret_cast<Head*>(block.data()), count, size) == TDFF_OK);
}

void QueryPrintMode(ResourceFile& file, int32_t mode) {
    TdffType type{};
    int32_t count = 0;
    int32_t words[4];
    SixWordRecord record;
    if (file.GetPmValue(mode, test::SHARED_PARAM, type, count, nullptr, 0) == TDFF_ERR_INSUFFICENT_BUFFER) {
        // The count is in values, so three values of a four-byte type need 12 bytes. Widening the
        // count first keeps the product from overflowing 32 bits.
        Input value(static_cast<size_t>(count) * GetTdffTypeSize(type));
        file.GetPmValue(mode, test::SHARED_PARAM, type, count, value.data(), count);
    }
    file.GetColorReproductionList(mode, words, std::size(words), count);
    file.LookupThreshold(mode, test::OWN_PARAM, 10, words[0]);
    file.GetSixWordRecord(ID_MODE_RECORD_A, record, mode);
    ReadFlatRecords<PmParamIDInfo>(
        [&](PmParamIDInfo* block, int32_t& n, int32_t& size) { return file.EnumPmParamIDInfo(mode, block, n, size); });
}

// Opens the input in the access mode that CheckRoundTrip does not use. Results are mostly ignored,
// since a damaged file may refuse any query.
void QueryFile(ResourceFile& file, std::span<const uint8_t> input) {
    if (file.OpenMemory(input, AccessMode::OnFile) != TDFF_OK) return;
    char kind[8];
    int32_t words[4];
    // Passed by reference as the room in `kind`; the later list queries reuse the variable for
    // their own counts.
    int32_t count = sizeof kind;
    PmiRule rule;
    file.GetKind(kind, count);
    file.GetFileId(words[0]);
    file.GetInfoIdList(words, std::size(words), count);
    file.GetParamIdList(words, std::size(words), count);
    file.GetRule(0, 0, rule);
    ReadFlatRecords<ParamIDInfo>(
        [&](ParamIDInfo* block, int32_t& n, int32_t& size) { return file.EnumParamIDInfo(block, n, size); });
    // Stops at the first index without a mode, and after four modes at the latest.
    for (int32_t index = 0, mode = 0; index < 4 && file.GetPrintModeNumber(index, mode) == TDFF_OK; ++index) {
        QueryPrintMode(file, mode);
    }
}

}  // namespace

std::vector<Input> Seeds() {
    return {test::SmallPrintModeFile().Build(MARK_LITTLE_ENDIAN), test::SmallPrintModeFile().Build(MARK_BIG_ENDIAN)};
}

void Run(std::span<const uint8_t> input) {
    CheckRoundTrip(input);
    ResourceFile direct;
    QueryFile(direct, input);
    PrintModeFile cached;
    QueryFile(cached, input);
    // Reached even when QueryFile could not open the input, so both calls have to cope with a file
    // that is not open.
    cached.GetPrintModeCount();
    std::vector<PmiRuleGroup> rules;
    cached.GetAllRules(rules);
}

}  // namespace kova::fuzz
