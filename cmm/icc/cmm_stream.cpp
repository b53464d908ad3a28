/*
 * Serves a profile's bytes through one interface, either from a borrowed block of memory or from a
 * C file handle. OpenCmmStream picks the implementation by the location's kind and answers null
 * when it has none to offer. In memory, Read and Write share one position and both go through
 * Advance, which clips a request to the bytes left, so the block never grows. For files the C
 * library keeps the position.
 */
#include "cmm/icc/cmm_stream.h"

#include <algorithm>
#include <cstdio>

namespace kova::cmm {
namespace {

class MemoryStream final : public CmmStream {
public:
    MemoryStream(std::span<uint8_t> bytes, bool writable) : m_Bytes(bytes), m_Writable(writable) {}

    size_t Read(std::span<uint8_t> buffer) override {
        const auto bytes = Advance(buffer.size());
        std::ranges::copy(bytes, buffer.begin());
        return bytes.size();
    }

    size_t Write(std::span<const uint8_t> data) override {
        // A read-only stream asks for no room, so it reports 0 bytes and its position stays put.
        const auto room = Advance(m_Writable ? data.size() : 0);
        std::ranges::copy(data.first(room.size()), room.begin());
        return room.size();
    }

    bool Seek(int32_t offset, SeekOrigin origin) override {
        // An origin outside the enumeration leaves this at -1 and is refused below. The sums are
        // formed in 64 bits, so they cannot overflow before the range test, and a refused seek
        // keeps the old position.
        int64_t position = -1;
        switch (origin) {
            case SeekOrigin::Start: position = offset; break;
            case SeekOrigin::End: position = int64_t{Length()} + offset; break;
            case SeekOrigin::Current: position = static_cast<int64_t>(m_Position) + offset; break;
        }
        if (position < 0 || position > INT32_MAX) return false;
        m_Position = static_cast<size_t>(position);
        return true;
    }

    int32_t Length() override { return static_cast<int32_t>(m_Bytes.size()); }

private:
    std::span<uint8_t> Advance(size_t length) {
        // Seek may have gone past the end, where the subtraction below would wrap. With 10 bytes
        // and position 8, a request for 4 yields 2 and stops at 10.
        if (m_Position >= m_Bytes.size()) return {};
        const auto passed = m_Bytes.subspan(m_Position, std::min(length, m_Bytes.size() - m_Position));
        m_Position += passed.size();
        return passed;
    }

    std::span<uint8_t> m_Bytes;
    bool m_Writable;
    size_t m_Position = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class FileStream final : public CmmStream {
public:
    explicit FileStream(File file) : m_File(std::move(file)) {}

    size_t Read(std::span<uint8_t> buffer) override {
        return buffer.empty() ? 0 : std::fread(buffer.data(), 1, buffer.size(), m_File.get());
    }

    size_t Write(std::span<const uint8_t> data) override {
        return data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), m_File.get());
    }

    bool Seek(int32_t offset, SeekOrigin origin) override {
        switch (origin) {
            case SeekOrigin::Start: return std::fseek(m_File.get(), offset, SEEK_SET) == 0;
            case SeekOrigin::End: return std::fseek(m_File.get(), offset, SEEK_END) == 0;
            case SeekOrigin::Current: return std::fseek(m_File.get(), offset, SEEK_CUR) == 0;
        }
        return false;
    }

    int32_t Length() override {
        // This leaves the file at its end, so a caller must seek before it reads. A failed ftell
        // gives -1, which the clamp turns into 0.
        const int64_t length = Seek(0, SeekOrigin::End) ? std::ftell(m_File.get()) : 0;
        return static_cast<int32_t>(std::clamp<int64_t>(length, 0, INT32_MAX));
    }

private:
    File m_File;
};

std::unique_ptr<CmmStream> OpenFileStream(const char* path, bool read, bool write) {
    if (!read && !write) return nullptr;
    // "wb" creates the file or empties an existing one; "rb+" keeps the contents and needs the
    // file to exist.
    File file(std::fopen(path, !write ? "rb" : read ? "rb+" : "wb"));
    return file ? std::make_unique<FileStream>(std::move(file)) : nullptr;
}

}  // namespace

std::unique_ptr<CmmStream> OpenCmmStream(const CmmProfileLocation& location, bool read, bool write) {
    if (!location.address) return nullptr;
    if (location.kind == CmmProfileLocation::Kind::File)
        return OpenFileStream(static_cast<const char*>(location.address), read, write);
    if (location.kind != CmmProfileLocation::Kind::Memory || location.size < 0) return nullptr;
    const std::span bytes(static_cast<uint8_t*>(const_cast<void*>(location.address)),
                          static_cast<size_t>(location.size));
    return std::make_unique<MemoryStream>(bytes, write);
}

}  // namespace kova::cmm
