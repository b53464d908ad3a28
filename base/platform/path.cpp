#include "base/platform/path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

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
namespace {

enum class Spelling { Done, Unspelled, TooLong };

// Appends the 8-bit form of `text` to the zero-terminated text in `out`.
Spelling AppendSpelled(std::wstring_view text, std::span<char> out, size_t& length) {
    if (text.empty()) return Spelling::Done;
    // A code page of UTF-8 spells everything, and takes neither the flag nor the question.
    const bool utf8 = GetACP() == CP_UTF8;
    BOOL unspelled = FALSE;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(text.size());
    const int needed =
        WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, nullptr, utf8 ? nullptr : &unspelled);
    if (needed <= 0 || unspelled) return Spelling::Unspelled;
    if (static_cast<size_t>(needed) >= out.size() - length) return Spelling::TooLong;
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, out.data() + length, needed, nullptr, nullptr);
    length += static_cast<size_t>(needed);
    out[length] = '\0';
    return Spelling::Done;
}

// The last name of the short form of the path up to `end`, which the file system keeps in the code page's letters.
std::wstring_view ShortName(std::wstring_view full, size_t end, std::span<wchar_t> buffer) {
    wchar_t head[PATH_CAPACITY];
    std::ranges::copy(full.substr(0, end), head);
    head[end] = L'\0';
    const DWORD length = GetShortPathNameW(head, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) return {};
    const std::wstring_view short_path(buffer.data(), length);
    return short_path.substr(short_path.find_last_of(L"\\/") + 1);
}

// The full path in the code page's letters, each name that they cannot spell replaced by its short name.
AbsolutePathResult Spell(std::wstring_view full, std::span<char> out) {
    size_t length = 0;
    for (size_t start = 0;;) {
        const size_t separator = std::min(full.find_first_of(L"\\/", start), full.size());
        Spelling spelling = AppendSpelled(full.substr(start, separator - start), out, length);
        if (spelling == Spelling::Unspelled) {
            wchar_t buffer[PATH_CAPACITY];
            const std::wstring_view short_name = ShortName(full, separator, buffer);
            spelling = short_name.empty() ? Spelling::Unspelled : AppendSpelled(short_name, out, length);
        }
        if (spelling == Spelling::Done && separator < full.size())
            spelling = AppendSpelled(full.substr(separator, 1), out, length);
        if (spelling == Spelling::Unspelled) return AbsolutePathResult::Unresolved;
        if (spelling == Spelling::TooLong) return AbsolutePathResult::TooLong;
        if (separator == full.size()) return AbsolutePathResult::Made;
        start = separator + 1;
    }
}

}  // namespace

AbsolutePathResult MakeAbsolutePath(const char* path, std::span<char> out) {
    if (out.empty()) return AbsolutePathResult::TooLong;
    out[0] = '\0';
    if (!path || *path == '\0') return AbsolutePathResult::Unresolved;
    // The host's text is in the code page, but the current folder's name need not be: the wide form holds both.
    wchar_t wide[PATH_CAPACITY];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, static_cast<int>(PATH_CAPACITY)) == 0)
        return AbsolutePathResult::TooLong;
    wchar_t full[PATH_CAPACITY];
    const DWORD length = GetFullPathNameW(wide, static_cast<DWORD>(PATH_CAPACITY), full, nullptr);
    if (length == 0) return AbsolutePathResult::Unresolved;
    if (length >= PATH_CAPACITY) return AbsolutePathResult::TooLong;
    const AbsolutePathResult result = Spell({full, length}, out);
    if (result != AbsolutePathResult::Made) out[0] = '\0';
    return result;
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
    // The host's separators become '/' when a file is opened, which would turn this one into a separator too.
    if (std::strchr(out.data(), '\\')) return AbsolutePathResult::Unresolved;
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
    if (GetPathKind(path) == PathKind::Directory) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(NativePath(path).CStr(), mode);
}

}  // namespace kova::platform
