/*
 * Finds paths below folders fixed at build time, writes private files, mirrors trees as links and
 * provides a scratch working directory.
 */
#include "rig/Host/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace rig {

namespace fs = std::filesystem;

fs::path BuildPath(const fs::path& relative) {
    return CABINET_BUILD_DIR / relative;
}

fs::path SourcePath(const fs::path& relative) {
    return CABINET_SOURCE_DIR / relative;
}

void WritePrivateFile(const fs::path& file, std::string_view text) {
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), file.string());
    }
    // The rights of a file that was there already are narrowed before anything goes in.
    bool isWritten = ::fchmod(descriptor, kOwnerOnly) == 0;
    while (isWritten && !text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        // An interrupted write is tried again with nothing removed; a partial one goes on with the
        // rest, so 4 of 10 bytes written leaves 6.
        isWritten = written > 0 || (written < 0 && errno == EINTR);
        text.remove_prefix(written > 0 ? static_cast<size_t>(written) : 0);
    }
    // Closing may change errno, so it is saved first.
    const int error = errno;
    ::close(descriptor);
    if (!isWritten) {
        throw std::system_error(error, std::generic_category(), file.string());
    }
}

// Links hold the path as built from `from`, which must be absolute for them to resolve from below
// `to`.
void LinkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path link = to / entry.path().filename();
        if (entry.is_directory()) {
            LinkTree(entry, link);
        } else if (!fs::exists(fs::symlink_status(link))) {
            // The check looks at the link itself, so one whose target is gone counts as there.
            fs::create_symlink(entry, link);
        }
    }
}

ScratchDirectory::ScratchDirectory() : m_previous(fs::current_path()) {
    std::string name = fs::temp_directory_path() / "cabinet-XXXXXX";
    // Replaces the X characters in `name` with the directory's actual name.
    if (!mkdtemp(name.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot create " + name);
    }
    m_path = name;
    fs::current_path(m_path);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Leaves the directory before removing it. The error codes keep the destructor from throwing.
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_path, ignored);
}

}  // namespace rig
