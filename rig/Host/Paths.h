// Where the rig, the tests and the benchmarks find things, and where they may write.
#pragma once

#include <filesystem>
#include <string_view>

namespace rig {

/// Below the build folder: "bin/NAME" is a program, "tree" the compiled content with the loadable modules.
std::filesystem::path BuildPath(const std::filesystem::path& relative);

/// Below the repository. For reading only.
std::filesystem::path SourcePath(const std::filesystem::path& relative);

/// Makes the folders of `from` below `to`, and a link for each file that is not there yet.
void LinkTree(const std::filesystem::path& from, const std::filesystem::path& to);

/// Writes a file that only its owner can read, also over one that others could: for keys and pass phrases. Throws
/// std::system_error when it cannot.
void WritePrivateFile(const std::filesystem::path& file, std::string_view text);

/// A new, empty directory that is the working directory for as long as this lives, and is then removed.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

}  // namespace rig
