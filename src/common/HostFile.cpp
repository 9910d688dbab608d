/*
 * Reads and writes whole files through binary streams, reporting file errors as an empty optional
 * or false.
 */
#include "common/HostFile.h"

#include <fstream>

namespace common {

std::optional<Bytes> ReadHostFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    Bytes bytes(size);
    // A file that shrank after it was measured ends the read early, which fails the stream.
    if (!std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteHostFile(const std::filesystem::path& path, ByteSpan bytes) {
    std::error_code shownByTheWrite;
    std::filesystem::create_directories(path.parent_path(), shownByTheWrite);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Closing flushes the buffer, so that a late write error still shows in good().
    file.close();
    return file.good();
}

}  // namespace common
