// The update directory: packages named by major and minor number, and the marker that has the platform's installer
// take them at the next start.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "APP/Network/MakerService/client/Vantu.h"

namespace {

constexpr mode_t kMarkerMode = 0666;

bool EndsWith(const std::string& path, std::string_view suffix) {
    if (path.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), path.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

bool IsPackage(const std::string& path, std::initializer_list<std::string_view> suffixes) {
    return std::ranges::any_of(suffixes, [&path](std::string_view suffix) { return EndsWith(path, suffix); });
}

/// The directory is taken as it stands, never as a format.
std::string MarkerPath(const char* directory) {
    const int length = std::snprintf(nullptr, 0, "%s/UPDATE", directory);
    std::string path(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(path.data(), path.size() + 1, "%s/UPDATE", directory);
    return path;
}

/// The regular files of the directory, sorted by name; nothing when it cannot be read.
std::optional<std::vector<std::filesystem::path>> ListFiles(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entries) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace

std::int32_t VANTU_update_path_apply(const char* directory) {
    const std::filesystem::path marker = MarkerPath(directory);
    std::error_code error;
    if (std::filesystem::exists(marker, error)) {
        return -2;
    }
    const auto files = ListFiles(directory);
    if (!files) {
        return -1;
    }
    const auto packages =
        std::ranges::count_if(*files, [](const std::filesystem::path& file) { return IsPackage(file, {".pkg"}); });
    if (packages == 0) {
        return 0;
    }
    const int descriptor = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kMarkerMode);
    if (descriptor < 0) {
        return -1;
    }
    return ::close(descriptor) == 0 ? 1 : -1;
}

std::int32_t VANTU_update_path_clean(const char* directory) {
    std::error_code error;
    std::filesystem::remove(MarkerPath(directory), error);
    const auto files = ListFiles(directory);
    if (!files) {
        return -1;
    }
    for (const std::filesystem::path& file : *files) {
        if (IsPackage(file, {".pkg", ".pkc", ".pkd"})) {
            std::filesystem::remove(file, error);
        }
    }
    return 0;
}
