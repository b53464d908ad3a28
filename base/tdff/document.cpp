#include "base/tdff/document.h"

#include <array>

#include "base/tdff/file_table.h"
#include "base/tdff/memory_table.h"

namespace kova::tdff {
namespace {

constexpr std::array<char, 4> MAGIC = {'T', 'D', 'F', 'F'};

}  // namespace

template <typename Source>
void TdffDocument::CreateTdffTable(AccessMode mode, Source&& bind_source) {
    Reset();
    m_Mode = mode;
    if (mode == AccessMode::InMemory) return Check(CreateEmpty());
    auto table = std::make_unique<TdffFileTable>();
    Require(bind_source(*table) == TDFF_OK, TDFF_ERR_ALLOC_MEM);
    m_Root = std::move(table);
}

TdffResult TdffDocument::Open(const char* path, AccessMode mode) {
    return Attempt([&] {
        CreateTdffTable(mode, [&](TdffFileTable& table) { return table.Open(path); });
        TdffFileStream stream(path, FileMode::ReadBinary);
        ReadHeader(stream);
    });
}

// On file, the bytes are the image of a container file, and a damaged one reads as the file itself would: an empty
// image fails at its magic, as an empty file does.
TdffResult TdffDocument::OpenMemory(std::span<const uint8_t> bytes, AccessMode mode) {
    return Attempt([&] {
        CreateTdffTable(mode, [&](TdffFileTable& table) { return bytes.empty() ? TDFF_OK : table.OpenMemory(bytes); });
        TdffMemoryStream stream =
            mode == AccessMode::InMemory ? TdffMemoryStream(bytes) : TdffMemoryStream(bytes, FileImage{});
        ReadHeader(stream);
    });
}

TdffResult TdffDocument::CreateEmpty() {
    Reset();
    m_Mode = AccessMode::InMemory;
    return Attempt([&] { m_Root = std::make_unique<TdffMemoryTable>(); });
}

void TdffDocument::Reset() {
    m_Root.reset();
    m_Version = VERSION_1_0;
    m_HasMagic = false;
    m_FullBudget = {};
}

void TdffDocument::ReadHeader(TdffStream& stream) {
    std::array<char, MAGIC.size()> magic{};
    stream.Read(magic.data(), magic.size());
    m_HasMagic = magic == MAGIC;
    Require(m_HasMagic, TDFF_ERR_FILE_READ);
    stream.ReadByteOrderMark();
    stream.ReadValue(&m_Version, TdffType::UInt16, 1);
    stream.Seek(stream.ReadInt32());
    // A tree in memory shares no bytes, and may grow.
    if (m_Mode != AccessMode::InMemory) m_FullBudget = ReadBudget(stream);
    Check(m_Root->Read(stream));
}

void TdffDocument::WriteHeader(TdffStream& stream, uint16_t mark) {
    stream.Write(MAGIC.data(), MAGIC.size());
    stream.WriteValue(&mark, TdffType::UInt16, 1);
    stream.SetByteOrder(mark);
    stream.WriteValue(&m_Version, TdffType::UInt16, 1);
    stream.WriteInt32(HEADER_SIZE);
    stream.WriteZeros(HEADER_SIZE - stream.Tell());
    Check(m_Root->Write(stream));
}

TdffResult TdffDocument::Save(const char* path, uint16_t mark) {
    if (m_Mode != AccessMode::InMemory || !m_Root) return TDFF_ERR_NOTSUPPORT;
    if (!path) return TDFF_ERR_PARAM;
    return Attempt([&] {
        TdffFileStream stream(path, FileMode::WriteBinary);
        WriteHeader(stream, mark);
        stream.Close();
    });
}

TdffResult TdffDocument::SaveMemory(std::span<uint8_t> buffer, int32_t& size, uint16_t mark) {
    if (m_Mode != AccessMode::InMemory || !m_Root) return TDFF_ERR_NOTSUPPORT;
    return Attempt([&] {
        Check(m_Root->GetSize(size));
        size += HEADER_SIZE;
        Require(std::ssize(buffer) >= size, TDFF_ERR_INSUFFICENT_BUFFER);
        TdffMemoryStream stream(buffer);
        WriteHeader(stream, mark);
    });
}

TdffResult TdffDocument::GetValue(IdPath path, TdffType& type, int32_t& count, void* buffer, int32_t capacity,
                                  TableHandle start) const {
    return m_Root ? m_Root->GetValue(path, type, count, buffer, capacity, start) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::CopyValue(IdPath path, TdffValueBuffer& value, TableHandle start) const {
    EntryHead head;
    const TdffResult code = GetValue(path, head.type, head.count, nullptr, 0, start);
    if (code != TDFF_OK && code != TDFF_ERR_INSUFFICENT_BUFFER) return code;
    head.id = path.Last();
    return Attempt([&] {
        TdffValueBuffer copy;
        Check(copy.Init(head));
        Check(GetValue(path, head.type, head.count, copy.data.data(), copy.count, start));
        value = std::move(copy);
    });
}

TdffResult TdffDocument::GetEntry(IdPath table, int32_t index, EntryHead& entry, TableHandle start) const {
    return m_Root ? m_Root->GetEntry(table, index, entry, start) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::GetCount(IdPath table, int32_t& count, TableHandle start) const {
    return m_Root ? m_Root->GetCount(table, count, start) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::FindTable(IdPath table, TableHandle& handle) const {
    return m_Root ? m_Root->FindTable(table, handle) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::GetValues(IdPath table, TdffValueList& values, TableHandle start) const {
    return m_Root ? m_Root->GetValues(table, values, start) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::GetValuesAt(int32_t index, TdffValueList& values, TableHandle start) const {
    return m_Root ? m_Root->GetValuesAt(index, values, start) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::FindValue(IdPath path, TdffValue*& value) {
    return m_Root ? m_Root->FindValue(path, value, ROOT_TABLE) : TDFF_ERR_NOTSUPPORT;
}

TdffResult TdffDocument::SetValue(IdPath path, TdffType type, int32_t count, const void* data) {
    return m_Root ? m_Root->SetValue(path, type, count, data) : TDFF_ERR_NOTSUPPORT;
}

}  // namespace kova::tdff
