/*
 * Moves whole files between disk and byte vectors, with the outcome known on return. Load hands
 * out a copy and keeps no engine buffer; Save replaces the target only once the new content is
 * complete.
 */
#include "APP/Game/Event/Movie/SceneFile.h"

#include <string>

#include "APP/System/File/File.h"
#include "APP/System/Log/Log.h"
#include "engine/File/File.h"

namespace SceneFile {

std::optional<std::vector<std::uint8_t>> Load(std::string_view path) {
    Sys::File::Handle handle;
    Sys::File::LoadSync(path, handle);
    if (handle.result != Sys::File::Handle::kSucceeded || handle.data == nullptr) {
        Sys::File::FreeData(handle);
        Sys::Printf(Sys::kLogInfo, "file Load Err  no file [%s]  \n", std::string(path).c_str());
        return std::nullopt;
    }
    // The span only views the handle's buffer, so the copy has to be made before FreeData.
    const std::span<const std::uint8_t> bytes = handle.GetBytes();
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    Sys::File::FreeData(handle);
    return copy;
}

bool Save(std::string_view path, std::span<const std::uint8_t> bytes) {
    const std::string target(path);
    const std::string temporary = target + ".tmp";
    const std::int32_t file =
        qoFileOpen(temporary.c_str(), QO::File::Access::Write, QO::File::Disposition::CreateAlways);
    bool written = false;
    if (file >= 0) {
        // Empty content needs no write call; a short write counts as a failure.
        written = bytes.empty() || qoFileWrite(file, bytes.data(), static_cast<std::int64_t>(bytes.size())) ==
                                       static_cast<std::int64_t>(bytes.size());
        // The close stands first in the condition so that it runs after a failed write as well.
        written = qoFileClose(file) >= 0 && written;
    }
    // The rename is tried only for a complete temporary file.
    if (!written || qoFileMove(temporary.c_str(), target.c_str()) < 0) {
        qoFileDelete(temporary.c_str());
        Sys::Printf(Sys::kLogError, "scene file not saved: %s\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace SceneFile
