#include "rig/Host/Paths.h"

#include <cerrno>
#include <cstdlib>

namespace rig {

namespace fs = std::filesystem;

fs::path BuildPath(const fs::path& relative) {
    return CABINET_BUILD_DIR / relative;
}

fs::path SourcePath(const fs::path& relative) {
    return CABINET_SOURCE_DIR / relative;
}

void LinkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path link = to / entry.path().filename();
        if (entry.is_directory()) {
            LinkTree(entry, link);
        } else if (!fs::exists(fs::symlink_status(link))) {
            fs::create_symlink(entry, link);
        }
    }
}

ScratchDirectory::ScratchDirectory() : m_previous(fs::current_path()) {
    std::string name = fs::temp_directory_path() / "cabinet-XXXXXX";
    if (!mkdtemp(name.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot create " + name);
    }
    m_path = name;
    fs::current_path(m_path);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
    fs::remove_all(m_path, ignored);
}

}  // namespace rig
