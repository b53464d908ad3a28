// The vocabulary of the container format; docs/formats/container.md has the layout.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

namespace kova::tdff {

// A file may hold any other number as a type; such an entry has no element size and cannot be read.
enum class TdffType : int32_t {
    None = 0,
    Int8 = 1,
    UInt8 = 2,
    Int16 = 3,
    UInt16 = 4,
    Int32 = 5,
    UInt32 = 6,
    Int64 = 25,
    UInt64 = 26,
    Text = 51,    // the count includes the terminating zero
    Record = 61,  // six 16-bit words
    Table = 71,   // the count is the child table's size in bytes
    Raw = 99,
};

constexpr int32_t GetTdffTypeSize(TdffType type) {
    switch (type) {
        case TdffType::Int8:
        case TdffType::UInt8:
        case TdffType::Text:
        case TdffType::Table:
        case TdffType::Raw: return 1;
        case TdffType::Int16:
        case TdffType::UInt16: return 2;
        case TdffType::Int32:
        case TdffType::UInt32: return 4;
        case TdffType::Int64:
        case TdffType::UInt64: return 8;
        case TdffType::Record: return 12;
        default: return 0;
    }
}

// Byte-order marks. Every mark but MARK_BIG_ENDIAN means little-endian.
inline constexpr uint16_t MARK_LITTLE_ENDIAN = 0;
inline constexpr uint16_t MARK_BIG_ENDIAN = 0x1111;

inline constexpr int32_t MARK_POSITION = 4;
inline constexpr int32_t ROOT_OFFSET_POSITION = 8;
inline constexpr int32_t HEADER_SIZE = 28;
inline constexpr int32_t ENTRY_COUNT_SIZE = 4;
inline constexpr int32_t ENTRY_SIZE = 16;
inline constexpr int32_t VALUE_FIELD_SIZE = 4;

// The first three fields of an entry; the value field follows them.
struct EntryHead {
    int32_t id = 0;
    TdffType type = TdffType::None;
    int32_t count = 0;

    int64_t ByteSize() const { return int64_t{count} * GetTdffTypeSize(type); }
    // Whether the value field holds the value itself, and not its offset.
    bool IsInline() const { return type != TdffType::Table && ByteSize() <= VALUE_FIELD_SIZE; }
};

// The identifiers that lead from a table to a value or a child table, written as {A, B}; {} is the table itself.
// It carries its length and has no end mark. It borrows the identifiers, so use it as a parameter only.
class IdPath {
public:
    IdPath() = default;
    IdPath(std::span<const int32_t> ids) : m_Ids(ids) {}
    IdPath(std::initializer_list<int32_t> ids) : m_Ids(ids.begin(), ids.size()) {}

    bool Empty() const { return m_Ids.empty(); }
    int32_t First() const { return m_Ids.front(); }
    int32_t Last() const { return m_Ids.back(); }
    IdPath WithoutFirst() const { return m_Ids.subspan(1); }
    IdPath WithoutLast() const { return m_Ids.first(m_Ids.size() - 1); }

    auto begin() const { return m_Ids.begin(); }
    auto end() const { return m_Ids.end(); }

private:
    std::span<const int32_t> m_Ids;
};

// Names a child table of the document that made it, as the start of a path.
using TableHandle = uintptr_t;
inline constexpr TableHandle ROOT_TABLE = 0;

}  // namespace kova::tdff
