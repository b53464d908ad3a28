// Paths and files as the operating system sees them. Both '/' and '\' are accepted as separators everywhere; the
// paths that the system puts together itself use PATH_SEPARATOR. Nothing here allocates or throws.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

namespace kova::platform {

#ifdef _WIN32
inline constexpr char PATH_SEPARATOR = '\\';
#else
inline constexpr char PATH_SEPARATOR = '/';
#endif

// For find_last_of() and the like.
inline constexpr std::string_view PATH_SEPARATORS = "/\\";

// The size of a buffer for a path that the system puts together and opens, terminating zero included: the limit of the
// functions that take 8-bit paths on Windows, the system's own elsewhere.
#ifdef _WIN32
inline constexpr size_t PATH_CAPACITY = 260;
#else
inline constexpr size_t PATH_CAPACITY = PATH_MAX;
#endif

// The same for a path as the host writes it, such as the INI path at a creation, on every system.
inline constexpr size_t HOST_PATH_CAPACITY = 260;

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

enum class AbsolutePathResult { Made, TooLong, Unresolved };

// Writes into `out`, with its terminating zero, the path that `path` names at this moment, to be used after the current
// folder has moved on: a relative path is completed with the current folder. On Windows the system resolves it as it
// does to open it, also in its drive-relative and rooted forms, "." and ".." steps included, and a folder whose name
// the ANSI code page cannot spell is named by its short name. Elsewhere "." steps are dropped and ".." steps stay,
// since the folder before one may be a link. Unresolved stands for a null or empty path and for a current folder that
// cannot be named in an 8-bit path: one that cannot be read (removed, say), one with a backslash in its name outside
// Windows, where the separators of the host's text become '/', and on Windows one outside the code page without a short
// name. `out` holds "" unless the result is Made.
AbsolutePathResult MakeAbsolutePath(const char* path, std::span<char> out);

// fopen() that refuses directories; errno tells why it failed, EISDIR for a directory.
std::FILE* OpenStream(const char* path, const char* mode);

}  // namespace kova::platform
