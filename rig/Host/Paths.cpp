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
