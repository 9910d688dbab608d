// Seeds for a fuzz target, made by the engine's own writers: they are written into the corpus folder named on the
// command line when that folder is still empty, so that a first run starts from inputs that get past the checks.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ByteReader.h"

namespace fuzz {

inline void WriteSeeds(int argc, char** argv, const std::vector<common::Bytes>& seeds) {
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path folder = argv[i];
        std::error_code error;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(folder, error) ||
            !std::filesystem::is_empty(folder, error)) {
            continue;
        }
        for (std::size_t n = 0; n < seeds.size(); ++n) {
            std::ofstream(folder / ("seed-" + std::to_string(n)), std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[n].data()), static_cast<std::streamsize>(seeds[n].size()));
        }
    }
}

}  // namespace fuzz
