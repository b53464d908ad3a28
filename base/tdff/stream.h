// The byte streams under a container. They live for one operation and report failure by throwing TdffException.
#pragma once

#include <cstdint>
#include <span>

#include "base/tdff/format.h"
#include "base/tdff/result.h"
#include "base/util/byte_order.h"
#include "base/util/file_object.h"

namespace kova::tdff {

class TdffStream {
public:
    virtual ~TdffStream() = default;

    // Both move all the bytes or throw.
    virtual void Read(void* buffer, size_t size) = 0;
    virtual void Write(const void* buffer, size_t size) = 0;
    // Throws TDFF_ERR_UNKNOWN.
    virtual void Seek(int64_t position) = 0;
    virtual int64_t Tell() const = 0;
    virtual int64_t Size() const = 0;
    // The code for a count or an offset that leads out of this source.
    virtual TdffResult OverrunCode() const = 0;

    void SetByteOrder(uint16_t mark) { m_Order = mark == MARK_BIG_ENDIAN ? ByteOrder::Big : ByteOrder::Little; }
    // Reads the mark, which is itself always little-endian, and obeys it from then on.
    uint16_t ReadByteOrderMark();

    bool Holds(int64_t position, int64_t size) const { return position >= 0 && size >= 0 && size <= Size() - position; }

    // Convert between the container's encoding and native elements.
    void ReadValue(void* destination, TdffType type, int32_t count);
    void WriteValue(const void* source, TdffType type, int32_t count);

    int32_t ReadInt32();
    void WriteInt32(int64_t value);
    void WriteZeros(int64_t count);
    EntryHead ReadEntryHead();
    void WriteEntryHead(const EntryHead& head);

private:
    void Transcode(std::span<uint8_t> bytes, TdffType type) const;

    ByteOrder m_Order = ByteOrder::Little;
};

class TdffFileStream final : public TdffStream {
public:
    // Throws TDFF_ERR_FILE_OPEN, or `open_failure` when given.
    TdffFileStream(const char* path, FileMode mode, TdffResult open_failure = TDFF_ERR_FILE_OPEN);

    // Throws when buffered bytes cannot be written. The destructor closes silently.
    void Close();

    void Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    void Seek(int64_t position) override;
    int64_t Tell() const override { return m_Position; }
    int64_t Size() const override { return m_Size; }
    TdffResult OverrunCode() const override { return TDFF_ERR_FILE_READ; }

private:
    FileObject m_File;
    int64_t m_Position = 0;
    int64_t m_Size = 0;
};

// Marks bytes that a caller read from a container file.
struct FileImage {};

// Borrows the caller's bytes. Reading or seeking past their end is an access beyond the buffer, or, in a file's image,
// the file ending early, as it is when the file itself is read.
class TdffMemoryStream final : public TdffStream {
public:
    explicit TdffMemoryStream(std::span<const uint8_t> source) : m_Bytes(source) {}
    TdffMemoryStream(std::span<const uint8_t> source, FileImage) : m_Bytes(source), m_IsFileImage(true) {}
    explicit TdffMemoryStream(std::span<uint8_t> target) : m_Bytes(target), m_Target(target.data()) {}

    void Read(void* buffer, size_t size) override;
    void Write(const void* buffer, size_t size) override;
    void Seek(int64_t position) override;
    int64_t Tell() const override { return static_cast<int64_t>(m_Position); }
    int64_t Size() const override { return static_cast<int64_t>(m_Bytes.size()); }
    TdffResult OverrunCode() const override { return m_IsFileImage ? TDFF_ERR_FILE_READ : TDFF_ERR_MEMORY_ACCESS; }

private:
    size_t Advance(size_t size);

    std::span<const uint8_t> m_Bytes;
    uint8_t* m_Target = nullptr;
    size_t m_Position = 0;
    bool m_IsFileImage = false;
};

}  // namespace kova::tdff
