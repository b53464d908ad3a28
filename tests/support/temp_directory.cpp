/*
 * Creates scratch folders for tests, reads and writes files in them, and deletes them on
 * destruction. Cleanup in the destructors takes an error code instead of throwing, so a file that
 * cannot be removed does not end the test program. A CurrentFolder must outlive its moves, since
 * its destructor makes the way back.
 */
#include "tests/support/temp_directory.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace kova::test {

TempDirectory::TempDirectory() {
    std::random_device random;
    // False means that the directory already exists, so another number is drawn; other errors
    // throw.
    do {
        m_Path = std::filesystem::temp_directory_path() / ("kova-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(m_Path));
}

TempDirectory::TempDirectory(std::filesystem::path fixed) : m_Path(std::move(fixed)) {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
    // An existing folder is no error here, so leftovers that could not be removed do not stop the
    // constructor.
    std::filesystem::create_directories(m_Path);
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string TempDirectory::Write(std::string_view name, std::span<const uint8_t> bytes) const {
    // A std::string converts to string_view but not to a span of uint8_t, so this reaches the text
    // overload instead of calling itself.
    return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempDirectory::Write(std::string_view name, std::string_view text) const {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(m_Path / name, std::ios::binary) << text;
    return Path(name);
}

std::string TempDirectory::Read(std::string_view name) const {
    std::ostringstream content;
    content << std::ifstream(m_Path / name, std::ios::binary).rdbuf();
    return content.str();
}

std::string TempDirectory::ReadText(std::string_view name) const {
    std::string text = Read(name);
#ifdef _WIN32
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops '\r' only directly before '\n': "a\r\nb\r" becomes "a\nb\r".
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') text[kept++] = text[i];
    }
    text.resize(kept);
#endif
    return text;
}

std::vector<std::string> TempDirectory::Find(std::string_view suffix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Path)) {
        if (auto name = entry.path().filename().string(); name.ends_with(suffix)) names.push_back(std::move(name));
    }
    // Directory iteration has no defined order.
    std::ranges::sort(names);
    return names;
}

TempDirectory LibraryFolder(std::string_view name) {
#ifdef _WIN32
    return TempDirectory(std::filesystem::temp_directory_path() / name);
#else
    (void)name;
    return TempDirectory();
#endif
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_Started, ignored);
}

void CurrentFolder::MoveTo(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

}  // namespace kova::test
