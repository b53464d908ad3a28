// Paths and files as the operating system sees them. Both '/' and '\' are accepted as separators everywhere; the
// paths that the system puts together itself use PATH_SEPARATOR. Nothing here allocates or throws.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace kova::platform {

#ifdef _WIN32
inline constexpr char PATH_SEPARATOR = '\\';
#else
inline constexpr char PATH_SEPARATOR = '/';
#endif

// For find_last_of() and the like.
inline constexpr std::string_view PATH_SEPARATORS = "/\\";

// The size of a path buffer, terminating zero included.
inline constexpr size_t PATH_CAPACITY = 260;

constexpr bool IsPathSeparator(char character) {
    return PATH_SEPARATORS.find(character) != std::string_view::npos;
}

// A path with the platform's separators. A null or overlong one becomes "", which names nothing.
class NativePath {
public:
    explicit NativePath(const char* path);
    const char* CStr() const { return m_Text; }

private:
    char m_Text[4096] = {};
};

enum class PathKind { Missing = 0, File = 1, Directory = 2 };

// Missing also stands for devices, pipes and the like.
PathKind GetPathKind(const char* path);

// Whether a directory at a well-known place may receive print data. Where any user could have created it, it must
// belong to the process's user or to root.
bool IsTrustedDirectory(const char* path);

// fopen() that refuses directories.
std::FILE* OpenStream(const char* path, const char* mode);

}  // namespace kova::platform
