#include "base/platform/path.h"

#include <sys/stat.h>

#include <algorithm>

#ifndef _WIN32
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

std::FILE* OpenStream(const char* path, const char* mode) {
    if (GetPathKind(path) == PathKind::Directory) return nullptr;
    return std::fopen(NativePath(path).CStr(), mode);
}

}  // namespace kova::platform
