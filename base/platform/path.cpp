#include "base/platform/path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kova::platform {

NativePath::NativePath(const char* path) {
    const std::string_view text = path ? path : "";
    if (text.size() < sizeof m_Text) std::ranges::replace_copy_if(text, m_Text, IsPathSeparator, PATH_SEPARATOR);
}

PathKind GetPathKind(const char* path) {
    struct stat status {};
    if (stat(NativePath(path).CStr(), &status) != 0) return PathKind::Missing;
    if (S_ISREG(status.st_mode)) return PathKind::File;
    return S_ISDIR(status.st_mode) ? PathKind::Directory : PathKind::Missing;
}

bool IsTrustedDirectory(const char* path) {
#ifndef _WIN32
    // Both the name and what it leads to: another user's link may point at a folder of root's that all can read.
    const NativePath native(path);
    for (const auto query : {lstat, stat}) {
        struct stat status {};
        if (query(native.CStr(), &status) != 0 || (status.st_uid != geteuid() && status.st_uid != 0)) return false;
    }
#endif
    return GetPathKind(path) == PathKind::Directory;
}

#ifdef _WIN32
AbsolutePathResult MakeAbsolutePath(const char* path, std::span<char> out) {
    if (out.empty()) return AbsolutePathResult::TooLong;
    out[0] = '\0';
    if (!path || *path == '\0') return AbsolutePathResult::Unresolved;
    const DWORD length = GetFullPathNameA(path, static_cast<DWORD>(out.size()), out.data(), nullptr);
    if (length == 0) return AbsolutePathResult::Unresolved;
    if (length < out.size()) return AbsolutePathResult::Made;
    out[0] = '\0';
    return AbsolutePathResult::TooLong;
}
#else
namespace {

// Appends to the zero-terminated text in a buffer; false, with nothing appended, when the result would not fit.
bool Append(std::span<char> out, size_t& length, std::string_view text) {
    if (text.size() >= out.size() - length) return false;
    std::ranges::copy(text, out.begin() + static_cast<ptrdiff_t>(length));
    length += text.size();
    out[length] = '\0';
    return true;
}

// The current folder with a separator at its end.
AbsolutePathResult AppendCurrentFolder(std::span<char> out, size_t& length) {
    if (!getcwd(out.data(), out.size()))
        return errno == ERANGE ? AbsolutePathResult::TooLong : AbsolutePathResult::Unresolved;
    length = std::strlen(out.data());
    if (IsPathSeparator(out[length - 1])) return AbsolutePathResult::Made;  // the root
    return Append(out, length, {&PATH_SEPARATOR, 1}) ? AbsolutePathResult::Made : AbsolutePathResult::TooLong;
}

}  // namespace

AbsolutePathResult MakeAbsolutePath(const char* path, std::span<char> out) {
    if (out.empty()) return AbsolutePathResult::TooLong;
    out[0] = '\0';
    std::string_view rest = path ? path : "";
    if (rest.empty()) return AbsolutePathResult::Unresolved;
    size_t length = 0;
    AbsolutePathResult result =
        IsPathSeparator(rest.front()) ? AbsolutePathResult::Made : AppendCurrentFolder(out, length);
    while (result == AbsolutePathResult::Made && !rest.empty()) {
        const size_t separator = rest.find_first_of(PATH_SEPARATORS);
        const std::string_view step = rest.substr(0, separator == rest.npos ? rest.size() : separator + 1);
        rest.remove_prefix(step.size());
        if (step.substr(0, separator) != "." && !Append(out, length, step)) result = AbsolutePathResult::TooLong;
    }
    if (result != AbsolutePathResult::Made) out[0] = '\0';
    return result;
}
#endif

std::FILE* OpenStream(const char* path, const char* mode) {
    if (GetPathKind(path) == PathKind::Directory) return nullptr;
    return std::fopen(NativePath(path).CStr(), mode);
}

}  // namespace kova::platform
