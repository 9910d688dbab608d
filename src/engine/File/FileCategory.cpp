#include "engine/File/FileCategory.h"

#include "engine/File/File.h"

namespace Sys::Qo::Error::detail {

const FileCategory& FileCategory::Instance() {
    static const FileCategory instance;
    return instance;
}

const char* FileCategory::name() const noexcept {
    return "File";
}

std::string FileCategory::message(int value) const {
    return qoFileGetErrorName(value);
}

}  // namespace Sys::Qo::Error::detail
