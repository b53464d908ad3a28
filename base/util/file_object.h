#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "base/platform/path.h"
#include "include/kova/kova.h"

namespace kova {

// Read: an existing file. Write: created or emptied. Update: an existing file, both ways. Append: both ways, writing
// at the end. Truncate: created or emptied, and neither Read() nor Write() is allowed.
enum class FileMode : int8_t {
    Read = 1,
    Write,
    Update,
    Truncate,
    Append,
    ReadBinary,
    WriteBinary,
    UpdateBinary,
    TruncateBinary,
    AppendBinary,
    ReadText,
    WriteText,
    UpdateText,
    TruncateText,
    AppendText,
};

// A file stream that closes itself. The path is not copied and must be alive at Open(). Every operation on a closed
// file does nothing, and nothing here throws.
class FileObject {
public:
    FileObject(const char* path, FileMode mode) : m_Path(path), m_Mode(mode) {}
    FileObject(FileObject&& other) noexcept;
    FileObject& operator=(FileObject&& other) noexcept;
    ~FileObject() { Close(); }

    bool Open();
    // Why the last Open() failed: KOVA_ERR_MEMORY when the system had no memory for it, else KOVA_ERR_FILE_OPEN.
    KovaErrorCode OpenFailure() const { return m_OutOfMemory ? KOVA_ERR_MEMORY : KOVA_ERR_FILE_OPEN; }
    // False when buffered bytes could not be written.
    bool Close();
    bool IsOpen() const { return m_Stream != nullptr; }

    // The number of bytes moved.
    size_t Read(void* buffer, size_t size);
    size_t Write(const void* buffer, size_t size);
    bool Puts(std::string_view text);

    // 0 on success; the origin is SEEK_SET, SEEK_CUR or SEEK_END.
    int Seek(int64_t offset, int origin);
    // Both give -1 on failure. Size() keeps the position.
    int64_t Tell() const;
    int64_t Size();

private:
    std::FILE* m_Stream = nullptr;
    const char* m_Path;
    FileMode m_Mode;
    bool m_OutOfMemory = false;
};

inline bool FileExists(const char* path) {
    return platform::GetPathKind(path) == platform::PathKind::File;
}

inline bool DirectoryExists(const char* path) {
    return platform::GetPathKind(path) == platform::PathKind::Directory;
}

// The low 32 bits of the size; 0 for a file that does not open.
uint32_t QueryFileSize(const char* path);

// Creates the file when there is none. False unless every byte was written.
bool AppendToFile(const char* path, const void* data, size_t size);

// KOVA_ERR_FILE_OPEN, KOVA_ERR_MEMORY (also when the system had no memory to open the file), or KOVA_ERR_FILE_INVALID
// for a short read or a file of 2 GiB or more.
KovaErrorCode ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);

}  // namespace kova
