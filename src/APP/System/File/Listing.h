#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/File/File.h"

namespace Sys::File {

/// The names that match a pattern such as "sim:data/Folder/*.bin", sorted, so that they are the same on every disk.
inline std::vector<std::string> List(const std::string& pattern) {
    std::vector<std::string> names;
    QO::File::FindData found;
    if (const std::int32_t search = qoFileFindFirst(pattern.c_str(), &found); search > 0) {
        do {
            names.emplace_back(found.name);
        } while (qoFileFindNext(search, &found) >= 0);
        qoFileFindClose(search);
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace Sys::File
