#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kova::test {

// A fresh directory that is removed, with all it holds, when the object goes.
class TempDirectory {
public:
    TempDirectory();
    // At a fixed place, emptied first: for a library that a Windows process loads from there, which stays until the
    // process ends, and which the next run then removes.
    explicit TempDirectory(std::filesystem::path fixed);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string Path() const { return m_Path.string(); }
    std::string Path(std::string_view name) const { return (m_Path / name).string(); }

    // Both return the file's path.
    std::string Write(std::string_view name, std::span<const uint8_t> bytes) const;
    std::string Write(std::string_view name, std::string_view text) const;

    // The content of a file, by name or full path; empty when there is none.
    std::string Read(std::string_view name) const;
    // The same for a text file, with this platform's line ends read as '\n'.
    std::string ReadText(std::string_view name) const;

    // The sorted names of the files whose name ends in `suffix`.
    std::vector<std::string> Find(std::string_view suffix) const;

private:
    std::filesystem::path m_Path;
};

// A folder for a printer that keeps copies of the libraries in it. A library that a Windows process has loaded stays
// until the process ends, so there the folder is the one of this name in the temporary folder, and the next run removes
// what is left. Elsewhere it is fresh, as any other.
TempDirectory LibraryFolder(std::string_view name);

// Keeps the host's current folder of its construction, and returns there at destruction.
class CurrentFolder {
public:
    CurrentFolder() = default;
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    // Creates the folder first when it is missing.
    void MoveTo(const std::filesystem::path& folder) const;

private:
    const std::filesystem::path m_Started = std::filesystem::current_path();
};

}  // namespace kova::test
