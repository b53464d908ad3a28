#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/tdff/stored_table.h"
#include "base/tdff/table.h"

namespace kova::tdff {

enum class AccessMode {
    OnFile = 0,    // read-only; every query reads the source again
    InMemory = 1,  // the whole tree is read at once, and can be edited and saved
};

// One container. No operation throws, and one thread uses a document at a time. The queries are those of TdffTable.
class TdffDocument {
public:
    // All three replace what the document held. After OpenMemory() the caller may release its bytes.
    TdffResult Open(const char* path, AccessMode mode);
    TdffResult OpenMemory(std::span<const uint8_t> bytes, AccessMode mode);
    TdffResult CreateEmpty();
    void Reset();

    // Whether a container's header has been read.
    bool HasMagic() const { return m_HasMagic; }
    // What reading every value of the container once may cost.
    ReadBudget FullBudget() const { return m_FullBudget; }

    // AccessMode::InMemory only. A null or short buffer gives TDFF_ERR_INSUFFICENT_BUFFER with the size stored.
    TdffResult Save(const char* path, uint16_t mark);
    TdffResult SaveMemory(std::span<uint8_t> buffer, int32_t& size, uint16_t mark);

    // The capacity counts elements of the stored type, whatever that is: look at the type before passing a buffer.
    TdffResult GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                        TableHandle start = ROOT_TABLE) const;
    // Both calls of GetValue() in one; `value` changes only on success.
    TdffResult CopyValue(IdPath path, TdffValueBuffer& value, TableHandle start = ROOT_TABLE) const;

    TdffResult GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start = ROOT_TABLE) const;
    TdffResult GetCount(IdPath table, int32_t& count, TableHandle start = ROOT_TABLE) const;
    TdffResult FindTable(IdPath table, TableHandle& handle) const;

    // AccessMode::OnFile only.
    TdffResult GetValues(IdPath table, TdffValueList& values, TableHandle start = ROOT_TABLE) const;
    TdffResult GetValuesAt(int32_t index, TdffValueList& values, TableHandle start = ROOT_TABLE) const;

    // AccessMode::InMemory only.
    TdffResult FindValue(IdPath path, TdffValue*& value);
    TdffResult SetValue(IdPath path, TdffType type, int32_t count, const void* data);

private:
    template <typename Source>
    void CreateTdffTable(AccessMode mode, Source&& bind_source);
    void ReadHeader(TdffStream& stream);
    void WriteHeader(TdffStream& stream, uint16_t mark);

    static constexpr uint16_t VERSION_1_0 = 0x0100;

    std::unique_ptr<TdffTable> m_Root;
    AccessMode m_Mode = AccessMode::OnFile;
    uint16_t m_Version = VERSION_1_0;
    bool m_HasMagic = false;
    ReadBudget m_FullBudget;
};

}  // namespace kova::tdff
