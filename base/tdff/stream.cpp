#include "base/tdff/stream.h"

#include <algorithm>
#include <vector>

#include "base/util/memory.h"

namespace kova::tdff {
namespace {

// The unit of byte swapping. A 64-bit element is two words, the low one first, in either byte order.
size_t WordSize(TdffType type) {
    return type == TdffType::Record ? sizeof(uint16_t) : std::min<size_t>(GetTdffTypeSize(type), sizeof(uint32_t));
}

size_t EncodedSize(TdffType type, int32_t count) {
    Require(count > 0 && GetTdffTypeSize(type) > 0 && (type != TdffType::Record || count == 1), TDFF_ERR_PARAM);
    return static_cast<size_t>(count) * GetTdffTypeSize(type);
}

}  // namespace

// Its own inverse, so it serves both directions.
void TdffStream::Transcode(std::span<uint8_t> bytes, TdffType type) const {
    if (type == TdffType::Text) {
        for (uint8_t& byte : bytes.first(bytes.size() - 1)) byte ^= 0xFF;
    }
    const size_t word = WordSize(type);
    if (m_Order == NATIVE_BYTE_ORDER || word == 1) return;
    for (size_t i = 0; i < bytes.size(); i += word) std::ranges::reverse(bytes.subspan(i, word));
}

uint16_t TdffStream::ReadByteOrderMark() {
    uint8_t bytes[sizeof(uint16_t)];
    Read(bytes, sizeof bytes);
    const auto mark = LoadLittle<uint16_t>(bytes);
    SetByteOrder(mark);
    return mark;
}

void TdffStream::ReadValue(void* destination, TdffType type, int32_t count) {
    if (count == 0) return;
    const std::span bytes(static_cast<uint8_t*>(destination), EncodedSize(type, count));
    Read(bytes.data(), bytes.size());
    Transcode(bytes, type);
}

void TdffStream::WriteValue(const void* source, TdffType type, int32_t count) {
    if (count == 0) return;
    const auto* first = static_cast<const uint8_t*>(source);
    std::vector<uint8_t> bytes(first, first + EncodedSize(type, count));
    Transcode(bytes, type);
    if (type == TdffType::Text) bytes.back() = 0;
    Write(bytes.data(), bytes.size());
}

int32_t TdffStream::ReadInt32() {
    uint8_t bytes[sizeof(int32_t)];
    Read(bytes, sizeof bytes);
    return Load<int32_t>(bytes, m_Order);
}

void TdffStream::WriteInt32(int64_t value) {
    uint8_t bytes[sizeof(int32_t)];
    Store(bytes, static_cast<int32_t>(value), m_Order);
    Write(bytes, sizeof bytes);
}

void TdffStream::WriteZeros(int64_t count) {
    constexpr uint8_t ZERO = 0;
    for (int64_t i = 0; i < count; ++i) Write(&ZERO, 1);
}

EntryHead TdffStream::ReadEntryHead() {
    return {.id = ReadInt32(), .type = static_cast<TdffType>(ReadInt32()), .count = ReadInt32()};
}

void TdffStream::WriteEntryHead(const EntryHead& head) {
    WriteInt32(head.id);
    WriteInt32(static_cast<int32_t>(head.type));
    WriteInt32(head.count);
}

TdffFileStream::TdffFileStream(const char* path, FileMode mode, TdffResult open_failure) : m_File(path, mode) {
    Require(m_File.Open(), open_failure);
    m_Size = std::min<int64_t>(m_File.Size(), INT32_MAX);
}

void TdffFileStream::Close() {
    Require(m_File.Close(), TDFF_ERR_FILE_WRITE);
}

void TdffFileStream::Read(void* buffer, size_t size) {
    Require(m_File.Read(buffer, size) == size, TDFF_ERR_FILE_READ);
    m_Position += static_cast<int64_t>(size);
}

void TdffFileStream::Write(const void* buffer, size_t size) {
    Require(m_File.Write(buffer, size) == size, TDFF_ERR_FILE_WRITE);
    m_Position += static_cast<int64_t>(size);
}

void TdffFileStream::Seek(int64_t position) {
    Require(position == m_Position || m_File.Seek(position, SEEK_SET) == 0, TDFF_ERR_UNKNOWN);
    m_Position = position;
}

size_t TdffMemoryStream::Advance(size_t size) {
    Require(size <= m_Bytes.size() - m_Position, OverrunCode());
    const size_t start = m_Position;
    m_Position += size;
    return start;
}

void TdffMemoryStream::Read(void* buffer, size_t size) {
    MemCopy(buffer, m_Bytes.data() + Advance(size), size);
}

void TdffMemoryStream::Write(const void* buffer, size_t size) {
    Require(m_Target != nullptr, TDFF_ERR_MEMORY_ACCESS);
    MemCopy(m_Target + Advance(size), buffer, size);
}

void TdffMemoryStream::Seek(int64_t position) {
    Require(position >= 0, TDFF_ERR_UNKNOWN);
    Require(Holds(position, 0), m_IsFileImage ? TDFF_ERR_FILE_READ : TDFF_ERR_UNKNOWN);
    m_Position = static_cast<size_t>(position);
}

}  // namespace kova::tdff
