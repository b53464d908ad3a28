#include "base/util/file_object.h"

#include <array>
#include <cerrno>
#include <limits>
#include <utility>

#include "base/util/kova_exception.h"

namespace kova {
namespace {

struct ModeRules {
    const char* text_mode;
    const char* binary_mode;
    bool can_read;
    bool can_write;
};

// FileMode runs through these five three times: plain, binary, text.
constexpr std::array<ModeRules, 5> MODE_RULES = {{
    {"r", "rb", true, false},
    {"w", "wb", false, true},
    {"r+", "rb+", true, true},
    {"w+", "wb+", false, false},
    {"a+", "ab+", true, true},
}};

const ModeRules& RulesOf(FileMode mode) {
    return MODE_RULES[(static_cast<size_t>(mode) - 1) % MODE_RULES.size()];
}

}  // namespace

FileObject::FileObject(FileObject&& other) noexcept
    : m_Stream(std::exchange(other.m_Stream, nullptr)),
      m_Path(other.m_Path),
      m_Mode(other.m_Mode),
      m_OutOfMemory(other.m_OutOfMemory) {}

FileObject& FileObject::operator=(FileObject&& other) noexcept {
    std::swap(m_Stream, other.m_Stream);
    std::swap(m_Path, other.m_Path);
    std::swap(m_Mode, other.m_Mode);
    std::swap(m_OutOfMemory, other.m_OutOfMemory);
    return *this;
}

bool FileObject::Open() {
    Close();
    m_OutOfMemory = false;
    if (!m_Path || m_Mode < FileMode::Read || m_Mode > FileMode::AppendText) return false;
    const bool binary = m_Mode >= FileMode::ReadBinary && m_Mode <= FileMode::AppendBinary;
    errno = 0;
    m_Stream = platform::OpenStream(m_Path, binary ? RulesOf(m_Mode).binary_mode : RulesOf(m_Mode).text_mode);
    m_OutOfMemory = !IsOpen() && errno == ENOMEM;
    return IsOpen();
}

bool FileObject::Close() {
    if (!IsOpen()) return true;
    // A run-time library may report a close whose last write failed as a success, so the writes go out first.
    const bool flushed = !RulesOf(m_Mode).can_write || std::fflush(m_Stream) == 0;
    return std::fclose(std::exchange(m_Stream, nullptr)) == 0 && flushed;
}

size_t FileObject::Read(void* buffer, size_t size) {
    return buffer && IsOpen() && RulesOf(m_Mode).can_read ? std::fread(buffer, 1, size, m_Stream) : 0;
}

size_t FileObject::Write(const void* buffer, size_t size) {
    return buffer && IsOpen() && RulesOf(m_Mode).can_write ? std::fwrite(buffer, 1, size, m_Stream) : 0;
}

bool FileObject::Puts(std::string_view text) {
    return IsOpen() && (text.empty() || std::fwrite(text.data(), 1, text.size(), m_Stream) == text.size());
}

int FileObject::Seek(int64_t offset, int origin) {
    return IsOpen() && std::in_range<long>(offset) ? std::fseek(m_Stream, static_cast<long>(offset), origin) : -1;
}

int64_t FileObject::Tell() const {
    return IsOpen() ? std::ftell(m_Stream) : -1;
}

int64_t FileObject::Size() {
    const int64_t position = Tell();
    if (position < 0 || Seek(0, SEEK_END) != 0) return -1;
    const int64_t size = Tell();
    return Seek(position, SEEK_SET) == 0 ? size : -1;
}

uint32_t QueryFileSize(const char* path) {
    FileObject file(path, FileMode::ReadBinary);
    const int64_t size = file.Open() ? file.Size() : 0;
    return size > 0 ? static_cast<uint32_t>(size) : 0;
}

bool AppendToFile(const char* path, const void* data, size_t size) {
    FileObject file(path, FileMode::AppendBinary);
    return file.Open() && file.Write(data, size) == size && file.Close();
}

KovaErrorCode ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    FileObject file(path, FileMode::ReadBinary);
    if (!file.Open()) return file.OpenFailure();
    const int64_t size = file.Size();
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) return KOVA_ERR_FILE_INVALID;
    return CatchErrors([&] {
        bytes.resize(static_cast<size_t>(size));
        return file.Read(bytes.data(), bytes.size()) == bytes.size() ? KOVA_OK : KOVA_ERR_FILE_INVALID;
    });
}

}  // namespace kova
