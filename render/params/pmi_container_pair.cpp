#include "render/params/pmi_container_pair.h"

#include <algorithm>
#include <new>

#include "base/util/arithmetic.h"
#include "base/util/file_object.h"
#include "base/util/kova_exception.h"
#include "render/params/container_kind.h"
#include "render/params/ink_list.h"

namespace kova::render {
namespace {

using tdff::PrintModeFile;
using tdff::TdffResult;
using tdff::TdffType;

KovaErrorCode LoadFile(PrintModeFile& file, const char* path, tdff::ResourceKind kind) {
    std::vector<uint8_t> bytes;
    if (const KovaErrorCode code = ReadWholeFile(path, bytes)) return code;
    if (const KovaErrorCode code = CheckKindMemory(bytes, tdff::KindText(kind))) return code | KOVA_ORIGIN_CONTAINER;
    return MapReaderError(file.OpenMemory(bytes, tdff::AccessMode::OnFile));
}

// Both calls of `read(buffer, capacity, count)`.
template <typename Read>
TdffResult ReadList(std::vector<int32_t>& values, Read read) {
    int32_t count = 0;
    values.clear();
    const TdffResult code = read(nullptr, 0, count);
    if (code != tdff::TDFF_ERR_INSUFFICENT_BUFFER) return code;
    values.resize(static_cast<size_t>(count));
    return values.empty() ? tdff::TDFF_OK : read(values.data(), count, count);
}

// Both calls of `read(block, count, size)`, and `default_size(index, size)` for each record.
template <typename Head, typename Read, typename DefaultSize>
TdffResult ReadDefinitions(DefinitionList<Head>& list, Read read, DefaultSize default_size) {
    int32_t count = 0;
    int32_t size = 0;
    const TdffResult code = read(nullptr, count, size);
    if (code != tdff::TDFF_ERR_INSUFFICENT_BUFFER) return code;
    if (size == 0) return tdff::TDFF_OK;

    list.block.resize(CeilDiv(static_cast<size_t>(size), sizeof(Head)));
    if (const TdffResult failure = read(list.block.data(), count, size)) return failure;
    for (int32_t i = 0; i < count; ++i) {
        list.items.push_back({list.block.data() + i});
        if (const TdffResult failure = default_size(i, list.items.back().default_byte_size)) return failure;
    }
    return tdff::TDFF_OK;
}

// Failures of the reading itself, which the host hears of as they are: a damaged file, or no memory.
bool IsReadFailure(TdffResult code) {
    return code == tdff::TDFF_ERR_FILE_READ || code == tdff::TDFF_ERR_ALLOC_MEM;
}

TdffResult ReadPmValue(PrintModeFile& file, int32_t mode, PmValue& value) {
    TdffType type = TdffType::None;
    return ReadList(value.words, [&](int32_t* buffer, int32_t capacity, int32_t& count) {
        const TdffResult code = file.GetPmValue(mode, value.id, type, count, buffer, capacity);
        value.is_text = type == TdffType::Text;
        const bool usable = type == TdffType::Int32 || type == TdffType::UInt32 || value.is_text;
        return usable || IsReadFailure(code) ? code : tdff::TDFF_ERR_NOTSUPPORT;
    });
}

}  // namespace

KovaErrorCode PmiContainerPair::LoadFirst(const char* path) {
    return LoadFile(m_First, path, tdff::ResourceKind::PrintModes);
}

KovaErrorCode PmiContainerPair::LoadSecond(const char* path) {
    KovaErrorCode code = CatchErrors([&] { return LoadFile(m_Second, path, tdff::ResourceKind::SecondPrintModes); });
    if (code == KOVA_OK) code = CompareFileIds();
    if (code != KOVA_OK) DropSecond();
    return code;
}

KovaErrorCode PmiContainerPair::CompareFileIds() const {
    int32_t first = 0;
    int32_t second = 0;
    if (m_First.GetFileId(first) || m_Second.GetFileId(second)) return MapReaderError(tdff::TDFF_ERR_FILE_READ);
    return first == second ? KOVA_OK : MapReaderError(tdff::TDFF_ERR_FILE);
}

int32_t PmiContainerPair::GetPrintModeCount() {
    return std::max(m_First.GetPrintModeCount(), 0) + std::max(m_Second.GetPrintModeCount(), 0);
}

KovaErrorCode PmiContainerPair::EnumPmIndex(std::vector<int32_t>& modes) {
    modes.clear();
    for (PrintModeFile* file : {&m_First, &m_Second}) {
        for (int32_t index = 0, count = file->GetPrintModeCount(); index < count; ++index) {
            if (const TdffResult code = file->GetPrintModeNumber(index, modes.emplace_back()))
                return MapReaderError(code);
        }
    }
    return KOVA_OK;
}

KovaErrorCode PmiContainerPair::GetInfoIdList(std::vector<ParamID>& ids) const {
    return MapReaderError(ReadList(ids, [&](ParamID* buffer, int32_t capacity, int32_t& count) {
        return m_First.GetInfoIdList(buffer, capacity, count);
    }));
}

template <typename SecondHas, typename Ask>
TdffResult PmiContainerPair::Route(int32_t mode, SecondHas second_has, Ask ask) {
    if (mode < SECOND_CONTAINER_FIRST_MODE) return ask(m_First, mode);
    if (second_has()) return ask(m_Second, mode);
    int32_t base_mode = 0;
    if (const TdffResult code = m_Second.GetPmInt(mode, tdff::ID_BASE_PRINT_MODE, base_mode)) return code;
    return ask(m_First, base_mode);
}

bool PmiContainerPair::SecondHasValue(int32_t mode, ParamID id) {
    TdffType type = TdffType::None;
    int32_t count = 0;
    const TdffResult code = m_Second.GetPmValue(mode, id, type, count, nullptr, 0);
    if (code == tdff::TDFF_ERR_ALLOC_MEM) throw std::bad_alloc();
    return code == tdff::TDFF_OK || code == tdff::TDFF_ERR_INSUFFICENT_BUFFER;
}

KovaErrorCode PmiContainerPair::GetPmValue(int32_t mode, ParamID id, PmValue& value) {
    value.id = id;
    const TdffResult code = Route(
        mode, [&] { return SecondHasValue(mode, id); },
        [&](PrintModeFile& file, int32_t routed) { return ReadPmValue(file, routed, value); });
    // Whatever else kept the value from being read, the host is told that there is none.
    if (code == tdff::TDFF_OK || IsReadFailure(code)) return MapReaderError(code);
    return MapReaderError(tdff::TDFF_ERR_NOTSUPPORT);
}

KovaErrorCode PmiContainerPair::GetPmInfoValue(int32_t mode, ParamID id, PmValue& value) {
    std::vector<ParamID> ids;
    if (GetInfoIdList(ids) != KOVA_OK || ids.empty()) return KOVA_ERR_INTERNAL;
    return Contains(ids, id) ? GetPmValue(mode, id, value) : MapReaderError(tdff::TDFF_ERR_NOTSUPPORT);
}

KovaErrorCode PmiContainerPair::EnumPmInfoValue(int32_t mode, std::vector<PmValue>& values) {
    std::vector<ParamID> ids;
    const TdffResult listed = ReadList(ids, [&](ParamID* buffer, int32_t capacity, int32_t& count) {
        return m_First.GetValueIdList(buffer, capacity, count);
    });
    if (listed != tdff::TDFF_OK) return MapReaderError(listed);

    values.clear();
    for (const ParamID id : ids) {
        if (const KovaErrorCode code = GetPmValue(mode, id, values.emplace_back())) return code;
    }
    return KOVA_OK;
}

KovaErrorCode PmiContainerPair::GetColorReproductionList(int32_t mode, std::vector<int32_t>& values) {
    const auto ask = [&](PrintModeFile& file, int32_t routed) {
        return ReadList(values, [&](int32_t* buffer, int32_t capacity, int32_t& count) {
            return file.GetColorReproductionList(routed, buffer, capacity, count);
        });
    };
    return MapReaderError(Route(
        mode, [&] { return SecondHasValue(mode, PARAM_COLOR_REPRODUCTIONS); }, ask));
}

KovaErrorCode PmiContainerPair::EnumParamIDInfo(DefinitionList<tdff::ParamIDInfo>& definitions) {
    return MapReaderError(ReadDefinitions(
        definitions,
        [&](tdff::ParamIDInfo* block, int32_t& count, int32_t& size) {
            return m_First.EnumParamIDInfo(block, count, size);
        },
        [&](int32_t index, int32_t& size) { return m_First.GetDefaultByteSize(index, size); }));
}

KovaErrorCode PmiContainerPair::EnumPmParamIDInfo(int32_t mode, DefinitionList<tdff::PmParamIDInfo>& overrides) {
    const auto second_has = [&] {
        int32_t count = 0;
        int32_t size = 0;
        return m_Second.EnumPmParamIDInfo(mode, nullptr, count, size) != tdff::TDFF_ERR_NOTSUPPORT;
    };
    const auto ask = [&](PrintModeFile& file, int32_t routed) {
        return ReadDefinitions(
            overrides,
            [&](tdff::PmParamIDInfo* block, int32_t& count, int32_t& size) {
                return file.EnumPmParamIDInfo(routed, block, count, size);
            },
            [&](int32_t index, int32_t& size) { return file.GetPmDefaultByteSize(routed, index, size); });
    };
    const TdffResult code = Route(mode, second_has, ask);
    return code == tdff::TDFF_ERR_NOTSUPPORT ? KOVA_OK : MapReaderError(code);
}

KovaErrorCode PmiContainerPair::GetAllRules(std::vector<tdff::PmiRuleGroup>& groups) {
    return MapReaderError(m_First.GetAllRules(groups));
}

}  // namespace kova::render
